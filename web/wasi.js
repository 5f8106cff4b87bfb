// One run of dots in the page, with the thirteen calls of WASI preview 1 that it imports: its
// arguments, a console of three character devices, standard input from `device.read` and
// standard output and error to `device.write`, and files in memory, in a folder "/" of their
// own, whose bytes go to `device.closed` when the program closes them.
//
// A read may have to wait for the person at the keyboard, but a call from WebAssembly into the
// page cannot wait. The program is built with binaryen's asyncify, limited to fd_read: when
// nothing has been typed, fd_read unwinds the program's stack into memory and the run returns
// to the browser's event loop; once a line has come, the program is rewound into that same
// call, which then takes it. No worker and no shared memory are needed.

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;
const ERRNO_SPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;
const FILETYPE_DIRECTORY = 3;
const FILETYPE_REGULAR_FILE = 4;
const PREOPEN_TYPE_DIRECTORY = 0;
// The folder the program finds open at its start, where its files go, and its name.
const FOLDER = 3;
const FOLDER_NAME = new TextEncoder().encode("/");
const UNWINDING = 1;
const REWINDING = 2;
const PAGE_SIZE = 65536;
// A shell's status for a program that SIGINT ended, 128 + 2.
export const INTERRUPTED = 130;

class Exit {
    constructor(status) {
        this.status = status;
    }
}

// Runs the compiled program with `args` after its name on `device`, which has read(size) and
// readable() as a Tty has them, write(fd, bytes), and closed(name, bytes) for a file the program
// has written and closed. Resolves to the exit status.
export async function run(module, args, device) {
    return new Run(args, device).start(module);
}

// A descriptor of the console, which is a terminal.
const isConsole = (fd) => fd >= 0 && fd <= 2;

class Run {
    #argv;
    #device;
    #exports = null;
    // Where asyncify keeps the unwound stack, and what a read that unwound it waits for.
    #stack = 0;
    #waiting = null;
    // The files the program has open, by descriptor: each one's name and the bytes written.
    #files = new Map();

    constructor(args, device) {
        this.#argv = ["dots", ...args].map((arg) => new TextEncoder().encode(`${arg}\0`));
        this.#device = device;
    }

    async start(module) {
        // Each call of WASI that the program imports is this run's method of the same name.
        const calls = new Proxy(this, {get: (run, name) => run[name].bind(run)});
        const instance = await WebAssembly.instantiate(module, {wasi_snapshot_preview1: calls});
        this.#exports = instance.exports;
        // Asyncify keeps the unwound stack in a page of its own past the program's memory: the
        // program's allocator grows memory past it, and never takes what it did not grow itself.
        this.#stack = this.#exports.memory.grow(1) * PAGE_SIZE;
        this.#memory().setUint32(this.#stack + 4, this.#stack + PAGE_SIZE, true);
        try {
            // The program run, and rewound into its read each time a line it waited for has come.
            const program = this.#exports;
            program._start();
            while (program.asyncify_get_state() === UNWINDING) {
                program.asyncify_stop_unwind();
                if (!(await this.#waiting)) {
                    return INTERRUPTED;
                }
                program.asyncify_start_rewind(this.#stack);
                program._start();
            }
            return 0;
        } catch (error) {
            if (error instanceof Exit) {
                return error.status;
            }
            throw error;
        }
    }

    #memory() {
        return new DataView(this.#exports.memory.buffer);
    }

    #bytes(at, length) {
        return new Uint8Array(this.#exports.memory.buffer, at, length);
    }

    // The buffers of an iovec array, as [address, length] pairs.
    #buffers(iovs, count) {
        const memory = this.#memory();
        return Array.from({length: count}, (_, i) => [memory.getUint32(iovs + 8 * i, true),
                                                      memory.getUint32(iovs + 8 * i + 4, true)]);
    }

    args_sizes_get(countAt, sizeAt) {
        this.#memory().setUint32(countAt, this.#argv.length, true);
        const size = this.#argv.reduce((total, arg) => total + arg.length, 0);
        this.#memory().setUint32(sizeAt, size, true);
        return ERRNO_SUCCESS;
    }

    args_get(pointersAt, textAt) {
        this.#argv.forEach((arg, i) => {
            this.#memory().setUint32(pointersAt + 4 * i, textAt, true);
            this.#bytes(textAt, arg.length).set(arg);
            textAt += arg.length;
        });
        return ERRNO_SUCCESS;
    }

    // A terminal is a character device that cannot seek, which the C library takes for a tty. No
    // rights to seek are given, and none is asked of a file.
    fd_fdstat_get(fd, at) {
        const type = isConsole(fd)         ? FILETYPE_CHARACTER_DEVICE
                     : fd === FOLDER       ? FILETYPE_DIRECTORY
                     : this.#files.has(fd) ? FILETYPE_REGULAR_FILE
                                           : null;
        if (type === null) {
            return ERRNO_BADF;
        }
        const stat = this.#memory();
        stat.setUint8(at, type);
        stat.setUint16(at + 2, 0, true);
        stat.setBigUint64(at + 8, 0n, true);
        stat.setBigUint64(at + 16, 0n, true);
        return ERRNO_SUCCESS;
    }

    fd_fdstat_set_flags(fd) {
        return this.#files.has(fd) ? ERRNO_NOSYS : ERRNO_BADF;
    }

    // The C library asks at its start which folders are open, one descriptor after another,
    // until one is not.
    fd_prestat_get(fd, at) {
        if (fd !== FOLDER) {
            return ERRNO_BADF;
        }
        this.#memory().setUint8(at, PREOPEN_TYPE_DIRECTORY);
        this.#memory().setUint32(at + 4, FOLDER_NAME.length, true);
        return ERRNO_SUCCESS;
    }

    fd_prestat_dir_name(fd, at, length) {
        if (fd !== FOLDER) {
            return ERRNO_BADF;
        }
        this.#bytes(at, length).set(FOLDER_NAME.subarray(0, length));
        return ERRNO_SUCCESS;
    }

    // Opens a file in the folder to be written; it starts empty.
    path_open(fd, dirflags, pathAt, pathLength, oflags, base, inheriting, fdflags, openedAt) {
        if (fd !== FOLDER) {
            return ERRNO_BADF;
        }
        const opened = Math.max(FOLDER, ...this.#files.keys()) + 1;
        const name = new TextDecoder().decode(this.#bytes(pathAt, pathLength));
        this.#files.set(opened, {name, chunks: []});
        this.#memory().setUint32(openedAt, opened, true);
        return ERRNO_SUCCESS;
    }

    fd_seek(fd) {
        return isConsole(fd) || this.#files.has(fd) ? ERRNO_SPIPE : ERRNO_BADF;
    }

    fd_close(fd) {
        const file = this.#files.get(fd);
        if (file !== undefined) {
            this.#files.delete(fd);
            const whole = new Uint8Array(file.chunks.reduce((size, part) => size + part.length, 0));
            file.chunks.reduce((at, part) => (whole.set(part, at), at + part.length), 0);
            this.#device.closed(file.name, whole);
        }
        return isConsole(fd) || file !== undefined ? ERRNO_SUCCESS : ERRNO_BADF;
    }

    fd_write(fd, iovs, count, writtenAt) {
        const file = this.#files.get(fd);
        if (fd !== 1 && fd !== 2 && file === undefined) {
            return ERRNO_BADF;
        }
        let written = 0;
        for (const [at, length] of this.#buffers(iovs, count)) {
            const part = this.#bytes(at, length).slice();
            if (file === undefined) {
                this.#device.write(fd, part);
            } else {
                file.chunks.push(part);
            }
            written += length;
        }
        this.#memory().setUint32(writtenAt, written, true);
        return ERRNO_SUCCESS;
    }

    fd_read(fd, iovs, count, readAt) {
        if (this.#exports.asyncify_get_state() === REWINDING) {
            this.#exports.asyncify_stop_rewind();
        }
        if (fd !== 0) {
            return ERRNO_BADF;
        }
        const targets = this.#buffers(iovs, count);
        const line = this.#device.read(targets.reduce((size, [, length]) => size + length, 0));
        if (line === null) {
            // Nothing typed yet: the program's stack unwound, to be rewound into this read once
            // the device is readable. The unwound stack starts afresh each time: a whole rewind
            // has taken it all back.
            this.#waiting = this.#device.readable();
            this.#memory().setUint32(this.#stack, this.#stack + 8, true);
            this.#exports.asyncify_start_unwind(this.#stack);
            return ERRNO_SUCCESS;
        }
        let taken = 0;
        for (const [at, length] of targets) {
            const part = line.subarray(taken, taken + length);
            this.#bytes(at, part.length).set(part);
            taken += part.length;
        }
        this.#memory().setUint32(readAt, taken, true);
        return ERRNO_SUCCESS;
    }

    // The program waits here only when a read of a non-blocking input finds nothing yet; a read
    // of this console waits instead, so nothing calls it.
    poll_oneoff() {
        return ERRNO_NOSYS;
    }

    proc_exit(status) {
        throw new Exit(status);
    }
}
