#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tracing/play/path.h"

namespace engine {
class Animator;
}

namespace lumora {

// The live traceable shape: its strokes in tracing order, which one is current, and the hint
// hand that shows how to trace it.
class Shape : public engine::Component {
  public:
    std::vector<engine::Ref<TracingPackage::Path>> paths;  // stroke k before stroke k + 1
    bool completed = false;

    // Lights the markers of stroke `index` and dims the others (-1 dims them all).
    void ShowPathNumbers(int index);
    // The first stroke not completed; -1 when there is none.
    int GetCurrentPathIndex() const;
    // Whether every stroke before `path` is completed; a stroke not in the list counts as
    // current, a missing one does not.
    bool IsCurrentPath(const TracingPackage::Path* path) const;
    void EnableTracingHand();
    void DisableTracingHand();
    // Nothing of it is traced: no stroke completed, no fill begun (nothing to reset).
    bool IsBlank() const;
    // The object's name up to its first "-".
    std::string GetTitle() const;

    void start() override;

  private:
    // The animator parameter of stroke k: its name with "Path" replaced by the title.
    std::string HintName(int k) const;
    engine::Animator* RootAnimator() const;
    TracingPackage::Path* PathAt(std::size_t k) const;
};

}  // namespace lumora
