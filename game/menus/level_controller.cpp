/*
 * Numbers the level buttons by their position, locks those past kOpenLevels, and turns a press
 * into a scene load. The label written in start is also the data levelPress reads back, so its
 * text must remain a plain number. The chosen level goes into Root before the fade is requested.
 */
#include "game/menus/level_controller.h"

#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

namespace {

engine::ui::Text* firstText(engine::ui::Button* b) {
    return b->gameObject().getComponentInChildren<engine::ui::Text>(true);
}

}  // namespace

void LevelController::start() {
    if (Root* root = menu_steps::root(engine())) root->stopSfx();
    if (levelIcons.size() < 2)
        engine().log().warning("LevelController: the locked and open pictures are not both set");
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        engine::ui::Button* b = levelButtons[i].get();
        if (!b) {
            engine().log().warning("LevelController: level button " + std::to_string(i) +
                                   " is missing");
            // A missing button still uses up its number, so the later buttons keep theirs.
            continue;
        }
        const int n = static_cast<int>(i) + 1;
        auto* image = b->gameObject().getComponent<engine::ui::Image>();
        engine::ui::Text* label = firstText(b);
        // Every button first gets the open picture, and locked ones are overwritten below. With
        // kOpenLevels at 3, index 2 becomes level 3 and stays open, while index 3 becomes level 4
        // and is locked.
        if (image && levelIcons.size() > 1) image->setSprite(levelIcons[1]);
        if (label) label->setText(std::to_string(n));
        if (n > kOpenLevels) {
            b->setInteractable(false);
            if (image && !levelIcons.empty()) image->setSprite(levelIcons[0]);
            // Zero alpha hides the number, but the label keeps its text.
            if (label) label->setColor({0, 0, 0, 0});
        }
    }
}

void LevelController::levelPress(engine::ui::Button* btn) {
    // The pointer is only compared here, so a button outside the list is rejected before anything
    // is read from it.
    const bool known = btn && std::any_of(levelButtons.begin(), levelButtons.end(),
                                          [btn](const auto& r) { return r.get() == btn; });
    engine::ui::Text* label = known ? firstText(btn) : nullptr;
    int level = 0;
    if (label) {
        const std::string& s = label->text();
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), level);
        // The whole label must be a number: "3" passes, while "3a" stops early and an empty label
        // gives an error. Clearing the local pointer marks the failure and leaves the label itself
        // untouched.
        if (ec != std::errc{} || end != s.data() + s.size()) label = nullptr;
    }
    if (!label) {
        engine().log().warning("LevelController: the pressed button carries no level number");
        return;
    }
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->playSfx("button");
    root->ChangeMusic(1);
    root->tingkat = level;
    // The scene name takes the label's text, not the parsed number: "3" gives "Game3", but "03"
    // would give level 3 and "Game03".
    menu_steps::fadeTo(engine(), "Game" + label->text());
}

void LevelController::BackPress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->playSfx("button");
    menu_steps::fadeTo(engine(), "Menu");
}

}  // namespace lumora
