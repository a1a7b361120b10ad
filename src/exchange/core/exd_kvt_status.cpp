// Receipt status of a receipt entry, the small receipt operations, and making a new second
// receipt the main one.
#include "exchange/core/exd.h"
#include "exchange/core/journal_lock.h"

#include "platform/isam/isam_file.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

using isam::Ok;

// Turns the results of two receipts into a status to show, and keeps the journal's receipt records
// in step with their sent record. The journal methods take JournalLock, look a record up by its ID
// and return 1 only when the change was written. Deleting a sent record goes through its receipts
// first. Replacing a main receipt moves the old one to an archive type, then updates the sent
// record and saves the new text.
cEXD::KvtStatus cEXD::mFill_SentStatus(int32_t FOK1, int32_t FOK2) {
    KvtStatus s;
    auto all = [&](int32_t style) { std::fill(std::begin(s.styles), std::end(s.styles), style); };
    if (FOK1 == 1 && FOK2 == 1) {
        s.LSTATUS = 1, s.SZSTATUS = "Выполнен", all(1);
    } else if (FOK1 == 1 && FOK2 == 0) {
        s.LSTATUS = 2, s.SZSTATUS = "Ожидает 2 квиток", all(2);
        // Elements 4 and 5, counted from zero, keep style 1, the one used throughout for a
        // completed entry, while the rest show the waiting style.
        s.styles[4] = s.styles[5] = 1;
    } else if (FOK1 == 0 && FOK2 == 1) {
        s.LSTATUS = 1, s.SZSTATUS = "Нет отбойки ТУ", all(1);
    } else if (FOK1 == 0 && FOK2 == -1) {
        s.LSTATUS = 3, s.SZSTATUS = "Не принят", all(3);
        s.styles[4] = s.styles[5] = 1;
    } else {
        // Takes each pair not matched above, such as 0 and 0, or 1 and -1.
        s.LSTATUS = 3, s.SZSTATUS = "Ошибки!", all(3);
    }
    return s;
}

int ExdJournal::mSetKVTType(int32_t id, int32_t lTypeKVT) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    if (!f)
        return 0;
    ZN_EXDKvt r;
    r.ID = id;
    // The whole record is read before one field is changed, so put() writes the other fields back
    // as they were. An ID that is not found returns 0 without a message; a failed write is
    // reported.
    if (f->get(1, &r) != Ok)
        return 0;
    r.lTypeKVT = lTypeKVT;
    if (f->put(&r) != Ok) {
        say("Тип квитанции не записан", "Квитанция " + std::to_string(id) + " не записана: " +
                                            f->errorText() + "||Подробности: Error put dbEXDKVT");
        return 0;
    }
    return 1;
}

int ExdJournal::mDeleteKVT(int32_t id) {
    JournalLock lock(*this);
    isam::IsamFile* f = need(jfKVT);
    if (!f)
        return 0;
    ZN_EXDKvt r;
    r.ID = id;
    // remove() is given no record and acts on the one just read, so this get() must stay directly
    // before it.
    if (f->get(1, &r) != Ok)
        return 0;
    if (f->remove() != Ok) {
        say("Квитанция не удалена", "Квитанция " + std::to_string(id) + " не удалена: " +
                                        f->errorText() + "||Подробности: Error deleting dbEXDKVT");
        return 0;
    }
    return 1;
}

int ExdJournal::mDeleteSentWithKVT(int32_t id) {
    // mDeleteKVT takes the same lock again while this one is held, so JournalLock has to allow
    // nesting on one thread.
    JournalLock lock(*this);
    isam::IsamFile* sent = need(jfSent);
    isam::IsamFile* kvt = need(jfKVT);
    if (!sent || !kvt)
        return 0;
    ZN_EXDSent s;
    s.ID = id;
    if (sent->get(1, &s) != Ok) {
        say("Запись об отправке не удалена",
            "Запись " + std::to_string(id) + " журнала отправленных не прочитана: " +
                sent->errorText() + "||Подробности: Error get(dbEXDSent , st:iID)");
        return 0;
    }
    Queue<tqKvtText> receipts;
    mFill_qKVT_BySent(id, receipts);
    for (const tqKvtText& k : receipts)
        mDeleteKVT(k.ID);
    // The list is filled afresh to see what is really left, since the results of the single
    // deletions are not looked at. One surviving receipt is enough to keep the sent record, so no
    // receipt is left without its parent.
    receipts.free();
    mFill_qKVT_BySent(id, receipts);
    if (!receipts.empty()) {
        say("Запись об отправке не удалена",
            "Квитанции записи не удалены (осталось " + std::to_string(receipts.records()) +
                ").||Подробности: Дочерние записи KVT не удалены (" +
                std::to_string(receipts.records()) + ")");
        return 0;
    }
    // The sent record is read again because remove() works on the record last read, and the key is
    // set anew for that lookup.
    s.ID = id;
    if (sent->get(1, &s) != Ok || sent->remove() != Ok) {
        say("Запись об отправке не удалена",
            "Запись " + std::to_string(id) + " журнала отправленных не удалена: " +
                sent->errorText() + "||Подробности: Error delete(dbEXDSent )");
        return 0;
    }
    return 1;
}

// Expects exactly one sent record and at least two receipts for the report. Returns 1 after the
// old main receipt has been archived, and 0 when the entry does not qualify or a check fails. The
// receipts list is left sorted by type for the caller.
int cEXD::mZN_EXDKVT_Update_lTypeKVT(const tqSecondReceipt& entry, const Queue<ZN_EXDSent>& sent,
                                     Queue<tqKvtText>& receipts) {
    if (sent.records() != 1) {
        message("Состояние квитанции не обновлено",
                "Для квитанции найдено записей журнала отправленных: " +
                    std::to_string(sent.records()) +
                    ", ожидается одна.||Подробности: records(pqZN_EXDSent) = " +
                    std::to_string(sent.records()),
                Icon::Error);
        return 0;
    }
    if (receipts.records() < 2) {
        message("Состояние квитанции не обновлено",
                "Для отчета найдено квитанций: " + std::to_string(receipts.records()) +
                    ", ожидается не меньше двух.||Подробности: records(pqZN_EXDKVT) = " +
                    std::to_string(receipts.records()),
                Icon::Error);
        return 0;
    }
    // Queue positions count from 1, so this is the single record checked above.
    const ZN_EXDSent& s = sent[1];
    // Entries of another type, or reports in another state, are passed over without a message:
    // this is not an error.
    if (entry.LTYPE != 1 || (s.lStatus != 2 && s.lStatus != -2 && s.lStatus != -1))
        return 0;
    // An accepted second receipt (1) gives status 2, a refused one (-1) gives -2; anything else
    // stays 0 and is reported below.
    int32_t status = entry.FOK2 == 1 ? 2 : entry.FOK2 == -1 ? -2 : 0;
    if (status == 0) {
        message("Состояние квитанции не обновлено",
                "Результат второй квитанции не распознан: состояние отчета не "
                "изменено.||Подробности: New Status = 0",
                Icon::Error);
        return 0;
    }
    receipts.sortBy([](const tqKvtText& a, const tqKvtText& b) { return a.lTypeKVT < b.lTypeKVT; });
    // Finds the main receipt, type 2, and the highest archive type in use. Starting from 200 makes
    // the first archived receipt 201; with 201 and 202 present the next becomes 203.
    int32_t mainId = 0, archive = 200;
    for (const tqKvtText& k : receipts) {
        if (k.lTypeKVT == 2 && mainId == 0)
            mainId = k.ID;
        if (k.lTypeKVT >= 200 && k.lTypeKVT <= 400)
            archive = std::max(archive, k.lTypeKVT);
    }
    if (mainId == 0) {
        message("Состояние квитанции не обновлено",
                "Первая квитанция отчета не найдена в журнале квитанций.||Подробности: "
                "EXDKvt.lTypeKVT = 2 не найдена",
                Icon::Error);
        return 0;
    }
    // The old main receipt gives up type 2 before the new one is saved under number 2. If this
    // step fails, the sent record has not been touched yet.
    if (!journal().mSetKVTType(mainId, archive + 1)) {
        message("Состояние квитанции не обновлено",
                "Запись журнала квитанций не обновлена: журнал обмена не записан.||Подробности: "
                "mZN_EXDKVT_Update_lTypeKVT Ошибка",
                Icon::Error);
        return 0;
    }
    // The date, text, tied name and first receipt's file name are passed back from the sent
    // record; status, result, second file name and receipt date come from the new entry.
    journal().mUpdate_EXDSent(s.ID, s.DTMR.view(), status, s.szStr.view(), entry.SZRESULTAT2,
                              s.szTIED1.view(), entry.SZFILE2, s.szKVT1_FN.view(), entry.SZDTMG);
    journal().mSaveKVTFileInDB_Short(s.ID, 2, entry.SZBUFF2, entry.SZFILE2);
    return 1;
}

} // namespace tq
