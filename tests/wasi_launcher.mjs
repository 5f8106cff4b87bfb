// Runs a WASI program under node's own WASI, as qemu runs another processor's program:
//
//   node --no-warnings tests/wasi_launcher.mjs PROGRAM.wasm [ARGUMENT...]
//
// with this process's standard streams, no environment, and the program's exit status as its own.
//
// It uses the global process and never touches process.stdin, nor imports node:process, whose
// module takes every property of process, stdin too: node then makes the standard input that it
// shares with the program non-blocking.
import {readFile} from "node:fs/promises";
import {WASI} from "node:wasi";

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({version: "preview1", args: ["dots", ...args], env: {}, returnOnExit: true});
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exit(wasi.start(instance));
