/*
 * Gives each new Object a slot in one shared table and takes the slot back on destruction, raising
 * its generation so that ids handed out earlier stop matching. Freed slots are reused before the
 * table grows.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
// Slot 0 is reserved so that an id of zero means "nothing".
std::vector<Object::Slot>& Object::Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
size_t gLive = 0;
}  // namespace

Object::Object() {
    ShapeChanged();
    auto& slots = Slots();
    auto& freeList = FreeSlots();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // push_back may have moved the storage, so the pointer and count that Find reads are
        // refreshed here.
        slotData = slots.data();
        slotCount = slots.size();
    }
    slots[index].object = this;
    objectId = {index, slots[index].generation};
    ++gLive;
}

Object::~Object() {
    ShapeChanged();
    auto& slot = Slots()[objectId.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(objectId.index);
    --gLive;
}

size_t Object::LiveCount() { return gLive; }

}  // namespace Engine
