// PlayerMessage: what the game tells the player in words during play, and when. Every failure says
// why ("Stuck", "Fell", "Lava", "Saw", "Broken") with a short hint chosen from the failure and the
// stroke that led to it ("Draw higher", "Draw longer", "Stay low"); a stroke too short to count says
// "Too short"; a slow motion the car rolls out of undrawn says "Time's up". Each message goes to the
// event log as `message` (text, hint, kind) and sounds its own cue; the HUD's MessageBanner shows it.
//
// PlayFeedback is a plain object of the game manager: the manager reports strokes, failures, respawns
// and the slow motion's edges to it, and it keeps the message shown last. It also gives the slow
// motion its start cue (a sound with a vibration), the single moment the player must not miss.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/gui/Text.h"

#include <string>
#include <vector>

namespace Project::Game {

class GameSoundManager;
class GameManager;

struct PlayerMessage {
    std::string text;  // the headline ("Stuck")
    std::string hint;  // what to do about it ("Draw higher"); may be empty
    std::string kind;  // stuck, fall, lava, saw, broken, short, timeup
    int serial = 0;    // grows with every message said (0: none yet)
};

// The stroke that led to a failure, in world units relative to where the car's front was when it
// began (x towards the goal, y up), at the scale the car stretched to.
struct StrokeShape {
    bool drawn = false;  // a stroke was drawn since the car was last put down
    float run = 0;       // x of its end
    float top = 0;       // highest y
    float length = 0;
};

// The words for a failure of `reason` (the event log's fail reasons) after `stroke`; `failRise` is how
// far above the stroke's start the car's front was when it failed.
PlayerMessage ExplainFail(const std::string& reason, const StrokeShape& stroke, float failRise);

class PlayFeedback {
public:
    void Attach(GameSoundManager* sound) { this->sound = sound; }
    // A stroke ended: its points (stroke units, as drawn), the scale the car stretches by and the car's
    // front when it ended. A stroke not accepted says "Too short".
    void OnStroke(bool accepted, const std::vector<Engine::Vector3>& points, int count, float magnification,
                  Engine::Vector3 front);
    void OnFail(const std::string& reason, Engine::Vector3 front);
    void OnRespawn() { stroke = {}; }
    // Once per in-play frame after the slow areas were updated: whether slow motion ran before and
    // runs now, a stroke is open, the car is still inside a slow area. Gives the start cue and "Time's
    // up".
    void OnSlowMotion(bool wasSlow, bool isSlow, bool isTapping, bool inSlowArea);

    const PlayerMessage& Current() const { return current; }
    int SlowMotionStarts() const { return slowStarts; }

private:
    void Say(const std::string& text, const std::string& hint, const std::string& kind, int se);

    GameSoundManager* sound = nullptr;
    StrokeShape stroke;
    Engine::Vector3 strokeStart{0, 0, 0};
    PlayerMessage current;
    int slowStarts = 0;
};

// The banner in the middle of the screen that shows the last message for `showSeconds` of real time:
// it pops in, holds and fades. A HUD component; it reads the game manager.
class MessageBanner : public Engine::Component {
public:
    // --- configured ---
    Engine::Ref<Engine::GameObject> panel;  // shown with the message
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> hint;
    float showSeconds = 1.1f;  // real time

    // What the banner shows now (tests): empty while hidden.
    std::string Shown() const { return visible ? shownText : std::string(); }

    void LateUpdate() override;

private:
    Engine::Ref<GameManager> manager;
    int serial = 0;
    float age = 1e9f;
    bool visible = false;
    std::string shownText;
};

}  // namespace Project::Game
