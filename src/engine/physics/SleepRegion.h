// SleepRegion: lets a part of the scene sleep while it is far from everything that matters, so that
// what a frame costs follows what is near rather than what the scene holds. The region's object and
// everything below it are put to sleep (GameObject::SetAsleep: bodies out of the physics step and the
// broad phase, per-frame hooks and routines stopped, not drawn) while the region's bounds lie outside
// every area the game keeps awake, and woken at the start of the first frame they come within one.
//
// The game says each frame what must stay awake (KeepAwake: world rectangles, already grown by the
// reach it wants; typically the view and the player's piece, a screen or so around). A frame in which
// nobody said so wakes every region: without a game to ask, nothing sleeps. Neither does anything
// with the environment variable STRETCHCAR_NO_SLEEP=1 (development: a run compared with and without).
//
// The bounds are the world bounds of the colliders and objects below the region, measured while it is
// awake (now and then, and before it may fall asleep) and only ever grown (a moving part leaves its
// path in them), plus what Encompass adds (the path of a part that has not travelled it yet). Components below the region hear OnDisable when it
// falls asleep and OnEnable when it wakes: a part whose state runs on its own (a clock, a turning disc,
// pieces on a belt) takes up on waking where it would have been, from the game time that went by.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class SleepRegion final : public Component {
public:
    // World-space box (world units).
    struct Box {
        Vector2 min{0, 0}, max{0, 0};
        bool Overlaps(const Box& o) const {
            return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
        }
        Box Grown(float by) const { return {min - Vector2(by, by), max + Vector2(by, by)}; }
        void Add(const Box& o) {
            min = glm::min(min, o.min);
            max = glm::max(max, o.max);
        }
    };

    ~SleepRegion() override;
    void Awake() override;

    // The areas that keep regions awake from the next frame on. A region beyond all of them by more
    // than `hysteresis` world units falls asleep; a sleeping one wakes once it overlaps one of them
    // (the extra distance keeps a region at the edge from waking and sleeping in turn).
    static void KeepAwake(const std::vector<Box>& areas, float hysteresis);
    // Run by the frame loop at the start of a frame (a platform module); tests may call it directly.
    static void EvaluateAll();
    // Regions alive and, of them, asleep now.
    static size_t RegionCount();
    static size_t AsleepCount();

    // Adds `box` to the region's bounds for good.
    void Encompass(const Box& box);
    // The bounds as last measured (empty until the first measure).
    bool HasBounds() const { return hasBounds; }
    const Box& Bounds() const { return bounds; }
    bool IsAsleep() const { return filed; }
    // Game seconds the region slept in its last sleep (0 until it has slept once).
    double LastSleepSeconds() const { return lastSleep; }

private:
    void Measure();
    bool Near(const std::vector<Box>& areas, float grow) const;
    void Wake();
    void MaybeSleep(const std::vector<Box>& areas, float hysteresis, bool remeasure);
    // Into and out of the index of sleeping regions.
    void File();
    void Unfile();
    void AddAwake();
    void RemoveAwake();

    Box bounds;
    bool hasBounds = false;
    bool listed = false;  // in the index (from Awake on)
    bool filed = false;   // asleep, filed by cell
    uint64_t metStamp = 0;
    double fellAsleepAt = 0;
    double lastSleep = 0;
    uint32_t serial = 0;  // order of making, so that regions take turns to measure
    int32_t awakeSlot = -1;  // place in the list of awake regions
};

}  // namespace Engine
