// Paths, folders and drives of tcIO.
#include "common/tcio.h"

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

std::size_t lastSep(std::string_view p) {
    return p.find_last_of("\\/");
}

} // namespace

int tcIO::mGetFilePath(std::string_view path, char* out, std::size_t capacity) {
    std::size_t k = lastSep(path);
    copyCut(out, capacity, k == std::string_view::npos ? std::string_view() : path.substr(0, k));
    return 0;
}

int tcIO::mGetFileName(std::string_view path, char* out, std::size_t capacity) {
    std::size_t k = lastSep(path);
    std::string_view name = k == std::string_view::npos ? std::string_view() : path.substr(k + 1);
    copyCut(out, capacity, name.empty() ? path : name);
    return 0;
}

int tcIO::mSplitPath(std::string_view path, char* folder, std::size_t folderCapacity, char* name,
                     std::size_t nameCapacity) {
    std::size_t k = lastSep(path);
    if (k == std::string_view::npos) {
        copyCut(folder, folderCapacity, {});
        copyCut(name, nameCapacity, path);
    } else if (k + 1 == path.size()) {
        copyCut(folder, folderCapacity, path);
        copyCut(name, nameCapacity, path);
    } else {
        copyCut(folder, folderCapacity, path.substr(0, k + 1));
        copyCut(name, nameCapacity, path.substr(k + 1));
    }
    return 0;
}

int tcIO::mGetFileExt(std::string_view name, char* out, std::size_t capacity) {
    std::size_t k = name.rfind('.');
    copyCut(out, capacity, k == std::string_view::npos ? std::string_view() : name.substr(k + 1));
    return 0;
}

int tcIO::mDelFileExt(char* name) {
    if (!name)
        return 0;
    std::string s(trim(name));
    std::size_t k = s.rfind('.');
    if (k != std::string::npos)
        s.resize(k);
    // Never longer than the text that was there: the caller's buffer holds it.
    std::memcpy(name, s.c_str(), s.size() + 1);
    return 0;
}

int tcIO::mDelFileExtCopy(std::string_view name, char* out, std::size_t capacity) {
    std::size_t k = name.rfind('.');
    copyCut(out, capacity, k == std::string_view::npos ? name : name.substr(0, k));
    return 0;
}

int tcIO::mAddBackslash(char* path, std::size_t capacity) {
    if (!path || capacity == 0)
        return 0;
    std::string s(trimRight(path));
    s = fs::withBackslash(s, fs::kBackslash);
    copyCut(path, capacity, s);
    return 0;
}

int tcIO::mDelBackslash(char* path) {
    if (!path)
        return 0;
    std::string s(trimRight(path));
    s = fs::withoutBackslash(s);
    std::memcpy(path, s.c_str(), s.size() + 1);
    return 0;
}

int tcIO::mCreatePath(std::string_view path, int mode) {
    // Both separators count: folder settings on this system may be written either way.
    std::string p(trimRight(path));
    bool posixRoot = !p.empty() && p[0] == '/';
    for (char& c : p)
        if (c == '/')
            c = '\\';
    // 0-based index of the first character after the root.
    std::size_t root = 0;
    if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
        std::size_t s = p.find('\\', 2);
        if (s == std::string::npos)
            return -2;
        std::size_t t = p.find('\\', s + 1);
        if (t == std::string::npos)
            return -3;
        root = t + 1;
    } else if (p.size() >= 3 && p[1] == ':' && p[2] == '\\') {
        root = 3;
    }
    if (!fs::endsWithSeparator(p, fs::kBackslash)) {
        if (mode == 1) {
            p += '\\';
        } else {
            std::size_t k = p.rfind('\\');
            if (k == std::string::npos || k < root)
                return 0; // the file lies in the root or in the current folder
            p.resize(k + 1);
        }
    }
    for (std::size_t i = root; i < p.size(); ++i) {
        if (p[i] != '\\')
            continue;
        if (i == 0 || fs::isSeparator(p[i - 1]))
            continue;
        std::string folder(p.data(), i);
        if (posixRoot)
            folder[0] = '/';
        // "Already there" counts only when what is there is a folder: a file of that name
        // leaves the path as unmade as any other failure.
        if (Status st = fs::createFolder(folder); !st && (st.code() != 183 || !fs::isDir(folder)))
            return -1;
    }
    return 0;
}

int tcIO::mVirtualDriveCreate(std::string_view device, std::string_view target, bool quiet,
                              bool& defined) {
    if (defined) {
        if (!quiet)
            message("", "Предыдущий диск не отключен!", Icon::None);
        return -1;
    }
    if (device.empty() || target.empty())
        return 0;
    if (Status st = fs::defineDrive(device, target); !st) {
        defined = false;
        if (!quiet) {
            message("",
                    "Ошибка создания виртуального диска \"" + std::string(device) + "\"|Путь: \"" +
                        std::string(target) + "\"|StrError: " + errorText(st) +
                        "|Код = " + std::to_string(st.code()),
                    Icon::None);
        }
        return 0;
    }
    defined = true;
    return 1;
}

int tcIO::mVirtualDriveRemove(std::string_view device, std::string_view target, bool quiet,
                              bool& defined) {
    if (!defined)
        return 0;
    if (Status st = fs::removeDrive(device, target, true); !st) {
        if (!quiet)
            message("",
                    "Ошибка удаления виртуального диска \"" + std::string(device) + "\". Путь \"" +
                        std::string(target) + "\"|Код = " + std::to_string(st.code()),
                    Icon::None);
        return 0;
    }
    defined = false;
    return 1;
}

int tcIO::mDriveTypeName(int code, char* out, std::size_t capacity) {
    static const char* const names[] = {"Невозможно определить тип",
                                        "Корневая директория не существует",
                                        "Съёмный диск",
                                        "Локальный диск",
                                        "Сетевой диск",
                                        "Компакт-Диск",
                                        "РАМ диск"};
    if (code >= 0 && code <= 6)
        copyCut(out, capacity, names[code]);
    else
        copyCut(out, capacity, "Тип " + std::to_string(code));
    return 0;
}

int tcIO::mNetConnect(std::string_view share, std::string_view password, std::string_view user) {
    // Shares are folders of the drive table here: there are no credentials to pass, and the
    // password is never kept, logged or shown.
    (void)password;
    (void)user;
    (void)ini::netCancel(share);
    if (Status st = ini::netConnect(share); !st) {
        error("Ошибка подключения сетевого ресурса",
              "Сетевой ресурс \"" + std::string(share) +
                  "\" не подключён.|Проверьте имя сервера и ресурса и доступ к "
                  "ним.||Подробности: WNetAddConnection2|Error connect to  \"" +
                  std::string(share) + "\"|" + errorText(st));
        return static_cast<int>(st.code());
    }
    return 0;
}

int tcIO::mRegReadStr(uint32_t root, std::string_view subKey, char* out, std::size_t size,
                      std::string_view valueName) {
    std::string value;
    if (!ini::regReadString(root, subKey, valueName, value))
        return -1;
    copyCut(out, size, value);
    return 0;
}

} // namespace tq
