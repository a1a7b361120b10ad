// The account-message form: its values, listing and "Дальше".
#include "regulators/tax_accounts/f311_form_model.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "regulators/tax_accounts/f311_sending.h"
#include "regulators/tax_accounts/tax_accounts_handler.h"

namespace tq::modules::tax_accounts {

// Only stores the values and prepares an empty listing; load has to follow before the form shows
// anything. A date of 0 means it is still to be chosen.
cF311FormModel::cF311FormModel(cEXD& exd, cExdTaxAccountsHandler& handler, int32_t formId,
                               int32_t date)
    : exd_(exd), handler_(handler), formId_(formId), date_(date),
      list_(std::make_unique<cF311Listing>(exd, handler.PQ311_TF2, QTRACE)) {}

cF311FormModel::~cF311FormModel() {
    // The trace collected over the form's life is written once, here, and not at all when it is
    // empty.
    if (!QTRACE.empty())
        exd_.mQLog2File(QTRACE, formId_, date_, formName_);
}

// Reads the form and its steps, settles date and sender, and ends by listing the files. The order
// matters: refresh needs the masks, the date and the TF2 list. False means the exchange object,
// the form's record or the listing failed.
bool cF311FormModel::load() {
    if (exd_.mInit() != 0)
        return false;
    exd_.journal().mOpenFiles();
    ZN_EXDList form;
    if (exd_.journal().mGet_EXDList_rec(form, formId_) != 0)
        return false;
    formName_ = std::string(trimRight(form.szName.view()));
    pathMask_ = std::string(trimRight(form.szFN.view()));
    exd_.mQLog(QTRACE, "Маска пути: " + pathMask_);
    Queue<ZN_EXDStep> steps;
    exd_.journal().mGetSteps(steps, formId_);
    for (const ZN_EXDStep& s : steps) {
        // A step switched off leaves its mask empty or its flag unset.
        if (s.lStatus == 0)
            continue;
        switch (s.lStep) {
        case 31:
            fileMask_ = std::string(trimRight(s.szParam1.view()));
            exd_.mQLog(QTRACE, "Маска файлов: " + fileMask_);
            break;
        case 32:
            outMask_ = std::string(trimRight(s.szParam1.view()));
            exd_.mQLog(QTRACE, "Маска выходного пути: " + outMask_);
            break;
        case 5:
            break;
        case 35:
            close_ = true;
            break;
        default:
            exd_.mQLog(QTRACE, "В версии 2 для ГНИ-Счета этот шаг не обрабатывается");
            break;
        }
    }
    // A date given by the caller wins; otherwise it follows from today and the form's period.
    if (!date_)
        date_ = cEXD::mGetPeriodDate(today(), form.lPeriod);
    persons_.clear();
    std::string_view all = exd_.SZPERSONS.view();
    // Running up to and including the size takes in the piece after the last comma; empty pieces
    // are dropped, so "A, ,B" gives A and B.
    for (std::size_t at = 0; at <= all.size();) {
        std::size_t comma = all.find(',', at);
        if (comma == std::string_view::npos)
            comma = all.size();
        std::string p(trim(all.substr(at, comma - at)));
        if (!p.empty())
            persons_.push_back(p);
        at = comma + 1;
    }
    const std::string person(trim(exd_.SZPERSON.view()));
    bool found = false;
    for (const std::string& p : persons_)
        found = found || p == person;
    // A sender not in the list is replaced by the first one; with an empty list the present sender
    // stays.
    if (!found && !persons_.empty())
        exd_.SZPERSON = persons_.front();
    mF311_LoadTF2List(handler_.PQ311_TF2, 0);
    return refresh();
}

bool cF311FormModel::refresh() {
    return list_->refresh(formId_, date_, pathMask_, fileMask_, outMask_) == 0;
}

bool cF311FormModel::setDate(int32_t date) {
    // The new date stays even if the listing fails.
    date_ = date;
    return refresh();
}

void cF311FormModel::setPerson(std::string_view person) {
    // Changes the exchange object itself, without comparing the name with the list of senders.
    exd_.SZPERSON = person;
}

std::vector<std::pair<std::string, std::string>> cF311FormModel::defaults() const {
    // The date in words is left out when PCIO is not set.
    return {{"Форма", formName_},
            {"Дата", dateText(date_, "@d06.") + " " + (exd_.PCIO ? exd_.PCIO->mDate2Words(date_, 0) : std::string())},
            {"Отправители", std::string(trim(exd_.SZPERSON.view()))}};
}

std::vector<std::string> cF311FormModel::listing() const {
    std::vector<std::string> l;
    for (const tq311Row& r : list_->rows)
        l.push_back(r.line());
    return l;
}

ExdStepEnd cF311FormModel::next() {
    // After a failed run the window stays open with its list; the files are read again.
    if (mF311_v2_mRunMake(exd_, QTRACE, *list_, date_, formId_) != 0)
        return ExdStepEnd::Pause;
    return ExdStepEnd::Finish;
}

} // namespace tq::modules::tax_accounts
