// SlowAreaManager: decides when a slow area slows game time, when normal time returns and when an area
// is used up. A plain object owned by the game manager (not a component); it reads the car's slow-area
// state every in-play frame and drives the time manager.
//
// It sees the car only through three questions (which slow area the car recorded last, whether a body
// of the car is inside one now, whether the car can take a stroke) and the car's tuning values, so it
// works with any car type that answers them.
#pragma once
#include "common/ActionExtensions.h"
#include "engine/core/Object.h"
#include "stage/SlowArea.h"

#include <functional>

namespace Project::Game {


class SlowAreaManager {
public:
    // What the manager asks of the car in play.
    struct CarView {
        std::function<SlowArea*()> slowArea;     // the area the car recorded last, or null
        std::function<bool()> isInSlowArea;       // some body of the car is inside a slow area now
        std::function<bool()> isDrawable;         // the car touches something and drives
        float slowAreaTimeScale = 1;              // time scale inside a slow area
        float slowAreaDisableDuration = 1;        // seconds of real time off the ground before an area goes
        explicit operator bool() const { return static_cast<bool>(slowArea); }
    };
    // The drawing tutorial of the tutorial stage, as the manager needs it.
    struct Tutorial {
        std::function<bool()> exists = [] { return false; };
        MyLib::Action open = MyLib::ActionExtensions::EmptyAction;
    };

    // Starts with a car (on every entry into play): forgets any slow motion; the timer is kept.
    template <class TCar>
    void Initialize(TCar* car) {
        Engine::Ref<TCar> ref(car);
        CarView view;
        view.slowArea = [ref]() -> SlowArea* { return ref ? AsPointer(ref->SlowArea()) : nullptr; };
        view.isInSlowArea = [ref] { return ref && ref->IsInSlowArea(); };
        view.isDrawable = [ref] { return ref && ref->IsDrawable(); };
        if (car) {
            view.slowAreaTimeScale = car->CarParameter().SlowAreaTimeScale();
            view.slowAreaDisableDuration = car->CarParameter().SlowAreaDisableDuration();
        }
        Initialize(std::move(view));
    }
    void Initialize(CarView view);
    // Slow motion in a slow area runs `factor` times faster (a later round is a little harder); the
    // scale never passes normal time.
    void ScaleSlowMotion(float factor);
    float SlowAreaTimeScale() const { return car.slowAreaTimeScale; }

    // Once per in-play frame, last; `isTapping` while the player draws a stroke.
    void UpdateSlowArea(bool isTapping);
    // Not slowing already, the car is in a slow area, and the area it recorded is there and open.
    bool CanSlow() const;
    // The car's slow area is used up (closed and gone), if it has one.
    void DisableSlowArea();
    // The car's slow area stops slowing time but stays, if it has one.
    void CloseSlowArea();
    // Reopens the car's slow area after a thrown-away stroke, if it is still there.
    void ResetSlowArea();

    bool IsSlow() const { return isSlow; }
    float Timer() const { return timer; }

    // How the manager reaches the drawing tutorial; set by whoever creates the manager.
    Tutorial tutorial;

private:
    static SlowArea* AsPointer(SlowArea* p) { return p; }
    static SlowArea* AsPointer(const Engine::Ref<SlowArea>& r) { return r.get(); }
    SlowArea* CarSlowArea() const { return car ? car.slowArea() : nullptr; }

    CarView car;
    bool isSlow = false;
    float timer = 0;  // seconds of real time since slow motion began, capped at the disable duration
};

}  // namespace Project::Game
