// The test-support tool's subcommands register themselves here.
//
// A subcommand gets its arguments (after its name) and returns the exit code: 0 on success,
// non-zero on failure. Message boxes go to standard error as "caption: text"; CP1251 bytes
// go to standard output as they are.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tqtool {

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args&)>;

struct Command {
    std::string name;
    std::string usage;
    Handler run;
};

// Registers a subcommand at start-up: `static tqtool::Register r{"name", "usage", fn};`
struct Register {
    Register(std::string name, std::string usage, Handler run);
};

std::string readAll(std::FILE* f);
bool readFileBytes(const std::string& path, std::string& out);
void writeOut(std::string_view bytes);
int usageError(const std::string& name);

} // namespace tqtool
