/*
 * Lists print queues through the CUPS library, loaded at run time, and prints files by running a
 * command-line program. Printer names leave here in cp1251 and are turned back into UTF-8 when a
 * file is printed, so a listed name can be passed straight back. The program's name is
 * process-wide state behind a mutex.
 */
#include "platform/printers.h"

#include "platform/codepage.h"
#include "platform/fs.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <mutex>

namespace tq::printers {

namespace {

std::mutex& programMutex() {
    static std::mutex m;
    return m;
}

std::string& programStore() {
    static std::string program = "lp";
    return program;
}

// The print system's library, loaded when printers are first asked for: linked to the
// program, it and the twenty libraries it needs in turn would be loaded at every start.
struct Cups {
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
};

const Cups* cups() {
    // Runs once, with concurrent first callers waiting for it. A failure is remembered as well, so
    // printers stay unavailable until the process is restarted. The library is never closed, which
    // keeps the function pointers valid.
    static const Cups* loaded = []() -> const Cups* {
        void* lib = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return nullptr;
        static Cups c;
        c.getDests = reinterpret_cast<decltype(c.getDests)>(::dlsym(lib, "cupsGetDests2"));
        c.getOption = reinterpret_cast<decltype(c.getOption)>(::dlsym(lib, "cupsGetOption"));
        c.freeDests = reinterpret_cast<decltype(c.freeDests)>(::dlsym(lib, "cupsFreeDests"));
        return c.getDests && c.getOption && c.freeDests ? &c : nullptr;
    }();
    return loaded;
}

std::string option(const Cups& c, const cups_dest_t& d, const char* name) {
    const char* v = c.getOption(name, d.num_options, d.options);
    // The option's text belongs to the destination list, so it is converted into a string of its
    // own before list() frees that.
    return v ? utf8ToCp1251(v) : std::string{};
}

} // namespace

std::vector<Printer> list() {
    std::vector<Printer> out;
    const Cups* c = cups();
    if (!c) // no print system: no printers
        return out;
    cups_dest_t* dests = nullptr;
    int n = c->getDests(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        const cups_dest_t& d = dests[i];
        if (d.instance) // instances are option sets of a queue, not printers of their own
            continue;
        Printer p;
        p.name = utf8ToCp1251(d.name ? d.name : "");
        p.description = option(*c, d, "printer-info");
        p.comment = option(*c, d, "printer-location");
        p.isDefault = d.is_default != 0;
        out.push_back(std::move(p));
    }
    c->freeDests(n, dests);
    return out;
}

std::string defaultPrinter() {
    for (const auto& p : list())
        if (p.isDefault)
            return p.name;
    return {};
}

void setPrintProgram(std::string program) {
    std::lock_guard lock(programMutex());
    programStore() = std::move(program);
}

// Returns a copy made under the lock, so a later change cannot touch text in use.
std::string printProgram() {
    std::lock_guard lock(programMutex());
    return programStore();
}

proc::Result printFile(std::string_view path, std::string_view printer, int copies) {
    std::vector<std::string> argv{printProgram()};
    if (!printer.empty()) {
        argv.push_back("-d");
        argv.push_back(cp1251ToUtf8(printer));
    }
    // A count of 0 or less is treated like 1: the option is left out.
    if (copies > 1) {
        argv.push_back("-n");
        argv.push_back(std::to_string(copies));
    }
    // Ends the options, so a path that starts with "-" is still taken as a file.
    argv.push_back("--");
    argv.push_back(fs::toPosix(path));
    return proc::run(argv, {});
}

} // namespace tq::printers
