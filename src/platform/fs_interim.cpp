// Interim path mapping used until the full fs layer is in this library: only the three
// functions proc and dyn need, with the plain rules (absolute POSIX paths unchanged, "\" to
// "/", drive X to drives/x under the start folder, relative paths against the start folder,
// CP1251 names to UTF-8). The build leaves this file out as soon as fs.cpp exists.
#include "platform/codepage.h"
#include "platform/fs.h"

#include <cctype>
#include <climits>
#include <mutex>
#include <unistd.h>

namespace tq::fs {

namespace {
std::string& startStore() {
    static std::string folder = [] {
        char buf[PATH_MAX];
        return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
    }();
    return folder;
}
} // namespace

const std::string& startFolder() {
    return startStore();
}

void setStartFolder(const std::string& posixFolder) {
    startStore() = posixFolder;
}

const std::string& programFolder() {
    static const std::string folder = [] {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return std::string("/");
        std::string p(buf, static_cast<size_t>(n));
        auto slash = p.rfind('/');
        return slash == 0 || slash == std::string::npos ? std::string("/") : p.substr(0, slash);
    }();
    return folder;
}

std::string toPosix(std::string_view path) {
    if (!path.empty() && path.front() == '/')
        return std::string(path);
    std::string p = cp1251ToUtf8(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    std::string base = startFolder();
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        base += "/drives/";
        base += static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
        p = p.substr(2);
    }
    while (!p.empty() && p.front() == '/')
        p.erase(0, 1);
    return p.empty() ? base : base + "/" + p;
}

} // namespace tq::fs
