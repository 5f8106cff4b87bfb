#pragma once

#include "picture.h"

#include <string>

// The first work: lists and counts the dots whose coordinates add up to more than zero.
class first_lab_t {
  public:
    first_lab_t();
    ~first_lab_t();
    first_lab_t(const first_lab_t&) = delete;
    first_lab_t& operator=(const first_lab_t&) = delete;

    void read_dots();
    void count_dots();
    void show_result() const;
    // Gives the picture the dots it holds, which of them it counted, and its answer.
    void show_in(picture_t& picture) const;

  private:
    static constexpr int capacity = 100;

    // Zero from the start: a read that fails on ended input leaves its target untouched.
    float x[capacity] = {};
    float y[capacity] = {};
    int n = 0;
    int found = 0;

    // Whether dot i lies above the line y = -x. The sign of a sum of two floats is exact in any
    // precision, so the picture and the count agree on every platform.
    bool counted(int i) const {
        return x[i] + y[i] > 0;
    }
    // The answer line, without its line end.
    std::string answer() const;
};
