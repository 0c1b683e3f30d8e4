#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Text;
}

namespace lumora {

class Progress;

// The tracing clock: counts seconds in ticks of 0.01 s of game time and feeds the time bar.
// Its text tells what the bar shows: the seconds left before the bar is empty.
class Timer : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> uiText;  // the whole seconds; the text on its own object if unset
    int timeInSeconds = 0;
    engine::Ref<Progress> progress;

    void awake() override;

    void Begin();
    void Stop();
    // Stops, then begins again at 0.
    void Reset();
    // Stops at 0 with a full bar, until Begin().
    void Wait();
    // "07" for 7, "12" for 12.
    static std::string GetNumberWithZeroFormat(int number);

    bool running() const { return isRunning; }
    float elapsed() const { return timeCounter; }

  private:
    void Tick();
    void Show();

    bool isRunning = false;
    float timeCounter = 0;
    float sleepTime = 0;
};

}  // namespace lumora
