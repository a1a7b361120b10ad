/*
 * Holds the steps shared by the readers of received archives: unpacking and verifying a member,
 * turning away another bank's archive, and recording an accepting notice on its sent record. They
 * report through the entry's result text, the log and their return value, and leave it to the
 * caller to stop. A reader verifies a member before using its text, and the notice step expects a
 * receipt row that is already filled and bound.
 */
#include "regulators/finmon/fsfm_member.h"
#include "regulators/finmon/rfm349_names.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_quarantine.h"
#include "platform/ui_port.h"

namespace tq::modules::finmon {

int fsfmReadMember(ExdIntakeService& in, QAR& e, const qArjList& m, int kind, const std::string& prefix,
                   std::string& block, std::string& status) {
    cEXD& exd = in.exd();
    const std::string name = trimmedRight(m.SZFN.view());
    if (in.unpack(e, m, block) != 0) {
        exd.mLog(prefix + " Ошибка встроенного UnArj: " + name, 1);
        return -1;
    }
    exd.mLog(prefix + " Файл разархивирован: " + name, 1);
    const std::string received = block; // the check strips the signature
    const int rc = in.checkSign(block, kind, status);
    e.SZRESULTAT = trimmedRight(e.SZRESULTAT.view()) + " " + status;
    if (rc != 0) {
        exd.mLog(prefix + " mCheckMEMSignEx вернул ошибку " + status + " " + name, 2);
        // The refused member as received is kept aside and noted in the quarantine register.
        ExdQuarantine q(exd);
        (void)q.keep(q.receivedFolder(trimmedRight(e.NAME.view()), e.ID_LIST), name, received,
                     ExdQuarantine::kBadSignature, prefix);
        // The block is filled here just as on success, so a caller has to test for this code
        // before reading it.
        return 1;
    }
    return 0;
}

bool fsfmOtherBank(cEXD& exd, QAR& e, const std::string& prefix, const std::string& name,
                   const std::string& what, const std::string& found, const std::string& own) {
    if (found == own)
        return false;
    const std::string t = "Архивный файл \"" + name + "\" не для вас|" + what + " в имени файла " +
                          found + " не совпадает в установкой " + own;
    exd.mLog(prefix + " " + t + "|Архив отложен, не обработан", 2);
    error("Отладка", t + "|Архив отложен, не обработан");
    e.SZRESULTAT = "Архив не для этого банка: не обработан";
    return true;
}

bool fsfmAnswerNotice(cEXD& exd, QKVT& k, const std::string& prefix, int32_t print,
                      std::size_t kind22) {
    const int32_t date = intake::dateOf8(k.SZDTMO.view());
    exd.mLog(prefix + " Разбор Уведомления Дата: " + intake::showDate(date), 1);
    if (k.FOK1 == 0) {
        exd.mLog(prefix + " Непонятный статус pqKVT.fOK1 = 0. Сообщите разработчику", 1);
        return false;
    }
    // Status 0 was logged above as not understood; any other value but 1 ends here without a
    // further line.
    if (k.FOK1 != 1)
        return false;
    const std::string file1 = trimmedRight(k.SZFILE1.view()), afn = trimmedRight(k.SZAFN.view());
    const std::string kvt4 = trimmedRight(k.SZKVT4.view());
    // All of these tests come before the first journal write, so a rejected notice leaves the sent
    // record as it was.
    if (!fs::isPlainName(file1) || !fs::isPlainName(afn) || !fs::isPlainName(kvt4) || date == 0) {
        exd.mLog(prefix + " Недопустимое имя файла или дата в уведомлении: " + file1, 2);
        return false;
    }
    ExdJournal& j = exd.journal();
    exd.mLog(prefix + " Обновление записи ID_Sent =  " + std::to_string(k.ID_SENT), 1);
    // Five parts in a fixed order. An empty part still leaves its bar, so the later ones keep
    // their places.
    const std::string str =
        kvt4 + "|" + trimmedRight(k.SZKVT5.view()) + "|" + file1 + "|" + trimmedRight(k.SZFILE2.view()) + "|" + afn;
    j.mUpdate_EXDSent_Str(k.ID_SENT, k.SZDTMR.view(), 2, str, k.SZRESULTAT2.view(),
                          k.SZRESULTAT1.view(), k.SZFILE2.view(), file1, k.SZDTMG.view());
    j.mSaveKVTFileInDB_Short(k.ID_SENT, 1, k.SZBUFF1.view(), file1);
    // Only this copy is cut to kind22; the kind 1 text above is passed on whole.
    j.mSaveKVTFileInDB_Short(k.ID_SENT, 22, trimmedRight(k.SZORIGINBUFF1.view()).substr(0, kind22), file1);
    if (print)
        k.FTOPRINT = 1;
    return true;
}

} // namespace tq::modules::finmon
