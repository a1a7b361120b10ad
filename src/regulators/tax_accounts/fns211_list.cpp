/*
 * Keeps the list of account requests behind a form tab and picks the number under which the day's
 * transport archive will go out. A refresh fills the queue from the step's expanded mask, then
 * tries numbers upwards until the archive path built from folder, name and number does not exist.
 * The number, the name and the path in the run's SZTEMP depend on one another, so a new number has
 * to pass through the name before the path is made or checked. Clearing errors only restyles and
 * marks rows, then recounts them.
 */
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "regulators/tax_accounts/tax_accounts_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/engine/form/form_run.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/number_text.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>

namespace tq {

namespace {

} // namespace

std::string cExdFns211List::savePath(cEXD& exd, int32_t date) {
    std::string folder(trimRight(exd.moduleSettings.text(tax_accounts_keys::szFNS211SavePath))),
        path;
    exd.mGetDatePath(folder, date, path);
    return path;
}

std::string cExdFns211List::name(std::string_view bic, int32_t date, int32_t number) {
    Ymd d = ymdFromDate(date);
    // The start is capped at the text's length because substr throws beyond it. BIC 012345678, 7
    // March 2024 and number 5 give Z4567824030705.
    std::string part(bic.substr(std::min<std::size_t>(4, bic.size()), 5));
    return "Z" + part + lastTwoDigits(d.year) + lastTwoDigits(d.month) + lastTwoDigits(d.day) +
           lastTwoDigits(number);
}

void cExdFns211List::RefreshFns211List(cExdFormRun& run) {
    qFNS211_List.free();
    std::string mask;
    run.expand(trim(run.step.szParam1.view()), mask, false);
    SZFNS211_FULLMASK = mask;
    // The request files of the mask unless a caller gave a filling of its own.
    if (!filler)
        filler = modules::tax_accounts::mFNS211_FillFiles;
    filler(run, run.form.lDOS, mask, qFNS211_List);
    archiveFolder = savePath(run.exd, run.DATE);
    // Leaves the first number whose archive is not there. When all 99 exist the loop runs out and
    // number 99 with its name stays set.
    for (int32_t n = 1; n <= 99; ++n) {
        LFNS211_N_TRFILE = n;
        MakeFns211TransportName(run);
        MakeFns211TransportPath(run);
        if (!fs::exists(run.SZTEMP))
            break;
    }
    CountFns211List();
}

void cExdFns211List::MakeFns211TransportName(cExdFormRun& run) {
    SZFNS211_TRFILE = name(run.exd.SZBANKBIC.view(), run.DATE, LFNS211_N_TRFILE);
    run.exd.SZNSEND = lastTwoDigits(LFNS211_N_TRFILE);
}

void cExdFns211List::MakeFns211TransportPath(cExdFormRun& run) {
    std::string path;
    run.expand(archiveFolder + SZFNS211_TRFILE + "\\" + SZFNS211_TRFILE + ".ARJ", path, false);
    run.SZTEMP = path;
}

void cExdFns211List::CheckFns211TransportName(cExdFormRun& run) {
    SZFNS211_WARNING.clear();
    archiveFolder = savePath(run.exd, run.DATE);
    if (archiveFolder.empty())
        return;
    // Without a configured folder there is nothing to compare with, so the warning stays empty.
    MakeFns211TransportPath(run);
    if (fs::exists(run.SZTEMP))
        SZFNS211_WARNING = "Транспортный файл с таким именем уже был!";
}

void cExdFns211List::setNumber(cExdFormRun& run, int32_t number) {
    if (number < 1 || number > 99) {
        message("Номер отправки не принят", "Должно быть в пределах от 1 до 99");
        number = 1;
    }
    LFNS211_N_TRFILE = number;
    MakeFns211TransportName(run);
    CheckFns211TransportName(run);
}

void cExdFns211List::SetFns211RowOk(tqFns211& e) {
    // Style 3 in the first five columns is what the other methods read as "in order", through
    // LSTYLE01 alone; the star is what CountFns211List counts.
    e.LSTYLE01 = e.LSTYLE02 = e.LSTYLE03 = e.LSTYLE04 = e.LSTYLE05 = 3;
    e.M = "*";
}

void cExdFns211List::ClearFns211Error(std::size_t row) {
    tqFns211* e = qFNS211_List.get(row);
    if (!e || e->LSTYLE01 == 3)
        return;
    SetFns211RowOk(*e);
    CountFns211Ok();
}

void cExdFns211List::ClearAllFns211Errors() {
    for (tqFns211& e : qFNS211_List)
        if (e.LSTYLE01 != 3)
            SetFns211RowOk(e);
    CountFns211Ok();
}

void cExdFns211List::CountFns211List() {
    LFNS211 = int32_t(qFNS211_List.records());
    LFNS211_OK = 0;
    for (const tqFns211& e : qFNS211_List)
        if (e.M.view() == "*")
            ++LFNS211_OK;
}

void cExdFns211List::CountFns211Ok() {
    LFNS211_OK = 0;
    for (const tqFns211& e : qFNS211_List)
        if (e.LSTYLE01 == 3)
            ++LFNS211_OK;
}

} // namespace tq
