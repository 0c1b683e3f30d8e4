#pragma once

#include "engine/core/component.h"

namespace lumora {

// The small component on each album cell: the index of its shape in the catalogue.
class TableShape : public engine::Component {
  public:
    int ID = -1;

    // A cell placed by hand takes its index from its name ("Shape-7" gives 7).
    void start() override;
    // The cell's button action: the screen's UIEvents, looked up now, is told of the tap.
    void OnClick();
    // The cell's pencil badge: the shape is written from memory.
    void OnWriteClick();
};

}  // namespace lumora
