// AnimationEventReceiver: the handlers that animation events call by name: configured event lists,
// a random integer for the animation state machine ("RandomInt"), sounds and voices (fixed or picked
// at random from configured lists), the six vibrations, and destroying or deactivating its object.
// Bad indices do nothing; a failure inside the first event list is logged with the object's path.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace MyLib {

class AnimationEventReceiver : public Engine::Component {
public:
    // The parameters an animation event carries.
    struct AnimationEvent {
        std::string stringParameter;
        int intParameter = 0;
        float floatParameter = 0.0f;
    };
    // A list of clip addresses to pick one from.
    struct FilenameArray {
        std::vector<std::string> stringArray;
        // One element chosen uniformly at random; "" when the list is empty.
        std::string GetRandom() const;
    };

    // --- configured ---
    int randomIntMin = 0;
    int randomIntMax = 0;
    std::vector<FilenameArray> randomPlaySEFilenames;
    std::vector<FilenameArray> randomPlayVoiceFilenames;
    Engine::PersistentEvent onEvent1;
    Engine::PersistentEvent onEvent2;
    Engine::PersistentEvent onEvent3;
    std::vector<Engine::PersistentEvent> eventArray;

    // The animation state machine's integer parameter setter (by name hash). Until a state machine
    // sits on the object, the value is only kept in lastRandomInt.
    std::function<void(int32_t hash, int value)> animationMachine;
    const int32_t randomIntHash = StringToHash("RandomInt");
    int lastRandomInt = 0;

    // The hash animation parameters are looked up by (32-bit FNV-1a of the name).
    static int32_t StringToHash(const std::string& name);

    void OnEvent1();
    void OnEvent2();
    void OnEvent3();
    void OnEventArray(int index);
    // A uniform random integer r, randomIntMin ≤ r < randomIntMax (randomIntMin when the range is empty).
    void OnRandomInt();
    void OnPlaySE(const std::string& filename);
    void OnPlaySEMaxCount(const AnimationEvent& e);
    void OnPlaySEVolume(const AnimationEvent& e);
    void OnPlayRandomSE(int index);
    void OnPlayVoice(const std::string& filename);
    void OnPlayVoiceMaxCount(const AnimationEvent& e);
    void OnPlayVoiceVolume(const AnimationEvent& e);
    void OnPlayRandomVoice(int index);
    void OnPlayVibrationOnce();
    void OnPlayVibrationOnceStrong();
    void OnPlayVibrationOnceWeak();
    void OnPlayVibrationDoubleStrong();
    void OnPlayVibrationDoubleWeak();
    void OnPlayVibrationTriple();
    void DestroyObject();
    void DisableObject();

    // The random source (tests seed it).
    static std::mt19937& Random();
};

}  // namespace MyLib
