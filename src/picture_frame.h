#pragma once

#include "exact_integer.h"
#include "picture.h"

#include <cstdint>
#include <string>
#include <vector>

// The frame of a picture's dots: where each side begins and ends, its ticks, and their numbers,
// worked out exactly. Every value, a coordinate or a tick, is held as itself times 2^149 times
// 10^46, a whole number (picture_frame.cpp says why); every length on the plot is in hundredths
// of a pixel (picture_geometry.h).

// The longer side of the plot, which sets the one scale of both.
constexpr long long plot_length = 48000;

// A float in the frame's fixed point.
exact_integer_t fixed_point(float value);

// How far `distance` goes on a plot whose longer side spans `longer`, in hundredths of a pixel,
// rounded to the nearest.
long long scaled(const exact_integer_t& distance, const exact_integer_t& longer);

// A round step between ticks: 1, 2 or 5 times a power of ten, and the same in fixed point.
struct step_t {
    std::uint32_t digit;
    int exponent;
    exact_integer_t fixed;
};

// An axis of the frame: its two ends, and its ticks within them at a round step, the first in
// steps from 0, and how many steps on the last lies. No ticks where `steps` is negative.
struct axis_t {
    exact_integer_t low;
    exact_integer_t high;
    step_t step;
    long long first;
    long long steps;

    exact_integer_t length() const {
        return high - low;
    }
    exact_integer_t tick(long long k) const {
        return step.fixed * exact_integer_t(first + k);
    }
};

// Where the frame lies: each axis with its own step, on the one scale that the longer sets.
struct frame_t {
    axis_t across;
    axis_t up;
    bool across_longer;

    const axis_t& longer() const {
        return across_longer ? across : up;
    }
};

// The frame of the dots: the side they spread farther along first, whose length sets the scale,
// then the other.
frame_t frame_for(const std::vector<picture_t::dot_t>& dots);

// An axis's numbers: each tick's, in one notation; or where one of those would be longer than
// 9 characters, each tick's less the offset, the tick of the fewest digits, in a notation
// of their own, and the offset, signed, to be said once. A difference is a few steps, each a
// digit times a power of ten, and so has 2 digits at most.
struct axis_numbers_t {
    std::vector<std::string> labels;
    std::string offset;
};

axis_numbers_t numbers_of(const axis_t& axis);
