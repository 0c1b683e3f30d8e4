// The two tracing albums, "PilihHuruf" (letters) and "PilihAngka" (numbers): pages of shape
// cells in a group slider, the page dots, the page buttons and label, the stars collected, the
// way back to the hub. Each album brings its own shape catalogue.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/menus/pilih_angka_menu.h"
#include "game/menus/pilih_huruf_menu.h"
#include "game/tracing/album/album_back_key.h"
#include "game/tracing/album/group.h"
#include "game/tracing/album/group_fit.h"
#include "game/tracing/album/pointer.h"
#include "game/tracing/album/scroll_slider.h"
#include "game/tracing/album/shapes_table.h"
#include "game/tracing/album/table_shape.h"
#include "game/tracing/play/shape.h"
#include "game/tracing/play/shape_definition.h"
#include "game/tracing/play/singleton_manager.h"
#include "game/tracing/progress/shapes_manager.h"
#include "game/tracing/progress/ui_events.h"
#include "layouts/common/assets.h"
#include "layouts/common/banner_strip.h"
#include "layouts/common/frame.h"
#include "layouts/common/persistent.h"
#include "layouts/common/press_pop.h"
#include "layouts/common/widgets.h"
#include "layouts/screens.h"

namespace layouts {

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;
namespace palette = widgets::palette;
using widgets::boldText;

struct Album {
    const char* scene;  // "PilihHuruf"
    const char* game;   // the tracing screen
    ShapeFiles shapes;
    const char* indonesian;  // the title
    const char* english;
    engine::Color tint;  // the cells' frame
};

// Heights of the bands of the screen above the banner's strip, in the reference layout, from
// the bottom: a gap, the page dots, the pages, the top bar.
constexpr float kBanner = 8;
constexpr float kDotsRow = 96;
constexpr float kTopBar = 128;
constexpr float kSideMargin = 150;  // room for the page buttons beside the pages
constexpr float kStarsRow = 40;     // under each thumbnail
constexpr float kCellGap = 10;
constexpr int kPerGroup = 12;
constexpr float kPageInset = 12;
// The frame of the next cell to trace: a deep violet, at least 3:1 against the cells beside it.
constexpr engine::Color kNextFrame{0.45f, 0.29f, 0.80f, 1};
// The inside of a thumbnail's strokes not yet traced: light, yet clear on the white cell.
constexpr engine::Color kThumbnailTrack{0.72f, 0.86f, 0.98f, 1};

// The dots are drawn small, each in a cell of kDot; a transparent child makes the whole 96 px
// square around it take the tap.
constexpr float kDot = 56;
constexpr float kDotPitch = 96;
constexpr float kDotsWidth = 720;

// Keeps the anchored position, now measured from `anchor` of the parent.
GameObject* anchored(GameObject* g, Vec2 anchor) {
    ui::RectTransform* rt = ui::rectOf(g);
    rt->setAnchors(anchor, anchor);
    return g;
}

// The grid of one page that gives the largest cells in a page of `page` units: cells a little
// taller than wide, for the stars under the picture. Of grids whose cells come within 6% of the
// largest, the one with fewer columns wins: its cells are less tall and thin.
struct PageGrid {
    int columns = 6;
    Vec2 cell;
};
PageGrid pageGrid(Vec2 page) {
    struct Option {
        int columns;
        float side;
        Vec2 cell;
    };
    std::vector<Option> options;
    float bestSide = 0;
    for (int columns : {12, 6, 4, 3, 2}) {
        const int rows = (kPerGroup + columns - 1) / columns;
        const float w = (page.x - (columns - 1) * kCellGap) / columns;
        const float h = (page.y - (rows - 1) * kCellGap) / rows;
        const float side = std::min(w, h - kStarsRow);
        options.push_back({columns, side, {std::min(w, (h - kStarsRow) * 1.15f), h}});
        bestSide = std::max(bestSide, side);
    }
    PageGrid best;
    for (const Option& o : options)  // from the most columns to the fewest
        if (o.side >= bestSide * 0.94f) best = {o.columns, o.cell};
    return best;
}

// The frame of the next cell to trace breathes gently for a few seconds, then rests, so the
// album still lets the loop sleep while it waits for the child.
engine::AnimatorControllerPtr nextController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        constexpr int kBreaths = 6;
        constexpr float kBreath = 1.4f;
        engine::AnimState pulse{"Pulse", kBreaths * kBreath, false, {}};
        std::vector<engine::AnimKey> keys;
        for (int i = 0; i < kBreaths; ++i) {
            keys.push_back({i * kBreath, engine::Vec3{1, 1, 1}});
            keys.push_back({(i + 0.5f) * kBreath, engine::Vec3{1.04f, 1.04f, 1}});
        }
        keys.push_back({kBreaths * kBreath, engine::Vec3{1, 1, 1}});
        pulse.tracks.push_back(engine::AnimTrack::keyed(engine::AnimProperty::LocalScale, "", keys,
                                                        engine::Ease::EaseInOut));
        engine::AnimState still{"Still", 0, false, {}};
        ctl->states = {pulse, still};
        ctl->transitions = {engine::AnimTransition::onEnd("Pulse", "Still")};
        return ctl;
    }();
    return c;
}

// A tap on a locked cell: its lock shakes from side to side, then "Still".
engine::AnimatorControllerPtr lockController() {
    static const engine::AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<engine::AnimatorController>();
        engine::AnimState still{"Still", 0, false, {}};
        engine::AnimState shake{"Shake", 0.42f, false, {}};
        std::vector<engine::AnimKey> keys{{0, engine::Vec3{0, 0, 0}}};
        for (int i = 0; i < 3; ++i) {
            keys.push_back({0.035f + i * 0.12f, engine::Vec3{-9, 0, 0}});
            keys.push_back({0.095f + i * 0.12f, engine::Vec3{9, 0, 0}});
        }
        keys.push_back({0.42f, engine::Vec3{0, 0, 0}});
        shake.tracks.push_back(engine::AnimTrack::keyed(engine::AnimProperty::LocalPosition, "",
                                                        keys, engine::Ease::Linear));
        ctl->states = {still, shake};
        ctl->transitions = {engine::AnimTransition::onEnd("Shake", "Still")};
        return ctl;
    }();
    return c;
}

GameObject* starImage(engine::Engine& e, GameObject* stars, const char* name, float x, float size) {
    return &widgets::image(e, stars, name, "star_off", {x, 0}, {size, size})->gameObject();
}

// The cell: its frame, the thumbnail's holder, three stars, and for a locked shape the cover
// and the lock.
engine::Template cellTemplate(engine::Color tint, Vec2 cell, float thumbnail) {
    return {"Shape", [tint, cell, thumbnail](engine::Engine& e, GameObject* parent) {
                GameObject* g = widgets::box(e, parent, "Shape", {0, 0}, cell);
                auto* frame = g->addComponent<ui::Image>();
                frame->setSprite("cell");
                frame->setColor(tint);
                widgets::dress(frame);
                auto* button = g->addComponent<ui::Button>();
                button->setTargetGraphic(frame);
                g->addComponent<lumora::TableShape>();
                g->addComponent<PressPop>();
                const float top = (cell.y - kStarsRow) / 2;  // the picture's band
                widgets::box(e, g, "Content", {0, kStarsRow / 2}, {thumbnail, thumbnail});
                GameObject* stars =
                    widgets::box(e, g, "Stars", {0, -top + 4}, {cell.x - 16, kStarsRow});
                const float star = std::min(kStarsRow + 4, (cell.x - 24) / 3);
                starImage(e, stars, "FirstStar", -star, star);
                starImage(e, stars, "SecondStar", 0, star + 6);
                starImage(e, stars, "ThirdStar", star, star);
                // Writing from memory, for a traced shape: a pencil badge in the top right
                // corner (filled once written), its stars on a white tag hanging from it. The
                // tag hides the picture it lies over, and the badge covers the tag's top, so the
                // two read as one piece. The tap takes a 96 px square around the small picture.
                const float badge = std::clamp(cell.x * 0.3f, 40.0f, 56.0f);
                const Vec2 badgeAt{cell.x / 2 - badge / 2 - 2, cell.y / 2 - badge / 2 - 2};
                const float small = badge * 0.46f, rim = badge * 0.1f;
                const float starsTop = badgeAt.y - badge / 2 - rim / 2;  // just under the badge
                const float tagTop = badgeAt.y, tagBottom = starsTop - 3 * small - rim;
                const float tagY = (tagTop + tagBottom) / 2;
                GameObject* written = widgets::box(e, g, "WriteStars", {badgeAt.x, tagY},
                                                   {small + 2 * rim, tagTop - tagBottom});
                auto* tag = written->addComponent<ui::Image>();
                tag->setSprite("cell");
                tag->setRaycastTarget(false);
                widgets::dress(tag);
                for (int k = 0; k < 3; ++k) {
                    const float y = starsTop - small * (k + 0.5f) - tagY;
                    widgets::image(e, written, std::string("WriteStar") + std::to_string(k + 1),
                                   "star_off", {0, y}, {small, small})
                        ->setRaycastTarget(false);
                }
                GameObject* write = widgets::box(e, g, "WriteBadge", badgeAt, {96, 96});
                auto* catcher = write->addComponent<ui::Image>();
                catcher->setColor({1, 1, 1, 0});
                auto* writeButton = write->addComponent<ui::Button>();
                ui::Image* badgeImage =
                    widgets::image(e, write, "Badge", "write_badge", {0, 0}, {badge, badge});
                badgeImage->setRaycastTarget(false);
                writeButton->setTargetGraphic(badgeImage);
                write->addComponent<PressPop>();
                write->setActive(false);
                written->setActive(false);
                GameObject* cover = widgets::fill(e, g, "Cover");
                auto* veil = cover->addComponent<ui::Image>();
                veil->setSprite("cover");
                veil->setRaycastTarget(false);
                widgets::dress(veil);
                const float lock = std::min(cell.x, cell.y) * 0.42f;
                ui::Image* lockImage = widgets::image(e, g, "Lock", "lock", {0, 0}, {lock, lock});
                lockImage->gameObject().addComponent<engine::Animator>()->controller =
                    lockController();
                // The next cell to trace: a thick violet frame around it that breathes.
                // A thick violet ring just inside the cell's own rim.
                GameObject* next = widgets::box(e, g, "Next", {0, 0}, cell - Vec2{6, 6});
                auto* ring = next->addComponent<ui::Image>();
                ring->setSprite("card_ring");
                ring->setColor(kNextFrame);
                ring->setRaycastTarget(false);
                ring->setFreeAspect(true);
                next->addComponent<engine::Animator>()->controller = nextController();
                next->setActive(false);
                return g;
            }};
}

engine::Template groupTemplate(int columns, Vec2 cell) {
    return {"Group", [columns, cell](engine::Engine& e, GameObject* parent) {
                GameObject* g = ui::createUiObject(e, "Group", parent);
                g->setTag("Group");
                g->addComponent<lumora::Group>();
                g->addComponent<lumora::GroupFit>();
                auto* grid = g->addComponent<ui::GridLayoutGroup>();
                grid->setCellSize(cell);
                grid->setSpacing({kCellGap, kCellGap});
                grid->setChildAlignment(ui::TextAnchor::MiddleCenter);
                grid->setConstraint(ui::GridConstraint::FixedColumnCount);
                grid->setConstraintCount(columns);
                grid->setCenterPartialLine(true);
                return g;
            }};
}

engine::Template pointerTemplate() {
    return {"Pointer", [](engine::Engine& e, GameObject* parent) {
                GameObject* g = widgets::box(e, parent, "Pointer", {0, 0}, {kDot, kDot});
                g->setTag("Pointer");
                auto* dot = g->addComponent<ui::Image>();
                dot->setSprite("dot_off");
                dot->setColor({1, 1, 1, 0.3f});  // as the slider dims a page that is not shown
                dot->setPreserveAspect(true);
                auto* button = g->addComponent<ui::Button>();
                button->setTargetGraphic(dot);
                g->addComponent<lumora::Pointer>();
                GameObject* hit = widgets::box(e, g, "HitArea", {0, 0}, {kDotPitch, kDotPitch});
                hit->addComponent<ui::Image>()->setColor({1, 1, 1, 0});
                return g;
            }};
}

// The catalogue this album brings: made once, kept across the album and the tracing screen.
engine::Template catalogueTemplate(ShapeFiles files) {
    return {"ShapesManager", [files](engine::Engine& e, GameObject* parent) {
                GameObject* g = e.createObject("ShapesManager", parent);
                auto* catalogue = g->addComponent<lumora::ShapesManager>();
                catalogue->shapes = loadShapes(e, files);
                return g;
            }};
}

template <class Menu>
void buildAlbum(engine::Engine& e, const Album& a) {
    addPersistentObjects(e);
    const Vec2 canvasScreen = frame::canvasSize(e);

    auto* managers = e.createObject("SingletonManager")->addComponent<lumora::SingletonManager>();
    managers->values.push_back(catalogueTemplate(a.shapes));

    Menu* menu = e.createObject("Controller")->addComponent<Menu>();
    auto* events = e.createObject("UIEvents")->addComponent<lumora::UIEvents>();
    events->SelectionName = a.scene;
    events->GameName = a.game;
    events->lockedSFX = clip(e, "locked");

    GameObject* canvas = frame::canvas(e, "Canvas");
    widgets::background(e, canvas, "bg_garden");
    // Everything but the background stands above the banner's strip: the screen below is
    // `screen`, less the strip the advertising service reports for this window.
    GameObject* stageObject = widgets::fill(e, canvas, "Stage");
    stageObject->addComponent<BannerStrip>()->mode = BannerStrip::Mode::Stretch;
    const float strip = BannerStrip::stripUnits(e);
    ui::rectOf(stageObject)->setOffsetMin({0, strip});
    const Vec2 screen{canvasScreen.x, canvasScreen.y - strip};

    // The top bar: back, the title, the stars collected. Upright the title has a row of its
    // own under the other two, the pages are narrower and the dots fewer in a row.
    const bool upright = frame::upright(e);
    const float topBar = upright ? kTopBar + 104 : kTopBar;
    const float sideMargin = upright ? 124 : kSideMargin;
    const float dotsWidth = upright ? 4 * kDotPitch : kDotsWidth;
    const float firstRow = upright ? (topBar - kTopBar) / 2 : 0;  // from the bar's middle
    const float titleRow = upright ? firstRow - kTopBar / 2 - 44 : 0;
    GameObject* bar = widgets::box(e, stageObject, "TopBar", {0, -topBar / 2}, {0, topBar});
    ui::RectTransform* barRect = ui::rectOf(bar);
    barRect->setAnchors({0, 1}, {1, 1});
    frame::placeNav(widgets::button(e, canvas, "BackButton", "back", {0, 0}, {112, 112},
                                    engine::bind(menu, &Menu::BackPress)),
                    0);
    widgets::image(e, bar, "TitlePanel", "panel", {0, titleRow}, {560, 96}, {1, 1, 1, 0.92f});
    widgets::bilingual(boldText(e, bar, "Title", a.indonesian, {0, titleRow + 8}, {540, 84}, 52),
                       a.indonesian, a.english);
    GameObject* starsBox = anchored(&widgets::image(e, bar, "StarsPanel", "panel", {-150, firstRow},
                                                    {244, 96}, {1, 1, 1, 0.92f})
                                         ->gameObject(),
                                    {1, 0.5f});
    widgets::image(e, starsBox, "StarIcon", "star_on", {-74, 2}, {76, 76});
    ui::Text* starsText =
        boldText(e, starsBox, "collectedStarsText", "", {38, 0}, {150, 80}, 44, palette::navy);

    // The pages: a horizontal scroll view whose content holds the groups side by side.
    const float pagesBottom = kBanner + kDotsRow + 8;
    const Vec2 page{screen.x - 2 * sideMargin, screen.y - pagesBottom - topBar - 8};
    GameObject* view = widgets::box(e, stageObject, "ScrollSlider", {0, 0}, page);
    ui::RectTransform* viewRect = ui::rectOf(view);
    viewRect->setAnchors({0, 0}, {1, 1});
    viewRect->setOffsetMin({sideMargin, pagesBottom});
    viewRect->setOffsetMax({-sideMargin, -topBar - 8});
    auto* catcher = view->addComponent<ui::Image>();  // a swipe between the cells still drags
    catcher->setColor({1, 1, 1, 0});
    GameObject* content = ui::createUiObject(e, "groupsParent", view);
    ui::RectTransform* contentRect = ui::rectOf(content);
    contentRect->setAnchors({0, 0}, {0, 1});
    contentRect->setPivot({0, 0.5f});
    contentRect->setSizeDelta({page.x, 0});
    contentRect->setAnchoredPosition({0, 0});
    auto* groupsGrid = content->addComponent<ui::GridLayoutGroup>();
    groupsGrid->setStartAxis(ui::Axis::Horizontal);
    groupsGrid->setConstraint(ui::GridConstraint::FixedRowCount);
    groupsGrid->setConstraintCount(1);
    groupsGrid->setCellSize(page);
    auto* fitter = content->addComponent<ui::ContentSizeFitter>();
    fitter->setHorizontalFit(ui::FitMode::PreferredSize);
    auto* scroll = view->addComponent<ui::ScrollRect>();
    scroll->setContent(contentRect);
    scroll->setVertical(false);
    // A swipe past the first or the last page must still move, so its speed can turn the
    // page round to the other end.
    scroll->setMovementType(ui::MovementType::Elastic);
    auto* slider = view->addComponent<lumora::ScrollSlider>();

    // The page dots and the page label, above the banner's strip.
    // A soft band behind the dots, as long as the row of pages, so the dimmed ones still show
    // on the fence.
    const int pages = std::max(1, (a.shapes.count + kPerGroup - 1) / kPerGroup);
    anchored(
        &widgets::image(e, stageObject, "DotsPanel", "panel", {0, kBanner + kDotsRow / 2},
                        {std::min(dotsWidth, pages * kDotPitch + 24), kDot + 20}, {1, 1, 1, 0.85f})
             ->gameObject(),
        {0.5f, 0});
    GameObject* dots = anchored(widgets::box(e, stageObject, "pointersParent",
                                             {0, kBanner + kDotsRow / 2}, {dotsWidth, kDotsRow}),
                                {0.5f, 0});
    auto* dotsGrid = dots->addComponent<ui::GridLayoutGroup>();
    dotsGrid->setChildAlignment(ui::TextAnchor::MiddleCenter);
    dotsGrid->setConstraint(ui::GridConstraint::FixedRowCount);
    dotsGrid->setConstraintCount(1);
    GameObject* label = anchored(
        widgets::box(e, stageObject, "PagePanel",
                     {dotsWidth / 2 + (upright ? 32 : 110), kBanner + kDotsRow / 2}, {150, 76}),
        {0.5f, 0});
    auto* labelPanel = label->addComponent<ui::Image>();
    labelPanel->setSprite("panel");
    labelPanel->setColor({1, 1, 1, 0.92f});
    labelPanel->setRaycastTarget(false);
    widgets::dress(labelPanel);
    ui::Text* pageText = boldText(e, label, "currentGroupText", "", {0, 4}, {140, 70}, 40);

    // The page buttons beside the pages, in front of a gliding page.
    const float pagesMiddle = (pagesBottom + screen.y - topBar - 8) / 2 - screen.y / 2;
    ui::Button* previous = widgets::button(
        e, stageObject, "previousButton", "previous", {sideMargin / 2 + 4, pagesMiddle},
        upright ? Vec2{112, 112} : Vec2{124, 124},
        engine::bind(slider, &lumora::ScrollSlider::PreviousGroup));
    anchored(&previous->gameObject(), {0, 0.5f});
    ui::Button* next =
        widgets::button(e, stageObject, "nextButton", "next", {-sideMargin / 2 - 4, pagesMiddle},
                        upright ? Vec2{112, 112} : Vec2{124, 124},
                        engine::bind(slider, &lumora::ScrollSlider::NextGroup));
    anchored(&next->gameObject(), {1, 0.5f});
    // One page needs no way to another: no dots, no page label, no page buttons.
    if (pages == 1)
        for (GameObject* g : {stageObject->findChild("DotsPanel"), label, &previous->gameObject(),
                              &next->gameObject()})
            g->setActive(false);

    // While the album is built.
    GameObject* loading = widgets::box(e, stageObject, "loading", {0, 0}, {480, 240});
    widgets::image(e, loading, "Spinner", "loading", {0, 40}, {128, 128});
    widgets::bilingual(boldText(e, loading, "Label", "Sebentar...", {0, -70}, {460, 64}, 40),
                       "Sebentar...", "Just a moment...");

    // A glide ends within 5 units of its page, and the view clips: the block of cells keeps
    // clear of the view's sides by more than that.
    const PageGrid grid = pageGrid(page - Vec2{2 * kPageInset, 2 * kPageInset});
    const float thumbnail = std::max(40.0f, std::min(grid.cell.x, grid.cell.y - kStarsRow) - 20);

    auto* table = e.createObject("ShapesTable")->addComponent<lumora::ShapesTable>();
    table->groupsParent = content;
    table->pointersParent = dots;
    table->collectedStarsText = starsText;
    table->loading = loading;
    table->starOn = "star_on";
    table->starOff = "star_off";
    table->shapePrefab = cellTemplate(a.tint, grid.cell, thumbnail);
    table->shapesGroupPrefab = groupTemplate(grid.columns, grid.cell);
    table->pointerPrefab = pointerTemplate();
    table->shapesPerGroup = kPerGroup;
    table->columnsPerGroup = grid.columns;
    table->thumbnailSize = thumbnail;
    table->shapeBoxSize = lumora::ShapeDefinition::kBoxSize;
    table->stopShape = [](GameObject& thumb) {
        if (auto* shape = thumb.getComponent<lumora::Shape>()) shape->setEnabled(false);
    };
    table->createGroupsPointers = pages > 1;
    table->thumbnailTrack = kThumbnailTrack;

    slider->groupsGridLayout = groupsGrid;
    slider->scrollContent = contentRect;
    slider->pointersGridLayout = dotsGrid;
    slider->nextButton = &next->gameObject();
    slider->previousButton = &previous->gameObject();
    slider->currentGroupText = pageText;
    slider->pointerEnabled = "dot_on";
    slider->pointerDisabled = "dot_off";
    slider->pointersWidthRatio = kDot / dotsWidth;
    slider->pointersHeightRatio = kDot / kDotsRow;
    slider->pointersSpacingRatio = (kDotPitch - kDot) / dotsWidth;
    slider->callBackHolder = &table->gameObject();

    // The back key leads where the back button does.
    auto* backKey = e.createObject("BackKey")->addComponent<lumora::AlbumBackKey>();
    backKey->onBack = engine::bind(menu, &Menu::BackPress);
    backKey->loading = loading;
}

}  // namespace

void definePilihHurufAngka(engine::SceneRegistry& scenes) {
    scenes.define("PilihHuruf", [](engine::Engine& e) {
        buildAlbum<lumora::PilihHurufMenu>(e, {.scene = "PilihHuruf",
                                               .game = "MenulisHuruf",
                                               .shapes = kLetterShapes,
                                               .indonesian = "Pilih Huruf",
                                               .english = "Choose a Letter",
                                               .tint = palette::white});
    });
    scenes.define("PilihAngka", [](engine::Engine& e) {
        buildAlbum<lumora::PilihAngkaMenu>(e, {.scene = "PilihAngka",
                                               .game = "MenulisAngka",
                                               .shapes = kNumberShapes,
                                               .indonesian = "Pilih Angka",
                                               .english = "Choose a Number",
                                               .tint = palette::white});
    });
}

}  // namespace layouts
