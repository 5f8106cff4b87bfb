// What the page's tests share: the site served as a static host serves it, gzip-compressed; the
// native program on a pseudo-terminal, typed into as the page is; the screen as a terminal of so
// many columns shows the native output; the page's screen as its transcript tells it to
// assistive technology; the browsers; and the dialogues they type.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {mkdtemp, readFile, rm} from "node:fs/promises";
import {createServer} from "node:http";
import {createRequire} from "node:module";
import {tmpdir} from "node:os";
import {extname, join, resolve, sep} from "node:path";
import {after, before, test} from "node:test";
import {gzipSync} from "node:zlib";

export const site = process.env.DOTS_SITE && resolve(process.env.DOTS_SITE);
export const native = process.env.DOTS_NATIVE;
export const ask = "Enter number of required work (1 or 2):";
export const count = "Enter number of dots:";
export const ready =
    ["Object is ready to solving of first lab.", "Object is ready to solving of second lab."];
export const told =
    (status) => [`dots exited with status ${status}`, "Press Enter to run it again."];
export const waitingHint = "dots now waits for one more entry, whatever it is, and then ends: " +
                           "type one, such as 0, and press Enter.";

// Without a site there is nothing to try, and maybe no node_modules either: the test says so and
// exits with 77, which CTest takes for a skip.
export function skipWithoutSite() {
    if (!site) {
        console.log("skipped: DOTS_SITE names no site to try (ctest --preset wasm sets it)");
        process.exit(77);
    }
}

// Each step waits until the screen ends with `after`, then gives the program `input`, parts
// typed (keys as the terminal takes them: \r for Enter, \x7f for Backspace, \x15 for Ctrl-U,
// \x04 for Ctrl-D) or pasted, in turn.
// WCAG's contrast ratio of two colours given as rgb(...).
export function contrast(first, second) {
    const luminance = (colour) => {
        const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((part) => {
            const c = Number(part) / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
}

export const typed = (after, keys) => ({after, input: [{keys}]});
export const pasted = (after, paste) => ({after, input: [{paste}]});
export const mixed = (after, ...input) => ({after, input});

export const dialogues = [
    {
        name: "work_1",
        steps: [
            typed(ask, "1\r"),
            typed(count, "3\r"),
            typed("X[0]:", "1\r"),
            typed("Y[0]:", "2\r"),
            typed("X[1]:", "-5\r"),
            typed("Y[1]:", "1\r"),
            typed("X[2]:", "3\r"),
            typed("Y[2]:", "-1\r"),
            typed("2 dot(s) found.\n", "0\r"),
        ],
    },
    {
        name: "work_2_after_wrong_work_numbers_and_counts",
        steps: [
            typed(ask, "7\r"),
            typed(ask, "0\r"),
            typed(ask, "2\r"),
            typed(count, "1\r"),
            typed(count, "0\r"),
            typed(count, "3\r"),
            typed("X[0]:", "0\r"),
            typed("Y[0]:", "0\r"),
            typed("X[1]:", "3\r"),
            typed("Y[1]:", "4\r"),
            typed("X[2]:", "-1\r"),
            typed("Y[2]:", "-1\r"),
            typed("The pair is 1 and 2 points.\n", "5\r"),
        ],
    },
    {
        // Tab leaves the terminal, as on any page, so a tab comes by paste.
        name: "entries_mended_with_backspace_and_ctrl_u",
        steps: [
            typed(ask, "3\x7f1\r"),
            typed(count, "12\x7f\r"),
            mixed("X[0]:", {paste: "\t-9"}, {keys: "\x15"}, {paste: "\t0.5"},
                  {keys: "\x7f\x7f\x7f\x7f\x7f2\r"}),
            typed("Y[0]:", "-1\r"),
            typed("1 dot(s) found.\n", "\x7f\x7f0\r"),
        ],
    },
    {
        name: "ctrl_d_on_an_empty_line_ends_the_input_midway",
        steps:
            [typed(ask, "1\r"), typed(count, "2\r"), typed("X[0]:", "4\r"), typed("Y[0]:", "\x04")],
    },
    {
        name: "ctrl_d_after_text_sends_it",
        steps:
            [typed(ask, "1\r"), typed(count, "1\r"), typed("X[0]:", "12\x04"), typed("12", "\x04")],
    },
    {
        name: "letter_where_a_number_belongs",
        steps:
            [typed(ask, "2\r"), typed(count, "2\r"), typed("X[0]:", "1\r"), typed("Y[0]:", "a\r")],
    },
    {
        // The prompts run together after a paste, past the 80 columns of a classic terminal.
        name: "long_lines_wrap_at_80_columns",
        steps: [pasted(ask, `1\n8\n${"1 1\n".repeat(8)}`), typed("found.\n", "0\r")],
    },
    {
        name: "paste_of_several_lines",
        steps:
            [pasted(ask, "1\n3\n1 2\n-5 1\n"), typed("X[2]:", "3 -1\r"), pasted("found.\n", "0\n")],
    },
];

// What a terminal of `columns` columns shows of `output`, line by line, without trailing spaces
// or empty lines at the end: the native program's bytes are no more than text, CR, LF,
// backspace and tab.
export function screenOf(output, columns) {
    const lines = [[]];
    let line = 0;
    let column = 0;
    for (const character of output) {
        if (character === "\r") {
            column = 0;
        } else if (character === "\n") {
            lines[++line] ??= [];
        } else if (character === "\b") {
            column = Math.max(0, column - 1);
        } else if (character === "\t") {
            column = Math.min(columns - 1, (column | 7) + 1);
        } else {
            if (column === columns) {
                lines[++line] ??= [];
                column = 0;
            }
            lines[line][column++] = character;
        }
    }
    return trimmed(lines.map((cells) => Array.from(cells, (cell) => cell ?? " ").join("")));
}

function trimmed(lines) {
    const shown = lines.map((text) => text.trimEnd());
    while (shown.length > 0 && shown.at(-1) === "") {
        shown.pop();
    }
    return shown;
}

// The native program on a pseudo-terminal, through util-linux's script, with the same keys:
// each step's input goes in once the output ends with its `after`. Gives the output as it was
// before each step, all of it, the exit status and, with `picture`, the picture's bytes.
export async function runNative(steps, {picture = false} = {}) {
    const folder = picture ? await mkdtemp(join(tmpdir(), "dots-native-")) : null;
    const plot = folder ? ` --plot "${join(folder, "dots.svg")}"` : "";
    // script gives the status of the shell that ran the program; fd 3 tells when it has ended.
    const command = `"$DOTS_NATIVE"${plot}; echo $? >&3`;
    const child = spawn("script", ["--quiet", "--command", command, "/dev/null"], {
        stdio: ["pipe", "pipe", "inherit", "pipe"],
        env: {...process.env, DOTS_NATIVE: native},
    });
    let output = "";
    let status = "";
    let changed = () => {};
    child.stdout.on("data", (data) => {
        output += data.toString("latin1");
        changed();
    });
    child.stdio[3].on("data", (data) => {
        status += data;
        changed();
    });
    const closed = new Promise((resolve) => child.on("close", resolve));
    const until = (condition, what) => new Promise((resolve, reject) => {
        const timer = setTimeout(
            () => reject(new Error(`native: no ${what}; so far ${JSON.stringify(output)}`)), 5000);
        changed = () => {
            if (condition()) {
                clearTimeout(timer);
                resolve();
            }
        };
        changed();
    });
    const before = [];
    let sentAt = 0;
    for (const step of steps) {
        await until(() => output.length > sentAt &&
                          output.replaceAll("\r\n", "\n").endsWith(step.after),
                    JSON.stringify(step.after));
        before.push(output);
        sentAt = output.length;
        for (const part of step.input) {
            child.stdin.write(part.keys ?? part.paste.replace(/\r?\n/g, "\r"));
        }
    }
    await until(() => status.endsWith("\n"), "exit");
    child.stdin.end();
    await closed;
    const bytes = folder ? await readFile(join(folder, "dots.svg")).catch(() => null) : null;
    if (folder) {
        await rm(folder, {recursive: true, force: true});
    }
    return {before, output, status: Number(status), picture: bytes};
}

// The page's screen as assistive technology reads it: the transcript's lines, each a line of
// the terminal's buffer, from line `from` on. It follows every write at once.
function pageScreen(from) {
    const lines = Array.from(document.getElementById("transcript").children,
                             (line) => line.textContent.trimEnd());
    const shown = lines.slice(from);
    while (shown.length > 0 && shown.at(-1) === "") {
        shown.pop();
    }
    return shown;
}

export const screenFrom = (page, from) => page.evaluate(`(${pageScreen})(${from})`);

export async function waitForScreen(page, expected, from, what) {
    const shown =
        `JSON.stringify((${pageScreen})(${from})) === ${JSON.stringify(JSON.stringify(expected))}`;
    try {
        await page.waitForFunction(shown, {polling: 20, timeout: 5000});
    } catch (error) {
        assert.deepEqual(await screenFrom(page, from), expected, `${what}: ${error.message}`);
    }
}

// Keys as a desktop's keyboard gives them: key events, the browser's own text.
const KEYS = {
    "\r": "Enter",
    "\x7f": "Backspace",
    "\t": "Tab"
};
const CONTROL_KEYS = {
    "\x15": "KeyU",
    "\x04": "KeyD",
    "\x03": "KeyC"
};

export const byKeys = {
    name: "key events",
    async type(page, keys) {
        for (const key of keys) {
            if (KEYS[key]) {
                await page.keyboard.press(KEYS[key]);
            } else if (CONTROL_KEYS[key]) {
                await page.keyboard.down("Control");
                await page.keyboard.press(CONTROL_KEYS[key]);
                await page.keyboard.up("Control");
            } else {
                await page.keyboard.type(key);
            }
        }
    },
};

// A paste, as a browser makes it into the textarea: the text inserted, in input events. A
// script's paste event would insert nothing.
export async function paste(page, text) {
    await page.evaluate((text) => document.execCommand("insertText", false, text), text);
}

// How many columns the page's terminal has, as its box tells.
export const columnsOf = (page) =>
    page.evaluate(() => Number(document.getElementById("terminal").dataset.columns));

// Types the dialogue into the page's run that starts at transcript line `from`, each part of a
// step as `delivery` gives it, holding the screen to the native one before each step and at the
// end, where the page tells the exit status.
export async function converse(page, dialogue, nativeRun, from, delivery = byKeys) {
    const columns = await columnsOf(page);
    for (const [k, step] of dialogue.steps.entries()) {
        await waitForScreen(page, screenOf(nativeRun.before[k], columns), from,
                            `${dialogue.name}, step ${k + 1}`);
        for (const part of step.input) {
            await (part.keys === undefined ? paste(page, part.paste)
                                           : delivery.type(page, part.keys));
        }
    }
    await waitForScreen(page, [...screenOf(nativeRun.output, columns), ...told(nativeRun.status)],
                        from, `${dialogue.name}, the end`);
}

// The site served as files are, gzip-compressed where the browser takes it, with what was asked
// of it that it did not have.
export async function serve(root) {
    const types = {
        ".html": "text/html",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".css": "text/css",
        ".wasm": "application/wasm",
        ".svg": "image/svg+xml",
        ".txt": "text/plain",
        ".png": "image/png",
        ".webmanifest": "application/manifest+json",
    };
    // What it was asked for and did not have, each file it served, as their paths, and the folder
    // it serves from, which a test may change to serve another build.
    const serving = {missing: [], served: [], root};
    const server = createServer(async (request, response) => {
        const asked = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        const path = asked.endsWith("/") ? `${asked}index.html` : asked;
        const file = join(serving.root, path);
        try {
            if (!file.startsWith(serving.root + sep)) {
                throw new Error("outside the site");
            }
            const body = await readFile(file);
            const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] ?? "");
            response.writeHead(200, {
                "Content-Type": types[extname(file)] ?? "application/octet-stream",
                ...(gzip ? {"Content-Encoding": "gzip"} : {}),
            });
            response.end(gzip ? gzipSync(body, {level: 9}) : body);
            serving.served.push(path);
        } catch {
            serving.missing.push(asked);
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return Object.assign(serving, {server, origin: `http://127.0.0.1:${server.address().port}`});
}

// Headless Chromium or Firefox ESR, as Debian installs them, with a profile of its own.
export async function launch(kind = "chromium") {
    const {default: puppeteer} = await import("puppeteer-core").catch(() => {
        throw new Error("puppeteer-core is not installed: `npm ci` installs the page's test tools");
    });
    const profile = await mkdtemp(join(tmpdir(), `dots-${kind}-`));
    const browser =
        kind === "firefox"
            ? await puppeteer.launch({
                  browser: "firefox",
                  executablePath: process.env.DOTS_FIREFOX || "/usr/lib/firefox-esr/firefox-esr",
                  headless: true,
                  userDataDir: profile,
              })
            : await puppeteer.launch({
                  executablePath: process.env.DOTS_CHROMIUM || "/usr/lib/chromium/chromium",
                  headless: true,
                  userDataDir: profile,
                  // As root, Chromium starts only without its sandbox. The rest keep it from the
                  // network, which it would otherwise try at start for updates and the like.
                  args: [
                      ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
                      "--disable-gpu",
                      "--disable-dev-shm-usage",
                      "--disable-quic",
                      "--no-first-run",
                      "--disable-background-networking",
                      "--disable-component-update",
                      "--disable-sync",
                  ],
              });
    return {
        browser,
        async close() {
            await browser.close();
            await rm(profile, {recursive: true, force: true});
        },
    };
}

// A page of the served site, at `path` and its fragment, with every request off its server
// refused and kept in `elsewhere`, and every script error or console message in `errors`.
// Resolves once the screen shows `first`, by default the first prompt, or at once for null.
export async function openPage(browser, served, record, viewport = {
    width: 1000,
    height: 900
},
                               {path = "/", first = [ask]} = {}) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.setRequestInterception(true);
    page.on("request", (request) => {
        if (new URL(request.url()).origin === served.origin || request.url().startsWith("data:")) {
            request.continue();
        } else {
            record.elsewhere.push(request.url());
            request.abort();
        }
    });
    page.on("pageerror", (error) => record.errors.push(error.message));
    // The page writes nothing to the console unless something went wrong, such as a preload that
    // the page's own request did not use.
    page.on("console", (message) => record.errors.push(`${message.type()}: ${message.text()}`));
    await page.goto(`${served.origin}${path}`);
    if (first !== null) {
        await waitForScreen(page, first, 0, "the first screen");
    }
    const firstPrompt = await page.evaluate(() => performance.now());
    return {page, firstPrompt};
}

// The site served and a browser launched for a test file's tests, both closed after them: the
// session's `open(viewport)` opens a page of the site, and the last test holds what must never
// happen: no request off the server, none for a file the site lacks, and no script error or
// console message.
export function session(kind = "chromium") {
    const state = {record: {elsewhere: [], errors: []}};
    before(async () => {
        state.served = await serve(site);
        state.browser = await launch(kind);
    });
    after(async () => {
        await state.browser?.close();
        state.served?.server.close();
    });
    state.open = (viewport, where) =>
        openPage(state.browser.browser, state.served, state.record, viewport, where);
    state.state = () => state;
    state.holdTheRecord = () =>
        test("no request left the server, none missed a file, and no script failed", () => {
            assert.deepEqual(state.record.elsewhere, []);
            assert.deepEqual(state.served.missing, []);
            assert.deepEqual(state.record.errors, []);
        });
    return state;
}

// axe-core, pinned by the lock file, run inside the page as a script of the test's.
export async function accessibilityFaults(page) {
    const require = createRequire(import.meta.url);
    if (!(await page.evaluate(() => "axe" in window))) {
        await page.evaluate(await readFile(require.resolve("axe-core/axe.min.js"), "utf8"));
    }
    return page.evaluate(
        async () => (await window.axe.run(document))
                        .violations.map(
                            (fault) => `${fault.id}: ${fault.nodes.map((node) => node.target)}`));
}
