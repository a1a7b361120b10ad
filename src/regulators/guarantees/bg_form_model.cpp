/*
 * Runs the guarantee form without a window by handing each stage to the module's cEXD_BG handler.
 * load() has to succeed first: it finds the handler, opens the form into the shared f_ and scans
 * the folder. defaults() and listing() then show that state, and next() runs over it. The
 * destructor closes whatever was opened.
 */
#include "regulators/guarantees/bg_form_model.h"
#include "regulators/guarantees/cexd_bg.h"

#include "exchange/core/exd.h"
#include "platform/picture.h"

namespace tq::modules::guarantees {

cBgFormModel::cBgFormModel(cEXD& exd, int32_t formId, int32_t date)
    : exd_(exd), formId_(formId), date_(date) {}

cBgFormModel::~cBgFormModel() {
    if (opened_)
        bg_->mFormClose(f_);
}

bool cBgFormModel::load() {
    bg_ = exd_.modules().handler<cEXD_BG>();
    if (!bg_)
        return false;
    bg_->mFormOpen(formId_, f_);
    // Set before the type check, so a form refused for its type is still closed by the destructor.
    opened_ = true;
    if (f_.form.lType != 27)
        return false;
    if (date_)
        f_.scan.reportDate = date_;
    bg_->mScan(f_.scan, f_.trace, f_.rows);
    return true;
}

std::vector<std::pair<std::string, std::string>> cBgFormModel::defaults() const {
    const tqCertList* cert = storedCert();
    return {{"Форма", f_.form.szName.str()},
            {"Дата", dateText(f_.scan.reportDate, "@d06.")},
            {"Создавать УКЭП", f_.scan.sign ? "да" : "нет"},
            {"- бумажные", f_.scan.noPaper ? "да" : "нет"},
            {"Сертификат", cert ? cert->SZSERIALNUMBER.str() : ""}};
}

std::vector<std::string> cBgFormModel::listing() const {
    std::vector<std::string> out;
    for (const tqBgFileRow& r : f_.rows)
        out.push_back(std::string(r.LLEVEL > 1 ? "  " : "") + r.SZSTR.str() + " " + r.SZDESC.str());
    return out;
}

ExdStepEnd cBgFormModel::next() {
    return bg_->mFormNext(f_, storedCert()) == 0 ? ExdStepEnd::Finish : ExdStepEnd::Fail;
}

const tqCertList* cBgFormModel::storedCert() const {
    // An empty stored serial must not match a certificate whose own serial is empty.
    if (f_.serial.empty())
        return nullptr;
    for (const tqCertList& c : f_.certs)
        if (c.SZSERIALNUMBER.view() == f_.serial)
            return &c;
    return nullptr;
}

} // namespace tq::modules::guarantees
