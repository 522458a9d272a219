/*
 * Turns reports of a growing stroke into a looping sound and weak vibration pulses. Between
 * BeginDraw and EndDraw, Drawing should be called once per frame, growing or not, because each
 * call adds that frame's unscaled time to the timers.
 */
#include "car/DrawSE.h"

#include "engine/time/Time.h"
#include "feedback/GameSoundManager.h"
#include "feedback/VibrationManager.h"

namespace Project::Game {

bool DrawSE::IsPlaying() const { return sound && sound->IsPlayLoopSe(GameSe::Draw); }
void DrawSE::StartLoop() {
    if (sound) sound->PlaySeLoop(GameSe::Draw);
}
void DrawSE::StopLoop() {
    if (sound) sound->StopSeLoop(GameSe::Draw);
}
void DrawSE::Pulse() {
    if (MyLib::VibrationManager::ExistsInstance()) MyLib::VibrationManager::Instance()->PlayVibrationOnceWeak();
}

void DrawSE::BeginDraw() {
    _stopSeTimer = 0;
    StartLoop();
    _vibrationTimer = 0;
    Pulse();
}

void DrawSE::Drawing(bool isUpdate) {
    const float dt = Engine::Time::unscaledDeltaTime();
    // Read before StartLoop can change the answer, so growth after a silence pulses at once,
    // whatever the vibration timer says.
    const bool wasPlaying = IsPlaying();
    if (wasPlaying) _vibrationTimer += dt;
    if (isUpdate) {
        _stopSeTimer = 0;
        StartLoop();
        if (!(wasPlaying && _vibrationTimer < vibrationInterval)) {
            _vibrationTimer = 0;
            Pulse();
        }
    } else if (wasPlaying) {
        _stopSeTimer += dt;
        if (_stopSeTimer >= StopSeDuration) StopLoop();
    }
}

void DrawSE::EndDraw() { StopLoop(); }

}  // namespace Project::Game
