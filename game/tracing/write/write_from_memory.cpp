/*
 * Runs the screen on which a child writes a shape stroke by stroke without a guide. CreateShape
 * builds the shape, the ink layer and one judge per stroke; update then feeds the pointer into one
 * ink stroke at a time, and lifting the finger has it judged. A fitting stroke is filled in and
 * moves stroke_ on, while a missed one is marked, hinted at and tried again. After the last stroke
 * the stars are saved and a timed celebration follows. Every later step leans on what CreateShape
 * reset, so a new attempt has to go through it.
 */
#include "game/tracing/write/write_from_memory.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/tracing/play/audio_sources.h"
#include "game/tracing/play/path.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/data_manager.h"
#include "game/tracing/progress/ui_events.h"
#include "game/tracing/write/ink_stroke.h"

namespace lumora {

using engine::Vec2;
using TracingPackage::Path;

engine::Ref<WriteFromMemory> WriteFromMemory::instance;

namespace {

// Without a Root the texts fall back to Indonesian, and numbers() below falls back to letters.
int noBahasa() {
    const Root* root = Root::instance.get();
    return root ? root->noBahasa : Root::kIndonesian;
}

bool numbers() {
    const Root* root = Root::instance.get();
    return root && root->jenisMenulis == "angka";
}

void setChildActive(engine::GameObject* g, const char* name, bool on) {
    if (engine::GameObject* c = g ? g->findChild(name) : nullptr) c->setActive(on);
}

// The hint state of stroke `name`: its name with "Path" replaced by the title.
std::string hintName(std::string name, const std::string& title) {
    // The search resumes behind the inserted title, so a title that itself contains "Path" cannot
    // make it loop forever. With the title "A", "Path-1" becomes "A-1".
    for (std::size_t at = name.find("Path"); at != std::string::npos;
         at = name.find("Path", at + title.size()))
        name.replace(at, 4, title);
    return name;
}

}  // namespace

void WriteFromMemory::awake() {
    if (!instance) instance = this;
}

void WriteFromMemory::start() {
    if (!effectsAudioSource)
        if (engine::GameObject* sources = engine().find("AudioSources")) {
            const auto players = sources->getComponents<engine::AudioSource>();
            // The second audio source on that object serves the effects; with fewer than two,
            // effects stay silent.
            if (players.size() > 1) effectsAudioSource = players[1];
        }
    if (UIEvents* events = UIEvents::instance.get())
        if (events->SelectionName.empty())
            events->SelectionName = numbers() ? numberAlbum : letterAlbum;
    // Sets the ink colour before the first stroke can begin.
    PencilPress(0);
    CreateShape();
}

int WriteFromMemory::strokeCount() const {
    return static_cast<int>(judges_.size());
}

int WriteFromMemory::retried() const {
    return static_cast<int>(std::count(missed_.begin(), missed_.end(), true));
}

// Counts strokes that were missed at least once: none gives three stars, one gives two, and two or
// more give one, so a finished shape never ends with zero.
WriteFromMemory::StarsNumber WriteFromMemory::StarsFor(int retried) {
    if (retried <= 0) return StarsNumber::THREE;
    return retried == 1 ? StarsNumber::TWO : StarsNumber::ONE;
}

void WriteFromMemory::CreateShape() {
    // A hint or celebration still waiting from the last attempt would otherwise act on the new
    // shape. The stopped hint can no longer clear its own flag, so that is done here.
    stopAllRoutines();
    hinting_ = false;
    HideResult();
    if (Shape* old = shape_.get()) engine().destroy(&old->gameObject());
    // Strokes are created under this holder, so ink_ below is only forgotten, not destroyed by
    // itself.
    if (engine::GameObject* holder = inkHolder_.get()) engine().destroy(holder);
    shape_.reset();
    inkHolder_.reset();
    ink_.reset();
    judges_.clear();
    missed_.clear();
    stroke_ = 0;
    finished_ = false;
    earned_ = StarsNumber::ZERO;

    ShapesManager* catalogue = ShapesManager::instance.get();
    ShapesManager::Shape* entry = catalogue ? catalogue->GetCurrentShape() : nullptr;
    engine::GameObject* parent = shapeParent.get();
    // On this return shape_ stays null, and update ignores the pointer until a later CreateShape
    // succeeds.
    if (!entry || !entry->gamePrefab || !entry->definition || !parent) {
        engine().log().warning("No shape to write from memory");
        return;
    }
    engine::GameObject* copy = engine().instantiate(entry->gamePrefab, parent);
    Shape* s = copy ? copy->getComponent<Shape>() : nullptr;
    if (!s) return;
    copy->setName(entry->gamePrefab.name);
    // Only the strokes' clean forms and the hint hand are used: no band, numbers or starts,
    // and the shape does not start its own hints.
    s->setEnabled(false);
    setChildActive(copy, "Outline", false);
    setChildActive(copy, "Collider", false);
    for (const auto& ref : s->paths)
        if (Path* p = ref.get()) {
            setChildActive(&p->gameObject(), "Start", false);
            setChildActive(&p->gameObject(), "Numbers", false);
            // The clean form starts empty and is filled by Fit once its stroke has been written.
            if (engine::ui::Image* fill = p->FillImage()) fill->setFillAmount(0);
        }
    shape_ = s;

    definition_ = entry->definition;
    for (const StrokeDefinition& stroke : definition_->strokes) judges_.emplace_back(stroke);
    // One flag per judge, so an index that is valid for judges_ is valid here too.
    missed_.assign(judges_.size(), false);
    // A mismatch is only reported; Fit and HintOnce check their index against the paths
    // themselves, and judging goes by the definition.
    if (judges_.size() != s->paths.size())
        engine().log().warning("Shape " + definition_->title + " has " +
                               std::to_string(s->paths.size()) + " stroke objects for " +
                               std::to_string(judges_.size()) + " strokes");

    // The ink lies over the shape, in the same box.
    engine::GameObject* holder = engine::ui::createUiObject(engine(), "Ink", parent);
    engine::ui::rectOf(holder)->setSizeDelta(
        {ShapeDefinition::kBoxSize, ShapeDefinition::kBoxSize});
    inkHolder_ = holder;

    const std::string title = s->GetTitle();
    const bool english = noBahasa() == Root::kEnglish;
    if (writeText)
        writeText->setText(english ? std::string("Write the ") +
                                         (numbers() ? "number " : "letter ") + title + " yourself"
                                   : std::string("Tulis ") + (numbers() ? "angka " : "huruf ") +
                                         title + " sendiri");
    if (resultTitle) resultTitle->setText(title);
    Spell();
}

// The inverse of ScreenToBox for a scale other than zero: the middle of the box lands on the
// shape's position. Rotation plays no part in either.
Vec2 WriteFromMemory::BoxToScreen(Vec2 box) const {
    const Shape* s = shape_.get();
    if (!s) return box;
    const engine::Transform& t = s->transform();
    const Vec2 scale = t.worldScale();
    const float half = ShapeDefinition::kBoxSize / 2;
    return t.position().xy() + Vec2{(box.x - half) * scale.x, (box.y - half) * scale.y};
}

// At scale 2 in a 600 box, a point 100 to the right of the shape's position gives x = 100 / 2 +
// 300 = 350. A zero scale counts as 1 to avoid dividing by it.
Vec2 WriteFromMemory::ScreenToBox(Vec2 screen) const {
    const Shape* s = shape_.get();
    if (!s) return screen;
    const engine::Transform& t = s->transform();
    const Vec2 scale = t.worldScale();
    const float half = ShapeDefinition::kBoxSize / 2;
    const Vec2 d = screen - t.position().xy();
    return {d.x / (scale.x != 0 ? scale.x : 1) + half, d.y / (scale.y != 0 ? scale.y : 1) + half};
}

void WriteFromMemory::update() {
    auto& input = engine().service<engine::Input>();
    // The back key goes one step back, to the album, as on the tracing screen.
    if (input.keyDown(engine::Key::Back)) {
        if (UIEvents* events = UIEvents::instance.get()) events->LoadAlbumScene();
        return;
    }
    if (!shape_ || finished_) return;
    // The catalogue goes as soon as the child leaves for the menus: the screen takes nothing
    // more, and a stroke under way is dropped unjudged.
    if (!ShapesManager::instance) {
        if (InkStroke* ink = ink_.get()) engine().destroy(&ink->gameObject());
        ink_.reset();
        return;
    }
    const engine::Vec3 world = engine::Camera::main(engine()).screenToWorldPoint(
        {input.pointerPosition().x, input.pointerPosition().y, 0});
    const Vec2 box = ScreenToBox(world.xy());

    // A press while ink is under way falls through and extends that stroke. One that begins
    // outside the box and its margin makes no ink, so dragging it inside later does nothing
    // either.
    if (input.pointerDown() && !ink_) {
        const float m = ShapeDefinition::kBoxMargin;
        if (box.x >= -m && box.y >= -m && box.x <= ShapeDefinition::kBoxSize + m &&
            box.y <= ShapeDefinition::kBoxSize + m)
            BeginStroke(box);
        return;
    }
    InkStroke* ink = ink_.get();
    if (!ink) return;
    // A pointer no longer held ends the stroke even if its release was not seen in this frame. The
    // last position is added first, so the judge gets the whole path.
    if (input.pointerUp() || !input.pointerHeld()) {
        ink->AddPoint(box);
        EndStroke();
        return;
    }
    ink->AddPoint(box);
}

void WriteFromMemory::BeginStroke(Vec2 box) {
    // The hint hand must not move about while the child is writing.
    StopHint();
    engine::GameObject* holder = inkHolder_.get();
    if (!holder) return;
    engine::GameObject* g =
        engine::ui::createUiObject(engine(), "Stroke" + std::to_string(stroke_ + 1), holder);
    engine::ui::rectOf(g)->setSizeDelta({ShapeDefinition::kBoxSize, ShapeDefinition::kBoxSize});
    auto* ink = g->addComponent<InkStroke>();
    ink->color = inkColor_;
    ink->dotSprite = inkSprite;
    // The ink is at least as thick as for the default band, so a thin stroke still shows clearly;
    // the default also stands in when there is no matching stroke.
    const float band = stroke_ < strokeCount() && definition_
                           ? definition_->strokes[static_cast<std::size_t>(stroke_)].width
                           : ShapeDefinition::kDefaultWidth;
    ink->dotSize = std::max(ShapeDefinition::kDefaultWidth, band) * inkWidth;
    // A fifth of the dot's size makes neighbouring dots overlap into a closed line: dots of 35 sit
    // 7 apart.
    ink->spacing = ink->dotSize / 5;
    ink->AddPoint(box);
    ink_ = ink;
}

void WriteFromMemory::EndStroke() {
    InkStroke* ink = ink_.get();
    // Cleared before judging, so the next press can start a new stroke while this one is still
    // fading.
    ink_.reset();
    if (!ink) return;
    ink->Finish();
    const int k = stroke_;
    if (k < 0 || k >= strokeCount()) {
        engine().destroy(&ink->gameObject());
        return;
    }
    lastVerdict_ = judges_[static_cast<std::size_t>(k)].Judge(ink->points());
    if (lastVerdict_.fits) {
        // The fade runs on the ink's own component and removes its object at the end, so nothing
        // here has to keep track of it.
        ink->startRoutine(ink->FadeOut(0.2));
        Fit(k);
    } else {
        // stroke_ stays where it is, so the next ink is judged against the same stroke.
        ink->startRoutine(ink->FadeOut(inkFade));
        Miss(k);
    }
}

void WriteFromMemory::Fit(int k) {
    Shape* s = shape_.get();
    Path* p = s && k < static_cast<int>(s->paths.size())
                  ? s->paths[static_cast<std::size_t>(k)].get()
                  : nullptr;
    // A stroke without its path object still counts as written; only the filling is left out.
    if (p) {
        p->completed = true;
        if (engine::ui::Image* fill = p->FillImage()) fill->setColor(inkColor_);
        p->AutoFill();
    }
    stroke_ = k + 1;
    // The last stroke skips the sound for a correct one, as Finish plays its own.
    if (stroke_ >= strokeCount()) {
        Finish();
        return;
    }
    PlayEffect(correctSFX);
}

void WriteFromMemory::Miss(int k) {
    // This is a flag, not a count: missing one stroke three times and fitting the rest still
    // leaves two stars.
    missed_[static_cast<std::size_t>(k)] = true;
    PlayEffect(missSFX);
    // hint_ holds a single routine, so an earlier hint has to end before its handle is
    // overwritten.
    StopHint();
    hint_ = startRoutine(HintOnce(k));
    hinting_ = true;
}

// Stopping the routine in the middle of its wait would leave the hand showing, so the hand is
// switched off here as well.
void WriteFromMemory::StopHint() {
    if (!hinting_) return;
    stopRoutine(hint_);
    hinting_ = false;
    if (Shape* s = shape_.get()) s->DisableTracingHand();
}

engine::Routine WriteFromMemory::HintOnce(int k) {
    co_await engine::wait::seconds(hintAfterMiss);
    // The shape is looked up afresh after each wait, since it may have gone meanwhile; the hint is
    // dropped if the shape's current path is no longer stroke k.
    Shape* s = shape_.get();
    if (!s || s->GetCurrentPathIndex() != k) co_return;
    s->EnableTracingHand();
    // One pass of the stroke's hint, then the hand goes.
    float length = 2;
    if (auto* animator = s->gameObject().getComponent<engine::Animator>())
        if (animator->controller && k < static_cast<int>(s->paths.size()))
            if (Path* p = s->paths[static_cast<std::size_t>(k)].get()) {
                const std::string name = hintName(p->gameObject().name(), s->GetTitle());
                for (const engine::AnimState& state : animator->controller->states)
                    if (state.name == name) length = state.length();
            }
    co_await engine::wait::seconds(length);
    if (Shape* still = shape_.get()) still->DisableTracingHand();
    hinting_ = false;
}

void WriteFromMemory::Finish() {
    // Set first, so that update takes no more ink during the celebration.
    finished_ = true;
    earned_ = StarsFor(retried());
    // Without its catalogue the screen is being left and the writing kind is not its own.
    if (ShapesManager::instance) {
        DataManager::ShapeResult result;
        result.ID = ShapesManager::Shape::selectedShapeID;
        result.writeStars = earned_;
        DataManager::SaveShapeResult(engine(), result);
    } else {
        engine().log().warning("A shape written as its screen was left is not saved");
    }
    PlayEffect(completedSFX);
    startRoutine(Celebrate());
}

// The three delays count from the finish, so each wait is the difference to the one before: delays
// of 1, 3 and 5 would wait 1, 2 and 2 seconds. A delay set earlier than its predecessor waits
// zero, not a negative time.
engine::Routine WriteFromMemory::Celebrate() {
    co_await engine::wait::seconds(nameAfter);
    Spell();
    co_await engine::wait::seconds(std::max(0.0, praiseAfter - nameAfter));
    if (Root* root = Root::live(engine().log(), "the praise of a shape written from memory"))
        root->pujianSfx(engine().random().range(1, 5) + (root->noBahasa == Root::kEnglish ? 4 : 0));
    co_await engine::wait::seconds(std::max(0.0, resultAfter - praiseAfter));
    if (engine::Animator* dialog = resultDialog.get()) {
        dialog->setBool("Running", true);
        dialog->setTrigger("Running");
        // Tells HideResult that the dialog's buttons were really up.
        resultShown_ = true;
    }
    const int n = CommonUtil::ShapeStarsNumberEnumToIntNumber(earned_);
    // The second bound keeps k within 0 to 2 for resultStars, whatever number the conversion
    // returns.
    for (int k = 0; k < n && k < 3; ++k) {
        co_await engine::wait::seconds(starEvery);
        PlayEffect(starSFX);
        if (engine::Animator* star = resultStars[static_cast<std::size_t>(k)].get()) {
            star->setBool("Running", true);
            star->setTrigger("Running");
        }
    }
}

void WriteFromMemory::HideResult() {
    // Its buttons go from under the finger: a quick second tap must not reach what lies below.
    if (resultShown_) engine().service<engine::Input>().closeDoubleTap();
    resultShown_ = false;
    // These are cleared even when no result was shown, so that every attempt starts from the same
    // animator state.
    if (engine::Animator* dialog = resultDialog.get()) dialog->setBool("Running", false);
    for (auto& star : resultStars)
        if (engine::Animator* a = star.get()) a->setBool("Running", false);
}

// An index without a colour changes nothing. Ink under way keeps the colour it began with, but Fit
// fills the shape with whichever colour is chosen when the finger lifts.
void WriteFromMemory::PencilPress(int k) {
    if (k < 0 || k >= static_cast<int>(pencilColors.size())) return;
    pencil_ = k;
    inkColor_ = pencilColors[static_cast<std::size_t>(k)];
    // Every pencil is told, so the one chosen before loses its mark as the new one gains it.
    for (std::size_t i = 0; i < pencils.size(); ++i)
        if (engine::Animator* a = pencils[i].get())
            a->setBool("RunScale", static_cast<int>(i) == k);
}

void WriteFromMemory::SpeechPress() {
    Spell();
}

void WriteFromMemory::AgainPress() {
    // Starting over also clears the missed marks, so the new attempt can earn three stars again.
    CreateShape();
}

void WriteFromMemory::Spell() {
    AudioSources::SayCurrentShape();
}

void WriteFromMemory::PlayEffect(const engine::AudioClipPtr& clip) {
    // The effects source supplies the volume here, so without one nothing is played.
    if (!clip || !effectsAudioSource) return;
    CommonUtil::PlayOneShotClipAt(engine(), clip, {0, 0, 0}, effectsAudioSource->volume);
}

}  // namespace lumora
