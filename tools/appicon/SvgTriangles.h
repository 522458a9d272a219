// SvgTriangles: keeps the coloured triangles of a frame (as the render device draws them) and writes
// them as an SVG picture. Consecutive triangles whose corner colours all lie on one linear ramp (a flat
// colour or one gradient, fitted to every corner of the run) become one path, so shapes have no seams
// between their triangles and a gradient stays one gradient. Drawing order is kept.
#pragma once
#include <SDL.h>

#include <array>
#include <string>
#include <vector>

namespace AppIcon {

class SvgTriangles {
public:
    // Adds a device batch (target pixels, origin top-left); false when it is textured, which a
    // vector picture cannot hold.
    bool Add(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>* indices);
    size_t TriangleCount() const { return triangles.size(); }
    size_t PathCount() const { return groups.size(); }
    // The SVG text of a square `pixels` wide picture, scaled to a `viewBox` of 0..`size`.
    std::string Write(float pixels, float size) const;

private:
    // A colour as a linear function of the position: channel = value + dx · x + dy · y, channels
    // 0..1 in the order r, g, b, a.
    struct Ramp {
        std::array<double, 4> value{}, dx{}, dy{};
        std::array<double, 4> At(double x, double y) const;
    };
    struct Corner {
        double x, y;
        std::array<double, 4> colour;
    };
    struct Triangle {
        std::array<SDL_FPoint, 3> p;
    };
    struct Group {
        std::vector<Corner> corners;
        Ramp ramp;
        size_t first = 0, count = 0;
    };
    // The least-squares ramp through `corners`; false when they do not span an area.
    static bool Fit(const std::vector<Corner>& corners, Ramp& ramp);
    // How far the worst corner's colour is from the ramp, 0..1.
    static double Misfit(const std::vector<Corner>& corners, const Ramp& ramp);
    void AddTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

    std::vector<Triangle> triangles;
    std::vector<Group> groups;
};

}  // namespace AppIcon
