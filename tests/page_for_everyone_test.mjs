// The page for everyone who opens it, in headless Chromium: on an emulated phone, dialogues typed
// in each way a phone's keyboard delivers text, each held to the native program's screen; no
// accessibility fault that axe-core finds, after load and after a dialogue; no layout shift on
// load; no sideways scrolling after the window narrows; the buttons that stand in for Ctrl-D and
// Ctrl-C; a focus ring that stands out; the prompt kept in view when an on-screen keyboard
// shortens the visual viewport; and, on phones and desktops, an answer in view with its picture.
//
//   DOTS_SITE=build-wasm/site DOTS_NATIVE=build/dots node tests/page_for_everyone_test.mjs
import assert from "node:assert/strict";
import {test} from "node:test";

import {
    accessibilityFaults,
    ask,
    byKeys,
    columnsOf,
    contrast,
    converse,
    count,
    dialogues,
    ready,
    runNative,
    screenOf,
    session,
    skipWithoutSite,
    told,
    typed,
    waitForScreen,
    waitingHint
} from "./page_driver.mjs";

skipWithoutSite();

const PHONE = {
    width: 393,
    height: 851,
    deviceScaleFactor: 2.75,
    isMobile: true,
    hasTouch: true
};
const DESKTOP = {
    width: 1000,
    height: 900
};

const browsing = session();

const open = (viewport) => browsing.open(viewport);

// Splits keys as the terminal takes them into runs of text and the single keys between them.
function pieces(keys) {
    return keys.match(/[^\r\x7f\x15\x04\x03]+|[\r\x7f\x15\x04\x03]/g) ?? [];
}

// A phone has no control keys: its buttons stand in for Ctrl-D and Ctrl-C, and Ctrl-U is the
// whole line taken away, as selecting it and deleting does.
async function phoneKey(page, key) {
    if (key === "\x04" || key === "\x03") {
        await page.tap(key === "\x04" ? "#end-input" : "#stop");
        await page.focus(".xterm-helper-textarea");
    } else if (key === "\x15") {
        await page.evaluate(() => document.execCommand("selectAll") &&
                                  document.execCommand("delete"));
    }
}

// Each way a browser may deliver what is typed: `text(page, client, text)` for a run of text,
// `enter` and `erase` for Enter and Backspace, each as the delivery gives them, and `settle`
// before a button or the line's erasure, as an input method ends what it composes first.
function delivery(name, text, enter, erase, settle = async () => {}) {
    return {
        name,
        async type(page, keys) {
            const client = await page.createCDPSession();
            for (const piece of pieces(keys)) {
                if (piece === "\r") {
                    await enter(page, client);
                } else if (piece === "\x7f") {
                    await erase(page, client);
                } else if (piece.length === 1 && "\x15\x04\x03".includes(piece)) {
                    await settle(page, client);
                    await phoneKey(page, piece);
                } else {
                    await text(page, client, piece);
                }
            }
            await client.detach();
        },
    };
}

const press = (key) => (page) => page.keyboard.press(key);
const insert = (text) => (page, client) => client.send("Input.insertText", {text});
// A keydown of code 229, for text or, as some keyboards tell them, for Enter or Backspace: the
// input event that follows says what it was.
const android = (type, key = "Unidentified") => (page, client) =>
    client.send("Input.dispatchKeyEvent", {type, windowsVirtualKeyCode: 229, key});
const eachCharacter = (type) => async (page, client, text) => {
    for (const character of text) {
        await type(page, client, character);
    }
};
const deleteBackward = (page) => page.evaluate(() => document.execCommand("delete"));
const lineBreak = (page) => page.evaluate(() => document.execCommand("insertLineBreak"));
// Composes the text a character at a time, as an input method shows it.
const composeText = async (client, text) => {
    for (let k = 1; k <= text.length; ++k) {
        await client.send("Input.imeSetComposition",
                          {text: text.slice(0, k), selectionStart: k, selectionEnd: k});
    }
};

// A composition that the input method commits, word by word, before Enter.
const committed = delivery("composition committed", async (page, client, text) => {
    await composeText(client, text);
    await insert(text)(page, client);
}, press("Enter"), press("Backspace"));

// A composition that Enter ends: the line goes with it, and the input method then commits what
// it composed, which changes nothing. A Backspace or a button first commits it.
function endedByEnter() {
    let composing = "";
    const commit = async (page, client) => {
        if (composing !== "") {
            await insert(composing)(page, client);
            composing = "";
        }
    };
    return delivery("composition ended by Enter",
                    async (page, client, text) => {
                        composing += text;
                        await composeText(client, composing);
                    },
                    async (page, client) => {
                        await page.keyboard.press("Enter");
                        await commit(page, client);
                    },
                    async (page, client) => {
                        await commit(page, client);
                        await deleteBackward(page);
                    },
                    commit);
}

const deliveries = [
    delivery("key events", (page, client, text) => byKeys.type(page, text), press("Enter"),
             press("Backspace")),
    // Dictation, autocorrect and the keyboard's suggestions: input events and no key event.
    delivery("input events a character at a time",
             eachCharacter((page, client, c) => insert(c)(page, client)), insert("\n"),
             deleteBackward),
    delivery("input events a word at a time", (page, client, text) => insert(text)(page, client),
             lineBreak, deleteBackward),
    // Android's keyboards: a keydown of code 229, the text after the browser has answered it,
    // or before, each sent without waiting for the other.
    delivery("229 keydowns, the text after", eachCharacter(async (page, client, c) => {
                 await android("keyDown")(page, client);
                 await insert(c)(page, client);
                 await android("keyUp")(page, client);
             }),
             async (page, client) => {
                 await android("keyDown", "Enter")(page, client);
                 await lineBreak(page);
             },
             async (page, client) => {
                 await android("keyDown", "Backspace")(page, client);
                 await deleteBackward(page);
             }),
    delivery("229 keydowns, the text before", eachCharacter(async (page, client, c) => {
                 await Promise.all([
                     insert(c)(page, client), android("keyDown")(page, client),
                     android("keyUp")(page, client)
                 ]);
             }),
             insert("\n"), deleteBackward),
    committed,
    endedByEnter(),
];

// A dialogue whose last entry the composition ends by Enter has no Enter of its own.
const mended = {
    name: "mended_on_a_phone",
    steps: [
        typed(ask, "3\x7f1\r"),
        typed(count, "12\x7f\r"),
        typed("X[0]:", "-9\x150.5\x7f\x7f2\r"),
        typed("Y[0]:", "-1\r"),
        typed("1 dot(s) found.\n", "\x7f0\r"),
    ],
};
const phoneDialogues = [dialogues[0], dialogues[1], dialogues[3], mended];
const nativeRuns = new Map();

for (const way of deliveries) {
    test(`on a phone, typed as ${way.name}`, async () => {
        const {page} = await open(PHONE);
        let from = 0;
        for (const dialogue of phoneDialogues) {
            if (!nativeRuns.has(dialogue)) {
                nativeRuns.set(dialogue, await runNative(dialogue.steps));
            }
            const nativeRun = nativeRuns.get(dialogue);
            await converse(page, dialogue, nativeRun, from, way);
            // The told status, a blank line, and the next run, started as a phone starts it.
            from += screenOf(nativeRun.output, await columnsOf(page)).length + 3;
            await way.type(page, "\r");
            await waitForScreen(page, [ask], from, `${way.name}: the next run`);
        }
        await page.close();
    });
}

for (const [name, viewport] of [["a desktop", DESKTOP], ["a phone", PHONE]]) {
    test(`on ${name}, axe-core finds no fault after load and after a dialogue`, async () => {
        const {page} = await open(viewport);
        assert.deepEqual(await accessibilityFaults(page), [], "after load");
        await byKeys.type(page, "1\r2\r1\r1\r-3\r0\r");
        await page.waitForFunction(() => !document.getElementById("picture").hidden);
        assert.deepEqual(await accessibilityFaults(page), [], "after a dialogue");
        await page.close();
    });

    test(`on ${name}, nothing moves as the page loads`, async () => {
        const {page} = await open(viewport);
        // The program has started and the terminal shows its prompt; give it a moment more.
        await new Promise((resolve) => setTimeout(resolve, 500));
        const shift = await page.evaluate(
            () => new Promise((resolve) => {
                new PerformanceObserver(
                    (list) => resolve(list.getEntries().reduce(
                        (sum, entry) => sum + (entry.hadRecentInput ? 0 : entry.value), 0)))
                    .observe({type: "layout-shift", buffered: true});
                setTimeout(() => resolve(0), 200);
            }));
        assert.equal(shift, 0);
        await page.close();
    });
}

// As many rows as the terminal's box holds: what is under the last row is less than a row.
test("the terminal's rows fill its box, on a phone and at a desktop's size", async () => {
    for (const viewport
             of [PHONE,
                 {width: 375, height: 812, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
                 {width: 1024, height: 768}, {width: 1440, height: 900}]) {
        const {page} = await open(viewport);
        const {room, rows, row} = await page.evaluate(() => {
            const box = document.getElementById("terminal");
            const style = getComputedStyle(box);
            const drawn = document.querySelectorAll(".xterm-rows > div");
            return {
                room: box.clientHeight - parseFloat(style.paddingTop) -
                          parseFloat(style.paddingBottom),
                rows: drawn.length,
                row: drawn[0].getBoundingClientRect().height,
            };
        });
        assert.ok(rows * row <= room && room - rows * row < row,
                  `${rows} rows of ${row} px in ${room} px, at ${viewport.width} px`);
        await page.close();
    }
});

test("after the window narrows, or a phone turns, the page does not scroll sideways", async () => {
    const {page} = await open({...PHONE, width: 740, height: 393});
    // The cursor far to the right, where the terminal's input area follows it.
    await byKeys.type(page, "1234567890123456789");
    const fits = () =>
        page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
    for (const viewport
             of [{...PHONE, width: 375, height: 740}, {...PHONE, width: 740, height: 393}, PHONE]) {
        await page.setViewport(viewport);
        assert.ok(await fits(), `at ${viewport.width} px`);
        await byKeys.type(page, "5");
        assert.ok(await fits(), `at ${viewport.width} px, after a key`);
        // The terminal takes the new width, as many columns as a page opened at it has, and
        // its lines wrap there. The browser runs a page's resize at its next rendering, which a
        // page behind another never gets: it is brought to the front again, and given a moment.
        const {page: other} = await open(viewport);
        const wanted = await columnsOf(other);
        await other.close();
        await page.bringToFront();
        await page
            .waitForFunction((n) =>
                                 Number(document.getElementById("terminal").dataset.columns) === n,
                             {timeout: 10000}, wanted)
            .catch(() => {});
        const columns = await columnsOf(page);
        assert.equal(columns, wanted, `at ${viewport.width} px`);
        const longest = await page.evaluate(
            () => Math.max(...Array.from(document.getElementById("transcript").children,
                                         (line) => line.textContent.trimEnd().length)));
        assert.ok(longest <= columns, `${longest} characters on a line of ${columns} columns`);
    }
    await page.close();
});

test("the buttons end the input and stop the program, by keyboard and by touch", async () => {
    const ended = await runNative([typed(ask, "\x04")]);
    const {page} = await open(PHONE);
    const columns = await columnsOf(page);
    const names = await page.$$eval(
        "#keys button",
        (buttons) => buttons.map((button) => [button.textContent, button.disabled]));
    assert.deepEqual(names, [["End input (Ctrl-D)", false], ["Stop (Ctrl-C)", false]]);
    // Tab leaves the terminal for the first of them; Enter presses it: the end of the input.
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "end-input");
    await page.keyboard.press("Enter");
    const endedScreen = [...screenOf(ended.output, columns), ...told(ended.status)];
    await waitForScreen(page, endedScreen, 0, "End input");
    assert.deepEqual(
        await page.$$eval("#keys button", (buttons) => buttons.map((button) => button.disabled)),
        [true, true], "no run, no buttons");
    // A new run, and a tap on Stop.
    const from = endedScreen.length + 1;
    await page.focus(".xterm-helper-textarea");
    await byKeys.type(page, "\r1\r");
    await waitForScreen(page, [`${ask}1`, ...ready, count], from, "the next run");
    await page.tap("#stop");
    await waitForScreen(page, [`${ask}1`, ...ready, `${count}^C`, ...told(130)], from, "Stop");
    // Shift-Tab from the first button goes back to the terminal.
    await page.focus("#end-input");
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    assert.ok(await page.evaluate(
        () => document.activeElement.classList.contains("xterm-helper-textarea")));
    await page.close();
});

// The program's output is told to assistive technology as it comes; what is typed is not, which a
// screen reader tells itself.
test("new output is told, and what is typed is not", async () => {
    const {page} = await open(DESKTOP);
    await byKeys.type(page, "7\r1\r");
    await waitForScreen(page, [`${ask}7`, `${ask}1`, ...ready, count], 0, "work 1");
    const told =
        await page.$$eval("#announce > *", (pieces) => pieces.map((piece) => piece.textContent));
    // Each write a piece, the last three kept.
    assert.deepEqual(told, [`${ready[0]}\n`, `${ready[1]}\n`, count]);
    assert.ok(!told.includes("7") && !told.includes("1"), JSON.stringify(told));
    await page.close();
});

test("the focus ring, and the terminal's text, stand out from what is around them", async () => {
    const {page} = await open(DESKTOP);
    const colours = async (selector) =>
        page.evaluate((selector) => ({
                          ring: getComputedStyle(document.querySelector(selector)).outlineColor,
                          style: getComputedStyle(document.querySelector(selector)).outlineStyle,
                          around: getComputedStyle(document.body).backgroundColor,
                      }),
                      selector);
    const terminal = await colours("#terminal");
    assert.equal(terminal.style, "solid");
    assert.ok(contrast(terminal.ring, terminal.around) >= 3, JSON.stringify(terminal));
    await page.keyboard.press("Tab");
    const button = await colours("#end-input:focus-visible");
    assert.ok(contrast(button.ring, button.around) >= 3, JSON.stringify(button));
    // The status lines after a run, which axe-core cannot see: the terminal's rows are the
    // transcript's to tell.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => [...document.querySelectorAll(".xterm-rows span")].some(
                                   (span) => span.textContent.includes("Press Enter")));
    const status = await page.evaluate(() => {
        const spans = [...document.querySelectorAll(".xterm-rows span")];
        const span = spans.find((element) => element.textContent.includes("Press Enter"));
        return {
            text: getComputedStyle(span).color,
            ground: getComputedStyle(document.getElementById("terminal")).backgroundColor,
        };
    });
    assert.ok(contrast(status.text, status.ground) >= 4.5, JSON.stringify(status));
    await page.close();
});

// An on-screen keyboard takes the bottom of the screen: the row the cursor is on must stay
// above it, in a run that goes on and in a new one, before its first key.
test("the prompt stays in view above an on-screen keyboard", async () => {
    const {page} = await open(PHONE);
    const cursorInView = () => page.evaluate(() => {
        const rows = document.querySelectorAll(".xterm-rows > div");
        const row = [...rows].findLast((element) => element.textContent.trim() !== "");
        const view = window.visualViewport;
        const {top, bottom} = row.getBoundingClientRect();
        return top >= view.offsetTop && bottom <= view.offsetTop + view.height;
    });
    await page.focus(".xterm-helper-textarea");
    // The keyboard takes more than half the screen, so that a new run's prompt comes below it.
    await page.setViewport({...PHONE, height: PHONE.height - 450});
    await byKeys.type(page, "2\r3\r0\r0\r1\r1\r");
    await waitForScreen(
        page, [`${ask}2`, ...ready, `${count}3`, "X[0]:0", "Y[0]:0", "X[1]:1", "Y[1]:1", "X[2]:"],
        0, "work 2");
    assert.ok(await cursorInView(), "in the run");
    await byKeys.type(page, "2\r2\r0\r");
    await waitForScreen(page, told(0), 14, "the end");
    await byKeys.type(page, "\r");
    await waitForScreen(page, [ask], 17, "the next run");
    assert.ok(await cursorInView(), "in the next run, before a key");
    await page.close();
});

// A layout whose letters are not Latin gives its own letter as the key with Ctrl: Ctrl-U, Ctrl-D
// and Ctrl-C still do what they do on any other, by the key's place on the keyboard.
test("ctrl_u_d_and_c_on_a_cyrillic_layout", async () => {
    const {page} = await open(DESKTOP);
    const client = await page.createCDPSession();
    const control = async (key, code, windowsVirtualKeyCode) => {
        for (const type of ["rawKeyDown", "keyUp"]) {
            await client.send("Input.dispatchKeyEvent",
                              {type, key, code, windowsVirtualKeyCode, modifiers: 2});
        }
    };
    await byKeys.type(page, "1\r");
    await waitForScreen(page, [`${ask}1`, ...ready, count], 0, "work 1");
    await byKeys.type(page, "12");
    await control("г", "KeyU", 85);
    await byKeys.type(page, "0\r");
    await waitForScreen(page, [`${ask}1`, ...ready, `${count}0`, "Dots not found."], 0, "Ctrl-U");
    await control("в", "KeyD", 68);
    await waitForScreen(page,
                        [
                            `${ask}1`, ...ready, `${count}0`, "Dots not found.",
                            "Object of solving second lab is destroyed.",
                            "Object of solving first lab is destroyed.", ...told(0)
                        ],
                        0, "Ctrl-D");
    await byKeys.type(page, "\r2\r");
    // The told status, a blank line, and the next run.
    const from = 10;
    await waitForScreen(page, [`${ask}2`, ...ready, count], from, "the next run");
    await control("с", "KeyC", 67);
    await waitForScreen(page, [`${ask}2`, ...ready, `${count}^C`, ...told(130)], from, "Ctrl-C");
    await client.detach();
    await page.close();
});

// Where the picture is, its answer, and what the terminal's cursor waits on, in the page's view:
// each as the share of it that the view shows, the picture's drawn size beside its own, and every
// scroll the page made so far, with whether the answer had come by then.
async function inView(page) {
    return page.evaluate(() => {
        const view = window.visualViewport;
        const shown = (element) => {
            const {top, bottom} = element.getBoundingClientRect();
            const seen =
                Math.min(bottom, view.offsetTop + view.height) - Math.max(top, view.offsetTop);
            return Math.round(100 * Math.max(0, seen) / (bottom - top)) / 100;
        };
        const rows = [...document.querySelectorAll(".xterm-rows > div")];
        const svg = document.querySelector("#picture svg");
        return {
            picture: shown(svg),
            // Its drawn width over its own.
            drawn:
                Math.round(100 * svg.getBoundingClientRect().width / svg.width.baseVal.value) / 100,
            answer: shown(rows.find((row) => row.textContent.startsWith("The pair is"))),
            cursor: shown(rows.find((row) => row.querySelector(".xterm-cursor"))),
            scrolls: window.scrolls,
        };
    });
}

// Once the run waits for its last entry, and the page has stopped scrolling.
async function answered(page) {
    await page.waitForFunction((hint) => document.getElementById("waiting").textContent === hint,
                               {}, waitingHint);
    await page.evaluate(() => new Promise((resolve) => {
                            let last = -1;
                            const still = () => {
                                if (window.scrollY === last) {
                                    resolve();
                                } else {
                                    last = window.scrollY;
                                    setTimeout(still, 100);
                                }
                            };
                            still();
                        }));
}

const work2 = "2\r3\r1\r2\r-5\r1\r3\r-1\r";
// A picture taller than it is wide, whose caption would fall out of view at its own size.
const tall = "2\r4\r0\r0\r1\r10\r0\r20\r1\r30\r";
const screens = [
    ["a small phone", {...PHONE, width: 375, height: 812, deviceScaleFactor: 3}],
    ["a phone", PHONE],
    ["1024 x 768", {width: 1024, height: 768}],
    ["1280 x 800", {width: 1280, height: 800}],
    ["1440 x 900", {width: 1440, height: 900}],
];

// After an answer the page scrolls to show its picture, as far as the answer's line, and the
// cursor under it, stay in view: a picture under the terminal, as on a phone, comes into view
// with the answer, and nothing scrolls before it comes, typed or replayed from a link. The
// picture is drawn no larger than its own size, and smaller where the view has no room for it.
for (const [name, viewport] of screens) {
    test(`on ${name}, the answer and its picture come into view together`, async () => {
        const {page: tallPage} = await open(viewport);
        await byKeys.type(tallPage, tall);
        await answered(tallPage);
        const tallIn = await inView(tallPage);
        await tallPage.close();
        const {page} = await open(viewport);
        await byKeys.type(page, work2);
        await answered(page);
        const typedIn = await inView(page);
        const link = await page.evaluate(async (keys) => {
            const {fragmentOf} = await import("./run_link.js");
            return `/#${
                fragmentOf(keys.split("\r").slice(0, -1).map((text) => ({text, key: "\r"})))}`;
        }, work2);
        await page.close();
        const replay = await browsing.state().browser.browser.newPage();
        await replay.setViewport(viewport);
        await replay.evaluateOnNewDocument(() => {
            window.scrolls = [];
            window.addEventListener(
                "scroll",
                () => window.scrolls.push(
                    document.getElementById("transcript").textContent.includes("The pair is")));
        });
        await replay.goto(`${browsing.state().served.origin}${link}`);
        await answered(replay);
        const replayed = await inView(replay);
        await replay.close();
        for (const [how, shown] of [["typed", typedIn], ["replayed", replayed],
                                    ["typed, a tall picture", tallIn]]) {
            const what = `${how}: ${JSON.stringify(shown)}`;
            assert.equal(shown.answer, 1, what);
            assert.equal(shown.cursor, 1, what);
            assert.ok(shown.picture >= 0.9, what);
            assert.ok(shown.drawn <= 1, what);
        }
        assert.ok(!replayed.scrolls.includes(false), JSON.stringify(replayed));
    });
}

// A tap on the picture opens it alone, at its own size, in a page a phone can zoom.
test("on a phone, the picture opens alone at its own size", async () => {
    const {page} = await open(PHONE);
    await byKeys.type(page, "1\r3\r1\r2\r-5\r1\r3\r-1\r");
    await page.waitForFunction(() => !document.getElementById("picture").hidden);
    const opened = new Promise((resolve) => browsing.state().browser.browser.once(
                                   "targetcreated", (target) => resolve(target)));
    await page.tap("#picture-frame svg");
    const alone = await (await opened).page();
    await alone.waitForSelector("svg");
    const size = await alone.evaluate(
        () => ({
            svg: document.querySelector("svg").getBoundingClientRect().width,
            natural: Number(document.querySelector("svg").getAttribute("width")),
            viewport: document.querySelector("meta[name=viewport]").content,
            title: document.querySelector("svg title").textContent,
        }));
    assert.deepEqual(size, {
        svg: size.natural,
        natural: size.natural,
        viewport: "width=device-width",
        title: "2 dot(s) found. 3 dots. Filled: above the line y = -x, and counted.",
    });
    await alone.close();
    await page.close();
});

browsing.holdTheRecord();
