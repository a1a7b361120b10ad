#include "tool.h"

#include "platform/codepage.h"
#include "platform/headless_ui.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace tqtool {

namespace {

std::map<std::string, Command>& commands() {
    static std::map<std::string, Command> c;
    return c;
}

// Boxes of the code under test become lines on standard error.
class StderrUi : public tq::HeadlessUi {};

} // namespace

Register::Register(std::string name, std::string usage, Handler run) {
    commands()[name] = Command{name, std::move(usage), std::move(run)};
}

std::string readAll(std::FILE* f) {
    std::string s;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

bool readFileBytes(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

void writeOut(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

int usageError(const std::string& name) {
    auto it = commands().find(name);
    std::fprintf(stderr, "usage: tqtool %s\n",
                 it != commands().end() ? it->second.usage.c_str() : name.c_str());
    return 2;
}

} // namespace tqtool

int main(int argc, char** argv) {
    using namespace tqtool;
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
        std::printf("tqtool: the test-support tool of TQ_EXD\n");
        for (const auto& [name, cmd] : commands())
            std::printf("  tqtool %s\n", cmd.usage.c_str());
        return argc < 2 ? 2 : 0;
    }
    auto it = commands().find(argv[1]);
    if (it == commands().end()) {
        std::fprintf(stderr, "tqtool: unknown subcommand %s (see tqtool help)\n", argv[1]);
        return 2;
    }
    Args args(argv + 2, argv + argc);
    try {
        int rc = it->second.run(args);
        // Output that did not reach its file is a failure too.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "tqtool %s: cannot write the output\n", argv[1]);
            return rc ? rc : 1;
        }
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tqtool %s: %s\n", argv[1], e.what());
        return 1;
    }
}
