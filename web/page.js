// The page: dots in a terminal, one run after another, and the picture of each run beside it.
// The program is compiled once; each run gets a fresh instance of it, so nothing carries over
// from one run to the next.
import {Keyboard} from "./keyboard.js";
import {entriesOf, fragmentOf, MOST_LINK} from "./run_link.js";
import {END_OF_FILE, ENTER, INTERRUPT, Tty} from "./tty.js";
import {run} from "./wasi.js";
import {Terminal} from "./xterm/xterm.js";

const MOST_COLUMNS = 80;
// Room for the dialogue's longest lines, such as "Object of solving second lab is destroyed.",
// with an entry.
const FEWEST_COLUMNS = 46;
const FEWEST_ROWS = 8;
const FONT = 15;
const SMALLEST_FONT = 10;
const FONT_FAMILY = "\"DejaVu Sans Mono\", Menlo, Consolas, \"Liberation Mono\", monospace";
const PICTURE = "dots.svg";
const WAITING =
    "dots now waits for one more entry, whatever it is, and then ends: type one, such " +
    "as 0, and press Enter.";

const element = (id) => document.getElementById(id);
const box = element("terminal");
const transcript = element("transcript");
const waiting = element("waiting");
const picture = element("picture");
const endInputButton = element("end-input");
const stopButton = element("stop");
const copyLinkButton = element("copy-link");
const decoder = new TextDecoder();

// The terminal opens at the size that fits its box: fitting it after it has opened would draw it
// all twice, as the page loads.
const size = sizeToFit();
const terminal = new Terminal({
    cols: size.columns,
    rows: size.rows,
    cursorBlink: true,
    fontFamily: FONT_FAMILY,
    fontSize: size.fontSize,
    scrollback: 5000,
    // Every colour the page writes in at least AA's 4.5:1 on the background: the red of a link
    // cut short or a program not loaded is 6:1, where xterm.js's own is 2.8:1.
    theme: {
        background: "#1c1e21",
        foreground: "#e8e6e3",
        cursor: "#f0c674",
        brightBlack: "#a3a8ae",
        red: "#ff6b6b",
    },
});
// The lines of the buffer from this one on may have changed since the transcript last followed:
// a write starts at the cursor, and none moves it up.
let changedFrom = 0;
// What the run has been sent, line by line, for its link; and what a link opened gives it to type.
let entries = [];
let toType = [];
const tty =
    new Tty((text) => terminal.write(text, toTranscript), (text, key) => entries.push({text, key}));
// The keyboard, once the terminal has its text area.
let keyboard = null;
// What Enter does when no run is going on: start the next one.
let startNext = null;

// The terminal in its box, and the controls and the window's changes wired to it.
function openPage() {
    element("not-started").remove();
    terminal.open(box);
    // The transcript tells assistive technology what the screen shows, whose rows xterm.js hides.
    terminal.textarea.setAttribute("aria-label", "The dialogue's input");
    keyboard = new Keyboard(terminal.textarea, typed, () => tty.typedLine());
    box.dataset.columns = String(terminal.cols);
    endInputButton.addEventListener("click", () => typed(END_OF_FILE));
    stopButton.addEventListener("click", () => typed(INTERRUPT));
    copyLinkButton.addEventListener("click", copyLink);
    // A run's link opened where the page already is changes only the fragment, which loads
    // nothing.
    window.addEventListener("hashchange", () => {
        if (Object.keys(entriesOf(location.hash.slice(1))).length > 0) {
            location.reload();
        }
    });
    window.addEventListener("resize", refit);
    window.visualViewport?.addEventListener("resize", keepCursorInView);
    window.visualViewport?.addEventListener("scroll", keepCursorInView);
    terminal.textarea.addEventListener("focus", keepCursorInView);
    // Offline once opened, from a web server: the service worker keeps the site's files. It is
    // registered once the page has loaded, since its first install fetches them all again.
    if (location.protocol.startsWith("http") && "serviceWorker" in navigator) {
        window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(
                                            (error) => console.error(error)));
    }
}

function typed(keys) {
    if (startNext === null) {
        tty.type(keys);
    } else if (keys.includes(ENTER)) {
        startNext();
    }
}

// The program's bytes: from the site, or, in the page as one file, from the page itself.
async function programBytes() {
    const inside = document.getElementById("dots-wasm");
    if (inside) {
        return Uint8Array.from(atob(inside.textContent.trim()), (c) => c.charCodeAt(0));
    }
    const response = await fetch("dots.wasm");
    if (!response.ok) {
        throw new Error(`dots.wasm: ${response.status} ${response.statusText}`);
    }
    return response.arrayBuffer();
}

// A link opened: its entries to type into the first run, or, for a link cut short, one line that
// says so, and nothing run until Enter.
async function openLink() {
    const linked = entriesOf(location.hash.slice(1));
    if (linked.entries) {
        toType = linked.entries;
    } else if (linked.cut) {
        const told = `This link is cut short (${linked.cut.has} of ${
            linked.cut.of ?? "its"} characters): nothing was run.`;
        terminal.write(`\x1b[31m${told}\x1b[0m\r\n\x1b[90mPress Enter to run dots.\x1b[0m`,
                       toTranscript);
        announce(`${told} Press Enter to run dots.`);
        await untilEnter();
    }
}

// The program compiled, or, where it cannot be, why told on the terminal.
async function compiledProgram() {
    try {
        return await WebAssembly.compile(await programBytes());
    } catch (error) {
        // A browser that runs the site's scripts from the disk still fetches nothing there.
        const instead =
            location.protocol === "file:"
                ? "From the disk, open dots.html instead, the whole page in one file.\r\n"
                : "";
        terminal.write(`\x1b[31mdots could not be loaded: ${error.message}\x1b[0m\r\n${instead}`,
                       toTranscript);
        throw error;
    }
}

// Until Enter is pressed, with no run going on.
async function untilEnter() {
    await new Promise((resolve) => (startNext = resolve));
    startNext = null;
    terminal.write("\r\n\r\n", toTranscript);
}

// One run of dots on the terminal, and how it ended.
async function runOnce(program) {
    showPicture(null);
    entries = [];
    // What "Copy link" said was of the run before.
    element("link-status").textContent = "";
    endInputButton.disabled = stopButton.disabled = false;
    let status;
    try {
        status = `with status ${await run(program, ["--plot", PICTURE], runDevice)}`;
    } catch (error) {
        status = `with an error: ${error.message}`;
        // Tell the browser too: this is a fault of the page or the program, not of the dialogue.
        console.error(error);
    }
    waiting.textContent = "";
    endInputButton.disabled = stopButton.disabled = true;
    const newLine = tty.atLineStart() ? "" : "\r\n";
    const told = `dots exited ${status}`;
    terminal.write(`${newLine}\x1b[90m${told}\r\nPress Enter to run it again.\x1b[0m`,
                   toTranscript);
    announce(`${told}. Press Enter to run it again.`);
}

async function main() {
    openPage();
    terminal.focus();
    const program = await compiledProgram();
    // Disabled in the page as it comes, until there is a program to run.
    copyLinkButton.disabled = false;
    versionOf(program).then((text) => (element("version").textContent = `This is ${text}.`));
    await openLink();
    for (;;) {
        await runOnce(program);
        await untilEnter();
        tty.reset();
        keyboard.sync();
    }
}

// What a run reads and writes: standard output and standard error both go to the terminal, as on
// a console; the picture's file goes beside it.
const runDevice = {
    // An entry of a link's is typed when the program waits for one, after its prompt, as if typed.
    read: (size) => {
        if (!tty.pending() && toType.length > 0) {
            const {text, key} = toType.shift();
            tty.type(text + key);
        }
        return tty.read(size);
    },
    readable: () => tty.readable(),
    write: (fd, bytes) => {
        tty.write(bytes);
        announce(decoder.decode(bytes, {stream: true}));
    },
    closed: (name, bytes) => {
        if (name === PICTURE) {
            showPicture(bytes);
            // The picture is written once the answer is known, before the final wait.
            waiting.textContent = WAITING;
        }
    },
};

// The picture's bytes in the page's markup, so that assistive technology reads its title,
// description and dots, and behind the link that saves them; none clears it.
function showPicture(bytes) {
    const frame = element("picture-frame");
    const svg = bytes && new DOMParser()
                             .parseFromString(new TextDecoder().decode(bytes), "image/svg+xml")
                             .documentElement;
    if (!svg || svg.nodeName !== "svg") {
        frame.replaceChildren();
        picture.hidden = true;
        return;
    }
    frame.replaceChildren(document.importNode(svg, true));
    let text = "";
    for (let at = 0; at < bytes.length; at += 8192) {
        text += String.fromCharCode(...bytes.subarray(at, at + 8192));
    }
    element("save-picture").href = `data:image/svg+xml;base64,${btoa(text)}`;
    URL.revokeObjectURL(frame.href);
    frame.href = URL.createObjectURL(pictureAlone(bytes));
    picture.hidden = false;
    // The answer and the picture in view, once the terminal has what it was given and the page
    // has been laid out (showAnswer).
    terminal.write("", () => requestAnimationFrame(showAnswer));
}

// The picture alone, at its own size, in a page that a phone can zoom and scroll: opened from the
// page's picture, which a narrow screen shows small.
function pictureAlone(bytes) {
    const head = "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">" +
                 "<meta name=\"viewport\" content=\"width=device-width\">" +
                 "<title>dots: the picture of a run</title>" +
                 "<style>body{margin:0}svg{max-width:none!important}</style></head><body>";
    return new Blob([head, bytes, "</body></html>"], {type: "text/html"});
}

// After an answer, the answer's line and the picture in view together, as far as both fit: the
// page scrolls to show the picture, but never past that line, and the final wait's prompt is
// under it. The picture's file is closed once the answer is written, but the terminal takes what
// it is given a moment later: the line is looked for once it has, and the page has been laid out.
function showAnswer() {
    const view = window.visualViewport ?? {offsetTop: 0, height: window.innerHeight};
    const buffer = terminal.buffer.active;
    const answer = rowAt(Math.max(0, buffer.cursorY - (buffer.cursorX === 0 ? 1 : 0)));
    if (!answer || picture.hidden) {
        return;
    }
    fitPicture(answer);
    const above = answer.getBoundingClientRect().top - view.offsetTop - 8;
    const below = picture.getBoundingClientRect().bottom + 8 - (view.offsetTop + view.height);
    const by = above < 0 ? above : Math.min(Math.max(below, 0), above);
    if (by !== 0) {
        window.scrollBy(0, by);
    }
}

// The picture no taller than the view leaves it beside or under the answer's line, so that the
// answer, the final wait's prompt under it and the whole picture are seen at once; but at half its
// own size at least, where a small view would make it too small to read.
function fitPicture(answer) {
    const svg = element("picture-frame").querySelector("svg");
    const own = {width: svg.width.baseVal.value, height: svg.height.baseVal.value};
    const view = window.visualViewport?.height ?? window.innerHeight;
    const under = Math.max(0, svg.getBoundingClientRect().top - answer.getBoundingClientRect().top);
    const height = Math.max(own.height / 2, Math.min(own.height, view - 16 - under));
    svg.style.width = `${Math.floor(own.width * height / own.height)}px`;
}

// "Copy link": the page's address with this run's entries, or the last run's, in the clipboard,
// and told on the page and to assistive technology. The terminal has the focus back, so that the
// next entry goes where it was going.
async function copyLink() {
    await tellTheLink();
    terminal.focus();
}

async function tellTheLink() {
    const status = element("link-status");
    const link = `${location.href.split("#")[0]}#${fragmentOf(entries)}`;
    if (link.length > MOST_LINK) {
        status.textContent =
            `This run is too long for a link: ${link.length} characters, of ${MOST_LINK} at most.`;
        return;
    }
    element("copy-link").dataset.link = link;
    try {
        await navigator.clipboard.writeText(link);
        status.textContent = "The link to this run is copied.";
    } catch {
        // Where the clipboard is not the page's to write, the link is shown to be copied by hand.
        status.textContent = `Copy this link to the run: ${link}`;
    }
}

// The program's output, told to assistive technology as it comes, a piece for each change.
function announce(text) {
    const region = element("announce");
    if (text.trim() !== "") {
        const piece = document.createElement("p");
        piece.textContent = text;
        region.append(piece);
        while (region.childElementCount > 3) {
            region.firstElementChild.remove();
        }
    }
}

// The transcript follows the buffer, line by line, from the first line a write may have changed.
function toTranscript() {
    const buffer = terminal.buffer.active;
    const lines = transcript.children;
    // A full buffer drops its first lines as it scrolls, and moves every other one up.
    const full = buffer.length >= terminal.rows + terminal.options.scrollback;
    const from = full ? 0 : changedFrom;
    for (let y = Math.min(from, lines.length); y < buffer.length; ++y) {
        const text = buffer.getLine(y).translateToString(true);
        if (y === lines.length) {
            transcript.append(document.createElement("div"));
        }
        if (lines[y].textContent !== text) {
            lines[y].textContent = text;
        }
    }
    while (lines.length > buffer.length) {
        transcript.lastElementChild.remove();
    }
    changedFrom = buffer.baseY + buffer.cursorY;
    keepCursorInView();
}

// With an on-screen keyboard up, the visual viewport is shorter than the page's: the row the
// cursor is on is scrolled into it while the terminal is being typed into.
function keepCursorInView() {
    const view = window.visualViewport;
    const row = rowAt(terminal.buffer.active.cursorY);
    if (!view || !row || document.activeElement !== terminal.textarea) {
        return;
    }
    const {top, bottom} = row.getBoundingClientRect();
    const below = bottom - (view.offsetTop + view.height);
    const above = view.offsetTop - top;
    if (below > 0 || above > 0) {
        window.scrollBy(0, below > 0 ? below + 8 : -above - 8);
    }
}

// The row of the terminal's screen for line `y` of what the screen shows at the buffer's end.
function rowAt(y) {
    const buffer = terminal.buffer.active;
    return terminal.element.querySelectorAll(
        ".xterm-rows > div")[buffer.baseY + y - buffer.viewportY];
}

// The first line of `dots --version`, such as "dots 1.4.0".
async function versionOf(program) {
    let output = "";
    const text = new TextDecoder();
    await run(program, ["--version"], {
        read: () => new Uint8Array(0),
        readable: () => Promise.resolve(true),
        write: (fd, bytes) => (output += fd === 1 ? text.decode(bytes, {stream: true}) : ""),
        closed: () => {},
    });
    return output.split("\n")[0];
}

// A character cell of the terminal's font at `fontSize` pixels, measured as xterm.js measures it:
// at the font's own line height, not the page's, and a row a whole number of the screen's pixels
// high.
function cellOf(fontSize) {
    const probe = document.createElement("span");
    probe.style.cssText = `position: absolute; visibility: hidden; white-space: pre;
                           line-height: normal;
                           font-family: ${FONT_FAMILY}; font-size: ${fontSize}px`;
    probe.textContent = "W".repeat(32);
    document.body.append(probe);
    const {width, height} = probe.getBoundingClientRect();
    probe.remove();
    const pixel = 1 / window.devicePixelRatio;
    return {width: width / 32, height: Math.ceil(height / pixel) * pixel};
}

// As many columns as the terminal's box has room for, up to a classic terminal's 80, and as many
// rows as its height takes: the box has its size from the page's style, so that nothing around
// it moves, and it never grows wider than the page. Where the box is narrow, as on a phone, the
// font is made smaller, so that the dialogue's longest lines still fit on one line of the screen.
function sizeToFit() {
    const style = getComputedStyle(box);
    const across = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const up = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const widthPerPixel = cellOf(FONT).width / FONT;
    const fontSize = Math.max(
        SMALLEST_FONT, Math.min(FONT, Math.floor(across / (FEWEST_COLUMNS * widthPerPixel))));
    const cell = cellOf(fontSize);
    return {
        fontSize,
        columns: Math.max(1, Math.min(MOST_COLUMNS, Math.floor(across / cell.width))),
        rows: Math.max(FEWEST_ROWS, Math.floor(up / cell.height)),
    };
}

function refit() {
    const {fontSize, columns, rows} = sizeToFit();
    if (fontSize !== terminal.options.fontSize) {
        terminal.options.fontSize = fontSize;
    }
    if (columns !== terminal.cols || rows !== terminal.rows) {
        // Lines longer than the new width wrap anew: the transcript follows them all.
        terminal.resize(columns, rows);
        changedFrom = 0;
        toTranscript();
    }
    box.dataset.columns = String(columns);
}

main();
