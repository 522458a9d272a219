// CanvasFitter: on a narrow screen (and on any screen taller than its canvas's reference layout), makes
// the canvas scale with the screen's width (match 0) when it is created, so that a layout made for 16:9
// keeps its full width on a taller phone; elsewhere the configured match stays.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gui/CanvasScaler.h"

namespace MyLib {

class CanvasFitter : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::CanvasScaler> canvasScaler;

    void Awake() override;
};

}  // namespace MyLib
