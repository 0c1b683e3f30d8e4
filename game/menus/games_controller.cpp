/*
 * Announces the choice of activity in the current language, resets shared state on entry, and
 * sends the activity buttons through startActivity. The table kActivities decides what is set in
 * Root for each scene. Buttons and PrepareActivity look it up with the same function, but
 * PrepareActivity leaves out the button sound, the fade and the advertisement counter.
 */
#include "game/menus/games_controller.h"

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/menus/menu_steps.h"

namespace lumora {

void GamesController::start() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    // Comes before the spoken prompt so that the stop applies to earlier sounds and not to the
    // prompt. A language value other than the two below gets no prompt.
    root->stopSfx();
    if (root->noBahasa == Root::kIndonesian)
        root->playSfx("pilih permainan");
    else if (root->noBahasa == Root::kEnglish)
        root->playSfx("pilih permainan2");
    root->NormalizeVar();
    menu_steps::discardShapeCatalogue(engine());
    root->hideBannerAd();
    root->InterAdsCounterShow();
}

void GamesController::update() {
    if (Root* root = Root::instance.get()) root->AndroidBackPress(Root::kBackToMenu);
}

namespace {

struct Activity {
    const char* scene;
    const char* jenisMenulis;  // nullptr: unchanged
    // Because zero means none, Root's order constants must be nonzero for their rows to take
    // effect.
    int randomKind;            // 0: the activity needs no question order
};

// Each activity of the hub, and the tracing screens, which the albums open.
constexpr Activity kActivities[] = {
    {"Intro1", nullptr, 0},
    {"Intro2", nullptr, 0},
    {"PilihHuruf", "huruf", Root::kLetterOrder},
    {"PilihAngka", "angka", Root::kNumberOrder},
    {"MenulisHuruf", "huruf", Root::kLetterOrder},
    {"MenulisAngka", "angka", Root::kNumberOrder},
    {"GameTebakSuara1", nullptr, Root::kLetterOrder},
    {"GameTebakSuara2", nullptr, Root::kNumberOrder},
    {"GameJigsaw1", nullptr, Root::kLetterOrder},
    {"GameJigsaw2", nullptr, Root::kNumberOrder},
};

// Compares the text, not the pointers. The result points into the static table, so it stays valid;
// null means the scene has no row.
const Activity* find(const std::string& scene) {
    for (const Activity& a : kActivities)
        if (scene == a.scene) return &a;
    return nullptr;
}

}  // namespace

// The lookup precedes every write, which keeps Root unchanged when the result is false. For
// "MenulisAngka" it sets jenisMenulis to "angka", asks for the number order, selects music 1 and
// returns true.
bool GamesController::PrepareActivity(Root& root, const std::string& scene) {
    const Activity* a = find(scene);
    if (!a) return false;
    if (a->jenisMenulis) root.jenisMenulis = a->jenisMenulis;
    if (a->randomKind != 0) root.RandomGenerator(a->randomKind);
    root.ChangeMusic(1);
    return true;
}

// A name without a row stops here, before any sound or fade. For "Intro1" the row holds nullptr
// and 0, so jenisMenulis and the question order stay as they were, while the music and the
// advertisement counter still change.
void GamesController::startActivity(const char* scene) {
    Root* root = menu_steps::root(engine());
    const Activity* a = find(scene);
    if (!root || !a) return;
    // All of it is in place before the fader loads the activity a second later.
    root->playSfx("button");
    if (a->jenisMenulis) root->jenisMenulis = a->jenisMenulis;
    menu_steps::fadeTo(engine(), scene);
    if (a->randomKind != 0) root->RandomGenerator(a->randomKind);
    root->ChangeMusic(1);
    root->InterAdsCounterIncrease();
}

void GamesController::Intro1Press() {
    startActivity("Intro1");
}
void GamesController::Intro2Press() {
    startActivity("Intro2");
}
void GamesController::Menulis1Press() {
    startActivity("PilihHuruf");
}
void GamesController::Menulis2Press() {
    startActivity("PilihAngka");
}
void GamesController::Suara1Press() {
    startActivity("GameTebakSuara1");
}
void GamesController::Suara2Press() {
    startActivity("GameTebakSuara2");
}
void GamesController::Puzzle1Press() {
    startActivity("GameJigsaw1");
}
void GamesController::Puzzle2Press() {
    startActivity("GameJigsaw2");
}

void GamesController::HomePress() {
    Root* root = menu_steps::root(engine());
    if (!root) return;
    root->playSfx("button");
    menu_steps::fadeTo(engine(), "Menu");
}

}  // namespace lumora
