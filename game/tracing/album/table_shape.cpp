/*
 * Gives an album cell its catalogue index and passes its two taps on to the screen's UIEvents,
 * which decides what opens.
 */
#include "game/tracing/album/table_shape.h"

#include <string>

#include "engine/core/engine.h"
#include "game/tracing/progress/shape_key.h"
#include "game/tracing/progress/ui_events.h"

namespace lumora {

void TableShape::start() {
    // An index set beforehand, as ShapesTable does for its cells, is kept; only -1 has the name
    // parsed, and a name without a number leaves it -1.
    if (ID != -1) return;
    const std::string& name = gameObject().name();
    const auto numbers = ShapeKey::Numbers(name, 1);
    if (!numbers) {
        engine().log().warning("Cell " + name + " has no index in its name");
        return;
    }
    ID = numbers->front();
}

void TableShape::OnClick() {
    if (UIEvents* events = engine().findObjectOfType<UIEvents>())
        events->AlbumShapeEvent(this);
    else
        engine().log().warning("No UIEvents on this screen for " + gameObject().name());
}

void TableShape::OnWriteClick() {
    if (UIEvents* events = engine().findObjectOfType<UIEvents>())
        events->AlbumWriteEvent(this);
    else
        engine().log().warning("No UIEvents on this screen for " + gameObject().name());
}

}  // namespace lumora
