#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_2d.h"

namespace engine {
class AudioSource;
class Camera;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace lumora {

class Pencil;
class Shape;
class Timer;
class WinDialog;
namespace TracingPackage {
class Path;
}

// The controller of the tracing screen: creates the shape chosen in the album, turns the
// finger into tracing every frame (a press on the current stroke's start begins it, moving
// fills it by its fill method, leaving the trace area or lifting releases it), completes
// strokes and shapes, stores the result, and moves between shapes.
class GameManager : public engine::Component {
  public:
    bool isRunning = true;
    engine::Ref<Pencil> currentPencil;
    engine::Ref<engine::ui::Text> shapeOrder;
    engine::Ref<engine::ui::Text> writeText;
    engine::Ref<engine::GameObject> shapeParent;
    engine::Ref<Shape> shape;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::AudioSource> effectsAudioSource;
    engine::Ref<engine::GameObject> winEffect;
    engine::Ref<Timer> timer;
    engine::Ref<WinDialog> winDialog;
    engine::AudioClipPtr completedSFX;
    engine::AudioClipPtr correctSFX;
    engine::AudioClipPtr wrongSFX;
    engine::AudioClipPtr lockedSFX;
    std::string shapeLabel = "Shape";
    // On a stroke with a band of its own, how far (in the shape's own pixels) the fill may run
    // ahead of where it stands in one step: a finger that skips along the stroke, or comes
    // back onto it further on, holds the fill until it returns to where the fill stopped.
    float maxFillLead = 48;
    engine::Ref<engine::ui::Text> resetYes, resetNo;
    // The win dialog's way to write the shape from memory: shown once the shape has stars.
    engine::Ref<engine::GameObject> writeFromMemoryButton;
    // Shown behind the finished shape while it is celebrated.
    engine::Ref<engine::GameObject> shapeGlow;
    // After the last stroke: when the shape's name is spoken, and when the win dialog comes.
    double nameAfter = 0.3;
    double winDialogAfter = 1.2;

    static engine::Ref<GameManager> instance;

    void awake() override;
    void start() override;
    void update() override;

    void CreateShape();
    // The finished shape stays in view, glowing, its name spoken; then the win dialog.
    engine::Routine Celebrate();
    // The star clock waits at 0 for the child's first touch on the shape.
    void StartClock();
    void OnStartHitCollider(const engine::RaycastHit2D& hit);
    engine::Vec3 GetCurrentPlatformClickPosition(const engine::Camera& camera) const;
    void DrawHand(engine::Vec3 position);
    void EnableHand();
    void DisableHand();
    void SetHandDefaultSize();
    void SetHandClickSize();

    void RadialFill();
    void LinearFill();
    void PointFill();

    void ResetPath();
    void ReleasePath();
    void ResetTargetQuarter();
    void SetShapeOrderColor();
    void EnableGameManager();
    void DisableGameManager();

    void CheckPathComplete();
    bool CheckShapeComplete() const;
    void OnShapeComplete();
    void NextShape();
    void PreviousShape();
    void ResetShape();
    void Spell();

    // What the tracing holds now, for tests and the screen's checks.
    TracingPackage::Path* currentPath() const;
    float currentFillAmount() const { return fillAmount; }
    float currentTargetQuarter() const { return targetQuarter; }
    float currentAngle() const { return angle; }

  private:
    // The finger is lifted: the stroke is released and the hint comes back a little later.
    void LiftFinger(Shape& s);
    // Steps 4 to 6 of a frame: the stroke being traced follows the pointer.
    void FillStep(engine::Vec3 pointer);
    // The pointer as the fills read it: its screen position turned into world units.
    engine::Vec3 FillPointer() const;
    // Whether `point` lies on the band of the stroke being traced (its own trace area or its
    // start); a stroke without a band of its own takes the whole trace area.
    bool OnCurrentBand(engine::Vec2 point, const engine::RaycastHit2D& hit) const;
    // Whether a fill may go to `next`: on a stroke with its own band the first fill after the
    // press is taken as it is, later ones may lead by `maxFillLead` at most. `worldPerFill` is
    // the distance along the stroke, in world units, of the whole fill.
    bool FollowsTheFinger(float next, float worldPerFill) const;
    void TakeFill(float amount);
    void PlayEffect(const engine::AudioClipPtr& clip);
    void SetNextButtonInviting(bool on, bool trigger);
    engine::GameObject* MarkerObject(const char* name);

    engine::Ref<TracingPackage::Path> path;
    engine::Ref<engine::ui::Image> pathFillImage;
    engine::Vec3 clickPostion{};
    engine::Vec2 direction{};
    float angle = 0;
    float angleOffset = 0;
    float fillAmount = 0;
    float clockWiseSign = 0;
    engine::Vec3 cursorDefaultSize{1, 1, 1};
    engine::Vec3 cursorClickSize{1, 1, 1};
    float targetQuarter = 90;
    float tracedFill = 0;      // the fill the finger has brought the stroke to
    bool freshStroke = false;  // no fill since the press
    engine::RaycastHit2D hit2d;
    engine::Ref<engine::GameObject> startMarker, endMarker;  // "obj1" and "obj2"
};

}  // namespace lumora
