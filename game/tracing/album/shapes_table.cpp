/*
 * Fills the album from the shape catalogue and the stored progress. After a one-frame wait, a
 * single pass over the catalogue opens groups and page dots, makes a cell per available shape,
 * freezes its thumbnail and then settles its lock and stars. Settling a cell writes lock and stars
 * back into the catalogue entry, adds to the running star total and may move the slider's opening
 * group. The slider is therefore initialised last, once the groups are filled and visible. Later
 * group changes arrive as a message by name and are remembered on the catalogue.
 */
#include "game/tracing/album/shapes_table.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/bind.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/tracing/album/album_progress.h"
#include "game/tracing/album/group.h"
#include "game/tracing/album/pointer.h"
#include "game/tracing/album/scroll_slider.h"
#include "game/tracing/album/table_shape.h"
#include "game/tracing/progress/common_util.h"
#include "game/tracing/progress/data_manager.h"
#include "game/tracing/progress/shape_key.h"

namespace lumora {

namespace {

// Takes a null parent, a missing child or a child without an Image in its stride, so callers can
// pass the result of findChild unchecked.
void setStar(engine::GameObject* stars, const char* name, const std::string& sprite) {
    engine::GameObject* star = stars ? stars->findChild(name) : nullptr;
    if (auto* image = star ? star->getComponent<engine::ui::Image>() : nullptr)
        image->setSprite(sprite);
}

// The parent must not be null here; only the child may be missing, in which case nothing happens.
void setChildActive(engine::GameObject* parent, const char* name, bool active) {
    if (engine::GameObject* child = parent->findChild(name)) child->setActive(active);
}

}  // namespace

void ShapesTable::awake() {
    // The handler lives in this component's own list and goes with it.
    onMessage("OnChangeGroup", [this](const engine::MessageArg& arg) {
        // A message whose argument is not an int is dropped.
        if (const int* group = std::get_if<int>(&arg)) OnChangeGroup(*group);
    });
}

void ShapesTable::start() {
    // The cells only add to this total and BuildShapes does not clear it, so it has to be zero
    // before the routine starts.
    collectedStars = 0;
    startRoutine(CreateShapes());
}

engine::Routine ShapesTable::CreateShapes() {
    co_await engine::wait::nextFrame();
    BuildShapes();
}

void ShapesTable::BuildShapes() {
    // Both parents stay hidden while they are filled and are shown again just before the slider is
    // initialised.
    if (engine::GameObject* p = pointersParent.get()) p->setActive(false);
    if (engine::GameObject* g = groupsParent.get()) g->setActive(false);

    ShapesManager* catalogue = ShapesManager::instance.get();
    if (!catalogue) engine().log().warning("The album has no shape catalogue");
    const int count = catalogue ? static_cast<int>(catalogue->shapes.size()) : 0;
    // Keeps the modulo and the division below away from zero: a setting of 0 or less gives one
    // shape per group.
    const int perGroup = shapesPerGroup < 1 ? 1 : shapesPerGroup;

    const AlbumProgress progress(engine());
    engine::GameObject* group = nullptr;
    int groupIndex = 0;
    int available = 0;
    bool nextMarked = false;
    for (int ID = 0; ID < count; ++ID) {
        // The group follows from the index, not from the number of cells made: with 12 per group,
        // 0 opens group 0, 12 opens group 1, and 14 lands in group 1. This runs before the
        // availability test, so a missing shape at index 12 still opens its group, which then just
        // holds fewer cells.
        if (ID % perGroup == 0) {
            groupIndex = ID / perGroup;
            group = Group::CreateGroup(engine(), shapesGroupPrefab, groupsParent.get(), groupIndex,
                                       columnsPerGroup);
            if (group && !EnableGroupGridLayout)
                if (auto* grid = group->getComponent<engine::ui::GridLayoutGroup>())
                    grid->setEnabled(false);
            if (group && createGroupsPointers)
                Pointer::CreatePointer(engine(), groupIndex, group, pointerPrefab,
                                       pointersParent.get());
        }
        // A shape whose file is missing has no cell; the catalogue has said so once.
        if (!catalogue->Available(ID)) continue;
        // Counted before the cell is made, so the star total below includes shapes whose cell
        // could not be built.
        ++available;
        if (!group || !shapePrefab) {
            engine().log().warning("No group or cell template for shape " + std::to_string(ID));
            continue;
        }

        engine::GameObject* cell = engine().instantiate(shapePrefab, group);
        if (!cell) continue;
        TableShape* tableShape = cell->getComponent<TableShape>();
        // TableShape::start reads the index from the name only while this is still -1.
        if (tableShape) tableShape->ID = ID;
        cell->setName("Shape-" + std::to_string(ID));
        cell->transform().setLocalScale({1, 1, 1});
        cell->transform().setLocalPosition({0, 0, 0});
        if (engine::ui::RectTransform* rt = engine::ui::rectOf(cell)) {
            rt->setOffsetMin({0, 0});
            rt->setOffsetMax({0, 0});
        }

        ShapesManager::Shape& entry = catalogue->shapes[static_cast<std::size_t>(ID)];
        engine::GameObject* content = cell->findChild("Content");
        engine::GameObject* thumbnail =
            content && entry.gamePrefab ? engine().instantiate(entry.gamePrefab, content) : nullptr;
        if (thumbnail) {
            // A shape box of 600 and a thumbnail side of 150 give a scale of 0.25; an unset box
            // gives 1.
            const float s = shapeBoxSize > 0 ? thumbnailSize / shapeBoxSize : 1;
            thumbnail->transform().setLocalScale({s, s, 0});
            if (engine::ui::RectTransform* rt = engine::ui::rectOf(thumbnail))
                rt->setAnchoredPosition3D({0, 0, 0});
            freeze(thumbnail, ID, progress);
        } else {
            engine().log().warning("Cell " + cell->name() + " has no Content or shape template");
        }

        if (auto* button = cell->getComponent<engine::ui::Button>(); button && tableShape)
            button->addListener(engine::bind(tableShape, &TableShape::OnClick));
        if (engine::GameObject* badge = cell->findChild("WriteBadge"))
            if (auto* button = badge->getComponent<engine::ui::Button>(); button && tableShape)
                button->addListener(engine::bind(tableShape, &TableShape::OnWriteClick));
        // Has to come before the "Next" test, which reads the isLocked and starsNumber that this
        // call writes into the entry.
        SettingUpTableShape(entry, tableShape, ID, groupIndex, progress);
        // The way on: the first open shape not yet traced shows its "Next" frame.
        if (!nextMarked && !entry.isLocked &&
            entry.starsNumber == ShapesManager::Shape::StarsNumber::ZERO)
            if (engine::GameObject* next = cell->findChild("Next")) {
                next->setActive(true);
                // Set only when a frame was really shown, so a cell without a "Next" child leaves
                // the mark to a later open shape.
                nextMarked = true;
            }
    }

    // Three stars can be had per available shape: 20 shapes with 31 stars lit read "31/60".
    if (engine::ui::Text* text = collectedStarsText.get())
        text->setText(std::to_string(collectedStars) + "/" + std::to_string(3 * available));
    engine().log().info(count > 0 ? "New shapes have been created" : "There are no Shapes found");

    if (engine::GameObject* l = loading.get()) l->setActive(false);
    if (engine::GameObject* p = pointersParent.get()) p->setActive(true);
    if (engine::GameObject* g = groupsParent.get()) g->setActive(true);
    // By now the groups exist and are active, and SetSelectedGroup has left the index of the group
    // to open on.
    if (ScrollSlider* slider = ScrollSlider::instance.get())
        slider->Init();
    else
        engine().log().warning("The album has no group slider");
}

// Turns a fresh copy of a playable shape into a still picture: behaviour and animators off, hand
// and collider hidden, then each stroke with a stored colour painted full.
void ShapesTable::freeze(engine::GameObject* thumbnail, int ID, const AlbumProgress& progress) {
    // Calling an empty std::function throws, so a layout that sets no stopper is passed over.
    if (stopShape) stopShape(*thumbnail);
    if (auto* animator = thumbnail->getComponent<engine::Animator>()) animator->setEnabled(false);
    setChildActive(thumbnail, "TracingHand", false);
    setChildActive(thumbnail, "Collider", false);
    for (engine::Animator* a : thumbnail->getComponentsInChildren<engine::Animator>(true))
        a->setEnabled(false);
    // Searching from position 0 for a match at 0 is a prefix test: "Track" and "Track2" are
    // coloured, "InnerTrack" is not.
    if (thumbnailTrack.a > 0)
        if (engine::GameObject* outline = thumbnail->findChild("Outline"))
            for (engine::GameObject* part : outline->children())
                if (part->name().rfind("Track", 0) == 0)
                    if (auto* img = part->getComponent<engine::ui::Image>())
                        img->setColor(thumbnailTrack);

    for (engine::GameObject* stroke :
         CommonUtil::FindChildrenByTag(thumbnail->findChild("Paths"), "Path")) {
        // The two numbers in the stroke's name form its key in the store; without them its colour
        // cannot be looked up.
        const auto numbers = ShapeKey::Numbers(stroke->name(), 2);
        if (!numbers) {
            engine().log().warning("Stroke " + stroke->name() + " has no from and to numbers");
            continue;
        }
        const int from = (*numbers)[0], to = (*numbers)[1];
        setChildActive(stroke, "Start", false);
        engine::GameObject* fillObject = CommonUtil::FindChildByTag(stroke, "Fill");
        auto* fill = fillObject ? fillObject->getComponent<engine::ui::Image>() : nullptr;
        // With no stored colour the stroke keeps its number markers and the template's fill.
        if (!progress.HasKey(DataManager::GetPathStrKey(engine(), ID, from, to))) continue;
        for (engine::GameObject* marker :
             CommonUtil::FindChildrenByTag(stroke->findChild("Numbers"), "Number"))
            marker->setActive(false);
        if (!fill) continue;
        fill->setFillAmount(1);
        fill->setColor(progress.GetShapePathColor(ID, from, to));
    }
}

// Builds a new AlbumProgress for this one cell; the loop in BuildShapes passes its own to the
// other overload instead.
void ShapesTable::SettingUpTableShape(ShapesManager::Shape& shape, TableShape* tableShape, int ID,
                                      int groupIndex) {
    SettingUpTableShape(shape, tableShape, ID, groupIndex, AlbumProgress(engine()));
}

// Settles one cell and its catalogue entry together; AlbumShapeEvent later judges a tap by the
// isLocked written here. Each call adds the cell's stars to the total, so a second call for the
// same cell counts them again.
void ShapesTable::SettingUpTableShape(ShapesManager::Shape& shape, TableShape* tableShape, int ID,
                                      int groupIndex, const AlbumProgress& progress) {
    if (!tableShape) return;
    engine::Engine& e = engine();
    // The first shape is always open; so is the first one there is when its file is missing.
    ShapesManager* catalogue = ShapesManager::instance.get();
    const auto storedLocked = [&](int k) { return progress.IsShapeLocked(k); };
    shape.isLocked = catalogue ? !catalogue->IsOpen(ID, storedLocked) : storedLocked(ID);
    shape.starsNumber = progress.GetShapeStars(ID);
    if (tableShape->ID == 0 || (catalogue && tableShape->ID == catalogue->FirstAvailable()))
        shape.isLocked = false;

    engine::GameObject& cell = tableShape->gameObject();
    // Children are only switched off here, never on, so the template has to come with "Stars",
    // "Cover" and "Lock" active.
    if (shape.isLocked) {
        setChildActive(&cell, "Stars", false);
    } else {
        setChildActive(&cell, "Cover", false);
        setChildActive(&cell, "Lock", false);
    }

    // The shape that follows in the unlock order: the next one there is.
    const int following =
        catalogue && catalogue->NextAvailable(ID) >= 0 ? catalogue->NextAvailable(ID) : ID + 1;
    const bool nextKnown = progress.HasKey(DataManager::GetLockedStrKey(e, following));
    // Finds where the child has got to: an open shape whose follower is stored as locked, or one
    // with neither a stored follower nor stars of its own. On an empty store shape 0 matches and
    // group 0 is chosen. Each match overwrites the one before, so the last one wins.
    if (!shape.isLocked && ((nextKnown && progress.IsShapeLocked(following)) ||
                            (!nextKnown && !progress.HasKey(DataManager::GetStarsStrKey(e, ID)))))
        SetSelectedGroup(groupIndex);

    using Stars = ShapesManager::Shape::StarsNumber;
    engine::GameObject* stars = cell.findChild("Stars");
    const int lit = CommonUtil::ShapeStarsNumberEnumToIntNumber(shape.starsNumber);
    // A negative number from the conversion counts as no stars.
    const int n = lit < 0 ? 0 : lit;
    setStar(stars, "FirstStar", n >= 1 ? starOn : starOff);
    setStar(stars, "SecondStar", n >= 2 ? starOn : starOff);
    setStar(stars, "ThirdStar", n >= 3 ? starOn : starOff);
    if (shape.starsNumber != Stars::ZERO) collectedStars += n;

    // A traced shape may be written from memory: its badge, filled once written, and the
    // stars of that beside the traced ones.
    const bool writable = !shape.isLocked && shape.starsNumber != Stars::ZERO;
    // Not clamped like `lit`: it is only compared with `> 0` and `>= 1` to `>= 3`, where a
    // negative number also means none.
    const int written =
        CommonUtil::ShapeStarsNumberEnumToIntNumber(progress.GetShapeWriteStars(ID));
    setChildActive(&cell, "WriteBadge", writable);
    setChildActive(&cell, "WriteStars", writable && written > 0);
    if (engine::GameObject* badge = cell.findChild("WriteBadge/Badge"))
        if (auto* image = badge->getComponent<engine::ui::Image>())
            image->setSprite(written > 0 ? writeBadgeOn : writeBadgeOff);
    engine::GameObject* writeStars = cell.findChild("WriteStars");
    setStar(writeStars, "WriteStar1", written >= 1 ? starOn : starOff);
    setStar(writeStars, "WriteStar2", written >= 2 ? starOn : starOff);
    setStar(writeStars, "WriteStar3", written >= 3 ? starOn : starOff);
}

// Only stores the index and moves nothing; BuildShapes initialises the slider after the last cell.
void ShapesTable::SetSelectedGroup(int groupIndex) {
    if (ScrollSlider* slider = ScrollSlider::instance.get())
        slider->currentGroupIndex = groupIndex;
    else
        engine().log().warning("The album has no group slider to open on group " +
                               std::to_string(groupIndex));
}

// The group is kept on the catalogue object, so it is lost when that goes, and nothing is kept
// when there is none.
void ShapesTable::OnChangeGroup(int currentGroup) {
    if (!saveLastSelectedGroup) return;
    if (ShapesManager* catalogue = ShapesManager::instance.get())
        catalogue->lastSelectedGroup = currentGroup;
}

}  // namespace lumora
