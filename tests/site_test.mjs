// The page in a real browser: headless Chromium, driven by puppeteer-core, on the site served
// gzip-compressed from a plain static server on 127.0.0.1. Each dialogue is typed key by key,
// each entry once the screen shows its prompt, first into the native program on a
// pseudo-terminal and then into the page; at every prompt and at the end, the page's transcript
// must show what the native terminal shows, and the page must tell the native exit status. Each
// run's picture must be the native --plot's, byte for byte, and go with the next run. Besides, no
// request may leave the server or miss a file, no script error may occur, and the page must fit a
// phone's width.
//
//   DOTS_SITE=build-wasm/site DOTS_NATIVE=build/dots node tests/site_test.mjs
//
// DOTS_CHROMIUM names the browser (Debian's chromium package puts it at
// /usr/lib/chromium/chromium). Without DOTS_SITE there is no site to try, and the test says so
// and exits with 77, which CTest takes for a skip.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {mkdtemp, readdir, readFile, rm} from "node:fs/promises";
import {tmpdir} from "node:os";
import {dirname, join, relative} from "node:path";
import {test} from "node:test";
import {gzipSync} from "node:zlib";

import {
    ask,
    byKeys,
    columnsOf,
    converse,
    count,
    dialogues,
    native,
    pasted,
    ready,
    runNative,
    screenOf,
    session,
    site,
    skipWithoutSite,
    told,
    typed,
    waitForScreen,
    waitingHint
} from "./page_driver.mjs";

skipWithoutSite();

async function filesUnder(folder) {
    const entries = await readdir(folder, {recursive: true, withFileTypes: true});
    return entries.filter((entry) => entry.isFile())
        .map((entry) => join(entry.parentPath ?? entry.path, entry.name));
}

const browsing = session();

const open = (viewport) => browsing.open(viewport);

// The picture's bytes behind the page's "Save picture" link.
const savedPicture = (page) => page.$eval("#save-picture", (link) => {
    const text = atob(link.href.slice(link.href.indexOf(",") + 1));
    return Array.from(text, (c) => c.charCodeAt(0));
});

// What a first visit loads, as the server served it until the service worker has kept the site:
// at most 129 KiB gzipped, the icons, which only an install fetches, counted apart. And the page
// as one file, dots.html, at most 1.5 times that, gzipped.
test("a first visit loads at most 129 KiB gzipped, and dots.html 1.5 times that", async () => {
    const {page} = await open();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const gzipped = async (file) => gzipSync(await readFile(file), {level: 9}).length;
    let total = 0;
    let icons = 0;
    const sizes = [];
    for (const path of new Set(browsing.state().served.served)) {
        const size = await gzipped(join(site, path));
        sizes.push(`${path.slice(1)} ${(size / 1024).toFixed(1)}`);
        if (/^\/icon-\d+\.png$/.test(path)) {
            icons += size;
        } else {
            total += size;
        }
    }
    const all = (await filesUnder(site)).length;
    console.log(`site: a first visit loads ${(total / 1024).toFixed(1)} KiB gzipped, and icons ${
        (icons / 1024).toFixed(1)} KiB (${sizes.sort().join(", ")}; ${all} files in all)`);
    assert.ok(total <= 129 * 1024, `${total} bytes gzipped`);
    const oneFile = await gzipped(join(dirname(site), "dots.html"));
    console.log(`site: dots.html ${(oneFile / 1024).toFixed(1)} KiB gzipped`);
    assert.ok(oneFile <= 1.5 * total, `dots.html is ${oneFile} bytes gzipped`);
    await page.close();
});

for (const dialogue of dialogues) {
    test(dialogue.name, async () => {
        const nativeRun = await runNative(dialogue.steps, {picture: true});
        const {page, firstPrompt} = await open();
        console.log(
            `${dialogue.name}: the first prompt ${firstPrompt.toFixed(0)} ms after navigation`);
        await converse(page, dialogue, nativeRun, 0);
        // The run has ended, and its picture stays until the next one starts.
        assert.deepEqual(await savedPicture(page), Array.from(nativeRun.picture));
        if (dialogue.name === "work_1") {
            await page.screenshot({path: join(dirname(site), "page.png")});
        }
        await page.close();
    });
}

test("the picture appears with the answer, for the final wait, and goes with the next run",
     async () => {
         const steps = dialogues[0].steps.slice(0, -1);
         const nativeRun =
             await runNative([...steps, typed("2 dot(s) found.\n", "0\r")], {picture: true});
         const {page} = await open();
         assert.ok(await page.$eval("#picture", (section) => section.hidden), "no picture yet");
         for (const step of steps) {
             await waitForScreen(page, screenOf(nativeRun.before[steps.indexOf(step)], 80), 0,
                                 step.after);
             await byKeys.type(page, step.input[0].keys);
         }
         await waitForScreen(page, screenOf(nativeRun.before.at(-1), 80), 0, "the answer");
         // While the program waits for its last entry, the page says so, and shows the picture
         // in its markup, as the native program wrote it.
         await page.waitForFunction(() => !document.getElementById("picture").hidden);
         assert.deepEqual(await savedPicture(page), Array.from(nativeRun.picture));
         assert.equal(await page.$eval("#waiting", (hint) => hint.textContent), waitingHint);
         const shown = await page.$eval("#picture-frame svg",
                                        (svg) => ({
                                            title: svg.querySelector("title").textContent,
                                            counted: svg.querySelectorAll("circle.counted").length,
                                            role: svg.getAttribute("role"),
                                        }));
         assert.deepEqual(shown, {
             title: "2 dot(s) found. 3 dots. Filled: above the line y = -x, and counted.",
             counted: 2,
             role: "img"
         });
         assert.equal(await page.$eval("#save-picture", (link) => link.getAttribute("download")),
                      "dots.svg");
         await byKeys.type(page, "0\r");
         await waitForScreen(page, [...screenOf(nativeRun.output, 80), ...told(0)], 0, "the end");
         assert.equal(await page.$eval("#waiting", (hint) => hint.textContent), "");
         await byKeys.type(page, "\r");
         await page.waitForFunction(() => document.getElementById("picture").hidden &&
                                          !document.querySelector("#picture-frame svg"));
         await page.close();
     });

// Wherever the terminal and the picture fit side by side at a readable size, as at 1280 by 800,
// the picture stands beside the terminal, in view, at three quarters of its size at least.
test("at 1280 by 800 the picture stands beside the terminal, in view", async () => {
    const {page} = await open({width: 1280, height: 800});
    await byKeys.type(page, "1\r3\r1\r2\r-5\r1\r3\r-1\r");
    await page.waitForFunction(() => !document.getElementById("picture").hidden);
    const places = await page.evaluate(
        () => ({
            terminal: document.getElementById("terminal").getBoundingClientRect().toJSON(),
            picture: document.querySelector("#picture svg").getBoundingClientRect().toJSON(),
            natural: Number(document.querySelector("#picture svg").getAttribute("width")),
            scrolled: window.scrollY,
        }));
    assert.ok(places.picture.left >= places.terminal.right, JSON.stringify(places));
    assert.ok(places.picture.top < places.terminal.bottom && places.picture.bottom <= 800,
              JSON.stringify(places));
    assert.ok(places.picture.width >= places.natural * 0.75, JSON.stringify(places));
    assert.equal(places.scrolled, 0);
    await page.close();
});

// Dots as people type them, from a seed: clouds denser in the middle, dots spread evenly, on a
// line, piled on a few spots, and a few far from the rest; work 1 and work 2 in turn.
function generatedDialogue(k) {
    let seed = 20261217 + k;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const normal = () => Math.sqrt(-2 * Math.log(1 - random())) * Math.cos(2 * Math.PI * random());
    const count = 2 + Math.floor(random() * 99);
    const size = 2 ** Math.floor(random() * 40 - 10);
    const dots = Array.from({length: count}, (_, i) => {
        switch (k % 6) {
        case 0:
            return [normal() * size, normal() * size / 2];
        case 1:
            return [(random() * 2 - 1) * size, (random() * 2 - 1) * size];
        case 2:
            return [i * size, k % 2 === 0 ? 0 : i * size / 3];
        case 3:
            return [(i % 4) * size, (i % 3) * size];
        case 4:
            return [i < 3 ? 3e38 / (i + 1) : random() * size, random() * size];
        default:
            return [normal() * size / 20, normal() * size];
        }
    });
    return `${1 + (k % 2)}\n${count}\n${dots.map(([x, y]) => `${x} ${y}`).join("\n")}\n0\n`;
}

// The picture as a browser lays it out, in its own fonts: no label overlaps another, nor any dot,
// nor a tick's number the next, and the caption fits the picture's width, which is no wider than
// it needs, in 100 generated pictures.
test("no label overlaps another label or a dot in 100 pictures, as the browser draws them",
     async () => {
         const folder = await mkdtemp(join(tmpdir(), "dots-pictures-"));
         const pictures = [];
         for (let k = 0; k < 100; ++k) {
             const path = join(folder, `${k}.svg`);
             await new Promise((resolve, reject) => {
                 const child = spawn(native, ["--plot", path], {stdio: ["pipe", "ignore", "pipe"]});
                 child.on("error", reject);
                 child.on("close", resolve);
                 child.stdin.end(generatedDialogue(k));
             });
             pictures.push(await readFile(path, "utf8"));
         }
         await rm(folder, {recursive: true, force: true});
         const {page} = await open();
         const faults = await page.evaluate((pictures) => {
             const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
                                       a.y < b.y + b.height && b.y < a.y + a.height;
             const found = [];
             const holder = document.createElement("div");
             document.body.append(holder);
             // In the font the browser takes for sans-serif, and in DejaVu Sans, the widest of
             // those that browsers take, for which the picture keeps its room.
             const widest = document.createElement("style");
             widest.textContent = ".widest text { font-family: \"DejaVu Sans\"; }";
             document.head.append(widest);
             pictures.flatMap((svg, k) => [[svg, k, ""], [svg, k, "widest"]]).forEach(([
                                                                                          svg, k,
                                                                                          font
                                                                                      ]) => {
                 holder.className = font;
                 holder.innerHTML = svg;
                 k = `${k}${font ? ` in ${font}` : ""}`;
                 const labels =
                     [...holder.querySelectorAll("g.labels text")].map((text) => ({
                                                                           text: text.textContent,
                                                                           box: text.getBBox(),
                                                                       }));
                 const dots = [...holder.querySelectorAll("circle.dot")].map((circle) => {
                     const box = circle.getBBox();
                     const outline = Number(circle.getAttribute("stroke-width")) / 2;
                     return {
                         index: circle.dataset.index,
                         box: {
                             x: box.x - outline,
                             y: box.y - outline,
                             width: box.width + 2 * outline,
                             height: box.height + 2 * outline,
                         },
                     };
                 });
                 const width = Number(holder.querySelector("svg").getAttribute("width"));
                 holder.querySelectorAll("svg > text").forEach((line) => {
                     const box = line.getBBox();
                     if (box.x + box.width > width) {
                         found.push(`${k}: the caption's "${line.textContent}" past ${width}`);
                     }
                 });
                 // Nor is it wider than what it draws needs in the widest font, with a margin of
                 // 16 pixels and a few more: no empty strip on the right.
                 const reach = Math.max(...[...holder.querySelectorAll("text, rect[stroke]")].map(
                     (element) => element.getBBox().x + element.getBBox().width));
                 if (font && width - reach > 24) {
                     found.push(`${k}: ${width - reach} pixels empty on the right of ${width}`);
                 }
                 // The ticks' numbers stand clear of each other, across and up.
                 for (const axis of ["x-tick", "y-tick"]) {
                     const ticks = [...holder.querySelectorAll(`text.${axis}`)];
                     ticks.slice(1).forEach((tick, i) => {
                         if (overlap(tick.getBBox(), ticks[i].getBBox())) {
                             found.push(
                                 `${k}: ${axis} ${tick.textContent} over ${ticks[i].textContent}`);
                         }
                     });
                 }
                 labels.forEach((label, i) => {
                     labels.slice(0, i)
                         .filter((other) => overlap(label.box, other.box))
                         .forEach((other) => found.push(`${k}: ${label.text} over ${other.text}`));
                     dots.filter((dot) => overlap(label.box, dot.box))
                         .forEach((dot) => found.push(`${k}: ${label.text} over dot ${dot.index}`));
                 });
             });
             holder.remove();
             widest.remove();
             return found;
         }, pictures);
         assert.deepEqual(faults, []);
         await page.close();
     });

test("the page loads with the version shown and the focus in the terminal", async () => {
    const version = await new Promise((resolve) => {
        const child = spawn(native, ["--version"], {stdio: ["ignore", "pipe", "inherit"]});
        let output = "";
        child.stdout.on("data", (data) => (output += data));
        child.on("close", () => resolve(output.split("\n")[0]));
    });
    const {page} = await open();
    await page.waitForFunction(() => document.getElementById("version").textContent !== "");
    assert.equal(await page.$eval("#version", (element) => element.textContent),
                 `This is ${version}.`);
    assert.ok(await page.evaluate(
        () => document.activeElement.classList.contains("xterm-helper-textarea")));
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
    const {page} = await open();
    await converse(page, first, firstRun, 0);
    // The told status, a blank line, and the next run.
    const from = screenOf(firstRun.output, await columnsOf(page)).length + 3;
    await byKeys.type(page, "\r");
    await converse(page, wrong, secondRun, from);
    await page.close();
});

test("ctrl_c_stops_the_run", async () => {
    const {page} = await open();
    await byKeys.type(page, "1\r");
    await waitForScreen(page, [`${ask}1`, ...ready, count], 0, "work 1");
    await byKeys.type(page, "12\x03");
    await waitForScreen(page, [`${ask}1`, ...ready, `${count}12^C`, ...told(130)], 0, "Ctrl-C");
    // The next run reads what is typed, as the first did before Ctrl-C.
    await byKeys.type(page, "\r");
    await waitForScreen(page, [ask], 7, "the run after Ctrl-C");
    await byKeys.type(page, "2\r");
    await waitForScreen(page, [`${ask}2`, ...ready, count], 7, "the run after Ctrl-C");
    await page.close();
});

test("at a phone's width the page does not scroll sideways, its picture shown", async () => {
    const {page} =
        await open({width: 375, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    await byKeys.type(page, "2\r2\r0\r0\r3\r4\r");
    await page.waitForFunction(() => !document.getElementById("picture").hidden);
    const widths = await page.evaluate(
        () => ({
            page: document.documentElement.scrollWidth,
            window: window.innerWidth,
            terminal: document.getElementById("terminal").getBoundingClientRect().right,
            picture: document.getElementById("picture").getBoundingClientRect().right,
        }));
    assert.ok(widths.page <= widths.window && widths.terminal <= widths.window &&
                  widths.picture <= widths.window,
              JSON.stringify(widths));
    await page.screenshot({path: join(dirname(site), "page-375px.png"), fullPage: true});
    await page.close();
});

browsing.holdTheRecord();
