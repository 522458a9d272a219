// FadeManager: the full-screen fade overlay, drawn in the overlay pass over everything else. It starts
// covered and fades in by itself two frames after it is created (isAutoFadeIn), and fades in or out on
// request over seconds of real time, so slow motion and frozen time do not stretch it.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderDevice.h"
#include "common/SingletonBehaviour.h"

#include <memory>
#include <string>

namespace Project::Common {

class FadeManager : public MyLib::SingletonBehaviour<FadeManager> {
public:
    static constexpr const char* kFullTypeName = "Project.Common.FadeManager";

    bool IsFade() const { return fadeAlpha > 0; }
    bool IsFading() const { return isFading; }
    void FadeIn(float interval, MyLib::Action callback = MyLib::ActionExtensions::EmptyAction);
    void FadeOut(float interval, MyLib::Action callback);
    void FadeOut(float interval, MyLib::Action callback, Engine::Color color);
    void FadeOutToTransition(float interval, const std::string& sceneName);
    void Show() { fadeAlpha = 1; }
    void Hide() { fadeAlpha = 0; }
    float FadeAlpha() const { return fadeAlpha; }

    void Awake() override;
    void OnGUI() override;

    // Configured.
    bool isAwakeFade = false;
    bool isAutoFadeIn = true;
    Engine::Color fadeColor{0, 0, 0, 1};
    Engine::PersistentEvent onFadeInEnd;
    Engine::PersistentEvent onFadeOutEnd;

private:
    std::unique_ptr<Engine::Texture2D> texture;
    float fadeAlpha = 0;
    bool isFading = false;
    float timer = 0;  // seconds of real time since the running fade began
    MyLib::ActionFloat fadeFunc = MyLib::ActionExtensions::EmptyActionFloat;
};

}  // namespace Project::Common
