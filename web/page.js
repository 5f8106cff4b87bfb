// The page: dots in a terminal, one run after another. The program is compiled once; each run
// gets a fresh instance of it, so nothing carries over from one run to the next.
import {Tty} from "./tty.js";
import {run} from "./wasi.js";
import {Terminal} from "./xterm/xterm.js";

const MOST_COLUMNS = 80;
// Room for the dialogue's longest lines, such as "Object of solving second lab is destroyed.",
// with an entry.
const FEWEST_COLUMNS = 46;
const ROWS = 24;
const FONT = 15;
const SMALLEST_FONT = 10;

const terminal = new Terminal({
    cols: MOST_COLUMNS,
    rows: ROWS,
    cursorBlink: true,
    fontFamily: "\"DejaVu Sans Mono\", Menlo, Consolas, \"Liberation Mono\", monospace",
    fontSize: FONT,
    scrollback: 5000,
    // The dialogue is also text in the page, for screen readers and other assistive technology.
    screenReaderMode: true,
    theme: {background: "#1c1e21", foreground: "#e8e6e3", cursor: "#f0c674"},
});
const tty = new Tty((text) => terminal.write(text));
const version = document.getElementById("version");
// What Enter does when no run is going on: start the next one.
let startNext = null;

document.getElementById("not-started").remove();
terminal.open(document.getElementById("terminal"));
fitWidth();
window.addEventListener("resize", fitWidth);
terminal.onData((keys) => {
    if (startNext === null) {
        tty.type(keys);
    } else if (keys.includes("\r")) {
        startNext();
    }
});
terminal.focus();

async function main() {
    let program;
    try {
        const response = await fetch("dots.wasm");
        if (!response.ok) {
            throw new Error(`dots.wasm: ${response.status} ${response.statusText}`);
        }
        program = await WebAssembly.compile(await response.arrayBuffer());
    } catch (error) {
        terminal.write(`\x1b[31mdots could not be loaded: ${error.message}\x1b[0m\r\n`);
        throw error;
    }
    versionOf(program).then((text) => (version.textContent = text));
    for (;;) {
        let status;
        try {
            status = `with status ${await run(program, [], onTerminal)}`;
        } catch (error) {
            status = `with an error: ${error.message}`;
            // Tell the browser too: this is a fault of the page or the program, not of the
            // dialogue.
            console.error(error);
        }
        const newLine = tty.atLineStart() ? "" : "\r\n";
        terminal.write(
            `${newLine}\x1b[2mdots exited ${status}\r\nPress Enter to run it again.\x1b[0m`);
        await new Promise((resolve) => (startNext = resolve));
        startNext = null;
        terminal.write("\r\n\r\n");
        tty.reset();
    }
}

// Standard output and standard error both go to the terminal, as on a console.
const onTerminal = {
    read: (size) => tty.read(size),
    readable: () => tty.readable(),
    write: (fd, bytes) => tty.write(bytes),
};

// The first line of `dots --version`, such as "dots 1.2.0".
async function versionOf(program) {
    let output = "";
    const decoder = new TextDecoder();
    await run(program, ["--version"], {
        read: () => new Uint8Array(0),
        readable: () => Promise.resolve(true),
        write: (fd, bytes) => (output += fd === 1 ? decoder.decode(bytes, {stream: true}) : ""),
    });
    return output.split("\n")[0];
}

// As many columns as the terminal's box has room for, up to a classic terminal's 80, so that the
// page never scrolls sideways. Where the box is narrow, as on a phone, the font is made smaller,
// so that the dialogue's longest lines still fit on one line of the screen.
function fitWidth() {
    const box = document.getElementById("terminal");
    const room = box.clientWidth - parseFloat(getComputedStyle(box).paddingLeft) * 2;
    const screen = terminal.element.querySelector(".xterm-screen");
    const widthPerPixel =
        screen.getBoundingClientRect().width / terminal.cols / terminal.options.fontSize;
    const fitting = Math.floor(room / (FEWEST_COLUMNS * widthPerPixel));
    const fontSize = Math.max(SMALLEST_FONT, Math.min(FONT, fitting));
    if (fontSize !== terminal.options.fontSize) {
        terminal.options.fontSize = fontSize;
    }
    const columns =
        Math.max(1, Math.min(MOST_COLUMNS, Math.floor(room / (widthPerPixel * fontSize))));
    if (columns !== terminal.cols) {
        terminal.resize(columns, ROWS);
    }
}

main();
