// The page's terminal device, as a table: what is typed, what the screen shows, and the lines
// that the program can then read, each read taking at most one line.
import assert from "node:assert/strict";
import {test} from "node:test";

import {Tty} from "../web/tty.js";

// Types `keys` after the program has written `output`, and reads everything that was sent.
function typeAfter(output, keys) {
    let screen = "";
    const tty = new Tty((text) => (screen += text));
    tty.write(new TextEncoder().encode(output));
    screen = "";
    tty.type(keys);
    const lines = [];
    for (let line; (line = tty.read(1000)) !== null;) {
        lines.push(new TextDecoder().decode(line));
    }
    return {screen, lines};
}

const rows = [
    // name, typed after the output, what the screen shows of it, the lines read ("" is the end)
    ["enter_sends_the_line", "", "12\r", "12\r\n", ["12\n"]],
    ["ctrl_j_sends_it_too", "", "12\n", "12\r\n", ["12\n"]],
    ["nothing_is_read_before_enter", "", "12", "12", []],
    ["backspace_mends_the_line", "", "12\x7f3\r", "12\b \b3\r\n", ["13\n"]],
    ["backspace_on_an_empty_line_does_nothing", "", "\x7f5\r", "5\r\n", ["5\n"]],
    ["ctrl_u_takes_the_whole_line", "", "12\x153\r", "12\b \b\b \b3\r\n", ["3\n"]],
    ["ctrl_d_on_an_empty_line_ends_the_input", "", "\x04", "", [""]],
    ["ctrl_d_after_text_sends_it_without_a_line_end", "", "12\x04\x04", "12", ["12", ""]],
    [
        "paste_of_lines_is_read_a_line_at_a_time", "", "3\r1 2\r-5", "3\r\n1 2\r\n-5",
        ["3\n", "1 2\n"]
    ],
    ["arrows_and_function_keys_are_ignored", "", "1\x1b[A\x1bOP2\x1b[15~\r", "12\r\n", ["12\n"]],
    ["other_control_keys_are_ignored", "", "1\x01\x022\r", "12\r\n", ["12\n"]],
    ["tab_is_typed_and_echoed", "X[0]:", "\t1\r", "\t1\r\n", ["\t1\n"]],
    // From column 5 a tab goes to column 8, so erasing it goes back three columns.
    [
        "backspace_over_a_tab_goes_back_as_far", "X[0]:", "\t1\x7f\x7f\r", "\t1\b \b\b\b\b\r\n",
        ["\n"]
    ],
    // The second tab went from column 8 to 16, where the first had gone from 5.
    [
        "backspace_over_a_tab_after_a_tab", "X[0]:", "\t\t\x7f\r", `\t\t${"\b".repeat(8)}\r\n`,
        ["\t\n"]
    ],
    // A carriage return in the output takes the column back to 0, so the tab goes from column 5.
    ["carriage_return_in_the_output", "abc\rX[0]:", "\t\x7f\r", "\t\b\b\b\r\n", ["\n"]],
    ["non_ascii_is_typed_whole", "", "é\x7fx\r", "é\b \bx\r\n", ["x\n"]],
];

for (const [name, output, keys, screen, lines] of rows) {
    test(name, () => { assert.deepEqual(typeAfter(output, keys), {screen, lines}); });
}

test("program_output_ends_lines_with_cr_lf", () => {
    let screen = "";
    const tty = new Tty((text) => (screen += text));
    tty.write(new TextEncoder().encode("a\nb\n"));
    assert.equal(screen, "a\r\nb\r\n");
    assert.ok(tty.atLineStart());
    tty.write(new TextEncoder().encode("X[0]:"));
    assert.ok(!tty.atLineStart());
});

test("a_read_takes_at_most_its_size_and_leaves_the_rest", () => {
    const tty = new Tty(() => {});
    tty.type("12345\r6\r");
    const read = (size) => new TextDecoder().decode(tty.read(size));
    assert.deepEqual([read(2), read(2), read(2), read(10)], ["12", "34", "5\n", "6\n"]);
    assert.equal(tty.read(10), null);
});

test("readable_waits_for_a_line", async () => {
    const tty = new Tty(() => {});
    let ready = false;
    const readable = tty.readable().then((value) => (ready = value));
    tty.type("1");
    await Promise.resolve();
    assert.equal(ready, false);
    tty.type("\r");
    await readable;
    assert.equal(ready, true);
});

test("ctrl_c_drops_what_was_sent_and_typed", () => {
    let screen = "";
    const tty = new Tty((text) => (screen += text));
    tty.type("1\r2\r3");
    assert.equal(new TextDecoder().decode(tty.read(10)), "1\n");
    tty.type("\x034\r");
    assert.equal(screen, "1\r\n2\r\n3^C");
    assert.equal(tty.read(10), null);
});

test("ctrl_c_wakes_a_waiting_reader_to_stop", async () => {
    const tty = new Tty(() => {});
    const waiting = tty.readable();
    tty.type("5\x03");
    assert.equal(await waiting, false);
    assert.equal(await tty.readable(), false);
    tty.reset();
    tty.type("6\r");
    assert.equal(await tty.readable(), true);
    assert.equal(new TextDecoder().decode(tty.read(10)), "6\n");
});

test("a_reset_starts_afresh_at_the_start_of_a_line", () => {
    let screen = "";
    const tty = new Tty((text) => (screen += text));
    tty.write(new TextEncoder().encode("X[0]:"));
    tty.type("1\r2\r34");
    tty.reset();
    screen = "";
    tty.type("\t\x7f5\r");
    assert.equal(screen, `\t${"\b".repeat(8)}5\r\n`);
    assert.equal(new TextDecoder().decode(tty.read(10)), "5\n");
    assert.equal(tty.read(10), null);
});

// Output that comes while a line is typed leaves the cursor at the start of a line; Backspace
// there cannot go further back.
test("the_column_stays_at_the_start_of_a_line", () => {
    let screen = "";
    const tty = new Tty((text) => (screen += text));
    tty.type("1");
    tty.write(new TextEncoder().encode("\n"));
    tty.type("\x7f\t\x7f");
    assert.equal(screen, `1\r\n\b \b\t${"\b".repeat(8)}`);
});
