/*
 * Finds the clip and vibration of a GameSe and passes them to the sound and vibration managers,
 * logging the starts and stops. Lookups go through tables built on first use and a clip cache.
 * PlaySeLoop either hands the clip to SoundManager as a plain loop or, when the value has a
 * rhythm, starts a timer that replays it with pulses. _playLoopSeList holds the loops it started,
 * and _loopSeDisposables the timers; the stop methods use the latter to tell the two kinds apart.
 */
#include "feedback/GameSoundManager.h"

#include "common/BehaviourTimers.h"
#include "engine/app/EventLog.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"

#include <algorithm>

namespace Project::Game {

using MyLib::VibrationType;

namespace {
// Writes one "sound" event. The "se" name goes in first and the extra fields follow in their own
// order; an extra field called "se" would replace the name.
void EmitSound(GameSe se, nlohmann::ordered_json extra = nlohmann::ordered_json::object()) {
    nlohmann::ordered_json fields = {{"se", std::string(GameSeName(se))}};
    for (auto it = extra.begin(); it != extra.end(); ++it) fields[it.key()] = it.value();
    Engine::EventLog::Emit("sound", std::move(fields));
}
}  // namespace

// Runs on the first lookup, not in a constructor, so that clip fields configured after
// construction are in place. The rows copy those fields: assigning a field after the first lookup
// changes nothing.
void GameSoundManager::BuildTables() {
    if (tablesBuilt) return;
    tablesBuilt = true;
    _seTable = {
        {GameSe::ButtonTap, {_seButtonTap, VibrationType::None}},
        {GameSe::GameStart, {_seGameStart, VibrationType::None}},
        {GameSe::Goal, {_seGoal, VibrationType::Triple}},
        {GameSe::Draw, {_seDraw, VibrationType::None}},
        {GameSe::Upgrade, {_seUpgrade, VibrationType::None}},
        {GameSe::StretchA, {_seStretchA, VibrationType::None}},
        {GameSe::StretchB, {_seStretchB, VibrationType::None}},
        {GameSe::StretchEnd, {_seStretchEnd, VibrationType::Once}},
        {GameSe::Shredder, {_seShredder, VibrationType::DoubleStrong}},
        {GameSe::LavaFall, {_seLavaFall, VibrationType::DoubleStrong}},
        {GameSe::GetCoin, {_seGetCoin, VibrationType::Once}},
        {GameSe::Fall, {_seFall, VibrationType::OnceStrong}},
        {GameSe::Bounce, {_seBounce, VibrationType::Once}},
        {GameSe::PlatformLand, {_sePlatformLand, VibrationType::OnceWeak}},
        {GameSe::Crumble, {_seCrumble, VibrationType::Once}},
        {GameSe::Wind, {_seWind, VibrationType::None}},
        {GameSe::Stuck, {_seStuck, VibrationType::Once}},
        {GameSe::Broken, {_seBroken, VibrationType::OnceStrong}},
        {GameSe::TooShort, {_seTooShort, VibrationType::OnceWeak}},
        {GameSe::TimeUp, {_seTimeUp, VibrationType::DoubleWeak}},
        {GameSe::SlowStart, {_seSlowStart, VibrationType::OnceStrong}},
    };
    // Only these two values loop as a rhythm; any other value with a clip, such as Draw, becomes a
    // plain loop in PlaySeLoop. StretchA has two pulses in 0.286 s, one every 0.143 s; StretchB
    // has three in 0.414 s, one every 0.138 s.
    _loopVibrationSeTable = {
        {GameSe::StretchA, {0.286f, {VibrationType::Once, VibrationType::OnceWeak}}},
        {GameSe::StretchB, {0.414f, {VibrationType::OnceWeak, VibrationType::OnceWeak, VibrationType::OnceWeak}}},
    };
}

// A value without a row, such as None, gives an empty reference and no vibration. Using find keeps
// the lookup from adding rows.
GameSoundManager::SeData GameSoundManager::GetSeData(GameSe se) {
    BuildTables();
    auto found = _seTable.find(se);
    return found == _seTable.end() ? SeData{} : found->second;
}

GameSoundManager::LoopVibrationSeData GameSoundManager::GetLoopVibrationSeData(GameSe se) {
    BuildTables();
    auto found = _loopVibrationSeTable.find(se);
    return found == _loopVibrationSeTable.end() ? LoopVibrationSeData{} : found->second;
}

// The cache shares ownership of each loaded clip, so a clip stays in memory at least as long as
// this component holds it.
std::shared_ptr<Engine::AudioClip> GameSoundManager::GetAudioClip(GameSe se) {
    auto cached = _seClips.find(se);
    if (cached != _seClips.end()) return cached->second;
    const SeData data = GetSeData(se);
    if (data.assetReference.empty()) return nullptr;
    std::shared_ptr<Engine::AudioClip> clip = LoadAudioClip(data.assetReference);
    _seClips.emplace(se, clip);  // an empty result too: a missing clip is not looked for again
    return clip;
}

void GameSoundManager::PlaySe(GameSe se, bool isVibration) {
    if (se == GameSe::None) return;
    std::shared_ptr<Engine::AudioClip> clip = GetAudioClip(se);
    const SeData data = GetSeData(se);
    // A value whose clip is missing is not logged, but its vibration is still passed on below:
    // Goal without a clip still gives Triple.
    if (clip) EmitSound(se);
    PlaySeAndVibration(clip, isVibration ? data.vibration : VibrationType::None);
}

// A call for a loop that is already running does nothing, so callers may repeat it without
// restarting the sound or logging it twice.
void GameSoundManager::PlaySeLoop(GameSe se) {
    if (se == GameSe::None || IsPlayLoopSe(se)) return;
    std::shared_ptr<Engine::AudioClip> clip = GetAudioClip(se);
    if (!clip) return;
    // Listed only once the clip is known to exist, so StopSeLoop can get the same clip back from
    // the cache.
    _playLoopSeList.push_back(se);
    EmitSound(se, {{"loop", true}});
    const LoopVibrationSeData rhythm = GetLoopVibrationSeData(se);
    if (!rhythm.vibrations.empty()) {
        PlayLoopSeAndVibration(se, clip, rhythm.time, rhythm.vibrations);
    } else if (MyLib::SoundManager* sound = MyLib::SoundManager::Instance()) {
        sound->PlaySELoop(clip, 1.0f, 1.0f);
    }
}

bool GameSoundManager::IsPlayLoopSe(GameSe se) const {
    return std::find(_playLoopSeList.begin(), _playLoopSeList.end(), se) != _playLoopSeList.end();
}

void GameSoundManager::PlayLoopSeAndVibration(GameSe se, const std::shared_ptr<Engine::AudioClip>& clip, float time,
                                              const std::vector<VibrationType>& vibrations) {
    // An empty list would leave no first pulse to read and make the modulo in the timer divide by
    // zero.
    if (vibrations.empty()) return;
    const float interval = time / static_cast<float>(vibrations.size());
    // Shared, because the lambda cannot change its own captured copies and any copies of the
    // lambda must advance the same count.
    auto index = std::make_shared<size_t>(0);
    // First tick on the next frame (the accumulator starts one interval full), then every interval of
    // scaled time. The timer belongs to this component and ends with its object.
    MyLib::TimerHandle handle = MyLib::BehaviourTimers::CallTimer(
        this, MyLib::BehaviourTimers::kForever, interval, interval, [clip, vibrations, index](int) {
            // The clip sounds only on the first pulse of a round. For StretchB the clip and a
            // pulse come together, two more pulses follow at 0.138 s and 0.276 s, and the clip is
            // played again at 0.414 s.
            if (*index == 0) {
                if (MyLib::SoundManager* sound = MyLib::SoundManager::Instance()) sound->PlaySE(clip, 0, 1.0f, 1.0f);
            }
            if (MyLib::VibrationManager* vibrator = MyLib::VibrationManager::Instance())
                vibrator->PlayVibration(vibrations[*index]);
            *index = (*index + 1) % vibrations.size();
        });
    // Stop the earlier timer before its handle is overwritten; otherwise nothing here could end it
    // and two rhythms would overlap. With no earlier timer, the map supplies a default handle.
    MyLib::BehaviourTimers::SafeStopRoutine(this, _loopSeDisposables[se]);
    _loopSeDisposables[se] = handle;
}

void GameSoundManager::StopSeLoop(GameSe se) {
    if (se == GameSe::None || !IsPlayLoopSe(se)) return;
    std::shared_ptr<Engine::AudioClip> clip = GetAudioClip(se);
    if (!clip) return;
    _playLoopSeList.erase(std::remove(_playLoopSeList.begin(), _playLoopSeList.end(), se), _playLoopSeList.end());
    EmitSound(se, {{"stop", true}});
    MyLib::SoundManager* sound = MyLib::SoundManager::Instance();
    // A timer entry means the clip was played as repeated one-shots: end the timer so no further
    // play comes, then cut the one still sounding with StopSE. Without an entry it is a plain
    // loop, which StopSELoop ends.
    auto rhythm = _loopSeDisposables.find(se);
    if (rhythm != _loopSeDisposables.end()) {
        MyLib::BehaviourTimers::SafeStopRoutine(this, rhythm->second);
        _loopSeDisposables.erase(rhythm);
        if (sound) sound->StopSE(clip);
    } else if (sound) {
        sound->StopSELoop(clip);
    }
}

// Logs a stop for each listed loop before the list is emptied, then ends the plain loops and the
// timers. This also reaches a timer started directly through PlayLoopSeAndVibration, which
// StopSeLoop ignores because such a value is not in _playLoopSeList.
void GameSoundManager::StopAllSeLoop() {
    for (GameSe se : _playLoopSeList) EmitSound(se, {{"stop", true}});
    _playLoopSeList.clear();
    MyLib::SoundManager* sound = MyLib::SoundManager::Instance();
    if (sound) sound->StopSELoop();
    for (auto& [se, handle] : _loopSeDisposables) {
        MyLib::BehaviourTimers::SafeStopRoutine(this, handle);
        std::shared_ptr<Engine::AudioClip> clip = GetAudioClip(se);
        if (clip && sound) sound->StopSE(clip);
    }
    // Cleared after the walk, since erasing entries inside it would invalidate the loop's
    // iterator.
    _loopSeDisposables.clear();
}

}  // namespace Project::Game

using Project::Game::GameSoundManager;
// Binds the configured clip fields to their names. A new sound needs a line here besides its
// field, its _seTable row and its case in GameSeName. The tables, cache and running loops are
// built at run time and are not listed.
REGISTER_COMPONENT(GameSoundManager, "GameSoundManager") {
    t.Field("_seButtonTap", &GameSoundManager::_seButtonTap);
    t.Field("_seGameStart", &GameSoundManager::_seGameStart);
    t.Field("_seGoal", &GameSoundManager::_seGoal);
    t.Field("_seDraw", &GameSoundManager::_seDraw);
    t.Field("_seUpgrade", &GameSoundManager::_seUpgrade);
    t.Field("_seStretchA", &GameSoundManager::_seStretchA);
    t.Field("_seStretchB", &GameSoundManager::_seStretchB);
    t.Field("_seStretchEnd", &GameSoundManager::_seStretchEnd);
    t.Field("_seShredder", &GameSoundManager::_seShredder);
    t.Field("_seLavaFall", &GameSoundManager::_seLavaFall);
    t.Field("_seGetCoin", &GameSoundManager::_seGetCoin);
    t.Field("_seFall", &GameSoundManager::_seFall);
    t.Field("_seBounce", &GameSoundManager::_seBounce);
    t.Field("_sePlatformLand", &GameSoundManager::_sePlatformLand);
    t.Field("_seCrumble", &GameSoundManager::_seCrumble);
    t.Field("_seWind", &GameSoundManager::_seWind);
    t.Field("_seStuck", &GameSoundManager::_seStuck);
    t.Field("_seBroken", &GameSoundManager::_seBroken);
    t.Field("_seTooShort", &GameSoundManager::_seTooShort);
    t.Field("_seTimeUp", &GameSoundManager::_seTimeUp);
    t.Field("_seSlowStart", &GameSoundManager::_seSlowStart);
}
