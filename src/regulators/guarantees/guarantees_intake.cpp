// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "regulators/guarantees/cexd_bg.h"

namespace tq::modules::guarantees {

namespace {

// The receipt print of the customs' receipts and messages on guarantees.
void printBg(ExdReceiptPage& p, const QKVT& e) {
    if (e.LTYPEREC == 1 || e.LTYPEREC == 4) {
        if (e.LTYPEREC == 1) {
            p.line("Квитанция таможенного органа", true);
            p.line(p.formName + "  ID = " + std::to_string(p.s.ID));
            p.line("Квитанция: " + e.SZFILE1.str());
        }
        p.body1();
        p.body2();
        p.signature();
        p.pb();
    } else if (e.LTYPEREC == 2) {
        p.line("Электронное сообщение таможенного органа", true);
        p.line(p.formName);
        p.line("Файл с ЭС: " + e.SZFILE1.str());
        p.body1();
        p.line("УКЭП", true);
        p.line("Подписано: " + e.SZSIGNEDBY.str());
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
