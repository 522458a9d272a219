// SkinDialog: the skin dialog, a scene loaded on top of the game scene from the HUD's skin button.
// It shows the selected skin's real car as a still model (on the "RenderTexture" layer, seen by the
// dialog's own off-screen camera and shown through a raw image), the paged skin grid and a coin
// counter that follows the HUD's. Closing (button or back key) saves a changed choice, hands the car
// back to the game, and unloads the scene once the close animation has ended.
#pragma once
#include "car/Car.h"
#include "progression/SkinMasterData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "ui/AnimationDialog.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Engine
namespace MyLib {
class AnimationButton;
class CounterText;
}  // namespace MyLib

namespace Project::Game {

class SkinView;

class SkinDialog : public MyLib::AnimationDialog {
public:
    using ChangedSkinAction = std::function<void(Car*)>;
    static constexpr int32_t DragThreshold = 25;  // pixels

    // --- configured ---
    Engine::Ref<MyLib::AnimationButton> _closeButton;
    Engine::Ref<Engine::GameObject> _modelParent;
    Engine::Ref<SkinView> _skinView;
    Engine::Ref<MyLib::CounterText> _coinCounter;
    // The model's presentation: the camera that sees the "RenderTexture" layer and the picture it
    // draws into (pixels).
    Engine::Ref<Engine::Camera> _modelCamera;
    Engine::Ref<Engine::RawImage> _modelImage;
    Engine::Vector2 _modelTextureSize{512, 512};

    // The HUD's entry: remembers the car replacement, blocks UI input, loads the dialog's scene.
    static void OpenDialog(ChangedSkinAction onChangedSkin);

    void Start() override;
    void Update() override;
    void Close(bool isPressedBackKey = false) override;
    void OnClickCloseButton();
    void OnUpdateModel(const SkinMasterData& row);

    Car* CurrentCar() const { return _currentCar.get(); }
    int32_t OpenedSkinId() const { return _skinId; }

private:
    void HandBackCar();
    static void SetLayerRecursively(Engine::GameObject* go, int layer);

    int32_t _originalDragThreshold = 10;
    int32_t _skinId = 0;
    Engine::Ref<Car> _currentCar;
    bool closing = false;
    std::shared_ptr<Engine::RenderTexture> modelTexture;
    static ChangedSkinAction& OnChangedSkin();
};

}  // namespace Project::Game
