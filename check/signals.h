#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

// The programs started and not yet reaped, and the signals that end them with the run (POSIX): a
// signal that ends dots-check ends every program first, with what they started, and on Linux
// what they left in sessions of their own.

// The name of a signal, such as "SIGSEGV", or "signal 40".
std::string signal_name(int number);

// Makes SIGINT, SIGTERM and SIGHUP end every program started, with what they started, and then
// this process as they would, once it has written what it has (end_as_signalled), or a few
// seconds on; ignores SIGPIPE. Called once, before any other thread.
void end_programs_on_signals();

// The signal that began the run's end, once one has, else 0. From then on no program starts, and
// those running have been ended: the caller writes what it has, then calls end_as_signalled.
int signal_that_ended_the_run();

// Ends this process by that signal, as the caller of dots-check expects of it, where one came.
void end_as_signalled();

// Ends what the programs left running, on Linux even in sessions of their own, once every
// program has been stopped; the number of processes that were still running.
int end_what_programs_left();

// A program started by `start`, which returns its pid, or -1: started and entered under the
// registry's lock, so that a signal's end cannot come between them; -1, and nothing started,
// once that end has begun.
pid_t start_registered(const std::function<pid_t()>& start);

// A program reaped, no longer to be ended with the run.
void forget_program(pid_t pid);
