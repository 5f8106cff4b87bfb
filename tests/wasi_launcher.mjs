// Runs a WASI program under node's own WASI, as qemu runs another processor's program:
//
//   node --no-warnings tests/wasi_launcher.mjs PROGRAM.wasm [ARGUMENT...]
//
// with this process's standard streams, no environment, the file tree from / on, and the program's
// exit status as its own.
//
//   node --no-warnings tests/wasi_launcher.mjs --runs FOLDER PROGRAM.wasm [ARGUMENT...]
//
// runs the program once for each input FOLDER/K.in, K = 0, 1, 2 ... while there is one, with
// standard output in FOLDER/K.out and standard error in FOLDER/K.err, and prints each run's exit
// status on a line of its own as the run ends. Node starts once, and compiling the program costs
// more than all of a short run: each run gets a fresh instance, with memory and streams of its
// own, so that nothing of one run reaches the next.
//
// It uses the global process and never touches process.stdin, nor imports node:process, whose
// module takes every property of process, stdin too: node then makes the standard input that it
// shares with the program non-blocking.
import {closeSync, existsSync, openSync, writeSync} from "node:fs";
import {readFile} from "node:fs/promises";
import {join} from "node:path";
import {WASI} from "node:wasi";

let folder = null;
let words = process.argv.slice(2);
if (words[0] === "--runs") {
    folder = words[1];
    words = words.slice(2);
}
const [program, ...args] = words;
const module = await WebAssembly.compile(await readFile(program));

async function start(streams) {
    // The whole file tree, as a native program sees it, for the picture's file: the tests give
    // it an absolute path.
    const wasi = new WASI({
        version: "preview1",
        args: ["dots", ...args],
        env: {},
        preopens: {"/": "/"},
        returnOnExit: true,
        ...streams,
    });
    return wasi.start(await WebAssembly.instantiate(module, wasi.getImportObject()));
}

if (folder === null) {
    process.exit(await start({}));
}
for (let k = 0; existsSync(join(folder, `${k}.in`)); ++k) {
    const stdin = openSync(join(folder, `${k}.in`), "r");
    const stdout = openSync(join(folder, `${k}.out`), "w");
    const stderr = openSync(join(folder, `${k}.err`), "w");
    const status = await start({stdin, stdout, stderr});
    for (const fd of [stdin, stdout, stderr]) {
        closeSync(fd);
    }
    writeSync(1, `${status}\n`);
}
