// The page in Firefox ESR, driven by puppeteer-core over WebDriver BiDi: the same dialogues as
// in Chromium, typed key by key into the page and into the native program on a pseudo-terminal,
// held to the same native screens, and each run's picture the native --plot's.
//
//   DOTS_SITE=build-wasm/site DOTS_NATIVE=build/dots node tests/firefox_test.mjs
//
// DOTS_FIREFOX names the browser: the firefox-esr that Debian's package installs, as
// `dpkg -L firefox-esr` lists it, /usr/lib/firefox-esr/firefox-esr.
import assert from "node:assert/strict";
import {test} from "node:test";

import {converse, dialogues, runNative, session, skipWithoutSite} from "./page_driver.mjs";

skipWithoutSite();

const browsing = session("firefox");

for (const dialogue of dialogues) {
    test(dialogue.name, async () => {
        const nativeRun = await runNative(dialogue.steps, {picture: true});
        const {page} = await browsing.open();
        await converse(page, dialogue, nativeRun, 0);
        const saved = await page.$eval("#save-picture", (link) => {
            const text = atob(link.href.slice(link.href.indexOf(",") + 1));
            return Array.from(text, (c) => c.charCodeAt(0));
        });
        assert.deepEqual(saved, Array.from(nativeRun.picture));
        await page.close();
    });
}

browsing.holdTheRecord();
