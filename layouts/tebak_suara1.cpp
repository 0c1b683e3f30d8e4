#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/menus/blink.h"
#include "game/quiz/tebak_suara_game_controller.h"
#include "layouts/common/banner_strip.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/rewards.h"
#include "layouts/common/state_end_event.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"
#include "layouts/tebak_suara.h"

namespace layouts {

namespace {

using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace palette = widgets::palette;

// A wrong answer: the card tray flashes coral three times and the cards shiver.
engine::AnimatorControllerPtr trayBlinkController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        AnimState idle{"Idle", 0, false, {}};
        // Over just before the next question comes, so the tray is calm again by then.
        AnimState blink{"Blink", 0.9f, false, {}};
        const engine::AnimValue calm = palette::white;
        const engine::AnimValue alarm = palette::coral;
        std::vector<AnimKey> colour;
        for (int i = 0; i < 3; ++i) {
            colour.push_back({i * 0.3f, calm});
            colour.push_back({i * 0.3f + 0.15f, alarm});
        }
        colour.push_back({0.9f, calm});
        blink.tracks.push_back(AnimTrack::keyed(AnimProperty::Color, "Panel", colour));
        std::vector<AnimKey> wobble;
        for (int i = 0; i < 3; ++i) {
            wobble.push_back({i * 0.3f, engine::Vec3{1, 1, 1}});
            wobble.push_back({i * 0.3f + 0.15f, engine::Vec3{0.94f, 0.94f, 1}});
        }
        wobble.push_back({0.9f, engine::Vec3{1, 1, 1}});
        blink.tracks.push_back(AnimTrack::keyed(AnimProperty::LocalScale, "Cards", wobble));
        ctl->states = {idle, blink};
        return ctl;
    }();
    return c;
}

using rewards::panel;
using widgets::boldText;

}  // namespace

void buildTebakSuaraScreen(engine::Engine& e, lumora::TebakSuaraQuiz* q,
                           std::vector<std::string> pool) {
    // The end box speaks the child's language; the screen is rebuilt for every question.
    const lumora::Root* root = lumora::Root::instance.get();
    const bool english = root && root->noBahasa == lumora::Root::kEnglish;

    // Upright: the counters under the corner's buttons, the question, and the four pictures
    // two by two.
    const bool upright = frame::upright(e);
    auto place = [upright](Vec2 wide, Vec2 tall) { return upright ? tall : wide; };
    GameObject* canvas = frame::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_hills");

    // Everything but the background keeps clear of the banner's strip.
    GameObject* stage = layouts::stage(e, canvas);

    // Top bar: back, the counters, help.
    frame::placeNav(widgets::button(e, canvas, "BackButton", "back", {0, 0}, {112, 112},
                                    engine::bind(q, &lumora::TebakSuaraQuiz::BackPress)),
                    0);
    // Upright, help takes the top right corner of the window.
    ui::Button* help =
        widgets::button(e, upright ? canvas : stage, "HelpButton", "help", {560, 290}, {112, 112},
                        engine::bind(q, &lumora::TebakSuaraQuiz::HelpPress));
    if (upright) frame::placeNav(help, 0, true);
    const float countersY = upright ? 440 : 292;
    const float countersX = upright ? 230 : 260;
    panel(e, stage, "Counters", {0, countersY}, {upright ? 690.f : 820.f, 100}, {1, 1, 1, 0.9f});
    q->benarShow = boldText(e, stage, "benarShow", "Benar : 0", {-countersX, countersY},
                            {upright ? 210.f : 280.f, 70}, 36, palette::grassText);
    q->lvShow = boldText(e, stage, "lvShow", "1/10", {0, countersY + 3}, {200, 80}, 52);
    q->salahShow = boldText(e, stage, "salahShow", "Salah : 0", {countersX, countersY},
                            {upright ? 210.f : 280.f, 70}, 36, palette::coralText);

    // The written question, with the speaker that asks it again.
    const Vec2 question = place({-40, 168}, {-62, 306});
    panel(e, stage, "Question", question, place({900, 116}, {566, 116}), {1, 1, 1, 0.95f});
    q->soalShow = boldText(e, stage, "soalShow", "", question + Vec2{0, 4},
                           place({860, 100}, {536, 100}), upright ? 34 : 54);
    widgets::button(e, stage, "TombolSpeakerQuestionButton", "speaker",
                    place({500, 168}, {290, 306}), {116, 116},
                    engine::bind(q, &lumora::TebakSuaraQuiz::TombolSpeakerQuestion));

    // The four picture buttons on a tray that blinks after a wrong answer.
    const Vec2 trayAt = place({0, -50}, {0, -150});
    const Vec2 traySize = place({1210, 300}, {680, 640});
    GameObject* tray = widgets::box(e, stage, "BlinkAnim", trayAt, traySize);
    panel(e, tray, "Panel", {0, 0}, traySize, {1, 1, 1, 0.85f});
    GameObject* cards = widgets::box(e, tray, "Cards", {0, 0}, traySize);
    auto* blink = tray->addComponent<engine::Animator>();
    blink->controller = trayBlinkController();
    q->BlinkAnim = blink;
    auto* reset = tray->addComponent<lumora::Blink>();
    reset->BlinkAnim = blink;
    auto* atEnd = tray->addComponent<StateEndEvent>();
    atEnd->animator = blink;
    atEnd->state = "Blink";
    atEnd->onEnd.push_back(engine::bind(reset, &lumora::Blink::resetBlink));
    for (int i = 0; i < 4; ++i) {
        ui::Button* b = widgets::button(
            e, cards, "klikObject" + std::to_string(i), "",
            place({-450.f + i * 300.f, 0}, {i % 2 == 0 ? -160.f : 160.f, i < 2 ? 150.f : -150.f}),
            {250, 250}, nullptr);
        b->gameObject().getComponent<ui::Image>()->setPreserveAspect(true);
        b->addListener(engine::bind(q, &lumora::TebakSuaraQuiz::TombolPress, b));
        q->klikObject.push_back(b);
        // The marks of a right and a wrong card: a thick frame and a badge at its corner.
        for (bool right : {true, false}) {
            GameObject* mark =
                widgets::fill(e, &b->gameObject(), right ? "RightMark" : "WrongMark");
            ui::Image* ring = mark->addComponent<ui::Image>();
            ring->setSprite("card_ring");
            ring->setColor(right ? palette::grassText : palette::coralText);
            ring->setRaycastTarget(false);
            widgets::image(e, mark, "Badge", right ? "yes" : "close", {104, 104}, {84, 84});
            mark->setActive(false);
            (right ? q->rightMark : q->wrongMark).emplace_back(mark);
        }
    }

    // The cover that takes every tap once a question is answered.
    GameObject* cover = widgets::box(e, stage, "Penutup", trayAt, traySize);
    auto* veil = cover->addComponent<ui::Image>();
    veil->setColor({1, 1, 1, 0});
    veil->setRaycastTarget(true);
    q->Penutup = cover;

    // Praise after a right answer, over the question it answers, clear of the cards.
    q->AnimBox = rewards::praiseBand(e, stage, question, place({900, 116}, {566, 116}), english);

    // The end box: stars, score, best score, mistakes, again or home.
    const rewards::EndBox end = rewards::endBox(
        e, canvas, english, engine::bind(q, &lumora::TebakSuaraQuiz::EndBoxContinuePress),
        engine::bind(q, &lumora::TebakSuaraQuiz::EndBoxMenuPress));
    q->Bintang = end.stars;
    q->EndScore = end.score;
    q->EndBest = end.best;
    q->scoreShow = widgets::text(e, end.panel, "scoreShow", "Kesalahan : 0", {0, -90}, {500, 40},
                                 32, palette::coralText);
    q->EndBox = end.box;

    q->jawabanGambar = std::move(pool);
}

void defineTebakSuara1(engine::SceneRegistry& scenes) {
    scenes.define("GameTebakSuara1", [](engine::Engine& e) {
        addPersistentObjects(e);
        auto* q = e.createObject("TebakSuaraGameController")
                      ->addComponent<lumora::TebakSuaraGameController>();
        // The thirty letters, then the first three again as the last letters' extra options.
        std::vector<std::string> pool;
        for (int k = 1; k <= 30; ++k) pool.push_back("huruf_" + std::to_string(k));
        for (int k = 1; k <= 3; ++k) pool.push_back("huruf_" + std::to_string(k));
        buildTebakSuaraScreen(e, q, std::move(pool));
    });
}

}  // namespace layouts
