// PlaySE: plays timed sounds whenever its object is enabled, as its SEInfo list says, so scene content
// can sound without code. Deactivating the object ends the pending sounds; enabling it again starts a
// fresh set.
#pragma once
#include "engine/core/Component.h"
#include "feedback/SEInfo.h"

#include <vector>

namespace MyLib {

class PlaySE : public Engine::Component {
public:
    std::vector<SEInfo> seInfoArray;  // configured

    void OnEnable() override;
    void OnDestroy() override { isDestroyed = true; }

private:
    bool isDestroyed = false;
};

}  // namespace MyLib
