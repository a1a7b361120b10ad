// Sent records: adding, finding, reading and updating.
#include "exchange/core/exd.h"
#include "exchange/core/journal_lock.h"
#include "platform/codepage.h"
#include "platform/isam/isam_file.h"

#include <functional>

namespace tq {

using isam::Ok;

namespace {

// Filler used as an upper bound for date texts: set with it, then previous, lands on the last
// record of a group.
const std::string kHigh(14, '\xFF');
const char kDq = '"';

std::string q(std::string_view s) {
    return kDq + std::string(s) + kDq;
}

std::string identity(std::string_view OKUD, std::string_view RNKO, std::string_view DTMO,
                     std::string_view DTMF, int32_t sum) {
    return "OKUD = " + q(OKUD) + ", RNKO = " + std::string(RNKO) + kDq +
           ", DTMO = " + std::string(DTMO) + kDq + ", DTMF = " + std::string(DTMF) + kDq +
           ", lCtrlSum = " + std::to_string(sum);
}

} // namespace

// The control sum is not part of the search position, so the records sharing OKUD, RNKO, DTMO and
// DTMF are read one after another until the sum fits. Returns 0 when none does or the file cannot
// be opened.
int32_t ExdJournal::mFind_EXDSent(std::string_view OKUD, int32_t lCtrlSum, std::string_view DTMF,
                                  std::string_view DTMO, std::string_view RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    ZN_EXDSent r;
    r.OKUD = OKUD;
    r.RNKO = RNKO;
    r.DTMO = DTMO;
    r.DTMF = DTMF;
    // next overwrites r, so the wanted values are kept apart for the comparisons.
    ZN_EXDSent want = r;
    f->set(3, &r);
    // The key ignores case; the identity of a report does not.
    while (f->next(&r) == Ok && equalNoCase1251(r.OKUD.view(), want.OKUD.view()) &&
           equalNoCase1251(r.RNKO.view(), want.RNKO.view()) && r.DTMO.view() == want.DTMO.view() &&
           r.DTMF.view() == want.DTMF.view()) {
        // Records that differ only in letter case, such as "ab" and "AB", fall into the same run;
        // the loop walks over them but returns just the exact match.
        if (r.OKUD.view() == want.OKUD.view() && r.RNKO.view() == want.RNKO.view() &&
            r.lCtrlSum == lCtrlSum)
            return r.ID;
    }
    return 0;
}

// A report already recorded is not updated: its existing ID is returned and the new arguments are
// dropped. 0 means nothing was written.
int32_t ExdJournal::mAdd_EXDSent(int32_t idList, int32_t lCtrlSum, std::string_view szKVT3_FN,
                                 std::string_view szStr, int32_t idGF, std::string_view szSignBy,
                                 std::string_view DTMF, std::string_view DTMO,
                                 std::string_view RNKO, std::string_view OKUD) {
    exd_.mInit();
    // Held across both the search and the add, so that no equal record can come between them.
    // mFind_EXDSent takes the lock again, so it has to allow nesting.
    JournalLock lock(*this);
    if (int32_t id = mFind_EXDSent(OKUD, lCtrlSum, DTMF, DTMO, RNKO)) {
        exd_.mLog("mAdd_EXDSent - Запись уже есть(ID = " + std::to_string(id) +
                      "): " + identity(OKUD, RNKO, DTMO, DTMF, lCtrlSum),
                  1);
        return id;
    }
    ZN_EXDSent r;
    r.ID_List = idList;
    r.lCtrlSum = lCtrlSum;
    r.OKUD = OKUD;
    r.RNKO = RNKO;
    r.DTMO = DTMO;
    r.DTMF = DTMF;
    r.szSignBy = szSignBy;
    r.szSentBy = exd_.SZPERSON.view();
    r.ID_GF = idGF;
    r.szStr = szStr;
    r.szKVT3_FN = szKVT3_FN;
    // Must come before the add: the error branch below uses files_[jfSent] without testing it.
    if (!need(jfSent))
        return 0;
    int32_t id = addWithNewId(jfSent, &r);
    if (id == 0) {
        isam::IsamFile* f = files_[jfSent].get();
        say("Ошибка записи отправленного документа",
            "Отправленный документ " + identity(OKUD, RNKO, DTMO, DTMF, lCtrlSum) +
                " не записан в файл отправленных документов.||Подробности: Add(dbEXDSent) " +
                std::to_string(f->errorCode()) + " " + f->errorText() +
                " ID = " + std::to_string(r.ID));
    }
    return id;
}

// The two empty arguments are szKVT3_FN and szStr.
int32_t ExdJournal::mAdd_EXDSent_Short(int32_t idList, int32_t lCtrlSum, int32_t idGF,
                                       std::string_view szSignBy, std::string_view DTMF,
                                       std::string_view DTMO, std::string_view RNKO,
                                       std::string_view OKUD) {
    return mAdd_EXDSent(idList, lCtrlSum, "", "", idGF, szSignBy, DTMF, DTMO, RNKO, OKUD);
}

// Adds without the duplicate search of mAdd_EXDSent. The work is done on a copy, so the caller
// learns the new ID from the return value and not from rec.
int32_t ExdJournal::mAdd_EXDSent_Rec(const ZN_EXDSent& rec) {
    JournalLock lock(*this);
    if (!need(jfSent))
        return 0;
    ZN_EXDSent r = rec;
    int32_t id = addWithNewId(jfSent, &r);
    if (id == 0)
        say("Ошибка записи отправленного документа",
            "Отправленный документ не записан в файл отправленных документов.||Подробности: "
            "Add(dbEXDSent) " +
                files_[jfSent]->errorText() + " ID = " + std::to_string(r.ID));
    return id;
}

// Backward walks through iSent from the highest record at or below (OKUD, RNKO, DTMO).
namespace {
// r is both the search key and the cursor. Call start once, then back repeatedly, and do not
// change r in between.
struct Walk {
    isam::IsamFile* f;
    ZN_EXDSent r;
    // DTMF is set to the filler so that the position lies behind the records of the wanted DTMO,
    // and the first back can reach the latest of them. An empty DTMO is replaced by the filler
    // too, which starts from the latest date of the OKUD and RNKO pair.
    bool start(std::string_view OKUD, std::string_view RNKO, std::string_view DTMO) {
        r = ZN_EXDSent{};
        r.OKUD = OKUD;
        r.RNKO = RNKO;
        r.DTMO = DTMO.empty() ? std::string_view(kHigh).substr(0, 8) : DTMO;
        r.DTMF = kHigh;
        return f->set(3, &r) == Ok;
    }
    // The next record back while OKUD and RNKO (and DTMO when given) stay the wanted ones.
    bool back(std::string_view OKUD, std::string_view RNKO, std::string_view DTMO = {}) {
        if (f->previous(&r) != Ok)
            return false;
        return r.OKUD.view() == OKUD && r.RNKO.view() == RNKO &&
               (DTMO.empty() || r.DTMO.view() == DTMO);
    }
};
} // namespace

// Takes the latest suitable record at or before DTMO; the walk may pass to earlier dates. Bit 1 of
// options skips records whose lStatus is not 0, and bit 2 writes the found date back into DTMO.
// When 0 is returned, the output arguments are untouched.
int32_t ExdJournal::mFindPrevSent(std::string_view OKUD, std::string* szTIED1, std::string* DTMR,
                                  int32_t options, std::string& DTMO, std::string_view RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    Walk w{f, {}};
    w.start(OKUD, RNKO, DTMO);
    while (w.back(OKUD, RNKO)) {
        if ((options & 1) && w.r.lStatus != 0)
            continue;
        if (DTMR)
            *DTMR = w.r.DTMR.str();
        if (szTIED1)
            *szTIED1 = w.r.szTIED1.str();
        if (options & 2)
            DTMO = w.r.DTMO.str();
        return w.r.ID;
    }
    return 0;
}

int32_t ExdJournal::mFindPrevSent_Short(std::string_view OKUD, int32_t options,
                                        std::string_view DTMO, std::string_view RNKO) {
    // The search needs a string it may write to. The date found stays in this copy, so bit 2 of
    // options has no effect for the caller.
    std::string d(DTMO);
    return mFindPrevSent(OKUD, nullptr, nullptr, options, d, RNKO);
}

// Unlike mFindPrevSent, a given DTMO is also the lower bound, so the walk stays on that one date;
// an empty one lifts the bound.
int32_t ExdJournal::mFindPrevSent_DTMO(std::string_view OKUD, int32_t* idList, int32_t options,
                                       std::string_view DTMO, std::string_view RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    Walk w{f, {}};
    w.start(OKUD, RNKO, DTMO);
    int32_t last = 0, lastList = 0;
    while (w.back(OKUD, RNKO, DTMO)) {
        last = w.r.ID;
        lastList = w.r.ID_List;
        if ((options & 1) && w.r.lStatus != 0)
            continue;
        if (idList)
            *idList = w.r.ID_List;
        return w.r.ID;
    }
    // With both bits set, a group without any record of status 0 still gives a result: the last
    // one walked over, which is the earliest in key order. If the walk meets IDs 9 and 7, both
    // with status 2, options 3 returns 7 and options 1 returns 0.
    if ((options & 3) == 3 && last) {
        if (idList)
            *idList = lastList;
        return last;
    }
    return 0;
}

int32_t ExdJournal::mFindPrevSent_DTMO_Short(std::string_view OKUD, int32_t options,
                                             std::string_view DTMO, std::string_view RNKO) {
    return mFindPrevSent_DTMO(OKUD, nullptr, options, DTMO, RNKO);
}

// The empty DTMO lets the walk cover all dates.
int32_t ExdJournal::mFindPrevSent_List(std::string_view OKUD, int32_t status, int32_t idList,
                                       std::string_view RNKO) {
    return mFindPrevSent_DTMO_List(OKUD, status, idList, {}, RNKO);
}

// Status -1 accepts any lStatus. Since mUpdate_EXDSent_KVT1 stores -1 as a real status, those
// records cannot be asked for on their own here.
int32_t ExdJournal::mFindPrevSent_DTMO_List(std::string_view OKUD, int32_t status, int32_t idList,
                                            std::string_view DTMO, std::string_view RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    Walk w{f, {}};
    w.start(OKUD, RNKO, DTMO);
    while (w.back(OKUD, RNKO, DTMO))
        if (w.r.ID_List == idList && (status == -1 || w.r.lStatus == status))
            return w.r.ID;
    return 0;
}

// Walks the whole group instead of stopping at the first hit, so the earliest accepted record
// wins. With bit 1 set and records 12 (status 0), 9 (status 3) and 5 (status 0), the result is 5.
// The outputs are overwritten at each accepted record and end up matching the returned ID.
int32_t ExdJournal::mFindFirstOpenSent(std::string_view OKUD, std::string* szTIED1,
                                       std::string* DTMR, int32_t options, std::string& DTMO,
                                       std::string_view RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    Walk w{f, {}};
    w.start(OKUD, RNKO, DTMO);
    int32_t id = 0;
    while (w.back(OKUD, RNKO)) {
        if ((options & 1) && w.r.lStatus != 0) {
            exd_.mLog("Найденную запись пропускаем (" + std::to_string(w.r.ID) +
                          ") у нее статус != 0 (" + std::to_string(w.r.lStatus) + ") ",
                      1);
            continue;
        }
        id = w.r.ID;
        if (DTMR)
            *DTMR = w.r.DTMR.str();
        if (szTIED1)
            *szTIED1 = w.r.szTIED1.str();
        // Changing DTMO during the loop does not disturb the walk, because start has copied it
        // into the cursor.
        if (options & 2)
            DTMO = w.r.DTMO.str();
    }
    return id;
}

// Looks back from upperDate to lowerDate, both inclusive, first with OKUD as given and then in
// upper case. The bounds are compared as text in the form journalDate gives. A call with a control
// sum can also write to the journal.
int32_t ExdJournal::mFindPrevSent_InDateRange(std::string_view OKUD, int32_t ctrlSum,
                                              int32_t upperDate, int32_t lowerDate,
                                              std::string_view RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    std::string upper = journalDate(upperDate), lower = journalDate(lowerDate);
    auto attempt = [&](std::string_view okud) -> int32_t {
        ZN_EXDSent r;
        r.OKUD = okud;
        r.RNKO = RNKO;
        r.DTMO = upper;
        r.DTMF = kHigh;
        exd_.mLog(" Условие поиcка (prev) OKUD = " + q(okud) + ",RNKO = " + q(RNKO) +
                      ", szDTMO <= " + q(upper),
                  1);
        f->set(3, &r);
        if (f->previous(&r) != Ok) {
            exd_.mLog(f->errorText(), 1);
            return 0;
        }
        exd_.mLog(" текущая запись: OKUD = " + q(r.OKUD.view()) + ",RNKO = " + q(r.RNKO.view()) +
                      ", szDTMO = " + q(r.DTMO.view()),
                  1);
        // The first record is tested before the shortcut below, since previous may land on another
        // OKUD, another RNKO or an earlier date.
        if (r.OKUD.view() != okud || r.RNKO.view() != RNKO || r.DTMO.view() < lower ||
            r.DTMO.view() > upper)
            return 0;
        // Without a control sum, the latest record in the range is the answer, whatever its own
        // sum.
        if (ctrlSum == 0)
            return r.ID;
        // A receipt that gives a control sum answers the sending of that sum: a later sending
        // of the same file (another sum) is passed over, and a record's own sum is never
        // replaced; only a record kept without a sum takes the receipt's.
        int32_t unsummed = 0;
        // A do loop, because r already holds the first candidate. Going back over sums 50, 0, 30,
        // a wanted 30 returns the third record; a wanted 40 finds no match and is written into the
        // second.
        do {
            if (r.OKUD.view() != okud || r.RNKO.view() != RNKO || r.DTMO.view() < lower)
                break;
            if (r.lCtrlSum == ctrlSum)
                return r.ID;
            // Keeps the first record without a sum that is met, which is the latest one.
            if (r.lCtrlSum == 0 && unsummed == 0)
                unsummed = r.ID;
        } while (f->previous(&r) == Ok);
        if (unsummed == 0) {
            exd_.mLog(" нет записи с контрольной суммой " + std::to_string(ctrlSum), 1);
            return 0;
        }
        // The walk has moved r past the chosen record, so it is read again by ID before being
        // changed and put back.
        r = ZN_EXDSent{};
        r.ID = unsummed;
        if (f->get(1, &r) != Ok)
            return 0;
        r.lCtrlSum = ctrlSum;
        if (f->put(&r) != Ok) {
            exd_.mLog("put(dbEXDSent) " + f->errorText(), 1);
            return 0;
        }
        return r.ID;
    };
    int32_t id = attempt(OKUD);
    if (id == 0) {
        id = attempt(upper1251(OKUD));
        if (id == 0)
            exd_.mLog("  не найдена запись Prev.iSent " + f->errorText() + "|OKUD = " + q(OKUD) +
                          "|RNKO = " + q(RNKO) + "|szDTMO inrange " + q(lower) + "," + q(upper),
                      1);
    }
    return id;
}

// Reads the records of one ID_List in key order and returns the first whose lStatus and DTMR both
// match exactly, or 0.
int32_t ExdJournal::mFindSent_ListDTMR(int32_t idList, std::string_view DTMR, int32_t status) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    ZN_EXDSent r;
    r.ID_List = idList;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.ID_List == idList)
        if (r.lStatus == status && r.DTMR.view() == DTMR)
            return r.ID;
    return 0;
}

// rec is cleared first, so it is blank after any failure. An ID of 0 gives -2 without a message; a
// record that cannot be read gives -1 with one.
int ExdJournal::mGet_EXDSent_ByID(ZN_EXDSent& rec, int32_t id) {
    rec = ZN_EXDSent{};
    if (id == 0)
        return -2;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok) {
        say("Ошибка чтения отправленного документа",
            "Отправленный документ с ID = " + std::to_string(id) +
                " не прочитан из файла отправленных документов.||Подробности: get(dbEXDSent, "
                "st:iID) " +
                std::to_string(id) + " " +
                (f ? f->errorText() : isam::errorText(isam::FileNotOpen)));
        return -1;
    }
    rec = r;
    return 0;
}

// Returns 0 on success and on failure alike. An empty out may mean a failed read or a record with
// an empty szStr; a failed read is logged.
int ExdJournal::mGet_EXDSent_Str(int32_t id, std::string& out) {
    out.clear();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok) {
        exd_.mLog("Get EXDSent  вернул ошибку " + (f ? f->errorText() : std::string()), 1);
        return 0;
    }
    out = r.szStr.str();
    return 0;
}

// 0 covers a missing file, an ID of 0, an unknown record and a record without an ID_GF.
int32_t ExdJournal::mGet_ID_GF_by_ID_Sent(int32_t id) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    return f && id && f->get(1, &r) == Ok ? r.ID_GF : 0;
}

// The result is the form's lCountKVT, which may itself be 0. To tell that from a failure, look at
// idList: it is set only when the form was found with a nonzero lStatus. formName is left alone on
// failure.
int32_t ExdJournal::mGetFormOfSent(int32_t id, int32_t& idList, std::string& formName) {
    JournalLock lock(*this);
    idList = 0;
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    if (!f || !id || f->get(1, &r) != Ok)
        return 0;
    ZN_EXDList form;
    mGet_EXDList_rec(form, r.ID_List);
    if (form.ID == 0 || form.lStatus == 0)
        return 0;
    idList = form.ID;
    formName = form.szName.str();
    return form.lCountKVT;
}

int ExdJournal::mFill_qSent_ByID(int32_t id, Queue<ZN_EXDSent>& out) {
    out.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok) {
        say("Распоряжение не напечатано", "Запись dbEXDSent ID = " + std::to_string(id) +
                                              " не найдена|get(dbEXDSent, st:iID)|" +
                                              (f ? f->errorText() : std::string()));
        return 0;
    }
    out.add(r);
    return 1;
}

// The return value is 0 even when records were found, so callers must look at out. It is emptied
// first, also for an idGF of 0.
int ExdJournal::mFill_qSent_By_ID_GF(int32_t idGF, Queue<ZN_EXDSent>& out) {
    out.free();
    if (idGF == 0)
        return 0;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    ZN_EXDSent r;
    r.ID_GF = idGF;
    f->set(5, &r);
    while (f->next(&r) == Ok && r.ID_GF == idGF)
        out.add(r);
    return 0;
}

int ExdJournal::mFill_qSent_By_szGF(std::string_view name, Queue<ZN_EXDSent>& out) {
    out.free();
    int32_t id = mGet_ID_GF_szGF(name);
    return id ? mFill_qSent_By_ID_GF(id, out) : 0;
}

// ---- Updates
// -------------------------------------------------------------------------------------

namespace {
// Reads the record by ID, lets change edit it and writes it back, so fields that change does not
// touch keep their stored values. An unknown ID returns 0 just like a successful write; tell
// decides whether the user hears of it.
template <class Fn>
int updateSent(cEXD& e, isam::IsamFile* f, int32_t id, bool tell, Fn change,
               std::function<void(std::string_view, std::string_view)> say) {
    // -1 when the journal cannot be read or the record not written: a caller that moves files
    // after the update must not move them then.
    if (!f)
        return -1;
    ZN_EXDSent r;
    r.ID = id;
    if (f->get(1, &r) != Ok) {
        if (tell)
            say("Ошибка изменения отправленного документа",
                "Запись в dbEXDSent по ID = " + std::to_string(id) + " не найдена");
        return 0;
    }
    change(r);
    if (f->put(&r) != Ok) {
        e.mLog("put(dbEXDSent) " + f->errorText() + " ID = " + std::to_string(id), 2);
        return -1;
    }
    return 0;
}
} // namespace

// Expands to the lock and a return, so it must be the last statement of a method. The lock lasts
// from the read to the write. A comma in body outside parentheses would split the macro argument,
// so declare one variable per statement there.
#define TQ_UPDATE(tell, body)                                                                      \
    JournalLock lock(*this);                                                                       \
    return updateSent(exd_, need(jfSent), id, tell, [&](ZN_EXDSent & r) body,                      \
                      [this](std::string_view c, std::string_view t) { say(c, t); })

// Each listed field is overwritten, so an empty argument clears what was stored. The neighbouring
// string arguments share one type, and swapped ones would still compile.
int ExdJournal::mUpdate_EXDSent(int32_t id, std::string_view DTMR, int32_t lStatus,
                                std::string_view szStr, std::string_view szTIED2,
                                std::string_view szTIED1, std::string_view szKVT2_FN,
                                std::string_view szKVT1_FN, std::string_view DTMG) {
    TQ_UPDATE(false, {
        r.DTMR = DTMR;
        r.DTMG = DTMG;
        r.szKVT1_FN = szKVT1_FN;
        r.szKVT2_FN = szKVT2_FN;
        r.szTIED1 = szTIED1;
        r.szTIED2 = szTIED2;
        r.szStr = szStr;
        r.lStatus = lStatus;
    });
}

// Starts the record over from a first receipt: everything held from a second one is cleared and
// lStatus becomes -1. Searches with bit 1 of options then skip the record, as its status is not 0.
int ExdJournal::mUpdate_EXDSent_KVT1(int32_t id, std::string_view DTMR, std::string_view szTIED1,
                                     std::string_view szKVT1_FN) {
    TQ_UPDATE(false, {
        r.DTMR = DTMR;
        r.szTIED1 = szTIED1;
        r.szKVT1_FN = szKVT1_FN;
        r.DTMG = "";
        r.szTIED2 = "";
        r.szKVT2_FN = "";
        r.szStr = "";
        r.lStatus = -1;
    });
}

// Leaves lStatus, szTIED1 and szTIED2 as they were, unlike mUpdate_EXDSent.
int ExdJournal::mUpdate_EXDSent_DTMR_DTMG(int32_t id, std::string_view DTMR, std::string_view szStr,
                                          std::string_view szKVT1_FN, std::string_view DTMG) {
    TQ_UPDATE(true, {
        r.DTMR = DTMR;
        r.DTMG = DTMG;
        r.szKVT1_FN = szKVT1_FN;
        r.szStr = szStr;
    });
}

int ExdJournal::mUpdate_EXDSent_DTMR(int32_t id, std::string_view DTMR,
                                     std::string_view szKVT1_FN) {
    TQ_UPDATE(true, {
        r.DTMR = DTMR;
        r.szKVT1_FN = szKVT1_FN;
    });
}

// An unknown ID passes without a message and returns 0.
int ExdJournal::mUpdate_EXDSent_KVT3(int32_t id, std::string_view szKVT3_FN,
                                     std::string_view szStr) {
    TQ_UPDATE(false, {
        r.szKVT3_FN = szKVT3_FN;
        r.szStr = szStr;
    });
}

int ExdJournal::mUpdate_EXDSent_ID_GF(int32_t id, int32_t idGF) {
    TQ_UPDATE(true, { r.ID_GF = idGF; });
}

// RNKO is also an output: after the write attempt it holds the text as the record's field took it.
// The result is 0 in each case, so a caller that must know whether the change was stored has to
// read the record back, as mRnkoFix_Apply does.
int ExdJournal::mUpdate_EXDSentRNKO(int32_t id, std::string& RNKO) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    ZN_EXDSent r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok) {
        say("Запись об отправке не обновлена",
            "Запись в dbEXDSent по ID = " + std::to_string(id) + " не найдена");
        return 0;
    }
    r.RNKO = RNKO;
    if (f->put(&r) != Ok)
        say("Запись об отправке не обновлена", f->errorText());
    RNKO = r.RNKO.str();
    return 0;
}

} // namespace tq
