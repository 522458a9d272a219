// SafeArea: fits the user-interface rectangle it sits on into the screen's safe area, once, when it
// first runs: its anchors become the safe area's corners as fractions of the screen. Later changes of
// the safe area are not followed.
#pragma once
#include "engine/core/Component.h"

namespace MyLib {

class SafeArea : public Engine::Component {
public:
    void Start() override;
};

}  // namespace MyLib
