// The tax-office classifier: loading, filtering, sorting and the lookup of one office.
#include "regulators/tax_accounts/tax_offices.h"

#include "formats/dbf.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>

namespace tq::modules::tax_accounts {

namespace {

// The copy gives atoi the terminating zero that a piece cut from a longer text does not have. Text
// that does not start with a number gives 0.
int num(std::string_view s) {
    return std::atoi(std::string(s).c_str());
}

} // namespace

// Holds the lock for the whole load, so a second caller waits and then finds the list filled. The
// rows are filtered and trimmed from a temporary queue into QNO.
int cTaxOffices::mLoadTaxOffices(int reload, std::string_view file) {
    std::lock_guard lock(m_);
    std::string path = file.empty() ? std::string(kFile) : std::string(file);
    if (reload)
        QNO.free();
    // A filled list is kept whatever path `file` names; another file is read only with reload.
    if (!QNO.empty())
        return 0;
    if (!fs::exists(path)) {
        if (!toldMissing_) {
            toldMissing_ = true;
            ui().setClipboard(kPage);
            message("Справочник налоговых не найден",
                    std::string("Не найден справичник налоговых|") + path +
                        "||Скачать можно здесь (Soun_DBF.arj) " + kPage +
                        "||Этот URL в буффере обмена (ClipBoard)");
        }
        return -1;
    }
    const std::unique_ptr<StatusWindow> status = ui().openStatus("Загрузка справочника налоговых SOUN");
    if (status)
        status->setText(1, path);
    Queue<tqSOUN> all;
    cDBF dbf;
    dbf.mInit();
    dbf.mDBF2Queue(path, all, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
                   "KOD,VID,NAIMK,NAIM,SPRO_U,SPRO_F,INN,KPP,ADRES,TEL,EMAIL,DATAK,COMENT");
    if (status)
        status->setText(2, "Обработка");
    static const char* skipped[] = {"00", "01", "02", "03", "11", "16",
                                    "20", "36", "37", "56", "57"};
    // A record must pass three tests to become an office: its VID is not in the list above, SPRO_U
    // or SPRO_F has text, and DATAK is blank. VID "11" is dropped even if the other two tests
    // would pass.
    for (const tqSOUN& r : all) {
        std::string_view vid = trim(r.VID.view());
        if (std::any_of(std::begin(skipped), std::end(skipped),
                        [&](const char* v) { return vid == v; }))
            continue;
        if (trim(r.SPRO_U.view()).empty() && trim(r.SPRO_F.view()).empty())
            continue;
        if (!trim(r.DATAK.view()).empty())
            continue;
        tqNO n;
        // Trimmed on both sides, since find() compares it for equality with a code trimmed the
        // same way.
        n.KOD = trim(r.KOD.view());
        n.VID = r.VID.view();
        n.NAIMK = trimRight(r.NAIMK.view());
        n.NAIM = trimRight(r.NAIM.view());
        n.INN = trimRight(r.INN.view());
        n.KPP = trimRight(r.KPP.view());
        n.ADRES = trimRight(r.ADRES.view());
        n.TEL = trimRight(r.TEL.view());
        n.EMAIL = trimRight(r.EMAIL.view());
        n.COMENT = trimRight(r.COMENT.view());
        QNO.add(n);
    }
    if (status)
        status->setText(2, "Сортировка");
    // Codes are compared as text, character by character, not as numbers. The lookup in find()
    // does not depend on this order.
    QNO.sortBy([](const tqNO& a, const tqNO& b) { return a.KOD.view() < b.KOD.view(); });
    return 0;
}

// The load's result is not checked: with no file the list stays empty and the search ends in -1.
// `out` is written only when the office is found.
int cTaxOffices::find(std::string_view code, tqNO& out, std::string_view file) {
    code = trim(code);
    if (code.empty())
        return -2;
    // Must come before the lock below: mLoadTaxOffices() locks m_ itself, and a std::mutex cannot
    // be locked twice by one thread.
    mLoadTaxOffices(0, file);
    std::lock_guard lock(m_);
    // The position counts from 1, so 0 means no such code.
    std::size_t i = QNO.findIf([&](const tqNO& n) { return n.KOD.view() == code; });
    if (!i)
        return -1;
    out = QNO[i];
    return 0;
}

// Cuts the text by fixed positions: "20240305143000" gives 2024, 3, 5 for the date and 14, 30, 00
// for the time. The length alone picks the form; the characters are not checked to be digits.
int cTaxOffices::mStr2DateTime(std::string_view t, int32_t& date, int32_t& time) {
    if (t.size() == 8) {
        date = dateFromYmd(num(t.substr(0, 4)), num(t.substr(4, 2)), num(t.substr(6, 2)));
        time = 0;
    } else if (t.size() == 14) {
        date = dateFromYmd(num(t.substr(0, 4)), num(t.substr(4, 2)), num(t.substr(6, 2)));
        time = clockFromHms(num(t.substr(8, 2)), num(t.substr(10, 2)), num(t.substr(12, 2)));
    }
    return 0;
}

// With "1234567" as the digits, "041234567" becomes "040000000". The length test also keeps out an
// empty search text, which would match at every position.
int cTaxOffices::mMaskBankDigits(std::string& text, std::string_view bankDigits) {
    if (bankDigits.size() != 7)
        return 0;
    const std::string dummy = "0000000";
    // The search goes on behind the zeros just written. If the digits were themselves "0000000",
    // starting again at the same place would never end.
    for (std::size_t at = 0; (at = text.find(bankDigits, at)) != std::string::npos;
         at += dummy.size())
        text.replace(at, bankDigits.size(), dummy);
    return 0;
}

} // namespace tq::modules::tax_accounts
