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
    double x0 = 0, y0 = 0, slope = 0;
    Edge() = default;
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

#ifdef __SSE2__
// Blend in 16-bit lanes (two pixels a register): `sa` the source channels already times their alpha,
// `d16` the target's, `inv` 255 − alpha; the same figures as Blend.
inline __m128i MixLanes(__m128i sa, __m128i d16, __m128i inv) {
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, inv), sa), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

#ifdef __SSE2__
// The first n (1 to 3) pixels at p, and writing them back: a span's last pixels taken as a group of
// four, the rest of which is left alone.
inline __m128i LoadFew(const uint32_t* p, ptrdiff_t n) {
    const __m128i first = n >= 2 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)) : _mm_cvtsi32_si128(static_cast<int>(p[0]));
    return n == 3 ? _mm_unpacklo_epi64(first, _mm_cvtsi32_si128(static_cast<int>(p[2]))) : first;
}
inline void StoreFew(uint32_t* p, __m128i v, ptrdiff_t n) {
    if (n >= 2) _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    else p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    if (n == 3) p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}
#endif

// Blends one colour over [from, to): Blend on every pixel, four at a time where SSE2 is there (the
// same integer figures in each lane, so the same pixels either way).
inline void BlendSpan(uint32_t* from, uint32_t* to, uint32_t src, uint32_t alpha) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
    const __m128i sa = _mm_mullo_epi16(s16, _mm_set1_epi16(static_cast<short>(alpha)));
    const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - alpha));
    auto mix = [&](__m128i d) {
        return _mm_packus_epi16(MixLanes(sa, _mm_unpacklo_epi8(d, zero), inv), MixLanes(sa, _mm_unpackhi_epi8(d, zero), inv));
    };
    for (; to - from >= 4; from += 4) {
        auto* at = reinterpret_cast<__m128i*>(from);
        _mm_storeu_si128(at, mix(_mm_loadu_si128(at)));
    }
    if (const ptrdiff_t rest = to - from; rest > 0) StoreFew(from, mix(LoadFew(from, rest)), rest);
#else
    for (; from < to; ++from) *from = Blend(*from, src, alpha);
#endif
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

// Writes `value` to [from, to): four pixels a store where SSE2 is there (the first and last four
// unaligned, overlapping the aligned ones between: a short span takes two or three stores), else two.
inline void Fill(uint32_t* from, uint32_t* to, uint32_t value) {
    const uint64_t two = value | (static_cast<uint64_t>(value) << 32);
#ifdef __SSE2__
    const ptrdiff_t n = to - from;
    if (n >= 4) {
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(from), four);
        auto* p = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(from) + 16) & ~uintptr_t(15));
        for (; to - p >= 4; p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to - 4), four);
    } else if (n >= 2) {
        std::memcpy(from, &two, sizeof two);
        std::memcpy(to - 2, &two, sizeof two);
    } else if (n == 1) {
        *from = value;
    }
#else
    if (from < to && (reinterpret_cast<uintptr_t>(from) & 7) != 0) *from++ = value;
    for (; to - from >= 2; from += 2) std::memcpy(from, &two, sizeof two);
    if (from < to) *from = value;
#endif
}

inline uint32_t Channel(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v >> 16, 0, 255)); }

// Where a triangle lies on the pixel grid: the rows whose centres it holds, within the clip, and on
// each row the pixels whose centres it holds. The fill and the row cover both go by it, so a row
// counted as covered is exactly what the fill writes.
struct Outline {
    int rowFirst = 0, rowEnd = 0;  // rows [rowFirst, rowEnd)
    int clipX0 = 0, clipX1 = 0;
    double middleY = 0;  // the middle corner's y: above it the short side is the upper edge
    Edge longEdge, upperEdge, lowerEdge;

    // False for a triangle that covers no pixel centre of the clip (or is not one: a corner that is
    // not a finite number, all corners on a line).
    bool Set(const Target& t, const SDL_FPoint (&p)[3]) {
        for (const SDL_FPoint& q : p)
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        const double ex1 = static_cast<double>(p[1].x) - p[0].x, ey1 = static_cast<double>(p[1].y) - p[0].y;
        const double ex2 = static_cast<double>(p[2].x) - p[0].x, ey2 = static_cast<double>(p[2].y) - p[0].y;
        if (ex1 * ey2 - ex2 * ey1 == 0) return false;
        // Rows whose centres lie in [top, bottom), within the clip.
        const double top = std::min({p[0].y, p[1].y, p[2].y}), bottom = std::max({p[0].y, p[1].y, p[2].y});
        const int clipY1 = t.clip.y + t.clip.h;
        rowFirst = CeilWithin(top - 0.5, t.clip.y, clipY1);
        rowEnd = CeilWithin(bottom - 0.5, t.clip.y, clipY1);
        if (rowFirst >= rowEnd) return false;
        clipX0 = t.clip.x;
        clipX1 = t.clip.x + t.clip.w;
        // Wholly beside the clip: no row holds a pixel centre of it.
        if (std::max({p[0].x, p[1].x, p[2].x}) < clipX0 || std::min({p[0].x, p[1].x, p[2].x}) > clipX1) return false;
        // Upper, middle and lower corners; the long edge joins the upper and the lower.
        const SDL_FPoint* order[3] = {&p[0], &p[1], &p[2]};
        auto sortTwo = [&](int i, int j) {
            const SDL_FPoint &u = *order[i], &w = *order[j];
            if (w.y < u.y || (w.y == u.y && w.x < u.x)) std::swap(order[i], order[j]);
        };
        sortTwo(0, 1), sortTwo(1, 2), sortTwo(0, 1);
        const SDL_FPoint &a = *order[0], &b = *order[1], &c = *order[2];
        longEdge = Edge(a, c);
        upperEdge = Edge(a, b);
        lowerEdge = Edge(b, c);
        middleY = b.y;
#ifdef __SSE2__
        for (int k = 0; k < 2; ++k) {
            const Edge& s = k == 0 ? upperEdge : lowerEdge;
            pairs[k] = {_mm_setr_pd(longEdge.x0, s.x0), _mm_setr_pd(longEdge.y0, s.y0), _mm_setr_pd(longEdge.slope, s.slope)};
        }
        clipLow = _mm_set1_pd(clipX0);
        clipHigh = _mm_set1_pd(clipX1);
#endif
        return true;
    }
    // The pixels [xFirst, xEnd) of row y; false when none.
    bool Span(int y, int& xFirst, int& xEnd) const {
        const double yc = y + 0.5;
#ifdef __SSE2__
        // Both edges at once, with the very figures of Edge::At and CeilWithin: maxpd gives its
        // second operand for a NaN, as CeilWithin gives `lo`; ceil is the truncation plus one where
        // that fell below.
        const EdgePair& e = yc < middleY ? pairs[0] : pairs[1];
        const __m128d x = _mm_add_pd(e.x0, _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(yc), e.y0), e.slope));
        const __m128d v = _mm_min_pd(_mm_max_pd(_mm_sub_pd(x, _mm_set1_pd(0.5)), clipLow), clipHigh);
        const __m128i cut = _mm_cvttpd_epi32(v);
        const __m128i up = _mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(cut), v));  // all ones: −1
        const __m128i ceiled = _mm_sub_epi32(cut, _mm_shuffle_epi32(up, _MM_SHUFFLE(3, 3, 2, 0)));
        const int xa = _mm_cvtsi128_si32(ceiled), xb = _mm_cvtsi128_si32(_mm_shuffle_epi32(ceiled, 1));
        xFirst = std::min(xa, xb);
        xEnd = std::max(xa, xb);
#else
        const double xl = longEdge.At(yc), xs = yc < middleY ? upperEdge.At(yc) : lowerEdge.At(yc);
        xFirst = CeilWithin(std::min(xl, xs) - 0.5, clipX0, clipX1);
        xEnd = CeilWithin(std::max(xl, xs) - 0.5, clipX0, clipX1);
#endif
        return xFirst < xEnd;
    }

#ifdef __SSE2__
    // The long edge and a short one side by side: above the middle corner the upper, else the lower.
    struct EdgePair {
        __m128d x0, y0, slope;
    };
    EdgePair pairs[2];
    __m128d clipLow, clipHigh;
#endif
};

void FillTriangle(const Target& t, const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2, bool blend,
                  const RowCover* cover, uint32_t number) {
    const SDL_FPoint p[3] = {v0.position, v1.position, v2.position};
    Outline outline;
    if (!outline.Set(t, p)) return;
    const int rowFirst = outline.rowFirst, rowEnd = outline.rowEnd;
    if (cover && cover->AllHidden(rowFirst, rowEnd, number)) return;
    const SDL_Color c[3] = {v0.color, v1.color, v2.color};
    const bool flat = SameColour(c[0], c[1]) && SameColour(c[1], c[2]);
    const bool opaque = c[0].a == 255 && c[1].a == 255 && c[2].a == 255;
    const bool skipBlend = !blend || opaque;
    const uint32_t flatAlpha = c[0].a;
    const uint32_t flatSrc = Pack(t, c[0].r, c[0].g, c[0].b, t.hasAlpha && skipBlend ? c[0].a : 255);
    // Calls draw(y, row, xFirst, xEnd) for each row's span that is not hidden.
    auto eachSpan = [&](auto&& draw) {
        for (int y = rowFirst; y < rowEnd; ++y) {
            if (cover && cover->Hidden(y, number)) continue;
            int xFirst = 0, xEnd = 0;
            if (outline.Span(y, xFirst, xEnd)) draw(y, t.pixels + static_cast<ptrdiff_t>(y) * t.pitch, xFirst, xEnd);
        }
    };
    if (flat) {
        // One colour: no plane to work out (most small shapes are of one colour).
        if (!skipBlend && flatAlpha == 0) return;
        eachSpan([&](int, uint32_t* row, int xFirst, int xEnd) {
            if (skipBlend) Fill(row + xFirst, row + xEnd, flatSrc);
            else BlendSpan(row + xFirst, row + xEnd, flatSrc, flatAlpha);
        });
        return;
    }
    const double x0 = p[0].x, y0 = p[0].y;
    const double ex1 = p[1].x - x0, ey1 = p[1].y - y0, ex2 = p[2].x - x0, ey2 = p[2].y - y0;
    const double det = ex1 * ey2 - ex2 * ey1;

    // The colour as a plane over the screen: c(x, y) = c0 + dx (x − x0) + dy (y − y0), per channel.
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
    // When the colour changes by less than two levels across the triangle, each row has one colour,
    // taken at the middle of the triangle (whatever part of it is drawn): within a level of each
    // pixel's own everywhere (less than one off before rounding). The tall narrow strips of a
    // stage's rock and ground layers, a gradient down the screen whose plane leans a little across
    // each strip, are then filled a colour a row instead of a colour a pixel.
    const double left = std::min({p[0].x, p[1].x, p[2].x}), right = std::max({p[0].x, p[1].x, p[2].x});
    bool rowColour = true;
    for (int k = 0; k < 4 && rowColour; ++k) rowColour = std::fabs(dx[k]) * (right - left) < 2.0;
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

#ifdef __SSE2__
    // The four channels side by side in the byte order of the surface's pixels, stepped at once;
    // saturating packs clamp as Channel does. Only while the figures fit 32 bits: figures taken
    // modulo 2^32 are then the figures themselves, however they were summed.
    const int lanes[4] = {t.rShift / 8, t.gShift / 8, t.bShift / 8, t.aShift / 8};
    constexpr int64_t kFits = (int64_t(1) << 31) - (int64_t(1) << 24);
    auto fits = [&](int64_t v) { return std::llabs(v) < kFits; };
    // Without an alpha channel the alpha rides in the spare byte, which is written as 255.
    const uint32_t spare = t.hasAlpha ? 0 : 0xffu << t.aShift;
    const int alphaShift = t.aShift;
    // The pixels [x, xEnd) of a row from `value` (the first one's figures), a step of `delta` each:
    // four at a time with the same figures as one at a time (Blend, in 16-bit lanes).
    auto stepSpan = [&](uint32_t* row, int x, int xEnd, __m128i value, __m128i delta) {
        const __m128i delta2 = _mm_add_epi32(delta, delta);
        const __m128i spareFour = _mm_set1_epi32(static_cast<int>(skipBlend ? spare : 0xffu << alphaShift));
        const __m128i byteMask = _mm_set1_epi32(0xff), zero = _mm_setzero_si128();
        const __m128i all = _mm_set1_epi16(255);
        const __m128i alphaAt = _mm_cvtsi32_si128(alphaShift);
        // The last one to three pixels as a group of four, the rest of which is not written.
        for (; x < xEnd; x += 4) {
            const ptrdiff_t n = std::min(4, xEnd - x);
            const __m128i at1 = _mm_add_epi32(value, delta), at2 = _mm_add_epi32(value, delta2);
            const __m128i at3 = _mm_add_epi32(at1, delta2);
            const __m128i lo = _mm_packs_epi32(_mm_srai_epi32(value, 16), _mm_srai_epi32(at1, 16));
            const __m128i hi = _mm_packs_epi32(_mm_srai_epi32(at2, 16), _mm_srai_epi32(at3, 16));
            const __m128i raw = _mm_packus_epi16(lo, hi);
            const __m128i four = _mm_or_si128(raw, spareFour);
            value = _mm_add_epi32(at2, delta2);
            auto* out = reinterpret_cast<__m128i*>(row + x);
            if (skipBlend) {
                if (n == 4) _mm_storeu_si128(out, four);
                else StoreFew(row + x, four, n);
                continue;
            }
            // Each pixel's own alpha in the four 16-bit lanes of its channels.
            const __m128i a32 = _mm_and_si128(_mm_srl_epi32(raw, alphaAt), byteMask);
            const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
            const __m128i aLo = _mm_unpacklo_epi32(a16, a16), aHi = _mm_unpackhi_epi32(a16, a16);
            const __m128i d = n == 4 ? _mm_loadu_si128(out) : LoadFew(row + x, n);
            auto mix = [&](__m128i s16, __m128i d16, __m128i a) {
                return MixLanes(_mm_mullo_epi16(s16, a), d16, _mm_sub_epi16(all, a));
            };
            const __m128i mixedLo = mix(_mm_unpacklo_epi8(four, zero), _mm_unpacklo_epi8(d, zero), aLo);
            const __m128i mixedHi = mix(_mm_unpackhi_epi8(four, zero), _mm_unpackhi_epi8(d, zero), aHi);
            const __m128i mixed = _mm_packus_epi16(mixedLo, mixedHi);
            if (n == 4) _mm_storeu_si128(out, mixed);
            else StoreFew(row + x, mixed, n);
        }
    };
    // Whether every pixel the triangle may fill has figures that fit: the figures are a plane, so
    // their extremes over the box of the rows and columns drawn are at its corners.
    bool wholeFits = !rowColour;
    if (wholeFits) {
        // (A column more on each side, for edges that round outwards.)
        const int colFirst = CeilWithin(left - 0.5, outline.clipX0, outline.clipX1) - 1;
        const int colLast = CeilWithin(right - 0.5, outline.clipX0, outline.clipX1);
        for (int k = 0; k < 4 && wholeFits; ++k)
            for (const int y : {rowFirst, rowEnd - 1})
                for (const int x : {colFirst, colLast}) wholeFits = wholeFits && fits(rowValue(k, y) + step[k] * (x - xRef));
    }
    // Then the figures are kept modulo 2^32, lane by lane: a row's start is three products.
    uint32_t laneA[4] = {}, laneB[4] = {}, laneStep[4] = {};
    for (int k = 0; k < 4; ++k) {
        laneA[lanes[k]] = static_cast<uint32_t>(rowA[k]);
        laneB[lanes[k]] = static_cast<uint32_t>(rowB[k]);
        laneStep[lanes[k]] = static_cast<uint32_t>(step[k]);
    }
    const __m128i wholeDelta = _mm_setr_epi32(static_cast<int>(laneStep[0]), static_cast<int>(laneStep[1]),
                                              static_cast<int>(laneStep[2]), static_cast<int>(laneStep[3]));
#endif

    eachSpan([&](int y, uint32_t* row, int xFirst, int xEnd) {
        if (rowColour) {
            const uint32_t alpha = Channel(rowValue(3, y));
            const uint32_t src = Pack(t, Channel(rowValue(0, y)), Channel(rowValue(1, y)), Channel(rowValue(2, y)),
                                      t.hasAlpha && skipBlend ? alpha : 255);
            if (skipBlend) Fill(row + xFirst, row + xEnd, src);
            else if (alpha > 0) BlendSpan(row + xFirst, row + xEnd, src, alpha);
            return;
        }
#ifdef __SSE2__
        if (wholeFits) {
            const auto ry = static_cast<uint32_t>(y), rx = static_cast<uint32_t>(xFirst - xRef);
            auto lane = [&](int l) { return static_cast<int>(laneA[l] + laneB[l] * ry + laneStep[l] * rx); };
            stepSpan(row, xFirst, xEnd, _mm_setr_epi32(lane(0), lane(1), lane(2), lane(3)), wholeDelta);
            return;
        }
#endif
        // The colour at the first pixel of the row's span, then a fixed step per pixel.
        int64_t at[4];
        for (int k = 0; k < 4; ++k) at[k] = rowValue(k, y) + step[k] * (xFirst - xRef);
        int x = xFirst;
#ifdef __SSE2__
        // A span of figures that fit, in a triangle whose figures do not all (a sliver's steep plane).
        bool spanFits = true;
        for (int k = 0; k < 4; ++k) spanFits = spanFits && fits(at[k]) && fits(at[k] + step[k] * (xEnd - 1 - xFirst));
        if (spanFits) {
            int32_t lane[4], perPixel[4];
            for (int k = 0; k < 4; ++k) {
                lane[lanes[k]] = static_cast<int32_t>(at[k]);
                perPixel[lanes[k]] = static_cast<int32_t>(step[k]);
            }
            stepSpan(row, x, xEnd, _mm_setr_epi32(lane[0], lane[1], lane[2], lane[3]),
                     _mm_setr_epi32(perPixel[0], perPixel[1], perPixel[2], perPixel[3]));
            return;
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
    });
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

void FillTriangles(const Target& target, const SDL_Vertex* v, int count, const int* idx, int indexCount, bool blend,
                   const RowCover* cover, uint32_t first) {
    if (target.clip.w <= 0 || target.clip.h <= 0 || !v || count <= 0) return;
    uint32_t number = first;
    if (idx) {
        for (int i = 0; i + 2 < indexCount; i += 3, ++number) {
            const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            FillTriangle(target, v[a], v[b], v[c], blend, cover, number);
        }
    } else {
        for (int i = 0; i + 2 < count; i += 3, ++number) FillTriangle(target, v[i], v[i + 1], v[i + 2], blend, cover, number);
    }
}

void FillClip(const Target& t, uint32_t value, const RowCover* cover, uint32_t number) {
    if (t.clip.w <= 0 || t.clip.h <= 0 || !t.pixels) return;
    for (int y = t.clip.y; y < t.clip.y + t.clip.h; ++y) {
        if (cover && cover->Hidden(y, number)) continue;
        uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
        Fill(row + t.clip.x, row + t.clip.x + t.clip.w, value);
    }
}

// ---------------------------------------------------------------- RowCover

void RowCover::Reset(int w, int h, int x0, int x1) {
    width = std::max(0, w);
    left = std::max(0, x0);
    right = x1 < 0 ? width : std::max(left, x1);
    const auto rows = static_cast<size_t>(std::max(0, h));
    from.assign(rows, 0);
    spanCount.assign(rows, 0);
    spans.resize(rows * kSpansPerRow);
}

bool RowCover::AllHidden(int y0, int y1, uint32_t number) const {
    if (y0 >= y1) return false;
    for (int y = y0; y < y1; ++y)
        if (!Hidden(y, number)) return false;
    return true;
}

int RowCover::CoveredRows() const {
    return static_cast<int>(std::count_if(from.begin(), from.end(), [](uint32_t f) { return f != 0; }));
}

void RowCover::Add(int y, int x0, int x1, uint32_t number) {
    const auto row = static_cast<size_t>(y);
    Span* s = &spans[row * kSpansPerRow];
    const int n = spanCount[row];
    // The new part joins every part it overlaps or touches; the rest keep their order.
    Span merged[kSpansPerRow + 1];
    int out = 0;
    bool placed = false;
    for (int i = 0; i < n; ++i) {
        if (s[i].x1 < x0) {
            merged[out++] = s[i];
        } else if (s[i].x0 > x1) {
            if (!placed) merged[out++] = {x0, x1}, placed = true;
            if (out == kSpansPerRow + 1) return;
            merged[out++] = s[i];
        } else {
            x0 = std::min(x0, s[i].x0);
            x1 = std::max(x1, s[i].x1);
        }
        if (out == kSpansPerRow + 1) return;
    }
    if (!placed) merged[out++] = {x0, x1};
    if (out > kSpansPerRow) return;  // too many pieces to keep: this one is left out
    std::copy(merged, merged + out, s);
    spanCount[row] = static_cast<uint8_t>(out);
    if (out == 1 && merged[0].x0 <= left && merged[0].x1 >= right) from[row] = number;
}

void RowCover::AddBackwards(const Target& t, const SDL_Vertex* v, int count, const int* idx, int indexCount, uint32_t first) {
    if (t.clip.w <= 0 || t.clip.h <= 0 || !v || count <= 0 || from.empty()) return;
    // Triangles narrower than a quarter of the columns that count are passed over: they would take
    // rows' worth of work, and rows covered only by many narrow pieces are few.
    const float kNarrowest = static_cast<float>(right - left) / 4;
    const int triangles = (idx ? indexCount : count) / 3;
    for (int k = triangles - 1; k >= 0; --k) {
        const int a = idx ? idx[3 * k] : 3 * k, b = idx ? idx[3 * k + 1] : 3 * k + 1, c = idx ? idx[3 * k + 2] : 3 * k + 2;
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        if (v[a].color.a != 255 || v[b].color.a != 255 || v[c].color.a != 255) continue;
        const SDL_FPoint p[3] = {v[a].position, v[b].position, v[c].position};
        if (!(std::max({p[0].x, p[1].x, p[2].x}) - std::min({p[0].x, p[1].x, p[2].x}) >= kNarrowest)) continue;
        Outline outline;
        if (!outline.Set(t, p)) continue;
        const uint32_t number = first + static_cast<uint32_t>(k);
        const int rowEnd = std::min(outline.rowEnd, static_cast<int>(from.size()));
        for (int y = std::max(0, outline.rowFirst); y < rowEnd; ++y) {
            if (from[static_cast<size_t>(y)] != 0) continue;  // already hidden from here back
            int x0 = 0, x1 = 0;
            if (outline.Span(y, x0, x1)) Add(y, x0, x1, number);
        }
    }
}

}  // namespace Engine::SoftRaster
