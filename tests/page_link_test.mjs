// The page's run as a link, offline, as an app and as one file, in headless Chromium and Firefox
// ESR: a dialogue typed, its link copied and opened in a fresh page, where the same screens and
// the same picture come; a link cut short at several places, which says so in one line and runs
// nothing; links of a letter and of a long number, and one that dots-check writes; in
// Chromium, the page with the network gone after one load, a second build that takes over
// between loads, and the manifest with its icons; and dots.html opened from the disk.
//
//   DOTS_SITE=build-wasm/site DOTS_NATIVE=build/dots DOTS_CHECK=build/dots-check \
//       node tests/page_link_test.mjs
import assert from "node:assert/strict";
import {spawn, spawnSync} from "node:child_process";
import {cp, mkdtemp, readFile, rm, writeFile} from "node:fs/promises";
import {tmpdir} from "node:os";
import {dirname, join} from "node:path";
import {test} from "node:test";

import {
    accessibilityFaults,
    ask,
    byKeys,
    columnsOf,
    contrast,
    count,
    launch,
    native,
    ready,
    screenFrom,
    screenOf,
    session,
    site,
    skipWithoutSite,
    told,
    waitForScreen
} from "./page_driver.mjs";

skipWithoutSite();

const chromium = session("chromium");
const firefox = session("firefox");

// What dots writes for `input` with --echo, as a terminal shows a run typed, each line end as
// CR LF, and its status. Its error, if any, comes last, as the page's terminal shows it.
function echoed(input) {
    const run = spawnSync(native, ["--echo"], {input});
    const output = Buffer.concat([run.stdout, run.stderr]).toString("latin1");
    return {output: output.replaceAll("\n", "\r\n"), status: run.status};
}

// The page's screen once a link's run has typed all its entries and ended, on a terminal of
// `columns`, by default the page's; gives its lines.
async function replayed(page, input, columns) {
    const {output, status} = echoed(input);
    const screen = [...screenOf(output, columns ?? await columnsOf(page)), ...told(status)];
    await waitForScreen(page, screen, 0, "the run the link typed");
    return screen.length;
}

const savedPicture = (page) => page.$eval("#save-picture", (link) => atob(link.href.split(",")[1]));

// The picture that native dots draws for `input`.
async function nativePicture(input) {
    const folder = await mkdtemp(join(tmpdir(), "dots-picture-"));
    const path = join(folder, "dots.svg");
    spawnSync(native, ["--plot", path], {input});
    const picture = await readFile(path, "latin1");
    await rm(folder, {recursive: true, force: true});
    return picture;
}

const readme = "1\r3\r1\r2\r-5\r1\r3\r-1\r";

// A whole link as the page makes it, for entries typed with Enter.
async function linkFor(page, entries) {
    return page.evaluate(async (entries) => {
        const {fragmentOf} = await import("./run_link.js");
        return `/#${fragmentOf(entries.map((text) => ({text, key: "\r"})))}`;
    }, entries);
}

for (const [kind, browsing] of [["Chromium", chromium], ["Firefox", firefox]]) {
    test(`${kind}: a link copied types the same dialogue and draws the same picture`, async () => {
        const {page} = await browsing.open();
        await byKeys.type(page, `${readme}0\r`);
        await replayed(page, "1\n3\n1\n2\n-5\n1\n3\n-1\n0\n");
        const picture = await savedPicture(page);
        if (kind === "Chromium") {
            await browsing.state().browser.browser.defaultBrowserContext().overridePermissions(
                browsing.state().served.origin,
                ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
        }
        await page.click("#copy-link");
        await page.waitForFunction(() => document.getElementById("link-status").textContent !== "");
        const link = await page.$eval("#copy-link", (button) => button.dataset.link);
        const status = await page.$eval("#link-status",
                                        (line) => [line.textContent, line.getAttribute("role")]);
        assert.deepEqual(status, ["The link to this run is copied.", "status"]);
        if (kind === "Chromium") {
            assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
        }
        assert.match(link, /#v1:20:[0-9a-f]{8}:1,3,1,2,-5,1,3,-1,0,$/);
        // The terminal has the focus back, so that a key goes on with no tap into it first; what
        // the line says is of that run: the next one, started there, clears it.
        assert.equal(await page.evaluate(() => document.activeElement.className),
                     "xterm-helper-textarea");
        await byKeys.type(page, "\r");
        await page.waitForFunction(() => document.getElementById("link-status").textContent === "",
                                   {timeout: 10000});
        await page.close();
        const {page: again} =
            await browsing.open(undefined, {path: link.slice(link.indexOf("/", 8)), first: null});
        const lines = await replayed(again, "1\n3\n1\n2\n-5\n1\n3\n-1\n0\n");
        assert.equal(await savedPicture(again), picture);
        // The terminal is the learner's again: Enter starts the next run, after a blank line.
        await byKeys.type(again, "\r");
        await waitForScreen(again, ["", ask], lines, "the next run");
        await again.close();
    });

    test(`${kind}: a link cut short says so in one line and runs nothing`, async () => {
        const {page: maker} = await browsing.open();
        const whole = await linkFor(maker, ["1", "3", "1", "2", "-5", "1", "3", "-1", "0"]);
        await maker.close();
        // Cut in the entries, in the checksum, in the length, and right after the version.
        for (const [cut, shown] of [[whole.length - 1, "19 of 20"], [whole.length - 7, "13 of 20"],
                                    [12, "0 of 20"], [6, "0 of its"], [5, "0 of its"]]) {
            const {page} = await browsing.open(undefined, {path: whole.slice(0, cut), first: null});
            await page.waitForFunction(
                () => document.getElementById("transcript").textContent.includes("cut short"));
            assert.deepEqual(await screenFrom(page, 0),
                             [
                                 `This link is cut short (${shown} characters): nothing was run.`,
                                 "Press Enter to run dots."
                             ],
                             whole.slice(0, cut));
            // Red enough to tell, and light enough to read on the terminal's ground: AA's 4.5:1.
            // The terminal's rows are drawn at its next frame, after the transcript has the line.
            await page.waitForFunction(
                () => [...document.querySelectorAll(".xterm-rows span")].some(
                    (element) => element.textContent.includes("cut short")));
            const colours = await page.evaluate(() => {
                const span = [...document.querySelectorAll(".xterm-rows span")].find(
                    (element) => element.textContent.includes("cut short"));
                return {
                    text: getComputedStyle(span).color,
                    ground: getComputedStyle(document.getElementById("terminal")).backgroundColor,
                };
            });
            assert.ok(contrast(colours.text, colours.ground) >= 4.5, JSON.stringify(colours));
            if (kind === "Chromium") {
                assert.deepEqual(await accessibilityFaults(page), [], "a link cut short");
            }
            if (shown === "13 of 20") {
                const readme = await readFile(join(site, "..", "..", "README.md"), "utf8");
                assert.ok(readme.includes(
                              `\`\`\`text\n${(await screenFrom(page, 0)).join("\n")}\n\`\`\``),
                          "the README shows this link's lines");
            }
            // Enter runs dots, fresh.
            await byKeys.type(page, "\r");
            await waitForScreen(page, [ask], 3, "the run after Enter");
            await page.close();
        }
    });
}

// The second link is opened where the first one's page is, which changes only the fragment.
// The longest run there is, 100 dots, with coordinates of 300 characters each.
for (const [kind, browsing] of [["Chromium", chromium], ["Firefox", firefox]]) {
    test(`${kind}: a link of 100 dots with long coordinates`, async () => {
        const coordinate = `-${"1".repeat(150)}.${"2".repeat(143)}e-300`;
        const entries = ["2", "100", ...Array(200).fill(coordinate), "0"];
        const {page: maker} = await browsing.open();
        const path = await linkFor(maker, entries);
        await maker.close();
        const {page} = await browsing.open(undefined, {path, first: null});
        await replayed(page, entries.map((entry) => `${entry}\n`).join(""));
        await page.close();
    });
}

test("links with a letter and with a long number type them as they were", async () => {
    const {page} = await chromium.open();
    const long = `-${"9".repeat(60)}.${"1".repeat(60)}e-50`;
    const runs = [["2", "2", "0 0", "1 a"], ["1", "2", long, "1e39", "x y"]];
    const [first, second] = await Promise.all(runs.map((entries) => linkFor(page, entries)));
    await page.close();
    const {page: linked} = await chromium.open(undefined, {path: first, first: null});
    await replayed(linked, runs[0].map((entry) => `${entry}\n`).join(""));
    // The page reloads, at the same size.
    const columns = await columnsOf(linked);
    await linked.evaluate((hash) => (location.hash = hash), second.slice(1));
    await replayed(linked, runs[1].map((entry) => `${entry}\n`).join(""), columns);
    await linked.close();
});

// dots-check gives each failing case the link that replays it in the page.
test("dots-check's link replays its case in the page",
     {skip: !process.env.DOTS_CHECK && "DOTS_CHECK names no dots-check"}, async () => {
         const checker = spawnSync(process.env.DOTS_CHECK, [
             "--page", `${chromium.state().served.origin}/`, "--console", "pipes", "--case",
             "work_2_count_1_then_3", native, "--echo"
         ]);
         const link = checker.stdout.toString().match(/in the page: (\S+)/)?.[1];
         assert.ok(link, checker.stdout.toString());
         const {page} =
             await chromium.open(undefined, {path: link.slice(link.indexOf("/", 8)), first: null});
         await replayed(page, "2\n1\n3\n0\n0\n1\n0\n0\n1\n0\n");
         await page.close();
     });

// Once opened, the page runs with the network gone: reloaded, a whole dialogue, its picture and
// its saving.
test("with the network gone after one load, the page runs a whole dialogue", async () => {
    const {page} = await chromium.open();
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.setOfflineMode(true);
    await page.reload();
    await waitForScreen(page, [ask], 0, "the first prompt, offline");
    await byKeys.type(page, `${readme}0\r`);
    await replayed(page, "1\n3\n1\n2\n-5\n1\n3\n-1\n0\n");
    assert.ok((await savedPicture(page)).startsWith("<svg "));
    await page.setOfflineMode(false);
    await page.close();
});

// The README's command that serves the site, on a port of the system's choosing.
async function readmeServer() {
    const readme = await readFile(join(site, "..", "..", "README.md"), "utf8");
    const command = readme.match(/To try it on this computer:\n\n```sh\n(.*)\n```/)[1];
    const server = spawn("bash", ["-c", `exec ${command.replace(/ 8000$/, " 0")}`], {
        cwd: join(site, "..", ".."),
        env: {...process.env, PYTHONUNBUFFERED: "1"},
        stdio: ["ignore", "pipe", "inherit"],
    });
    const port = await new Promise((resolve, reject) => {
        server.stdout.on("data", (data) => {
            const found = data.toString().match(/ port (\d+)/);
            if (found) {
                resolve(found[1]);
            }
        });
        server.on("exit", () => reject(new Error(`${command}: ended`)));
    });
    return {server, origin: `http://127.0.0.1:${port}`};
}

// What the README says of its server command, and the service worker keeps the type it gave.
test("the README's server serves dots.wasm as application/wasm, and the cache keeps it",
     async () => {
         const {server, origin} = await readmeServer();
         const page = await chromium.state().browser.browser.newPage();
         await page.goto(`${origin}/`);
         await waitForScreen(page, [ask], 0, "the first prompt from the README's server");
         await page.evaluate(() => navigator.serviceWorker.ready);
         const types = await page.evaluate(
             async () => [(await fetch("dots.wasm", {cache: "no-store"}))
                              .headers.get("Content-Type"),
                          (await caches.match("dots.wasm")).headers.get("Content-Type"),
         ]);
         assert.deepEqual(types, ["application/wasm", "application/wasm"]);
         await page.close();
         server.kill();
     });

// Runs cmake's script that writes the service worker, for a copy of the site made another build.
function writeServiceWorker(copy) {
    const made = spawnSync("cmake", [
        `-Dsite=${copy}`, `-Dtemplate=${join(site, "..", "..", "web", "sw.js")}`, "-Dversion=next",
        "-P", join(site, "..", "..", "web", "service_worker.cmake")
    ]);
    assert.equal(made.status, 0, made.stderr.toString());
}

// A second build served: the open page's dialogue goes on, the next load is served from the old
// cache while the new worker takes over, and the one after is the new build's; the old cache is
// gone.
test("a second build replaces the first at the next load, and no dialogue breaks", async () => {
    const copy = await mkdtemp(join(tmpdir(), "dots-second-build-"));
    await cp(site, copy, {recursive: true});
    const index = join(copy, "index.html");
    await writeFile(index, (await readFile(index, "utf8"))
                               .replace("Nothing you type leaves this page.",
                                        "Nothing you type leaves this page, in the second build."));
    writeServiceWorker(copy);
    const {page} = await chromium.open();
    await page.evaluate(() => navigator.serviceWorker.ready);
    const first = await page.evaluate(() => caches.keys());
    await byKeys.type(page, "1\r3\r1\r2\r");
    chromium.state().served.root = copy;
    await byKeys.type(page, "-5\r1\r3\r-1\r0\r");
    await replayed(page, "1\n3\n1\n2\n-5\n1\n3\n-1\n0\n");
    await page.reload();
    await waitForScreen(page, [ask], 0, "the first prompt after the second build");
    await page.waitForFunction(
        (first) => caches.keys().then((names) => names.length === 1 && names[0] !== first[0]),
        {timeout: 10000}, first);
    await page.reload();
    await waitForScreen(page, [ask], 0, "the first prompt of the second build");
    assert.match(await page.$eval("footer", (footer) => footer.textContent), /second build/);
    chromium.state().served.root = site;
    await page.close();
    await rm(copy, {recursive: true, force: true});
});

test("the manifest makes the page installable, with its icons", async () => {
    const {page} = await chromium.open();
    const manifest = JSON.parse(await readFile(join(site, "manifest.webmanifest"), "utf8"));
    assert.deepEqual([manifest.name, manifest.short_name, manifest.start_url, manifest.display],
                     ["dots", "dots", ".", "standalone"]);
    for (const [pixels, file] of [[192, "icon-192.png"], [512, "icon-512.png"]]) {
        assert.ok(manifest.icons.some((icon) => icon.src === file &&
                                                icon.sizes === `${pixels}x${pixels}`));
        const size = await page.evaluate(async (file) => {
            const image = new Image();
            image.src = file;
            await image.decode();
            return [image.naturalWidth, image.naturalHeight];
        }, file);
        assert.deepEqual(size, [pixels, pixels]);
    }
    const client = await page.createCDPSession();
    const {errors, url} = await client.send("Page.getAppManifest");
    assert.ok(url.endsWith("/manifest.webmanifest"));
    assert.deepEqual(errors, []);
    await client.detach();
    await page.close();
});

// The page as one file, opened from the disk: the dialogue, the picture, "Save picture" and
// "Copy link", in both browsers.
for (const kind of ["chromium", "firefox"]) {
    test(`${kind}: dots.html runs from the disk, and the site's page points to it`, async () => {
        const browser = await launch(kind);
        const page = await browser.browser.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await page.goto(`file://${join(dirname(site), "dots.html")}`);
        await waitForScreen(page, [ask], 0, "the first prompt of dots.html");
        await byKeys.type(page, `${readme}0\r`);
        await replayed(page, "1\n3\n1\n2\n-5\n1\n3\n-1\n0\n");
        assert.equal(await savedPicture(page), await nativePicture("1\n3\n1 2\n-5 1\n3 -1\n0\n"));
        await page.click("#copy-link");
        await page.waitForFunction(() => document.getElementById("copy-link").dataset.link);
        assert.match(await page.$eval("#copy-link", (button) => button.dataset.link),
                     /^file:.*dots\.html#v1:20:/);
        assert.deepEqual(errors, []);
        // The site's own page from the disk: Chromium runs none of its scripts there, and the
        // page says where to go instead and offers no link to copy; Firefox runs it.
        await page.goto(`file://${join(site, "index.html")}`);
        if (kind === "chromium") {
            assert.match(await page.$eval("#not-started", (line) => line.textContent),
                         /From the\s+disk, open dots\.html instead/);
            assert.equal(await page.$eval("#copy-link", (button) => button.disabled), true);
        } else {
            await waitForScreen(page, [ask], 0, "the first prompt of the site's page");
        }
        await browser.close();
    });
}

chromium.holdTheRecord();
firefox.holdTheRecord();
