#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine::ui {
class Text;
}

namespace lumora {

// Stands before every link that leaves the game: a sum written in words that a grown-up reads
// and answers with two digits on a keypad. A child who cannot read passes by chance once in a
// hundred tries; a wrong answer gives a new sum, the cancel button closes it with nothing opened.
class ParentalGate : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> gateTitle;     // the title
    engine::Ref<engine::ui::Text> gateQuestion;  // the sum in words
    engine::Ref<engine::ui::Text> gateAnswer;    // the digits typed so far
    engine::Ref<engine::ui::Text> gateCancelText;

    // Opens the gate in the run's language; a right answer opens the address.
    void Ask(const std::string& url);
    bool isOpen() const;
    // The answer of the sum on show (for tests that play the grown-up).
    int expected() const { return first_ + second_; }

    // Buttons.
    void GateDigitPress(int digit);
    void GateCancelPress();

  private:
    void newSum(bool afterMistake);
    void showAnswer();
    void close();
    bool english() const;

    std::string url_;
    std::string typed_;
    int first_ = 0, second_ = 0;
};

}  // namespace lumora
