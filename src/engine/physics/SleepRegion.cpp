#include "engine/physics/SleepRegion.h"

#include "engine/app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/time/Time.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace Engine {

REGISTER_COMPONENT(SleepRegion, "SleepRegion") {}

namespace {

constexpr int64_t kRemeasureFrames = 30;
// Sleeping regions are filed by the cells of this size (world units) that their bounds cover, so that
// finding the ones an area reaches costs what lies near it; a region covering more cells than
// kMostCells is kept on a short list looked at whole.
constexpr float kCellSize = 16.0f;
constexpr int64_t kMostCells = 64;
constexpr int64_t kMostAreaCells = 1024;

uint64_t CellKey(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}
int64_t CellOf(float v) {
    const float c = std::floor(v / kCellSize);
    if (std::isnan(c)) return 0;
    return static_cast<int64_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

// The regions alive: the awake ones in a list, the sleeping ones filed by cell.
struct Index {
    std::vector<SleepRegion*> awake;
    std::unordered_map<uint64_t, std::vector<SleepRegion*>> cells;
    std::vector<SleepRegion*> wide;
    size_t count = 0, asleep = 0;
    uint64_t stamp = 0;  // marks the regions met in one search, so each is looked at once
};
Index& I() {
    static Index index;
    return index;
}

class SleepModule;
SleepModule* gModule = nullptr;
// The frame loop's side: the regions are looked at once a frame, before the physics. What the game
// said stays awake belongs to it (a fresh engine, with its modules removed, has heard nothing).
class SleepModule final : public EngineModule {
public:
    SleepModule() { gModule = this; }
    ~SleepModule() override {
        if (gModule == this) gModule = nullptr;
    }
    void BeginFrame() override { SleepRegion::EvaluateAll(); }

    std::vector<SleepRegion::Box> areas;
    float hysteresis = 0;
    int64_t areasFrame = -1;  // the frame in which the game last said what stays awake
};

void EnsureModule() {
    if (!gModule) Runtime::AddModule(std::make_unique<SleepModule>());
}

template <class F>
void ForCells(const SleepRegion::Box& box, F&& f) {
    for (int64_t cx = CellOf(box.min.x); cx <= CellOf(box.max.x); ++cx)
        for (int64_t cy = CellOf(box.min.y); cy <= CellOf(box.max.y); ++cy) f(CellKey(cx, cy));
}

int64_t CellCount(const SleepRegion::Box& box) {
    const int64_t w = CellOf(box.max.x) - CellOf(box.min.x) + 1, h = CellOf(box.max.y) - CellOf(box.min.y) + 1;
    return w > 0 && h > 0 ? w * h : 0;
}

void EraseOne(std::vector<SleepRegion*>& v, SleepRegion* r) {
    auto it = std::find(v.begin(), v.end(), r);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

}  // namespace

// The awake list is as EraseOne keeps it, but each region knows its place in it: the regions of a
// large stage leave in time linear in their number.
void SleepRegion::AddAwake() {
    auto& awake = I().awake;
    awakeSlot = static_cast<int32_t>(awake.size());
    awake.push_back(this);
}

void SleepRegion::RemoveAwake() {
    auto& awake = I().awake;
    if (awakeSlot < 0) return;
    const auto slot = static_cast<size_t>(awakeSlot);
    awake[slot] = awake.back();
    awake[slot]->awakeSlot = awakeSlot;
    awake.pop_back();
    awakeSlot = -1;
}

SleepRegion::~SleepRegion() {
    if (!listed) return;
    Index& index = I();
    if (filed) Unfile();
    else RemoveAwake();
    --index.count;
}

void SleepRegion::Awake() {
    static uint32_t made = 0;
    serial = made++;
    Index& index = I();
    AddAwake();
    ++index.count;
    listed = true;
    EnsureModule();
}

void SleepRegion::File() {
    Index& index = I();
    RemoveAwake();
    filed = true;
    ++index.asleep;
    if (CellCount(bounds) > kMostCells) {
        index.wide.push_back(this);
        return;
    }
    ForCells(bounds, [&](uint64_t key) { index.cells[key].push_back(this); });
}

void SleepRegion::Unfile() {
    Index& index = I();
    filed = false;
    --index.asleep;
    if (CellCount(bounds) > kMostCells) {
        EraseOne(index.wide, this);
    } else {
        ForCells(bounds, [&](uint64_t key) {
            auto it = index.cells.find(key);
            if (it == index.cells.end()) return;
            EraseOne(it->second, this);
            if (it->second.empty()) index.cells.erase(it);
        });
    }
}

void SleepRegion::KeepAwake(const std::vector<Box>& areas, float hysteresis) {
    EnsureModule();
    gModule->areas = areas;
    gModule->hysteresis = std::max(0.0f, hysteresis);
    gModule->areasFrame = Time::frameCount();
}

void SleepRegion::EvaluateAll() {
    Index& index = I();
    // Areas said in the last frame (or in this one, before the frame loop got here) hold.
    const int64_t frame = Time::frameCount();
    // STRETCHCAR_NO_SLEEP=1 (development): nothing sleeps, to compare a run with and without sleeping.
    static const bool neverSleep = [] {
        const char* no = std::getenv("STRETCHCAR_NO_SLEEP");
        return no && std::string(no) == "1";
    }();
    const bool haveAreas =
        !neverSleep && gModule && (gModule->areasFrame == frame - 1 || gModule->areasFrame == frame);
    static const std::vector<Box> kNone;
    const std::vector<Box>& areas = haveAreas ? gModule->areas : kNone;
    const float hysteresis = haveAreas ? gModule->hysteresis : 0.0f;

    // Waking or sleeping runs hooks that may make or destroy regions: each walk goes through the ids
    // of the regions it is to look at, and skips those gone meanwhile.
    std::vector<ObjectId> ids;
    const auto visit = [&](auto&& step) {
        for (ObjectId id : ids) {
            auto* region = static_cast<SleepRegion*>(Object::Find(id));
            if (!region || !region->listed || region->IsDestroying() || !region->gameObject()) continue;
            step(region);
        }
    };

    // The sleeping regions an area reaches wake (all of them, when nobody said what stays awake).
    ++index.stamp;
    const auto take = [&](SleepRegion* r) {
        if (r->metStamp == index.stamp) return;
        r->metStamp = index.stamp;
        if (!haveAreas || r->Near(areas, 0)) ids.push_back(r->id());
    };
    // An area wider than the cells are worth (a view gone far out) is met by looking at them all.
    bool everyCell = !haveAreas;
    for (const Box& a : areas) everyCell = everyCell || CellCount(a) > kMostAreaCells;
    if (index.asleep > 0) {
        if (everyCell) {
            for (auto& [key, regions] : index.cells)
                for (SleepRegion* r : regions) take(r);
        } else {
            for (const Box& a : areas)
                ForCells(a, [&](uint64_t key) {
                    auto it = index.cells.find(key);
                    if (it != index.cells.end())
                        for (SleepRegion* r : it->second) take(r);
                });
        }
        for (SleepRegion* r : index.wide) take(r);
    }
    visit([](SleepRegion* r) { r->Wake(); });

    // The awake ones far from every area fall asleep.
    if (!haveAreas) return;
    ids.clear();
    for (SleepRegion* r : index.awake) ids.push_back(r->id());
    visit([&](SleepRegion* r) {
        if (r->filed) return;  // woken above: it was near
        // An awake region measures its parts again now and then (every kRemeasureFrames frames, the
        // regions taking turns), so that what moves about leaves its path in the bounds.
        const bool remeasure = (frame + static_cast<int64_t>(r->serial)) % kRemeasureFrames == 0;
        r->MaybeSleep(areas, hysteresis, remeasure);
    });
}

size_t SleepRegion::RegionCount() { return I().count; }
size_t SleepRegion::AsleepCount() { return I().asleep; }

void SleepRegion::Encompass(const Box& box) {
    const bool refile = filed;
    if (refile) Unfile();
    if (hasBounds) bounds.Add(box);
    else bounds = box;
    hasBounds = true;
    if (refile) File();
}

void SleepRegion::Measure() {
    std::vector<GameObject*> stack{gameObject()};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        const Vector3 p = go->transform().position();
        Encompass({Vector2(p.x, p.y), Vector2(p.x, p.y)});
        for (const auto& c : go->components()) {
            auto* collider = ComponentAs<Collider2D>(c.get());
            if (!collider) continue;
            for (const b2Fixture* f : collider->fixtures()) {
                const b2Transform& xf = f->GetBody()->GetTransform();
                for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                    b2AABB box;
                    f->GetShape()->ComputeAABB(&box, xf, child);
                    Encompass({Vector2(box.lowerBound.x, box.lowerBound.y), Vector2(box.upperBound.x, box.upperBound.y)});
                }
            }
        }
        for (const auto& child : go->transform().ownedChildren()) stack.push_back(child.get());
    }
}

bool SleepRegion::Near(const std::vector<Box>& areas, float grow) const {
    for (const Box& a : areas)
        if (bounds.Overlaps(a.Grown(grow))) return true;
    return false;
}

void SleepRegion::Wake() {
    if (!filed) return;
    Unfile();
    AddAwake();
    lastSleep = Time::time() - fellAsleepAt;
    gameObject()->SetAsleep(false);
}

void SleepRegion::MaybeSleep(const std::vector<Box>& areas, float hysteresis, bool remeasure) {
    GameObject* go = gameObject();
    if (!go->activeInHierarchy()) return;
    if (!hasBounds || remeasure) Measure();
    if (Near(areas, hysteresis)) return;
    // Parts may have moved since the bounds were measured: measure again before deciding.
    Measure();
    if (Near(areas, hysteresis)) return;
    fellAsleepAt = Time::time();
    File();
    go->SetAsleep(true);
}

}  // namespace Engine
