/*
 * Simulates the pieces of the effect from their throw to their fade. onEnable seeds the generator
 * and throws the burst; from then on advance moves and ages the pieces, removes the expired ones
 * and feeds the shower from carry_, the fraction of a piece owed by earlier frames. New pieces
 * come only from emit, which holds their number to capacity() and passes the float settings
 * through finiteOr, so that NaN or infinity in a public field does not get into a piece.
 */
#include "engine/particles/particle_burst.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {

constexpr int kHardLimit = 2000;

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

std::vector<Color> ParticleBurst::defaultColors() {
    return {{0.40f, 0.75f, 0.96f, 1},
            {0.45f, 0.80f, 0.35f, 1},
            {1.00f, 0.82f, 0.20f, 1},
            {1.00f, 0.50f, 0.45f, 1},
            {0.62f, 0.45f, 0.90f, 1}};
}

float ParticleBurst::random01() {
    // xorshift32: small, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleBurst::randomIn(float a, float b) {
    return a + (b - a) * random01();
}

int ParticleBurst::capacity() const {
    return std::clamp(maxParticles, 0, kHardLimit);
}

void ParticleBurst::emit(int n) {
    const float life = finiteOr(lifetime, 0);
    if (life <= 0) return;
    const float spread = finiteOr(spreadDeg, 0) * 3.14159265f / 180.0f;
    const float vMin = finiteOr(speedMin, 0), vMax = finiteOr(speedMax, vMin);
    const float sMin = std::max(finiteOr(sizeMin, 0), 0.0f);
    const float sMax = std::max(finiteOr(sizeMax, sMin), 0.0f);
    const Vec2 area{std::fabs(finiteOr(emitArea.x, 0)), std::fabs(finiteOr(emitArea.y, 0))};
    // In a full effect n falls to zero or below and the loop does not run.
    n = std::min(n, capacity() - static_cast<int>(particles_.size()));
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = {randomIn(-0.5f, 0.5f) * area.x, randomIn(-0.5f, 0.5f) * area.y};
        const float angle = randomIn(-spread, spread);
        const float speed = randomIn(vMin, vMax);
        // Angle 0 is straight up, hence the sine for x and the cosine for y.
        p.velocity = {std::sin(angle) * speed, std::cos(angle) * speed};
        p.rotation = randomIn(0, 360);
        p.spin = randomIn(-360, 360);
        p.size = randomIn(sMin, sMax);
        p.color = colors.empty()
                      ? Color::white()
                      : colors[std::min(colors.size() - 1,
                                        static_cast<std::size_t>(random01() * colors.size()))];
        p.lifetime = life * randomIn(0.8f, 1.0f);
        particles_.push_back(p);
    }
}

void ParticleBurst::onEnable() {
    particles_.clear();
    carry_ = 0;
    // Must come before emit, which draws from state_. The range starts at 1 because xorshift never
    // leaves a state of zero.
    state_ = static_cast<std::uint32_t>(engine().random().range(1, INT_MAX));
    emit(std::max(burstCount, 0));
}

void ParticleBurst::onDisable() {
    if (!particles_.empty()) markChanged();
    particles_.clear();
    carry_ = 0;
}

void ParticleBurst::advance() {
    const float dt = time().deltaTime;
    // Pieces in the air move every frame, and a shower keeps throwing new ones (a paused
    // game's confetti hangs still).
    if (!particles_.empty() && dt > 0) markChanged();
    if ((!particles_.empty() || ratePerSecond > 0) && time().timeScale > 0) engine().requestFrame();
    const float g = finiteOr(gravity, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y += g * dt;
        p.position += p.velocity * dt;
        p.rotation = std::fmod(p.rotation + p.spin * dt, 360.0f);
        // Fade over the last 30 % of its life.
        const float left = (p.lifetime - p.age) / (0.3f * p.lifetime);
        // With a lifetime of 1 s, alpha is 1 until 0.7 s and 0.5 at 0.85 s. It replaces whatever
        // alpha the chosen colour had.
        p.color.a = std::clamp(left, 0.0f, 1.0f);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const float rate = finiteOr(ratePerSecond, 0);
    if (rate <= 0) return;
    // At 12 pieces a second and 60 frames a second this adds 0.2 a frame, so about every fifth
    // frame throws one.
    carry_ += static_cast<double>(rate) * dt;
    const double room = capacity() - static_cast<double>(particles_.size());
    // The room is negative when maxParticles was lowered below the current number; nothing is
    // thrown then until enough pieces expire.
    const double whole = std::floor(std::min(carry_, room));
    if (whole >= 1) {
        emit(static_cast<int>(whole));
        carry_ -= whole;
    }
    // A full effect does not save up pieces for later.
    if (carry_ > 1) carry_ = 1;
}

}  // namespace engine
