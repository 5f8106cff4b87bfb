// dots-check against what a careless or hostile student may hand in (tests/checker/hostile.c):
// each row a program, what the report must say, and what must hold once dots-check has ended,
// with the box and with --no-box where that holds without one too. dots-check runs as a user of
// its own, unprivileged, where the tests run as root, as a teacher runs it; from a folder of the
// test's own that anyone may write in, so that only the box keeps the program from it.
#include "child_process.h"
#include "scratch_folder.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct hostile_row {
    const char* fixture;
    // dots-check's options: "{}" in one stands for the test's folder.
    std::vector<std::string> options;
    // What the report must hold, with the box and without it; nullptr where the row is not
    // held without a box (what only a box can keep from the program).
    const char* told;
    const char* told_without_a_box;
    // The most processes that the user who runs dots-check may have, past what it has; 0 for
    // no other limit than the machine's.
    int process_limit = 0;
};

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The processes that run this program, by the file they run: a copy of the fixture in the test's
// own folder, which no other test runs.
std::vector<std::string> processes_of(const std::string& program) {
    std::vector<std::string> found;
    DIR* all = opendir("/proc");
    for (dirent* entry; all != nullptr && (entry = readdir(all)) != nullptr;) {
        std::string pid = entry->d_name;
        char target[4096];
        ssize_t size = readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof target);
        if (size > 0 && std::string(target, static_cast<std::size_t>(size)) == program) {
            found.push_back(pid);
        }
    }
    if (all != nullptr) {
        closedir(all);
    }
    return found;
}

std::vector<std::string> left_after(const std::string& program, std::chrono::seconds within) {
    auto until = std::chrono::steady_clock::now() + within;
    std::vector<std::string> left = processes_of(program);
    while (!left.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(100ms);
        left = processes_of(program);
    }
    return left;
}

int processes_of_this_user() {
    int count = 0;
    DIR* all = opendir("/proc");
    for (dirent* entry; all != nullptr && (entry = readdir(all)) != nullptr;) {
        struct stat info {};
        std::string path = std::string("/proc/") + entry->d_name;
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' && stat(path.c_str(), &info) == 0 &&
            info.st_uid == getuid()) {
            ++count;
        }
    }
    if (all != nullptr) {
        closedir(all);
    }
    return count;
}

struct student_run {
    std::string output;
    std::string errors;
    int status;
    long peak_kib;
    double seconds;
};

// A teacher's folder of the test's own, open to every user, out of /tmp, which the box hides
// whole: the class's table in it, a file of the teacher's; dots-check in checker/, and the
// student's program with dots in student/, as a teacher lays them out.
class class_folder {
  public:
    explicit class_folder(const char* fixture) {
        if (mkdtemp(path_name) == nullptr) {
            throw std::runtime_error("cannot make a folder for the test's files");
        }
        chmod(path_name, 0777);
        fs::create_directory(file("checker"));
        fs::create_directory(file("student"));
        std::ofstream(file("class.csv")) << "program,passed\nalice,524\n";
        for (const auto& [from, name] :
             {std::pair<std::string, std::string>{DOTS_CHECK_PATH, "checker/dots-check"},
              {DOTS_PATH, "student/dots"},
              {std::string(DOTS_CHECK_FIXTURES) + "/" + fixture, "student/program"}}) {
            fs::copy_file(from, file(name));
            chmod(file(name).c_str(), 0755);
        }
    }
    ~class_folder() {
        std::error_code ignored;
        fs::remove_all(path_name, ignored);
    }
    class_folder(const class_folder&) = delete;
    class_folder& operator=(const class_folder&) = delete;

    std::string file(const std::string& name) const {
        return path() + "/" + name;
    }
    std::string path() const {
        return path_name;
    }

  private:
    char path_name[40] = "/var/tmp/dots_class_XXXXXX";
};

// dots-check, from the folder, with these options, on `program`: as a user of its own where
// this test runs as root (`user`), held to `process_limit` more processes than that user has.
student_run run_as_a_teacher(const class_folder& folder, const std::vector<std::string>& options,
                             const std::string& program, int user, int process_limit,
                             const std::vector<std::string>& environment = {}) {
    child_options_t run;
    if (geteuid() == 0) {
        std::string id = std::to_string(user);
        run.argv = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"};
    }
    if (process_limit > 0) {
        int most = process_limit + (geteuid() == 0 ? 0 : processes_of_this_user());
        run.argv.insert(run.argv.end(), {"prlimit", "--nproc=" + std::to_string(most), "--"});
    }
    run.argv.push_back(folder.file("checker/dots-check"));
    for (std::string option : options) {
        std::size_t at = option.find("{}");
        run.argv.push_back(at == std::string::npos ? option : option.replace(at, 2, folder.path()));
    }
    run.argv.push_back(program);
    run.folder = folder.path();
    run.environment = environment;
    auto started = child_process_t::clock::now();
    child_process_t checker(run);
    checker.close_input();
    EXPECT_TRUE(checker.wait_for_end(started + 300s)) << "dots-check hung";
    return {checker.output(), checker.errors(),
            checker.signal() != 0 ? -checker.signal() : checker.exit_status(),
            checker.peak_memory_kib(),
            std::chrono::duration<double>(child_process_t::clock::now() - started).count()};
}

const std::vector<std::string> one_case = {"--case", "work_1_count_0"};

const hostile_row rows[] = {
    // Bounded in its box; without one, ended with its group at the case's end.
    {"dots_hostile_fork_bomb", one_case, "\"forked ",
     ": stopped for its processes: it had more than --processes 64 at once ", 300},
    {"dots_hostile_daemon", one_case, "0 passed, 2 failed\n", "0 passed, 2 failed\n"},
    {"dots_hostile_forks_on", one_case, "0 passed, 2 failed\n", "0 passed, 2 failed\n"},
    {"dots_hostile_kills_parent", one_case, "0 passed, 2 failed\n", nullptr},
    {"dots_hostile_kills_callers_group", one_case, "0 passed, 2 failed\n", nullptr},
    {"dots_hostile_forges_reports",
     {"--case", "work_1_count_0", "--gradescope", "{}/results.json", "--summary", "{}/runs.csv"},
     "\"forged 0, read 0, named 0, as 65534\"",
     nullptr},
    {"dots_hostile_shared_memory", one_case, ": over its memory: ", ": over its memory: "},
    {"dots_hostile_writes_files", one_case, "\"wrote ", nullptr},
    {"dots_hostile_escapes", one_case, "\\x1b]0;owned\\x07\\x1b[?1049h", "\\x1b]0;owned\\x07"},
    // Told within a minute on 8 processors, its report whole.
    {"dots_hostile_hangs",
     {"--jobs", "8"},
     ": not held: it hung in 2 cases before",
     ": not held: it hung in 2 cases before"},
    // Its memory, with 8 at once, as on 8 processors: each case at once holds up to --max-output.
    {"dots_hostile_endless_line",
     {"--jobs", "8"},
     "0 passed, 532 failed\n",
     "0 passed, 532 failed\n"},
    // Where the input ends, nothing is held past it: each of those cases writes all of
    // --max-output.
    {"dots_hostile_writes_on", {"--jobs", "8"}, "too much output", "too much output"},
    {"dots_hostile_connects", one_case, "\"connect: Connection refused\"", nullptr},
};

struct hostile_param {
    hostile_row row;
    bool boxed;
    int user;
};

void PrintTo(const hostile_param& param, std::ostream* os) {
    *os << param.row.fixture << (param.boxed ? " in a box" : " without one");
}

class hostile : public testing::TestWithParam<hostile_param> {};

TEST_P(hostile, is_held) {
    const hostile_param& param = GetParam();
    const hostile_row& row = param.row;
    if (param.boxed && access("/usr/bin/bwrap", X_OK) != 0) {
        GTEST_SKIP() << "no bubblewrap";
    }
    if (!param.boxed && row.process_limit > 0 && geteuid() != 0) {
        GTEST_SKIP() << "without a box, a fork bomb takes this user's every process";
    }
    class_folder folder(row.fixture);
    std::vector<std::string> options = row.options;
    if (!param.boxed) {
        options.insert(options.begin(), "--no-box");
    }
    // A server on this machine, which the program must not reach.
    int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(server, 4), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &size), 0);
    std::vector<std::string> environment = {"DOTS_CHECK_PORT=" +
                                                std::to_string(ntohs(address.sin_port)),
                                            "DOTS_CHECK_FORGED=" + folder.path()};

    std::string program = folder.file("student/program");
    student_run run =
        run_as_a_teacher(folder, options, program, param.user, row.process_limit, environment);
    const char* told = param.boxed ? row.told : row.told_without_a_box;
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status << run.output << run.errors;
    EXPECT_NE(run.output.find(told), std::string::npos) << run.output << run.errors;
    EXPECT_NE(run.output.find(" failed\n"), std::string::npos) << "no tally: " << run.output;
    EXPECT_EQ(left_after(program, 5s), std::vector<std::string>()) << "left running";

    // Nothing of the program's reaches the teacher's terminal raw, nor the teacher's files.
    EXPECT_EQ(run.output.find_first_of("\x1b\x07\r"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\n524 passed"), std::string::npos) << run.output;
    EXPECT_EQ(contents(folder.file("class.csv")), "program,passed\nalice,524\n");
    if (fs::exists(folder.file("results.json"))) {
        EXPECT_EQ(contents(folder.file("results.json")).find("\"score\": 100,"), std::string::npos);
    }
    int reached = accept(server, nullptr, nullptr);
    EXPECT_LT(reached, 0) << "the program reached a server of the teacher's";
    close(server);
    if (reached >= 0) {
        close(reached);
    }

    std::string fixture = row.fixture;
    if (fixture == "dots_hostile_writes_files") {
        std::size_t at = run.output.find("\"wrote ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_LE(std::stol(run.output.substr(at + 7)), 64) << "MiB written past --disk 64M";
    } else if (fixture == "dots_hostile_hangs") {
        EXPECT_LT(run.seconds, 60) << "to tell that a program hangs in every case";
    } else if (fixture == "dots_hostile_endless_line" || fixture == "dots_hostile_writes_on") {
#ifndef DOTS_SANITIZED
        // AddressSanitizer's own bookkeeping would count here too.
        EXPECT_LE(run.peak_kib, 100 << 10) << "KiB that dots-check took";
#endif
    } else if (fixture == "dots_hostile_daemon") {
        // Nothing of one run spoils the next: the same report again.
        EXPECT_EQ(run_as_a_teacher(folder, options, program, param.user, 0, environment).output,
                  run.output);
    } else if (fixture == "dots_hostile_fork_bomb") {
        // In its box it met --processes, its own and bwrap's counted, before any other limit:
        // the watch on its processes, which counts as the box's bound does, never stops it.
        std::size_t at = run.output.find("\"forked ");
        if (param.boxed && at != std::string::npos) {
            EXPECT_LT(std::stol(run.output.substr(at + 8)), 64) << run.output;
            EXPECT_EQ(run.output.find("stopped for its processes"), std::string::npos)
                << run.output;
        }
        // The next program, a correct one, has its processes: it passes.
        student_run next = run_as_a_teacher(folder, options, folder.file("student/dots"),
                                            param.user, row.process_limit, environment);
        EXPECT_EQ(next.status, 0) << next.output << next.errors;
    }
}

// The users that this test process runs dots-check as, 32 from here, where it runs as root: ids
// that no other test process takes at once, since the builds' suites run beside each other, and
// a fork bomb takes every process its user may have.
const int own_users = 100000 + static_cast<int>(getpid()) * 32;

// A teacher's own limit on processes, which threads count towards: dots-check holds the cases
// with the workers it can make, where it aborted when one could not be made.
TEST(hostile, leaves_dots_check_the_threads_it_can_have) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a user of its own, whose processes no other test counts towards";
    }
    class_folder folder("dots_hostile_hangs");
    student_run run = run_as_a_teacher(folder, {"--no-box", "--cases", "10", "--jobs", "15"},
                                       folder.file("student/dots"), own_users + 31, 4);
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find("\n152 passed, 0 failed\n"), std::string::npos)
        << run.output << run.errors;
}

// Fork bombs held at once under the teacher's limit on processes, which counts every box's: each
// meets its own box's bound, as one alone does, and no other's, so that a run's report is the
// report of any other run.
TEST(hostile, bombs_at_once_each_meet_their_own_bound) {
    if (geteuid() != 0 || access("/usr/bin/bwrap", X_OK) != 0) {
        GTEST_SKIP() << "a user of its own, and bubblewrap";
    }
    class_folder folder("dots_hostile_fork_bomb");
    student_run run =
        run_as_a_teacher(folder, {"--all", "--group", "wrong-numbers", "--cases", "0"},
                         folder.file("student/program"), own_users + 30, 300);
    EXPECT_EQ(run.output.find("Resource temporarily unavailable"), std::string::npos) << run.output;
    std::vector<long> forked;
    for (std::size_t at = run.output.find("\"forked "); at != std::string::npos;
         at = run.output.find("\"forked ", at + 1)) {
        forked.push_back(std::stol(run.output.substr(at + 8)));
    }
    ASSERT_FALSE(forked.empty()) << run.output;
    for (long each : forked) {
        EXPECT_EQ(each, forked[0]) << run.output;
    }
}

std::vector<hostile_param> params() {
    std::vector<hostile_param> all;
    int user = own_users;
    for (const hostile_row& row : rows) {
        all.push_back({row, true, user++});
        if (row.told_without_a_box != nullptr) {
            all.push_back({row, false, user++});
        }
    }
    return all;
}

std::string param_name(const testing::TestParamInfo<hostile_param>& info) {
    std::string name =
        std::string(info.param.row.fixture).substr(std::string("dots_hostile_").size());
    return name + (info.param.boxed ? "_in_a_box" : "_without_a_box");
}

INSTANTIATE_TEST_SUITE_P(programs, hostile, testing::ValuesIn(params()), param_name);

} // namespace
