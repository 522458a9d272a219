// SafeArea: fits the user-interface rectangle it sits on into the screen's safe area: its anchors
// become the safe area's corners as fractions of the screen. It fits when it first runs and again
// after the screen changes (a phone turned back to portrait has other insets than it started with).
#pragma once
#include "engine/core/Component.h"

namespace MyLib {

class SafeArea : public Engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    void Fit();
    int fittedChange = -1;  // Screen::changeCount() when last fitted
};

}  // namespace MyLib
