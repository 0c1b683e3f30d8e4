#include "layouts/layouts.h"

#include "engine/core/engine.h"

namespace layouts {

void setupGame(engine::Engine& engine) { (void)engine; }

}  // namespace layouts
