/*
 * Walks through a list of items, with `no` as the current index. A move changes `no`, refreshes
 * text and picture, speaks the name, recolours the strip and lights or dims the end buttons. Back
 * and Next also glide the strip, while a press on the strip itself leaves it where it is.
 * Pictures, names, strip positions and strip buttons are separate lists, so an index valid in one
 * is still checked against the others. Root and the fader may be absent, and their steps are then
 * skipped.
 */
#include "game/intro/intro_browser.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/root.h"
#include "game/core/scene_fader.h"
#include "game/intro/scroll_rect_snap.h"

namespace lumora {

namespace {

bool inside(int i, std::size_t size) {
    return i >= 0 && static_cast<std::size_t>(i) < size;
}

engine::ui::Image* imageOf(engine::ui::Button* btn) {
    return btn ? btn->getComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

void IntroBrowser::start() {
    Root* root = Root::instance.get();
    if (!root) engine().log().warning(gameObject().name() + ": no Root on this screen");
    if (root) root->stopSfx();
    // Shown silently and spoken further down: speakCurrent() checks only the name list, so an item
    // without a picture is still heard.
    showItem(false);
    dim(BackBtn.get());
    SetActiveScrollButton();
    speakCurrent();
    if (root) root->showBannerAd();
}

void IntroBrowser::update() {
    if (Root* root = Root::instance.get()) root->AndroidBackPress(Root::kBackToHub);
}

void IntroBrowser::showItem(bool spoken) {
    // Both lists are tested before the screen changes, because label() may index the names
    // unchecked, as the letter browser does.
    if (!inside(no, GambarIntro.size()) || !inside(no, kumpulanNama.size())) {
        engine().log().warning("Intro: no picture or name for item " + std::to_string(no));
        return;
    }
    if (engine::ui::Text* t = namaShow.get()) t->setText(label(no));
    if (engine::GameObject* g = GambarShow.get())
        if (auto* img = g->getComponentInChildren<engine::ui::Image>())
            img->setSprite(GambarIntro[static_cast<std::size_t>(no)]);
    if (spoken) speakCurrent();
}

void IntroBrowser::speakCurrent() {
    if (inside(no, kumpulanNama.size())) speak(kumpulanNama[static_cast<std::size_t>(no)]);
}

void IntroBrowser::light(engine::ui::Button* btn) {
    if (!btn) return;
    SetButtonAlpha(btn, 1);
    btn->setInteractable(true);
}

void IntroBrowser::dim(engine::ui::Button* btn) {
    if (!btn) return;
    SetButtonAlpha(btn, 0.5f);
    btn->setInteractable(false);
}

void IntroBrowser::glideStripToCurrent() {
    // The table runs against the item order. With 11 pictures and the number table, item 0 reads
    // entry 11 (position 1) and item 10 reads entry 1 (position 0).
    const int entry = itemCount() - no;
    if (!inside(entry, posisiObjekDalamScroll.size())) {
        engine().log().warning("Intro: no strip position for item " + std::to_string(no));
        return;
    }
    engine::GameObject* view = ScrollView.get();
    ScrollRectSnap* snap = view ? view->getComponent<ScrollRectSnap>() : nullptr;
    if (!snap) {
        engine().log().warning("Intro: the strip has no snapping scroller");
        return;
    }
    snap->SnapToSelectedIndex(posisiObjekDalamScroll[static_cast<std::size_t>(entry)]);
}

void IntroBrowser::BackPress() {
    if (Root* root = Root::instance.get()) root->playSfx("button");
    if (no >= 1) {
        if (NextBtn && !NextBtn->interactable()) light(NextBtn.get());
        no = no - 1;
        showItem(true);
    }
    if (no == 0) dim(BackBtn.get());
    glideStripToCurrent();
    SetActiveScrollButton();
    // Logs the index counted from the other end: item 0 of 11 gives 10.
    engine().log().info(std::to_string(itemCount() - no - 1));
}

void IntroBrowser::NextPress() {
    if (Root* root = Root::instance.get()) root->playSfx("button");
    if (no < itemCount() - 1) {
        if (BackBtn && !BackBtn->interactable()) light(BackBtn.get());
        no = no + 1;
        showItem(true);
    }
    // True on the last item: with 11 items, `no` = 10 is above 9.
    if (no > itemCount() - 2) dim(NextBtn.get());
    glideStripToCurrent();
    SetActiveScrollButton();
    engine().log().info(std::to_string(itemCount() - no - 1));
}

void IntroBrowser::ButtonInsideScrollPress(int nomor) {
    if (!inside(nomor, GambarIntro.size())) {
        engine().log().warning("Intro: no item " + std::to_string(nomor));
        return;
    }
    // A jump can leave one end and land on the other, so both buttons are reconsidered: first
    // relit where a move is possible, then dimmed at an end. A list of one item dims both.
    no = nomor;
    showItem(true);
    if (no > 0 && BackBtn && !BackBtn->interactable()) light(BackBtn.get());
    if (no < itemCount() - 1 && NextBtn && !NextBtn->interactable()) light(NextBtn.get());
    if (no == 0) dim(BackBtn.get());
    if (no > itemCount() - 2) dim(NextBtn.get());
    SetActiveScrollButton();
}

void IntroBrowser::SpeakerPress() {
    speakCurrent();
}

void IntroBrowser::HomePress() {
    Root* root = Root::instance.get();
    if (root) {
        root->playSfx("button");
        root->NormalizeVar();
    }
    if (SceneFader* fader = SceneFader::instance.get()) fader->LoadLevel("PilihPermainan");
    // LoadLevel() returns before the hub is loaded, so the music changes during the fade; it also
    // changes when there is no fader.
    if (root) root->ChangeMusic(0);
}

void IntroBrowser::SetActiveScrollButton() {
    // Whitening the whole strip first means the previously red button need not be remembered.
    for (const auto& b : ButtonScroll)
        if (engine::ui::Image* img = imageOf(b.get())) img->setColor({1, 1, 1, 1});
    if (!inside(no, ButtonScroll.size())) {
        engine().log().warning("Intro: no strip button for item " + std::to_string(no));
        return;
    }
    if (engine::ui::Image* img = imageOf(ButtonScroll[static_cast<std::size_t>(no)].get()))
        img->setColor({1, 0, 0, 1});
}

void IntroBrowser::SetButtonAlpha(engine::ui::Button* btn, float alphaValue) {
    if (engine::ui::Image* img = imageOf(btn)) {
        // The colour is read back and only its alpha replaced, so the button keeps its tint.
        engine::Color c = img->color();
        c.a = alphaValue;
        img->setColor(c);
    }
}

}  // namespace lumora
