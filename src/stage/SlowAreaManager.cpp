#include "stage/SlowAreaManager.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "common/TimeManager.h"
#include "stage/SlowArea.h"

namespace Project::Game {

using Project::Common::TimeManager;

void SlowAreaManager::ScaleSlowMotion(float factor) {
    car.slowAreaTimeScale = std::min(1.0f, car.slowAreaTimeScale * factor);
}

void SlowAreaManager::Initialize(CarView view) {
    car = std::move(view);
    isSlow = false;
}

bool SlowAreaManager::CanSlow() const {
    if (isSlow || !car || !car.isInSlowArea()) return false;
    SlowArea* area = CarSlowArea();
    return area && !area->IsClosed();
}

void SlowAreaManager::UpdateSlowArea(bool isTapping) {
    if (!car) return;
    if (isSlow && timer < car.slowAreaDisableDuration) timer += Engine::Time::unscaledDeltaTime();

    const bool drawable = car.isDrawable();
    if (tutorial.exists() && CanSlow() && drawable) {
        // The tutorial stage stops time altogether and shows the hand until the first stroke.
        isSlow = true;
        timer = 0;
        if (!isTapping) tutorial.open();
        if (auto* tm = TimeManager::Instance()) tm->Stop();
        return;
    }
    if (CanSlow() && drawable && !isTapping) {
        isSlow = true;
        timer = 0;
        if (auto* tm = TimeManager::Instance()) tm->ChangeTimeScale(car.slowAreaTimeScale);
        return;
    }
    const bool inArea = car.isInSlowArea();
    if (isSlow && (isTapping || !inArea || !drawable)) {
        isSlow = false;
        // While a stroke is drawn the game manager owns the time scale.
        if (!isTapping)
            if (auto* tm = TimeManager::Instance()) tm->Reset();
        if (!inArea || (!drawable && timer >= car.slowAreaDisableDuration)) DisableSlowArea();
        else if (isTapping) CloseSlowArea();
        // Otherwise the car lost the ground only briefly: slow motion resumes once it is drawable.
    }
}

void SlowAreaManager::DisableSlowArea() {
    if (SlowArea* area = CarSlowArea()) area->Disable();
}

void SlowAreaManager::CloseSlowArea() {
    if (SlowArea* area = CarSlowArea()) area->SetClosed(true);
}

void SlowAreaManager::ResetSlowArea() {
    if (SlowArea* area = CarSlowArea(); area && area->CanReset()) area->Reset();
}

}  // namespace Project::Game
