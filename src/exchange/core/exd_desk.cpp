// The exchange object's side of its windows: opening them through the bound windows, the
// "not available" answer of a window or service that is not part of this program, the menu
// entries that open a regulator's window for the form of a type, the group files, the reports
// sent on a date and the work files the program leaves in its tools folder.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_receipt_queues.h"

#include "common/tcio.h"

#include "exchange/core/exd_windows.h"
#include "exchange/core/journal_lock.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/isam/isam_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

namespace {
using isam::Ok;
} // namespace

std::string cEXD::mNotAvailableText(std::string_view what) {
    return "Раздел \"" + std::string(what) + "\" в этой версии программы пока недоступен.";
}

int cEXD::mNotAvailable(std::string_view what) {
    message("TQ_EXD", mNotAvailableText(what), Icon::Information, BtnOk, BtnOk);
    return EXD_NOT_AVAILABLE;
}

int cEXD::mExchangeMainWindow() {
    mInit();
    if (ExdWindows* w = ExdWindows::bound())
        return w->mExchangeMainWindow(*this);
    return mNotAvailable("Список Форм");
}

int cEXD::mGroupFilesWindow() {
    if (mInit() != 0)
        return 0;
    if (ExdWindows* w = ExdWindows::bound())
        return w->mGroupFilesWindow(*this);
    return mNotAvailable("Групповые файлы");
}

int cEXD::mEditExtPaths(tqFtsExt* entry, int32_t kind) {
    if (!entry || mInit() != 0)
        return 0;
    if (ExdWindows* w = ExdWindows::bound())
        return w->mEditExtPaths(*this, *entry, kind) == 1 ? 1 : 0;
    mNotAvailable("Дополнительные пути");
    return 0;
}

// ---- Menu entries by form type ----------------------------------------------------------------

namespace {

// A menu entry whose form type has no active form in the forms list opens nothing: it says so,
// naming the type, and where the form is added.
void noFormOfType(const cEXD& exd, std::string_view entry, int32_t type) {
    std::string name;
    if (exd.PQTYPE)
        for (const tqFormType& t : *exd.PQTYPE)
            if (t.ID == type)
                name = std::string(trim(t.SZDESC.view()));
    message(entry,
            "В списке форм нет действующей формы типа " +
                (name.empty() ? std::to_string(type)
                              : "\"" + name + "\" (" + std::to_string(type) + ")") +
                ".|Добавьте форму этого типа (или отметьте ее действующей) в окне \"EXD\" -> "
                "\"Список Форм\" и повторите.",
            Icon::Information);
}

// A menu entry of a kind no form type answers to: nothing to open, said with the kind.
void unknownMenuKind(std::string_view entry, int32_t kind) {
    message(entry,
            "Этот пункт меню не связан ни с одним типом формы: открыть нечего.||Подробности: "
            "вид пункта " +
                std::to_string(kind),
            Icon::Warning);
}

} // namespace

int cEXD::mFormWindowByMenu(int32_t kind) {
    const std::vector<ExdFormTypeTraits> traits = modules().formTypeTraitsList();
    const ExdFormTypeTraits* entry = nullptr;
    for (const ExdFormTypeTraits& t : traits)
        if (kind != 0 && t.formWindowMenuKind == kind) {
            entry = &t;
            break;
        }
    if (!entry) {
        unknownMenuKind("Окно формы", kind);
        return 0;
    }
    mLoadSettings();
    journal().mOpenFiles();
    int32_t id = 0, flag = 0;
    char name[64] = {};
    journal().mGetFormByType(entry->type, id, flag, 0, name, sizeof name);
    if (id == 0) {
        noFormOfType(*this, entry->formWindowMenuName ? entry->formWindowMenuName : "", entry->type);
        return 0;
    }
    if (mOpenFormWindowByType(id, entry->type) == EXD_NOT_AVAILABLE)
        mNotAvailable(entry->formWindowMenuName);
    return 0;
}

int32_t cEXD::mSentListFormType(int32_t kind) {
    for (const ExdFormTypeTraits& t : modules().formTypeTraitsList())
        if (kind != 0 && t.sentListMenuKind == kind)
            return t.type;
    return 0;
}

int cEXD::mSentListByFormType(int32_t kind, const std::function<int(ZN_EXDList&)>& open) {
    int32_t type = mSentListFormType(kind);
    if (type == 0) {
        unknownMenuKind("Список отправленных", kind);
        return 0;
    }
    mLoadSettings();
    journal().mOpenFiles();
    int32_t id = 0, flag = 0;
    char name[64] = {};
    journal().mGetFormByType(type, id, flag, 0, name, sizeof name);
    if (id == 0) {
        noFormOfType(*this, "Список отправленных", type);
        return 0;
    }
    ZN_EXDList form;
    if (journal().mGet_EXDList_rec(form, id) != 0 && form.ID != id)
        return 0;
    if (open)
        return open(form);
    // The sent list of the form, with a receipt list of its own while it is open.
    Queue<QKVT> receipts;
    Queue<QKVT>* const kept = PQKVT;
    PQKVT = &receipts;
    const int rc = mSentByForm(form.ID);
    PQKVT = kept;
    return rc;
}

// ---- Group files ------------------------------------------------------------------------------

int ExdJournal::mDB_Fill_GF_By_type_Year(Queue<ZN_EXDGF>& q, int32_t lType, int32_t lYear) {
    q.free();
    exd_.mInit();
    mOpenFile_GF();
    mOpenFile_Sent();
    int repaired = 0;
    std::string failure;
    {
        // Old records of the wrong type are put right under the journal lock, in the one pass.
        JournalLock lock(*this);
        isam::IsamFile* f = need(jfGF);
        if (!f)
            return 0;
        std::string bic(trimRight(exd_.SZBANKBIC.view()));
        std::string five = bic.size() >= 9 ? bic.substr(4, 5) : std::string();
        ZN_EXDGF r;
        f->setStart(2);
        while (f->next(&r) == Ok) {
            std::string_view fn = trimRight(r.szFN.view());
            if (r.lType == 1 && fn.size() == 18 && !five.empty() && fn[0] == 'A' &&
                fn.substr(1, 5) == five) {
                r.lType = 3;
                if (f->put(&r) != Ok) {
                    failure = f->errorText();
                    break;
                }
                ++repaired;
            }
            if ((lType != 0 && r.lType != lType) || (lYear != 0 && r.lYear != lYear))
                continue;
            q.add(r);
        }
    }
    if (repaired)
        exd_.mLog("Исправлено записей: " + std::to_string(repaired), 1);
    if (!failure.empty())
        message("Ошибка журнала обмена", failure, Icon::Error);
    return 0;
}

int ExdJournal::mFill_qSent_By_Form(Queue<ZN_EXDSent>& q, int32_t idList) {
    q.free();
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    ZN_EXDSent r;
    r.ID_List = idList;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.ID_List == idList)
        q.add(r);
    return 0;
}

int ExdJournal::mDeleteGF(int32_t id) {
    exd_.mInit();
    std::string failure;
    {
        JournalLock lock(*this);
        isam::IsamFile* f = need(jfGF);
        ZN_EXDGF r;
        r.ID = id;
        if (!f || f->get(1, &r) != Ok)
            return 0;
        if (f->remove() != Ok)
            failure = f->errorText();
    }
    if (!failure.empty()) {
        message("Групповой файл не удален",
                "Запись группового файла не удалена из журнала обмена.||Подробности: Error "
                "deleting dbEXDGF|" +
                    failure,
                Icon::Error);
        return -1;
    }
    return 1;
}

int ExdJournal::mFill_qSent_OnDate(Queue<ZN_EXDSent>& q, int32_t date) {
    q.free();
    exd_.mInit();
    std::string day = journalDate(date);
    {
        JournalLock lock(*this);
        isam::IsamFile* f = need(jfSent);
        if (!f || day.empty())
            return 0;
        ZN_EXDSent r;
        r.DTMR = day;
        f->set(4, &r);
        while (f->next(&r) == Ok && r.DTMR.view().substr(0, 8) == day)
            q.add(r);
    }
    q.sortBy([](const ZN_EXDSent& a, const ZN_EXDSent& b) {
        if (a.DTMO.view() != b.DTMO.view())
            return a.DTMO.view() > b.DTMO.view();
        return a.DTMF.view() > b.DTMF.view();
    });
    return 0;
}

// ---- Work files of the tools folder -----------------------------------------------------------

void cEXD::noteToolsFile(std::string_view path) {
    std::lock_guard lock(toolsFilesMutex_);
    std::string p(path);
    if (std::find(toolsFiles_.begin(), toolsFiles_.end(), p) == toolsFiles_.end())
        toolsFiles_.push_back(std::move(p));
}

int cEXD::mCleanToolsFolder() {
    std::vector<std::string> files;
    {
        std::lock_guard lock(toolsFilesMutex_);
        files.swap(toolsFiles_);
    }
    int removed = 0;
    for (const std::string& p : files)
        if (fs::exists(p) && fs::removeFile(p))
            ++removed;
    return removed;
}

} // namespace tq

namespace tq {

int32_t ExdJournal::mAdd_EXDList(ZN_EXDList& rec, std::string& error) {
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    if (!f) {
        error = "journal closed";
        return 0;
    }
    ZN_EXDList r = rec;
    r.ID = 0;
    int32_t id = addWithNewId(jfList, &r);
    if (id == 0)
        error = f->errorText();
    else
        rec.ID = id;
    return id;
}

int ExdJournal::mAdd_EXDListAt(ZN_EXDList& rec, int32_t id, std::string& error) {
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    if (!f || id <= 0) {
        error = f ? isam::errorText(isam::RecordNotAvailable) : "journal closed";
        return -1;
    }
    ZN_EXDList r = rec;
    r.ID = id;
    if (f->add(&r) != Ok) {
        error = f->errorText();
        return -1;
    }
    rec.ID = id;
    return 0;
}

int32_t ExdJournal::mAdd_EXDListWithSteps(ZN_EXDList& rec, Queue<ZN_EXDStep>& steps,
                                          std::string& error) {
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* list = need(jfList);
    isam::IsamFile* st = need(jfSteps);
    if (!list || !st) {
        error = "journal closed";
        return 0;
    }
    const int32_t id = reserveId(jfList, &error);
    if (id == 0)
        return 0;
    for (ZN_EXDStep& s : steps)
        s.ID_List = id;
    // Killed after this, the steps stay under an identifier no form will ever have.
    if (!steps.empty() && mReplaceStepsOfForm(id, steps) != 0) {
        error = st->errorText();
        return 0;
    }
    if (mAdd_EXDListAt(rec, id, error) != 0) {
        mDeleteStepsOfForm(id);
        return 0;
    }
    return id;
}

int ExdJournal::mPut_EXDList(const ZN_EXDList& rec, std::string& error) {
    exd_.mInit();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    ZN_EXDList r;
    r.ID = rec.ID;
    if (!f || f->get(1, &r) != Ok) {
        error = f ? f->errorText() : std::string();
        return -1;
    }
    ZN_EXDList w = rec;
    w.szDummy = r.szDummy;
    if (f->put(&w) != Ok) {
        error = f->errorText();
        return -2;
    }
    return 0;
}

} // namespace tq

namespace tq {

int cEXD::mFree_qAr_Main(Queue<QAR>& qAr) {
    mInit();
    for (std::size_t i = 1; i <= qAr.records(); ++i) {
        QAR& e = qAr[i];
        // PSTR shows the content; the blocks the entry owns are PTR and the archive ARJPTR.
        for (char** block : {&e.PTR, &e.ARJPTR})
            if (*block)
                PCIO->mHeapFree(*block);
        e.PSTR = nullptr;
        // A nested list belongs to the handler that built it: letting it go releases its
        // records and their buffers.
        for (ExdList** list :
             {&e.PQFNS, &e.PQFOR_LIST, &e.PQFNS_365P_IN, &e.PQFTS_GTD_IN, &e.PQARJLISTOFFILE}) {
            delete *list;
            *list = nullptr;
        }
    }
    qAr.free();
    return 0;
}

} // namespace tq
