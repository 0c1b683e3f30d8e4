/*
 * Builds the rewards of a level: a praise panel with stars, and an end box with three stars,
 * scores and two buttons. Both are object trees with an Animator on a parent object, and both are
 * handed back inactive, so the caller chooses when to show them. The animation tracks find their
 * targets by child path, so the object names given here and the paths in the controllers have to
 * change together. `EndBox` carries the pointers through which the caller fills in the scores and
 * starts the stars.
 */
#include "layouts/common/rewards.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace layouts::rewards {

namespace {

using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::boldText;

// "BintangN" lights the first N stars, each bouncing in after the one before.
engine::AnimatorControllerPtr starsController() {
    // Built on first use and shared by later end boxes. It defines no transitions, so a star state
    // is entered by its name through `EndBox::stars`, not by setting a parameter.
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        ctl->states.push_back(AnimState{"Idle", 0, false, {}});
        for (int n = 1; n <= 3; ++n) {
            AnimState s{"Bintang" + std::to_string(n), 0, false, {}};
            for (int i = 0; i < n; ++i) {
                // Stars start 0.3 s apart after a pause of 0.3 s. For n = 3 they light at 0.3, 0.6
                // and 0.9 s; each takes 0.35 s to settle, so the last is at rest at 1.25 s.
                const float at = 0.3f + i * 0.3f;
                const std::string on = "Star" + std::to_string(i + 1) + "/On";
                // The star is switched on at the time of its first scale key, so it appears small
                // and not at full size for a moment.
                s.tracks.push_back(AnimTrack::setActive(true, at, on));
                s.tracks.push_back(AnimTrack::keyed(AnimProperty::LocalScale, on,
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

engine::AnimatorControllerPtr praiseController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        // The last key, at 0.35 s, lies within the state's 0.4 s, so the panel is back at scale 1
        // before the state ends.
        AnimState pop{"Pop", 0.4f, false, {}};
        pop.tracks.push_back(AnimTrack::keyed(AnimProperty::LocalScale, "Panel",
                                              {{0, engine::Vec3{0.5f, 0.5f, 1}},
                                               {0.22f, engine::Vec3{1.1f, 1.1f, 1}},
                                               {0.35f, engine::Vec3{1, 1, 1}}}));
        ctl->states = {pop};
        return ctl;
    }();
    return c;
}

}  // namespace

// The tint is optional in the header. The "panel" art has a registered border, so `widgets::image`
// slices it and its corners keep their shape at any size.
ui::Image* panel(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 pos,
                 Vec2 size, engine::Color tint) {
    return widgets::image(e, parent, name, "panel", pos, size, tint);
}

GameObject* praiseBox(engine::Engine& e, GameObject* parent, Vec2 pos, Vec2 size, bool english,
                      Vec2 panelAt) {
    GameObject* praise = widgets::box(e, parent, "AnimBox", pos, size);
    GameObject* praisePanel = &panel(e, praise, "Panel", panelAt, {560, 320})->gameObject();
    widgets::image(e, praisePanel, "BigStar", "star_on", {0, 30}, {200, 200});
    widgets::image(e, praisePanel, "LeftStar", "star_on", {-190, -40}, {110, 110});
    widgets::image(e, praisePanel, "RightStar", "star_on", {190, -40}, {110, 110});
    boldText(e, praisePanel, "Label", english ? "Great!" : "Hebat!", {0, -110}, {480, 70}, 52,
             palette::grassText);
    // The Animator belongs on the holder, since its track names "Panel" as a child path.
    praise->addComponent<engine::Animator>()->controller = praiseController();
    praise->setActive(false);
    return praise;
}

// The buttons stand 52 above the panel's bottom edge, under a line of mistakes (at y -90)
// that the quiz adds; the panel stays clear of the banner's strip at 1280 x 720.
EndBox endBox(engine::Engine& e, GameObject* parent, bool english, std::function<void()> onContinue,
              std::function<void()> onMenu) {
    EndBox out;
    out.box = widgets::dialog(e, parent, "EndBox", {720, 560}, &out.panel);
    GameObject* endPanel = out.panel;
    boldText(e, endPanel, "Title", english ? "Well done!" : "Selesai!", {0, 220}, {600, 80}, 52,
             palette::white);
    GameObject* stars = widgets::box(e, endPanel, "Bintang", {0, 96}, {480, 150});
    for (int i = 0; i < 3; ++i) {
        // The middle star is larger and stands higher. Centres at x = -150, 0 and 150 with sizes
        // 116, 140 and 116 leave gaps of 22 between neighbours.
        const float size = i == 1 ? 140.f : 116.f;
        const Vec2 at{-150.f + i * 150.f, i == 1 ? 14.f : -4.f};
        ui::Image* off =
            widgets::image(e, stars, "Star" + std::to_string(i + 1), "star_off", at, {size, size});
        // The lit star is a child filling the dark one, so it can bounce while the dark star stays
        // still beneath it.
        GameObject* on = widgets::fill(e, &off->gameObject(), "On");
        auto* onImg = on->addComponent<ui::Image>();
        onImg->setSprite("star_on");
        onImg->setRaycastTarget(false);
        on->setActive(false);
    }
    out.stars = stars->addComponent<engine::Animator>();
    out.stars->controller = starsController();
    boldText(e, endPanel, "ScoreLabel", english ? "Score :" : "Skor :", {-130, 10}, {260, 60}, 44,
             palette::navy, ui::TextAnchor::MiddleRight);
    out.score = boldText(e, endPanel, "EndScore", " 0", {110, 10}, {200, 60}, 48,
                         palette::violetText, ui::TextAnchor::MiddleLeft);
    boldText(e, endPanel, "BestLabel", english ? "Best :" : "Terbaik :", {-130, -38}, {260, 56}, 38,
             palette::navy, ui::TextAnchor::MiddleRight);
    out.best = boldText(e, endPanel, "EndBest", " 0", {110, -38}, {200, 56}, 40,
                        palette::violetText, ui::TextAnchor::MiddleLeft);
    widgets::button(e, endPanel, "EndBoxContinueButton", "reset", {-110, -172}, {112, 112},
                    std::move(onContinue));
    widgets::button(e, endPanel, "EndBoxMenuButton", "home", {110, -172}, {112, 112},
                    std::move(onMenu));
    // Hidden only once the whole tree is built; the caller activates the box to open it.
    out.box->setActive(false);
    return out;
}

}  // namespace layouts::rewards
