// Filing of received 440-P messages. A message is written into the import folder of the core
// banking system and into its dated archive folder first; only when every copy is there is it
// journaled, confirmed (PB1 "01") and prepared for the remote-banking system, so the bank never
// confirms a message the core banking system did not get.
#include "regulators/tax/fns440_filing.h"
#include "regulators/tax/tax_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/message_handover.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_dbo.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/fns_names.h"
#include "regulators/tax/fns_util.h"
#include "regulators/tax/tax_summary.h"

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

const std::string kRunTag = "fns440";

class Filing {
public:
    explicit Filing(ExdIntake& run)
        : run_(run), exd_(run.exd),
          h_(run, {.tag = kRunTag,
                   .who = "ФНС",
                   .importTemplate = exd_.moduleSettings.text(tax_keys::szCopyFNS365PTo),
                   .archiveBase = exd_.moduleSettings.text(tax_keys::szFNS_365p_SavePath),
                   .groupType = 6,
                   .journalKind = 24,
                   .transferText = " RunOver_440p_First файл(1) для переноса "}) {}

    int go() {
        log(" Разбор " + kRunTag + " начало");
        for (QKVT& e : run_.lists.qKVT)
            if (e.LTYPE == 15 && e.LTYPEREC == 1)
                entry(e);
        mAddMessagesDBO(exd_, dbo_);
        log(" Разбор " + kRunTag + " конец");
        return 0;
    }

private:
    void log(const std::string& text) { exd_.mLog(kRunTag + text, 1); }
    static bool flag(const QKVT& e, int n) { return (uint32_t(e.LFLAG) >> (n - 1)) & 1u; }

    void entry(QKVT& e) {
        switch (h_.record(e, true, true)) {
        case ExdMessageHandOver::Line::Message:
            first(e);
            break;
        case ExdMessageHandOver::Line::Recorded:
            saveReceipts(e);
            break;
        case ExdMessageHandOver::Line::Skip:
            break;
        }
    }

    void first(QKVT& e) {
        const int32_t D = dateOf8(e.SZDTMO.view());
        const std::string file = trimmedRight(e.SZFILE1.view());
        if (!h_.message(e, D, isTaxFileName(file)))
            return;
        if (exd_.moduleSettings.number(tax_keys::fGenPB1)) {
            const std::string pb1 = writePb1(exd_, file, "01", "", e.ID_LIST, D);
            // Without a folder for it no confirmation is made and nothing is said; with one, a
            // confirmation not written is logged as such.
            if (!pb1.empty() || pb1FolderKnown())
                log((pb1.empty() ? " НЕ записано пол. подтверждение PB1: "
                                 : " Записано пол. подтверждение PB1: ") +
                    pb1);
        }
        mAdd_440P_First(exd_, e.ID_LIST, e.ID_SENT, e.SZBUFF1.view(), file, trimmedRight(e.SZOKUD.view()),
                        trimmedRight(e.SZDESCR.view()));
        if (flag(e, 10))
            Add_Message_forDBO(exd_, e, dbo_);
        else
            log(" FL[10] = 0 ");
    }

    // The setting's folder, or the file mask of the first active 440-P form.
    bool pb1FolderKnown() {
        if (!trimmedRight(exd_.moduleSettings.text(tax_keys::szGenPB1_Path)).empty())
            return true;
        char fn[256] = {};
        int32_t id = 0;
        exd_.journal().mGetFormFN_ByType(15, id, fn, sizeof fn);
        return !trimmedRight(fn).empty();
    }

    void saveReceipts(QKVT& e) {
        ExdReceiptKeep k;
        k.head = "ФНС 440П";
        k.kinds[0] = "IZVTUB";
        k.kinds[1] = "KWTFCB";
        k.toImport[0] = exd_.moduleSettings.number(tax_keys::fCopyIZVtoABS);
        k.toImport[1] = exd_.moduleSettings.number(tax_keys::fCopyKWTtoABS);
        k.reply = "SaveKVT_FNS_440p_Reply";
        k.undated = "Дата не определена 440P ";
        k.transferHead = "SaveKVT 440p KVT";
        k.importSetting = "szCopyFNS365p";
        k.copySetting = "fCopyKWTtoABS";
        k.nameAccepted = [](std::string_view f) { return isTaxFileName(f); };
        h_.keepReceipts(e, k);
    }

    ExdIntake& run_;
    cEXD& exd_;
    ExdMessageHandOver h_;
    std::vector<tqDboMessage> dbo_;
};

} // namespace

int mRunOverKVT_440P(ExdIntake& run) {
    return Filing(run).go();
}

} // namespace tq::modules::tax
