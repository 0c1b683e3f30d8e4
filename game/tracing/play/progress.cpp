/*
 * Turns the time spent on the current shape into a fill amount, a bar colour and a star rating.
 * The length of a star band is read from the current catalogue entry on each call, so no band is
 * stored here to go stale when the shape changes. SetProgress writes the images and starsNumber,
 * while SecondsLeft computes without changing anything.
 */
#include "game/tracing/play/progress.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/tracing/play/colors.h"
#include "game/tracing/play/shape.h"

namespace lumora {

engine::Ref<Progress> Progress::instance;

void Progress::awake() {
    if (!instance) instance = this;
}

void Progress::start() {
    if (!progressImage) progressImage = getComponent<engine::ui::Image>();
}

void Progress::SetProgress(float currentTime) {
    using Stars = ShapesManager::Shape::StarsNumber;
    ShapesManager* catalogue = ShapesManager::instance.get();
    if (!shape || !catalogue) return;
    const ShapesManager::Shape* entry = catalogue->GetCurrentShape();
    if (!entry) return;
    const float period = static_cast<float>(entry->starsTimePeriod);
    // With a band of 15 seconds the whole bar spans 45, so at 9 seconds it stands at 1 - 9/45 =
    // 0.8.
    if (progressImage) progressImage->setFillAmount(1 - currentTime / (3 * period));

    auto setStar = [this](std::size_t k, const std::string& sprite) {
        if (engine::ui::Image* star = levelStars[k].get()) star->setSprite(sprite);
    };
    engine::Color colour;
    if (currentTime >= 0 && currentTime <= period) {
        // The later bands switch stars off without lighting one, so this band has to relight all
        // three when timing begins again.
        for (std::size_t k = 0; k < levelStars.size(); ++k) setStar(k, starOn);
        colour = Colors::greenColor;
        starsNumber = Stars::THREE;
    } else if (currentTime > period && currentTime <= 2 * period) {
        setStar(2, starOff);
        colour = Colors::yellowColor;
        starsNumber = Stars::TWO;
    } else {
        // Both stars are switched off here because a call may jump from the first band straight
        // past the second.
        setStar(1, starOff);
        setStar(2, starOff);
        colour = Colors::redColor;
        starsNumber = Stars::ONE;
    }
    if (progressImage) progressImage->setColor(colour);
}

float Progress::SecondsLeft(float currentTime) const {
    ShapesManager* catalogue = ShapesManager::instance.get();
    const ShapesManager::Shape* entry = catalogue ? catalogue->GetCurrentShape() : nullptr;
    if (!entry) return -1;
    return std::max(0.f, 3 * static_cast<float>(entry->starsTimePeriod) - currentTime);
}

}  // namespace lumora
