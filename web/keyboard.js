// The keyboard of the page's terminal: the keys typed into the terminal's textarea, whichever way
// the browser delivers them. A desktop gives key events; a phone's keyboard, dictation,
// autocorrect and swipe typing often give only input events, or a keydown of code 229 before or
// after the text; an input method composes text before it commits it; a paste is text too. Rather
// than follow each, the textarea holds the line being typed, and after every change the keys that
// turn what it held into what it holds now are typed: Backspaces back to where the two part, then
// the new text. A line break in it is Enter. Enter, Backspace and the control keys, which a key
// event can tell exactly, are typed as they come. xterm.js sees none of it: it only shows the
// screen.

import {END_OF_FILE, ENTER, ERASE, INTERRUPT, KILL} from "./tty.js";

const CONTROL_KEYS = {
    u: KILL,
    d: END_OF_FILE,
    c: INTERRUPT
};
// The same keys by their place on the keyboard, for a layout whose letters are not Latin, such as
// Cyrillic or Greek, where Ctrl with the key of U gives its own letter as the key.
const CONTROL_CODES = {
    KeyU: KILL,
    KeyD: END_OF_FILE,
    KeyC: INTERRUPT
};
const KEYS = {
    Enter: ENTER,
    Backspace: ERASE
};
// Keys that would move the textarea's caret or do nothing in a terminal's line: taken, unused.
const IGNORED = new Set([
    "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "PageUp", "PageDown",
    "Delete", "Insert", "Escape"
]);

// The keys that turn the line `from` into `to`: a Backspace for each character of `from` after
// what the two share, then the rest of `to`, its line breaks as Enter.
export function keysBetween(from, to) {
    const old = [...from];
    const next = [...to];
    let shared = 0;
    while (shared < old.length && shared < next.length && old[shared] === next[shared]) {
        ++shared;
    }
    return ERASE.repeat(old.length - shared) +
           next.slice(shared).join("").replace(/\r\n?|\n/g, ENTER);
}

// The control key that a key event with Ctrl types, if any: by the letter it gives where that is
// a Latin one, as on a QWERTY, AZERTY or Dvorak layout, or else by the key's place.
export function controlKeyOf(event) {
    const key = event.key.toLowerCase();
    return /^[a-z]$/.test(key) ? CONTROL_KEYS[key] : CONTROL_CODES[event.code];
}

// Takes the keys typed into `textarea`, and gives them to `typed`; `line()` tells what the line
// holds once they have been typed, which the textarea then holds too.
export class Keyboard {
    #textarea;
    #typed;
    #line;
    #composing = false;
    // What the textarea held when its keys were last typed.
    #held = "";

    constructor(textarea, typed, line) {
        this.#textarea = textarea;
        this.#typed = typed;
        this.#line = line;
        // Caught on the way down to the textarea, before xterm.js, which would take them too.
        const element = textarea.closest(".xterm") ?? textarea.parentElement;
        const take = (type, handle) => element.addEventListener(type, (event) => {
            if (event.target === textarea) {
                event.stopImmediatePropagation();
                handle(event);
            }
        }, {capture: true});
        take("keydown", (event) => this.#keyDown(event));
        take("keypress", () => {});
        take("keyup", () => {});
        take("beforeinput", (event) => this.#beforeInput(event));
        take("input", () => this.#changed());
        take("compositionstart", () => (this.#composing = true));
        take("compositionupdate", () => {});
        take("compositionend", () => {
            this.#composing = false;
            this.#changed();
        });
        // A paste is the browser's to make: it reaches the textarea, and is typed as any text is.
        take("paste", () => {});
    }

    // Makes the textarea hold the line as it stands, as after a new run's reset. While an input
    // method composes, the textarea is its own.
    sync() {
        if (!this.#composing) {
            this.#textarea.value = this.#line();
            this.#held = this.#textarea.value;
        }
    }

    #type(keys) {
        if (keys !== "") {
            this.#typed(keys);
        }
        this.sync();
    }

    #keyDown(event) {
        // A phone's keyboard and an input method tell the text in the input events that follow:
        // Enter that ends a composition, on a phone, as a line break after it.
        if (event.isComposing || event.keyCode === 229) {
            return;
        }
        const plain = !event.altKey && !event.metaKey;
        const control = plain && event.ctrlKey && !event.shiftKey ? controlKeyOf(event) : undefined;
        const key = control ?? (plain && !event.ctrlKey ? KEYS[event.key] : undefined);
        if (key !== undefined) {
            event.preventDefault();
            this.#type(key);
        } else if (IGNORED.has(event.key)) {
            event.preventDefault();
        }
    }

    // Enter that comes as an input event, as a phone's keyboard gives it, during a composition
    // too: the line goes with what was composed, whose end then changes nothing. Where it cannot
    // be held back, the line break reaches the textarea, and the input event that follows types
    // it.
    #beforeInput(event) {
        const lineBreak =
            event.inputType === "insertLineBreak" || event.inputType === "insertParagraph";
        if (lineBreak && event.cancelable) {
            event.preventDefault();
            this.#changed();
            this.#type(ENTER);
        }
    }

    // What is being composed shows as it is typed; sync() leaves the textarea to the input method
    // until it commits.
    #changed() {
        const keys = keysBetween(this.#held, this.#textarea.value);
        this.#held = this.#textarea.value;
        this.#type(keys);
    }
}
