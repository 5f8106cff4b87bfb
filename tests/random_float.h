#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Any finite float, subnormals and both extremes included, from random bit patterns.
template <class Engine> float any_finite_float(Engine& rng) {
    float value = 0;
    do {
        auto pattern = static_cast<std::uint32_t>(rng());
        std::memcpy(&value, &pattern, sizeof value);
    } while (!std::isfinite(value));
    return value;
}
