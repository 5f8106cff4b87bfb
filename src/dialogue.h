#pragma once

#include <string>

class picture_file_t;

// The dialogue of dots, whole: the program's own run holds it on standard input and output, and
// dots-check holds it on a console of its own, to know what dots writes for the same entries.

// Asks for the work number until it is 1 or 2, at most `attempts` times, and returns the value
// read last. A failed read counts as an attempt too, so ended input cannot keep it asking.
int ask_work_number(int attempts);

// How a run of the dialogue ended: its exit status, and the lines that standard error is to be
// told, each "dots: " and why, or none.
struct dialogue_end_t {
    int status;
    std::string errors;
};

// The whole dialogue on the console, and its picture into `plot` if there is one.
dialogue_end_t hold_dialogue(picture_file_t* plot);
