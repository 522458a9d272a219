// ParticleSystem: round particles (or a sprite) emitted from its object: bursts at set times of
// each cycle of `duration` seconds and a steady rate, with start lifetime, speed and size given as
// a MinMaxCurve (a constant, a curve over the cycle, a random value between two constants, or
// between two curves), a start colour, gravity, and size and colour over each particle's life.
// Particles fly in directions spread within `coneAngle` degrees of the object's up axis. Play,
// Stop (no new particles; the live ones finish) and Clear. Random numbers come from a seeded
// generator so that runs repeat.
#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <random>
#include <vector>

namespace Engine {

// A piecewise-linear curve over [0, 1] (time fraction): keys (time, value).
struct AnimationCurve {
    std::vector<Vector2> keys;
    float Evaluate(float t) const;
    float MaxValue() const;
};

enum class MinMaxCurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
    MinMaxCurveMode mode = MinMaxCurveMode::Constant;
    float constant = 1;
    float constantMin = 0, constantMax = 1;
    AnimationCurve curve, curveMin, curveMax;
    float curveMultiplier = 1;
    // The value at time fraction t with a random blend r in [0, 1].
    float Evaluate(float t, float r) const;
    // The largest value the curve can give (constant; curve maximum; larger of two constants or curves).
    float GetMax() const;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

class ParticleSystem : public Renderer {
public:
    float duration = 1;  // seconds per cycle
    bool loop = false;
    bool playOnAwake = true;
    MinMaxCurve startLifetime;  // seconds
    MinMaxCurve startSpeed;     // world units per second
    MinMaxCurve startSize;      // world units (diameter)
    Color startColor = Color::White();
    float gravityModifier = 0;   // × 9.81 world units per second², downwards
    float rateOverTime = 0;      // particles per second
    std::vector<ParticleBurst> bursts;
    float coneAngle = 25;        // degrees around the up axis
    AnimationCurve sizeOverLifetime;   // multiplier by life fraction; empty: 1
    Color endColor = Color::White();   // colour multiplier at the end of life (from white)
    bool colorOverLifetime = false;
    std::shared_ptr<Sprite> sprite;    // null: round dots
    int maxParticles = 1000;
    int randomSeed = 1;

    void Play();
    void Stop();
    void Clear();
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing; }
    int particleCount() const { return static_cast<int>(particles.size()); }
    // Adds `count` particles now.
    void Emit(int count);
    // Advances the system by `seconds` of game time (the frame does it).
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;
    void Draw(DrawList& list) override;

private:
    struct Particle {
        Vector3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    float Random01();
    std::vector<Particle> particles;
    std::mt19937 rng{1};
    float cycleTime = 0;
    float emitCarry = 0;
    bool playing = false;
    std::vector<DrawVertex> verts;
    std::vector<int> idx;
};

}  // namespace Engine
