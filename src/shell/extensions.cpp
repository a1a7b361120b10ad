#include "shell/extensions.h"

#include "platform/codepage.h"
#include "platform/dyn.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace tq::shell {

namespace {

using Entry = int (*)(char*);

// Is "<base>.so" in the extension folder, in any case of its name?
bool present(const std::string& dllName) {
    std::string wanted = dllName.substr(0, dllName.size() - 4) + ".so";
    std::vector<fs::Entry> entries;
    if (!fs::list(fs::fromPosix(dyn::extensionFolder()), entries))
        return false;
    for (const fs::Entry& e : entries)
        if (equalNoCase1251(e.name, wanted))
            return true;
    return false;
}

// A failed load, told to the operator once no lock is held: the box waits for the GUI thread,
// which may itself be waiting for the load state.
struct Refusal {
    const char* caption = nullptr;
    std::string text;
    Icon icon = Icon::Information;

    void show() const {
        if (caption)
            message(caption, text, icon, BtnOk, BtnOk);
    }
};

// Loads a library after the presence check; on failure says why in `why`.
dyn::Handle load(const std::string& dllName, const char* notFound, Refusal& why) {
    // The file the program looks for, and where, so that the administrator can put it there.
    const std::string file = dllName.substr(0, dllName.size() - 4) + ".so";
    const std::string where = "Нет файла " + file + " в папке " + dyn::extensionFolder() + ".";
    if (!present(dllName)) {
        why = {"Внимание!", std::string(notFound) + "|" + where, Icon::Information};
        return nullptr;
    }
    dyn::Handle h = dyn::loadLibrary(dllName);
    if (!h)
        why = {"Расширение не загружено",
               "Файл расширения " + file + " в папке " + dyn::extensionFolder() +
                   " есть, но не загружается.|Проверьте, что файл собран для этой версии "
                   "программы, и обратитесь к разработчику.||Подробности: Dll not loaded|" +
                   dllName + "|Errorcode = " + dyn::lastError(),
               Icon::Question};
    return h;
}

// A library kept loaded for the rest of the run once all its entries resolve.
template <std::size_t N> struct Kept {
    std::mutex m;
    dyn::Handle h = nullptr;
    std::array<Entry, N> entries{};

    // Loads under the guard so that two menu threads load it once.
    bool ensure(const std::string& dll, const char* notFound,
                const std::array<const char*, N>& names) {
        Refusal why;
        if (tryLoad(dll, notFound, names, why))
            return true;
        why.show();
        return false;
    }
    Entry entry(std::size_t i) {
        std::lock_guard lock(m);
        return i < N ? entries[i] : nullptr;
    }

private:
    bool tryLoad(const std::string& dll, const char* notFound,
                 const std::array<const char*, N>& names, Refusal& why) {
        std::lock_guard lock(m);
        if (h)
            return true;
        dyn::Handle lib = load(dll, notFound, why);
        if (!lib)
            return false;
        std::array<Entry, N> found{};
        for (std::size_t i = 0; i < N; ++i) {
            found[i] = reinterpret_cast<Entry>(dyn::getProcAddress(lib, names[i]));
            if (!found[i]) {
                // An incomplete library is given up without a word.
                dyn::freeLibrary(lib);
                return false;
            }
        }
        h = lib;
        entries = found;
        return true;
    }
};

Kept<8>& extKi() {
    static Kept<8> k;
    return k;
}
Kept<1>& iBank() {
    static Kept<1> k;
    return k;
}

} // namespace

void callTqExt01(char* iniFile) {
    Refusal why;
    dyn::Handle h =
        load("tq_ext.dll",
             "Расширение для просмотра базы ТБСВК (MSSQL) не найдено.|Обратитесь к разработчику.",
             why);
    if (!h) {
        why.show();
        return;
    }
    if (auto f = reinterpret_cast<Entry>(dyn::getProcAddress(h, "tq_ext01")))
        f(iniFile);
    dyn::freeLibrary(h);
}

void callExtKi(int number, char* iniFile) {
    static const std::array<const char*, 8> names = {"tq_extki01", "tq_extki02", "tq_extki03",
                                                     "tq_extki04", "tq_extki05", "tq_extki06",
                                                     "tq_extki07", "tq_extki08"};
    if (!extKi().ensure("tq_extki.dll",
                        "Расширение для KI (MSSQL) не найдено.|Обратитесь к разработчику.", names))
        return;
    if (number < 1 || number > 8)
        return;
    if (Entry f = extKi().entry(static_cast<std::size_t>(number - 1)))
        f(iniFile);
}

void callIBank(bool documents, char* iniFile) {
    if (!iBank().ensure("tq_IBank.dll",
                        "Расширение для iBank (MSSQL) не найдено.|Обратитесь к разработчику.",
                        {"tq_VD01"}))
        return;
    if (!documents)
        return;
    if (Entry f = iBank().entry(0))
        f(iniFile);
}

bool extKiLoaded() {
    std::lock_guard lock(extKi().m);
    return extKi().h != nullptr;
}

bool iBankLoaded() {
    std::lock_guard lock(iBank().m);
    return iBank().h != nullptr;
}

} // namespace tq::shell
