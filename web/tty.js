// The page's terminal device: what stands between the keyboard and screen and the program, as a
// terminal's line discipline does in canonical mode. Typed characters are echoed and gathered
// into a line, which the program can read only once Enter (or Ctrl-D) sends it; Backspace and
// Ctrl-U edit the line until then. Ctrl-D on an empty line is the end of the input, and typed
// after some text sends that text without a line end. A paste is typed all at once, and the
// program reads its lines one at a time. Ctrl-C interrupts the program. Other control keys, and
// the escape sequences of arrows and function keys, are ignored.
//
// The program's output goes out as a terminal shows it, each line end as CR LF. The column is
// kept, as the kernel keeps it, so that Backspace over a tab goes back as far as the tab went.

// The keys that the line discipline reads, which the keyboard and a run's link type too.
export const ENTER = "\r";
export const ERASE = "\x7f";       // Backspace
export const KILL = "\x15";        // Ctrl-U
export const END_OF_FILE = "\x04"; // Ctrl-D
export const INTERRUPT = "\x03";   // Ctrl-C
const LINE_FEED = "\n";
const TAB = "\t";

// ESC and what follows it: a CSI or SS3 sequence, or the one character after an Alt.
const ESCAPE_SEQUENCE = /\x1b(?:\[[0-?]*[ -/]*[@-~]|O.|.)?/gs;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Tty {
    #display;
    #sentLine;
    #column = 0;
    #line = [];      // the line being typed, one character a slot
    #lineColumn = 0; // where its first character was echoed
    #sent = [];      // lines sent and not yet read, as bytes; an empty one is the end of the input
    #waiting = [];   // what readable() promised
    #interrupted = false;
    #echo = null; // the echo gathered while keys are typed

    // `display` shows text on the screen; `sent`, if given, is told of each line as it is sent,
    // with the key that sent it, Enter or Ctrl-D.
    constructor(display, sent = () => {}) {
        this.#display = display;
        this.#sentLine = sent;
    }

    // What the keyboard, or a paste, gives: characters and control codes. Its echo goes to the
    // screen in one piece: a long paste, or a link's entry, shown a character at a time, would
    // take the screen seconds.
    type(keys) {
        this.#echo = "";
        for (const key of keys.replace(ESCAPE_SEQUENCE, "")) {
            this.#press(key);
        }
        const echo = this.#echo;
        this.#echo = null;
        if (echo !== "") {
            this.#display(echo);
        }
    }

    // The program's output, as bytes.
    write(bytes) {
        this.#show(decoder.decode(bytes, {stream: true}));
    }

    // At most `size` bytes of the first line sent; an empty array at the end of the input; or
    // null when nothing has been sent, so that the reader must wait for readable().
    read(size) {
        if (this.#sent.length === 0) {
            return null;
        }
        const line = this.#sent[0];
        if (line.length <= size) {
            this.#sent.shift();
            return line;
        }
        this.#sent[0] = line.subarray(size);
        return line.subarray(0, size);
    }

    // Whether a line has been sent that the program has not read yet.
    pending() {
        return this.#sent.length > 0;
    }

    // Resolves to true once read() has something to give, or to false if Ctrl-C came first.
    readable() {
        if (this.#sent.length > 0 || this.#interrupted) {
            return Promise.resolve(!this.#interrupted);
        }
        return new Promise((resolve) => this.#waiting.push(resolve));
    }

    // What has been typed on the line and not sent yet.
    typedLine() {
        return this.#line.join("");
    }

    // Whether the screen's cursor is at the start of a line.
    atLineStart() {
        return this.#column === 0;
    }

    // Ready for another program: nothing typed, nothing sent, and the cursor at a line start.
    reset() {
        this.#line = [];
        this.#sent = [];
        this.#interrupted = false;
        this.#column = 0;
    }

    #press(key) {
        if (this.#interrupted) {
            return;
        }
        switch (key) {
        case ENTER:
        case LINE_FEED:
            this.#show("\n");
            this.#sentLine(this.#line.join(""), ENTER);
            this.#send([...this.#line, "\n"]);
            break;
        case ERASE:
            this.#erase();
            break;
        case KILL:
            while (this.#line.length > 0) {
                this.#erase();
            }
            break;
        case END_OF_FILE:
            this.#sentLine(this.#line.join(""), END_OF_FILE);
            this.#send(this.#line);
            break;
        case INTERRUPT:
            this.#show("^C");
            this.#sent = [];
            this.#interrupted = true;
            this.#wake();
            break;
        default:
            if (key >= " " || key === TAB) {
                if (this.#line.length === 0) {
                    this.#lineColumn = this.#column;
                }
                this.#line.push(key);
                this.#show(key);
            }
        }
    }

    #send(characters) {
        this.#sent.push(encoder.encode(characters.join("")));
        this.#line = [];
        this.#wake();
    }

    #wake() {
        for (const resolve of this.#waiting.splice(0)) {
            resolve(!this.#interrupted);
        }
    }

    // Takes the last character off the line, and off the screen: a tab by moving back to where
    // the rest of the line ends, anything else by overwriting it with a space.
    #erase() {
        const key = this.#line.pop();
        if (key === undefined) {
            return;
        }
        if (key !== TAB) {
            this.#show("\b \b");
            return;
        }
        let column = this.#lineColumn;
        for (const typed of this.#line) {
            column = typed === TAB ? nextTabStop(column) : column + 1;
        }
        this.#show("\b".repeat(this.#column - column));
    }

    #show(text) {
        for (const character of text) {
            if (character === "\n" || character === "\r") {
                this.#column = 0;
            } else if (character === "\b") {
                this.#column = Math.max(0, this.#column - 1);
            } else if (character === TAB) {
                this.#column = nextTabStop(this.#column);
            } else {
                this.#column += 1;
            }
        }
        const shown = text.replaceAll("\n", "\r\n");
        if (this.#echo === null) {
            this.#display(shown);
        } else {
            this.#echo += shown;
        }
    }
}

function nextTabStop(column) {
    return (column | 7) + 1;
}
