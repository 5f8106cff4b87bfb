#include "second_lab.h"

#include "console.h"
#include "dot_table.h"
#include "extended.h"
#include "texts.h"

second_lab_t::second_lab_t() {
    console << texts::second_ready << end_line;
}

second_lab_t::~second_lab_t() {
    console << texts::second_destroyed << end_line;
}

void second_lab_t::read_dots() {
    for (;;) {
        console << texts::ask_count;
        // A read that fails on ended input leaves its target as it was.
        n = 0;
        console >> n;
        // A larger count is cut silently: the table holds no more.
        if (n > capacity) {
            n = capacity;
        }
        if (n > 1) {
            break;
        }
        console << texts::count_wrong << end_line;
        // A failed console stays failed, so once a read has failed no count can ever
        // arrive and asking again would print this prompt forever.
        if (console.fail()) {
            return;
        }
    }
    enter_dots(x, y, n);
}

void second_lab_t::find_pair() {
    first = -1;
    second = -1;
    // The best is the held pair's exact squared distance, in the same extended precision as
    // every candidate: a later pair takes over only when it is strictly farther, so on a tie the
    // earlier pair stays. Every squared distance is at least 0, so any first pair beats -1.
    extended best(-1.0f);
    // Most pairs are nowhere near the farthest so far, and a double tells them apart far more
    // cheaply than the software form of extended precision can. A double's squared distance is
    // within a relative 2^-50 of the exact one, and the extended one within 2^-61, so a pair
    // whose double estimate falls short of the best's by a relative 2^-40, or is 0 when the
    // best's is, is surely no farther, and is passed over. Every other pair is decided in
    // extended precision.
    double threshold = -1;
    double rough_x[capacity];
    double rough_y[capacity];
    for (int i = 0; i < n; ++i) {
        rough_x[i] = x[i];
        rough_y[i] = y[i];
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            double rough_dx = rough_x[i] - rough_x[j];
            double rough_dy = rough_y[i] - rough_y[j];
            double estimate = rough_dx * rough_dx + rough_dy * rough_dy;
            if (estimate <= threshold) {
                continue;
            }
            // Widened before subtracting: the squares of single-precision coordinates run far
            // beyond what a float or even a double holds exactly.
            extended dx = extended(x[i]) - extended(x[j]);
            extended dy = extended(y[i]) - extended(y[j]);
            extended d = dx * dx + dy * dy;
            if (d > best) {
                best = d;
                threshold = estimate * (1 - 0x1p-40);
                first = i;
                second = j;
            }
        }
    }
}

std::string second_lab_t::answer() const {
    if (first < 0) {
        return texts::no_pair;
    }
    return texts::pair_before + std::to_string(first) + texts::pair_between +
           std::to_string(second) + texts::pair_after;
}

void second_lab_t::show_result() const {
    console << answer() << end_line;
}

void second_lab_t::show_in(picture_t& picture) const {
    picture.work = picture_t::kind::pair_finder;
    show_dots_in(picture, x, y, n, [this](int i) { return i == first || i == second; });
    picture.answer = answer();
}
