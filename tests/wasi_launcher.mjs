// Runs a WASI program under node's own WASI, as qemu runs another processor's program:
//
//   node --no-warnings tests/wasi_launcher.mjs PROGRAM.wasm [ARGUMENT...]
//
// with this process's standard streams, no environment, and the program's exit status as its own.
import {openSync} from "node:fs";
import {readFile} from "node:fs/promises";
import {argv, exit} from "node:process";
import {WASI} from "node:wasi";

// Node's WASI makes a pipe on descriptor 0 non-blocking, and the program's read then fails where
// it should wait. Standard input opened anew is the same pipe or file with flags of its own.
function standardInput() {
    try {
        return openSync("/dev/stdin", "r");
    } catch {
        return 0;
    }
}

const [program, ...args] = argv.slice(2);
const wasi = new WASI({
    version: "preview1",
    args: ["dots", ...args],
    env: {},
    stdin: standardInput(),
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
exit(wasi.start(instance));
