/*
 * Guards a link with a sum written in words. Ask() stores the address, shows the gate and sets a
 * sum; each digit press adds to the typed answer, and the second one decides: a right answer
 * closes the gate and opens the address, a wrong one brings a new sum. The address lives only
 * while the gate is open, as closing clears it.
 */
#include "game/menus/parental_gate.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"

namespace lumora {

namespace {

// Two to nine, by language.
const char* const kIndonesian[] = {"dua",  "tiga",  "empat",   "lima",
                                   "enam", "tujuh", "delapan", "sembilan"};
const char* const kEnglish[] = {"two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The tables start at two, hence the offset: 7 in Indonesian is entry 5, "tujuh". Numbers outside
// the tables are written as digits.
std::string word(int n, bool english) {
    if (n < 2 || n > 9) return std::to_string(n);
    return (english ? kEnglish : kIndonesian)[n - 2];
}

}  // namespace

// Without a Root the gate speaks Indonesian.
bool ParentalGate::english() const {
    const Root* root = Root::instance.get();
    return root && root->noBahasa == Root::kEnglish;
}

bool ParentalGate::isOpen() const {
    return gameObject().activeSelf();
}

// A call while the gate is already open replaces both the address and the sum.
void ParentalGate::Ask(const std::string& url) {
    url_ = url;
    const bool en = english();
    engine::ui::setText(gateTitle, en ? "For Grown-ups" : "Khusus Orang Tua");
    engine::ui::setText(gateCancelText, en ? "Cancel" : "Batal");
    gameObject().setActive(true);
    newSum(false);
}

void ParentalGate::newSum(bool afterMistake) {
    // Always a two-digit answer, 10 to 18: a single tap never answers it.
    auto& random = engine().random();
    first_ = random.range(2, 10);
    // The lower bound keeps the sum at 10 or more: after a 3 the second number starts at 7. After
    // a 9 the difference would be 1, so max() holds it at 2, the first number in the word tables.
    second_ = random.range(std::max(2, 10 - first_), 10);
    typed_.clear();
    const bool en = english();
    std::string q;
    if (afterMistake) q = en ? "Not quite. " : "Belum tepat. ";
    q += en ? "What is " + word(first_, true) + " plus " + word(second_, true) +
                  "? Tap the two digits of the answer."
            : "Berapa " + word(first_, false) + " ditambah " + word(second_, false) +
                  "? Ketuk dua angka jawabannya.";
    engine::ui::setText(gateQuestion, q);
    showAnswer();
}

// Untyped places show as underscores: after a first 1 the text is "1 _".
void ParentalGate::showAnswer() {
    std::string shown;
    for (std::size_t i = 0; i < 2; ++i) {
        if (i) shown += ' ';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    engine::ui::setText(gateAnswer, shown);
}

void ParentalGate::close() {
    gameObject().setActive(false);
    url_.clear();
    typed_.clear();
}

void ParentalGate::GateDigitPress(int digit) {
    if (Root* root = Root::instance.get()) root->playSfx("button");
    if (!isOpen() || digit < 0 || digit > 9) return;
    typed_ += static_cast<char>('0' + digit);
    showAnswer();
    if (typed_.size() < 2) return;
    if (typed_ == std::to_string(expected())) {
        // Copied before close(), which clears url_. An empty address passes the gate but opens
        // nothing.
        const std::string url = url_;
        engine().log().info("Parental gate passed");
        close();
        if (!url.empty()) engine().openUrl(url);
    } else {
        engine().log().info("Parental gate: wrong answer");
        newSum(true);
    }
}

void ParentalGate::GateCancelPress() {
    if (Root* root = Root::instance.get()) root->playSfx("button");
    close();
}

}  // namespace lumora
