/*
 * Handles the button events of the screens: scene changes, moving between shapes, pencil choice,
 * resets and quitting. Tracing actions are passed to the current GameManager and are dropped with
 * a warning when there is none. Resetting a half-traced shape takes two events: ResetShape stops
 * the controller and opens the dialog, and ResetConfirmDialogEvent acts on the answer and starts
 * the controller again.
 */
#include "game/tracing/progress/ui_events.h"

#include "engine/core/engine.h"
#include "game/core/root.h"
#include "game/core/scene_loader.h"
#include "game/tracing/play/dialog.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/play/pencil.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/progress/data_manager.h"

namespace lumora {

// AlbumShapeEvent and PointerButtonEvent belong to the album and are defined with it.

engine::Ref<UIEvents> UIEvents::instance;

namespace {
GameManager* gameManager(engine::Engine& engine) {
    GameManager* g = GameManager::instance.get();
    if (!g) engine.log().warning("No tracing controller for this button");
    return g;
}
}  // namespace

void UIEvents::awake() {
    // The first component to wake stays the shared instance; a later one does not replace it.
    if (!instance) instance = this;
}

void UIEvents::LoadGameScene() {
    startRoutine(SceneLoader::LoadSceneAsync(engine(), GameName));
}

void UIEvents::LoadAlbumScene() {
    // The button and the back key in one frame: the first already left with the catalogue.
    if (engine().loadPending()) return;
    // The catalogue is destroyed before the selection scene is loaded, and the check above keeps a
    // second press from starting another load.
    if (const Root* root = Root::instance.get())
        if (engine::GameObject* catalogue = root->shapeManager.get()) engine().destroy(catalogue);
    startRoutine(SceneLoader::LoadSceneAsync(engine(), SelectionName));
}

void UIEvents::WriteFromMemoryPress() {
    // The catalogue stays: the writing screen writes the same shape of it.
    startRoutine(SceneLoader::LoadSceneAsync(engine(), WriteName));
}

void UIEvents::NextClickEvent() {
    if (GameManager* g = gameManager(engine())) g->NextShape();
}

void UIEvents::PreviousClickEvent() {
    if (GameManager* g = gameManager(engine())) g->PreviousShape();
}

void UIEvents::SpeechClickEvent() {
    if (GameManager* g = gameManager(engine())) g->Spell();
}

void UIEvents::ResetShape() {
    GameManager* g = gameManager(engine());
    if (!g) return;
    // A completed shape is reset at once, without the dialog.
    if (g->shape && g->shape->completed) {
        g->ResetShape();
        return;
    }
    // Nothing traced yet: nothing to ask about.
    if (!g->shape || g->shape->IsBlank()) return;
    // The controller stays disabled while the question is open; ResetConfirmDialogEvent enables it
    // again after either answer.
    g->DisableGameManager();
    if (engine::GameObject* d = engine().find("ResetConfirmDialog"))
        if (auto* dialog = d->getComponent<Dialog>()) dialog->Show();
}

void UIEvents::PencilClickEvent(Pencil* pencil) {
    if (!pencil) return;
    GameManager* g = gameManager(engine());
    if (!g) return;
    // The old pencil is deselected before the new one is selected, so tapping the current pencil
    // again leaves it selected.
    if (Pencil* current = g->currentPencil.get()) current->DisableSelection();
    g->currentPencil = pencil;
    g->SetShapeOrderColor();
    pencil->EnableSelection();
}

// The button's object name carries the answer: only "YesButton" resets the shape. Whatever the
// name, the dialog above the button is hidden and tracing resumes.
void UIEvents::ResetConfirmDialogEvent(engine::GameObject* button) {
    if (!button) return;
    GameManager* g = gameManager(engine());
    if (button->name() == "YesButton") {
        engine().log().info("Reset Confirm Dialog : Yes button clicked");
        if (g) g->ResetShape();
    } else if (button->name() == "NoButton") {
        engine().log().info("Reset Confirm Dialog : No button clicked");
    }
    if (Dialog* dialog = button->getComponentInParent<Dialog>()) dialog->Hide();
    if (g) g->EnableGameManager();
}

void UIEvents::ResetGame() {
    // Goes beyond ResetShape: this deletes every stored preference, and no question is asked here.
    DataManager::ResetGame(engine());
}

void UIEvents::LeaveApp() {
    engine().log().info("Leaving Application");
    engine().quit();
}

}  // namespace lumora
