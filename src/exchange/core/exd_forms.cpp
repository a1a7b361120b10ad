// Forms and steps in the journal.
#include "exchange/core/exd.h"
#include "exchange/core/journal_lock.h"
#include "platform/fs.h"
#include "platform/isam/isam_file.h"
#include "platform/ui_port.h"

namespace tq {

using isam::Ok;

// Takes every form in the order of key 1, those with status 0 included; callers that want active
// forms must filter. The result is 0 whether or not the file could be opened.
int ExdJournal::mFill_qList(Queue<ZN_EXDList>& q) {
    q.free();
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    if (!f)
        return 0;
    ZN_EXDList r;
    f->setStart(1);
    while (f->next(&r) == Ok)
        q.add(r);
    return 0;
}

// Key 1 finds a record by its ID, so at most one is added. Returns 1 when found, otherwise 0 with
// an empty list.
int ExdJournal::mFill_qList_ByID(int32_t id, Queue<ZN_EXDList>& q) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    ZN_EXDList r;
    r.ID = id;
    if (!f || f->get(1, &r) != Ok)
        return 0;
    q.add(r);
    return 1;
}

// The result is 0 in both cases. The search uses its own record, so after a miss `rec` stays blank
// and does not carry the wanted ID; callers compare rec.ID with `id` to tell, as
// ExdFormEdit::open() does.
int ExdJournal::mGet_EXDList_rec(ZN_EXDList& rec, int32_t id) {
    JournalLock lock(*this);
    rec = ZN_EXDList{};
    isam::IsamFile* f = need(jfList);
    ZN_EXDList r;
    r.ID = id;
    if (f && f->get(1, &r) == Ok)
        rec = r;
    return 0;
}

// The first form of the type with a non-zero status wins, in the order of key 1. When none fits,
// `id`, `lFlag` and `text` keep what they held, so the caller must set them beforehand. Option 1
// gives the file template, any other the name.
int ExdJournal::mGetFormByType(int32_t lType, int32_t& id, int32_t& lFlag, int32_t option,
                               char* text, std::size_t size) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    if (!f)
        return 0;
    ZN_EXDList r;
    f->setStart(1);
    while (f->next(&r) == Ok) {
        if (r.lType != lType || r.lStatus == 0)
            continue;
        id = r.ID;
        lFlag = r.lFlag;
        copyCut(text, size, option == 1 ? r.szFN.view() : r.szName.view());
        break;
    }
    return 0;
}

int ExdJournal::mGetFormByType_Short(int32_t lType, int32_t& id, int32_t option, char* text,
                                     std::size_t size) {
    int32_t flag = 0;
    return mGetFormByType(lType, id, flag, option, text, size);
}

int ExdJournal::mGetFormFN_ByType(int32_t lType, int32_t& id, char* szFN, std::size_t size) {
    int32_t flag = 0;
    return mGetFormByType(lType, id, flag, 1, szFN, size);
}

// Reads key 1 backwards, so among active forms with the same number the one with the highest ID
// wins: of 5 and 9 it is 9. The number is compared as text, so "7" does not find "007". As above,
// a miss leaves the arguments untouched.
int ExdJournal::mGetFormByNumForm(std::string_view szNumForm, int32_t& id, int32_t option,
                                  char* text, std::size_t size) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    if (!f)
        return 0;
    ZN_EXDList r;
    f->setEnd(1);
    while (f->previous(&r) == Ok) {
        if (r.lStatus == 0 || r.szNumForm.view() != szNumForm)
            continue;
        id = r.ID;
        copyCut(text, size, option == 1 ? r.szFN.view() : r.szName.view());
        break;
    }
    return 0;
}

int ExdJournal::mGetSteps(Queue<ZN_EXDStep>& q, int32_t idList) {
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSteps);
    if (!f)
        return 0;
    // The list is emptied only once the steps file is at hand; without the file the caller's list
    // stays as it was.
    q.free();
    ZN_EXDStep r;
    if (idList == 0) {
        // Steps bound to no form are outside the key: in file order.
        f->setStart(0);
        while (f->next(&r) == Ok)
            if (r.ID_List == 0)
                q.add(r);
        return 0;
    }
    // Key 2 groups the steps by form. The search starts from a record with just ID_List filled in
    // and stops at the first step of another form, so the rest of the file is not read.
    r.ID_List = idList;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.ID_List == idList)
        q.add(r);
    return 0;
}

// Defaults are used only for a form without stored steps. Mode 0 leaves the list empty, 1 takes
// the built-in set, and any other value asks for the set of the form's type.
int ExdJournal::mFill_qSteps(Queue<ZN_EXDStep>& q, int32_t idList, int32_t defaultMode) {
    mGetSteps(q, idList);
    if (!q.empty() || defaultMode == 0)
        return 0;
    if (defaultMode == 1) {
        for (const tqDefStep& d : *exd_.PQDEFSTEPS) {
            ZN_EXDStep s;
            copyByName(d, s);
            // A default step has no record in the file yet, so it must not carry an identifier.
            s.ID = 0;
            q.add(s);
        }
        return 0;
    }
    // The default step set of the form's type belongs to the settings module; the steps reach
    // the caller's list only, nothing is stored.
    if (exd_.mDefSteps(q, idList, 0) == EXD_NOT_AVAILABLE)
        exd_.mLog(
            "mFill_qSteps: набор шагов по умолчанию недоступен (модуль настроек не подключен)", 2);
    return 0;
}

// Returns the steps to be carried out, sorted by lSort. Nothing is stored: defaults put in here
// exist in the caller's list only.
int ExdJournal::mFill_qActiveSteps(Queue<ZN_EXDStep>& q, int32_t idList) {
    exd_.mInit();
    q.free();
    {
        // The inner block releases the journal lock as soon as the file has been read; the
        // defaults and the sorting work on memory alone.
        JournalLock lock(*this);
        isam::IsamFile* f = need(jfSteps);
        if (!f)
            return 0;
        ZN_EXDStep r;
        r.ID_List = idList;
        f->set(2, &r);
        while (f->next(&r) == Ok && r.ID_List == idList)
            if (r.lStatus != 0)
                q.add(r);
    }
    // The list is also empty when all stored steps are switched off, so such a form gets the
    // active default steps just like one with no steps.
    if (q.empty())
        for (const tqDefStep& d : *exd_.PQDEFSTEPS) {
            if (d.LSTATUS != 1)
                continue;
            ZN_EXDStep s;
            copyByName(d, s);
            s.ID_List = idList;
            q.add(s);
        }
    // Sorted here so that stored and default steps follow the same rule, whatever order they were
    // added in.
    q.sortBy([](const ZN_EXDStep& a, const ZN_EXDStep& b) { return a.lSort < b.lSort; });
    return 0;
}

// Takes szParam1 of the first active step of kind 1 in lSort order. As the list may come from the
// defaults, a form without stored steps can still have a mask; `out` is cleared first and stays
// empty when no such step exists.
int ExdJournal::mGetLoadStepMask(int32_t idList, char* out, std::size_t size) {
    Queue<ZN_EXDStep> q;
    mFill_qActiveSteps(q, idList);
    copyCut(out, size, "");
    for (const ZN_EXDStep& s : q)
        if (s.lStep == 1) {
            copyCut(out, size, s.szParam1.view());
            break;
        }
    return 0;
}

// Stricter than mFill_qActiveSteps: the status must be exactly 1, no defaults are put in, and the
// steps stay in key order.
int ExdJournal::mFill_qSteps_ByKind(Queue<ZN_EXDStep>& q, int32_t idList, int32_t lStep) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSteps);
    if (!f)
        return 0;
    ZN_EXDStep r;
    r.ID_List = idList;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.ID_List == idList)
        if (r.lStatus == 1 && r.lStep == lStep)
            q.add(r);
    return 0;
}

} // namespace tq

namespace tq {

// The forms list a window holds (what the runtime kept per thread is kept per window).

int cEXD::mGetForm_FromQueue(const Queue<ZN_EXDList>& forms, ZN_EXDList& rec, int32_t id) {
    rec = ZN_EXDList();
    // An ID of 0 stands for no form, so a listed record that has no identifier yet is not taken
    // for a match.
    if (id == 0)
        return 0;
    for (const ZN_EXDList& f : forms)
        if (f.ID == id) {
            rec = f;
            return 1;
        }
    return 0;
}

// Differs from ExdJournal::mGetFormByType in two ways: `id` and `text` are cleared first, so a
// miss gives 0 and an empty text, and the status is not tested. `lFlag` is set only on a match.
int cEXD::mGetFormByType_Q(const Queue<ZN_EXDList>& forms, int32_t lType, int32_t& id,
                           int32_t& lFlag, int32_t option, char* text, std::size_t size) {
    id = 0;
    copyCut(text, size, "");
    for (const ZN_EXDList& f : forms)
        if (f.lType == lType) {
            id = f.ID;
            lFlag = f.lFlag;
            copyCut(text, size, option == 1 ? f.szFN.view() : f.szName.view());
            break;
        }
    return 0;
}

// Only the fixed part before the first "~" is offered and replaced. "D:\ARH\~y4~\" with "E:\X"
// chosen becomes "E:\X\~y4~\". An empty choice leaves the setting alone, and the result is 1
// either way.
int cEXD::mSelectFolder_Mask(std::string& setting) {
    std::size_t tilde = setting.find('~');
    std::string folder = setting.substr(0, tilde);
    std::string tail = tilde == std::string::npos ? std::string() : setting.substr(tilde);
    std::string chosen = ui().pickFolder("Выбор папки", folder);
    if (!chosen.empty()) {
        // The tail starts right at the "~", so the chosen folder needs its own closing backslash
        // before the two are joined.
        chosen = fs::withBackslash(chosen, fs::kBackslash);
        setting = chosen + tail;
    }
    return 1;
}

int cEXD::mFree_qRunBuffers2(Queue<tqRunFile>& list) {
    return mFree_qRunBuffers(list);
}

} // namespace tq
