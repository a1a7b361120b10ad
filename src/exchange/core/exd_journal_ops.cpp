// Journal operations shared by the settings, the form runner and the handlers: steps of a
// form, the additional-field cache, the extra sent values, sent-record range queries.
#include "exchange/core/exd.h"
#include "exchange/core/journal_lock.h"
#include "platform/isam/isam_file.h"

namespace tq {

using isam::Ok;

int ExdJournal::mAddStepsFromQueue(const Queue<ZN_EXDStep>& steps) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSteps);
    if (!f)
        return 0;
    for (const ZN_EXDStep& s : steps) {
        ZN_EXDStep r = s;
        if (addWithNewId(jfSteps, &r) == 0) {
            say("Ошибка записи шага", "Шаги формы не записаны в файл шагов.||Подробности: Error "
                                      "adding dbEXDStep (by def) " +
                                          f->errorText());
            break;
        }
    }
    return 0;
}

int ExdJournal::mDeleteStepsOfForm(int32_t idList) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSteps);
    if (!f || idList == 0)
        return 0;
    f->begin();
    ZN_EXDStep r;
    r.ID_List = idList;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.ID_List == idList) {
        if (f->remove() != Ok) {
            f->rollback();
            say("Ошибка удаления шага",
                "Шаги формы не удалены из файла шагов.||Подробности: Error deleting dbEXDSteps");
            return 0;
        }
    }
    f->commit();
    return 0;
}

int ExdJournal::mReplaceStepsOfForm(int32_t idList, const Queue<ZN_EXDStep>& steps) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSteps);
    if (!f || idList == 0)
        return -1;
    if (f->begin() != Ok) {
        say("Ошибка удаления шага", "Прежние шаги формы не удалены из файла шагов: шаги не "
                                    "заменены.||Подробности: Error deleting dbEXDSteps " +
                                        f->errorText());
        return -1;
    }
    ZN_EXDStep r;
    r.ID_List = idList;
    f->set(2, &r);
    while (f->next(&r) == Ok && r.ID_List == idList)
        if (f->remove() != Ok) {
            std::string text = f->errorText();
            f->rollback();
            say("Ошибка удаления шага", "Прежние шаги формы не удалены из файла шагов: шаги не "
                                        "заменены.||Подробности: Error deleting dbEXDSteps " +
                                            text);
            return -1;
        }
    for (const ZN_EXDStep& s : steps) {
        ZN_EXDStep n = s;
        n.ID_List = idList;
        if (addWithNewId(jfSteps, &n) == 0) {
            std::string text = f->errorText();
            f->rollback();
            say("Ошибка записи шага", "Новые шаги формы не записаны в файл шагов: шаги не "
                                      "заменены.||Подробности: Error adding dbEXDStep (by def) " +
                                          text);
            return -1;
        }
    }
    if (f->commit() != Ok) {
        std::string text = f->errorText();
        f->rollback();
        say("Ошибка записи шага", "Новые шаги формы не записаны в файл шагов: шаги не "
                                  "заменены.||Подробности: Error adding dbEXDStep (by def) " +
                                      text);
        return -1;
    }
    return 0;
}

int ExdJournal::mWithJournal(const std::function<int()>& work) {
    JournalLock lock(*this);
    return work();
}

int ExdJournal::mDeleteForm(int32_t idList) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    ZN_EXDList r;
    r.ID = idList;
    if (!f || f->get(1, &r) != Ok)
        return -1;
    if (f->remove() != Ok) {
        say("Ошибка удаления формы",
            "Форма не удалена из файла форм.||Подробности: Error deleting dbEXDList " +
                f->errorText());
        return -1;
    }
    // What belongs to the form goes with it: its steps and its additional fields (object
    // type 1), so a later form can never take them over.
    mDeleteStepsOfForm(idList);
    mDeleteAFOfForm(idList);
    return 0;
}

int ExdJournal::mDeleteAFOfForm(int32_t idList) {
    JournalLock lock(*this);
    if (isam::IsamFile* af = need(jfAF)) {
        ZN_EXD_AF a;
        a.lObjectType = 1;
        a.ID_Object = idList;
        af->set(2, &a);
        while (af->next(&a) == Ok && a.lObjectType == 1 && a.ID_Object == idList)
            af->remove();
    }
    return 0;
}

int ExdJournal::mLoad_qAF(Queue<ZN_EXD_AF>& q, int32_t reload) {
    if (reload)
        q.free();
    if (!q.empty())
        return 0;
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfAF);
    if (!f)
        return 0;
    ZN_EXD_AF r;
    f->setStart(2);
    while (f->next(&r) == Ok)
        q.add(r); // iCode order: object type, object, code
    return 0;
}

int ExdJournal::mLoad_qAF_Own(int32_t reload) {
    exd_.mInit();
    return mLoad_qAF(*exd_.PQZN_EXD_AF, reload);
}

int ExdJournal::mFind_AF_ByCodeData(int32_t lObjectType, std::string_view code,
                                    std::string_view data, Queue<ZN_EXD_AF>& out) {
    exd_.mInit();
    if (exd_.PQZN_EXD_AF->empty())
        mLoad_qAF_Own(0);
    out.free();
    for (const ZN_EXD_AF& a : *exd_.PQZN_EXD_AF)
        if (a.lObjectType == lObjectType && a.szCode.view() == code && a.szData.view() == data)
            out.add(a);
    return 0;
}

int ExdJournal::mFind_AF_ByObject(int32_t lObjectType, int32_t idObject, Queue<ZN_EXD_AF>& out) {
    exd_.mInit();
    if (exd_.PQZN_EXD_AF->empty())
        mLoad_qAF_Own(0);
    out.free();
    for (const ZN_EXD_AF& a : *exd_.PQZN_EXD_AF)
        if (a.lObjectType == lObjectType && a.ID_Object == idObject)
            out.add(a);
    return 0;
}

int ExdJournal::mFill_qSent_EI(int32_t idSent, Queue<ZN_EXDSent_EI>& q) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSentEI);
    if (!f)
        return 0;
    ZN_EXDSent_EI r;
    if (idSent == 0) {
        f->setStart(1);
        while (f->next(&r) == Ok)
            q.add(r);
        return 0;
    }
    r.ID_Sent = idSent;
    f->set(1, &r);
    while (f->next(&r) == Ok && r.ID_Sent == idSent)
        q.add(r);
    return 0;
}

int ExdJournal::mSent_EI_Set(int32_t idSent, int32_t lCode, std::string_view data) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSentEI);
    if (!f)
        return 0;
    ZN_EXDSent_EI r;
    r.ID_Sent = idSent;
    r.lCode = lCode;
    if (f->get(1, &r) != Ok) {
        if (data.empty())
            return 0;
        r.szData = data;
        if (f->add(&r) != Ok)
            say("Ошибка записи отправленного документа",
                "Дополнительное значение отправленного документа не записано.||Подробности: "
                "Error Add(dbEXDSent_EI) " +
                    f->errorText());
        return 0;
    }
    int rc = data.empty() ? f->remove() : (r.szData = data, f->put(&r));
    if (rc != Ok)
        say("Ошибка записи отправленного документа",
            std::string(data.empty()
                            ? "Дополнительное значение отправленного документа не удалено."
                            : "Дополнительное значение отправленного документа не записано.") +
                "||Подробности: Error put(dbEXDSent_EI) " + f->errorText());
    return 0;
}

int32_t ExdJournal::mSent_EI_Get_ID_Sent(int32_t lCode, std::string_view data) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSentEI);
    std::string err;
    if (f) {
        ZN_EXDSent_EI r;
        r.lCode = lCode;
        r.szData = data;
        if (f->get(2, &r) == Ok)
            return r.ID_Sent;
        err = f->errorText();
    }
    static const char* codes[] = {"Ext_CB_XML_FN", "Ext_CB_XML_UniqIDOES", "Ext_CB_XML_UniqIDTK"};
    if (lCode >= 1 && lCode <= 3) {
        Queue<ZN_EXD_AF> all;
        mLoad_qAF(all, 1);
        for (const ZN_EXD_AF& a : all)
            if (a.lObjectType == 2 && a.szCode.view() == codes[lCode - 1] &&
                a.szData.view() == data)
                return a.ID_Object;
    }
    say("Запись об отправке не найдена",
        "Отправленный документ с дополнительным значением '" + std::string(data) +
            "' не найден.||Подробности: Запись dbEXDSent_EI lCode = " + std::to_string(lCode) +
            " and szData = '" + std::string(data) +
            "' не найдена|get(dbEXDSent_EI, stei:iCode)|" + err);
    return 0;
}

int ExdJournal::mUpdate_EXDList(int32_t idList, int32_t date) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfList);
    ZN_EXDList r;
    r.ID = idList;
    if (!f || f->get(1, &r) != Ok) {
        say("Форма не обновлена",
            "Дата формы не записана: форма не найдена.||Подробности: Запись в dbEXDList по ID = " +
                std::to_string(idList) + " не найдена");
        return 0;
    }
    r.lDate1 = date;
    if (f->put(&r) != Ok)
        say("Форма не обновлена",
            "Дата формы не записана в файл форм.||Подробности: " + f->errorText());
    return 0;
}

int ExdJournal::mFill_qSent_ByList_inDateRange(int32_t idList, int32_t firstDate, int32_t lastDate,
                                               Queue<ZN_EXDSent>& q) {
    q.free();
    return mForEachSent_ByList_inDateRange(idList, firstDate, lastDate,
                                           [&](const ZN_EXDSent& r) { q.add(r); });
}

int ExdJournal::mForEachSent_ByList_inDateRange(int32_t idList, int32_t firstDate, int32_t lastDate,
                                                const std::function<void(const ZN_EXDSent&)>& each,
                                                std::span<const std::string_view> fields) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    int columns = 0;
    if (!fields.empty()) {
        // The walk's own key and the date it picks by, besides the caller's.
        std::vector<std::string_view> read(fields.begin(), fields.end());
        read.push_back("ID_List");
        read.push_back("DTMO");
        columns = f->columns(read, false);
    }
    ZN_EXDSent r;
    r.ID_List = idList;
    f->set(2, &r, columns);
    while (f->next(&r) == Ok && r.ID_List == idList) {
        int32_t d = journalDateValue(r.DTMO.view());
        if (d >= firstDate && d <= lastDate)
            each(r);
    }
    return 0;
}

int ExdJournal::mFill_qSent_onOKUD_RNKO_inDateRange(std::string_view OKUD, int32_t flags,
                                                    Queue<ZN_EXDSent>& q, int32_t lastDate,
                                                    int32_t firstDate, std::string_view RNKO) {
    q.free();
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfSent);
    if (!f)
        return 0;
    std::string first = journalDate(firstDate), last = journalDate(lastDate);
    ZN_EXDSent r;
    r.OKUD = OKUD;
    r.RNKO = RNKO;
    r.DTMO = first;
    f->set(3, &r);
    while (f->next(&r) == Ok) {
        if (r.OKUD.view() != OKUD || r.RNKO.view() != RNKO || r.DTMO.view() < first ||
            r.DTMO.view() > last)
            break;
        if ((flags & 1) && r.lStatus != 0)
            continue;
        q.add(r);
    }
    return 0;
}

} // namespace tq
