#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

namespace lumora {

class Pencil;
class Pointer;
class TableShape;

// The receiver of the button events of the album and tracing screens. It is declared here,
// below both screens, so that each defines its own handlers (play/ui_events.cpp and
// album/ui_events_album.cpp) without including the other.
class UIEvents : public engine::Component {
  public:
    std::string SelectionName;                 // scene name of the album
    std::string GameName;                      // scene name of the tracing screen
    std::string WriteName = "MenulisSendiri";  // scene name of writing from memory
    // A tap on a locked album cell: this sound, softly, and the cell's lock shakes.
    engine::AudioClipPtr lockedSFX;
    float lockedVolume = 0.5f;

    static engine::Ref<UIEvents> instance;

    void awake() override;

    void LoadGameScene();
    void LoadAlbumScene();
    void NextClickEvent();
    void PreviousClickEvent();
    void SpeechClickEvent();
    void ResetShape();
    void PencilClickEvent(Pencil* pencil);
    void ResetConfirmDialogEvent(engine::GameObject* button);
    void ResetGame();
    void LeaveApp();
    // Writing the shape just traced from memory (the win dialog's button).
    void WriteFromMemoryPress();

    // The album's handlers.
    void AlbumShapeEvent(TableShape* tableShape);
    void PointerButtonEvent(Pointer* pointer);
    // A cell's pencil badge: writing that shape from memory.
    void AlbumWriteEvent(TableShape* tableShape);
};

}  // namespace lumora
