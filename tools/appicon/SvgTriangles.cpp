/*
 * Turns coloured triangles into SVG paths, merging neighbours in drawing order when one linear
 * colour ramp suits them. Add splits a batch into triangles and passes them to AddTriangle, which
 * refits the last group's ramp with the new corners and either extends that group or starts
 * another. Only the last group can grow, so each group owns one unbroken range of the shared
 * triangle list. Write walks those ranges and emits one path per group, without changing the
 * stored state, so it can be called between additions.
 */
#include "SvgTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace AppIcon {
namespace {

// Colours closer than this (0..1 per channel) count as the same: a little over the rounding of bytes.
constexpr double kColourTolerance = 1.5 / 255.0;
// Opaque paths get a hairline outline in their own paint: where two shapes meet edge to edge, a
// viewer's anti-aliasing would otherwise show the background through a faint seam.
constexpr const char* kSeamStroke = " stroke-width=\"0.2\" stroke-linejoin=\"round\"";

double Channel(const SDL_Color& c, int i) {
    const Uint8 v[4] = {c.r, c.g, c.b, c.a};
    return v[i] / 255.0;
}

std::string Hex(const std::array<double, 4>& c) {
    // Fitted ramps can overshoot 0..1, so clamping comes first and keeps every channel at two hex
    // digits, which the 8-byte buffer relies on. For example, 0.5 gives 127.5, rounds to 128 and
    // prints as 80.
    auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]));
    return text;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    // Two decimals are always printed, so stripping zeros stops at the point at the latest: 100.00
    // becomes "100." and then "100". A tiny negative such as -0.001 ends as "-0" and is returned
    // as "0".
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

std::array<double, 4> SvgTriangles::Ramp::At(double x, double y) const {
    std::array<double, 4> c{};
    for (int i = 0; i < 4; ++i) c[i] = value[i] + dx[i] * x + dy[i] * y;
    return c;
}

// Needs at least one corner, since it divides by their number. When it returns false, `ramp` is
// left as it was.
bool SvgTriangles::Fit(const std::vector<Corner>& corners, Ramp& ramp) {
    // Normal equations of value + dx·x + dy·y ≈ channel, about the corners' mean for a stable solve.
    double mx = 0, my = 0;
    for (const Corner& c : corners) mx += c.x, my += c.y;
    mx /= static_cast<double>(corners.size()), my /= static_cast<double>(corners.size());
    double sxx = 0, sxy = 0, syy = 0;
    std::array<double, 4> sx{}, sy{}, mean{};
    for (const Corner& c : corners) {
        const double x = c.x - mx, y = c.y - my;
        sxx += x * x, sxy += x * y, syy += y * y;
        // The colours need no centring: the offsets x and y each sum to zero, so a constant added
        // to a channel drops out of sx and sy.
        for (int i = 0; i < 4; ++i) sx[i] += x * c.colour[i], sy[i] += y * c.colour[i], mean[i] += c.colour[i];
    }
    // Zero when the corners lie on one line, where the slope across that line is undetermined.
    const double det = sxx * syy - sxy * sxy;
    if (det <= 1e-9 * std::max(1.0, sxx * syy)) return false;
    for (int i = 0; i < 4; ++i) {
        mean[i] /= static_cast<double>(corners.size());
        ramp.dx[i] = (sx[i] * syy - sy[i] * sxy) / det;
        ramp.dy[i] = (sy[i] * sxx - sx[i] * sxy) / det;
        // Moves the plane from the mean back to the origin, so At takes plain pixel positions.
        // With mean 0.5 at mx = 10 and dx = 0.02, value is 0.3, and At(10, 0) gives 0.5 again.
        ramp.value[i] = mean[i] - ramp.dx[i] * mx - ramp.dy[i] * my;
    }
    return true;
}

double SvgTriangles::Misfit(const std::vector<Corner>& corners, const Ramp& ramp) {
    double worst = 0;
    for (const Corner& c : corners) {
        const auto predicted = ramp.At(c.x, c.y);
        for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(predicted[i] - c.colour[i]));
    }
    return worst;
}

bool SvgTriangles::Add(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>* indices) {
    if (texture) return false;
    if (indices) {
        // Writing the bound as i + 2 avoids unsigned wrap-around on an empty list and ignores an
        // incomplete last triangle: 7 indices give two triangles. Each index must be valid for
        // `vertices`.
        for (size_t i = 0; i + 2 < indices->size(); i += 3)
            AddTriangle(vertices[(*indices)[i]], vertices[(*indices)[i + 1]], vertices[(*indices)[i + 2]]);
    } else {
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) AddTriangle(vertices[i], vertices[i + 1], vertices[i + 2]);
    }
    return true;
}

void SvgTriangles::AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    // Twice the signed area; its sign tells the winding.
    const float det = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                      (c.position.x - a.position.x) * (b.position.y - a.position.y);
    if (std::abs(det) < 1e-6f) return;  // no area: nothing to see
    std::vector<Corner> corners;
    for (const SDL_Vertex* v : {&a, &b, &c}) {
        Corner k{v->position.x, v->position.y, {}};
        for (int i = 0; i < 4; ++i) k.colour[i] = Channel(v->color, i);
        corners.push_back(k);
    }
    // One winding for every triangle, so that overlapping ones in a path never cancel out.
    Triangle t{{a.position, b.position, c.position}};
    if (det < 0) std::swap(t.p[1], t.p[2]);

    bool joined = false;
    if (!groups.empty()) {
        Group& g = groups.back();
        // The trial works on a copy, so a refused triangle leaves the group's corners and ramp
        // untouched.
        std::vector<Corner> all = g.corners;
        all.insert(all.end(), corners.begin(), corners.end());
        Ramp ramp;
        // All earlier corners are measured again against the new ramp, so small errors cannot pile
        // up along a run. If red is 100 and 200 at one shared position, any ramp misses one of
        // them by at least 50/255, and a new group starts.
        if (Fit(all, ramp) && Misfit(all, ramp) <= kColourTolerance) {
            g.corners = std::move(all);
            g.ramp = ramp;
            joined = true;
        }
    }
    if (!joined) {
        Group g;
        g.corners = corners;
        Fit(g.corners, g.ramp);
        // Taken before the triangle is stored below, so it is that triangle's index.
        g.first = triangles.size();
        groups.push_back(std::move(g));
    }
    triangles.push_back(t);
    ++groups.back().count;
}

std::string SvgTriangles::Write(float pixels, float size) const {
    // Geometry stays in pixels, the unit of the ramps, and is scaled only when printed. `pixels`
    // must not be zero.
    const float scale = size / pixels;
    std::string defs, body;
    int gradients = 0;
    for (const Group& g : groups) {
        // The group's extent, pixels.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        std::string d;
        for (size_t i = g.first; i < g.first + g.count; ++i) {
            const Triangle& t = triangles[i];
            for (int k = 0; k < 3; ++k) {
                x0 = std::min(x0, t.p[k].x), y0 = std::min(y0, t.p[k].y);
                x1 = std::max(x1, t.p[k].x), y1 = std::max(y1, t.p[k].y);
                d += k == 0 ? 'M' : 'L';
                d += Number(t.p[k].x * scale);
                d += ' ';
                d += Number(t.p[k].y * scale);
            }
            d += "Z";
        }
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        // Flat when no channel changes by half a step of a byte across the group.
        bool flat = true;
        for (int i = 0; i < 4; ++i)
            flat = flat && (std::abs(g.ramp.dx[i]) * (x1 - x0) + std::abs(g.ramp.dy[i]) * (y1 - y0)) < 0.5 / 255.0;
        std::string fill;
        if (flat) {
            const auto c = g.ramp.At(cx, cy);
            fill = "fill=\"" + Hex(c) + "\"";
            // Translucent paths get no outline, because it would overlap the fill and show as a
            // denser rim. Alpha 254/255, about 0.996, already counts as translucent.
            if (c[3] < 0.999) fill += " fill-opacity=\"" + Number(c[3]) + "\"";
            else fill += " stroke=\"" + Hex(c) + "\"" + kSeamStroke;
        } else {
            // The gradient runs along the steepest channel, across the group's extent through its centre.
            int steepest = 0;
            for (int i = 1; i < 4; ++i)
                if (std::hypot(g.ramp.dx[i], g.ramp.dy[i]) > std::hypot(g.ramp.dx[steepest], g.ramp.dy[steepest]))
                    steepest = i;
            // Not zero here: a group that is not flat has a slope in at least one channel.
            const double len = std::hypot(g.ramp.dx[steepest], g.ramp.dy[steepest]);
            const float ux = static_cast<float>(g.ramp.dx[steepest] / len), uy = static_cast<float>(g.ramp.dy[steepest] / len);
            // Half the extent's box projected on the gradient direction, so both ends reach its
            // outermost corners. A 100 × 40 box with direction (0.6, 0.8) gives 30 + 16 = 46.
            const float reach = std::abs(ux) * (x1 - x0) * 0.5f + std::abs(uy) * (y1 - y0) * 0.5f;
            const float ax = cx - ux * reach, ay = cy - uy * reach, bx = cx + ux * reach, by = cy + uy * reach;
            // The box's corners may lie outside the triangles, so these colours can leave 0..1;
            // Hex and the opacity clamps bring them back.
            const auto ca = g.ramp.At(ax, ay), cb = g.ramp.At(bx, by);
            std::string id = "g";
            id += std::to_string(gradients++);
            // With userSpaceOnUse the end points share the path's coordinates, so they need the
            // same scale.
            defs += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + Number(ax * scale) +
                    "\" y1=\"" + Number(ay * scale) + "\" x2=\"" + Number(bx * scale) + "\" y2=\"" + Number(by * scale) +
                    "\"><stop offset=\"0\" stop-color=\"" + Hex(ca) + "\" stop-opacity=\"" +
                    Number(std::clamp(ca[3], 0.0, 1.0)) + "\"/><stop offset=\"1\" stop-color=\"" + Hex(cb) +
                    "\" stop-opacity=\"" + Number(std::clamp(cb[3], 0.0, 1.0)) + "\"/></linearGradient>\n";
            fill = "fill=\"url(#" + id + ")\"";
            // Alpha runs linearly between the stops, so two opaque ends mean an opaque path.
            if (ca[3] >= 0.999 && cb[3] >= 0.999) fill += " stroke=\"url(#" + id + ")\"" + kSeamStroke;
        }
        body += "<path " + fill + " d=\"" + d + "\"/>\n";
    }
    const std::string s = Number(size);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s +
           "\" height=\"" + s + "\" viewBox=\"0 0 " + s + " " + s + "\">\n" +
           (defs.empty() ? "" : "<defs>\n" + defs + "</defs>\n") + body + "</svg>\n";
}

}  // namespace AppIcon
