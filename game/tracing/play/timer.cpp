/*
 * Runs the tracing clock: a repeating call adds a hundredth of a second, then the text and the
 * progress bar are refreshed from the same counter. Begin does nothing while running, so Reset
 * stops first. Stop keeps the time reached, while Wait also clears it and redraws.
 */
#include "game/tracing/play/timer.h"

#include <cmath>

#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/tracing/play/progress.h"

namespace lumora {

namespace {
constexpr float kTick = 0.01f;
constexpr const char* kTickName = "Tick";
}  // namespace

void Timer::awake() {
    if (!uiText) uiText = getComponent<engine::ui::Text>();
    Begin();
}

void Timer::Begin() {
    if (isRunning) return;
    timeInSeconds = 0;
    isRunning = true;
    timeCounter = 0;
    sleepTime = kTick;
    repeatEvery(kTickName, engine::bind(this, &Timer::Tick), 0, sleepTime);
}

void Timer::Tick() {
    timeCounter += sleepTime;
    timeInSeconds = static_cast<int>(timeCounter);
    Show();
}

void Timer::Show() {
    Progress* p = progress.get();
    // A negative value means no countdown. Taking off 0.005 before rounding up hides small errors
    // of the summed ticks: 14.004 shows 14, while 14.2 shows 15.
    const float left = p ? p->SecondsLeft(timeCounter) : -1;
    // Counted down with the bar; whole seconds up when there is no bar to follow.
    const int shown = left >= 0 ? static_cast<int>(std::ceil(left - 0.005f)) : timeInSeconds;
    if (uiText) uiText->setText(std::to_string(shown));
    if (p) p->SetProgress(timeCounter);
}

void Timer::Wait() {
    Stop();
    timeInSeconds = 0;
    timeCounter = 0;
    Show();
}

void Timer::Stop() {
    if (!isRunning) return;
    isRunning = false;
    cancelCalls(kTickName);
}

void Timer::Reset() {
    Stop();
    Begin();
}

std::string Timer::GetNumberWithZeroFormat(int number) {
    return number <= 9 ? "0" + std::to_string(number) : std::to_string(number);
}

}  // namespace lumora
