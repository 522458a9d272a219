// ItemBase: a pickup in a stage, on an object with a trigger area. The first car body that enters the
// area takes it: the item's object is deactivated (so it takes no further contacts) and the kind of
// item does the rest in OnGetItem.
#pragma once
#include "engine/core/Component.h"
#include "stage/ItemType.h"

namespace Project::Game {

class ItemBase : public Engine::Component {
public:
    ItemType Type() const { return _type; }
    float Value() const { return _value; }

    // Taken: the base behaviour deactivates the item's object.
    virtual void OnGetItem();
    // A collider of `entering`'s object entered the trigger area: only the car takes items.
    void OnEntered(const Engine::GameObject& entering);
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

    // Configured.
    ItemType _type = ItemType::Coin;
    float _value = 0;  // what the item is worth (coins, for a coin)
};

}  // namespace Project::Game
