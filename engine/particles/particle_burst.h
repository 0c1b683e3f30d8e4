#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// One piece of confetti or one star, in the local units of its effect's object (the renderer
// draws it through the object's world matrix).
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees a second
    float size = 0;      // pixels across
    Color color;         // alpha fades out over the last part of its life
    float age = 0;
    float lifetime = 0;
};

// A small celebration effect: a burst when its object becomes active, then a steady shower
// while it stays active; hiding the object clears it. The pieces are thrown upwards around
// straight up and fall back under gravity. Each showing draws one number from the engine's
// random generator to seed its own, so a seeded run repeats its effect exactly.
class ParticleBurst : public Component {
  public:
    enum class Shape { Confetti, Star };

    Shape shape = Shape::Confetti;
    int burstCount = 40;
    float ratePerSecond = 12;              // 0: the burst alone
    float lifetime = 1.6f;                 // seconds
    float speedMin = 300, speedMax = 650;  // pixels a second
    float spreadDeg = 60;                  // either side of straight up
    float gravity = -900;                  // pixels a second², along y
    float sizeMin = 14, sizeMax = 26;
    Vec2 emitArea{200, 20};  // the box the pieces start in, centred on the object
    std::vector<Color> colors = defaultColors();
    int maxParticles = 300;

    const std::vector<Particle>& particles() const { return particles_; }

    // The game's palette: sky blue, grass green, sunflower yellow, coral, violet.
    static std::vector<Color> defaultColors();

    void onEnable() override;
    void onDisable() override;
    Phase advancePhase() const override { return Phase::Animation; }
    void advance() override;

  private:
    float random01();
    float randomIn(float a, float b);
    void emit(int n);
    int capacity() const;

    std::vector<Particle> particles_;
    std::uint32_t state_ = 1;
    double carry_ = 0;
};

}  // namespace engine
