/*
 * Turns one column of a workbook sheet into serial numbers of one act, each with a status period
 * that starts on the act's date. The constructor reads the act, load() fills qRows from the sheet
 * and qSN from the chosen column, and run() stores what qSN holds. So load() comes before run(),
 * and szFileName, lSheet and lColumn must be set before load().
 */
#include "crypto/skzi/skzi_import.h"

#include "crypto/skzi/skzi_db.h"
#include "formats/xls/xlrun.h"
#include "formats/xls/xls_queue.h"
#include "platform/fs.h"
#include "platform/status_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>

namespace tq {

namespace {
constexpr const char* kCaption = "Загрузка СерНомеров из файла";
}

SkziImport::SkziImport(cSKZI_DB& db, int32_t idAct) : db_(db) {
    szFileName = "Spr\\CKZI\\!Учёт СКЗИ-ЭлектронныйЖурнал.xls";
    db_.mGetAct(qAct, idAct);
    // When the act is not found, act_ keeps its default ID of 0, and run() then stores nothing.
    if (!qAct.empty())
        act_ = qAct[1];
}

bool SkziImport::load() {
    lCount = 0;
    if (!fs::exists(szFileName.view()) || fs::isDir(szFileName.view())) {
        message(kCaption, "Файл не найден:|" + szFileName.str(), Icon::Error, BtnOk, BtnOk);
        return false;
    }
    qRows.free();
    XlsQueue<QSKZIImportRow> rows(qRows);
    szSheetName.clear();
    xlRun::iReadInQueue(db_.PCXLS, szFileName.view(), rows, 1, "", szSheetName.data(),
                        sizeof szSheetName, lSheet, nullptr, 0);
    qSN.free();
    const RecordDesc& d = descriptor<QSKZIImportRow>();
    // The rows have twelve cells: another column number gives no serial numbers.
    if (lColumn >= 1 && static_cast<std::size_t>(lColumn) <= d.count())
        for (const QSKZIImportRow& r : qRows) {
            // Cells count from 1: lColumn 1 reads SZCOL1 and 12 reads SZCOL12. With 13 the loop is
            // skipped, qSN stays empty and load() still returns true.
            std::string cell = d.get(&r, lColumn);
            if (!trimRight(cell).empty()) {
                QSKZIImportSN s;
                s.SZSTR = cell;
                qSN.add(s);
            }
        }
    qSN.sortBy([](const QSKZIImportSN& a, const QSKZIImportSN& b) { return a.SZSTR < b.SZSTR; });
    lCount = static_cast<int32_t>(qSN.records());
    return true;
}

int32_t SkziImport::run(StatusWindow* progress) {
    // Serial numbers are never stored for an act that is not there.
    if (qSN.empty() || act_.ID == 0)
        return 0;
    Queue<ZN_SKZISN> known;
    db_.mListSN(known);
    known.sortBy([](const ZN_SKZISN& a, const ZN_SKZISN& b) { return a.szSN < b.szSN; });
    // Must order by szSN just as the sort above does, or lower_bound could miss a stored number.
    auto less = [](const ZN_SKZISN& a, std::string_view b) { return a.szSN.view() < b; };
    int32_t added = 0;
    lProgress = 0;
    for (const QSKZIImportSN& s : qSN) {
        ++lProgress;
        if (progress) {
            progress->setText(1, std::to_string(lProgress) + " из " + std::to_string(lCount));
            progress->setProgress(1, lProgress, lCount);
        }
        std::string_view sn = s.SZSTR.view();
        // Every stored record of the number counts: one in this act means it is there already.
        auto it = std::lower_bound(known.begin(), known.end(), sn, less);
        // Equal numbers lie side by side after the sort, so the walk meets them all. With "A1"
        // stored in acts 5 and 7, an import into act 7 skips it without asking, while one into act
        // 9 asks first, naming whichever of the two it met first.
        bool inThisAct = false;
        int32_t otherAct = 0;
        bool found = false;
        for (; it != known.end() && it->szSN.view() == sn; ++it) {
            found = true;
            if (it->ID_Act == act_.ID)
                inThisAct = true;
            else if (otherAct == 0)
                otherAct = it->ID_Act;
        }
        if (inThisAct)
            continue;
        // No ends the whole run, not just this number; Yes stores a further record of it for this
        // act.
        if (found && !askYesNo("Внимание!", "Такой серийный номер \"" + std::string(sn) +
                                                "\"|уже есть в базе Акт с ID = " +
                                                std::to_string(otherAct) + "||Продолжать?"))
            break;
        ZN_SKZISN rec;
        rec.szSN = sn;
        rec.ID_Product = act_.ID_Product;
        rec.ID_Act = act_.ID;
        rec.szPrintStr = sn;
        rec.szComment = "Загружено из " + szFileName.str();
        rec.lFlag = 1;
        int32_t idSN = db_.mSaveSN(rec, cSKZI_DB::kInsert);
        if (idSN == 0) {
            message(kCaption,
                    "Серийный номер не записан: загрузка прервана.||Подробности: loc:ID_SN = 0| "
                    "to be aborted",
                    Icon::Error, BtnOk, BtnOk);
            break;
        }
        // The period refers to the serial number by its new identifier, so that record has to be
        // saved first.
        ZN_SKZIStatus st;
        st.ID_SN = idSN;
        st.ID_Act = act_.ID;
        st.lStatus = 1;
        st.lDate_Prev = act_.lDate;
        st.lDate_Next = cSKZI_DB::openEnd();
        st.lFlag = 1;
        if (db_.mSaveStatus(st, cSKZI_DB::kInsert) == 0) {
            message(kCaption,
                    "Статус серийного номера не записан: загрузка прервана.||Подробности: loc:ID "
                    "= 0| to be aborted",
                    Icon::Error, BtnOk, BtnOk);
            break;
        }
        // Counts a number once both its serial record and its status period are stored.
        ++added;
    }
    return added;
}

} // namespace tq
