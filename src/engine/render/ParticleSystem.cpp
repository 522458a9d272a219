/*
 * Emits, moves and draws particles. Update passes the frame time to Simulate, which ages the live
 * particles and then, while playing, calls Emit for bursts and for the steady rate. Emit fixes a
 * particle's speed, lifetime and size from the curves at the current point of the cycle, while
 * Draw works out the changes over its life from its age. Particles live in world space, so moving
 * the object affects only where new ones start.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Tessellator.h"
#include "engine/time/Time.h"

ENGINE_ENUM_NAMES(Engine::MinMaxCurveMode, {"Constant", Engine::MinMaxCurveMode::Constant},
                  {"Curve", Engine::MinMaxCurveMode::Curve}, {"TwoCurves", Engine::MinMaxCurveMode::TwoCurves},
                  {"TwoConstants", Engine::MinMaxCurveMode::TwoConstants});

namespace Engine {

REGISTER_DATA(AnimationCurve, "AnimationCurve01") { t.Field("keys", &AnimationCurve::keys); }
REGISTER_DATA(MinMaxCurve, "MinMaxCurve") {
    t.Field("mode", &MinMaxCurve::mode);
    t.Field("constant", &MinMaxCurve::constant);
    t.Field("constantMin", &MinMaxCurve::constantMin);
    t.Field("constantMax", &MinMaxCurve::constantMax);
    t.Field("curve", &MinMaxCurve::curve);
    t.Field("curveMin", &MinMaxCurve::curveMin);
    t.Field("curveMax", &MinMaxCurve::curveMax);
    t.Field("curveMultiplier", &MinMaxCurve::curveMultiplier);
}
REGISTER_DATA(ParticleBurst, "ParticleBurst") {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
}
REGISTER_COMPONENT(ParticleSystem, "ParticleSystem") {
    t.Inherit<Renderer>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("sprite", &ParticleSystem::sprite);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
}

// Keys must be in ascending time. Outside them the end values hold; between them the value is
// linear: keys (0, 2) and (1, 4) give 2.5 at 0.25. Two keys at the same time make a step, where
// the earlier key holds at that exact time and the later one just after it.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const float span = keys[i].x - keys[i - 1].x;
            return Mathf::LerpUnclamped(keys[i - 1].y, keys[i].y, span > 0 ? (t - keys[i - 1].x) / span : 1);
        }
    return keys.back().y;
}

float AnimationCurve::MaxValue() const {
    if (keys.empty()) return 1;
    // Starts from a key rather than 0, so a curve with only negative values gives its true
    // maximum.
    float m = keys.front().y;
    for (const auto& k : keys) m = std::max(m, k.y);  // linear pieces peak at a key
    return m;
}

// r matters only in the two random modes, and curveMultiplier only in the curve modes. With the
// two curves at 1 and 3, r = 0.25 and a multiplier of 2, the result is 1.5 * 2 = 3.
float MinMaxCurve::Evaluate(float t, float r) const {
    switch (mode) {
        case MinMaxCurveMode::Constant: return constant;
        case MinMaxCurveMode::Curve: return curve.Evaluate(t) * curveMultiplier;
        case MinMaxCurveMode::TwoCurves:
            return Mathf::LerpUnclamped(curveMin.Evaluate(t), curveMax.Evaluate(t), r) * curveMultiplier;
        case MinMaxCurveMode::TwoConstants: return Mathf::LerpUnclamped(constantMin, constantMax, r);
    }
    return constant;
}

float MinMaxCurve::GetMax() const {
    switch (mode) {
        case MinMaxCurveMode::Constant: return constant;
        case MinMaxCurveMode::Curve: return curve.MaxValue() * curveMultiplier;
        // The two peaks are compared even when they lie at different times, because the result is
        // the maximum over the whole cycle.
        case MinMaxCurveMode::TwoCurves: return std::max(curveMin.MaxValue(), curveMax.MaxValue()) * curveMultiplier;
        case MinMaxCurveMode::TwoConstants: return std::max(constantMin, constantMax);
    }
    return constant;
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    // Seeded before Play, whose bursts at time 0 already draw random numbers.
    rng.seed(static_cast<unsigned>(randomSeed));
    if (playOnAwake) Play();
}

float ParticleSystem::Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); }

// While already playing, the cycle time and the carry are kept, but the bursts at time 0 are
// emitted again.
void ParticleSystem::Play() {
    if (!playing) {
        cycleTime = 0;
        emitCarry = 0;
    }
    playing = true;
    // Bursts at time 0 go off at once.
    for (const auto& b : bursts)
        if (b.time <= 0) Emit(b.count);
}

// Only emission ends here; Simulate goes on moving and ageing the live particles.
void ParticleSystem::Stop() { playing = false; }
void ParticleSystem::Clear() { particles.clear(); }

// Does not look at `playing`, so it also works on a stopped system. Particles beyond maxParticles
// are dropped, not queued.
void ParticleSystem::Emit(int count) {
    const float t = duration > 0 ? Mathf::Clamp01(cycleTime / duration) : 0;
    const Vector3 origin = transform().position();
    const Quaternion rot = transform().rotation();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // An even spread from -coneAngle to +coneAngle in the object's XY plane: a draw of 0.75
        // with 25 degrees gives 12.5. The random draws are made in a fixed order and even for
        // constant curves, so changing their order or number changes what a seed produces.
        const float spread = (Random01() * 2 - 1) * coneAngle * Mathf::Deg2Rad;
        const Vector3 dir = rot * Vector3(-std::sin(spread), std::cos(spread), 0);
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed.Evaluate(t, Random01());
        p.age = 0;
        // The floor keeps age / lifetime in Draw from dividing by zero.
        p.lifetime = std::max(1e-3f, startLifetime.Evaluate(t, Random01()));
        p.size = startSize.Evaluate(t, Random01());
        p.color = startColor;
        particles.push_back(p);
    }
}

// Live particles move before new ones are emitted, so a new particle is first drawn at its origin
// with age 0.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live particles.
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    // Compacts in place: w never passes i, so survivors slide down over expired particles and keep
    // their order.
    size_t w = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity is updated before position, so gravity already acts on this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles[w++] = p;
    }
    particles.resize(w);
    if (!playing) return;
    // Emission of this cycle's slice of time.
    const float before = cycleTime;
    cycleTime += dt;
    // The start of the interval is excluded and its end included, so a burst on the border of two
    // steps goes off once.
    for (const auto& b : bursts)
        if (b.time > before && b.time <= cycleTime) Emit(b.count);
    // The fraction left over carries to the next step: at rate 10 and dt 0.25, the first step
    // emits 2 and keeps 0.5, the second reaches 3.0 and emits 3.
    emitCarry += rateOverTime * dt;
    const int n = static_cast<int>(emitCarry);
    emitCarry -= static_cast<float>(n);
    Emit(n);
    if (cycleTime >= duration) {
        if (loop) {
            // Keeps the time past the end: with duration 1, 1.25 becomes 0.25, and bursts up to
            // 0.25, those at time 0 included, go off for the new cycle. The minimum divisor covers
            // a duration of 0.
            cycleTime = std::fmod(cycleTime, std::max(duration, 1e-3f));
            for (const auto& b : bursts)
                if (b.time <= cycleTime) Emit(b.count);
        } else {
            playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Draw(DrawList& list) {
    if (particles.empty()) return;
    verts.clear();
    idx.clear();
    // Corners are built from the camera's axes, so particles face the camera whatever the object's
    // rotation.
    const Vector3 right = list.cameraRight(), up = list.cameraUp();
    for (const auto& p : particles) {
        const float life = p.age / p.lifetime;
        const float size = p.size * (sizeOverLifetime.keys.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
        Color c = p.color;
        if (colorOverLifetime) {
            // Fades from white towards endColor: with an end alpha of 0, a particle halfway
            // through its life has half its alpha.
            const Color k = Lerp(Color::White(), endColor, life);
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
        }
        c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
        const float r = size * 0.5f;
        const int base = static_cast<int>(verts.size());
        if (sprite && sprite->texture) {
            const Vector4 uv = sprite->uv();
            // Corners run upper left, upper right, lower right, lower left; the two triangles
            // share the diagonal from base to base + 2.
            verts.push_back({p.position - right * r + up * r, c, {uv.x, uv.y}});
            verts.push_back({p.position + right * r + up * r, c, {uv.z, uv.y}});
            verts.push_back({p.position + right * r - up * r, c, {uv.z, uv.w}});
            verts.push_back({p.position - right * r - up * r, c, {uv.x, uv.w}});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            // A disc facing the camera, as round as its size on screen needs.
            const int seg = std::min(32, Tessellator::SegmentsFor(r * list.PixelsPerUnit(p.position)));
            // A fan: the centre is at base and the rim follows it. The modulo below joins the last
            // rim point to the first: with 8 segments, s = 7 uses base + 8 and base + 1.
            verts.push_back({p.position, c, {0, 0}});
            for (int s = 0; s < seg; ++s) {
                const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(seg);
                verts.push_back({p.position + (right * std::cos(a) + up * std::sin(a)) * r, c, {0, 0}});
            }
            for (int s = 0; s < seg; ++s) idx.insert(idx.end(), {base, base + 1 + s, base + 1 + (s + 1) % seg});
        }
    }
    // All particles go out in one call with one texture and the object's sort depth, so they are
    // not sorted among themselves here.
    list.AddWorld(sprite ? sprite->texture.get() : nullptr, verts.data(), verts.size(), idx.data(), idx.size(), sortingOrder,
                  SortDepth(list));
}

}  // namespace Engine
