/*
 * Runs the tracing screen for one shape at a time. CreateShape builds the shape named by the
 * static selectedShapeID. Each frame, update turns the pointer into a press that takes up a
 * stroke, a step that grows its fill, or a lift that drops it. The three fill methods meet in
 * TakeFill, which closes the stroke once it is full enough, and the last stroke saves the result
 * and starts the celebration. `path` and `pathFillImage` belong together: they are set and cleared
 * as a pair, and a null `path` means no stroke is in hand.
 */
#include "game/tracing/play/game_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/root.h"
#include "game/tracing/play/area.h"
#include "game/tracing/play/audio_sources.h"
#include "game/tracing/play/dialog.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/pencil.h"
#include "game/tracing/play/progress.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/timer.h"
#include "game/tracing/play/tracing_fill.h"
#include "game/tracing/play/win_dialog.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/data_manager.h"
#include "game/tracing/progress/shape_key.h"
#include "game/tracing/progress/shapes_manager.h"
#include "game/tracing/progress/ui_events.h"

namespace lumora {

using TracingPackage::Path;

engine::Ref<GameManager> GameManager::instance;

namespace {
// Seconds from a lifted finger until the tracing hand is called back; the next one is the same
// wait after a reset.
constexpr double kHintAfterRelease = 1.0;
constexpr double kHintAfterReset = 2.0;
// A divisor: the pressed hand is drawn at 1/1.2, about 0.83 of its normal size.
constexpr float kClickShrink = 1.2f;

std::string lower(std::string s) {
    // The cast through unsigned char is needed because std::tolower is undefined for negative char
    // values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Without a Root the texts come out in Indonesian.
int noBahasa() {
    const Root* root = Root::instance.get();
    return root ? root->noBahasa : Root::kIndonesian;
}

// Zero without a catalogue, which makes the callers' range checks and loops fall through.
int catalogueSize() {
    const ShapesManager* catalogue = ShapesManager::instance.get();
    return catalogue ? static_cast<int>(catalogue->shapes.size()) : 0;
}
}  // namespace

void GameManager::awake() {
    if (!instance) instance = this;
}

void GameManager::start() {
    // The album's prompt ends as the shape's name is spoken.
    if (Root* root = Root::instance.get()) root->stopSfx();
    if (engine::GameObject* h = hand.get()) cursorDefaultSize = h->transform().localScale();
    cursorClickSize = {cursorDefaultSize.x / kClickShrink, cursorDefaultSize.y / kClickShrink,
                       cursorDefaultSize.z / kClickShrink};
    // Takes the second player, the same one AudioSources uses for its volume. With fewer than two
    // players the field stays empty and PlayEffect is silent.
    if (!effectsAudioSource)
        if (engine::GameObject* sources = engine().find("AudioSources")) {
            const auto players = sources->getComponents<engine::AudioSource>();
            if (players.size() > 1) effectsAudioSource = players[1];
        }
    if (Pencil* p = currentPencil.get()) p->EnableSelection();
    if (engine::GameObject* w = winEffect.get()) w->setActive(false);
    targetQuarter = 90;
    SetShapeOrderColor();
    CreateShape();
    const bool english = noBahasa() == Root::kEnglish;
    if (resetNo) resetNo->setText(english ? "No" : "Tidak");
    if (resetYes) resetYes->setText(english ? "Yes" : "Ya");
}

// The fourth character picks the slot: "obj1" is the start marker, any other name the end marker.
// The object is searched for, or created, once and then kept in that slot.
engine::GameObject* GameManager::MarkerObject(const char* name) {
    engine::Ref<engine::GameObject>& ref = name[3] == '1' ? startMarker : endMarker;
    if (!ref) {
        engine::GameObject* g = engine().find(name);
        ref = g ? g : engine().createObject(name);
    }
    return ref.get();
}

void GameManager::SetNextButtonInviting(bool on, bool trigger) {
    engine::GameObject* next = engine().find("NextButton");
    auto* animator = next ? next->getComponent<engine::Animator>() : nullptr;
    if (!animator) return;
    // One parameter in the layout's animations: the bool's "false" ends what the trigger began.
    animator->setBool("Select", on);
    if (trigger) animator->setTrigger("Select");
}

// Replaces the shape on screen with the selected one. Everything tied to the old shape is let go
// first, so an early return further down leaves an empty screen and no stale references.
void GameManager::CreateShape() {
    if (Timer* t = timer.get()) t->Wait();
    // Ends a Celebrate still waiting, which would otherwise say the name once more over the new
    // shape.
    stopAllRoutines();
    if (engine::GameObject* g = shapeGlow.get()) g->setActive(false);
    if (engine::GameObject* w = winEffect.get()) w->setActive(false);

    engine::GameObject* dialogObject = engine().find("ResetConfirmDialog");
    if (dialogObject)
        if (auto* d = dialogObject->getComponent<Dialog>()) d->Hide();
    Area::Hide();
    if (WinDialog* w = winDialog.get()) w->Hide();
    SetNextButtonInviting(false, false);

    if (Shape* old = shape.get()) engine().destroy(&old->gameObject());
    shape.reset();
    // The bar this screen's clock fills times the shape this controller holds.
    Progress* bar = timer ? timer->progress.get() : nullptr;
    if (bar) bar->shape.reset();
    path.reset();
    pathFillImage.reset();
    targetQuarter = 90;

    // The index counts from 0 and the label from 1: index 4 of 26 reads "5/26".
    if (shapeOrder)
        shapeOrder->setText(std::to_string(ShapesManager::Shape::selectedShapeID + 1) + "/" +
                            std::to_string(catalogueSize()));

    // A missing catalogue, entry or template leaves the screen without a shape.
    ShapesManager* catalogue = ShapesManager::instance.get();
    ShapesManager::Shape* entry = catalogue ? catalogue->GetCurrentShape() : nullptr;
    if (!entry || !entry->gamePrefab) return;
    engine::GameObject* copy = engine().instantiate(entry->gamePrefab, shapeParent.get());
    if (!copy) return;
    // OnShapeComplete uses the object's name as an animator parameter, so the copy has to carry
    // the template's exact name.
    copy->setName(entry->gamePrefab.name);
    shape = copy->getComponent<Shape>();
    if (!shape) return;
    if (bar) bar->shape = shape;

    Spell();
    const std::string title = shape->GetTitle();
    const bool english = noBahasa() == Root::kEnglish;
    if (writeText) {
        if (english)
            writeText->setText("Write the " + lower(shapeLabel) + " " + title);
        else
            writeText->setText(std::string("Tulis ") +
                               (shapeLabel == "Number" ? "angka" : "huruf") + " " + title);
    }
    if (dialogObject)
        if (engine::GameObject* m = CommonUtil::FindChildByTag(dialogObject, "Message"))
            if (auto* text = m->getComponent<engine::ui::Text>()) {
                // The name stands bare: it may end in its own apostrophe (BA').
                std::string message = "Reset " + lower(shapeLabel) + " " + title + "?";
                // Letters and numbers have wording in both languages; any other label keeps the
                // English sentence built above.
                if (shapeLabel == "Letter")
                    message = (english ? "Reset the letter " : "Ulangi huruf ") + title + "?";
                else if (shapeLabel == "Number")
                    message = (english ? "Reset the number " : "Ulangi angka ") + title + "?";
                text->setText(message);
            }
    isRunning = true;
    if (Timer* t = timer.get()) t->Wait();  // now that the bar has a shape to show
}

engine::Vec3 GameManager::GetCurrentPlatformClickPosition(const engine::Camera& camera) const {
    const engine::Vec2 p = engine().service<engine::Input>().pointerPosition();
    engine::Vec3 world = camera.screenToWorldPoint({p.x, p.y, 0});
    world.z = 0;
    return world;
}

// Differs from GetCurrentPlatformClickPosition in keeping the z the camera returns.
engine::Vec3 GameManager::FillPointer() const {
    const engine::Vec2 p = engine().service<engine::Input>().pointerPosition();
    return engine::Camera::main(engine()).screenToWorldPoint({p.x, p.y, 0});
}

// The order matters: the hand follows the pointer even without a shape, the back key works even on
// a finished one, and only then do presses and lifts reach the strokes.
void GameManager::update() {
    auto& input = engine().service<engine::Input>();
    const engine::Vec3 pointer = GetCurrentPlatformClickPosition(engine::Camera::main(engine()));
    DrawHand(pointer);

    // The back key goes one step back, to the album, as its button does.
    if (input.keyDown(engine::Key::Back)) {
        if (UIEvents* events = UIEvents::instance.get()) events->LoadAlbumScene();
        return;
    }

    Shape* s = shape.get();
    if (!s || s->completed) return;

    // A lift and a press may fall in one frame: the one that came first counts first.
    const bool down = input.pointerDown(), up = input.pointerUp();
    // Still held after both events means the lift came first, so the old stroke is dropped before
    // the press below takes up a new one.
    if (down && up && input.pointerHeld()) LiftFinger(*s);

    if (down) {
        hit2d = engine::Physics2D::raycast(engine(), pointer.xy());
        if (hit2d) {
            // Any touch on the shape starts the clock, but only a "Start" can take up a stroke.
            if (hit2d.tag == "Start" || hit2d.tag == "Collider") StartClock();
            if (hit2d.tag == "Start") {
                OnStartHitCollider(hit2d);
                if (!shape) return;
                // Drops the hint that LiftFinger scheduled, which would otherwise bring the
                // tracing hand back in the middle of a stroke.
                s->cancelCalls();
                s->DisableTracingHand();
                EnableHand();
            } else if (hit2d.tag == "Collider") {
                s->DisableTracingHand();
                EnableHand();
            }
        }
    } else if (up) {
        LiftFinger(*s);
    }

    // Runs in the same frame as the press, so even a quick click on a Point stroke gets its fill.
    // After a lift `path` is null and it returns at once.
    FillStep(pointer);
    // Pressed and lifted in one frame (a quick click): what the press began ends with it.
    if (down && up && !input.pointerHeld() && shape && !shape->completed) LiftFinger(*shape);
}

void GameManager::LiftFinger(Shape& s) {
    DisableHand();
    s.callAfter("EnableTracingHand", engine::bind(&s, &Shape::EnableTracingHand),
                kHintAfterRelease);
    // Touches only an unfinished stroke: a completed one was already released in
    // CheckPathComplete.
    ResetPath();
}

// One frame of tracing for the stroke in hand: leaving the shape loses the stroke, straying onto
// another part of it pauses the fill, and staying on the band moves it.
void GameManager::FillStep(engine::Vec3 pointer) {
    Path* p = path.get();
    if (!isRunning || !p || !pathFillImage || p->completed) return;

    hit2d = engine::Physics2D::raycast(engine(), pointer.xy());
    if (!hit2d) {
        // Heard once per slip, because ResetPath clears `path` and the next frame stops at the
        // guard above.
        PlayEffect(wrongSFX);
        ResetPath();
        return;
    }
    // Elsewhere inside the shape the stroke holds still: a shortcut across another stroke's
    // band does not trace this one.
    if (!OnCurrentBand(pointer.xy(), hit2d)) return;

    switch (p->fillMethod) {
        case Path::FillMethod::Point:
            PointFill();
            break;
        case Path::FillMethod::Linear:
            LinearFill();
            break;
        default:
            RadialFill();
            break;
    }
}

// True when the collider hit belongs to the stroke, when the stroke has no trace area to judge by,
// or when one of that area's colliders contains the point. The last test matters where strokes
// cross and the ray hits another stroke's collider first.
bool GameManager::OnCurrentBand(engine::Vec2 point, const engine::RaycastHit2D& hit) const {
    const Path* p = path.get();
    if (!p) return false;
    if (engine::GameObject* g = hit.gameObject.get())
        if (g->getComponentInParent<Path>() == p) return true;
    engine::GameObject* band = p->traceArea.get();
    if (!band) return true;
    for (auto* c : band->getComponents<engine::Collider2D>())
        if (c->overlapPoint(point)) return true;
    return false;
}

// Takes up the stroke under the finger only if it is the shape's current one and not yet
// completed. Otherwise both references are cleared again and the press traces nothing.
void GameManager::OnStartHitCollider(const engine::RaycastHit2D& hit) {
    engine::GameObject* g = hit.gameObject.get();
    Path* p = g ? g->getComponentInParent<Path>() : nullptr;
    path = p;
    pathFillImage = p ? p->FillImage() : nullptr;
    if (!p || p->completed || !shape || !shape->IsCurrentPath(p)) {
        path.reset();
        pathFillImage.reset();
        return;
    }
    // Routines still running on the stroke end before the finger takes over its fill.
    p->stopAllRoutines();
    // Lets the first step land wherever the finger is; from the second on, FollowsTheFinger
    // measures against tracedFill.
    freshStroke = true;
    tracedFill = pathFillImage ? pathFillImage->fillAmount() : 0;
    if (pathFillImage && currentPencil) pathFillImage->setColor(currentPencil->value);
}

void GameManager::PlayEffect(const engine::AudioClipPtr& clip) {
    // The source is needed only for its volume, yet without it no effect is played.
    if (!clip || !effectsAudioSource) return;
    CommonUtil::PlayOneShotClipAt(engine(), clip, {0, 0, 0}, effectsAudioSource->volume);
}

// Turns the direction from the stroke's centre to the finger into an angle, and the angle into a
// fill, measured from the image's own fill origin and in its own turning sense.
void GameManager::RadialFill() {
    Path* p = path.get();
    engine::ui::Image* image = pathFillImage.get();
    if (!p || !image) return;
    clickPostion = FillPointer();
    const engine::Vec3 centre = p->transform().position();
    direction = clickPostion.xy() - centre.xy();
    clockWiseSign = image->fillClockwise() ? 1.0f : -1.0f;
    angleOffset = TracingFill::RadialOriginOffset(image->fillOrigin(), image->fillClockwise());
    angle = TracingFill::RadialAngle(direction, image->fillOrigin(), image->fillClockwise(),
                                     p->radialAngleOffset);
    const TracingFill::RadialStep step =
        TracingFill::Radial(angle, p->quarterRestriction, targetQuarter);
    // A refused angle empties the picture for this frame but keeps the stroke and its quarter, so
    // an accepted angle in a later frame fills it again.
    if (!step.accepted) {
        image->setFillAmount(0);
        return;
    }
    constexpr float kTurn = 6.2831853f;
    // A full fill is one turn around the centre, so its length is 2π times the finger's distance:
    // about 12.6 world units at a distance of 2.
    if (!FollowsTheFinger(step.fillAmount, kTurn * direction.length())) return;
    // Stored only after the test above, so a refused jump does not move the quarter on.
    targetQuarter = step.targetQuarter;
    TakeFill(step.fillAmount);
}

// Works out the stroke's two ends in world space, projects the finger between them for the fill
// and moves the two marker objects there on every step.
void GameManager::LinearFill() {
    Path* p = path.get();
    engine::ui::Image* image = pathFillImage.get();
    if (!p || !image) return;
    clickPostion = FillPointer();
    const engine::Rect r =
        CommonUtil::RectTransformToScreenSpace(engine::ui::rectOf(&p->gameObject()));
    const TracingFill::LinearEnds ends =
        TracingFill::LinearStroke(p->transform().position(), p->transform().rotation(), p->offset,
                                  p->type, {r.width, r.height}, p->flip);
    if (engine::GameObject* s = MarkerObject("obj1")) s->transform().setPosition(ends.start);
    if (engine::GameObject* e = MarkerObject("obj2")) e->transform().setPosition(ends.end);
    const float next = TracingFill::Linear(clickPostion, ends);
    if (!FollowsTheFinger(next, (ends.end.xy() - ends.start.xy()).length())) return;
    TakeFill(next);
}

void GameManager::PointFill() {
    if (!pathFillImage) return;
    TakeFill(TracingFill::Point());
}

bool GameManager::FollowsTheFinger(float next, float worldPerFill) const {
    const Path* p = path.get();
    if (!p || !p->traceArea || freshStroke || next <= tracedFill) return true;
    // Written as a negation so that NaN is refused along with zero and negative lengths before the
    // division.
    if (!(worldPerFill > 0)) return false;
    const float lead = maxFillLead * p->transform().worldScale().x / worldPerFill;
    return next - tracedFill <= lead;
}

void GameManager::TakeFill(float amount) {
    fillAmount = amount;
    tracedFill = amount;
    // All three fields are written before CheckPathComplete, which may take up the next stroke and
    // set freshStroke and tracedFill for that one.
    freshStroke = false;
    if (engine::ui::Image* image = pathFillImage.get()) image->setFillAmount(fillAmount);
    CheckPathComplete();
}

// Closes the stroke once its fill reaches completeOffset, then either ends the shape or hands over
// to the next stroke.
void GameManager::CheckPathComplete() {
    Path* p = path.get();
    Shape* s = shape.get();
    if (!p || !s || fillAmount < p->completeOffset) return;

    // Set first, because CheckShapeComplete below counts this stroke too.
    p->completed = true;
    p->AutoFill();
    p->SetNumbersVisibility(false);
    // Released and not reset, since a reset would act on the stroke just finished.
    ReleasePath();

    // The last stroke gets the completion sound from OnShapeComplete in place of the correct one.
    if (CheckShapeComplete()) {
        s->completed = true;
        OnShapeComplete();
    } else {
        PlayEffect(correctSFX);
    }
    s->ShowPathNumbers(s->GetCurrentPathIndex());
    if (s->completed) return;

    // A finger resting on the next stroke's start goes straight on into it.
    const engine::Vec3 pointer = GetCurrentPlatformClickPosition(engine::Camera::main(engine()));
    hit2d = engine::Physics2D::raycast(engine(), pointer.xy());
    if (!hit2d || hit2d.tag != "Start") return;
    engine::GameObject* g = hit2d.gameObject.get();
    Path* next = g ? g->getComponentInParent<Path>() : nullptr;
    if (next && s->IsCurrentPath(next)) {
        // `path` is already null here, so this only puts back targetQuarter, which the finished
        // stroke may have changed.
        ResetPath();
        OnStartHitCollider(hit2d);
    }
}

// Asks every Path in the scene, not just this shape's children, and returns true when there are
// none.
bool GameManager::CheckShapeComplete() const {
    for (const Path* p : engine().findObjectsOfType<Path>())
        if (!p->completed) return false;
    return true;
}

void GameManager::OnShapeComplete() {
    Shape* s = shape.get();
    if (!s) return;
    DisableHand();
    if (auto* animator = s->gameObject().getComponent<engine::Animator>()) {
        animator->setBool(s->gameObject().name(), false);
        animator->setTrigger("Completed");
    }
    // The whole result is one save: stars, the next shape's unlock, every stroke's colour.
    // Without its catalogue the screen is being left (the menus discard it at once) and the
    // writing kind is no longer its own: nothing is filed.
    if (!ShapesManager::instance)
        engine().log().warning("A shape finished as its screen was left is not saved");
    DataManager::ShapeResult result;
    result.ID = ShapesManager::Shape::selectedShapeID;
    if (Progress* progress = Progress::instance.get())
        result.stars = progress->starsNumber;
    else
        engine().log().warning("A shape was traced without a time bar to give its stars");
    // The next shape there is opens, and so do the missing ones before it.
    for (int next = result.ID + 1; next < catalogueSize(); ++next) {
        result.unlocked.push_back(next);
        if (const ShapesManager* catalogue = ShapesManager::instance.get();
            !catalogue || catalogue->Available(next))
            break;
    }
    // Colours are filed under the stroke's from and to numbers, the same pair the album's
    // thumbnails look up. A stroke without them is left out, but the rest of the result is still
    // saved.
    for (engine::GameObject* stroke :
         CommonUtil::FindChildrenByTag(s->gameObject().findChild("Paths"), "Path")) {
        const std::string& name = stroke->name();
        const auto numbers = ShapeKey::Numbers(name, 2);
        if (!numbers) {
            engine().log().warning("Stroke '" + name + "' has no numbers for its colour");
            continue;
        }
        const int from = (*numbers)[0], to = (*numbers)[1];
        engine::GameObject* fill = CommonUtil::FindChildByTag(stroke, "Fill");
        auto* image = fill ? fill->getComponent<engine::ui::Image>() : nullptr;
        if (image) result.colors.push_back({from, to, image->color()});
    }
    if (ShapesManager::instance) DataManager::SaveShapeResult(engine(), result);

    if (Timer* t = timer.get()) t->Stop();
    SetNextButtonInviting(true, true);
    if (engine::GameObject* w = winEffect.get()) w->setActive(true);
    if (engine::GameObject* g = shapeGlow.get()) g->setActive(true);
    PlayEffect(completedSFX);
    startRoutine(Celebrate());
}

engine::Routine GameManager::Celebrate() {
    co_await engine::wait::seconds(nameAfter);
    Spell();
    // Both times count from completion: a name after 1 second and a dialog after 3 leave 2 to wait
    // here. A dialog time earlier than the name's gives 0.
    co_await engine::wait::seconds(std::max(0.0, winDialogAfter - nameAfter));
    // Looked up afresh after the waits, as the shape may be gone or no longer completed by then.
    Shape* s = shape.get();
    if (!s || !s->completed) co_return;
    Area::Show();
    // Reads the stars back from the store, so it depends on OnShapeComplete having saved before
    // this routine began.
    if (engine::GameObject* write = writeFromMemoryButton.get())
        write->setActive(
            ShapesManager::instance &&
            DataManager::GetShapeStars(engine(), ShapesManager::Shape::selectedShapeID) !=
                ShapesManager::Shape::StarsNumber::ZERO);
    if (WinDialog* w = winDialog.get()) {
        w->SetLevelTitle(s->GetTitle());
        w->Show();
    }
}

// Begins only from zero: a clock that has run and been stopped is not started again by a further
// touch.
void GameManager::StartClock() {
    Timer* t = timer.get();
    if (t && !t->running() && !(t->elapsed() > 0)) t->Begin();
}

// Goes to the next available shape if it is open, refuses with a sound if it is locked, and
// returns to the album after the last one.
void GameManager::NextShape() {
    const int n = catalogueSize();
    const int id = ShapesManager::Shape::selectedShapeID;
    // Shapes whose files are missing are passed over.
    const ShapesManager* catalogue = ShapesManager::instance.get();
    // The -1 stands for both the end of the catalogue and an index out of range; the later branch
    // tells them apart by checking the range again.
    const int next = catalogue && id >= 0 && id < n ? catalogue->NextAvailable(id) : -1;
    if (next >= 0) {
        const auto storedLocked = [this](int k) { return DataManager::IsShapeLocked(engine(), k); };
        if (!catalogue->IsOpen(next, storedLocked)) {
            PlayEffect(lockedSFX);
            return;
        }
        ShapesManager::Shape::selectedShapeID = next;
        CreateShape();
    } else if (id >= 0 && id < n) {
        if (UIEvents* events = UIEvents::instance.get())
            events->LoadAlbumScene();
        else
            engine().log().warning("No UIEvents to return to the album");
    } else {
        PlayEffect(lockedSFX);
    }
}

// No lock is checked on the way back; with no earlier shape the locked sound plays.
void GameManager::PreviousShape() {
    const int id = ShapesManager::Shape::selectedShapeID;
    const ShapesManager* catalogue = ShapesManager::instance.get();
    const int previous =
        catalogue && id >= 1 && id < catalogueSize() ? catalogue->PreviousAvailable(id) : -1;
    if (previous >= 0) {
        ShapesManager::Shape::selectedShapeID = previous;
        CreateShape();
    } else {
        PlayEffect(lockedSFX);
    }
}

// Clears the shape for another try without building it again, so the references to it stay valid.
// The stored result is not touched.
void GameManager::ResetShape() {
    Shape* s = shape.get();
    if (!s) return;
    if (engine::GameObject* w = winEffect.get()) w->setActive(false);
    stopAllRoutines();
    if (engine::GameObject* g = shapeGlow.get()) g->setActive(false);
    SetNextButtonInviting(false, false);
    Area::Hide();
    if (WinDialog* w = winDialog.get()) w->Hide();

    s->completed = false;
    if (auto* animator = s->gameObject().getComponent<engine::Animator>())
        animator->setBool("Completed", false);
    // Has to precede the callAfter below, or it would cancel the new hint along with the old one.
    s->cancelCalls();
    s->DisableTracingHand();
    for (Path* p : engine().findObjectsOfType<Path>()) p->Reset();
    s->callAfter("EnableTracingHand", engine::bind(s, &Shape::EnableTracingHand), kHintAfterReset);
    // Asked after the strokes are reset and `completed` is cleared, so the numbers shown match the
    // fresh state.
    s->ShowPathNumbers(s->GetCurrentPathIndex());
    if (Timer* t = timer.get()) t->Wait();
    Spell();
}

void GameManager::Spell() {
    AudioSources::SayCurrentShape();
}

TracingPackage::Path* GameManager::currentPath() const {
    return path.get();
}

void GameManager::DrawHand(engine::Vec3 position) {
    if (engine::GameObject* h = hand.get()) h->transform().setPosition(position);
}

void GameManager::EnableHand() {
    if (engine::GameObject* h = hand.get())
        if (auto* image = h->getComponent<engine::ui::Image>()) image->setEnabled(true);
}

// Switches off only the picture; the object stays active and DrawHand goes on moving it.
void GameManager::DisableHand() {
    if (engine::GameObject* h = hand.get())
        if (auto* image = h->getComponent<engine::ui::Image>()) image->setEnabled(false);
}

void GameManager::SetHandDefaultSize() {
    if (engine::GameObject* h = hand.get()) h->transform().setLocalScale(cursorDefaultSize);
}

void GameManager::SetHandClickSize() {
    if (engine::GameObject* h = hand.get()) h->transform().setLocalScale(cursorClickSize);
}

// Gives up the stroke in hand and has it reset itself. Without a stroke it still restores
// targetQuarter.
void GameManager::ResetPath() {
    if (Path* p = path.get()) p->Reset();
    path.reset();
    pathFillImage.reset();
    targetQuarter = 90;
}

// Lets go of the stroke without changing it, and leaves targetQuarter as it is.
void GameManager::ReleasePath() {
    path.reset();
    pathFillImage.reset();
}

void GameManager::ResetTargetQuarter() {
    targetQuarter = 90;
}

namespace {

// Relative luminance of an sRGB colour: each channel is made linear, then weighted. White gives 1
// and black 0.
float luminance(const engine::Color& c) {
    auto lin = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The pencil's colour, darkened as little as it takes to read on the white bar (4.5:1).
engine::Color readableOnWhite(engine::Color c) {
    // The quotient is the contrast against white, whose luminance is 1, held slightly above the
    // 4.5 goal. Pure green starts near 1.4 and stops after 13 steps with its channel at about
    // 0.51. Scaling the three channels alike keeps the hue, and 40 steps bound the loop.
    for (int i = 0; i < 40 && 1.05f / (luminance(c) + 0.05f) < 4.6f; ++i) {
        c.r *= 0.95f;
        c.g *= 0.95f;
        c.b *= 0.95f;
    }
    return c;
}

}  // namespace

void GameManager::SetShapeOrderColor() {
    if (currentPencil && shapeOrder) shapeOrder->setColor(readableOnWhite(currentPencil->value));
}

void GameManager::EnableGameManager() {
    isRunning = true;
}

// Stops only the filling in FillStep; update still moves the hand, handles the back key and reacts
// to presses and lifts. CreateShape switches it on again with the next shape.
void GameManager::DisableGameManager() {
    isRunning = false;
}

}  // namespace lumora
