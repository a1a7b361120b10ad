// proc: running outside programs. Always an argument vector, never a shell; the program is
// found by absolute path or in the configured tools folder, never in the current folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::proc {

struct Options {
    std::string workDir; // CP1251 program path; empty: the start folder
    bool hidden = true;  // no window of its own (always so on Linux; kept for callers)
    bool wait = true;    // wait for the program to end
    int timeoutMs = -1;  // with wait: give up (and end the program) after this; -1 forever
    // With a timeout: end the program (and what it started) when the time is up. Callers
    // whose contract is "wait at most so long, then let it run on" clear this.
    bool killOnTimeout = true;
};

struct Result {
    bool started = false; // false: the program could not be started (see error)
    bool timedOut = false;
    int exitCode = -1;  // the program's exit status; 128 + signal when a signal ended it
    uint32_t error = 0; // Win32-style code when not started
};

// Keeps the memory of this process (passwords and keys pass through it) out of core dumps and
// away from the user's other processes: no core file is written (RLIMIT_CORE 0), and the
// process is not dumpable, so its memory cannot be read through /proc or by a debugger
// attaching later. The program and its tools call it first thing.
void keepMemoryPrivate();

// argv[0] is the program (CP1251 path); each argument goes to the program as it is.
Result run(const std::vector<std::string>& argv, const Options& options = {});
// Starts a program that goes on by itself; false when it could not be started.
bool startDetached(const std::vector<std::string>& argv, std::string_view workDir = {});

// Splits a Windows-style command line into arguments (quotes group, backslash-quote rules
// of the C runtime). Templates are split first and each argument expanded on its own.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// A command-line template made into an argument vector: the template is split first and
// each argument is then expanded on its own, so a value put in by the expander (a received
// file's name with blanks, quotes or "$(...)") stays inside the one argument it belongs to.
using ArgExpander = std::function<std::string(std::string_view argument)>;
std::vector<std::string> argvFromTemplate(std::string_view commandTemplate,
                                          const ArgExpander& expand);

// Where a program named without a folder is looked for (POSIX folders). The default is the
// absolute folders of PATH at start-up; relative entries (the current folder) never count.
void setSearchPath(std::vector<std::string> posixFolders);
std::vector<std::string> searchPath();
// The POSIX path of the program argv[0] names; empty when there is no such executable file.
std::string resolveProgram(std::string_view program);

} // namespace tq::proc
