#pragma once

#include <string>

// What this machine and this process's limits allow (POSIX; Linux tells more).

// The path of this program, where the system tells it (Linux); else empty.
std::string own_path();

// How many processors this process may run on.
int processor_count();

// As many programs as `wanted`, or fewer, as many as can be held at once within this process's
// limit on open files.
int programs_within_the_file_limit(int wanted);

// How many programs of `processes_each` processes and threads at once may run together within
// the limit on this user's processes, besides what the user runs already and this process's own
// threads: the box bounds each program, not the sum of them, and the caller's limit counts every
// one of their processes. As many as may be wanted where there is no such limit.
int programs_within_the_process_limit(int processes_each);
