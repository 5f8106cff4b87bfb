// The page's keyboard: the keys that turn what the textarea held into what it holds, as a table.
// A phone's keyboard and an input method change the text in many ways; each must come out as the
// keys a person would have typed for it.
import assert from "node:assert/strict";
import {test} from "node:test";

import {controlKeyOf, keysBetween} from "../web/keyboard.js";

const rows = [
    // name, what the textarea held, what it holds, the keys typed (\x7f is Backspace, \r Enter)
    ["nothing_changed", "12", "12", ""],
    ["a_character_typed", "12", "123", "3"],
    ["a_word_at_once", "", "-5.25", "-5.25"],
    ["a_character_erased", "123", "12", "\x7f"],
    ["all_erased", "123", "", "\x7f\x7f\x7f"],
    ["replaced_by_autocorrect", "1O", "10", "\x7f0"],
    ["a_composition_redone", "1 22", "1 25", "\x7f5"],
    ["a_suggestion_with_a_space", "-7", "-7 ", " "],
    ["a_line_break", "12", "12\n", "\r"],
    ["a_line_break_and_more", "1", "1\n2\n3", "\r2\r3"],
    ["carriage_return_and_line_feed_once", "", "4\r\n5", "4\r5"],
    ["a_character_beyond_the_basic_plane", "1", "1😀", "😀"],
    ["erased_beyond_the_basic_plane", "1😀", "1", "\x7f"],
];

for (const [name, from, to, keys] of rows) {
    test(name, () => assert.equal(keysBetween(from, to), keys));
}

// Ctrl with a key: by its letter on a Latin layout, by its place on any other.
const controlRows = [
    // name, the event's key and code, the control key typed
    ["ctrl_u_on_qwerty", "u", "KeyU", "\x15"],
    ["ctrl_d_on_qwerty", "d", "KeyD", "\x04"],
    ["ctrl_c_on_qwerty", "c", "KeyC", "\x03"],
    ["ctrl_u_by_its_letter_on_dvorak", "u", "KeyF", "\x15"],
    ["ctrl_c_by_its_letter_on_dvorak", "c", "KeyI", "\x03"],
    ["ctrl_u_on_cyrillic", "г", "KeyU", "\x15"],
    ["ctrl_d_on_cyrillic", "в", "KeyD", "\x04"],
    ["ctrl_c_on_cyrillic", "с", "KeyC", "\x03"],
    ["ctrl_c_on_greek", "ψ", "KeyC", "\x03"],
    ["another_latin_letter_is_none", "x", "KeyC", undefined],
    ["another_cyrillic_letter_is_none", "ф", "KeyA", undefined],
];

for (const [name, key, code, typed] of controlRows) {
    test(name, () => assert.equal(controlKeyOf({key, code}), typed));
}
