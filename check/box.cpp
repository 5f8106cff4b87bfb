#include "box.h"

#include "child_process.h"
#include "machine.h"
#include "process_start.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The program's working folder in its box: the one folder it may write in, on a file system
// of its own.
const char work_folder[] = "/tmp";

bool under(const fs::path& path, const fs::path& folder) {
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// Whether a folder may be hidden: not the root, nor a folder of the system's that programs run
// from, which a caller working there would otherwise take from every program.
bool may_hide(const fs::path& folder) {
    if (std::distance(folder.begin(), folder.end()) < 3) { // "/", "home", "teacher"
        return false;
    }
    for (const char* system : {"/usr", "/etc", "/bin", "/sbin", "/lib", "/lib32", "/lib64",
                               "/libx32", "/opt", "/proc", "/dev", "/sys", "/nix"}) {
        if (under(folder, system)) {
            return false;
        }
    }
    return !under(folder, work_folder);
}

void add(std::string& arguments, std::initializer_list<std::string> words) {
    for (const std::string& word : words) {
        arguments += word;
        arguments += '\0';
    }
}

// The folder of an argument's file, or the folder it names, where it names one that is there.
fs::path folder_of(const std::string& argument) {
    std::error_code unknown;
    fs::path path = fs::absolute(argument, unknown).lexically_normal();
    if (unknown || !fs::exists(path, unknown)) {
        return {};
    }
    return fs::is_directory(path, unknown) ? path : path.parent_path();
}

// The folders hidden, each under an empty file system of its own, and those bound back
// read-only: each mounted after those above it, so that a folder hidden within one bound stays
// hidden, and one bound within one hidden is seen. What the program can write is then its working
// folder alone: /dev's own files, and the folders hidden, are read-only too.
void add_mounts(std::string& arguments, const box_plan_t& plan,
                const std::vector<std::string>& program, const std::string& self) {
    struct mount_t {
        fs::path folder;
        bool bound;
    };
    std::vector<mount_t> mounts;
    for (const std::string& each : plan.hidden) {
        std::error_code unknown;
        fs::path folder = fs::weakly_canonical(fs::absolute(each, unknown), unknown);
        if (!unknown && may_hide(folder) && fs::is_directory(folder, unknown)) {
            mounts.push_back({folder, false});
        }
    }
    std::vector<std::string> bound = boxed_program(program);
    bound.push_back(self);
    for (const std::string& argument : bound) {
        fs::path folder = folder_of(argument);
        if (!folder.empty()) {
            mounts.push_back({folder, true});
        }
    }
    auto depth = [](const fs::path& folder) { return std::distance(folder.begin(), folder.end()); };
    std::stable_sort(mounts.begin(), mounts.end(), [&](const mount_t& a, const mount_t& b) {
        return depth(a.folder) < depth(b.folder) ||
               (depth(a.folder) == depth(b.folder) && !a.bound && b.bound);
    });
    std::vector<fs::path> hidden;
    for (const mount_t& mount : mounts) {
        if (mount.bound) {
            add(arguments, {"--ro-bind", mount.folder.string(), mount.folder.string()});
        } else {
            add(arguments, {"--size", "4096", "--tmpfs", mount.folder.string()});
            hidden.push_back(mount.folder);
        }
    }
    add(arguments, {"--remount-ro", "/dev"});
    for (const fs::path& folder : hidden) {
        add(arguments, {"--remount-ro", folder.string()});
    }
}

// Whether the box can be made here: tried once, as the program will be started. Where not,
// `missing` says why.
bool made_here(box_t& box) {
    std::string why;
    child_options_t trial;
    trial.argv = box.command;
    trial.argv.push_back(program_path("true", why));
    trial.descriptor_3_text = box.arguments;
    std::string told;
    bool made = false;
    try {
        child_process_t tried(trial);
        made = tried.start_error().empty() &&
               tried.wait_for_end(child_process_t::clock::now() + std::chrono::seconds(10)) &&
               tried.exit_status() == 0;
        told = tried.start_error().empty() ? tried.errors() : tried.start_error();
    } catch (const std::exception& error) {
        told = error.what();
    }
    if (!made) {
        told = told.substr(0, told.find('\n'));
        box.missing = "bubblewrap cannot make a box here" + (told.empty() ? "" : ": " + told);
    }
    return made;
}

} // namespace

std::vector<std::string> boxed_program(const std::vector<std::string>& program) {
    std::vector<std::string> boxed;
    for (std::size_t k = 0; k < program.size(); ++k) {
        std::string why;
        std::string found = k == 0 ? program_path(program[0], why) : program[k];
        std::error_code unknown;
        fs::path path = fs::absolute(found, unknown).lexically_normal();
        bool there = !found.empty() && !unknown && fs::exists(path, unknown);
        boxed.push_back(there ? path.string() : program[k]);
    }
    return boxed;
}

box_t box_for(const box_plan_t& plan, const std::vector<std::string>& program) {
    box_t box;
    std::string why;
    std::string bwrap = program_path("bwrap", why);
    if (bwrap.empty()) {
        box.missing = "bubblewrap (bwrap) is not on the PATH";
        return box;
    }
    // Within the box, dots-check itself starts the program: it sets the bound on processes
    // there, where only the box's own count towards it, as they do in the namespace of users
    // that bwrap makes; and it runs the program as execve does, a file that is no program
    // refused, where bwrap would give it to the shell.
    std::string self = own_path();
    if (self.empty()) {
        box.missing = "dots-check cannot find its own program";
        return box;
    }
    std::string arguments;
    // Every namespace bwrap makes, users' too, where the program is nobody, whoever runs
    // dots-check; and nothing left running once it has gone.
    add(arguments,
        {"--unshare-all", "--unshare-user", "--uid", "65534", "--gid", "65534", "--die-with-parent",
         "--ro-bind", "/", "/", "--dev", "/dev", "--proc", "/proc"});
    add(arguments, {"--size", std::to_string(plan.disk_bytes), "--tmpfs", work_folder});
    add_mounts(arguments, plan, program, self);
    box.command = {bwrap, "--args", "3", "--", self, "--in-box", std::to_string(plan.processes),
                   "--"};
    std::error_code unknown;
    box.starters = {fs::canonical(bwrap, unknown).string(), self};
    add(arguments, {"--chdir", work_folder, "--setenv", "TMPDIR", work_folder});
    box.arguments = arguments;

    if (!made_here(box)) {
        box.starters.clear();
        box.command.clear();
        box.arguments.clear();
    }
    return box;
}
