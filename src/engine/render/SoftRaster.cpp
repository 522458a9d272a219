#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Engine::SoftRaster {
namespace {

// One edge of a triangle, always taken from its upper end (the lower y; on a tie the smaller x), so
// that two triangles sharing it compute the same x on every row.
struct Edge {
    double x0, y0, slope;
    Edge(const SDL_FPoint& a, const SDL_FPoint& b) {
        const bool aFirst = a.y < b.y || (a.y == b.y && a.x <= b.x);
        const SDL_FPoint& p = aFirst ? a : b;
        const SDL_FPoint& q = aFirst ? b : a;
        x0 = p.x;
        y0 = p.y;
        slope = q.y != p.y ? (static_cast<double>(q.x) - p.x) / (static_cast<double>(q.y) - p.y) : 0.0;
    }
    double At(double y) const { return x0 + (y - y0) * slope; }
};

// r, b (and g, a) of a pixel in the two halves of a word, 8 bits apart: each lane has room for a
// product of two bytes.
constexpr uint32_t kLanes = 0x00ff00ffu;

// (x + 127) / 255 rounded, in both lanes at once (x up to 255 × 255 in each).
inline uint32_t Div255(uint32_t x) {
    const uint32_t t = x + 0x00800080u;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t alpha) {
    const uint32_t inv = 255 - alpha;
    const uint32_t rb = Div255((src & kLanes) * alpha + (dst & kLanes) * inv);
    const uint32_t ag = Div255(((src >> 8) & kLanes) * alpha + ((dst >> 8) & kLanes) * inv);
    return rb | (ag << 8);
}

// Blends one colour over [from, to): Blend on every pixel, four at a time where SSE2 is there (the
// same integer figures in each lane, so the same pixels either way).
inline void BlendSpan(uint32_t* from, uint32_t* to, uint32_t src, uint32_t alpha) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
    const __m128i sa = _mm_mullo_epi16(s16, _mm_set1_epi16(static_cast<short>(alpha)));
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - alpha));
    const __m128i half = _mm_set1_epi16(0x80);
    auto mix = [&](__m128i d16) {
        const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, inv), sa), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; to - from >= 4; from += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i lo = mix(_mm_unpacklo_epi8(d, zero)), hi = mix(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(from), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; from < to; ++from) *from = Blend(*from, src, alpha);
}

inline uint32_t Pack(const Target& t, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r << t.rShift) | (g << t.gShift) | (b << t.bShift) | (a << t.aShift);
}

inline int64_t Fixed(double v) {
    // Channel values in 1/65536 of a level; the clamp keeps the steps of slivers in range.
    constexpr double kLimit = 1099511627776.0;  // 2^40
    return static_cast<int64_t>(std::clamp(v * 65536.0, -kLimit, kLimit));
}

// ceil(v), kept within [lo, hi] (v may be far outside any int).
inline int CeilWithin(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    const int i = static_cast<int>(v);  // v > lo ≥ 0 here, so this is the floor
    return i < v ? i + 1 : i;
}

inline bool SameColour(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Writes `value` to [from, to): two pixels a store where it can.
inline void Fill(uint32_t* from, uint32_t* to, uint32_t value) {
    if (from < to && (reinterpret_cast<uintptr_t>(from) & 7) != 0) *from++ = value;
    const uint64_t two = value | (static_cast<uint64_t>(value) << 32);
    for (; to - from >= 2; from += 2) std::memcpy(from, &two, sizeof two);
    if (from < to) *from = value;
}

inline uint32_t Channel(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v >> 16, 0, 255)); }

void FillTriangle(const Target& t, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2, bool blend) {
    const SDL_FPoint p[3] = {v0.position, v1.position, v2.position};
    for (const SDL_FPoint& q : p)
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
    const double x0 = p[0].x, y0 = p[0].y;
    const double ex1 = p[1].x - x0, ey1 = p[1].y - y0, ex2 = p[2].x - x0, ey2 = p[2].y - y0;
    const double det = ex1 * ey2 - ex2 * ey1;
    if (det == 0) return;

    // Rows whose centres lie in [top, bottom), within the clip.
    const double top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
    const int clipY1 = t.clip.y + t.clip.h, clipX1 = t.clip.x + t.clip.w;
    const int rowFirst = CeilWithin(top - 0.5, t.clip.y, clipY1);
    const int rowEnd = CeilWithin(bottom - 0.5, t.clip.y, clipY1);
    if (rowFirst >= rowEnd) return;

    // The colour as a plane over the screen: c(x, y) = c0 + dx (x − x0) + dy (y − y0), per channel.
    const SDL_Color c[3] = {v0.color, v1.color, v2.color};
    double base[4], dx[4], dy[4];
    for (int k = 0; k < 4; ++k) {
        auto ch = [&](const SDL_Color& col) -> double {
            return k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a;
        };
        const double c0 = ch(c[0]), d1 = ch(c[1]) - c0, d2 = ch(c[2]) - c0;
        dx[k] = (d1 * ey2 - d2 * ey1) / det;
        dy[k] = (d2 * ex1 - d1 * ex2) / det;
        base[k] = c0 + 0.5;  // rounds to the nearest level when the fixed-point value is cut
    }
    const bool flat = SameColour(c[0], c[1]) && SameColour(c[1], c[2]);
    const bool opaque = c[0].a == 255 && c[1].a == 255 && c[2].a == 255;
    const bool skipBlend = !blend || opaque;
    // When the colour changes by less than half a level across the triangle, each row has one colour
    // (taken at the middle of the triangle, whatever part of it is drawn).
    const double left = std::min({p[0].x, p[1].x, p[2].x}), right = std::max({p[0].x, p[1].x, p[2].x});
    bool rowColour = true;
    for (int k = 0; k < 4 && rowColour; ++k) rowColour = std::fabs(dx[k]) * (right - left) < 0.5;
    // A row's colour, or the colour where its span is stepped from, in fixed point: a + b × row.
    // xRef is fixed for the triangle, so a pixel's figures do not depend on where its span is cut.
    const double xFrom = rowColour ? 0.5 * (left + right) : std::clamp(std::floor(left), -1.0e6, 1.0e6) + 0.5;
    const int xRef = static_cast<int>(xFrom - 0.5);
    int64_t rowA[4], rowB[4], step[4];
    for (int k = 0; k < 4; ++k) {
        rowA[k] = Fixed(base[k] + dx[k] * (xFrom - x0) + dy[k] * (0.5 - y0));
        rowB[k] = Fixed(dy[k]);
        step[k] = Fixed(dx[k]);
    }
    auto rowValue = [&](int k, int y) { return rowA[k] + rowB[k] * y; };
    const uint32_t flatAlpha = c[0].a;
    const uint32_t flatSrc = Pack(t, c[0].r, c[0].g, c[0].b, t.hasAlpha && skipBlend ? c[0].a : 255);

    // Upper, middle and lower corners; the long edge joins the upper and the lower.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return p[a].y < p[b].y || (p[a].y == p[b].y && p[a].x < p[b].x); });
    const SDL_FPoint &a = p[order[0]], &b = p[order[1]], &cc = p[order[2]];
    const Edge longEdge(a, cc), upperEdge(a, b), lowerEdge(b, cc);

    for (int y = rowFirst; y < rowEnd; ++y) {
        const double yc = y + 0.5;
        const double xl0 = longEdge.At(yc), xs = yc < b.y ? upperEdge.At(yc) : lowerEdge.At(yc);
        const int xFirst = CeilWithin(std::min(xl0, xs) - 0.5, t.clip.x, clipX1);
        const int xEnd = CeilWithin(std::max(xl0, xs) - 0.5, t.clip.x, clipX1);
        if (xFirst >= xEnd) continue;
        uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
        if (flat || rowColour) {
            uint32_t src = flatSrc, alpha = flatAlpha;
            if (!flat) {
                alpha = Channel(rowValue(3, y));
                src = Pack(t, Channel(rowValue(0, y)), Channel(rowValue(1, y)), Channel(rowValue(2, y)),
                           t.hasAlpha && skipBlend ? alpha : 255);
            }
            if (skipBlend) Fill(row + xFirst, row + xEnd, src);
            else if (alpha > 0) BlendSpan(row + xFirst, row + xEnd, src, alpha);
            continue;
        }
        // The colour at the first pixel of the row's span, then a fixed step per pixel.
        int64_t at[4];
        for (int k = 0; k < 4; ++k) at[k] = rowValue(k, y) + step[k] * (xFirst - xRef);
        int x = xFirst;
#ifdef __SSE2__
        // The four channels side by side in the byte order of the surface's pixels, stepped at once;
        // saturating packs clamp as Channel does. Only while every figure of the span fits 32 bits.
        bool fits = true;
        for (int k = 0; k < 4; ++k) {
            const int64_t last = at[k] + step[k] * (xEnd - 1 - xFirst);
            fits = fits && std::max(std::llabs(at[k]), std::llabs(last)) < (int64_t(1) << 31) - (int64_t(1) << 24);
        }
        if (fits) {
            int32_t lane[4], laneStep[4];
            const int shift[4] = {t.rShift, t.gShift, t.bShift, t.aShift};
            for (int k = 0; k < 4; ++k) {
                lane[shift[k] / 8] = static_cast<int32_t>(at[k]);
                laneStep[shift[k] / 8] = static_cast<int32_t>(step[k]);
            }
            // Without an alpha channel the alpha rides in the spare byte, which is written as 255.
            const uint32_t spare = t.hasAlpha ? 0 : 0xffu << t.aShift;
            __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lane));
            const __m128i delta = _mm_loadu_si128(reinterpret_cast<const __m128i*>(laneStep));
            const int alphaShift = t.aShift;
            for (; x < xEnd; ++x) {
                const __m128i words = _mm_packs_epi32(_mm_srai_epi32(value, 16), _mm_setzero_si128());
                const auto pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
                value = _mm_add_epi32(value, delta);
                if (skipBlend) {
                    row[x] = pixel | spare;
                } else if (const uint32_t al = (pixel >> alphaShift) & 0xff; al > 0) {
                    row[x] = Blend(row[x], pixel | (0xffu << alphaShift), al);
                }
            }
        }
#endif
        for (; x < xEnd; ++x) {
            const uint32_t r = Channel(at[0]), g = Channel(at[1]), bl = Channel(at[2]), al = Channel(at[3]);
            for (int k = 0; k < 4; ++k) at[k] += step[k];
            if (skipBlend) {
                row[x] = Pack(t, r, g, bl, t.hasAlpha ? al : 255);
            } else if (al > 0) {
                row[x] = Blend(row[x], Pack(t, r, g, bl, 255), al);
            }
        }
    }
}

}  // namespace

bool TargetFor(SDL_Surface* surface, const SDL_Rect* clip, Target& out) {
    if (!surface || !surface->pixels || !surface->format || surface->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *surface->format;
    auto byteShift = [](uint32_t mask, int shift) { return mask == (0xffu << shift) && shift % 8 == 0; };
    if (!byteShift(f.Rmask, f.Rshift) || !byteShift(f.Gmask, f.Gshift) || !byteShift(f.Bmask, f.Bshift)) return false;
    out.pixels = static_cast<uint32_t*>(surface->pixels);
    out.pitch = surface->pitch / 4;
    out.width = surface->w;
    out.height = surface->h;
    out.rShift = f.Rshift;
    out.gShift = f.Gshift;
    out.bShift = f.Bshift;
    out.hasAlpha = f.Amask != 0 && byteShift(f.Amask, f.Ashift);
    // Without an alpha channel, the spare byte is the one no colour uses.
    out.aShift = out.hasAlpha ? f.Ashift : 48 - f.Rshift - f.Gshift - f.Bshift;
    SDL_Rect whole{0, 0, surface->w, surface->h};
    if (clip && !SDL_IntersectRect(clip, &whole, &out.clip)) out.clip = {0, 0, 0, 0};
    else if (!clip) out.clip = whole;
    return true;
}

void FillTriangles(const Target& target, const SDL_Vertex* v, int count, const int* idx, int indexCount, bool blend) {
    if (target.clip.w <= 0 || target.clip.h <= 0 || !v || count <= 0) return;
    if (idx) {
        for (int i = 0; i + 2 < indexCount; i += 3) {
            const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            FillTriangle(target, v[a], v[b], v[c], blend);
        }
    } else {
        for (int i = 0; i + 2 < count; i += 3) FillTriangle(target, v[i], v[i + 1], v[i + 2], blend);
    }
}

}  // namespace Engine::SoftRaster
