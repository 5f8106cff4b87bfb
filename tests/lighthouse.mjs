// Lighthouse's four scores for the page, with its mobile and its desktop preset, on the site
// served gzip-compressed as static hosts serve it, in headless Chromium: figures to read, which
// a step of CI prints, and no test, since they swing with whatever else the machine does. It
// fails only when Lighthouse cannot run.
//
//   DOTS_SITE=build-wasm/site node tests/lighthouse.mjs
//
// Lighthouse 12.2.3 is pinned by the lock file: 13 needs node 22.
import {launch, serve, site, skipWithoutSite} from "./page_driver.mjs";

skipWithoutSite();

const {default: lighthouse} = await import("lighthouse");
const {default: desktop} = await import("lighthouse/core/config/desktop-config.js");

const served = await serve(site);
const chromium = await launch("chromium");
const port = Number(new URL(chromium.browser.wsEndpoint()).port);
const categories = ["performance", "accessibility", "best-practices", "seo"];
// What holds performance back, where it falls short.
const audits = [
    "first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
    "cumulative-layout-shift", "speed-index", "unused-javascript"
];

try {
    for (const [preset, config] of [["mobile", undefined], ["desktop", desktop]]) {
        const {lhr} = await lighthouse(
            `${served.origin}/`, {port, logLevel: "error", onlyCategories: categories}, config);
        const scores = categories.map(
            (category) => `${category} ${Math.round(lhr.categories[category].score * 100)}`);
        console.log(`lighthouse ${lhr.lighthouseVersion}, ${preset}: ${scores.join(", ")}`);
        const figures = audits.map((id) => `${id} ${lhr.audits[id]?.displayValue ?? "-"}`);
        console.log(`  ${figures.join(", ")}`);
        for (const category of categories) {
            for (const {id} of lhr.categories[category].auditRefs) {
                const audit = lhr.audits[id];
                if (audit.score !== null && audit.score < 1 &&
                    audit.scoreDisplayMode !== "informative" &&
                    audit.scoreDisplayMode !== "manual" && !audits.includes(id)) {
                    console.log(`  short: ${id} (${audit.title})`);
                }
            }
        }
    }
} finally {
    await chromium.close();
    served.server.close();
}
