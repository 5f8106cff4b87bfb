// A run as a link: the page's address with what was typed in its fragment, which the page types
// into a fresh run when it is opened, so that the same dialogue and picture appear. The fragment
// never reaches a server, and the output is not in it: the program makes it again.
//
// The fragment is "v1:LENGTH:CHECKSUM:ENTRIES". ENTRIES holds each entry as it was sent, then ","
// for the Enter that sent it or "!" for a Ctrl-D, which alone is the end of the input. Digits,
// letters, "." "+" and "-" stand for themselves, a space is "_", and every other byte of the
// entry's UTF-8 is %HH. LENGTH is how many characters ENTRIES has, and CHECKSUM its 32-bit FNV-1a
// hash in 8 hexadecimal digits: a link that a mail or chat program cut short is told, and runs
// nothing. dots-check writes the same links (check/page_link.cpp); the tests of both read one
// table of runs and their fragments (tests/run_links.tsv).

import {END_OF_FILE, ENTER} from "./tty.js";

const KEPT = /^[0-9A-Za-z.+-]$/;
// Well under what browsers take in an address, two million characters and more.
export const MOST_LINK = 65536;

function checksum(text) {
    let hash = 0x811c9dc5;
    for (let k = 0; k < text.length; ++k) {
        hash = Math.imul(hash ^ text.charCodeAt(k), 0x01000193) >>> 0;
    }
    return hash.toString(16).padStart(8, "0");
}

// The fragment, without its "#", of entries each {text, key}, the key Enter or Ctrl-D.
export function fragmentOf(entries) {
    let typed = "";
    for (const {text, key} of entries) {
        for (const character of text) {
            if (KEPT.test(character)) {
                typed += character;
            } else if (character === " ") {
                typed += "_";
            } else {
                for (const byte of new TextEncoder().encode(character)) {
                    typed += `%${byte.toString(16).toUpperCase().padStart(2, "0")}`;
                }
            }
        }
        typed += key === END_OF_FILE ? "!" : ",";
    }
    return `v1:${typed.length}:${checksum(typed)}:${typed}`;
}

// What a fragment holds: {entries} for a run's link, {cut} with what it lacks for one cut
// short, or {} for a fragment that is no run's.
export function entriesOf(fragment) {
    if (!fragment.startsWith("v1:")) {
        return {};
    }
    const [, length, sum, ...rest] = fragment.split(":");
    const typed = rest.join(":");
    const counted = /^\d+$/.test(length);
    if (rest.length === 0 || !counted || typed.length !== Number(length) ||
        sum !== checksum(typed)) {
        // How long it should be is known once its length is whole, followed by its ":".
        return {cut: {has: typed.length, of: counted && sum !== undefined ? Number(length) : null}};
    }
    const entries = [];
    let bytes = [];
    for (let k = 0; k < typed.length; ++k) {
        const character = typed[k];
        if (character === "," || character === "!") {
            entries.push({
                text: new TextDecoder().decode(new Uint8Array(bytes)),
                key: character === "!" ? END_OF_FILE : ENTER
            });
            bytes = [];
        } else if (character === "%") {
            bytes.push(parseInt(typed.slice(k + 1, k + 3), 16));
            k += 2;
        } else {
            bytes.push((character === "_" ? " " : character).charCodeAt(0));
        }
    }
    return {entries};
}
