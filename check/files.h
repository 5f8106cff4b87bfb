#pragma once

#include "cases.h"
#include "expected.h"
#include "request.h"

#include <ios>
#include <string>
#include <vector>

// The files a run writes. Where one cannot be written, the run says so once on standard error,
// "dots-check: cannot write 'PATH': WHY", and the caller's status is 2.

// The file at `path` with `text` in it: written anew, or with `text` added at its end.
bool write_file(const std::string& path, const std::string& text,
                std::ios::openmode mode = std::ios::trunc);

// Whether each report's file that the request names can be written: tried before any case is
// held, so that a run of minutes is not lost to a file that cannot be. A file tried keeps what it
// holds, and one that the try made is removed again.
bool report_files_writable(const request_t& request);

// Each case as a judge that compares whole outputs takes it: NAME.in and NAME.ans. A case held
// only up to where its input ends or fails has no whole answer that a right program must give,
// so it goes apart, into held-to-the-failure/, with NAME.head: what dots writes up to there,
// which such a program's output begins with.
bool save_cases(const std::string& folder, const std::vector<case_t>& cases,
                const std::vector<expected_t>& expected);

// The reports for other tools, as the request names their files: JUnit's and Gradescope's
// written anew, the summary's row added to its table, with the header first where the table is
// new or empty.
struct report_files_t {
    std::string junit;
    std::string gradescope;
    std::string summary_header;
    std::string summary_row;
};
bool write_report_files(const request_t& request, const report_files_t& reports);
