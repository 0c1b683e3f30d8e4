/*
 * Checks how images, texts and buttons behave on a live canvas: fill limits, sprite lookup, which
 * graphic an object shows, and when a button clicks or changes its tint. Tests set properties
 * through the component, then read the result back from it, from the tree dump, from the collected
 * warnings or from a hit test. Button tests go through the scene driver's pointer input, and the
 * result is read once frames have run. The button fixture extends the widget one, so both share
 * the same engine, canvas and lookup helpers.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

#include "engine/core/tree_dump.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Color;

class WidgetsTest : public UiTest {
  protected:
    // Dumps the whole tree on each call, so a result is a snapshot: call it again after changing a
    // component. A path that matches nothing gives a null value, which contains no keys, so a
    // check that a key is absent needs a second check on a key that is present.
    nlohmann::json entry(const std::string& path) {
        for (const auto& o : engine::dumpTree(e()))
            if (o["path"] == path) return o;
        return nlohmann::json();
    }
    // Counts warnings, not occurrences: a message that holds the text twice adds one. Earlier
    // warnings of the same test count too.
    int warningsContaining(const std::string& part) {
        int n = 0;
        for (const auto& w : d.warnings())
            if (w.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(WidgetsTest, FillAmountIsAlwaysKeptWithinZeroAndOne) {
    Image* img = image("fill", {0, 0}, {10, 10});
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->setFillAmount(0.3f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);
    img->setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->setFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
    img->setFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
    // Infinity clamps like any value that is too large, while NaN, which compares false with
    // everything, has to end up at 0.
    img->setFillAmount(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    // Stepping past the end lands exactly on it (the tracing auto-fill relies on this).
    img->setFillAmount(0);
    int steps = 0;
    // The step limit ends the loop even if the amount never reaches 1.
    while (img->fillAmount() < 1 && steps < 1000) {
        img->setFillAmount(img->fillAmount() + 0.02f);
        ++steps;
    }
    EXPECT_EQ(img->fillAmount(), 1.0f);
    // 1 / 0.02 is 50 steps; one more is allowed because rounding may leave the sum just under 1
    // after the fiftieth.
    EXPECT_LE(steps, 51);
}

TEST_F(WidgetsTest, FillSettingsAndTreeDump) {
    Image* img = image("Fill", {0, 0}, {10, 10});
    img->setSprite("");
    img->setColor({1, 0, 0, 0.3f});
    nlohmann::json o = entry("Canvas/Fill");
    EXPECT_FALSE(o.contains("fill"));  // only when filled
    EXPECT_FALSE(o.contains("sprite"));
    // The colour holds 0.3 as a float, which widened to double is about 0.300000012. This exact
    // comparison therefore needs the dump to write a rounded number.
    EXPECT_EQ(o["alpha"], 0.3);
    img->setType(ImageType::Filled);
    img->setFillMethod(FillMethod::Radial360);
    img->setFillOrigin(3);
    img->setFillClockwise(false);
    img->setFillAmount(0.5f);
    EXPECT_TRUE(img->filled());
    EXPECT_EQ(img->fillOrigin(), 3);
    EXPECT_FALSE(img->fillClockwise());
    o = entry("Canvas/Fill");
    EXPECT_EQ(o["fill"], 0.5);

    sprites().add("huruf_1", {256, 128});
    img->setSprite("huruf_1");
    auto* t = createUiObject(e(), "Title", canvas)->addComponent<Text>();
    t->setText("Yang manakah ALIF");
    auto* b = box("GameButton", {0, 0}, {10, 10})->addComponent<Button>();
    b->setInteractable(false);
    o = entry("Canvas/Fill");
    EXPECT_EQ(o["sprite"], "huruf_1");
    EXPECT_EQ(entry("Canvas/Title")["text"], "Yang manakah ALIF");
    EXPECT_EQ(entry("Canvas/GameButton")["interactable"], false);
}

TEST_F(WidgetsTest, NativeSizeComesFromTheSpriteCatalog) {
    sprites().add("angka_3", {180, 240});
    Image* img = image("pic", {10, 10}, {50, 50});
    RectTransform* rt = img->rectTransform();
    // Anchors set apart tie the rectangle to its parent's size. Native size has to be the sprite's
    // own on any parent, so the anchors are expected to meet at one point afterwards.
    rt->setAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    img->setSprite("angka_3");
    EXPECT_TRUE(img->drawable());
    img->setNativeSize();
    EXPECT_EQ(rt->size(), (Vec2{180, 240}));
    EXPECT_EQ(rt->anchorMax(), rt->anchorMin());
    // A backend can answer for names nobody added.
    int asked = 0;
    sprites().setResolver([&asked](const std::string& name) -> std::optional<Vec2> {
        ++asked;
        if (name == "bintang") return Vec2{64, 64};
        return std::nullopt;
    });
    img->setSprite("bintang");
    img->setNativeSize();
    EXPECT_EQ(rt->size(), (Vec2{64, 64}));
    // Both setting the sprite and taking its native size need the answer, yet the resolver runs
    // once.
    EXPECT_EQ(asked, 1);  // the answer is kept
    EXPECT_TRUE(sprites().has("angka_3"));
}

// Two images share one missing name, and the size and drawable queries look it up again; the
// warning is tied to the name, not to the image or the lookup.
TEST_F(WidgetsTest, AMissingSpriteDrawsNothingAndIsWarnedAboutOncePerName) {
    Image* a = image("a", {0, 0}, {50, 50});
    Image* b = image("b", {0, 0}, {50, 50});
    a->setSprite("no_such_sprite");
    b->setSprite("no_such_sprite");
    a->setNativeSize();
    EXPECT_FALSE(a->drawable());
    EXPECT_FALSE(b->drawable());
    // With no sprite size to take, the rectangle keeps the size it had.
    EXPECT_EQ(a->rectTransform()->size(), (Vec2{50, 50}));
    EXPECT_EQ(warningsContaining("no_such_sprite"), 1);
    b->setSprite("other_missing");
    EXPECT_EQ(warningsContaining("other_missing"), 1);
    // Drawing skips it: it is not handed to the renderer as drawable.
    int drawn = 0;
    e().service<Ui>().forEachGraphic([&drawn](const Ui::DrawItem& item) {
        if (auto* img = dynamic_cast<Image*>(&item.graphic); img && img->drawable()) ++drawn;
    });
    EXPECT_EQ(drawn, 0);
    // Added later, it is found.
    sprites().add("no_such_sprite", {8, 8});
    // The sprite is not set again here, so an earlier miss must not be remembered as final.
    EXPECT_TRUE(a->drawable());
    // An empty name is a plain rectangle, never a warning.
    a->setSprite("");
    EXPECT_TRUE(a->drawable());
    // One for each of the two missing names, and nothing more from the later lookups.
    EXPECT_EQ(warningsContaining("is missing"), 2);
}

// Made with createObject instead of createUiObject, the object has no rectangle to lay out or hit,
// so even the canvas centre finds nothing.
TEST_F(WidgetsTest, AGraphicOnAPlainTransformWarnsAndStaysOut) {
    GameObject* g = e().createObject("plain", canvas);
    g->addComponent<Image>();
    EXPECT_EQ(warningsContaining("needs a RectTransform"), 1);
    EXPECT_TRUE(hitNames({640, 360}).empty());
}

TEST_F(WidgetsTest, OnlyTheFirstGraphicOfAnObjectTakesPart) {
    GameObject* g = box("two", {0, 0}, {100, 100});
    Image* img = g->addComponent<Image>();
    Text* txt = g->addComponent<Text>();
    EXPECT_EQ(rectOf(g)->graphic(), img);
    EXPECT_EQ(warningsContaining("two graphics"), 1);
    img->setEnabled(false);
    EXPECT_EQ(rectOf(g)->graphic(), txt);
    img->setEnabled(true);
    // Enabling the image again does not win the place back: the text took it when the image was
    // disabled and keeps it. What counts is who holds the place, not who was added first.
    EXPECT_EQ(rectOf(g)->graphic(), txt);
}

TEST_F(WidgetsTest, TextKeepsItsSettings) {
    auto* t = createUiObject(e(), "t", canvas)->addComponent<Text>();
    t->setText("SIFR");
    t->setFontSize(48);
    t->setAlignment(TextAnchor::UpperRight);
    t->setColor({0.1f, 0.1f, 0.3f, 1});
    t->setFont("Andika");
    EXPECT_EQ(t->text(), "SIFR");
    EXPECT_EQ(t->fontSize(), 48);
    EXPECT_EQ(t->alignment(), TextAnchor::UpperRight);
    EXPECT_EQ(t->font(), "Andika");
    t->setFontSize(-3);
    // Sizes below 1 are raised to 1.
    EXPECT_EQ(t->fontSize(), 1);
    EXPECT_TRUE(t->raycastTarget());
}

// --- buttons ---

class ButtonTest : public WidgetsTest {
  protected:
    // The button covers x 100 to 300 and y 100 to 200, so its centre is (200, 150). The counting
    // listener is added first and so comes before those that tests add.
    void SetUp() override {
        img = image("PlayButton", {100, 100}, {200, 100});
        button = img->gameObject().addComponent<Button>();
        button->addListener([this] { ++clicks; });
    }
    Image* img = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnReleaseOverTheSameButton) {
    d.press({150, 150});
    d.frames(1);
    EXPECT_EQ(clicks, 0);  // not on the press
    d.move({250, 180});    // still over it
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 1);
    d.tap({200, 150});
    EXPECT_EQ(clicks, 2);
    // A press and release in one frame is a tap too.
    d.press({200, 150});
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, NoClickWhenTheReleaseIsElsewhere) {
    d.press({150, 150});
    d.frames(1);
    d.move({600, 600});
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 0);
    // Released over another button: neither clicks.
    int otherClicks = 0;
    auto* other = image("Other", {400, 100}, {100, 100})->gameObject().addComponent<Button>();
    other->addListener([&otherClicks] { ++otherClicks; });
    d.press({150, 150});
    d.frames(1);
    // Move and release fall in the same frame, so the release has to be judged at the new
    // position, which lies on the other button (x 400 to 500).
    d.move({450, 150});
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
    // Pressed elsewhere and released over the button: no click either.
    d.press({600, 600});
    d.frames(1);
    d.move({150, 150});
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 0);
    // Out and back in before the release clicks.
    d.press({150, 150});
    d.frames(1);
    d.move({600, 600});
    d.frames(1);
    d.move({160, 160});
    d.frames(1);
    d.release();
    d.frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ANonInteractableButtonTakesNoClicksAndShowsDimmed) {
    img->setColor({1, 0.5f, 0, 1});
    EXPECT_EQ(button->displayColor(), (Color{1, 0.5f, 0, 1}));
    button->setInteractable(false);
    d.tap({150, 150});
    EXPECT_EQ(clicks, 0);
    // A direct call obeys the same rule as a tap and reports whether the click was taken.
    EXPECT_FALSE(button->click());
    EXPECT_EQ(clicks, 0);
    // The tint multiplies the image's own colour channel by channel: red 1 × 0.78, green 0.5 ×
    // 0.78 = 0.39, alpha 1 × 0.5.
    const Color dim = button->displayColor();
    EXPECT_FLOAT_EQ(dim.a, 0.5f);
    EXPECT_FLOAT_EQ(dim.r, 0.78f);
    EXPECT_FLOAT_EQ(dim.g, 0.39f);
    EXPECT_EQ(img->displayColor(), dim);  // what the renderer draws
    // It still covers what lies under it.
    int underClicks = 0;
    auto* under = image("Under", {100, 100}, {200, 100});
    // Created last, it would lie in front of the button; index 0 puts it behind.
    under->gameObject().setSiblingIndex(0);
    under->gameObject().addComponent<Button>()->addListener([&underClicks] { ++underClicks; });
    d.tap({150, 150});
    EXPECT_EQ(underClicks, 0);

    button->setInteractable(true);
    EXPECT_EQ(button->displayColor(), (Color{1, 0.5f, 0, 1}));
    d.tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->click());
    EXPECT_EQ(clicks, 2);
}

// Pressed means held and over the button at once: sliding off clears it while the pointer is still
// down, and sliding back restores it.
TEST_F(ButtonTest, ShowsThePressedTintWhileHeldOverIt) {
    d.press({150, 150});
    d.frames(1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(img->displayColor().r, 0.78f);
    EXPECT_FLOAT_EQ(img->displayColor().a, 1);
    d.move({700, 700});
    d.frames(1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(img->displayColor(), Color::white());
    d.move({150, 150});
    d.frames(1);
    EXPECT_TRUE(button->isPressed());
    d.release();
    d.frames(1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(img->displayColor(), Color::white());
    // Without a transition the image keeps its own colour even while the button is held.
    button->setTransition(Transition::None);
    d.press({150, 150});
    d.frames(1);
    EXPECT_EQ(img->displayColor(), Color::white());
    d.release();
    d.frames(1);
}

TEST_F(ButtonTest, TapObjectAimsAtTheCentreOfTheRectangle) {
    EXPECT_EQ(d.centreOf("PlayButton"), (Vec2{200, 150}));
    EXPECT_TRUE(d.tapObject("PlayButton"));
    EXPECT_EQ(clicks, 1);
    // On another screen the centre follows the canvas.
    e().setScreenSize({1920, 1080});
    d.frames(1);
    // 1920 / 1280 and 1080 / 720 are both 1.5, so the centre (200, 150) moves to (300, 225).
    EXPECT_EQ(d.centreOf("PlayButton"), (Vec2{300, 225}));
    EXPECT_TRUE(d.tapObject("PlayButton"));
    EXPECT_EQ(clicks, 2);
}

// Switching off the component and switching off its object each block clicks, and undoing both
// brings them back with the listener still in place.
TEST_F(ButtonTest, InactiveOrDisabledButtonsTakeNoClicks) {
    button->setEnabled(false);
    d.tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    img->gameObject().setActive(false);
    d.tap({150, 150});
    EXPECT_EQ(clicks, 0);
    img->gameObject().setActive(true);
    d.tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// The label is the front hit but has no click handler of its own, so the click passes up to its
// parent, the button.
TEST_F(ButtonTest, AClickOnTheLabelReachesTheButton) {
    auto* label = createUiObject(e(), "Label", &img->gameObject())->addComponent<Text>();
    label->setText("Main");
    d.tap({200, 150});  // the label is in front
    EXPECT_EQ(hitNames({200, 150}).front(), "Label");
    EXPECT_EQ(clicks, 1);
}

// The second action empties the listener list and destroys the button while its click is still
// running. The run must not depend on either, or the third action would be lost. After the tap the
// test leaves img and button alone, as their object is gone.
TEST_F(ButtonTest, ActionsMayChangeTheSceneTheButtonAndTheListeners) {
    button->addListener([this] {
        button->removeAllListeners();
        e().destroy(&img->gameObject());
    });
    int third = 0;
    button->addListener([&third] { ++third; });
    d.tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(third, 1);  // every action of that click still runs
    d.tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

// A click handler that makes the first instance of a service inside the event system's frame
// step must not disturb the engine's service loop.
struct LateService : engine::Service {
    using Service::Service;
    // Shows from which frame on the engine steps the service.
    int frames = 0;
    void beginFrame() override { ++frames; }
};

TEST_F(ButtonTest, AClickMayCreateTheFirstInstanceOfAService) {
    button->addListener([this] { e().service<LateService>(); });
    d.tap({150, 150});
    EXPECT_EQ(clicks, 1);
    d.frames(2);
    // The same instance is returned here; a fresh one would read 0. Two frames after the tap give
    // exactly 2, so the service joins the loop after the frame that made it and is stepped once a
    // frame.
    EXPECT_EQ(e().service<LateService>().frames, 2);
}

}  // namespace
}  // namespace ui_test
