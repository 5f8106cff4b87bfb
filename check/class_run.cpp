#include "class_run.h"

#include "child_process.h"
#include "class_report.h"
#include "class_results.h"
#include "files.h"
#include "languages.h"
#include "report_parts.h"
#include "run.h"
#include "signals.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The folder of dots-check's own files in a submission's folder.
constexpr char own_folder[] = "dots-check";

bool read_file(const fs::path& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream all;
    all << file.rdbuf();
    text = all.str();
    return static_cast<bool>(file);
}

// A file of the submission's own: a link is not followed, since one to a file of the teacher's
// would have it copied, built and shown in the report.
bool plain_file(const fs::path& path) {
    std::error_code unknown;
    return fs::is_regular_file(fs::symlink_status(path, unknown));
}

// The folders directly under the class's, by name, but hidden ones.
std::vector<std::string> submission_names(const fs::path& folder, std::error_code& failed) {
    std::vector<std::string> names;
    for (fs::directory_iterator each(folder, failed), end; !failed && each != end;
         each.increment(failed)) {
        std::string name = each->path().filename().string();
        std::error_code unknown;
        if (name[0] != '.' && fs::is_directory(each->path(), unknown)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the results depend on, besides the submission's files: dots-check's version and every
// option that changes what a program is held to, or how.
std::string options_text(const request_t& request) {
    std::ostringstream text;
    text << DOTS_VERSION << '\n'
         << request.seed << ' ' << request.generated << ' ' << request.box << ' ' << request.disk
         << ' ' << request.settings.wait << ' ' << request.settings.timeout << ' '
         << request.settings.memory << ' ' << request.settings.processes << ' '
         << request.settings.max_output << ' ' << request.settings.crlf << ' ' << request.page
         << '\n';
    for (group_t group : request.groups) {
        text << "group " << name_of(group) << '\n';
    }
    for (group_t group : request.skipped) {
        text << "skip " << name_of(group) << '\n';
    }
    for (console_kind console : request.consoles) {
        text << "console " << static_cast<int>(console) << '\n';
    }
    return text.str();
}

// The submission's files, each by its path and what it holds, but dots-check's own folder.
std::string files_text(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code unknown;
    for (fs::recursive_directory_iterator each(folder, unknown), end; !unknown && each != end;
         each.increment(unknown)) {
        std::string relative = fs::relative(each->path(), folder, unknown).generic_string();
        if (relative == own_folder) {
            each.disable_recursion_pending();
        } else if (plain_file(each->path())) {
            files.push_back(relative);
        }
    }
    std::sort(files.begin(), files.end());
    std::string text;
    for (const std::string& file : files) {
        std::string bytes;
        read_file(folder / file, bytes);
        text += file + '\n' + digest_of(bytes) + '\n';
    }
    return text;
}

// A submission to grade: where it is, the row of the table it was found by, and the submission
// as the results will hold it.
struct entrant_t {
    fs::path folder;
    const language_t* language = nullptr;
    submission_t submission;
    // Whether its folder holds results, and whether they are to be made afresh: none are there,
    // or something they depend on has changed.
    bool has_results = false;
    bool fresh = false;
    submission_t kept;
};

// The build's command run in `build`, its messages kept: true where it ended with status 0.
bool built(const language_t& language, const fs::path& build, std::string& messages) {
    child_options_t options;
    options.argv = language.build;
    options.folder = build.string();
    options.limits = {300, 0, 1LL << 30, true, 0};
    options.output_limit = 1 << 20;
    options.errors_limit = 1 << 20;
    child_process_t compiler(options);
    if (!compiler.start_error().empty()) {
        messages = language.build[0] + ": " + compiler.start_error() + "\n";
        return false;
    }
    compiler.close_input();
    bool ended = compiler.wait_for_end(child_process_t::clock::now() + std::chrono::minutes(10));
    messages = compiler.output() + compiler.errors();
    return ended && compiler.exit_status() == 0;
}

// The submission's files copied into a folder of their own and built there, where its row has
// a build: the report of one that does not build is the build's first lines.
void build(entrant_t& entrant) {
    submission_t& submission = entrant.submission;
    fs::path own = entrant.folder / own_folder;
    fs::path build = own / "program";
    std::error_code failed;
    fs::remove_all(build, failed);
    fs::create_directories(build, failed);
    for (fs::directory_iterator each(entrant.folder, failed), end; !failed && each != end;
         each.increment(failed)) {
        std::error_code unknown;
        if (plain_file(each->path())) {
            fs::copy_file(each->path(), build / each->path().filename(), unknown);
        }
    }
    if (failed || entrant.language->build.empty()) {
        submission.not_graded = failed ? "cannot be copied: " + failed.message() : "";
        return;
    }
    std::string messages;
    if (!built(*entrant.language, build, messages)) {
        submission.not_graded = "does not build: " + spaced(entrant.language->build);
        std::istringstream lines(messages);
        std::string report = submission.name + ": " + submission.not_graded + "\n";
        std::string line;
        for (int k = 0; k < 40 && std::getline(lines, line); ++k) {
            report += line + "\n";
        }
        submission.report = report;
    }
    write_file((own / "build.txt").string(), messages);
}

// The run's command, each word that names what the build folder holds made absolute, as the
// program starts in a folder of its own.
std::vector<std::string> program_of(const entrant_t& entrant) {
    fs::path build = fs::absolute(entrant.folder / own_folder / "program");
    std::vector<std::string> program;
    for (const std::string& word : entrant.language->run) {
        std::error_code unknown;
        bool there = word == "." || fs::exists(build / word, unknown);
        program.push_back(there ? (build / word).lexically_normal().string() : word);
    }
    return program;
}

// Each submission found, with the results its folder holds, and whether they are to be made
// afresh.
void entrants_of(const request_t& request, const std::vector<language_t>& languages,
                 const std::vector<std::string>& names, std::vector<entrant_t>& entrants) {
    fs::path folder = request.class_folder;
    std::string options = options_text(request);
    for (const std::string& name : names) {
        entrant_t entrant;
        entrant.folder = folder / name;
        entrant.submission.name = name;
        for (const language_t& language : languages) {
            if (entrant.language == nullptr && plain_file(entrant.folder / language.file)) {
                entrant.language = &language;
            }
        }
        std::string row = entrant.language == nullptr
                              ? std::string("none")
                              : entrant.language->file + "\n" + spaced(entrant.language->build) +
                                    "\n" + spaced(entrant.language->run);
        std::string fingerprint = digest_of(options + row + "\n" + files_text(entrant.folder));
        std::string text;
        entrant.has_results = read_file(entrant.folder / own_folder / "results", text) &&
                              results_from(text, entrant.kept) && entrant.kept.name == name;
        entrant.fresh = !entrant.has_results || entrant.kept.fingerprint != fingerprint;
        entrant.submission.fingerprint = fingerprint;
        entrant.submission.program = entrant.language == nullptr ? "" : entrant.language->file;
        entrants.push_back(entrant);
    }
}

// The submissions to grade afresh, built at once, as many at a time as the run has jobs, each
// then held with every job: their results and reports written into their folders.
bool grade(const request_t& request, std::vector<entrant_t*>& fresh) {
    std::mutex lock;
    std::size_t next = 0;
    auto work = [&] {
        for (;;) {
            entrant_t* entrant = nullptr;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (next == fresh.size()) {
                    return;
                }
                entrant = fresh[next++];
            }
            if (entrant->submission.not_graded.empty()) {
                build(*entrant);
            }
        }
    };
    std::vector<std::thread> builders;
    for (int k = 0; k < request.jobs && k < static_cast<int>(fresh.size()); ++k) {
        builders.emplace_back(work);
    }
    for (std::thread& builder : builders) {
        builder.join();
    }
    bool written = true;
    for (entrant_t* entrant : fresh) {
        submission_t& submission = entrant->submission;
        if (submission.not_graded.empty()) {
            request_t one = request;
            one.program = program_of(*entrant);
            one.class_folder = request.class_folder;
            if (run_checks(one, &submission) == 2) {
                submission.not_graded = "cannot be run: " + spaced(entrant->language->run);
            }
        }
        // Once a signal has begun the run's end, what was held is no grade: nothing is kept of
        // it, so that the next run grades it whole.
        if (signal_that_ended_the_run() != 0) {
            return false;
        }
        fs::path own = entrant->folder / own_folder;
        std::error_code unknown;
        fs::create_directories(own, unknown);
        written = write_file((own / "report.txt").string(), submission.report) &&
                  write_file((own / "results").string(), results_text(submission)) && written;
    }
    return written;
}

// The usual table of languages, with the teacher's rows where --languages names them; false,
// having said why, where that file is not such a table.
bool languages_of(const request_t& request, std::vector<language_t>& languages) {
    languages = usual_languages();
    if (request.languages.empty()) {
        return true;
    }
    std::string text;
    std::string why;
    if (!read_file(request.languages, text) || !languages_from(text, languages, why)) {
        std::cerr << "dots-check: cannot read the languages of '" << request.languages << "'"
                  << (why.empty() ? "" : ": not a row: " + why) << "\n";
        return false;
    }
    return true;
}

// The submissions to grade afresh: those asked for whose results are not as they would be. The
// others take what their folders hold: a merge takes what each task graded, as it graded it.
std::vector<entrant_t*> to_grade(const request_t& request, std::vector<entrant_t>& entrants) {
    std::vector<entrant_t*> fresh;
    for (entrant_t& entrant : entrants) {
        bool chosen = request.only.empty() || entrant.submission.name == request.only;
        if (request.merge || !chosen || !entrant.fresh) {
            entrant.submission = entrant.has_results ? entrant.kept : entrant.submission;
            entrant.submission.not_graded =
                entrant.has_results ? entrant.submission.not_graded : "not graded yet";
            continue;
        }
        if (entrant.language == nullptr) {
            entrant.submission.not_graded = "no program: none of its files is one the table names";
            entrant.submission.report =
                entrant.submission.name + ": " + entrant.submission.not_graded + "\n";
        }
        fresh.push_back(&entrant);
    }
    return fresh;
}

// The class's table and page, titled by its folder's name.
bool write_class(const fs::path& folder, const std::vector<submission_t>& submissions) {
    fs::path whole = fs::absolute(folder).lexically_normal();
    std::string title =
        "dots-check: " +
        (whole.has_filename() ? whole.filename() : whole.parent_path().filename()).string();
    bool table = write_file((folder / "class.csv").string(), class_table(submissions));
    return write_file((folder / "class.html").string(), class_page(submissions, title)) && table;
}

} // namespace

int grade_class(const request_t& request) {
    std::vector<language_t> languages;
    if (!languages_of(request, languages)) {
        return 2;
    }
    std::error_code failed;
    std::vector<std::string> names = submission_names(request.class_folder, failed);
    if (failed) {
        std::cerr << "dots-check: cannot read the class '" << request.class_folder
                  << "': " << failed.message() << "\n";
        return 2;
    }
    if (!request.only.empty() &&
        std::find(names.begin(), names.end(), request.only) == names.end()) {
        std::cerr << "dots-check: no submission '" << request.only << "' in '"
                  << request.class_folder << "'\n";
        return 2;
    }
    std::vector<entrant_t> entrants;
    entrants_of(request, languages, names, entrants);
    // Each one's place stays put from here: the grading holds pointers to them.
    std::vector<entrant_t*> fresh = to_grade(request, entrants);
    bool written = grade(request, fresh);
    if (signal_that_ended_the_run() != 0) {
        return 2; // the caller ends by the signal, with no table of a class half graded
    }
    std::vector<submission_t> submissions;
    bool all_passed = true;
    for (const entrant_t& entrant : entrants) {
        bool chosen = request.only.empty() || entrant.submission.name == request.only;
        submissions.push_back(entrant.submission);
        all_passed =
            all_passed &&
            (!chosen || (entrant.submission.not_graded.empty() && entrant.submission.failed == 0));
    }
    if (request.only.empty()) {
        written = write_class(request.class_folder, submissions) && written;
    }
    if (!written) {
        return 2;
    }
    return all_passed ? 0 : 1;
}
