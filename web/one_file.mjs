// node one_file.mjs SITE OUT: the whole page in one file, OUT, that runs when opened straight
// from the disk, as browsers run no script of a file:// page from another file: the styles
// inline, the page's script inline, its modules and xterm.js as data: URLs of an import map,
// the program in base64 in an element of its own (page.js takes it from there), and the
// licences in the page. No service worker, manifest or icon: a file has no site to keep. It
// tells its size, and gzipped, as the budget counts it.
import {readFile, writeFile} from "node:fs/promises";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

const [site, out] = process.argv.slice(2);
const read = (path) => readFile(join(site, path), "utf8");
const base64 = async (path) => (await readFile(join(site, path))).toString("base64");
const escaped = (text) => text.replaceAll("&", "&amp;").replaceAll("<", "&lt;");

function inline(html, from, to) {
    if (!html.includes(from)) {
        throw new Error(`one_file.mjs: index.html has no ${from}`);
    }
    return html.replace(from, () => to);
}

// A module's text as a data: URL, as little changed as a URL allows, which gzip takes far better
// than base64: a URL's parser drops line ends and tabs, and takes % and # for its own.
const dataUrl = (code) =>
    "data:text/javascript," +
    code.replace(/[%#\n\r\t]/g, (c) => `%${c.charCodeAt(0).toString(16).padStart(2, "0")}`);
// A module of a data: URL has no place from which to find "./tty.js", and the import map does
// not take that either: page.js and each module import the others by names of their own,
// "dots:tty.js", which the map gives their data: URLs.
const ownNames = (code) => code.replace(/ from "\.\/([^"]+)";/g, " from \"dots:$1\";");
const modules = {};
for (const name of ["tty.js", "keyboard.js", "run_link.js", "wasi.js", "xterm/xterm.js"]) {
    modules[`dots:${name}`] = dataUrl(ownNames(await read(name)));
}
const script = ownNames(await read("page.js"));
if (script.includes("</script")) {
    throw new Error("one_file.mjs: page.js holds </script, which would end its element");
}

let html = await read("index.html");
html = html.replace(/<link rel="(modulepreload|preload|manifest)"[^>]*>\n/g, "");
html = html.replace(/<meta name="theme-color"[^>]*>\n/, "");
html = html.replace(
    /<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
    () => "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; " +
          "script-src 'unsafe-inline' data: 'wasm-unsafe-eval'; style-src 'unsafe-inline'; " +
          "img-src data:; object-src 'none'; base-uri 'none'; form-action 'none'\">");
html = inline(html, "<link rel=\"icon\" href=\"favicon.svg\" type=\"image/svg+xml\">",
              `<link rel="icon" href="data:image/svg+xml;base64,${await base64("favicon.svg")}">`);
html = inline(html, "<link rel=\"stylesheet\" href=\"xterm/xterm.css\">",
              `<style>\n${await read("xterm/xterm.css")}</style>`);
html = inline(html, "<link rel=\"stylesheet\" href=\"page.css\">",
              `<style>\n${await read("page.css")}</style>`);
html = inline(html, "<script type=\"module\" src=\"page.js\"></script>",
              `<script type="importmap">${
                  JSON.stringify({imports: modules}).replaceAll("</", "<\\/")}</script>\n` +
                  `<script type="module">\n${script}</script>`);
html = html.replace(/<p id="not-started">[^<]*<\/p>/,
                    "<p id=\"not-started\">dots has not started: its scripts did not run. The " +
                        "page needs JavaScript.</p>");
html = inline(html, "</main>",
              `</main>\n<script type="application/octet-stream" id="dots-wasm">\n${
                  await base64("dots.wasm")}\n</script>`);
html = inline(
    html,
    "<p>dots is free software under the <a href=\"LICENSE.txt\">MIT licence</a>; the terminal is\n" +
        "<a href=\"xterm/LICENSE.txt\">xterm.js</a>. Nothing you type leaves this page.</p>",
    "<p>dots is free software under the MIT licence; the terminal is xterm.js. Nothing you type " +
        "leaves this page.</p>\n<details><summary>The licences</summary><pre>" +
        escaped(await read("LICENSE.txt")) + "\n" + escaped(await read("xterm/LICENSE.txt")) +
        "</pre></details>");

await writeFile(out, html);
const gzipped = gzipSync(html, {level: 9}).length;
console.log(`dots.html: ${(html.length / 1024).toFixed(1)} KiB, ${
    (gzipped / 1024).toFixed(1)} KiB gzipped`);
