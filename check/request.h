#pragma once

#include "cases.h"
#include "machine.h"
#include "records.h"

#include <string>
#include <utility>
#include <vector>

// What a run of dots-check is asked to do, as its arguments say.
struct request_t {
    // The program under check and its arguments; empty where only --list or --save is asked.
    std::vector<std::string> program;
    // The groups to hold; all where none is named.
    std::vector<group_t> groups;
    // The groups left out.
    std::vector<group_t> skipped;
    std::string only_case;
    // A dialogue of its own, where --entry gives its entries: held alone, in the first group
    // named (dialogue where none is), its input ending after them with --input-ends.
    std::vector<std::string> entries;
    bool input_ends = false;
    bool list = false;
    std::string save;
    unsigned seed = 20261217;
    int generated = 200;
    std::vector<console_kind> consoles = {console_kind::pipes, console_kind::terminal};
    int jobs = processor_count();
    // Every failure of the report for people in full, not the first of each group.
    bool all = false;
    bool tap = false;
    std::string junit;
    std::string gradescope;
    std::string summary;
    // The points of each group named, where --points gives them; the groups whose tests
    // Gradescope keeps from students, and until when.
    std::vector<std::pair<group_t, long long>> points;
    std::vector<group_t> hidden;
    std::string visibility = "after_published";
    std::string page;
    // Each run of the program in a box of its own (box.h), where one can be had, with this much
    // room for its files; --no-box asks for none.
    bool box = true;
    long long disk = 64LL << 20;
    settings_t settings;
    // --class DIR: every folder directly under DIR a submission; --only NAME grades that one
    // alone, and --merge makes the class's table and page of what the folders hold. A
    // teacher's table of languages adds to the usual one (--languages FILE).
    std::string class_folder;
    std::string only;
    bool merge = false;
    std::string languages;
};

// Whether one case is asked for, by its name or by its entries, to be read whole.
inline bool one_case(const request_t& request) {
    return !request.only_case.empty() || !request.entries.empty();
}
