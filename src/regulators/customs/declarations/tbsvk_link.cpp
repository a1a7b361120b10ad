#include "regulators/customs/declarations/tbsvk_link.h"

#include "exchange/core/exd.h"
#include "platform/dyn.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "regulators/customs/declarations/tq_ext.h"

#include <cstring>
#include <mutex>

namespace tq {

namespace {

struct Link {
    std::mutex m;
    dyn::Handle lib = nullptr;
    tq_ext02_fn entry = nullptr;
    tq_ext_request_fn PFNTBSVK = nullptr;
    intptr_t LPCTBSVK_CLASS = 0;
    int users = 0;
    char iniFile[256] = {};

    // Ends the link and unloads the library (under the lock).
    void close() {
        if (lib) {
            if (entry)
                entry(nullptr, &PFNTBSVK, &LPCTBSVK_CLASS);
            dyn::freeLibrary(lib);
        }
        lib = nullptr;
        entry = nullptr;
        PFNTBSVK = nullptr;
        LPCTBSVK_CLASS = 0;
        users = 0;
    }
};

Link& link() {
    static Link l;
    return l;
}

bool libraryPresent() {
    std::string folder = dyn::extensionFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return fs::exists(fs::fromPosix(folder + "tq_ext.so"));
}

} // namespace

int cExdTbsvk::mTBSVK_Open(cEXD& exd) {
    Link& l = link();
    bool missing = false;
    int rc = 0;
    {
        std::lock_guard lock(l.m);
        if (l.LPCTBSVK_CLASS && l.PFNTBSVK) {
            ++l.users;
            return 1;
        }
        if (!libraryPresent()) {
            missing = true;
        } else {
            if (!l.lib)
                l.lib = dyn::loadLibrary("tq_ext.dll");
            if (!l.lib)
                return 0;
            l.entry = reinterpret_cast<tq_ext02_fn>(dyn::getProcAddress(l.lib, "tq_ext02"));
            if (!l.entry) {
                l.close();
                return 0;
            }
            std::memset(l.iniFile, 0, sizeof l.iniFile);
            const std::string ini = exd.INIFILE.str();
            std::memcpy(l.iniFile, ini.data(), std::min(ini.size(), sizeof l.iniFile - 1));
            rc = l.entry(l.iniFile, &l.PFNTBSVK, &l.LPCTBSVK_CLASS);
            if (l.LPCTBSVK_CLASS && l.PFNTBSVK) {
                l.users = 1;
                return 1;
            }
            // A link the entry did not set up is ended at once.
            l.close();
            return rc == 1 ? 0 : rc;
        }
    }
    if (missing)
        message("", "Расширение для работы с ТБСВК MSSQL не найдено!");
    return 0;
}

void cExdTbsvk::mTBSVK_Close() {
    Link& l = link();
    std::lock_guard lock(l.m);
    if (!l.lib)
        return;
    if (l.users > 1) {
        --l.users;
        return;
    }
    l.close();
}

int cExdTbsvk::mTBSVK_Call(int32_t request, void* record) {
    Link& l = link();
    const char* refusal = nullptr;
    int rc = 0;
    {
        std::lock_guard lock(l.m);
        if (!l.LPCTBSVK_CLASS)
            refusal = "Точка входа в модуль ТБСВК не задана.|Обратитесь  к разрабтчику";
        else if (!l.PFNTBSVK)
            refusal = "Функция ТБСВК не задана.|Обратитесь  к разрабтчику";
        else
            rc = l.PFNTBSVK(l.LPCTBSVK_CLASS, request, record);
        if (refusal)
            rc = l.LPCTBSVK_CLASS ? -2 : -1;
    }
    if (refusal)
        message("", refusal);
    return rc;
}

int cExdTbsvk::mTBSVK_Test(cEXD& exd) {
    // Only a link this test holds is talked to and closed again.
    if (mTBSVK_Open(exd) != 1)
        return 0;
    tq_ext_connect c{};
    mTBSVK_Call(TQ_EXT_CONNECT, &c);
    tq_ext_bank b{};
    const std::string regn = exd.mBankIdentity(cEXD::BankIdentity::SlashNumFil4);
    std::strncpy(b.SZREGN, regn.c_str(), sizeof b.SZREGN - 1);
    mTBSVK_Call(TQ_EXT_BANK, &b);
    mTBSVK_Close();
    return 0;
}

int cExdTbsvk::openCount() {
    Link& l = link();
    std::lock_guard lock(l.m);
    return l.users;
}

} // namespace tq
