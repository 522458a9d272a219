#include "stage/ItemBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "common/CommonDefine.h"

namespace Project::Game {

void ItemBase::OnGetItem() { gameObject()->SetActive(false); }

void ItemBase::OnEntered(const Engine::GameObject& entering) {
    // Two bodies of one car touching in the same step: the first deactivated the item already.
    if (!gameObject()->activeInHierarchy()) return;
    if (entering.layer != CommonDefine::LayerIndexCar()) return;
    OnGetItem();
}

void ItemBase::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (other) OnEntered(*other->gameObject());
}

}  // namespace Project::Game

using Project::Game::ItemBase;

REGISTER_COMPONENT(ItemBase, "ItemBase") {
    t.Field("_type", &ItemBase::_type);
    t.Field("_value", &ItemBase::_value);
}
