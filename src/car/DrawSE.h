// DrawSE: the sound and vibration of drawing. The drawing loop plays while the stroke keeps growing and
// falls silent 0.15 s of real time after it stops; weak vibration pulses come at the start of a stroke,
// when the line starts growing again after such a pause, and otherwise at most once per the game's
// draw vibration interval. Both timers run on real time, so slow motion does not stretch them.
#pragma once

namespace Project::Game {

class GameSoundManager;

class DrawSE {
public:
    static constexpr float StopSeDuration = 0.15f;  // seconds of real time

    // `sound` may be null (a scene without game sounds draws silently); `vibrationInterval` in
    // seconds of real time.
    DrawSE(GameSoundManager* sound, float vibrationInterval) : sound(sound), vibrationInterval(vibrationInterval) {}

    void BeginDraw();
    void Drawing(bool isUpdate);
    void EndDraw();

    float _stopSeTimer = 0;
    float _vibrationTimer = 0;

private:
    bool IsPlaying() const;
    void StartLoop();
    void StopLoop();
    static void Pulse();
    GameSoundManager* sound;
    float vibrationInterval;
};

}  // namespace Project::Game
