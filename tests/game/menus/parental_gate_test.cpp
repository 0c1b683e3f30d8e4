/*
 * Checks the sum that stands between a tap on a privacy link and the browser. openGate leads to
 * the gate by way of the consent dialog; the tests read the expected answer from the gate object,
 * tap its digits and look at the addresses handed to the backend. The sum can change with each
 * opening and after a wrong answer, so it must be read again each time before tapping.
 */
#include "game/menus/parental_gate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/app/settings.h"
#include "tests/game/menus/menus_support.h"

using lumora::ParentalGate;
using menus_test::Driver;
using Strings = std::vector<std::string>;

namespace {

const char* const kUrl = "https://privacy.example.test/lumora";

// The consent dialog in a language, its privacy button tapped: the gate is up.
ParentalGate& openGate(Driver& d, int flag) {
    engine::Settings settings;
    settings.privacyPolicyUrl = kUrl;
    d.engine().setSettings(settings);
    d.open("Menu");
    // EXPECT and not ASSERT, because an ASSERT needs a function that returns void and this one
    // returns a reference.
    EXPECT_TRUE(d.tapObject("FirstFlag" + std::to_string(flag) + "Button"));
    d.settle();
    EXPECT_TRUE(d.tapObject("PrivacyButton"));
    auto* gate = d.engine().findObjectOfType<ParentalGate>();
    EXPECT_NE(gate, nullptr);
    EXPECT_TRUE(d.shown("ParentalGate"));
    // The tests go on using this reference after the gate has closed and opened again, so the
    // object has to live on while it is hidden.
    return *gate;
}

void digit(Driver& d, int n) {
    ASSERT_TRUE(d.tapObject("GateDigit" + std::to_string(n) + "Button")) << n;
}

}  // namespace

TEST(ParentalGate, TheRightTwoDigitsOpenTheLinkAndCloseTheGate) {
    for (int flag : {1, 2}) {
        Driver d;
        ParentalGate& gate = openGate(d, flag);
        const std::string q = d.text("gateQuestion");
        EXPECT_NE(q.find(flag == 1 ? "ditambah" : "plus"), std::string::npos) << q;
        EXPECT_EQ(q.find_first_of("0123456789"), std::string::npos) << "the sum is in words";
        EXPECT_EQ(d.text("gateTitle"), flag == 1 ? "Khusus Orang Tua" : "For Grown-ups");
        // Read once, before the first tap, so that both digits belong to the same sum.
        const int answer = gate.expected();
        digit(d, answer / 10);
        EXPECT_EQ(d.text("gateAnswer"), std::to_string(answer / 10) + " _");
        EXPECT_TRUE(d.backend().urls.empty()) << "one digit opens nothing";
        digit(d, answer % 10);
        EXPECT_EQ(d.backend().urls, Strings{kUrl});
        EXPECT_FALSE(d.shown("ParentalGate"));
        EXPECT_TRUE(d.shown("GDPR")) << "back on the consent, still unanswered";
    }
}

TEST(ParentalGate, AWrongAnswerOpensNothingAndAsksANewSum) {
    Driver d;
    ParentalGate& gate = openGate(d, 1);
    const int answer = gate.expected();
    // Wrong but believable, and within the range of real answers: 12 gives 13, while 18 gives 17
    // because 19 can never be a sum.
    const int wrong = answer == 18 ? 17 : answer + 1;
    digit(d, wrong / 10);
    digit(d, wrong % 10);
    EXPECT_TRUE(d.backend().urls.empty());
    EXPECT_TRUE(d.shown("ParentalGate"));
    EXPECT_EQ(d.text("gateAnswer"), "_ _") << "the digits start again";
    // rfind with position 0 matches at the very start or not at all, so this demands the text as a
    // prefix, with the new question after it.
    EXPECT_EQ(d.text("gateQuestion").rfind("Belum tepat. ", 0), 0u) << d.text("gateQuestion");
    // The new sum is answered as any other.
    const int next = gate.expected();
    digit(d, next / 10);
    digit(d, next % 10);
    EXPECT_EQ(d.backend().urls, Strings{kUrl});
}

TEST(ParentalGate, CancelClosesTheGateWithNothingOpenedAndTheNextAskStartsAfresh) {
    Driver d;
    ParentalGate& gate = openGate(d, 2);
    digit(d, gate.expected() / 10);
    ASSERT_TRUE(d.tapObject("GateCancelButton"));
    EXPECT_FALSE(d.shown("ParentalGate"));
    EXPECT_TRUE(d.backend().urls.empty());
    EXPECT_EQ(d.text("gateCancelText"), "<no text gateCancelText>") << "hidden with its gate";
    ASSERT_TRUE(d.tapObject("PrivacyButton"));
    EXPECT_EQ(d.text("gateAnswer"), "_ _");
    // Chosen to differ from the last digit of the sum: 2 when the sum is 10, 0 for a sum such as
    // 14.
    digit(d, gate.expected() % 10 == 0 ? 2 : 0);  // a second digit alone never answers
    EXPECT_TRUE(d.backend().urls.empty());
}

// A child who cannot read taps at random: every answer has two digits, from 10 to 18, so a
// single tap never passes and two random taps pass once in a hundred tries.
TEST(ParentalGate, EverySumHasATwoDigitAnswer) {
    Driver d;
    ParentalGate& gate = openGate(d, 1);
    std::set<int> seen;
    // Every round closes the gate and asks again, which draws a sum. Nine values are possible, 10
    // to 18; asking for five of them spares the test from depending on rare draws.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(d.tapObject("GateCancelButton"));
        ASSERT_TRUE(d.tapObject("PrivacyButton"));
        seen.insert(gate.expected());
    }
    // A set is sorted, so its first and last elements are the smallest and largest sum seen.
    EXPECT_GE(*seen.begin(), 10);
    EXPECT_LE(*seen.rbegin(), 18);
    EXPECT_GE(seen.size(), 5u) << "the sums vary";
}
