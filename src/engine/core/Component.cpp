/*
 * Numbers component classes, keeps routine handles outside the components and passes enable
 * changes to the World. The handle lists share one map keyed by component address, and hasRoutines
 * mirrors whether an entry exists, so the two change together.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <typeindex>
#include <unordered_map>

namespace Engine {

uint32_t ComponentKinds::Of(const std::type_info& concrete) {
    // By address first (cheap); two type_info objects of one class (from two libraries) share a number.
    static std::unordered_map<const std::type_info*, uint32_t> byAddress;
    static std::unordered_map<std::type_index, uint32_t> byType;
    if (auto it = byAddress.find(&concrete); it != byAddress.end()) return it->second;
    // A class already known keeps its number and the new one is discarded; the first class gets 1,
    // as kind() reads 0 as not yet numbered.
    const auto [at, added] = byType.emplace(std::type_index(concrete), static_cast<uint32_t>(byType.size() + 1));
    byAddress.emplace(&concrete, at->second);
    return at->second;
}

namespace {
std::unordered_map<const Component*, std::vector<uint64_t>>& RoutineLists() {
    static std::unordered_map<const Component*, std::vector<uint64_t>> lists;
    return lists;
}
}  // namespace

Component::~Component() {
    if (kindSlot >= 0) World::Delist(this);
    // Otherwise a later component at the same address would inherit this list.
    if (hasRoutines) RoutineLists().erase(this);
}

std::vector<uint64_t>& Component::ownedRoutines() {
    hasRoutines = true;
    // The reference survives other insertions, but not DropRoutineList.
    return RoutineLists()[this];
}

void Component::DropRoutineList() {
    if (!hasRoutines) return;
    RoutineLists().erase(this);
    hasRoutines = false;
}

Transform& Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name; }

void Component::setEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    ShapeChanged();
    // On an inactive object only the flag changes; RefreshActive brings the hooks later.
    if (!owner || !owner->activeInHierarchy() || IsDestroying()) return;
    if (value) World::Get().EnableComponent(this);
    else World::Get().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const { return isEnabled && owner && owner->activeInHierarchy(); }

const std::string& Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

}  // namespace Engine
