// The 440-P receipt move: the files of the received 440-P archives become entries of the
// receipt list. A tax office's document gets an entry of its own; the office's notice and the
// tax service's receipt on one of the bank's files are gathered into one entry bound to that
// file's sent record, with its status.
#include "regulators/tax/fns440_move.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/pair_move.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/tax_intake_save.h"

namespace tq::modules::tax {

using namespace tq::intake;

std::array<std::string, 3> mSplit_szStr(std::string_view text) {
    std::string part[7];
    std::string_view rest = trimRight(text);
    for (int i = 0; i < 7; ++i) {
        if (i == 6) {
            part[i] = std::string(rest);
            break;
        }
        const std::size_t bar = rest.find('|');
        part[i] = std::string(rest.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    return {part[0], part[1], part[4]};
}

int mMove_qAr_qKVT_440P(ExdIntake& run) {
    ExdPairMoveTraits<tq440pRow> t;
    t.formType = 15;
    t.method = "cEXD_440P.mMove_qAr_qKVT";
    t.descr = "440П";
    t.noRows = ": ФНС 440П - пропускаем запись. Причина pqAR.pqFNS_365p_In &= NULL";
    t.rows = [](const QAR& a) { return rowsOf<tq440pRow>(a.PQFNS_365P_IN); };
    t.kind = [](const tq440pRow& r) { return r.g440.SZTYPE[0].str(); };
    t.archive = [](const QAR& a, const tq440pRow&) { return a.SZ365P_AFN.str(); };
    t.status = [](ExdIntake& r, QKVT& e) { Fill_Color_qKVT_365P(r, e); };
    t.noGroup = [](cEXD&, int32_t id) {
        message("Квитанции группового файла не найдены",
                "Для отправленного файла не найден его архив: извещение ТУ взять не у "
                "кого.||Подробности: 440П Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" +
                    std::to_string(id) + ")",
                Icon::Warning);
    };
    return ExdPairMove<tq440pRow>(run, std::move(t)).go();
}

} // namespace tq::modules::tax
