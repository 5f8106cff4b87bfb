#include "first_lab.h"

#include "console.h"
#include "dot_table.h"
#include "texts.h"

first_lab_t::first_lab_t() {
    console << texts::first_ready << end_line;
}

first_lab_t::~first_lab_t() {
    console << texts::first_destroyed << end_line;
}

void first_lab_t::read_dots() {
    console << texts::ask_count;
    console >> n;
    // A larger count is cut silently: the table holds no more, and whatever the user typed
    // beyond the hundredth dot is left for the final read.
    if (n > capacity) {
        n = capacity;
    }
    enter_dots(x, y, n);
}

void first_lab_t::count_dots() {
    found = 0;
    for (int i = 0; i < n; ++i) {
        if (counted(i)) {
            ++found;
            console << i << ' ';
        }
    }
}

std::string first_lab_t::answer() const {
    return found > 0 ? std::to_string(found) + texts::found : texts::none_found;
}

void first_lab_t::show_result() const {
    // The line end closes the listing; with nothing listed, the message follows the last entry.
    if (found > 0) {
        console << '\n';
    }
    console << answer() << end_line;
}

void first_lab_t::show_in(picture_t& picture) const {
    picture.work = picture_t::kind::dot_counter;
    show_dots_in(picture, x, y, n, [this](int i) { return counted(i); });
    picture.answer = answer();
}
