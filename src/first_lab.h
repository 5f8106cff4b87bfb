#pragma once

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

  private:
    static constexpr int capacity = 100;

    // Zero from the start: a read that fails on ended input leaves its target untouched.
    float x[capacity] = {};
    float y[capacity] = {};
    int n = 0;
    int found = 0;
};
