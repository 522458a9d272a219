// StretchSpline: the curve of a car's stretched body and its mesh. The car replaces all control points
// at once (world positions) while it stretches; Rebuild evaluates a Catmull-Rom curve through them and
// writes a shaded tube-like band of `radius` world units around it, outlined in a dark line, into the
// MeshRenderer on the same object (in that object's local space). The curve passes through every
// control point.
#pragma once
#include "car/SplineControlPoint.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <memory>
#include <vector>

namespace Project::Game {

class StretchSpline : public Engine::Component {
public:
    // --- configured ---
    float radius = 0.25f;                 // half the body's thickness, world units
    int subdivisions = 3;                 // curve samples per control-point interval
    Engine::Color color = Engine::Color::Hex(0xe74c3c);      // body colour along the centre line
    Engine::Color edgeColor = Engine::Color::Hex(0x96281b);  // colour at the rim (shading)
    Engine::Color highlightColor = Engine::Color::Hex(0xf5b7b1);  // thin light stripe above the centre
    Engine::Color outlineColor = Engine::Color::Hex(0x1b1b2f);    // the dark line around the body
    float outlineWidth = 0.035f;                                  // world units; 0: no outline

    void SetControlPoints(std::vector<SplineControlPoint> points);
    const std::vector<SplineControlPoint>& ControlPoints() const { return controlPoints; }
    // Takes the curve as the control points give it now; its samples and the mesh are worked out
    // when they are first read (the mesh when it is next drawn, or read through Ensure). Nothing is
    // redone when the points, their sizes, the settings and the object's place are as at the last one.
    void Rebuild();
    // Curve samples of the last Rebuild, world units.
    const std::vector<Engine::Vector3>& Samples() const;

    void Awake() override;

private:
    // The curve as it was at the last Rebuild, and what is worked out from it once asked for.
    struct Tube {
        std::vector<SplineControlPoint> points;
        int subdivisions = 1;
        Engine::Matrix4 localToWorld{1.0f};  // the object's space as it stood then
        float radius = 0, outlineWidth = 0;
        Engine::Color color, edgeColor, highlightColor, outlineColor;

        // Whether `s` would give this curve (its points, sizes, settings and place as they stand).
        bool Same(const StretchSpline& s, const Engine::Matrix4& toWorld) const;

        bool sampled = false;
        std::vector<Engine::Vector3> samples, normals;
        std::vector<float> sizes;
        void Sample();
        void Fill(Engine::Mesh& into);
    };

    std::vector<SplineControlPoint> controlPoints;
    std::shared_ptr<Tube> tube;
    std::shared_ptr<Engine::Mesh> mesh;
};

}  // namespace Project::Game
