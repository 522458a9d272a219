/*
 * Keeps the running routines in reusable slots and calls each one's step again when its wait is
 * over. Start fills a slot and runs the first step; RunStep files the routine in the frame,
 * physics or end list according to the wait it returned, and the Resume calls empty those lists
 * back into RunStep. Finish is the common end for completed, failed, stopped and ownerless
 * routines. All of it shares one State without locks, so the calls belong on one thread.
 */
#include "engine/routine/Scheduler.h"

#include "engine/app/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <exception>

namespace Engine {
namespace {

struct Routine {
    // Starts at 1 so that the handle of a first routine is never 0, the empty value.
    uint32_t generation = 1;
    bool running = false;
    // An id, not a pointer: it is looked up at each use, so an owner that is gone shows up as
    // null.
    ObjectId owner;
    Scheduler::Step step;
    Wait wait;
    double resumeAt = 0;  // game time for Seconds waits
};

struct State {
    // Slot 0 is a placeholder that Start never hands out.
    std::vector<Routine> slots = std::vector<Routine>(1);
    std::vector<uint32_t> freeSlots;
    // Waiting routines as (slot, generation): a slot freed and reused before the next resumption
    // must not resume the new routine through the old entry.
    using Entry = std::pair<uint32_t, uint32_t>;
    std::vector<Entry> frameList, physicsList, endList;
    std::vector<Entry> spare;  // an emptied list kept for its room: resuming allocates nothing
    size_t running = 0;
};
State& S() {
    static State s;
    return s;
}

// Slot 3 in generation 2 packs to 0x200000003.
uint64_t Pack(uint32_t index, uint32_t gen) { return (static_cast<uint64_t>(gen) << 32) | index; }
uint32_t IndexOf(uint64_t h) { return static_cast<uint32_t>(h & 0xffffffffu); }
uint32_t GenOf(uint64_t h) { return static_cast<uint32_t>(h >> 32); }

// Frees the slot but leaves its entries in the wait lists; the raised generation makes those and
// old handles stale. The handle has to be packed before that, since the owner's list holds it
// under the old generation.
void Finish(uint32_t index) {
    State& s = S();
    Routine& r = s.slots[index];
    if (!r.running) return;
    r.running = false;
    r.step = nullptr;
    r.wait = Wait{};
    uint64_t h = Pack(index, r.generation);
    if (auto* owner = static_cast<Component*>(Object::Find(r.owner))) {
        auto& v = owner->ownedRoutines();
        v.erase(std::remove(v.begin(), v.end(), h), v.end());
        if (v.empty()) owner->DropRoutineList();
    }
    ++r.generation;
    s.freeSlots.push_back(index);
    --s.running;
}

// Runs one step and files the routine under its next resumption point.
void RunStep(uint32_t index) {
    State& s = S();
    Wait next;
    // The step is taken out of its slot while it runs (it may start routines and grow the slots), and
    // put back unless the routine ended meanwhile; a step keeps its state in what it shares, so
    // moving it instead of copying it each time changes nothing but the cost.
    const uint32_t generation = s.slots[index].generation;
    Scheduler::Step step = std::move(s.slots[index].step);
    try {
        next = step();
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine failed and was ended: ") + e.what());
        next = Wait::Done();
    }
    // Looked up again because the step may have started routines and moved the slots.
    Routine& r = s.slots[index];
    // Both tests matter: a slot freed during the step and already reused is running, but under a
    // later generation.
    if (!r.running || r.generation != generation) return;  // stopped from inside its own step
    r.step = std::move(step);
    r.wait = std::move(next);
    const State::Entry entry{index, r.generation};
    switch (r.wait.kind) {
        case WaitKind::NextFrame:
        case WaitKind::Until: s.frameList.push_back(entry); break;
        case WaitKind::Seconds:
            // Counted from the game time of this step: Seconds(0.5) returned at 10.0 resumes at
            // 10.5.
            r.resumeAt = Time::time() + r.wait.seconds;
            s.frameList.push_back(entry);
            break;
        case WaitKind::PhysicsStep: s.physicsList.push_back(entry); break;
        case WaitKind::EndOfFrame: s.endList.push_back(entry); break;
        case WaitKind::Done: Finish(index); break;
    }
}

bool OwnerAlive(const Routine& r) {
    auto* owner = static_cast<Component*>(Object::Find(r.owner));
    return owner && owner->gameObject() && owner->gameObject()->activeInHierarchy();
}

// `frame` turns on the checks for Seconds and Until; in the other two lists, being listed is
// enough to resume.
void ResumeList(std::vector<State::Entry>& list, bool frame) {
    State& s = S();
    std::vector<State::Entry> current = std::move(s.spare);
    current.clear();
    // Steps that ask for the same wait again land in the emptied list and run in the next round.
    // Walking `list` itself would resume a NextFrame routine over and over in one pass.
    current.swap(list);
    for (const auto& [index, generation] : current) {
        Routine& r = s.slots[index];
        if (!r.running || r.generation != generation) continue;
        if (!OwnerAlive(r)) {
            Finish(index);
            continue;
        }
        if (frame) {
            bool ready = true;
            // The small tolerance keeps rounding in the summed game time from costing an extra
            // frame. An Until wait with no function is never ready.
            if (r.wait.kind == WaitKind::Seconds) ready = Time::time() >= r.resumeAt - 1e-9;
            else if (r.wait.kind == WaitKind::Until) ready = r.wait.until && r.wait.until();
            if (!ready) {
                list.push_back({index, generation});
                continue;
            }
        }
        RunStep(index);
    }
    current.clear();
    s.spare = std::move(current);
}

}  // namespace

RoutineHandle Scheduler::Start(Component* owner, Step step) {
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy() || owner->IsDestroying()) {
        Log::Error("a routine cannot be started on an inactive object" +
                   std::string(owner && owner->gameObject() ? " (\"" + owner->gameObject()->Path() + "\")" : ""));
        return {};
    }
    State& s = S();
    uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Routine& r = s.slots[index];
    r.running = true;
    r.owner = owner->id();
    r.step = std::move(step);
    ++s.running;
    uint64_t h = Pack(index, r.generation);
    // Registered before the first step, so that Finish can take the handle out again if that step
    // ends the routine.
    owner->ownedRoutines().push_back(h);
    RunStep(index);
    // If the first step already ended the routine, this handle is not empty, but IsRunning is
    // false for it.
    return RoutineHandle{h};
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    State& s = S();
    uint32_t index = IndexOf(handle.value);
    if (index == 0 || index >= s.slots.size()) return;
    if (s.slots[index].generation != GenOf(handle.value)) return;
    Finish(index);
}

bool Scheduler::IsRunning(RoutineHandle handle) {
    if (!handle) return false;
    State& s = S();
    uint32_t index = IndexOf(handle.value);
    return index < s.slots.size() && s.slots[index].generation == GenOf(handle.value) && s.slots[index].running;
}

void Scheduler::StopOwnedBy(Component* owner) {
    if (!owner->ownsRoutines()) return;
    // A copy, because each Stop erases its handle from the owner's own list.
    const auto handles = owner->ownedRoutines();
    for (uint64_t h : handles) Stop(RoutineHandle{h});
}

size_t Scheduler::RunningCount() { return S().running; }

void Scheduler::ResumeFrame() { ResumeList(S().frameList, true); }
void Scheduler::ResumePhysicsStep() { ResumeList(S().physicsList, false); }
void Scheduler::ResumeEndOfFrame() { ResumeList(S().endList, false); }

void Scheduler::Reset() { S() = State{}; }

}  // namespace Engine
