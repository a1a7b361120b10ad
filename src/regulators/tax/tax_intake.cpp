// How the receipt intake takes the receipts of the module's form types: moves, saves, parses
// and prints them.
#include "exchange/core/exd.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns440_filing.h"
#include "regulators/tax/fns440_move.h"
#include "regulators/tax/tax_intake_save.h"
#include "regulators/tax/tax_setting_keys.h"

namespace tq::modules::tax {

namespace {

// A 440-P sent record's entry: the transport file (its name's length tells the message's
// receipt), and by the message's code the bank's own message (its values from the record).
void sent440p(ExdIntake& r, const ZN_EXDSent& s, int32_t, QKVT& e) {
    const std::string gf = r.sentGroupFile(s);
    e.SZAFN = gf;
    const std::size_t len = gf.find('.') == std::string::npos ? gf.size() : gf.find('.');
    if (len == 32)
        e.LTYPEREC = 0, r.kvtOfSent(s.ID, 6, 1, e);
    else if (len == 34)
        e.LTYPEREC = 1, r.kvtOfSent(s.ID, 24, 1, e);
    else
        message("Квитанция не распознана",
                "Имя файла квитанции длиной " + std::to_string(len) +
                    " знаков не распознано.||Подробности: len(loc:szAFN) = " +
                    std::to_string(len) + " ??");
    e.SZOKUD = s.OKUD.view();
    const char c = s.OKUD.empty() ? ' ' : s.OKUD.view()[0];
    if (c == '_') {
        e.LSUBTYPE = 1;
        e.SZFNTR = e.SZAFN.view();
        e.SZRESULTAT1 = s.szSignBy.view();
        e.SZKVT4 = s.szKVT1_FN.view();
    } else if (c == '1' || c == '2' || c == '3' || c == '4') {
        e.LSUBTYPE = c == '1' ? 2 : 3;
        std::string part[7];
        std::string_view rest = s.szStr.view();
        for (int i = 0; i < 7; ++i) {
            const std::size_t bar = rest.find('|');
            part[i] = std::string(rest.substr(0, bar));
            if (bar == std::string_view::npos)
                break;
            rest.remove_prefix(bar + 1);
        }
        e.SZAFN = part[0];
        e.SZKVT5 = part[1];
        e.SZKVT4 = part[4];
        e.SZFNTR = e.SZAFN.view();
        r.kvtOfSent(s.ID, 1, 1, e);
        r.kvtOfSent(s.ID, 2, 2, e);
        r.kvtOfSent(s.ID, 3, 3, e);
        e.SZRESULTAT1 = s.szTIED1.view();
        e.SZRESULTAT2 = s.szTIED2.view();
    }
    ExdIntake::copySentRecord(s, e);
}

} // namespace

void assembleIntake(cEXD& exd) {
    ExdModule m;
    m.name = "440p_intake";
    m.intakeKinds.push_back({
        .formType = 15,
        .acceptedScript = "m365p_1.cmd",
        .ownMove = true,
        .moves = {{30, "mMove_qAr_qKVT_365P", mMove_qAr_qKVT_365P},
                  {40, "cEXD_440P.mMove_qAr_qKVT", mMove_qAr_qKVT_440P}},
        // The messages of the tax service go to the parse; the receipts are saved.
        .parsedAlone = [](const QKVT& e) { return e.LTYPEREC == 1; },
        .parse = {60, "cEXD_440P.mParse_qKVT", mRunOverKVT_440P},
        // A first message of the tax service is registered as it comes.
        .firstOnly =
            [](ExdIntake& r, QKVT& e) {
                if (e.LSUBTYPE == 1)
                    RunOver_365p_First(r, e);
                return true;
            },
        .saveFolder =
            [](ExdIntake& r, const QKVT& e, std::string& dir) {
                return ExdIntake::inDatedFolder(
                    r.exd.moduleSettings.text(tax_keys::szFNS_365p_SavePath), e, dir);
            },
        // Only the replies to the bank's own messages are saved here.
        .saver =
            [](ExdIntake& r, QKVT& e) {
                return e.LSUBTYPE == 2 || e.LSUBTYPE == 3 ? SaveKVT_FNS_365p_Reply(r, e) : 0;
            },
        .count = {10, "m365P.cmd", "RunOverKVT_Main: 365П. ",
                  [](const QKVT& k, int32_t& first, int32_t& second) {
                      if (k.FOK1 == 1) {
                          first += k.LSUBTYPE != 1 && k.FOK2 == 1;
                          second += k.LSUBTYPE == 1 && k.FOK2 == 0;
                      }
                  }},
        .print = ExdIntakePrint::Handler,
        .sentEntry = sent440p,
    });
    exd.registerModule(std::move(m));
}

} // namespace tq::modules::tax
