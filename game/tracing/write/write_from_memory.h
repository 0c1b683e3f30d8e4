#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/tracing/progress/shapes_manager.h"
#include "game/tracing/write/stroke_judge.h"

namespace engine {
class Animator;
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine

namespace lumora {

class InkStroke;
class Shape;
struct ShapeDefinition;

// The controller of the screen where a traced shape is written from memory: the shape's box
// with no band, numbers or arrows; the finger writes ink in the chosen pencil's colour; each
// stroke, on release, is judged against the shape's stroke of the same order. A stroke that
// fits turns into the stroke's clean form in the ink's colour; one that does not fades away
// and the hint hand shows that stroke once. When every stroke fits, the name is spoken, the
// child is praised and earns stars by the strokes that needed a second try, kept at their
// best in the store.
class WriteFromMemory : public engine::Component {
  public:
    using StarsNumber = ShapesManager::Shape::StarsNumber;

    engine::Ref<engine::GameObject> shapeParent;  // the box the shape and the ink are placed in
    engine::Ref<engine::ui::Text> writeText;      // the instruction
    // The result: shown by the trigger "Running", hidden by the bool "Running" false; its stars
    // bounce in one by one on their own "Running".
    engine::Ref<engine::Animator> resultDialog;
    std::array<engine::Ref<engine::Animator>, 3> resultStars;
    engine::Ref<engine::ui::Text> resultTitle;
    // The pencils' selection ("RunScale") and colours, in the same order.
    std::vector<engine::Ref<engine::Animator>> pencils;
    std::vector<engine::Color> pencilColors;
    engine::AudioClipPtr correctSFX;    // a stroke fits
    engine::AudioClipPtr missSFX;       // a stroke does not: soft, never a scolding
    engine::AudioClipPtr completedSFX;  // the last stroke fits
    engine::AudioClipPtr starSFX;       // each star of the result
    engine::Ref<engine::AudioSource> effectsAudioSource;
    // The scenes the screen's UIEvents leads back to, by the writing kind.
    std::string letterAlbum = "PilihHuruf", numberAlbum = "PilihAngka";
    std::string inkSprite = "ink_dot";
    float inkWidth = 0.55f;      // of a band width
    double inkFade = 0.45;       // seconds a missed stroke's ink takes to fade
    double hintAfterMiss = 0.5;  // seconds from the miss to the hint hand
    double nameAfter = 0.3, praiseAfter = 1.0, resultAfter = 1.8, starEvery = 0.45;

    static engine::Ref<WriteFromMemory> instance;

    void awake() override;
    void start() override;
    void update() override;

    // The buttons.
    void PencilPress(int k);
    void SpeechPress();
    void AgainPress();

    // Builds the shape of `ShapesManager::Shape::selectedShapeID`, nothing written yet.
    void CreateShape();
    void Spell();
    // Stars by the number of strokes that needed a second try: none three, one two, more one.
    static StarsNumber StarsFor(int retried);

    // Where a point of the shape's box lies on the screen, and back.
    engine::Vec2 BoxToScreen(engine::Vec2 box) const;
    engine::Vec2 ScreenToBox(engine::Vec2 screen) const;

    // What the screen holds now, for tests.
    int currentStroke() const { return stroke_; }
    int strokeCount() const;
    int retried() const;
    bool finished() const { return finished_; }
    bool writing() const { return static_cast<bool>(ink_); }
    StarsNumber earned() const { return earned_; }
    const StrokeJudge::Verdict& lastVerdict() const { return lastVerdict_; }
    engine::Color inkColor() const { return inkColor_; }
    Shape* liveShape() const { return shape_.get(); }

  private:
    void BeginStroke(engine::Vec2 box);
    void EndStroke();
    void Fit(int k);
    void Miss(int k);
    void Finish();
    void PlayEffect(const engine::AudioClipPtr& clip);
    void HideResult();
    void StopHint();
    engine::Routine HintOnce(int k);
    engine::Routine Celebrate();

    engine::Ref<Shape> shape_;
    bool resultShown_ = false;
    engine::Ref<engine::GameObject> inkHolder_;
    engine::Ref<InkStroke> ink_;
    std::shared_ptr<const ShapeDefinition> definition_;
    std::vector<StrokeJudge> judges_;
    std::vector<bool> missed_;
    StrokeJudge::Verdict lastVerdict_;
    engine::Color inkColor_{0.98f, 0.42f, 0.35f, 1};
    int stroke_ = 0;
    int pencil_ = 0;
    bool finished_ = false;
    StarsNumber earned_ = StarsNumber::ZERO;
    engine::RoutineId hint_{};
    bool hinting_ = false;
};

}  // namespace lumora
