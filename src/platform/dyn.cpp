#include "platform/dyn.h"

#include "platform/codepage.h"
#include "platform/dyn_standins.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tq::dyn {

struct Library {
    std::string name;                            // as the binding gave it
    const std::map<std::string, void*>* entries; // a stand-in's entry points, or null
    void* dl = nullptr;                          // a Linux library, or null
};

namespace {

struct Table {
    std::mutex m;
    std::map<std::string, std::map<std::string, void*>> standIns; // key: lower-case name
    std::map<std::string, std::string> system;                    // key: lower-case name
    std::string extensionFolder;
    bool extensionFolderSet = false;
};

Table& table() {
    static Table t;
    static std::once_flag once;
    std::call_once(once, [] {
        t.system["zlibwapi.dll"] = "libz.so.1";
        t.system["libcurl.dll"] = "libcurl.so.4";
        t.system["odbc32.dll"] = "libodbc.so.2";
        auto add = [](const char* name, standins::Entries entries) {
            auto& e = t.standIns[name];
            for (auto& [entry, address] : entries)
                e[entry] = address;
        };
        add("user32.dll", standins::user32());
        add("rpcrt4.dll", standins::rpcrt4());
        add("wsock32.dll", standins::wsock32());
    });
    return t;
}

thread_local std::string tlsError;

std::string lowerName(std::string_view s) {
    std::string out = std::string(trimLeft(trimPadded(s)));
    for (char& c : out)
        c = static_cast<char>(cp1251Lower(static_cast<unsigned char>(c)));
    return out;
}

// The extension library file for a name: "tq_ext.dll" -> "<folder>/tq_ext.so".
Handle loadExtension(const std::string& name, const std::string& key) {
    if (key.find('/') != std::string::npos || key.find('\\') != std::string::npos ||
        key.find(':') != std::string::npos || key.front() == '.') {
        tlsError = "library name with a folder: " + name;
        return nullptr;
    }
    std::string base = std::string(trimLeft(trimPadded(name)));
    if (base.size() > 4 && lowerName(base.substr(base.size() - 4)) == ".dll")
        base.resize(base.size() - 4);
    std::string folder = extensionFolder();
    std::string path = folder + "/" + cp1251ToUtf8(base) + ".so";

    // The file is checked through a descriptor that stays open while the loader maps it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // Library names are written in any case, as on the system they come from.
        std::string wanted = base + ".so";
        if (DIR* d = ::opendir(folder.c_str())) {
            while (dirent* e = ::readdir(d)) {
                if (equalNoCase1251(utf8ToCp1251(e->d_name), wanted)) {
                    path = folder + "/" + e->d_name;
                    break;
                }
            }
            ::closedir(d);
        }
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        tlsError = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        tlsError = path + ": not a regular file";
        return nullptr;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        ::close(fd);
        tlsError = path + ": writable by group or others, refused";
        return nullptr;
    }
    // Loaded by its path (a loader name such as /proc/self/fd/N would be taken for an
    // earlier library loaded under the same name); the file the loader mapped must be the
    // one checked above.
    void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        ::close(fd);
        const char* e = ::dlerror();
        tlsError = path + ": " + (e ? e : "cannot be loaded");
        return nullptr;
    }
    struct stat now {};
    bool same =
        ::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
    ::close(fd);
    if (!same) {
        ::dlclose(dl);
        tlsError = path + ": replaced while being loaded, refused";
        return nullptr;
    }
    return new Library{name, nullptr, dl};
}

} // namespace

Handle loadLibrary(std::string_view name) {
    std::string shown = std::string(trimLeft(trimPadded(name)));
    std::string key = lowerName(name);
    if (key.empty()) {
        tlsError = "no library name";
        return nullptr;
    }
    Table& t = table();
    std::string soname;
    {
        std::lock_guard lock(t.m);
        if (auto it = t.standIns.find(key); it != t.standIns.end())
            return new Library{shown, &it->second, nullptr};
        if (auto it = t.system.find(key); it != t.system.end())
            soname = it->second;
    }
    if (!soname.empty()) {
        void* dl = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!dl) {
            const char* e = ::dlerror();
            tlsError = e ? e : soname + ": cannot be loaded";
            return nullptr;
        }
        return new Library{shown, nullptr, dl};
    }
    return loadExtension(shown, key);
}

void* getProcAddress(Handle lib, std::string_view entry) {
    if (!lib)
        return nullptr;
    std::string name = std::string(trimLeft(trimPadded(entry)));
    if (name.empty())
        return nullptr;
    if (lib->entries) {
        std::lock_guard lock(table().m);
        auto it = lib->entries->find(name);
        return it == lib->entries->end() ? nullptr : it->second;
    }
    return lib->dl ? ::dlsym(lib->dl, name.c_str()) : nullptr;
}

void freeLibrary(Handle lib) {
    if (!lib)
        return;
    if (lib->dl)
        ::dlclose(lib->dl);
    delete lib;
}

std::string lastError() {
    return tlsError;
}

void registerStandIn(std::string_view name, std::vector<std::pair<std::string, void*>> entries) {
    Table& t = table();
    std::lock_guard lock(t.m);
    auto& e = t.standIns[lowerName(name)];
    for (auto& [entry, address] : entries)
        e[entry] = address;
}

void mapToSystem(std::string_view name, std::string_view soname) {
    Table& t = table();
    std::lock_guard lock(t.m);
    t.system[lowerName(name)] = std::string(soname);
}

void setExtensionFolder(std::string_view posixFolder) {
    Table& t = table();
    std::lock_guard lock(t.m);
    t.extensionFolder = std::string(posixFolder);
    t.extensionFolderSet = !posixFolder.empty();
}

std::string extensionFolder() {
    Table& t = table();
    std::lock_guard lock(t.m);
    return t.extensionFolderSet ? t.extensionFolder : fs::programFolder();
}

} // namespace tq::dyn
