#include "dialogue.h"

#include "console.h"
#include "first_lab.h"
#include "picture_file.h"
#include "second_lab.h"
#include "texts.h"

int ask_work_number(int attempts) {
    int value = 0;
    do {
        console << texts::ask_work;
        // A read that fails on ended input leaves its target as it was.
        value = 0;
        console >> value;
        --attempts;
        if (value == 1 || value == 2) {
            return value;
        }
    } while (attempts > 0);
    return value;
}

dialogue_end_t hold_dialogue(picture_file_t* plot) {
    // Why the run failed, if it did: told on standard error once the dialogue is over.
    std::string failure;
    std::string picture_failure;
    // The works live in a block of their own so that their destroyed lines are written before
    // the exit status is settled: a line that could not be written must make the run fail.
    {
        int work = ask_work_number(3);
        first_lab_t first_lab;
        second_lab_t second_lab;
        picture_t picture;

        switch (work) {
        case 1:
            first_lab.read_dots();
            first_lab.count_dots();
            first_lab.show_result();
            first_lab.show_in(picture);
            break;
        case 2:
            second_lab.read_dots();
            second_lab.find_pair();
            second_lab.show_result();
            second_lab.show_in(picture);
            break;
        default:
            console << texts::wrong_number << end_line;
            picture.answer = texts::wrong_number;
            break;
        }

        // The console is never cleared, so it is still failed now if any read so far failed.
        failure = console.read_failure();
        // The answer is known and shown: the picture is made now, before the final wait, so that
        // it can be opened while the program waits.
        if (plot != nullptr) {
            picture.input_failure = failure;
            if (!plot->write(picture)) {
                picture_failure = "dots: " + plot->error() + "\n";
            }
        }
        // The final read only keeps the console open; how it ends does not matter.
        console >> work;
    }
    console.flush();
    if (!console.write_failure().empty()) {
        // It is the line written, whatever else failed: the input fails once the output has.
        failure = console.write_failure();
    }
    std::string lines = (failure.empty() ? "" : "dots: " + failure + "\n") + picture_failure;
    return {lines.empty() ? 0 : 1, lines};
}
