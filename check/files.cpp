/*
 * Writes a run's output files and saved cases, telling each failure on standard error and
 * returning false at the first. The report paths can be tried ahead with report_files_writable and
 * are written by write_report_files; both take an empty path as a report not asked for. Text goes
 * out through write_file, for reports and cases alike.
 */
#include "files.h"

#include "groups.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <system_error>

namespace {

// Returns false every time, so a caller reports and fails in one statement; errno must still hold
// the failed call's error.
bool cannot_write(const std::string& path) {
    std::cerr << "dots-check: cannot write '" << path << "': " << std::strerror(errno) << "\n";
    return false;
}

bool writable(const std::string& path) {
    std::error_code unknown;
    bool there = std::filesystem::exists(path, unknown);
    // Append mode makes a missing file but keeps an existing one's bytes, so `there` has to be
    // taken before this.
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) {
        return cannot_write(path);
    }
    file.close();
    if (!there) {
        static_cast<void>(std::remove(path.c_str()));
    }
    return true;
}

} // namespace

bool write_file(const std::string& path, const std::string& text, std::ios::openmode mode) {
    std::ofstream file(path, std::ios::binary | std::ios::out | mode);
    file << text;
    // Closing flushes buffered text, so a full disk may show only here: the stream is tested
    // afterwards.
    file.close();
    return file ? true : cannot_write(path);
}

bool report_files_writable(const request_t& request) {
    for (const std::string& path : {request.junit, request.gradescope, request.summary}) {
        if (!path.empty() && !writable(path)) {
            return false;
        }
    }
    return true;
}

bool save_cases(const std::string& folder, const std::vector<case_t>& cases,
                const std::vector<expected_t>& expected) {
    const std::string apart = folder + "/held-to-the-failure";
    // The outer folder comes first, as mkdir makes one level at a time.
    for (const std::string& made : {folder, apart}) {
        if (mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) {
            std::cerr << "dots-check: cannot make the folder '" << made
                      << "': " << std::strerror(errno) << "\n";
            return false;
        }
    }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::string input;
        for (const std::string& entry : cases[k].entries) {
            input += entry + "\n";
        }
        bool whole = !matched_only_up_to_the_failure(cases[k].group);
        std::string stem = (whole ? folder : apart) + "/" + cases[k].name;
        // expected[k] must belong to cases[k]: with output "abcdef" and to_match 4, a case kept
        // apart saves "abcd".
        std::string answer =
            whole ? expected[k].output : expected[k].output.substr(0, expected[k].to_match);
        if (!write_file(stem + ".in", input) ||
            !write_file(stem + (whole ? ".ans" : ".head"), answer)) {
            return false;
        }
    }
    return true;
}

bool write_report_files(const request_t& request, const report_files_t& reports) {
    if (!request.junit.empty() && !write_file(request.junit, reports.junit)) {
        return false;
    }
    if (!request.gradescope.empty() && !write_file(request.gradescope, reports.gradescope)) {
        return false;
    }
    if (request.summary.empty()) {
        return true;
    }
    // Settled before the write, since opening for append would make the file.
    std::error_code unknown;
    bool fresh = !std::filesystem::exists(request.summary, unknown) ||
                 std::filesystem::file_size(request.summary, unknown) == 0;
    return write_file(request.summary, (fresh ? reports.summary_header : "") + reports.summary_row,
                      std::ios::app);
}
