// A run's link: entries into a fragment and back, as a table, and the fragments that are cut
// short or are no run's.
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {test} from "node:test";

import {entriesOf, fragmentOf, MOST_LINK} from "../web/run_link.js";

const enter = (text) => ({text, key: "\r"});
const endOfInput = (text) => ({text, key: "\x04"});

// The runs of tests/run_links.tsv, which dots-check's test reads too: each entry sent with
// Enter, and a last \x04 a Ctrl-D alone. A field is read as the bytes it stands for, in UTF-8,
// with \t, \\ and \xHH written out.
function unescaped(field) {
    const bytes = [];
    for (let k = 0; k < field.length; ++k) {
        if (field[k] === "\\" && field[k + 1] === "x") {
            bytes.push(parseInt(field.slice(k + 2, k + 4), 16));
            k += 3;
        } else if (field[k] === "\\") {
            bytes.push((field[k + 1] === "t" ? "\t" : field[k + 1]).charCodeAt(0));
            k += 1;
        } else {
            bytes.push(field.charCodeAt(k));
        }
    }
    return new TextDecoder().decode(new Uint8Array(bytes));
}
const table = readFileSync(new URL("./run_links.tsv", import.meta.url), "utf8")
                  .split("\n")
                  .filter((line) => line !== "" && !line.startsWith("#"));
for (const line of table) {
    const [fragment, ...fields] = line.split("\t");
    const entries =
        fields.map((field) => field === "\\x04" ? endOfInput("") : enter(unescaped(field)));
    test(`the table's ${fragment}`, () => {
        assert.equal(fragmentOf(entries), fragment);
        assert.deepEqual(entriesOf(fragment), {entries});
    });
}

// Runs that dots-check never links to: a Ctrl-D after text, which sends it without Enter.
const rows = [
    // name, the entries, their part of the fragment
    ["ctrl_d_after_text", [endOfInput("12")], "12!"],
    ["ctrl_d_after_text_after_an_entry", [enter("1"), endOfInput("2")], "1,2!"],
];

for (const [name, entries, typed] of rows) {
    test(name, () => {
        const fragment = fragmentOf(entries);
        assert.match(fragment, new RegExp(`^v1:${typed.length}:[0-9a-f]{8}:`));
        assert.equal(fragment.slice(fragment.indexOf(":", 3) + 10), typed);
        assert.deepEqual(entriesOf(fragment), {entries});
    });
}

// FNV-1a of the empty text, its offset basis, and of "a,", one step on from "a"'s e40c292c.
test("the checksum is 32-bit FNV-1a", () => {
    assert.equal(fragmentOf([]), "v1:0:811c9dc5:");
    assert.equal(fragmentOf([enter("a")]), "v1:2:ff248b00:a,");
});

const whole = fragmentOf([enter("1"), enter("3"), enter("1 2")]);

const cutRows = [
    // name, the fragment, what entriesOf tells
    ["in_the_entries", whole.slice(0, -1), {cut: {has: 7, of: 8}}],
    ["after_the_checksum", whole.slice(0, whole.lastIndexOf(":") + 1), {cut: {has: 0, of: 8}}],
    ["in_the_checksum", whole.slice(0, 9), {cut: {has: 0, of: 8}}],
    ["after_the_length", "v1:8:", {cut: {has: 0, of: 8}}],
    ["in_the_length", "v1:1", {cut: {has: 0, of: null}}],
    ["after_the_version", "v1:", {cut: {has: 0, of: null}}],
    ["the_empty_run_without_its_last_colon", "v1:0:811c9dc5", {cut: {has: 0, of: 0}}],
    ["an_entry_changed", whole.replace("1,3", "1,4"), {cut: {has: 8, of: 8}}],
    ["a_length_that_is_no_number", whole.replace(":8:", ":8x:"), {cut: {has: 8, of: null}}],
    ["no_fragment", "", {}],
    ["another_fragment", "top", {}],
    ["another_version", `v2${whole.slice(2)}`, {}],
];

for (const [name, fragment, told] of cutRows) {
    test(name, () => assert.deepEqual(entriesOf(fragment), told));
}

// 100 dots whose coordinates have 300 characters each, in a page's address of 2000 characters.
test("a hundred dots with long coordinates fit in a link", () => {
    const coordinate = `-${"1".repeat(150)}.${"2".repeat(143)}e-300`;
    const entries = [enter("1"), enter("100")];
    for (let k = 0; k < 200; ++k) {
        entries.push(enter(coordinate));
    }
    assert.equal(coordinate.length, 300);
    assert.ok(2000 + 1 + fragmentOf(entries).length <= MOST_LINK);
});
