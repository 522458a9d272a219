/*
 * Starts one delayed routine per listed sound each time the object is enabled; when the delay
 * ends, the routine plays the sound once or hands over to a repeating timer. Without a sound
 * manager the plays are skipped.
 */
#include "feedback/PlaySE.h"

#include "common/BehaviourTimers.h"
#include "engine/core/Registry.h"
#include "feedback/SoundManager.h"

namespace MyLib {
namespace {
void Play(const SEInfo& info) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(info.Filename(), info.MaxCount(), 1.0f, 1.0f);
}
}  // namespace

void PlaySE::OnEnable() {
    for (const SEInfo& info : seInfoArray) {
        // The entry is captured by copy, so a later change to the list cannot leave a waiting
        // routine with a dangling reference.
        BehaviourTimers::CallWaitForSeconds(this, info.Delay(), [this, info] {
            if (isDestroyed) return;
            if (info.Time() <= 0.0f) {
                Play(info);
                return;
            }
            // The first tick comes one interval after the delay, then every interval until `time`.
            BehaviourTimers::CallTimer(this, info.Time(), info.Interval(), [info](int) { Play(info); });
        });
    }
}

}  // namespace MyLib

using MyLib::PlaySE;
using MyLib::SEInfo;
REGISTER_TYPE(SEInfo, "SEInfo") {
    t.Field("delay", &SEInfo::delay);
    t.Field("time", &SEInfo::time);
    t.Field("interval", &SEInfo::interval);
    t.Field("filename", &SEInfo::filename);
    t.Field("maxCount", &SEInfo::maxCount);
}
REGISTER_COMPONENT(PlaySE, "PlaySE") { t.Field("seInfoArray", &PlaySE::seInfoArray); }
