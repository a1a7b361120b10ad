// Reading and saving the workstation settings of section "EXD".
#include "crypto/verba/wbotho.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_windows.h"
#include "exchange/settings/exd_def.h"
#include "exchange/settings/exd_settings_table.h"
#include "exchange/settings/exd_settings_windows.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// Moves settings between the INI file, the shared exchange object and the working copy of the
// settings window. Loading and saving both walk the same settings table, whose rows tell how a
// value is fetched, stored and adjusted, so a key gets its special treatment from its row. Loading
// then refreshes what depends on the values, while saving writes only the differences and may
// reopen the journal. The extension-export groups travel beside the table, as whole records.
// mutex_ guards the load, the snapshot and the storing part of a save.
int32_t timerInRange(int32_t v) {
    // Both ends pass: 0 and 65 are kept, while -1 and 66 become 20, not the nearest bound.
    return v < 0 || v > 65 ? 20 : v;
}

// The built-in branch lists of the installation: registration number, then per branch its
// number, BIC, tax-office code and name.
struct BuiltInBranch {
    int32_t id;
    const char* regn;
    const char* branch;
    const char* bic;
    const char* nalog;
    const char* desc;
};
const BuiltInBranch kBranches[] = {
    {1, "9999", "0000", "044999999", "7777", "Головной офис"},
    {2, "9999", "0001", "044999901", "7701", "Филиал N 1"},
    {3, "9999", "0002", "044999902", "7702", "Филиал N 2"},
};

} // namespace

// With no settings windows bound the call does nothing and returns 0.
int cEXD_Def::mSettingsWindow() {
    ExdSettingsWindows* w = ExdSettingsWindows::bound();
    return w ? w->settingsWindow(*this) : 0;
}

int cEXD_Def::mInitCab() {
    // The binding is kept for later calls, but mInit is called every time, so a failed load is
    // tried again on the next call.
    if (!PCCAB)
        PCCAB = std::make_unique<cCAB>();
    if (PCCAB->mInit() != 0)
        return -1;
    return PCCAB->mInitCab();
}

int cEXD_Def::mReadIni() {
    std::lock_guard lock(mutex_);
    cEXD& e = *PCEXD;
    e.SZNUMFORMFORMAT = "@n03";
    e.SZCODEFORMAT = "@s12";
    for (const ExdSettingKey& k : exdSettingsTable(e)) {
        std::string v = e.mGetIniValue(k.key, exdSettingDefault(k, e), k.description);
        // A number is read as a text of up to 10 characters; a text is cut to its field.
        std::size_t cap = k.kind == ExdKeyKind::Number ? 10 : static_cast<std::size_t>(k.width - 1);
        if (v.size() > cap)
            v.resize(cap);
        k.set(e, v);
        // Hooks run right after their own key is stored. One that reads another field, such as
        // FromVerbaPath with SZBASEDIR, sees what the loop has stored so far, so the order of the
        // table rows matters.
        switch (k.hook) {
        case ExdLoadHook::None:
            break;
        case ExdLoadHook::AddBackslash:
            k.set(e, fs::withBackslash(k.get(e), fs::kBackslash));
            break;
        case ExdLoadHook::ForceOne:
            k.set(e, "1");
            break;
        case ExdLoadHook::LowerTypeSendTo:
            mLowerTypeSendTo();
            break;
        case ExdLoadHook::ReadExtGroups:
            mReadExtGroups();
            break;
        case ExdLoadHook::TimerRange:
            e.LTIMER = timerInRange(e.LTIMER);
            break;
        case ExdLoadHook::FromVerbaPath:
            // The diskette folder always follows the key folder.
            k.set(e, fs::withoutBackslash(e.SZBASEDIR.str()));
            break;
        }
    }
    // Done after the loop, when SZBASEDIR has its final value; both folders of the object get that
    // same path.
    if (e.PCWBOTHO) {
        e.PCWBOTHO->SZBASEDIR = e.SZBASEDIR.view();
        e.PCWBOTHO->SZSECRETDIR = e.SZBASEDIR.view();
    }
    // Needs the registration and branch numbers just loaded, so it cannot move above the loop.
    mFillBranches();
    (void)e.mFill_qDefSteps(1);
    return 0;
}

// Changes the loaded form types in place, for example "ForKO" to "forko". mFill_qType rebuilds the
// rows in their original case, so after a refill the lowering has to run again.
int cEXD_Def::mLowerTypeSendTo() {
    cEXD& e = *PCEXD;
    if (e.FLOWREGISTERTRNFILE == 0 || !e.PQTYPE)
        return 0;
    for (tqFormType& t : *e.PQTYPE)
        t.SZSENDTO = trimRight(lower1251(t.SZSENDTO.view()));
    return 0;
}

int cEXD_Def::mReadExtGroups() {
    cEXD& e = *PCEXD;
    // Groups are numbered from 1 in the settings and from 0 in the array: group 1 fills
    // GFTSEXT[0].
    for (int k = 1; k <= kExtGroups; ++k)
        exdReadExtGroup(e, k, e.GFTSEXT[static_cast<std::size_t>(k - 1)]);
    return 0;
}

int cEXD_Def::mFillBranches() {
    cEXD& e = *PCEXD;
    if (!e.PQBRANCH)
        return exdNumber(e.SZNUMFIL.view());
    e.PQBRANCH->free();
    int32_t regn = exdNumber(e.SZBANKREGN.view());
    int32_t fil = exdNumber(e.SZNUMFIL.view());
    // The list is already emptied, so a branch workstation ends with no rows. With registration
    // number 9999, branch 0 gets the three built-in rows, and branch 1 gets none and returns 1.
    if (fil == 0)
        for (const BuiltInBranch& b : kBranches) {
            if (exdNumber(b.regn) != regn)
                continue;
            tqBranch r;
            r.ID = b.id;
            r.SZREGN = b.regn;
            r.SZBRANCH = b.branch;
            r.SZBIC = b.bic;
            r.SZNALOG = b.nalog;
            r.SZDESC = b.desc;
            e.PQBRANCH->add(r);
        }
    return fil;
}

// Takes the snapshot under the lock, so it cannot mix values from before and after a load running
// in another thread.
ExdSettingsCopy cEXD_Def::mCopyFromExd() const {
    std::lock_guard lock(mutex_);
    ExdSettingsCopy c;
    for (const ExdSettingKey& k : exdSettingsTable(*PCEXD)) {
        // Keys of modules are declared in the copy before their value is set.
        if (k.ofModule())
            c.declare(k);
        c.set(k.key, k.get(*PCEXD));
    }
    c.ext = PCEXD->GFTSEXT;
    return c;
}

int cEXD_Def::mWriteIni(ExdSettingsCopy& copy) {
    std::unique_lock lock(mutex_);
    cEXD& e = *PCEXD;
    const std::span<const ExdSettingKey> table = exdSettingsTable(e);
    // The diskette folder follows the key folder, as at every load.
    copy.set("szVerbaVirtualDisk", fs::withoutBackslash(copy.get("szVerbaPath")));

    bool reload = false;
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ExdSettingKey& k = table[i];
        // These keys are loaded but not saved here; an edit to one in the working copy has no
        // effect.
        if (k.save == ExdSave::No)
            continue;
        std::string w = copy.get(k.key);
        std::string cur = k.get(e);
        bool changed;
        switch (k.save) {
        case ExdSave::Digits4:
        case ExdSave::Digits9:
            // One canonical width, compared as a number: "000" in the file and "0000" typed
            // are the same branch, and the journal folder named after them stays where it is.
            changed = exdNumber(w) != exdNumber(cur);
            w = exdDigits(exdNumber(w), k.save == ExdSave::Digits4 ? 4 : 9);
            break;
        default:
            // Numbers are compared by value, so "7" and "07" count as equal; texts must match
            // exactly, so a change of case alone is saved.
            changed = k.kind == ExdKeyKind::Number ? exdNumber(w) != exdNumber(cur) : w != cur;
            break;
        }
        if (!changed)
            continue;
        // The value goes into the exchange object first, is adjusted there, and is then read back
        // for writing, so file and memory agree. A timer typed as 70 is stored, becomes 20 and is
        // written as 20.
        k.set(e, w);
        switch (k.save) {
        case ExdSave::AddBackslash:
            k.set(e, fs::withBackslash(k.get(e), fs::kBackslash));
            break;
        case ExdSave::DelBackslash:
            k.set(e, fs::withoutBackslash(k.get(e)));
            break;
        case ExdSave::Timer:
            e.LTIMER = timerInRange(e.LTIMER);
            break;
        default:
            break;
        }
        if (equalNoCase1251(k.key, "szBankRegn") || equalNoCase1251(k.key, "szNumFil"))
            reload = true;
        // A failed write does not stop the loop: the key is remembered for the message and the
        // remaining keys are still saved.
        if (e.mPutIniValue(k.key, k.get(e)) != 0)
            failed.push_back(k.key);
    }
    if (mWriteExtGroups(copy) != 0)
        failed.push_back("*Ext");
    // Released before the message boxes and the reopening; otherwise other threads loading
    // settings would wait until the operator answers.
    lock.unlock();

    if (!failed.empty()) {
        std::string keys;
        for (const std::string& k : failed)
            keys += (keys.empty() ? "" : ", ") + k;
        message("Ошибка", "Настройки не записаны в файл " + e.INIFILE.str() + "|" + keys,
                Icon::Error, BtnOk, BtnOk);
    }
    // Reopening is needed only if at least one journal file is open. The files are closed first,
    // and this happens even when some keys could not be written, because the exchange object
    // already holds the new identity.
    if (reload &&
        (e.journal().FOPENED_LIST || e.journal().FOPENED_STEPS || e.journal().FOPENED_SENT ||
         e.journal().FOPENED_KVT || e.journal().FOPENED_GF || e.journal().FOPENED_AF)) {
        message("", "Будет выполнена перезагрузка базы данных", Icon::None, BtnOk, BtnOk);
        e.journal().mCloseFiles();
        e.journal().mOpenFiles();
    }
    return failed.empty() ? 0 : -1;
}

// Takes no lock itself; mWriteIni calls it with mutex_ held. The paths in the caller's copy are
// changed too, and this is done before comparing, so a missing final backslash alone does not
// count as a difference.
int cEXD_Def::mWriteExtGroups(ExdSettingsCopy& copy) {
    cEXD& e = *PCEXD;
    int rc = 0;
    for (int k = 1; k <= kExtGroups; ++k) {
        tqFtsExt& w = copy.ext[static_cast<std::size_t>(k - 1)];
        for (cstring<255>* p :
             {&w.SZPATH1, &w.SZPATH2, &w.SZPATH3, &w.SZPATH4, &w.SZPATH5, &w.SZPATH6})
            *p = fs::withBackslash(p->str(), fs::kBackslash);
        tqFtsExt& cur = e.GFTSEXT[static_cast<std::size_t>(k - 1)];
        const RecordDesc& d = descriptor<tqFtsExt>();
        bool same = true;
        // Record fields are numbered from 1, and the scan stops at the first one that differs.
        for (std::size_t f = 1; f <= d.count() && same; ++f)
            same = d.compare(&w, &cur, static_cast<int>(f)) == 0;
        if (same)
            continue;
        // Memory is updated before the write, so a failed group keeps its new values; the result
        // becomes -1 and the next groups are still handled.
        cur = w;
        if (exdWriteExtGroup(e, k, cur) != 0)
            rc = -1;
    }
    return rc;
}

std::vector<std::string> cEXD_Def::mSettingKeys() {
    std::vector<std::string> keys;
    // Works without an exchange object too, by using the table overload that needs none.
    const std::span<const ExdSettingKey> table =
        PCEXD ? exdSettingsTable(*PCEXD) : std::span<const ExdSettingKey>(exdSettingsTable());
    for (const ExdSettingKey& k : table)
        keys.emplace_back(k.key);
    return keys;
}

} // namespace tq
