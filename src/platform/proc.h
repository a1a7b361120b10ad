// proc: running outside programs. Always an argument vector, never a shell; the program is
// found by absolute path or in the configured tools folder, never in the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::proc {

struct Options {
    std::string workDir;   // CP1251 program path; empty: the start folder
    bool hidden = true;    // no window of its own (always so on Linux; kept for callers)
    bool wait = true;      // wait for the program to end
    int timeoutMs = -1;    // with wait: give up (and end the program) after this; -1 forever
};

struct Result {
    bool started = false;  // false: the program could not be started (see error)
    bool timedOut = false;
    int exitCode = -1;
    uint32_t error = 0;    // Win32-style code when not started
};

// argv[0] is the program (CP1251 path); each argument goes to the program as it is.
Result run(const std::vector<std::string>& argv, const Options& options = {});
// Starts a program that goes on by itself; false when it could not be started.
bool startDetached(const std::vector<std::string>& argv, std::string_view workDir = {});

// Splits a Windows-style command line into arguments (quotes group, backslash-quote rules
// of the C runtime). Templates are split first and each argument expanded on its own.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace tq::proc
