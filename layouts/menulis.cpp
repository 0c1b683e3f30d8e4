/*
 * Builds the tracing screens for letters and numbers from one shared builder; a TracingKind
 * supplies the scene and album names, the shapes and the labels in which they differ. The builder
 * creates the sound sources and the logic components first, then the widgets, and wires them
 * together through component fields and bound handlers. GameManager collects most of the
 * references: texts, timer, shape holder, win dialog, current pencil and cursor. Landscape and
 * upright screens share the same objects and differ only in positions and in the shape's scale.
 * Parts that appear later start hidden and are switched on by animators, which find them by child
 * name, so names here and in the controllers must agree. Canvas order matters too: the dimming
 * layer covers the controls but not the shape or the win dialog.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/particles/particle_burst.h"
#include "engine/ui/ui.h"
#include "game/core/root.h"
#include "game/menus/menulis_huruf_menu.h"
#include "game/tracing/play/area.h"
#include "game/tracing/play/audio_sources.h"
#include "game/tracing/play/dialog.h"
#include "game/tracing/play/game_manager.h"
#include "game/tracing/play/pencil.h"
#include "game/tracing/play/progress.h"
#include "game/tracing/play/singleton_manager.h"
#include "game/tracing/play/stars_effect.h"
#include "game/tracing/play/timer.h"
#include "game/tracing/play/win_dialog.h"
#include "game/tracing/progress/shapes_manager.h"
#include "game/tracing/progress/ui_events.h"
#include "layouts/common/assets.h"
#include "layouts/common/banner_strip.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/play_on_enable.h"
#include "layouts/common/tracing_parts.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::AnimKey;
using engine::AnimProperty;
using engine::AnimState;
using engine::AnimTrack;
using engine::AnimTransition;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::bilingual;
using widgets::boldText;
using namespace tracing_parts;

// Holds what differs between the two screens. The scene name is used both to register the screen
// and as the GameName of UIEvents, so the two cannot drift apart.
struct TracingKind {
    const char* scene;  // this screen
    const char* album;  // the album it returns to
    ShapeFiles shapes;
    const char* jenis;  // Root's writing kind
    const char* label;  // GameManager's shapeLabel
};
constexpr TracingKind kLetters{"MenulisHuruf", "PilihHuruf", kLetterShapes, "huruf", "Letter"};
constexpr TracingKind kNumbers{"MenulisAngka", "PilihAngka", kNumberShapes, "angka", "Number"};
// The shape's 600 x 600 box on the reference layout: its bands and the hint hand below them
// fit between the title and the banner's strip.
constexpr float kShapeScale = 0.79f;

// The reset dialog's parts appear on "On" and go on "Off".
engine::AnimatorControllerPtr confirmController() {
    // Built once, on the first call, and then shared by every user of the function. Changing the
    // returned controller would change it for all of them.
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        // These are the names of children of the object that carries the Animator.
        // buildMenulisScreen creates them and repeats the same list to hide them at the start, so
        // a renamed or added part must be changed in both places.
        const char* parts[] = {"Panel", "Message", "YesButton", "NoButton"};
        AnimState closed{"Closed", 0, false, {}};
        AnimState open{"Open", 0.3f, false, {}};
        for (const char* p : parts) {
            closed.tracks.push_back(AnimTrack::setActive(false, 0, p));
            open.tracks.push_back(AnimTrack::setActive(true, 0, p));
        }
        // Only the panel pops in. The message and the buttons are its siblings, not its children,
        // so they simply appear.
        open.tracks.push_back(popIn("Panel"));
        ctl->states = {closed, open};
        ctl->transitions = {AnimTransition::onTrigger("On", "Open"),
                            AnimTransition::onTrigger("Off", "Closed")};
        return engine::AnimatorControllerPtr(ctl);
    }();
    return c;
}

// The next button invites with a pulsing star once a shape is traced.
engine::AnimatorControllerPtr inviteController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        AnimState idle{"Idle", 0, false, {AnimTrack::setActive(false, 0, "Glow")}};
        AnimState invite{"Invite", 0.9f, true, {AnimTrack::setActive(true, 0, "Glow")}};
        // The star grows from 0.8 to 1.2 in 0.45 seconds and is back at 0.8 at 0.9, the length of
        // the state. As the first and last keys are equal, the loop has no jump.
        invite.tracks.push_back(AnimTrack::keyed(
            AnimProperty::LocalScale, "Glow",
            {{0, Vec3{0.8f, 0.8f, 1}}, {0.45f, Vec3{1.2f, 1.2f, 1}}, {0.9f, Vec3{0.8f, 0.8f, 1}}},
            engine::Ease::EaseInOut));
        ctl->states = {idle, invite};
        // Select works in both directions: set, it starts the invitation, and once it is false
        // again Invite gives way to Idle, which hides the star.
        ctl->transitions = {AnimTransition::onTrigger("Select", "Invite"),
                            AnimTransition::onBool("Select", false, "Idle", "Invite")};
        return engine::AnimatorControllerPtr(ctl);
    }();
    return c;
}

// A soft light behind the finished shape that swells and breathes.
engine::AnimatorControllerPtr glowController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        // A single swell from 0.6 to full size in half a second, with the fade-in done slightly
        // earlier, at 0.4. It does not loop, so its end can lead on to Breathe.
        AnimState in{"Glow", 0.5f, false, {}};
        in.tracks.push_back(AnimTrack::keyed(AnimProperty::LocalScale, "",
                                             {{0, Vec3{0.6f, 0.6f, 1}}, {0.5f, Vec3{1, 1, 1}}}));
        in.tracks.push_back(AnimTrack::tween(AnimProperty::Alpha, 0.f, 1.f, 0.4f));
        AnimState breathe{"Breathe", 1.6f, true, {}};
        // Breathing starts and ends at scale 1, the size at which the swell stops, so neither the
        // change of state nor the loop shows a step.
        breathe.tracks.push_back(AnimTrack::keyed(
            AnimProperty::LocalScale, "",
            {{0, Vec3{1, 1, 1}}, {0.8f, Vec3{1.08f, 1.08f, 1}}, {1.6f, Vec3{1, 1, 1}}},
            engine::Ease::EaseInOut));
        ctl->states = {in, breathe};
        ctl->transitions = {AnimTransition::onEnd("Glow", "Breathe")};
        return ctl;
    }();
    return c;
}

// The effect the win dialog's stars burst with.
engine::Template starBurstTemplate() {
    // A template is a name with a function that builds the object, so nothing is created here.
    // Each run of the function makes a new burst under the parent it is given.
    return {"StarsBurst", [](engine::Engine& e, GameObject* parent) {
                GameObject* g = ui::createUiObject(e, "StarsBurst", parent);
                auto* burst = g->addComponent<engine::ParticleBurst>();
                burst->shape = engine::ParticleBurst::Shape::Star;
                // All 24 stars leave at once; with a rate of zero no more follow.
                burst->burstCount = 24;
                burst->ratePerSecond = 0;
                burst->emitArea = {360, 40};
                burst->speedMin = 250;
                burst->speedMax = 520;
                burst->sizeMin = 22;
                burst->sizeMax = 40;
                return g;
            }};
}

// Builds the whole screen for one kind. The logic objects come first because the widgets' handlers
// bind to their addresses, and the remaining fields of GameManager are filled as the matching
// widgets are made.
void buildMenulisScreen(engine::Engine& e, const TracingKind& kind) {
    addPersistentObjects(e);
    lumora::AudioSources* sounds = addAudioSources(e);
    auto* singletons = e.createObject("SingletonManager")->addComponent<lumora::SingletonManager>();
    singletons->values.push_back(catalogueTemplate(kind.jenis, kind.shapes));

    auto* events = e.createObject("UIEvents")->addComponent<lumora::UIEvents>();
    // The buttons that leave the screen call UIEvents, which gets the album's name and this
    // scene's name here. That is how the same handlers serve letters and numbers.
    events->SelectionName = kind.album;
    events->GameName = kind.scene;
    auto* menu = e.createObject("MenulisHurufMenu")->addComponent<lumora::MenulisHurufMenu>();
    auto* gm = e.createObject("GameManager")->addComponent<lumora::GameManager>();
    gm->shapeLabel = kind.label;
    gm->completedSFX = clip(e, "completed");
    gm->correctSFX = clip(e, "correct");
    gm->wrongSFX = clip(e, "salah");
    gm->lockedSFX = clip(e, "locked");

    // Every button bubbles, then acts.
    auto withSound = [sounds](std::function<void()> act) {
        return tracing_parts::withBubble(sounds, std::move(act));
    };
    auto button = [&](GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 pos, Vec2 size, std::function<void()> act) {
        return widgets::button(e, parent, name, sprite, pos, size, withSound(std::move(act)));
    };

    // Upright: the clock beside the corner buttons, the instruction under them, the shape as
    // large as the width allows, then the pencils in a row and the other buttons under them,
    // above the banner's strip.
    const bool upright = frame::upright(e);
    // The upright layout is measured from the edges. On a canvas 1280 high topY is 568, titleY
    // 450, controlsY -456 and pencilsY -320, so a taller screen gives the extra height to the
    // shape.
    const Vec2 screen = frame::canvasSize(e);
    const float topY = screen.y / 2 - 72;
    const float titleY = topY - 118;
    const float controlsY = -screen.y / 2 + 112 + 72;
    const float pencilsY = controlsY + 136;
    // The height left between title and pencils: 58 below the title's centre and 60 above the
    // pencils' clear both rows, and 20 more is spare. With the numbers above that is 392 + 260 -
    // 20 = 632.
    const float shapeRoom = (titleY - 58) - (pencilsY + 60) - 20;
    // Converts the free height to a scale of the 600-unit box: 632 gives about 1.05. The limits
    // keep the box between 300 and 690 units, so a very tall screen cannot push it past the sides
    // and a short one cannot shrink it away.
    const float shapeScale = upright ? std::clamp(shapeRoom / 600, 0.5f, 1.15f) : kShapeScale;
    // Upright, the shape is centred between the two limits used for shapeRoom: (392 - 260) / 2 =
    // 66 on a canvas 1280 high.
    const Vec2 shapeAt = upright ? Vec2{0, ((titleY - 58) + (pencilsY + 60)) / 2} : Vec2{0, -2};
    // The win dialog beside the shape; upright, under it, over the pencils, above the strip.
    const Vec2 winAt = upright ? Vec2{0, -screen.y / 2 + 90 + 268} : Vec2{432, -10};
    // The clock's panel and what it holds move together.
    const Vec2 clock = upright ? Vec2{179, topY} - Vec2{465, 292} : Vec2{0, 0};
    auto place = [upright](Vec2 wide, Vec2 tall) { return upright ? tall : wide; };
    GameObject* canvas = frame::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_garden");
    // The controls keep clear of the banner's strip, which the album leaves shown.
    GameObject* stage = layouts::stage(e, canvas);

    // Top bar: home, album, the instruction, the position, the clock.
    frame::placeNav(button(canvas, "BackButton", "home", {0, 0}, {112, 112},
                           engine::bind(menu, &lumora::MenulisHurufMenu::BackPress)),
                    0);
    frame::placeNav(button(canvas, "LoadAlbumSceneButton", "back", {0, 0}, {112, 112},
                           engine::bind(events, &lumora::UIEvents::LoadAlbumScene)),
                    1);
    const Vec2 title = place({-48, 292}, {0, titleY});
    widgets::image(e, stage, "TitlePanel", "panel", title, {676, 96}, {1, 1, 1, 0.92f});
    // The instruction and the position are placed relative to the title panel, so both follow it
    // in either layout.
    gm->writeText = boldText(e, stage, "writeText", "", title + Vec2{-52, 0}, {548, 80}, 34);
    gm->shapeOrder = boldText(e, stage, "shapeOrder", "", title + Vec2{260, 0}, {104, 80}, 36);

    widgets::image(e, stage, "TimePanel", "panel", Vec2{465, 292} + clock, {330, 112},
                   {1, 1, 1, 0.92f});
    bilingual(
        widgets::text(e, stage, "TimeCaption", "Waktu", Vec2{380, 314} + clock, {116, 44}, 32),
        "Waktu", "Time");
    // A little high in its panel: the counted-down seconds' ink keeps clear of its lower rim.
    ui::Text* seconds = boldText(e, stage, "Time", "0", Vec2{380, 280} + clock, {110, 52}, 40);
    auto* timer = seconds->gameObject().addComponent<lumora::Timer>();
    // The timer sits on the text's own object and writes to that text. It also needs the Progress
    // component, which can only be assigned once the bar and its stars exist.
    timer->uiText = seconds;
    gm->timer = timer;
    GameObject* bar = widgets::box(e, stage, "Progress", Vec2{528, 268} + clock, {150, 26});
    // The track is 6 units larger than the bar in both directions, so 3 units of navy show all
    // round as a rim.
    widgets::image(e, bar, "Track", "", {0, 0}, {156, 32}, palette::navy);
    ui::Image* barFill = widgets::image(e, bar, "Bar", "", {0, 0}, {150, 26}, palette::grass);
    // A filled image shows a fraction of itself from one end, so the bar can shorten without being
    // resized or moved.
    barFill->setType(ui::ImageType::Filled);
    barFill->setFillMethod(ui::FillMethod::Horizontal);
    barFill->setFillOrigin(0);
    auto* progress = bar->addComponent<lumora::Progress>();
    progress->progressImage = barFill;
    for (int k = 0; k < 3; ++k)
        progress->levelStars[static_cast<std::size_t>(k)] =
            widgets::image(e, stage, "levelStars" + std::to_string(k), "star_on",
                           Vec2{478.f + 52.f * k, 318} + clock, {48, 48});
    timer->progress = progress;

    // The pencils, two columns on the left.
    const auto& colours = pencilColours();
    // In landscape even indices go to the left column and odd ones to the right, with a new row
    // 112 lower after every two: pencil 3 lands at {-452, 38}. Upright they form one row, 112
    // apart from x = -280.
    for (std::size_t k = 0; k < colours.size(); ++k) {
        const Vec2 at =
            place({k % 2 == 0 ? -562.f : -452.f, 150.f - 112.f * static_cast<float>(k / 2)},
                  {-280.f + 112.f * static_cast<float>(k), pencilsY});
        // Made without a click handler; the bubble sound is added as a listener on the next line.
        // The colour belongs to the Pencil component on the same object, whose value matches the
        // tint of the picture.
        ui::Button* b = widgets::button(e, stage, "Pencil" + std::to_string(k), "cell", at,
                                        {104, 104}, nullptr);
        b->addListener(engine::bind(sounds, &lumora::AudioSources::PlayBubbleSFX));
        ui::Image* body =
            widgets::image(e, &b->gameObject(), "Body", "pencil", {0, 0}, {92, 92}, colours[k]);
        body->setRaycastTarget(false);
        auto* pencil = b->gameObject().addComponent<lumora::Pencil>();
        pencil->value = colours[k];
        b->gameObject().addComponent<engine::Animator>()->controller = pencilController();
        // The first pencil is the one in hand when the screen opens. An empty list of colours
        // would leave currentPencil unset.
        if (k == 0) gm->currentPencil = pencil;
    }
    button(stage, "PreviousClickEventButton", "previous", place({-507, -198}, {-276, controlsY}),
           {128, 128}, engine::bind(events, &lumora::UIEvents::PreviousClickEvent));

    // The speaker, reset and next on the right.
    button(stage, "SpeechClickEventButton", "speaker", place({452, 150}, {-92, controlsY}),
           {112, 112}, engine::bind(events, &lumora::UIEvents::SpeechClickEvent));
    button(stage, "ResetShapeButton", "reset", place({572, 150}, {92, controlsY}), {112, 112},
           engine::bind(events, &lumora::UIEvents::ResetShape));
    ui::Button* next = button(stage, "NextButton", "next", place({512, -198}, {276, controlsY}),
                              {128, 128}, engine::bind(events, &lumora::UIEvents::NextClickEvent));
    // The name must stay "Glow" and the star a direct child of the button, because
    // inviteController looks for it there. It starts hidden so that it cannot show before the
    // animator has run.
    ui::Image* glow = widgets::image(e, &next->gameObject(), "Glow", "star_on", {46, 46}, {60, 60});
    glow->gameObject().setActive(false);
    next->gameObject().addComponent<engine::Animator>()->controller = inviteController();

    // The dimming area and the win dialog.
    GameObject* area = widgets::fill(e, canvas, "Area");
    GameObject* areaShade = widgets::fill(e, area, "Shade");
    auto* shadeImage = areaShade->addComponent<ui::Image>();
    shadeImage->setColor(palette::shade);
    // While it is visible the shade takes the touches, so the controls on the stage behind it
    // cannot be pressed. Only this child is hidden; the Area object that carries the animator
    // stays active.
    shadeImage->setRaycastTarget(true);
    areaShade->setActive(false);
    area->addComponent<engine::Animator>()->controller = runningController("Shade", false);
    area->addComponent<lumora::Area>();

    // In front of the dimming: the shape, large in the middle, and the win dialog beside it,
    // so the finished shape stays bright and in view. Its box and the hint hand, which hangs
    // up to 96 px below the lowest stroke, stay between the title and the banner's strip.
    GameObject* shapeStage = layouts::stage(e, canvas, "ShapeStage");
    GameObject* shine =
        &widgets::image(e, shapeStage, "shapeGlow", "glow", shapeAt, {600, 600})->gameObject();
    shine->addComponent<engine::Animator>()->controller = glowController();
    // Starts the "Glow" state each time the object is switched on, so the swell plays afresh for
    // every finished shape. The string has to match the state's name in glowController.
    auto* shineOn = shine->addComponent<PlayOnEnable>();
    shineOn->state = "Glow";
    shine->setActive(false);
    gm->shapeGlow = shine;
    // In landscape the scale of 0.79 makes the box 474 units high, from y = 235 down to -239
    // around its centre at -2. The title panel ends at 244, so raising the scale or the centre
    // soon brings the two together.
    GameObject* shapeParent = widgets::box(e, shapeStage, "shapeParent", shapeAt, {600, 600});
    shapeParent->transform().setLocalScale({shapeScale, shapeScale, 1});
    gm->shapeParent = shapeParent;

    GameObject* win = widgets::fill(e, shapeStage, "WinDialog");
    GameObject* winPanel =
        &widgets::image(e, win, "Panel", "dialog", winAt, {400, 500})->gameObject();
    winPanel->getComponent<ui::Image>()->setRaycastTarget(true);
    bilingual(boldText(e, winPanel, "Header", "Hebat!", {0, 192}, {340, 70}, 48, palette::white),
              "Hebat!", "Well done!");
    // The name of the shape just traced, between the stars and the buttons.
    ui::Text* level =
        boldText(e, winPanel, "Level", "", {0, 2}, {340, 44}, 34, palette::violetText);
    GameObject* stars = widgets::box(e, winPanel, "Stars", {0, 88}, {360, 130});
    const char* starNames[] = {"FirstStarFading", "SecondStarFading", "ThirdStarFading"};
    engine::Animator* starAnimators[3] = {};
    // The grey star is always there and the bright one is its hidden child "On", which the
    // animator on the grey star reveals. The middle star is larger and stands 16 units higher than
    // its neighbours.
    for (int k = 0; k < 3; ++k) {
        const float size = k == 1 ? 124.f : 100.f;
        ui::Image* off = widgets::image(e, stars, starNames[k], "star_off",
                                        {-116.f + 116.f * k, k == 1 ? 12.f : -4.f}, {size, size});
        GameObject* on = widgets::fill(e, &off->gameObject(), "On");
        auto* onImage = on->addComponent<ui::Image>();
        onImage->setSprite("star_on");
        onImage->setRaycastTarget(false);
        on->setActive(false);
        starAnimators[k] = off->gameObject().addComponent<engine::Animator>();
        starAnimators[k]->controller = starController();
    }
    auto* effect = stars->addComponent<lumora::StarsEffect>();
    effect->starsEffectPrefab = starBurstTemplate();
    // The bursts are parented to the row of stars, so they share its coordinates and draw within
    // the win panel.
    effect->starsEffectParent = stars;
    // The way on once a shape is traced: writing it from memory, with a pencil over an empty
    // box for a child who does not read yet.
    ui::Button* writeButton = widgets::labelButton(
        e, winPanel, "WriteFromMemoryButton", "Tulis sendiri", {0, -84}, {344, 100},
        withSound(engine::bind(events, &lumora::UIEvents::WriteFromMemoryPress)), "button_blue");
    widgets::image(e, &writeButton->gameObject(), "Icon", "write_self", {-136, 4}, {72, 72})
        ->setRaycastTarget(false);
    auto* writeLabel = writeButton->gameObject().findChild("Label")->getComponent<ui::Text>();
    writeLabel->setFont("Andika-Bold");
    writeLabel->setFontSize(30);
    // Makes room for the icon, which covers x = -172 to -100. The label, 272 wide around 38,
    // starts at -98, so a larger icon or a wider label would make them overlap.
    ui::rectOf(&writeLabel->gameObject())->setAnchoredPosition({38, 4});
    ui::rectOf(&writeLabel->gameObject())->setSizeDelta({272, 68});
    bilingual(writeLabel, "Tulis sendiri", "Write it yourself");
    gm->writeFromMemoryButton = &writeButton->gameObject();
    button(winPanel, "WinResetButton", "reset", {-124, -180}, {112, 112},
           engine::bind(events, &lumora::UIEvents::ResetShape));
    button(winPanel, "WinAlbumButton", "back", {0, -180}, {112, 112},
           engine::bind(events, &lumora::UIEvents::LoadAlbumScene));
    button(winPanel, "WinNextButton", "next", {124, -180}, {112, 112},
           engine::bind(events, &lumora::UIEvents::NextClickEvent));
    // Only the panel is hidden. Its parent keeps the Animator and the WinDialog component and
    // stays active, so the dialog can be opened from there.
    winPanel->setActive(false);
    win->addComponent<engine::Animator>()->controller = runningController("Panel", true);
    auto* winDialog = win->addComponent<lumora::WinDialog>();
    winDialog->starSoundEffect = clip(e, "bintang");
    winDialog->timer = timer;
    winDialog->starsEffect = effect;
    winDialog->levelTitle = level;
    // The order matters: index 0 is the left star, 1 the large middle one and 2 the right, as in
    // starNames.
    winDialog->firstStarFading = starAnimators[0];
    winDialog->secondStarFading = starAnimators[1];
    winDialog->thirdStarFading = starAnimators[2];
    gm->winDialog = winDialog;

    // The reset question, over a white layer.
    GameObject* white = widgets::fill(e, canvas, "WhiteArea");
    GameObject* whiteShade = widgets::fill(e, white, "Shade");
    auto* whiteImage = whiteShade->addComponent<ui::Image>();
    whiteImage->setColor({1, 1, 1, 0.7f});
    whiteImage->setRaycastTarget(true);
    whiteShade->setActive(false);
    // Works on its own copy, so the edit below does not reach the controller that
    // runningController returned, which also serves other layers.
    auto whiteController = std::make_shared<engine::AnimatorController>();
    *whiteController = *runningController("Shade", false);
    // Sets the last key of each alpha track to 0.7, the opacity given to the white image above, so
    // the animation ends at a see-through layer. Tracks for other properties stay as they are, and
    // each alpha track needs at least one key.
    for (auto& s : whiteController->states)
        for (auto& t : s.tracks)
            if (t.property == AnimProperty::Alpha) t.keys.back().value = engine::AnimValue(0.7f);
    white->addComponent<engine::Animator>()->controller = whiteController;

    GameObject* confirm = widgets::fill(e, canvas, "ResetConfirmDialog");
    const Vec2 confirmSize{640, 440};
    ui::Image* confirmPanel = widgets::image(e, confirm, "Panel", "dialog", {0, 0}, confirmSize);
    confirmPanel->setRaycastTarget(true);
    // The sun in the band, as every dialog of the game shows it.
    widgets::image(e, &confirmPanel->gameObject(), "Sun", "logo", {0, confirmSize.y / 2 - 52},
                   {96, 96});
    ui::Text* message = boldText(e, confirm, "Message", "", {0, 48}, {560, 150}, 46);
    message->gameObject().setTag("Message");
    // Answers with a picture and a bold word; the one that wipes the strokes is coral.
    auto answer = [&](const char* name, const char* word, const char* icon, const char* sprite,
                      float x) {
        // No handler is passed here, because the one added below needs the finished button's own
        // object as its argument.
        ui::Button* b =
            widgets::labelButton(e, confirm, name, word, {x, -128}, {250, 108}, nullptr, sprite);
        widgets::image(e, &b->gameObject(), "Icon", icon, {-78, 4}, {72, 72});
        auto* label = b->gameObject().findChild("Label")->getComponent<ui::Text>();
        label->setFont("Andika-Bold");
        // The label moves right to clear the icon: the icon ends at x = -42 and the label, 150
        // wide around 36, begins at -39.
        ui::rectOf(&label->gameObject())->setAnchoredPosition({36, 4});
        ui::rectOf(&label->gameObject())->setSizeDelta({150, 90});
        return b;
    };
    ui::Button* yes = answer("YesButton", "Ya", "reset", "button_alt", -145);
    ui::Button* no = answer("NoButton", "Tidak", "pencil", "button", 145);
    // Both answers call the same method and hand over their own object, which is what tells yes
    // from no. They are also wrapped to bubble like the other buttons.
    for (ui::Button* b : {yes, no})
        b->addListener(withSound(
            engine::bind(events, &lumora::UIEvents::ResetConfirmDialogEvent, &b->gameObject())));
    gm->resetYes = yes->gameObject().findChild("Label")->getComponent<ui::Text>();
    gm->resetNo = no->gameObject().findChild("Label")->getComponent<ui::Text>();
    // Hides the parts one by one and leaves the parent active, since it carries the Animator whose
    // Open state switches these same children on.
    for (const char* part : {"Panel", "Message", "YesButton", "NoButton"})
        confirm->findChild(part)->setActive(false);
    confirm->addComponent<engine::Animator>()->controller = confirmController();
    auto* dialog = confirm->addComponent<lumora::Dialog>();
    // Dialog drives two animators, its own and that of the white layer, so question and backdrop
    // can come and go together. Both must be added before they are fetched here.
    dialog->animator = confirm->getComponent<engine::Animator>();
    dialog->whiteAreaAnimator = white->getComponent<engine::Animator>();

    // In front of everything: the celebration and the finger cursor.
    GameObject* front = widgets::canvas(e, "FrontCanvas", 10);
    GameObject* confetti = widgets::box(e, front, "winEffect", {0, 380}, {1280, 40});
    auto* burst = confetti->addComponent<engine::ParticleBurst>();
    burst->emitArea = {1280, 20};
    burst->spreadDeg = 80;
    burst->speedMin = 60;
    burst->speedMax = 260;
    // The emitter spans 1280 units near the top, at y = 380, and stays off until GameManager's
    // winEffect is switched on.
    confetti->setActive(false);
    gm->winEffect = confetti;
    GameObject* cursor = widgets::box(e, front, "hand", {0, 0}, {96, 96});
    // Puts the object's position near the upper edge of the picture and a little left of its
    // middle: on the 96-unit box, about 41 from the left and 89 from the bottom. Moving the cursor
    // to a point therefore places that spot on it, not the picture's centre.
    ui::rectOf(cursor)->setPivot({0.43f, 0.93f});
    auto* cursorImage = cursor->addComponent<ui::Image>();
    cursorImage->setSprite("cursor");
    // The cursor lies in front of everything, so it must not catch the touches it follows. Only
    // the image is disabled, while the object stays active.
    cursorImage->setRaycastTarget(false);
    cursorImage->setEnabled(false);
    gm->hand = cursor;
}

}  // namespace

// Registers one scene for each kind under the name in its table entry. The entries are constants
// with static lifetime, so the callbacks can use them whenever a scene is built, without capturing
// anything.
void defineMenulis(engine::SceneRegistry& scenes) {
    scenes.define(kLetters.scene, [](engine::Engine& e) { buildMenulisScreen(e, kLetters); });
    scenes.define(kNumbers.scene, [](engine::Engine& e) { buildMenulisScreen(e, kNumbers); });
}

}  // namespace layouts
