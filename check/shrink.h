#pragma once

#include "cases.h"
#include "expected.h"
#include "records.h"

#include <cstddef>
#include <functional>

// The smallest dialogue that fails as a case did, found by holding smaller ones with the program:
// fewer dots, then shorter numbers (0, the whole part, fewer digits), then fewer wrong numbers,
// each kept where the program still fails the same way. Each step is tried in one order, so the
// same program gives the same dialogue on every run, and at most `most_runs` are held.

struct shrunk_t {
    case_t dialogue;
    result_t result;
    // How many dialogues were held to find it.
    std::size_t runs = 0;
};

// Whether a dialogue held fails the same way: told by the caller, who knows the verdict and the
// mistake to keep.
using same_way_t =
    std::function<bool(const case_t& dialogue, const expected_t& expected, const result_t& result)>;

// The smallest dialogue found, on `console`, from `from`; `from` itself where none smaller fails
// so.
shrunk_t shrink(const case_t& from, const result_t& failed, console_kind console,
                const settings_t& settings, const same_way_t& same_way, std::size_t most_runs);

// Whether `dialogue` fails on `console` just as `result` tells: so that a dialogue shrunk on one
// console is shown once for both where it fails alike on them.
bool fails_alike(const case_t& dialogue, const result_t& result, console_kind console,
                 const settings_t& settings);
