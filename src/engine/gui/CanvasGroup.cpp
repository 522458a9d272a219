/*
 * Combines the enabled groups on an object and its ancestors. ForGroups climbs from the object and
 * hands each group to a query, which folds it into a product or a logical and. With no groups, or
 * a null object, the answers are 1 and true.
 */
#include "engine/gui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace Engine {

REGISTER_COMPONENT(CanvasGroup, "CanvasGroup") {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            // The stop takes effect after the whole object is done, so the ignoring group and its
            // neighbours on that object still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable && g.alpha > 0; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts && g.alpha > 0; });
    return ok;
}

}  // namespace Engine
