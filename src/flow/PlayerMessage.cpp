#include "flow/PlayerMessage.h"

#include "engine/app/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/time/Time.h"
#include "feedback/GameSoundManager.h"
#include "flow/GameManager.h"

#include <algorithm>

namespace Project::Game {

PlayerMessage ExplainFail(const std::string& reason, const StrokeShape& stroke, float failRise) {
    PlayerMessage m;
    m.kind = reason;
    // Without a stroke the car met the obstacle at driving speed: the answer is to draw one.
    const std::string draw = "Draw in the slow zone";
    if (reason == GameManager::kFailStuck) {
        m.text = "Stuck";
        // Standing against something: a stroke that stayed low did not lift the car over it; one high
        // enough that still left it short did not carry it far enough.
        m.hint = !stroke.drawn ? draw : stroke.top < 3.0f ? "Draw higher" : "Draw longer";
    } else if (reason == GameManager::kFailFall) {
        m.text = "Fell";
        m.hint = !stroke.drawn ? draw : stroke.run < 8.0f ? "Draw longer" : "Draw higher";
    } else if (reason == GameManager::kFailLava) {
        m.text = "Lava";
        m.hint = !stroke.drawn ? draw : stroke.top < 1.0f ? "Draw higher" : "Draw longer";
    } else if (reason == GameManager::kFailSaw) {
        m.text = "Saw";
        // Cut high up: the stroke flew into saws hanging above; cut low: it did not clear the blade.
        m.hint = !stroke.drawn ? draw : failRise > 1.5f ? "Stay low" : "Draw higher";
    } else if (reason == GameManager::kFailBroken) {
        m.text = "Broken";
        m.hint = "Draw smoother";
    } else {
        m.text = "Try again";
    }
    return m;
}

void PlayFeedback::OnStroke(bool accepted, const std::vector<Engine::Vector3>& points, int count, float magnification,
                            Engine::Vector3 front) {
    if (!accepted) {
        Say("Too short", "Draw a longer line", "short", static_cast<int>(GameSe::TooShort));
        return;
    }
    if (count < 1 || points.empty()) return;
    const Engine::Vector3 first = points[0];
    stroke = {};
    stroke.drawn = true;
    for (int i = 0; i < count && i < static_cast<int>(points.size()); ++i) {
        const Engine::Vector3 p = (points[static_cast<size_t>(i)] - first) * magnification;
        stroke.top = std::max(stroke.top, p.y);
        stroke.run = p.x;
        if (i > 0) stroke.length += glm::length(points[static_cast<size_t>(i)] - points[static_cast<size_t>(i - 1)]) * magnification;
    }
    strokeStart = front;
}

void PlayFeedback::OnFail(const std::string& reason, Engine::Vector3 front) {
    const PlayerMessage m = ExplainFail(reason, stroke, stroke.drawn ? front.y - strokeStart.y : 0.0f);
    // Lava, saws and falls sound as they strike; a stuck car has no sound of its own until now.
    Say(m.text, m.hint, m.kind, reason == GameManager::kFailStuck ? static_cast<int>(GameSe::Stuck) : 0);
}

void PlayFeedback::OnSlowMotion(bool wasSlow, bool isSlow, bool isTapping, bool inSlowArea) {
    if (!wasSlow && isSlow) {
        ++slowStarts;
        Engine::EventLog::Emit("slow_motion", {{"started", true}});
        if (sound) sound->PlaySe(GameSe::SlowStart, true);
    } else if (wasSlow && !isSlow && !isTapping && !inSlowArea) {
        // The car rolled out of the slow area with nothing drawn.
        Say("Time's up", "Draw sooner", "timeup", static_cast<int>(GameSe::TimeUp));
    }
}

void PlayFeedback::Say(const std::string& text, const std::string& hint, const std::string& kind, int se) {
    current.text = text;
    current.hint = hint;
    current.kind = kind;
    ++current.serial;
    Engine::EventLog::Emit("message", {{"text", text}, {"hint", hint}, {"kind", kind}});
    if (sound && se != 0) sound->PlaySe(static_cast<GameSe>(se), true);
}

// ---------------------------------------------------------------- the banner

void MessageBanner::LateUpdate() {
    if (!manager) manager = Engine::World::Get().FindFirstActive<GameManager>();
    const GameManager* gm = manager.get();
    if (gm && gm->Feedback().Current().serial != serial) {
        const PlayerMessage& m = gm->Feedback().Current();
        serial = m.serial;
        age = 0;
        shownText = m.hint.empty() ? m.text : m.text + ": " + m.hint;
        if (title) title->text = m.text;
        if (hint) hint->text = m.hint;
    } else {
        age += Engine::Time::unscaledDeltaTime();
    }
    // Only during play and a failure's pause: the result and the title have their own words.
    const bool playing = gm && (gm->State() == GameState::InGame || gm->State() == GameState::Fail);
    visible = playing && age < showSeconds;
    Engine::GameObject* p = panel.get();
    if (!p) return;
    if (p->activeSelf() != visible) p->SetActive(visible);
    if (!visible) return;
    // Pops in over a tenth of a second, holds, and fades over the last fifth.
    const float pop = 1.0f + 0.25f * std::max(0.0f, 1.0f - age * 10.0f);
    p->transform().setLocalScale({pop, pop, 1});
    if (auto* group = p->GetComponent<Engine::CanvasGroup>())
        group->alpha = std::clamp((showSeconds - age) / 0.2f, 0.0f, 1.0f);
}

}  // namespace Project::Game

using Project::Game::MessageBanner;
REGISTER_COMPONENT(MessageBanner, "MessageBanner") {
    t.Field("panel", &MessageBanner::panel);
    t.Field("title", &MessageBanner::title);
    t.Field("hint", &MessageBanner::hint);
    t.Field("showSeconds", &MessageBanner::showSeconds);
}
