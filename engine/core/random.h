#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one shared uniform generator. The game never seeds it; tests and the command line may.
class Random {
  public:
    Random() : gen_(std::random_device{}()) {}
    void seed(std::uint64_t s) { gen_.seed(static_cast<std::mt19937_64::result_type>(s)); }
    // Uniform in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
        return d(gen_);
    }
    float value01() { return std::uniform_real_distribution<float>(0.f, 1.f)(gen_); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
