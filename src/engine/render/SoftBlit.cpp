#include "engine/render/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Engine::SoftBlit {
namespace {

using SoftRaster::Target;

// How SDL mixes a picture's pixel into the surface, by the blit it picks for the draw.
enum class Kernel {
    Exact,       // tinted or scaled: the /255 formulas (SDL's generated and generic blits)
    ShiftSame,   // untinted at size, surface in the picture's byte order (x86: SDL's MMX blit)
    PackedSame,  // the same without MMX: two channels a word, shifts by 8
    PackedSwap,  // untinted at size, red and blue the other way round
};

bool SwapsRedBlue(const Target& t) { return t.rShift == 16; }

Kernel AtSizeKernel(const Target& t) {
    if (SwapsRedBlue(t)) return Kernel::PackedSwap;
#if defined(__MMX__)
    if (SDL_HasMMX()) return Kernel::ShiftSame;
#endif
    return Kernel::PackedSame;
}

// x / 255 (truncated) for x up to 255 × 255.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

struct Mix {
    Kernel kernel;
    uint32_t mr, mg, mb, ma;  // tint
    int rShift, bShift;
    bool hasAlpha;
};

// The exact formulas in two halves. The picture's half depends on its pixel and the tint only: the
// pixel tinted and times its alpha, in the surface's channel order, alpha in the top byte (each
// channel at most the alpha, so the sum below stays within a byte). A picture's row is prepared once,
// however many surface rows it is scaled over.
inline uint32_t Prepare(const Mix& m, uint32_t s) {
    const uint32_t sa = Div255((s >> 24) * m.ma);
    const uint32_t sr = Div255(Div255((s & 0xff) * m.mr) * sa);
    const uint32_t sg = Div255(Div255(((s >> 8) & 0xff) * m.mg) * sa);
    const uint32_t sb = Div255(Div255(((s >> 16) & 0xff) * m.mb) * sa);
    return (sr << m.rShift) | (sg << 8) | (sb << m.bShift) | (sa << 24);
}

// The surface's half: each channel times 255 − the prepared alpha, added to the prepared pixel.
inline uint32_t ExactPixel(const Mix& m, uint32_t p, uint32_t d) {
    const uint32_t sa = p >> 24, inv = 255 - sa;
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) out |= (((p >> k) & 0xff) + Div255(inv * ((d >> k) & 0xff))) << k;
    return m.hasAlpha ? out | ((sa + Div255(inv * (d >> 24))) << 24) : out;
}

inline uint32_t ShiftPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) {
        const uint32_t sc = (s >> k) & 0xff, dc = (d >> k) & 0xff;
        out |= (((sc * (k == 24 ? 255 : a)) >> 8) + ((dc * (255 - a)) >> 8)) << k;
    }
    return out;
}

inline uint32_t PackedPixel(uint32_t s, uint32_t d, bool swap) {
    const uint32_t alpha = s >> 24;
    if (alpha == 0) return d;
    uint32_t s1 = s & 0xff00ff;
    if (swap) s1 = (s1 >> 16) | (s1 << 16);
    if (alpha == 255) return swap ? 0xff000000u | (s & 0xff00) | s1 : s;
    s &= 0xff00;
    uint32_t dalpha = d >> 24;
    uint32_t d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    d &= 0xff00;
    d = (d + ((s - d) * alpha >> 8)) & 0xff00;
    dalpha = alpha + (dalpha * (alpha ^ 0xff) >> 8);
    return d1 | d | (dalpha << 24);
}

#ifdef __SSE2__
// x / 255 in each 16-bit lane (x up to 255 × 255).
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i BroadcastAlpha(__m128i x16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// X × a (mod 2^32) in each 32-bit lane, a < 256 in both halves of `a2`.
inline __m128i Mul32(__m128i x, __m128i a2) {
    return _mm_add_epi32(_mm_mullo_epi16(x, a2), _mm_slli_epi32(_mm_mulhi_epu16(x, a2), 16));
}
inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Four pixels at a time with the same integer figures as the pixel functions above.
__m128i PrepareFour(const Mix& m, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set_epi16(static_cast<short>(m.ma), static_cast<short>(m.mb), static_cast<short>(m.mg),
                                      static_cast<short>(m.mr), static_cast<short>(m.ma), static_cast<short>(m.mb),
                                      static_cast<short>(m.mg), static_cast<short>(m.mr));
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const bool swap = m.rShift == 16;
    auto half = [&](__m128i s16) {
        s16 = Div255x8(_mm_mullo_epi16(s16, mod));
        const __m128i a = BroadcastAlpha(s16);
        s16 = Div255x8(_mm_mullo_epi16(s16, _mm_or_si128(_mm_and_si128(a, colours), alphaLane)));
        if (swap) s16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        return s16;
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero)), half(_mm_unpackhi_epi8(s, zero)));
}

__m128i ExactFour(const Mix& m, __m128i p, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i full = _mm_set1_epi16(255);
    auto half = [&](__m128i p16, __m128i d16) {
        const __m128i out = _mm_add_epi16(p16, Div255x8(_mm_mullo_epi16(d16, _mm_sub_epi16(full, BroadcastAlpha(p16)))));
        return m.hasAlpha ? out : _mm_and_si128(out, colours);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

__m128i ShiftFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    auto half = [&](__m128i s16, __m128i d16) {
        const __m128i a = BroadcastAlpha(s16);
        const __m128i sm = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(_mm_and_si128(a, colours), alphaLane)), 8);
        return _mm_add_epi16(sm, _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
    };
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    return Select(none, d, Select(opaque, s, mixed));
}

__m128i PackedFour(__m128i s, __m128i d, bool swap) {
    const __m128i rb = _mm_set1_epi32(0xff00ff), g = _mm_set1_epi32(0xff00);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i a2 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    __m128i s1 = _mm_and_si128(s, rb);
    if (swap) s1 = _mm_or_si128(_mm_srli_epi32(s1, 16), _mm_slli_epi32(s1, 16));
    const __m128i sg = _mm_and_si128(s, g);
    const __m128i opaqueValue = swap ? _mm_or_si128(_mm_set1_epi32(static_cast<int>(0xff000000u)), _mm_or_si128(sg, s1)) : s;
    const __m128i d1 = _mm_and_si128(d, rb), dg = _mm_and_si128(d, g);
    const __m128i n1 = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(Mul32(_mm_sub_epi32(s1, d1), a2), 8)), rb);
    const __m128i ng = _mm_and_si128(_mm_add_epi32(dg, _mm_srli_epi32(Mul32(_mm_sub_epi32(sg, dg), a2), 8)), g);
    const __m128i dalpha = _mm_srli_epi32(d, 24);
    const __m128i na = _mm_add_epi32(alpha, _mm_srli_epi32(_mm_mullo_epi16(dalpha, _mm_xor_si128(alpha, _mm_set1_epi32(0xff))), 8));
    const __m128i mixed = _mm_or_si128(_mm_or_si128(n1, ng), _mm_slli_epi32(na, 24));
    const __m128i none = _mm_cmpeq_epi32(alpha, _mm_setzero_si128()), opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    return Select(none, d, Select(opaque, opaqueValue, mixed));
}
#endif

// The picture's half of the exact formulas for n pixels (may be done in place).
void PrepareRow(const Mix& m, uint32_t* out, const uint32_t* src, int n) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), PrepareFour(m, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
#endif
    for (; i < n; ++i) out[i] = Prepare(m, src[i]);
}

// Mixes n source pixels (for the exact formulas: prepared) into n surface pixels.
void MixRow(const Mix& m, uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out;
        switch (m.kernel) {
            case Kernel::Exact: out = ExactFour(m, s, d); break;
            case Kernel::ShiftSame: out = ShiftFour(s, d); break;
            case Kernel::PackedSame: out = PackedFour(s, d, false); break;
            default: out = PackedFour(s, d, true); break;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        switch (m.kernel) {
            case Kernel::Exact: dst[i] = ExactPixel(m, src[i], dst[i]); break;
            case Kernel::ShiftSame: dst[i] = ShiftPixel(src[i], dst[i]); break;
            case Kernel::PackedSame: dst[i] = PackedPixel(src[i], dst[i], false); break;
            case Kernel::PackedSwap: dst[i] = PackedPixel(src[i], dst[i], true); break;
        }
    }
}

// Picture rectangle `s` sampled over surface rectangle `d` as SDL's blits step (16.16 from the middle
// of the first pixel), drawn where `d` meets `window`.
void Run(const Target& t, const Picture& p, const SDL_Rect& s, const SDL_Rect& d, const SDL_Rect& window, const Mix& m) {
    SDL_Rect w;
    if (!SDL_IntersectRect(&d, &window, &w)) return;
    const int incx = (s.w << 16) / d.w, incy = (s.h << 16) / d.h;
    const bool atSize = s.w == d.w;
    static thread_local std::vector<uint32_t> row;
    static thread_local std::vector<int> column;
    if (atSize) {
        if (m.kernel == Kernel::Exact) row.resize(static_cast<size_t>(w.w));
    } else {
        column.resize(static_cast<size_t>(w.w));
        for (int i = 0; i < w.w; ++i) {
            const uint32_t pos = static_cast<uint32_t>(incx / 2) + static_cast<uint32_t>(w.x - d.x + i) * static_cast<uint32_t>(incx);
            column[static_cast<size_t>(i)] = s.x + static_cast<int>(pos >> 16);
        }
        row.resize(static_cast<size_t>(w.w));
    }
    int gathered = -1;  // the picture row in `row` (rows scaled up repeat)
    for (int y = w.y; y < w.y + w.h; ++y) {
        const uint32_t pos = static_cast<uint32_t>(incy / 2) + static_cast<uint32_t>(y - d.y) * static_cast<uint32_t>(incy);
        const int srcY = s.y + static_cast<int>(pos >> 16);
        const uint32_t* srcRow = p.pixels + static_cast<ptrdiff_t>(srcY) * p.width;
        uint32_t* dstRow = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + w.x;
        if (atSize && m.kernel != Kernel::Exact) {
            MixRow(m, dstRow, srcRow + s.x + (w.x - d.x), w.w);
            continue;
        }
        if (atSize) {
            PrepareRow(m, row.data(), srcRow + s.x + (w.x - d.x), w.w);
        } else if (srcY != gathered) {
            for (int i = 0; i < w.w; ++i) row[static_cast<size_t>(i)] = srcRow[column[static_cast<size_t>(i)]];
            if (m.kernel == Kernel::Exact) PrepareRow(m, row.data(), row.data(), w.w);
            gathered = srcY;
        }
        MixRow(m, dstRow, row.data(), w.w);
    }
}

bool Fits(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e9f; }

}  // namespace

bool Supports(const Target& t) {
    return t.pixels && t.gShift == 8 && t.aShift == 24 && ((t.rShift == 0 && t.bShift == 16) || (t.rShift == 16 && t.bShift == 0));
}

bool Copy(const Target& t, const Picture& p, const SDL_Rect* from, const SDL_FRect& to, SDL_Color tint, const SDL_Rect* surface) {
    if (!Fits(to.x) || !Fits(to.y) || !Fits(to.w) || !Fits(to.h)) return false;
    if (!p.pixels || p.width <= 0 || p.height <= 0) return false;
    // SDL_RenderCopyF: the source within the picture, the target meeting the viewport.
    SDL_Rect s{0, 0, p.width, p.height};
    if (from && !SDL_IntersectRect(from, &s, &s)) return true;
    const SDL_FRect view{0, 0, static_cast<float>(t.width), static_cast<float>(t.height)};
    if (!SDL_HasIntersectionF(&to, &view)) return true;
    // The software renderer's copy: each figure cut to a whole number.
    const SDL_Rect d{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
    const SDL_Rect& clip = t.clip;
    if (clip.w <= 0 || clip.h <= 0 || d.w <= 0 || d.h <= 0) return true;
    const bool tinted = (tint.r & tint.g & tint.b) != 255 || tint.a != 255;
    Mix m{tinted ? Kernel::Exact : AtSizeKernel(t), tint.r, tint.g, tint.b, tint.a, t.rShift, t.bShift, t.hasAlpha};
    if (s.w == d.w && s.h == d.h) {
        Run(t, p, s, d, clip, m);
        return true;
    }
    if (s.w > 65535 || s.h > 65535 || d.w > 65535 || d.h > 65535) return true;  // SDL refuses to scale these
    const SDL_Rect room = surface ? *surface : SDL_Rect{0, 0, t.width, t.height};
    if (d.x < room.x || d.y < room.y || d.x + d.w > room.x + room.w || d.y + d.h > room.y + room.h) {
        // Crossing the surface's edge: scaled whole into a picture of its size, then blitted, cut.
        Run(t, p, s, d, clip, m);
        return true;
    }
    // Inside the surface: the rectangles are clipped in floats and rounded, then scaled.
    const double scaleW = static_cast<double>(d.w) / s.w, scaleH = static_cast<double>(d.h) / s.h;
    double dx0 = d.x, dy0 = d.y, dx1 = dx0 + d.w, dy1 = dy0 + d.h;
    double sx0 = s.x, sy0 = s.y, sx1 = sx0 + s.w, sy1 = sy0 + s.h;
    if (sx0 < 0) dx0 -= sx0 * scaleW, sx0 = 0;
    if (sx1 > p.width) dx1 -= (sx1 - p.width) * scaleW, sx1 = p.width;
    if (sy0 < 0) dy0 -= sy0 * scaleH, sy0 = 0;
    if (sy1 > p.height) dy1 -= (sy1 - p.height) * scaleH, sy1 = p.height;
    dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
    if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleW, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleH, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    SDL_Rect fs{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)), static_cast<int>(std::round(sx1 - sx0)),
                static_cast<int>(std::round(sy1 - sy0))};
    SDL_Rect fd{static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)), static_cast<int>(std::round(dx1 - dx0)),
                static_cast<int>(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, p.width, p.height};
    if (!SDL_IntersectRect(&whole, &fs, &fs)) fs.w = 0;
    if (!SDL_IntersectRect(&clip, &fd, &fd)) fd.w = 0;
    if (fd.w <= 0 || fd.h <= 0 || fs.w <= 0 || fs.h <= 0) return true;
    m.kernel = Kernel::Exact;
    Run(t, p, fs, fd, fd, m);
    return true;
}

void DrawTriangles(const Target& t, const Picture& p, const SDL_Vertex* v, int count, const int* idx, int indexCount,
                   const SdlDraw& sdl, const SDL_Rect* surface) {
    const int n = idx ? indexCount : count;
    // What SDL_RenderGeometry refuses (or draws nothing of) goes to SDL as it is.
    bool usable = v && count >= 3 && n % 3 == 0 && n > 0;
    for (int i = 0; usable && i < count; ++i) {
        const SDL_Vertex& q = v[i];
        usable = std::isfinite(q.position.x) && std::isfinite(q.position.y) && q.tex_coord.x >= 0 && q.tex_coord.x <= 1 &&
                 q.tex_coord.y >= 0 && q.tex_coord.y <= 1;
    }
    for (int i = 0; usable && idx && i < indexCount; ++i) usable = idx[i] >= 0 && idx[i] < count;
    if (!usable) {
        sdl(idx, idx ? indexCount : count);
        return;
    }
    auto same = [&](int a, int b) {
        // SDL merges repeated vertices of unindexed triangles: same position, texture point and colour.
        return v[a].position.x == v[b].position.x && v[a].position.y == v[b].position.y && v[a].tex_coord.x == v[b].tex_coord.x &&
               v[a].tex_coord.y == v[b].tex_coord.y && std::memcmp(&v[a].color, &v[b].color, sizeof(SDL_Color)) == 0;
    };
    static thread_local std::vector<int> forSdl;
    forSdl.clear();
    auto flush = [&] {
        if (!forSdl.empty()) sdl(forSdl.data(), static_cast<int>(forSdl.size()));
        forSdl.clear();
    };
    int prev[3] = {-1, -1, -1};
    for (int i = 0; i < n; i += 3) {
        int k[3];
        for (int j = 0; j < 3; ++j) {
            k[j] = idx ? idx[i + j] : i + j;
            if (!idx && prev[0] != -1)
                for (int pj = 0; pj < 3; ++pj)
                    if (same(prev[pj], k[j])) {
                        k[j] = prev[pj];
                        break;
                    }
        }
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        for (int pj = 0; pj < 3; ++pj) shared += prev[pj] == k[0] || prev[pj] == k[1] || prev[pj] == k[2];
        bool quad = shared == 2;
        int a = -1, b = -1;
        if (quad) {
            auto x = [&](int q) { return v[q].position.x; };
            auto y = [&](int q) { return v[q].position.y; };
            // Upper left, lower right, the third corner of this triangle and of the one before.
            if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) a = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
            else a = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
            if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) b = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
            else b = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
            const int c = k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
            const int c2 = prev[0] != a && prev[0] != b ? prev[0] : prev[1] != a && prev[1] != b ? prev[1] : prev[2];
            for (int corner : {c, c2}) {
                const bool right = (x(a) == x(corner) && y(b) == y(corner)) || (y(a) == y(corner) && x(b) == x(corner));
                quad = quad && right;
            }
            for (int corner : {b, c, c2}) quad = quad && std::memcmp(&v[a].color, &v[corner].color, sizeof(SDL_Color)) == 0;
        }
        if (!quad) {
            forSdl.insert(forSdl.end(), prev, prev + 3);
            std::copy(k, k + 3, prev);
            continue;
        }
        // A rectangle: SDL copies the picture's part between the two corners' texture points.
        const float fw = static_cast<float>(p.width), fh = static_cast<float>(p.height);
        SDL_Rect s;
        s.x = static_cast<int>(v[a].tex_coord.x * fw);
        s.y = static_cast<int>(v[a].tex_coord.y * fh);
        s.w = static_cast<int>(v[b].tex_coord.x * fw - static_cast<float>(s.x));
        s.h = static_cast<int>(v[b].tex_coord.y * fh - static_cast<float>(s.y));
        const SDL_FRect d{v[a].position.x, v[a].position.y, v[b].position.x - v[a].position.x, v[b].position.y - v[a].position.y};
        bool drawn = false;
        if (s.w > 0 && s.h > 0) {
            flush();
            drawn = Copy(t, p, &s, d, v[k[0]].color, surface);
        }
        if (!drawn) {
            // Flipped, empty or out of reach: SDL finds the same rectangle in these two triangles.
            forSdl.insert(forSdl.end(), prev, prev + 3);
            forSdl.insert(forSdl.end(), k, k + 3);
        }
        prev[0] = -1;
    }
    if (prev[0] != -1) forSdl.insert(forSdl.end(), prev, prev + 3);
    flush();
}

}  // namespace Engine::SoftBlit
