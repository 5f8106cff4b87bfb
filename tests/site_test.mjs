// The page in a real browser: headless Chromium, driven by puppeteer-core, on the site served
// from a plain static server on 127.0.0.1. Each dialogue is typed key by key, each entry once
// the screen shows its prompt, first into the native program on a pseudo-terminal and then into
// the page; at every prompt and at the end, the page's terminal must show what the native
// terminal shows, and the page must tell the native exit status. Besides, no request may leave
// the server or miss a file, no script error may occur, and the page must fit a phone's width.
//
//   DOTS_SITE=build-wasm/site DOTS_NATIVE=build/dots node tests/site_test.mjs
//
// DOTS_CHROMIUM names the browser (Debian's chromium package puts it at
// /usr/lib/chromium/chromium). Without DOTS_SITE there is no site to try, and the test says so
// and exits with 77, which CTest takes for a skip.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {mkdtemp, readdir, readFile, rm} from "node:fs/promises";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {dirname, extname, join, relative, resolve, sep} from "node:path";
import {after, before, test} from "node:test";
import {gzipSync} from "node:zlib";

const site = process.env.DOTS_SITE && resolve(process.env.DOTS_SITE);
if (!site) {
    console.log("skipped: DOTS_SITE names no site to try (ctest --preset wasm sets it)");
    process.exit(77);
}
// Imported only now: without a site to try there may be no node_modules either.
const {default: puppeteer} = await import("puppeteer-core");
const native = process.env.DOTS_NATIVE;
const chromium = process.env.DOTS_CHROMIUM || "/usr/lib/chromium/chromium";
const COLUMNS = 80;
const ask = "Enter number of required work (1 or 2):";
const count = "Enter number of dots:";
const ready =
    ["Object is ready to solving of first lab.", "Object is ready to solving of second lab."];

// Each step waits until the screen ends with `after`, then types `keys` (as the terminal sends
// them: \r for Enter, \x7f for Backspace, \x15 for Ctrl-U, \x04 for Ctrl-D) or pastes `paste`.
const typed = (after, keys) => ({after, keys});
const pasted = (after, paste) => ({after, paste});

const dialogues = [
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
        name: "entries_mended_with_backspace_and_ctrl_u",
        steps: [
            typed(ask, "3\x7f1\r"),
            typed(count, "12\x7f\r"),
            typed("X[0]:", "\t-9\x15\t0.5\x7f\x7f\x7f\x7f\x7f2\r"),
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

// What a terminal of COLUMNS columns shows of `output`, line by line, without trailing spaces
// or empty lines at the end: the native program's bytes are no more than text, CR, LF,
// backspace and tab.
function screenOf(output) {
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
            column = Math.min(COLUMNS - 1, (column | 7) + 1);
        } else {
            if (column === COLUMNS) {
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
// each step's keys go in once the output ends with its `after`. Gives the output as it was
// before each step, all of it, and the exit status.
async function runNative(steps) {
    // script gives the status of the shell that ran the program; fd 3 tells when it has ended.
    const command = `"$DOTS_NATIVE"; echo $? >&3`;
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
        child.stdin.write(step.keys ?? step.paste.replace(/\r?\n/g, "\r"));
    }
    await until(() => status.endsWith("\n"), "exit");
    child.stdin.end();
    await closed;
    return {before, output, status: Number(status)};
}

// The page's terminal as assistive technology reads it: the rows of xterm.js's accessibility
// tree, each at its place in the whole buffer, from row `from` on.
function pageScreen(from) {
    const lines = [];
    for (const row of document.querySelectorAll(".xterm-accessibility-tree > [aria-posinset]")) {
        lines[Number(row.getAttribute("aria-posinset")) - 1] =
            row.textContent.replaceAll("\u00a0", " ");
    }
    const shown = Array.from(lines.slice(from), (text) => (text ?? "").trimEnd());
    while (shown.length > 0 && shown.at(-1) === "") {
        shown.pop();
    }
    return shown;
}

// The page's screen from row `from` on, read in the page.
const screenFrom = (page, from) => page.evaluate(`(${pageScreen})(${from})`);

async function waitForScreen(page, expected, from, what) {
    const shown =
        `JSON.stringify((${pageScreen})(${from})) === ${JSON.stringify(JSON.stringify(expected))}`;
    try {
        await page.waitForFunction(shown, {polling: 20, timeout: 5000});
    } catch (error) {
        assert.deepEqual(await screenFrom(page, from), expected, `${what}: ${error.message}`);
    }
}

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

async function typeKeys(page, keys) {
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
}

async function paste(page, text) {
    await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData("text/plain", text);
        const event =
            new ClipboardEvent("paste", {clipboardData: data, bubbles: true, cancelable: true});
        document.activeElement.dispatchEvent(event);
    }, text);
}

// Types the dialogue into the page's run that starts at buffer row `from`, holding the screen to
// the native one before each step and at the end, where the page tells the exit status.
async function converse(page, dialogue, nativeRun, from) {
    for (const [k, step] of dialogue.steps.entries()) {
        await waitForScreen(page, screenOf(nativeRun.before[k]), from,
                            `${dialogue.name}, step ${k + 1}`);
        await (step.keys === undefined ? paste(page, step.paste) : typeKeys(page, step.keys));
    }
    const told = [`dots exited with status ${nativeRun.status}`, "Press Enter to run it again."];
    await waitForScreen(page, [...screenOf(nativeRun.output), ...told], from,
                        `${dialogue.name}, the end`);
}

// The site served as files are, with what was asked of it.
async function serve(root) {
    const types = {
        ".html": "text/html",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".css": "text/css",
        ".wasm": "application/wasm",
        ".svg": "image/svg+xml",
        ".txt": "text/plain",
    };
    const missing = [];
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        const file = join(root, path.endsWith("/") ? `${path}index.html` : path);
        try {
            if (!file.startsWith(root + sep)) {
                throw new Error("outside the site");
            }
            const body = await readFile(file);
            response.writeHead(
                200, {"Content-Type": types[extname(file)] ?? "application/octet-stream"});
            response.end(body);
        } catch {
            missing.push(path);
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return {server, missing, origin: `http://127.0.0.1:${server.address().port}`};
}

async function filesUnder(folder) {
    const entries = await readdir(folder, {recursive: true, withFileTypes: true});
    return entries.filter((entry) => entry.isFile())
        .map((entry) => join(entry.parentPath ?? entry.path, entry.name));
}

let served;
let browser;
let profile;
const elsewhere = [];
const scriptErrors = [];

async function openPage(viewport = {
    width: 1000,
    height: 900
}) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.setRequestInterception(true);
    page.on("request", (request) => {
        if (new URL(request.url()).origin === served.origin) {
            request.continue();
        } else {
            elsewhere.push(request.url());
            request.abort();
        }
    });
    page.on("pageerror", (error) => scriptErrors.push(error.message));
    // The page writes nothing to the console unless something went wrong, such as a preload that
    // the page's own request did not use.
    page.on("console", (message) => scriptErrors.push(`${message.type()}: ${message.text()}`));
    await page.goto(`${served.origin}/`);
    // As the screen shows it: the accessibility tree follows at most once a second.
    await page.waitForFunction(
        `document.querySelector(".xterm-rows")?.textContent.includes(${JSON.stringify(ask)})`,
        {polling: "mutation"});
    const firstPrompt = await page.evaluate(() => performance.now());
    await waitForScreen(page, [ask], 0, "the first prompt");
    return {page, firstPrompt};
}

before(async () => {
    served = await serve(site);
    profile = await mkdtemp(join(tmpdir(), "dots-chromium-"));
    browser = await puppeteer.launch({
        executablePath: chromium,
        headless: true,
        userDataDir: profile,
        // As root, Chromium starts only without its sandbox. The rest keep it from the network,
        // which it would otherwise try at start for updates and the like.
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
});

after(async () => {
    await browser?.close();
    served?.server.close();
    if (profile) {
        await rm(profile, {recursive: true, force: true});
    }
});

test("the site is at most 256 KiB gzipped", async () => {
    let total = 0;
    const sizes = [];
    for (const file of await filesUnder(site)) {
        const size = gzipSync(await readFile(file), {level: 9}).length;
        total += size;
        sizes.push(`${relative(site, file)} ${(size / 1024).toFixed(1)}`);
    }
    console.log(`site: ${(total / 1024).toFixed(1)} KiB gzipped (${sizes.join(", ")})`);
    assert.ok(total <= 256 * 1024, `${total} bytes gzipped`);
});

for (const dialogue of dialogues) {
    test(dialogue.name, async () => {
        const nativeRun = await runNative(dialogue.steps);
        const {page, firstPrompt} = await openPage();
        console.log(
            `${dialogue.name}: the first prompt ${firstPrompt.toFixed(0)} ms after navigation`);
        await converse(page, dialogue, nativeRun, 0);
        if (dialogue.name === "work_1") {
            await page.screenshot({path: join(dirname(site), "page.png")});
        }
        await page.close();
    });
}

test("the page loads with the version shown and the focus in the terminal", async () => {
    const version = await new Promise((resolve) => {
        const child = spawn(native, ["--version"], {stdio: ["ignore", "pipe", "inherit"]});
        let output = "";
        child.stdout.on("data", (data) => (output += data));
        child.on("close", () => resolve(output.split("\n")[0]));
    });
    const {page} = await openPage();
    assert.equal(await page.$eval("#version", (element) => element.textContent), version);
    assert.ok(await page.evaluate(
        () => document.activeElement.classList.contains("xterm-helper-textarea")));
    assert.ok(await page.$(".xterm-accessibility-tree[role=list]"), "the screen-reader mode is on");
    await page.close();
});

test("enter starts a new run in the same terminal", async () => {
    // A line more is pasted than the first run reads; it must not reach the next.
    const first = {
        name: "work_1_with_a_line_left_over",
        steps: [...dialogues[0].steps.slice(0, -1), pasted("2 dot(s) found.\n", "0\n9\n")],
    };
    const wrong = {
        name: "wrong_work_numbers",
        steps: [
            typed(ask, "3\r"), typed(ask, "4\r"), typed(ask, "5\r"),
            typed("Wrong number!\n", "\r0\r")
        ],
    };
    const [firstRun, secondRun] = [await runNative(first.steps), await runNative(wrong.steps)];
    const {page} = await openPage();
    await converse(page, first, firstRun, 0);
    // The told status, a blank line, and the next run.
    const from = screenOf(firstRun.output).length + 3;
    await typeKeys(page, "\r");
    await converse(page, wrong, secondRun, from);
    await page.close();
});

test("ctrl_c_stops_the_run", async () => {
    const {page} = await openPage();
    await typeKeys(page, "1\r");
    await waitForScreen(page, [`${ask}1`, ...ready, count], 0, "work 1");
    await typeKeys(page, "12\x03");
    const told = ["dots exited with status 130", "Press Enter to run it again."];
    await waitForScreen(page, [`${ask}1`, ...ready, `${count}12^C`, ...told], 0, "Ctrl-C");
    // The next run reads what is typed, as the first did before Ctrl-C.
    await typeKeys(page, "\r");
    await waitForScreen(page, [ask], 7, "the run after Ctrl-C");
    await typeKeys(page, "2\r");
    await waitForScreen(page, [`${ask}2`, ...ready, count], 7, "the run after Ctrl-C");
    await page.close();
});

test("at a phone's width the page does not scroll sideways", async () => {
    const {page} = await openPage(
        {width: 375, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    const widths = await page.evaluate(
        () => ({
            page: document.documentElement.scrollWidth,
            window: window.innerWidth,
            terminal: document.getElementById("terminal").getBoundingClientRect().right,
        }));
    assert.ok(widths.page <= widths.window && widths.terminal <= widths.window,
              JSON.stringify(widths));
    await page.screenshot({path: join(dirname(site), "page-375px.png")});
    await page.close();
});

test("no request left the server, none missed a file, and no script failed", () => {
    assert.deepEqual(elsewhere, []);
    assert.deepEqual(served.missing, []);
    assert.deepEqual(scriptErrors, []);
});
