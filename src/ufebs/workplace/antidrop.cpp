/*
 * Checks the loaded payments against a base of persons and accounts read from the *.xls workbooks
 * of one folder. mAntiDropLoad() rereads the workbooks when their set, dates or sizes have
 * changed, and fills the records with two indexes, by BIC with account and by INN.
 * mAntiDropCheck() looks up the payer and payee of each payment there and leaves out keys on the
 * exclusion list, which is kept in a text file in the same folder. The lists are shared through
 * workplaceLists(), and the public methods that change them hold ownerLock(). Those methods call
 * one another while holding it, so the lock has to be recursive.
 */
#include "ufebs/workplace/antidrop.h"

#include "common/tcio.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/status_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_windows.h"

#include <algorithm>

namespace tq {

namespace {

// A workbook row as the sheets hold it.
struct tqAntiDropXls {
    cstring<31> SZDATE;
    cstring<31> SZACC;
    cstring<31> SZBIC;
    cstring<161> SZBANK;
    cstring<161> SZBENE;
    cstring<31> SZINN;
    cstring<255> SZDEST;
    cstring<255> SZPASSPORT;
    cstring<21> SZBIRTHDAY;
    cstring<21> SZOWNER;
};

TQ_RECORD(tqAntiDropXls, TQ_FIELD(SZDATE), TQ_FIELD(SZACC), TQ_FIELD(SZBIC), TQ_FIELD(SZBANK),
          TQ_FIELD(SZBENE), TQ_FIELD(SZINN), TQ_FIELD(SZDEST), TQ_FIELD(SZPASSPORT),
          TQ_FIELD(SZBIRTHDAY), TQ_FIELD(SZOWNER))

std::string clean(std::string_view s) {
    return std::string(trim(s, " \t"));
}

// dd.mm.yyyy as a day number; 0 when the text is no such date.
int32_t readDate(std::string_view s) {
    s = trim(s);
    // The form is strict: "1.2.2024" has 8 characters and gives 0, as does a date with trailing
    // text.
    if (s.size() != 10 || s[2] != '.' || s[5] != '.')
        return 0;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (s[i] < '0' || s[i] > '9')
            return 0;
    const int d = (s[0] - '0') * 10 + (s[1] - '0'), m = (s[3] - '0') * 10 + (s[4] - '0');
    const int y = std::stoi(std::string(s.substr(6, 4)));
    if (d < 1 || d > 31 || m < 1 || m > 12 || y < 1801)
        return 0;
    // The range test lets 31.02.2024 through. Converting to a day number and back cannot return a
    // day that does not exist, so the mismatch rejects it.
    const int32_t n = dateFromYmd(y, m, d);
    const Ymd back = ymdFromDate(n);
    return back.day == d && back.month == m ? n : 0;
}

// Appends the rows of the first three sheets to PQANTIDROP and its indexes without clearing them,
// so mAntiDropLoad() must empty all three before the first workbook.
void readWorkbook(WorkplaceLists& w, const std::string& file) {
    for (int32_t sheet = 1; sheet <= 3; ++sheet) {
        // A new queue per sheet keeps the rows of one sheet from being added again with the next.
        Queue<tqAntiDropXls> rows;
        XlsQueue<tqAntiDropXls> view(rows);
        char sheetName[64] = {};
        xlRun::iReadInQueue(nullptr, file, view, 0, "", sheetName, sizeof sheetName, sheet, nullptr,
                            0);
        for (const tqAntiDropXls& x : rows) {
            const std::string date = upper1251(trimRight(x.SZDATE.view()));
            // Skips the heading row, whatever the case of its letters, and rows with neither date
            // nor name. A row with a name but an unreadable date is kept, with 0 as its date.
            if (date == "ДАТА" || (trim(date).empty() && trim(x.SZBENE.view()).empty()))
                continue;
            tqAntiDrop r;
            // The ID is the record's position counted from 1, and record() uses it for direct
            // access. Removing or reordering single records would break that link.
            r.ID = static_cast<int32_t>(w.PQANTIDROP.records()) + 1;
            r.LDATE = readDate(date);
            r.SZACC = AntiDrop::normAcc(x.SZACC.view());
            r.SZBIC = AntiDrop::normBIC(x.SZBIC.view());
            r.SZBANK = clean(x.SZBANK.view());
            r.SZBENE = clean(x.SZBENE.view());
            r.SZINN = AntiDrop::normINN(x.SZINN.view());
            r.SZDEST = clean(x.SZDEST.view());
            r.SZPASSPORT = clean(x.SZPASSPORT.view());
            r.SZBIRTHDAY = clean(x.SZBIRTHDAY.view());
            r.SZOWNER = clean(x.SZOWNER.view());
            r.SZFILE = file;
            r.SZSHEET = std::string_view(sheetName);
            w.PQANTIDROP.add(r);
            // The first row of a key keeps it.
            const std::string bic = std::string(r.SZBIC.view()).substr(0, 11);
            // An account is indexed together with its BIC, and a row lacking either is not found
            // by account. It can still be found by INN.
            if (!bic.empty() && !r.SZACC.empty())
                w.PQANTIDROP_I1.emplace(std::make_pair(bic, r.SZACC.str()), r.ID);
            const std::string inn = r.SZINN.str().substr(0, 14);
            // An INN starting with "000" is left out of the index, so "0001234567" matches no
            // payment, though its record stays in the base.
            if (!inn.empty() && inn.compare(0, 3, "000") != 0)
                w.PQANTIDROP_I2.emplace(inn, r.ID);
        }
    }
}

// Reads a field by its path through the table of the message's type. The EdAny must hold a
// message, which mAntiDropCheck() tests first.
std::string sideText(const EdAny& a, std::string_view path) {
    return edValueText(*a.type->table, a.rec.get(), path);
}

} // namespace

std::string AntiDrop::normBIC(std::string_view bic) {
    std::string s = clean(bic);
    // Text before the first digit is dropped, and a value without digits becomes empty. Eight
    // characters are taken as a BIC whose leading zero was lost: "БИК 12345678" becomes "12345678"
    // and then "012345678".
    const std::size_t d = s.find_first_of("0123456789");
    s = d == std::string::npos ? std::string() : s.substr(d);
    if (s.size() == 8)
        s.insert(s.begin(), '0');
    return s;
}

std::string AntiDrop::normINN(std::string_view inn) {
    std::string s = clean(inn);
    // "ИНН 1234567890" becomes "1234567890". Without a digit the result is empty, which keeps the
    // row out of the INN index.
    const std::size_t d = s.find_first_of("0123456789");
    return d == std::string::npos ? std::string() : s.substr(d);
}

std::string AntiDrop::normAcc(std::string_view acc) {
    std::string s = clean(acc);
    // Accounts written in groups compare equal to plain ones: "408.17.810" becomes "40817810".
    std::erase(s, '.');
    return s;
}

std::string AntiDrop::folder(cUFEBC& u) {
    return fs::withBackslash(trim(u.SZANTIDROPPATH.view()));
}

std::string AntiDrop::excludeFile(cUFEBC& u) {
    return folder(u) + "AntiDrop_Exclude.txt";
}

int AntiDrop::mAntiDropExcludeLoad(cUFEBC& u) {
    std::lock_guard lock(u.ownerLock());
    WorkplaceLists& w = workplaceLists(u);
    // Cleared before the file is looked for, so a missing or unreadable file means no exclusions,
    // not the former ones. The result is 0 in these cases too.
    w.PQANTIDROP_EXCLUDE.clear();
    std::string text;
    const std::string file = excludeFile(u);
    if (!fs::exists(file) || !fs::readAll(file, text).ok())
        return 0;
    // One key a line; a key longer than 63 characters never matches.
    std::size_t p = 0;
    while (p < text.size() && w.PQANTIDROP_EXCLUDE.size() < 1000000) {
        std::size_t e = text.find('\n', p);
        // A last line without a line break is still read as a key.
        if (e == std::string::npos)
            e = text.size();
        // Saving ends lines with "\r\n" and the split is at "\n", so the remaining "\r" has to go
        // or the key would not match.
        std::string line(trimRight(std::string_view(text).substr(p, e - p), "\r"));
        if (!line.empty())
            w.PQANTIDROP_EXCLUDE.insert(line.substr(0, 63));
        p = e + 1;
    }
    return 0;
}

int AntiDrop::mAntiDropExcludeSave(cUFEBC& u) {
    std::lock_guard lock(u.ownerLock());
    WorkplaceLists& w = workplaceLists(u);
    const std::string file = excludeFile(u);
    std::string text;
    for (const std::string& k : w.PQANTIDROP_EXCLUDE)
        if (!k.empty())
            text += k + "\r\n";
    // An empty list is stored as the absence of the file. Failing to remove it returns -1, because
    // the old keys would come back at the next load.
    if (text.empty()) {
        if (fs::exists(file) && !fs::removeFile(file).ok())
            return -1;
        return 0;
    }
    // Replaced whole: a failed write leaves the former exclusions as they were.
    if (!fs::writeAtomic(file, text).ok()) {
        u.mTrace("AntiDrop: Ошибка записи " + file, 1);
        return -1;
    }
    return 0;
}

// Returns 1 just for a new key that reached the file; an empty key, one already present and a
// failed save all return 0.
int AntiDrop::mAntiDropExcludeAdd(cUFEBC& u, std::string_view key) {
    std::lock_guard lock(u.ownerLock());
    WorkplaceLists& w = workplaceLists(u);
    const std::string k(std::string(key).substr(0, 63));
    if (k.empty() || w.PQANTIDROP_EXCLUDE.count(k))
        return 0;
    w.PQANTIDROP_EXCLUDE.insert(k);
    if (mAntiDropExcludeSave(u) != 0) {
        // The key is taken back out of memory, so the list does not claim an exclusion that would
        // be gone after the next load.
        w.PQANTIDROP_EXCLUDE.erase(k);
        return 0;
    }
    mAntiDropExcludeLoad(u);
    return 1;
}

int AntiDrop::mAntiDropIsExcludedAcc(cUFEBC& u, std::string_view bic, std::string_view acc) {
    // The key is BIC, space, account, the same text mAntiDropCheck() puts into SZCODE, so the code
    // of an account hit can be added to the exclusions as it is.
    return mAntiDropIsExcluded(u, std::string(bic) + " " + std::string(acc));
}

int AntiDrop::mAntiDropIsExcluded(cUFEBC& u, std::string_view key) {
    std::lock_guard lock(u.ownerLock());
    // Cut to 63 characters as in loading and adding, so a key of 70 characters is compared by its
    // first 63.
    return workplaceLists(u).PQANTIDROP_EXCLUDE.count(std::string(key.substr(0, 63))) ? 1 : 0;
}

// Takes no lock, and the pointer leads into PQANTIDROP, which a reload frees: hold ownerLock() for
// as long as the record is used. An ID without a matching record gives null.
const tqAntiDrop* AntiDrop::record(cUFEBC& u, int32_t id) {
    WorkplaceLists& w = workplaceLists(u);
    const tqAntiDrop* r = w.PQANTIDROP.get(static_cast<std::size_t>(id));
    return r && r->ID == id ? r : nullptr;
}

// Returns the number of records after a reload and 0 otherwise. A 0 can therefore mean that the
// base is unchanged, so callers look at PQANTIDROP to learn whether it is empty.
int AntiDrop::mAntiDropLoad(cUFEBC& u) {
    std::lock_guard lock(u.ownerLock());
    WorkplaceLists& w = workplaceLists(u);
    w.ANTIDROPLOADED = true;
    mAntiDropExcludeLoad(u);
    const std::string dir = folder(u);
    std::vector<fs::Entry> found;
    // With no folder, a failed listing or no workbooks, the method leaves here or just below and
    // keeps the records loaded before.
    if (dir.empty() || !fs::list(dir, found, "*.xls").ok())
        return 0;
    std::erase_if(found, [](const fs::Entry& e) { return e.info.attrib & fs::AttrDirectory; });
    if (found.empty())
        return 0;
    // A different count shows an added or removed workbook, as when 3 are recorded and 2 found.
    // With equal counts the loop compares name, date, time and size, which also catches a renamed
    // file.
    bool reload = found.size() != w.PQANTIDROPFILES.records();
    for (const fs::Entry& e : found) {
        if (reload)
            break;
        const std::string full = dir + e.name;
        const std::size_t at = w.PQANTIDROPFILES.findIf(
            [&](const tqAntiDropFile& f) { return f.SZFILE.view() == full; });
        const tqAntiDropFile* f = w.PQANTIDROPFILES.get(at);
        reload = !f || f->LDATE != e.info.date || f->LTIME != e.info.time ||
                 f->LSIZE != static_cast<int64_t>(e.info.size);
    }
    if (!reload)
        return 0;
    // All four go together: the indexes hold IDs of records in PQANTIDROP and would point at the
    // wrong rows if they outlived it.
    w.PQANTIDROPFILES.free();
    w.PQANTIDROP.free();
    w.PQANTIDROP_I1.clear();
    w.PQANTIDROP_I2.clear();
    // The reload shows which workbook it reads, one step of the bar per workbook.
    const std::unique_ptr<StatusWindow> status = ui().openStatus("AntiDrop");
    if (status) {
        status->setText(1, "Загрузка базы AntiDrop (*.XLS):");
        status->setBarHidden(2, true);
    }
    long long n = 0;
    for (const fs::Entry& e : found) {
        const std::string full = dir + e.name;
        if (status) {
            status->setText(2, full);
            status->setProgress(1, ++n, static_cast<long long>(found.size()));
        }
        readWorkbook(w, full);
        fs::Info info;
        // A workbook whose details cannot be read is not recorded, so at the next load the counts
        // differ and the base is read again.
        if (fs::stat(full, info).ok()) {
            tqAntiDropFile f;
            f.SZFILE = full;
            f.LDATE = info.date;
            f.LTIME = info.time;
            f.LSIZE = static_cast<int64_t>(info.size);
            w.PQANTIDROPFILES.add(f);
        }
    }
    return static_cast<int>(w.PQANTIDROP.records());
}

int AntiDrop::mAntiDropViewBase(cUFEBC& u) {
    // The result is ignored on purpose of showing the base: 0 is also the answer for an unchanged
    // one.
    mAntiDropLoad(u);
    WorkplaceWindows* w = WorkplaceWindows::bound();
    return w ? w->antiDropBaseWindow(u) : UFEBS_NOT_AVAILABLE;
}

int AntiDrop::mAntiDropCheck(cUFEBC& u, Queue<tqPartyHit>& hits, bool* empty) {
    std::lock_guard lock(u.ownerLock());
    mAntiDropLoad(u);
    WorkplaceLists& w = workplaceLists(u);
    hits.free();
    // Lets the caller tell an empty base from a base without matches, since the method returns 0
    // for both.
    if (empty)
        *empty = w.PQANTIDROP.empty();
    if (w.PQANTIDROP.empty() || !u.PQED1__)
        return 0;
    for (const tqED1__& p : *u.PQED1__) {
        const EdAny& a = p.SZBUFFER;
        if (!a)
            continue;
        // Payer and payee are checked separately, and each can match by account and by INN, so one
        // payment may add up to four hits.
        for (int side = 0; side < 2; ++side) {
            const std::string g = side == 0 ? "GPAYER" : "GPAYEE";
            const std::string role = side == 0 ? "Плательщик" : "Получатель";
            const std::string bic = sideText(a, g + "/GBANK/BIC");
            const std::string acc = sideText(a, g + "/PERSONALACC");
            const std::string inn(trim(sideText(a, g + "/INN")));
            // Collects a hit from the payment's data, plus the workbook, sheet and number of the
            // matching record when record() finds it. The key goes into SZCODE.
            auto add = [&](int32_t id, std::string_view what, std::string_view key) {
                tqPartyHit h;
                h.SZSTR = what;
                h.SZINN = inn;
                h.SZNAMEPP = cUFEBC::decodeEntities(sideText(a, g + "/NAME"));
                h.SZACC = acc;
                h.SZBIC = bic;
                std::string bank;
                u.mGetBankNameByBIC(bic, bank);
                h.SZBANK = bank;
                if (const tqAntiDrop* r = record(u, id)) {
                    h.SZFILE = r->SZFILE.view();
                    h.SZSHEET = r->SZSHEET.view();
                    h.LNREC = r->ID;
                }
                h.SZDOCNN = std::to_string(p.ACCDOCNO);
                h.LDOCDATE = p.ACCDOCDATE;
                h.RSUM = p.SUM.v;
                h.SZDEST = cUFEBC::decodeEntities(p.PURPOSE.view());
                h.EDAUTHOR = p.EDAUTHOR.view();
                h.EDDATE = p.EDDATE;
                h.EDNO = p.EDNO;
                h.SZCODE = key;
                hits.add(h);
            };
            // The lookup uses the normalized BIC and account, as the index does, while the
            // exclusion test and the hit keep the values as they stand in the payment.
            auto i1 = w.PQANTIDROP_I1.find({normBIC(bic), normAcc(acc)});
            if (!bic.empty() && !acc.empty() && i1 != w.PQANTIDROP_I1.end() &&
                !mAntiDropIsExcludedAcc(u, bic, acc))
                add(i1->second, role + ".Счет", bic + " " + acc);
            // Tested apart from the account, so a person known by INN is found even when paying
            // through an account that is not in the base.
            if (!inn.empty()) {
                auto i2 = w.PQANTIDROP_I2.find(inn);
                if (i2 != w.PQANTIDROP_I2.end() && !mAntiDropIsExcluded(u, inn))
                    add(i2->second, role + ".ИНН", inn);
            }
        }
    }
    return static_cast<int>(hits.records());
}

} // namespace tq
