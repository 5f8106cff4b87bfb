// The page in Firefox ESR, driven by puppeteer-core over WebDriver BiDi: the same dialogues as
// in Chromium, typed key by key into the page and into the native program on a pseudo-terminal,
// held to the same native screens, and each run's picture the native --plot's.
//
//   DOTS_SITE=build-wasm/site DOTS_NATIVE=build/dots node tests/firefox_test.mjs
//
// DOTS_FIREFOX names the browser: the firefox-esr that Debian's package installs, as
// `dpkg -L firefox-esr` lists it, /usr/lib/firefox-esr/firefox-esr.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {
    converse,
    dialogues,
    launch,
    openPage,
    runNative,
    serve,
    site,
    skipWithoutSite
} from "./page_driver.mjs";

skipWithoutSite();

let served;
let firefox;
const record = {
    elsewhere: [],
    errors: []
};

before(async () => {
    served = await serve(site);
    firefox = await launch("firefox");
});

after(async () => {
    await firefox?.close();
    served?.server.close();
});

for (const dialogue of dialogues) {
    test(dialogue.name, async () => {
        const nativeRun = await runNative(dialogue.steps, {picture: true});
        const {page} = await openPage(firefox.browser, served, record);
        await converse(page, dialogue, nativeRun, 0);
        const saved = await page.$eval("#save-picture", (link) => {
            const text = atob(link.href.slice(link.href.indexOf(",") + 1));
            return Array.from(text, (c) => c.charCodeAt(0));
        });
        assert.deepEqual(saved, Array.from(nativeRun.picture));
        await page.close();
    });
}

test("no request left the server, none missed a file, and no script failed", () => {
    assert.deepEqual(record.elsewhere, []);
    assert.deepEqual(served.missing, []);
    assert.deepEqual(record.errors, []);
});
