#pragma once

#include <string>
#include <vector>

// The box that each run of the program under check runs in, on Linux, by bubblewrap: its own
// namespaces of processes (it sees and can signal only its own, and all of them end with it),
// mounts, network (none), IPC and users; the file system read-only, with the folders where
// dots-check's caller works and writes reports out of sight; an empty working folder of its own,
// on a file system of a bounded size, for all it writes; the folders of the program's own files
// there read-only; and a bound on its processes and threads that only its own count towards.

struct box_t {
    // How the program is started in its box, before its own command; bwrap's arguments, each
    // ended by a NUL, which it reads from descriptor 3, so that the paths they name are not on a
    // command line that the program can read. Empty where it runs with limits alone.
    std::vector<std::string> command;
    std::string arguments;
    // The programs of that command that start the program and wait for it: bwrap, and
    // dots-check itself within the box.
    std::vector<std::string> starters;
    // Where a box was wanted and cannot be had, what is missing, such as "bubblewrap (bwrap) is
    // not on the PATH".
    std::string missing;
};

// What the box is made of: the bound on its files together, and on its processes; the folders
// to keep out of its sight (the caller's working folder, the folders of the reports).
struct box_plan_t {
    long long disk_bytes = 64LL << 20;
    int processes = 64;
    std::vector<std::string> hidden;
};

// A box as planned for `program`, tried once: bwrap found on the PATH and seen to make one, with
// the folders of the program's own files bound into it read-only where they would be out of its
// sight. Where it cannot, `missing` says why and the command is empty.
box_t box_for(const box_plan_t& plan, const std::vector<std::string>& program);

// The program's command as it is given to the box: each argument that names a file or folder
// that is there, as it is seen from the caller's working folder, made absolute, since the program
// starts in a folder of its own; the program itself as the PATH finds it.
std::vector<std::string> boxed_program(const std::vector<std::string>& program);
