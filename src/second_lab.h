#pragma once

#include "picture.h"

#include <string>

// The second work: finds the pair of dots that lie farthest apart.
class second_lab_t {
  public:
    second_lab_t();
    ~second_lab_t();
    second_lab_t(const second_lab_t&) = delete;
    second_lab_t& operator=(const second_lab_t&) = delete;

    void read_dots();
    void find_pair();
    void show_result() const;
    // Gives the picture the dots it holds, the pair it chose, and its answer.
    void show_in(picture_t& picture) const;

  private:
    static constexpr int capacity = 100;

    // Zero from the start: a read that fails on ended input leaves its target untouched.
    float x[capacity] = {};
    float y[capacity] = {};
    int n = 0;
    // -1 while no pair is chosen, which happens only when no count of two or more could be read.
    int first = -1;
    int second = -1;

    // The answer line, without its line end.
    std::string answer() const;
};
