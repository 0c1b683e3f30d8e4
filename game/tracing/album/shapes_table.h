#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "game/tracing/progress/shapes_manager.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace lumora {

class AlbumProgress;
class TableShape;

// Builds the album one frame after its screen starts: a cell per catalogue entry with a
// frozen thumbnail of the shape in its stored stroke colours, its stars and, when locked, a
// cover with a lock; the cells go into groups of `shapesPerGroup`, one page dot per group.
// It writes nothing to the store.
class ShapesTable : public engine::Component {
  public:
    bool createGroupsPointers = true;
    bool saveLastSelectedGroup = true;
    engine::Ref<engine::GameObject> groupsParent;
    engine::Ref<engine::GameObject> pointersParent;
    engine::Ref<engine::ui::Text> collectedStarsText;
    engine::Ref<engine::GameObject> loading;
    std::string starOn;
    std::string starOff;
    // The pencil badge of a traced cell, before and after the shape is written from memory.
    std::string writeBadgeOff = "write_badge";
    std::string writeBadgeOn = "write_badge_on";
    engine::Template shapePrefab;
    engine::Template shapesGroupPrefab;
    engine::Template pointerPrefab;
    int shapesPerGroup = 12;
    int columnsPerGroup = 3;
    bool EnableGroupGridLayout = true;
    int collectedStars = 0;

    // The side of the square a thumbnail is fitted into, in the cell's units, and the side of
    // the shape's own box, set by the layout that knows the shapes.
    float thumbnailSize = 150;
    float shapeBoxSize = 0;  // 0: the thumbnail keeps the shape's own size
    // Stops the tracing behaviour of a thumbnail's shape; set by the layout, which knows the
    // tracing screen's components (the album does not).
    std::function<void(engine::GameObject&)> stopShape;
    // The inside of a thumbnail's strokes, so the shape reads on its cell; alpha 0 keeps the
    // template's own.
    engine::Color thumbnailTrack{0, 0, 0, 0};

    void awake() override;
    void start() override;

    engine::Routine CreateShapes();
    // Builds the whole grid at once (the routine's work after its one-frame wait).
    void BuildShapes();
    void SettingUpTableShape(ShapesManager::Shape& shape, TableShape* tableShape, int ID,
                             int groupIndex);
    // The same, with the store already read.
    void SettingUpTableShape(ShapesManager::Shape& shape, TableShape* tableShape, int ID,
                             int groupIndex, const AlbumProgress& progress);
    void SetSelectedGroup(int groupIndex);
    void OnChangeGroup(int currentGroup);

  private:
    void freeze(engine::GameObject* thumbnail, int ID, const AlbumProgress& progress);
};

}  // namespace lumora
