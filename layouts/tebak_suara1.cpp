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
#include "layouts/common/persistent.h"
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

AnimTrack keyed(AnimProperty p, std::string target, std::vector<AnimKey> keys,
                engine::Ease ease = engine::Ease::EaseOut) {
    AnimTrack t;
    t.target = std::move(target);
    t.property = p;
    t.ease = ease;
    t.keys = std::move(keys);
    return t;
}

// A wrong answer: the card tray flashes coral three times and the cards shiver.
engine::AnimatorControllerPtr blinkController() {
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
        blink.tracks.push_back(keyed(AnimProperty::Color, "Panel", colour));
        std::vector<AnimKey> wobble;
        for (int i = 0; i < 3; ++i) {
            wobble.push_back({i * 0.3f, engine::Vec3{1, 1, 1}});
            wobble.push_back({i * 0.3f + 0.15f, engine::Vec3{0.94f, 0.94f, 1}});
        }
        wobble.push_back({0.9f, engine::Vec3{1, 1, 1}});
        blink.tracks.push_back(keyed(AnimProperty::LocalScale, "Cards", wobble));
        ctl->states = {idle, blink};
        return ctl;
    }();
    return c;
}

// The end box's stars: "BintangN" lights the first N, each bouncing in after the one before.
engine::AnimatorControllerPtr starsController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->states.push_back(AnimState{"Idle", 0, false, {}});
        for (int n = 1; n <= 3; ++n) {
            AnimState s{"Bintang" + std::to_string(n), 0, false, {}};
            for (int i = 0; i < n; ++i) {
                const float at = 0.3f + i * 0.3f;
                const std::string on = "Star" + std::to_string(i + 1) + "/On";
                s.tracks.push_back(AnimTrack::setActive(true, at, on));
                s.tracks.push_back(keyed(AnimProperty::LocalScale, on,
                                         {{at, engine::Vec3{0.2f, 0.2f, 1}},
                                          {at + 0.2f, engine::Vec3{1.25f, 1.25f, 1}},
                                          {at + 0.35f, engine::Vec3{1, 1, 1}}}));
            }
            ctl->states.push_back(std::move(s));
        }
        return ctl;
    }();
    return c;
}

// A right answer: the praise box swells in.
engine::AnimatorControllerPtr praiseController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        AnimState pop{"Pop", 0.4f, false, {}};
        pop.tracks.push_back(keyed(AnimProperty::LocalScale, "Panel",
                                   {{0, engine::Vec3{0.5f, 0.5f, 1}},
                                    {0.22f, engine::Vec3{1.1f, 1.1f, 1}},
                                    {0.35f, engine::Vec3{1, 1, 1}}}));
        ctl->states = {pop};
        return ctl;
    }();
    return c;
}

ui::Text* boldText(engine::Engine& e, GameObject* parent, const std::string& name,
                   const std::string& str, Vec2 pos, Vec2 size, int px,
                   engine::Color color = palette::navy,
                   ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    ui::Text* t = widgets::text(e, parent, name, str, pos, size, px, color, align);
    t->setFont("Andika-Bold");
    return t;
}

ui::Image* panel(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                 Vec2 size, engine::Color tint = palette::white) {
    return widgets::image(e, parent, name, "panel", pos, size, tint);
}

}  // namespace

void buildTebakSuaraScreen(engine::Engine& e, lumora::TebakSuaraQuiz* q,
                           std::vector<std::string> pool) {
    // The end box speaks the child's language; the screen is rebuilt for every question.
    const lumora::Root* root = lumora::Root::instance.get();
    const bool english = root && root->noBahasa == 2;

    GameObject* canvas = widgets::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_hills");

    // Top bar: back, the counters, help.
    widgets::button(e, canvas, "BackButton", "back", {-560, 290}, {112, 112},
                    engine::bind(q, &lumora::TebakSuaraQuiz::BackPress));
    widgets::button(e, canvas, "HelpButton", "help", {560, 290}, {112, 112},
                    engine::bind(q, &lumora::TebakSuaraQuiz::HelpPress));
    panel(e, canvas, "Counters", {0, 292}, {820, 100}, {1, 1, 1, 0.9f});
    q->benarShow = boldText(e, canvas, "benarShow", "Benar : 0", {-260, 292}, {280, 70}, 36,
                            palette::grassText);
    q->lvShow = boldText(e, canvas, "lvShow", "1/10", {0, 292}, {200, 80}, 52);
    q->salahShow = boldText(e, canvas, "salahShow", "Salah : 0", {260, 292}, {280, 70}, 36,
                            palette::coralText);

    // The written question, with the speaker that asks it again.
    panel(e, canvas, "Question", {-40, 168}, {900, 116}, {1, 1, 1, 0.95f});
    q->soalShow = boldText(e, canvas, "soalShow", "", {-40, 168}, {860, 100}, 54);
    widgets::button(e, canvas, "TombolSpeakerQuestionButton", "speaker", {500, 168}, {116, 116},
                    engine::bind(q, &lumora::TebakSuaraQuiz::TombolSpeakerQuestion));

    // The four picture buttons on a tray that blinks after a wrong answer.
    GameObject* tray = widgets::box(e, canvas, "BlinkAnim", {0, -50}, {1210, 300});
    panel(e, tray, "Panel", {0, 0}, {1210, 300}, {1, 1, 1, 0.85f});
    GameObject* cards = widgets::box(e, tray, "Cards", {0, 0}, {1210, 300});
    auto* blink = tray->addComponent<engine::Animator>();
    blink->controller = blinkController();
    q->BlinkAnim = blink;
    auto* reset = tray->addComponent<lumora::Blink>();
    reset->BlinkAnim = blink;
    auto* atEnd = tray->addComponent<StateEndEvent>();
    atEnd->animator = blink;
    atEnd->state = "Blink";
    atEnd->onEnd.push_back(engine::bind(reset, &lumora::Blink::resetBlink));
    for (int i = 0; i < 4; ++i) {
        ui::Button* b = widgets::button(e, cards, "klikObject" + std::to_string(i), "",
                                        {-450.f + i * 300.f, 0}, {250, 250}, nullptr);
        b->gameObject().getComponent<ui::Image>()->setPreserveAspect(true);
        b->addListener(engine::bind(q, &lumora::TebakSuaraQuiz::TombolPress, b));
        q->klikObject.push_back(b);
    }

    // The cover that takes every tap once a question is answered.
    GameObject* cover = widgets::box(e, canvas, "Penutup", {0, -50}, {1210, 300});
    auto* veil = cover->addComponent<ui::Image>();
    veil->setColor({1, 1, 1, 0});
    veil->setRaycastTarget(true);
    q->Penutup = cover;

    // Praise after a right answer.
    GameObject* praise = widgets::box(e, canvas, "AnimBox", {0, -50}, {560, 320});
    GameObject* praisePanel = &panel(e, praise, "Panel", {0, 0}, {560, 320})->gameObject();
    widgets::image(e, praisePanel, "BigStar", "star_on", {0, 30}, {200, 200});
    widgets::image(e, praisePanel, "LeftStar", "star_on", {-190, -40}, {110, 110});
    widgets::image(e, praisePanel, "RightStar", "star_on", {190, -40}, {110, 110});
    boldText(e, praisePanel, "Label", english ? "Great!" : "Hebat!", {0, -110}, {480, 70}, 52,
             palette::grass);
    praise->addComponent<engine::Animator>()->controller = praiseController();
    praise->setActive(false);
    q->AnimBox = praise;

    // The end box: stars, score, best score, mistakes, again or home.
    GameObject* endPanel = nullptr;
    GameObject* end = widgets::dialog(e, canvas, "EndBox", {720, 600}, &endPanel);
    boldText(e, endPanel, "Title", english ? "Well done!" : "Selesai!", {0, 240}, {600, 80}, 52,
             palette::white);
    GameObject* stars = widgets::box(e, endPanel, "Bintang", {0, 112}, {480, 150});
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 140.f : 116.f;
        const Vec2 at{-150.f + i * 150.f, i == 1 ? 14.f : -4.f};
        ui::Image* off =
            widgets::image(e, stars, "Star" + std::to_string(i + 1), "star_off", at, {size, size});
        GameObject* on = widgets::fill(e, &off->gameObject(), "On");
        auto* onImg = on->addComponent<ui::Image>();
        onImg->setSprite("star_on");
        onImg->setRaycastTarget(false);
        on->setActive(false);
    }
    auto* starAnim = stars->addComponent<engine::Animator>();
    starAnim->controller = starsController();
    q->Bintang = starAnim;
    boldText(e, endPanel, "ScoreLabel", english ? "Score :" : "Skor :", {-130, 22}, {260, 60}, 44,
             palette::navy, ui::TextAnchor::MiddleRight);
    q->EndScore = boldText(e, endPanel, "EndScore", " 0", {110, 22}, {200, 60}, 48, palette::violet,
                           ui::TextAnchor::MiddleLeft);
    boldText(e, endPanel, "BestLabel", english ? "Best :" : "Terbaik :", {-130, -30}, {260, 56}, 38,
             palette::navy, ui::TextAnchor::MiddleRight);
    q->EndBest = boldText(e, endPanel, "EndBest", " 0", {110, -30}, {200, 56}, 40, palette::violet,
                          ui::TextAnchor::MiddleLeft);
    q->scoreShow = widgets::text(e, endPanel, "scoreShow", "Kesalahan : 0", {0, -86}, {500, 44}, 32,
                                 palette::coral);
    widgets::button(e, endPanel, "EndBoxContinueButton", "reset", {-110, -180}, {112, 112},
                    engine::bind(q, &lumora::TebakSuaraQuiz::EndBoxContinuePress));
    widgets::button(e, endPanel, "EndBoxMenuButton", "home", {110, -180}, {112, 112},
                    engine::bind(q, &lumora::TebakSuaraQuiz::EndBoxMenuPress));
    end->setActive(false);
    q->EndBox = end;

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
