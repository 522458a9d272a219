// SkinManager: turns skin ids into cars. Each skin's car is made from its template ("Cars/" + the
// skin's TemplateName) the first time it is asked for and kept for the life of the game scene, and
// the manager knows which of them is the main car in play. Lives on the game container's object.
#pragma once
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
}  // namespace Engine

namespace Project::Game {

class Car;
class SkinMasterData;

class SkinManager : public Engine::Component {
public:
    ~SkinManager() override;

    // --- configured ---
    Engine::Ref<Engine::GameObject> _carParent;  // where the cars live in the game scene

    // The car template address of skin `id` ("Cars/Car03.json"); fails loudly for an unknown skin.
    std::string GetSkinTemplateName(int32_t id) const;
    // The car of the player's current skin.
    Car* GetSkin();
    // The car of skin `id`, made on first request; null (logged) when its template cannot be made.
    Car* GetSkin(int32_t id);
    void SetMainCar(Car* car);
    Car* MainCar() const;
    // The gauge picture of a skin ("CarGaugeIcons/" + TemplateName + ".png"), or null when there is none.
    std::shared_ptr<Engine::Sprite> GetSkinGaugeSprite(const SkinMasterData& row);
    static std::string GaugeSpriteAddress(const SkinMasterData& row);

    size_t CachedCount() const { return _cars.size(); }

private:
    Engine::AssetLoader& Loader();

    std::map<int32_t, Engine::Ref<Car>> _cars;
    Engine::Ref<Car> mainCar;
    std::unique_ptr<Engine::AssetLoader> loader;
};

}  // namespace Project::Game
