#include "tool.h"

#include "platform/ini.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/proc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tqtool {

namespace {

std::map<std::string, Command>& commands() {
    static std::map<std::string, Command> c;
    return c;
}

// The folder the tool was started in, taken before any subcommand moves the start folder.
const std::filesystem::path& launchFolder() {
    static const std::filesystem::path f = [] {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::current_path(ec);
        return ec ? std::filesystem::path("/") : p;
    }();
    return f;
}

} // namespace

Register::Register(std::string name, std::string usage, Handler run) {
    // One name, one command: a second one would silently replace the first.
    if (!commands().emplace(name, Command{name, std::move(usage), std::move(run)}).second) {
        std::fprintf(stderr, "tqtool: the subcommand %s is registered twice\n", name.c_str());
        std::abort();
    }
}

std::string readAll(std::FILE* f) {
    std::string s;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

std::string hostPath(const std::string& arg) {
    std::filesystem::path p(tq::cp1251ToUtf8(arg));
    if (p.is_relative())
        p = launchFolder() / p;
    return p.lexically_normal().string();
}

std::string programPath(const std::string& arg) {
    return tq::fs::fromPosix(hostPath(arg));
}

std::string shown(std::string_view text) {
    return tq::cp1251ToUtf8(text);
}

bool haveSettingsFile(const std::string& name, const std::string& ini) {
    if (tq::fs::exists(ini) && !tq::fs::isDir(ini))
        return true;
    std::fprintf(stderr, "%s: no settings file %s\n", name.c_str(), shown(ini).c_str());
    return false;
}

bool hasExchangeSection(const std::string& ini) {
    const auto all = tq::ini::sections(ini);
    return std::any_of(all.begin(), all.end(),
                       [](const std::string& s) { return tq::equalNoCase1251(s, "EXD"); });
}

bool exchangeSettingsUsable(const std::string& name, const std::string& ini) {
    // A file the exchange would read as all defaults is refused, saying what is wrong with it:
    // its defaults would choose other folders and another journal.
    const char* wrong = nullptr;
    switch (tq::ini::faultOf(ini)) {
    case tq::ini::FileFault::None:
        return true;
    case tq::ini::FileFault::Unreadable:
        wrong = "cannot be read";
        break;
    case tq::ini::FileFault::Empty:
        wrong = "is empty";
        break;
    case tq::ini::FileFault::NotText:
        wrong = "is not a text file (control bytes in it)";
        break;
    }
    std::fprintf(stderr, "%s: the settings file %s %s\n", name.c_str(), shown(ini).c_str(), wrong);
    return false;
}

bool readFileBytes(const std::string& path, std::string& out) {
    std::ifstream f(hostPath(path), std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

bool writeFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream f(hostPath(path), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.flush();
    return static_cast<bool>(f);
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
    // Its servers and commands hold passwords as the program does: no core dump either.
    tq::proc::keepMemoryPrivate();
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
    (void)launchFolder();
    // The shell gives UTF-8; the program's code takes CP1251, converted here once for every
    // subcommand as the program converts its own start parameters.
    Args args;
    for (int i = 2; i < argc; ++i)
        args.push_back(tq::utf8ToCp1251(argv[i]));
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
