// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "regulators/guarantees/cexd_bg.h"

namespace tq::modules::guarantees {

namespace {

std::string firstOf(std::string_view a, std::string_view b) {
    return std::string(a.empty() ? b : a);
}

// The lines of an archive's files: the archive file and the transport file it came in.
void archiveLines(ExdReceiptPage& p, const QKVT& e, std::string_view transport) {
    p.line("Архивный файл: " + e.SZAFN.str());
    p.line("Транспортный файл: " + std::string(transport));
}

// The receipt print of the customs' receipts and messages on guarantees: the receipt with its
// moments, outcome and files; the customs' message with its qualified signature.
void printBg(ExdReceiptPage& p, const QKVT& e) {
    using P = ExdReceiptPage;
    const std::string dtmo = firstOf(e.SZDTMO.view(), p.s.DTMO.view());
    if (e.LTYPEREC == 1 || e.LTYPEREC == 4) {
        if (e.LTYPEREC == 1) {
            p.line("Квитанция таможенного органа", true);
            p.line(p.formName + "  ID = " + std::to_string(p.s.ID));
            p.line("Дата: " + P::showDate(dtmo));
            p.line("Время формирования: " + P::showMoment(e.SZDTMF.view()));
            p.line("Время получения: " + P::showMoment(e.SZDTMR.view()));
            p.line("Результат проверки: " +
                   firstOf(e.SZRESULTAT2.view(), e.SZRESULTAT1.view()));
            p.line("Квитанция: " + firstOf(e.SZFILE2.view(), e.SZFILE1.view()));
            archiveLines(p, e, firstOf(e.SZKVT5.view(), e.SZFNTR.view()));
        }
        p.body1();
        p.body2();
        p.signature();
        p.pb();
    } else if (e.LTYPEREC == 2) {
        const std::string transport = firstOf(e.SZKVT4.view(), e.SZFNTR.view());
        p.line("Электронное сообщение таможенного органа", true);
        p.line(p.formName);
        p.line("Дата: " + P::showDate(dtmo));
        p.line("Время формирования: " + P::showMoment(e.SZDTMF.view()));
        p.line("Время получения: " + P::showMoment(e.SZDTMR.view()));
        p.line("Результат проверки: " + e.SZRESULTAT1.str());
        p.line("Файл с ЭС: " + e.SZFILE1.str());
        archiveLines(p, e, transport);
        p.body1();
        p.line("УКЭП", true);
        p.line("Результат проверки: " + e.SZCHECKSIGN.str());
        p.line("Подписано: " + e.SZSIGNEDBY.str());
        p.line("Файл с УКЭП: " + e.SZFILESIGN.str());
        archiveLines(p, e, transport);
        p.pb();
    }
}

} // namespace

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "bg_intake";
    // Its items also take the common path.
    m.intakeKinds.push_back({
        .formType = 27,
        .moves = {{110, "cEXD_BG.mMove_qAr_qKVT", {}}},
        .save = ExdIntakeSave::Parse,
        .parse = {40, "cEXD_BG.mParse_qKVT", {}},
        .printPage = printBg,
        .printQuiet = true,
    });
    // The customs archives and the territorial office's notices on guarantee archives.
    m.ownedArchiveTypes = {{28, "mScanKVT_ARJ_onType_FTS545", "FTCBG"},
                           {29, "mScanKVT_ARJ_onType_FTS545_Uv", "UVARHBG"}};
    m.archiveScanners[28] = [](cEXD& x, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
        cEXD_BG* bg = x.modules().handler<cEXD_BG>();
        return bg ? bg->mScanKVT_ARJ_onType_FTS545(qAr, e, list) : EXD_NOT_AVAILABLE;
    };
    m.archiveScanners[29] = [](cEXD& x, Queue<QAR>& qAr, QAR& e, const Queue<qArjList>& list) {
        cEXD_BG* bg = x.modules().handler<cEXD_BG>();
        return bg ? bg->mScanKVT_ARJ_onType_FTS545_Uv(qAr, e, list) : EXD_NOT_AVAILABLE;
    };
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::guarantees
