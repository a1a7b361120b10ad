// ExdSentWindows: the windows of the exchange object over sent records and their receipts, the
// print options, the key choice and the request windows. Other subsystems open them through
// the exchange object's methods (cEXD::mSentByForm, cEXD::mManualAccept, cEXD::mSelectSent,
// cEXD::mPrintSetupWindow ...); the exchange core's ui library binds the real windows. Unbound
// (headless runs, tests of the core) the methods open nothing and answer as a window closed
// without a choice.
#pragma once

#include "exchange/core/exd.h"
#include "platform/bound_windows.h"
#include "platform/report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// A receipt entry with a new second receipt, as the manual acceptance shows it.
struct tqSecondReceiptEntry : tqSecondReceipt {
    int32_t ID_SENT = 0;
    int32_t ID_LIST = 0;
    int32_t FOK1 = 0;
    uint32_t LCTRLSUM = 0;
    std::string SZDESCR, SZOKUD, SZDTMO, SZDTMF, SZDTMR, SZRESULTAT1;
    std::string SZFN2; // full path of the received second-receipt file
    std::string SZAFN, SZKVT5;
};

class ExdSentWindows : public BoundWindows<ExdSentWindows> {
public:
    virtual ~ExdSentWindows() = default;
    // "Отправленные": the sent records of a form; 0.
    virtual int mSentByForm(cEXD& exd, int32_t idList) = 0;
    // "Отправленные" of one form code (all forms when idList is 0); 0.
    virtual int mSent(cEXD& exd, int32_t idList, std::string_view OKUD) = 0;
    // The extra values of all sent records; 0.
    virtual int mSent_EI_Window(cEXD& exd) = 0;
    // "Просмотр отправленного отчёта"; 0.
    virtual int mViewSent(cEXD& exd, int32_t idSent) = 0;
    // "mView_GF Просмотр записи"; 0.
    virtual int mView_GF(cEXD& exd, int32_t idGF) = 0;
    // "Выберите отправку": the chosen sent record's ID, 0 when none was chosen.
    virtual int32_t mSelectSent(cEXD& exd, std::string_view OKUD, std::string_view RNKO,
                                std::string_view DTMO) = 0;
    // "Ручной прием вторичной ИЭС2" over a receipt entry; 0.
    virtual int mManualAccept(cEXD& exd, tqSecondReceiptEntry& entry) = 0;
    // The print options: 1 when "Печать" was pressed; the choices stay in the variables.
    virtual int mPrintSetupWindow(std::string_view title, std::string& printer, int32_t& copies,
                                  int32_t& preview) = 0;
    // The receipt print's options: the same and "Печать KVT из файлов" (`fromFiles`).
    virtual int mPrintKVTSetupWindow(std::string_view title, std::string& printer,
                                     int32_t& copies, int32_t& preview, int32_t& /*fromFiles*/) {
        return mPrintSetupWindow(title, printer, copies, preview);
    }
    // Shows a report in the preview, from which the operator prints.
    virtual int mShowReport(const report::Report& r) = 0;
    // The same, printed on the printer and with the copies the operator chose in the print
    // options (an empty printer: the program's printer): from the preview, or at once when the
    // operator turned the preview off (`preview` 0).
    virtual int mShowReportOn(const report::Report& r, std::string_view /*printer*/,
                              int32_t /*copies*/, int32_t /*preview*/ = 1) {
        return mShowReport(r);
    }
    // "Выбор ключа": 1 and the chosen key's ID in `key`, 0 otherwise. An encryption key is
    // chosen to go with `partnerKey` (the key of the setting `partnerSetting`, empty when
    // none): the list marks the keys of another series, which cannot be used with it.
    virtual int mSelectKeyWindow(cEXD& exd, std::string& key, int32_t mode, int32_t kind,
                                 std::string_view folder, std::string_view partnerKey,
                                 std::string_view partnerSetting) = 0;
    // "Создание Заявки": the result of the last writing attempt.
    virtual int mMailRegRequestWindow(cEXD& exd, int32_t kind, std::string_view folder,
                                      std::string_view phone, std::string_view person) = 0;
    // "Выберите папку для отправки" over the folders found: the chosen name, empty when none.
    virtual std::string mSelectFolderWindow(std::string_view baseFolder, std::string_view mask,
                                            const std::vector<std::string>& names,
                                            const std::vector<int32_t>& dates,
                                            const std::vector<int32_t>& times) = 0;
};

} // namespace tq
