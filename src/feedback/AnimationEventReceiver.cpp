/*
 * Turns named animation events into calls on event lists, the sound and vibration managers, the
 * animation state machine or the object itself. Sound and vibration handlers fetch their manager
 * on every call and do nothing when there is none. Random clips and random integers draw from one
 * generator shared by all receivers, so seeding it fixes the sequence across them together. The
 * registrations at the end tie name strings to the configured fields and to handlers.
 */
#include "feedback/AnimationEventReceiver.h"

#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "feedback/SoundManager.h"
#include "feedback/VibrationManager.h"

#include <stdexcept>

namespace MyLib {
namespace {
SoundManager* Sound() { return SoundManager::Instance(); }
VibrationManager* Vibrator() { return VibrationManager::Instance(); }
}  // namespace

// Seeded from the random device on first use only. The reference lets a caller reseed the same
// generator that later draws use.
std::mt19937& AnimationEventReceiver::Random() {
    static std::mt19937 random(std::random_device{}());
    return random;
}

// Iterating as unsigned char keeps bytes from 0x80 up from being sign-extended before the XOR,
// which would change the hash. The product wraps modulo 2^32, and the final cast keeps the bits,
// so results can be negative: "a" hashes to 0xE40C292C, which is -468965076.
int32_t AnimationEventReceiver::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int32_t>(h);
}

std::string AnimationEventReceiver::FilenameArray::GetRandom() const {
    // Must come before the distribution: size() - 1 on an empty list would wrap to a huge upper
    // bound.
    if (stringArray.empty()) return "";
    std::uniform_int_distribution<size_t> pick(0, stringArray.size() - 1);
    return stringArray[pick(Random())];
}

// Only std::out_of_range is caught; other exception types pass on to the caller, as do those
// raised in OnEvent2 and OnEvent3.
void AnimationEventReceiver::OnEvent1() {
    try {
        onEvent1.Invoke();
    } catch (const std::out_of_range& e) {
        // Named after where it happened; logged rather than thrown so an animation cannot stop the game.
        Engine::Log::Error(gameObject()->Path() + " " + e.what());
    }
}

void AnimationEventReceiver::OnEvent2() { onEvent2.Invoke(); }
void AnimationEventReceiver::OnEvent3() { onEvent3.Invoke(); }

void AnimationEventReceiver::OnEventArray(int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= eventArray.size()) return;
    eventArray[static_cast<size_t>(index)].Invoke();
}

void AnimationEventReceiver::OnRandomInt() {
    int value = randomIntMin;
    // The distribution includes both its bounds, hence the - 1: min 0 and max 3 give 0, 1 or 2.
    // With max at or below min the value is min and the generator isn't advanced.
    if (randomIntMax > randomIntMin) value = std::uniform_int_distribution<int>(randomIntMin, randomIntMax - 1)(Random());
    // Stored before the state machine is told, so a callback reading lastRandomInt sees the new
    // value.
    lastRandomInt = value;
    if (animationMachine) animationMachine(randomIntHash, value);
}

// Volume and the last factor stay at 1, and 0 goes where OnPlaySEMaxCount passes the event's
// integer.
void AnimationEventReceiver::OnPlaySE(const std::string& filename) {
    if (SoundManager* s = Sound()) s->PlaySE(filename, 0, 1.0f, 1.0f);
}
void AnimationEventReceiver::OnPlaySEMaxCount(const AnimationEvent& e) {
    if (SoundManager* s = Sound()) s->PlaySE(e.stringParameter, e.intParameter, 1.0f, 1.0f);
}
// The event's float replaces the fixed 1.0 in the third argument; its integer is ignored.
void AnimationEventReceiver::OnPlaySEVolume(const AnimationEvent& e) {
    if (SoundManager* s = Sound()) s->PlaySE(e.stringParameter, 0, e.floatParameter, 1.0f);
}
// `index` picks a list, not a clip; the clip is then drawn from that list.
void AnimationEventReceiver::OnPlayRandomSE(int index) {
    if (index < 0 || static_cast<size_t>(index) >= randomPlaySEFilenames.size()) return;
    const std::string filename = randomPlaySEFilenames[static_cast<size_t>(index)].GetRandom();
    // An empty list yields an empty name, as does a blank entry; neither reaches the sound
    // manager.
    if (filename.empty()) return;
    if (SoundManager* s = Sound()) s->PlaySE(filename, 0, 1.0f, 1.0f);
}

// The voice handlers mirror the sound effect ones argument for argument but go through PlayVoice.
void AnimationEventReceiver::OnPlayVoice(const std::string& filename) {
    if (SoundManager* s = Sound()) s->PlayVoice(filename, 0, 1.0f, 1.0f);
}
void AnimationEventReceiver::OnPlayVoiceMaxCount(const AnimationEvent& e) {
    if (SoundManager* s = Sound()) s->PlayVoice(e.stringParameter, e.intParameter, 1.0f, 1.0f);
}
void AnimationEventReceiver::OnPlayVoiceVolume(const AnimationEvent& e) {
    if (SoundManager* s = Sound()) s->PlayVoice(e.stringParameter, 0, e.floatParameter, 1.0f);
}
// Same two-stage choice as OnPlayRandomSE, from the separately configured voice lists.
void AnimationEventReceiver::OnPlayRandomVoice(int index) {
    if (index < 0 || static_cast<size_t>(index) >= randomPlayVoiceFilenames.size()) return;
    const std::string filename = randomPlayVoiceFilenames[static_cast<size_t>(index)].GetRandom();
    if (filename.empty()) return;
    if (SoundManager* s = Sound()) s->PlayVoice(filename, 0, 1.0f, 1.0f);
}

void AnimationEventReceiver::OnPlayVibrationOnce() {
    if (auto* v = Vibrator()) v->PlayVibrationOnce();
}
void AnimationEventReceiver::OnPlayVibrationOnceStrong() {
    if (auto* v = Vibrator()) v->PlayVibrationOnceStrong();
}
void AnimationEventReceiver::OnPlayVibrationOnceWeak() {
    if (auto* v = Vibrator()) v->PlayVibrationOnceWeak();
}
void AnimationEventReceiver::OnPlayVibrationDoubleStrong() {
    if (auto* v = Vibrator()) v->PlayVibrationDoubleStrong();
}
void AnimationEventReceiver::OnPlayVibrationDoubleWeak() {
    if (auto* v = Vibrator()) v->PlayVibrationDoubleWeak();
}
void AnimationEventReceiver::OnPlayVibrationTriple() {
    if (auto* v = Vibrator()) v->PlayVibrationTriple();
}

// Acts on the whole object, not just this component.
void AnimationEventReceiver::DestroyObject() { Engine::World::Destroy(gameObject()); }
// Deactivating the object also ends routines owned by its components, which don't resume when it
// is activated again.
void AnimationEventReceiver::DisableObject() { gameObject()->SetActive(false); }

}  // namespace MyLib

using MyLib::AnimationEventReceiver;
// Registered on its own because two of the component's fields are vectors of this type.
REGISTER_TYPE(AnimationEventReceiver::FilenameArray, "FilenameArray") {
    t.Field("stringArray", &AnimationEventReceiver::FilenameArray::stringArray);
}
// The strings are the names that data and events use, so a C++ member can be renamed freely while
// its string stays the same. The hash, the state machine setter and the last random value are
// run-time state and aren't listed.
REGISTER_COMPONENT(AnimationEventReceiver, "AnimationEventReceiver") {
    t.Field("randomIntMin", &AnimationEventReceiver::randomIntMin);
    t.Field("randomIntMax", &AnimationEventReceiver::randomIntMax);
    t.Field("randomPlaySEFilenames", &AnimationEventReceiver::randomPlaySEFilenames);
    t.Field("randomPlayVoiceFilenames", &AnimationEventReceiver::randomPlayVoiceFilenames);
    t.Field("onEvent1", &AnimationEventReceiver::onEvent1);
    t.Field("onEvent2", &AnimationEventReceiver::onEvent2);
    t.Field("onEvent3", &AnimationEventReceiver::onEvent3);
    t.Field("eventArray", &AnimationEventReceiver::eventArray);
    t.Method("OnEvent1", &AnimationEventReceiver::OnEvent1);
    t.Method("OnEvent2", &AnimationEventReceiver::OnEvent2);
    t.Method("OnEvent3", &AnimationEventReceiver::OnEvent3);
    t.Method("OnEventArray", &AnimationEventReceiver::OnEventArray);
    t.Method("OnRandomInt", &AnimationEventReceiver::OnRandomInt);
    t.Method("OnPlaySE", &AnimationEventReceiver::OnPlaySE);
    t.Method("OnPlayRandomSE", &AnimationEventReceiver::OnPlayRandomSE);
    t.Method("OnPlayVoice", &AnimationEventReceiver::OnPlayVoice);
    t.Method("OnPlayRandomVoice", &AnimationEventReceiver::OnPlayRandomVoice);
    t.Method("OnPlayVibrationOnce", &AnimationEventReceiver::OnPlayVibrationOnce);
    t.Method("OnPlayVibrationOnceStrong", &AnimationEventReceiver::OnPlayVibrationOnceStrong);
    t.Method("OnPlayVibrationOnceWeak", &AnimationEventReceiver::OnPlayVibrationOnceWeak);
    t.Method("OnPlayVibrationDoubleStrong", &AnimationEventReceiver::OnPlayVibrationDoubleStrong);
    t.Method("OnPlayVibrationDoubleWeak", &AnimationEventReceiver::OnPlayVibrationDoubleWeak);
    t.Method("OnPlayVibrationTriple", &AnimationEventReceiver::OnPlayVibrationTriple);
    t.Method("DestroyObject", &AnimationEventReceiver::DestroyObject);
    t.Method("DisableObject", &AnimationEventReceiver::DisableObject);
}
