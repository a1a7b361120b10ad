/*
 * Two entry points work in turn on one intake run. The move fills a traits record with callbacks
 * and lets the shared pair-move template build receipt entries from the received rows. The
 * hand-over then walks the run's receipt list: the shared hand-over object records each matching
 * line, and its answer decides whether the line goes on as a customs message or as receipts to
 * keep. Both return their result as an int, but the hand-over's is 0 whatever happened to single
 * lines, so failures there show only in the log.
 */
#include "regulators/customs/fts390/fts390_filing.h"
#include "regulators/customs/customs_setting_keys.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/message_handover.h"
#include "exchange/engine/intake/pair_move.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_intake.h"
#include "regulators/customs/fts390/fts390_mail.h"
#include "regulators/customs/fts390/fts390_reply.h"

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

constexpr int32_t kFts390FormType = 24;
const std::string kMove = "cEXD_FTS390p.mMove_qAr_qKVT";

// Trailing blanks go first, then everything from the last dot: "a.b.arj" gives "a.b". A name
// without a dot comes back whole, and ".arj" gives an empty text.
std::string withoutExt(std::string_view name) {
    const std::string n = trimmedRight(name);
    const std::size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

// ---- The hand-over -----------------------------------------------------------------------------

class HandOver {
public:
    explicit HandOver(ExdIntake& run)
        : run_(run), exd_(run.exd),
          h_(run, {.tag = kFts390Tag,
                   .who = "ФТС",
                   .importTemplate = exd_.moduleSettings.text(customs_keys::szCopyFTS390PTo),
                   .archiveBase = exd_.SZFTS_390P_SAVEPATH.str(),
                   .groupType = 17,
                   .journalKind = 25,
                   .transferText = " RunOver_FTS_390p_First файл(1) для переноса "}) {
        // The handler is default-constructed, so it gets its program object here, before confirm()
        // passes it to mWriteReply.
        handler_.PCEXD = &exd_;
    }

    int go() {
        h_.log(" Разбор " + kFts390Tag + " начало");
        // Entries are taken by reference because line() may fill in SZFNTR. Entries of another
        // form type, or with another LTYPEREC, stay untouched.
        for (QKVT& e : run_.lists.qKVT)
            if (e.LTYPE == kFts390FormType && e.LTYPEREC == 1)
                line(e);
        h_.log(" Разбор " + kFts390Tag + " конец");
        return 0;
    }

private:
    void line(QKVT& e) {
        const ExdMessageHandOver::Line what = h_.record(e, false, false);
        if (what == ExdMessageHandOver::Line::Message)
            first(e);
        // A Message line has been dealt with by first() and leaves here too. Only a Recorded one
        // goes on to have its receipts kept.
        if (what != ExdMessageHandOver::Line::Recorded)
            return;
        // A line of customs' receipt alone is kept under the customs archive that brought it.
        if (e.SZFNTR.empty())
            e.SZFNTR = e.SZAFN.view();
        // The arrays of this record run in parallel: index 0 is the notice, index 1 customs'
        // receipt. A new text must go under the index of its kind.
        ExdReceiptKeep k;
        k.head = "ФТС 390П";
        k.kinds[0] = "IZVTTUB";
        k.kinds[1] = "KVT";
        // Only the exact value 1 turns an import copy on; any other number leaves it off.
        k.toImport[0] = exd_.moduleSettings.number(customs_keys::fCopyFTS390IZVtoABS) == 1;
        k.toImport[1] = exd_.moduleSettings.number(customs_keys::fCopyFTS390KVTtoABS) == 1;
        k.reply = "SaveKVT_FTS390p_Reply";
        k.undated = "Дата не определена FTS390p ";
        k.transferHead = "SaveKVT FTS390p KVT";
        k.importSetting = "szCopyFTS390p";
        k.copySetting = "fCopyFTS390KVTtoABS";
        k.nameAccepted = [](std::string_view f) { return fs::isPlainName(f); };
        // The 390-P lines word the notice and the import copies as the exchange always has.
        k.fileHead[0] = "ФНС 390pП IZVTTUB";
        k.importHead[0] = "ФНС 390pП IZVTUB";
        k.signedKind[0] = "IZVTUB";
        k.importHead[1] = "ФНС 390П KVT";
        k.importEmptyHead = "ФТС 390pП";
        k.copyOffHead = "ФНС 390pП";
        k.exitReply = "SaveKVT_FЕS_FTS390p_Reply";
        h_.keepReceipts(e, k);
    }

    // A customs message: registered only when the core banking system got it, then confirmed.
    void first(QKVT& e) {
        // A date that cannot be read is logged but does not stop the message: D goes on as 0.
        int32_t D = dateOf8(e.SZDTMO.view());
        if (D == 0)
            exd_.mLog("Дата не определена FTS390p ", 1);
        const std::string file = trimmedRight(e.SZFILE1.view());
        // When the message is not accepted, neither the confirmation nor the registration below
        // takes place.
        if (!h_.message(e, D, fs::isPlainName(file)))
            return;
        // Any nonzero setting turns PB1 on. It is written before the registration and returns
        // nothing, so a failed PB1 does not hold the registration back.
        if (exd_.moduleSettings.number(customs_keys::fGenFTS390PB1))
            confirm(e, D, file);
        mAdd_FTS390p_First(exd_, e.ID_LIST, e.ID_SENT, e.SZBUFF1.view(), file,
                           trimmedRight(e.SZOKUD.view()), trimmedRight(e.SZDESCR.view()));
    }

    // The bank's positive confirmation PB1 on a customs message.
    void confirm(const QKVT& e, int32_t D, const std::string& file) {
        std::string folder =
            trimmedRight(exd_.moduleSettings.text(customs_keys::szGenFTS390PB1_Path));
        if (folder.empty()) {
            // Without a folder in the settings, the journal's file name for form type 24 serves as
            // one. The buffer starts zeroed, so a call that writes nothing leaves the folder empty
            // and no PB1 is made.
            int32_t id = 0;
            char fn[256] = {};
            exd_.journal().mGetFormFN_ByType(kFts390FormType, id, fn, sizeof fn);
            folder = trimmedRight(fn);
        }
        if (folder.empty())
            return;
        // The tokens are expanded with the line's list number and the message's date, not today's.
        // The result of creating the folders is dropped; the log below tells only how the write
        // went.
        folder = fs::withBackslash(exd_.mExpandTokens(folder, e.ID_LIST, 0, D));
        (void)fs::createFolders(folder);
        // The clock is read once, so the date and the time in the confirmation belong to the same
        // moment even around midnight.
        const DateTime now = localNow();
        const gFTS390p_File g = positiveConfirmation(file, now.date, now.time);
        std::string path;
        const int rc = mWriteReply(handler_, g, folder, path);
        h_.log((rc == 0 ? " Записано пол. подтверждение PB1: "
                        : " НЕ записано пол. подтверждение PB1: ") +
               path);
    }

    // Members are initialised in this order, and h_ reads settings through exd_, so exd_ must stay
    // declared above h_.
    ExdIntake& run_;
    cEXD& exd_;
    ExdMessageHandOver h_;
    cEXD_FTS390p handler_;
};

} // namespace

void fts390LineStatus(QKVT& e) {
    // A refused notice with customs' answer keeps what the line had.
    if (e.FOK1 == -1 && e.FOK2 != 0)
        return;
    // A false answer means there is no new status text to reword, so the entry is left as that
    // call left it.
    if (!ExdIntake::setReceiptPairStatus(e, "390-П"))
        return;
    // The pairs read the same as the tax service's, with customs in its place.
    std::string s(e.SZSTATUS.view());
    // Only the first occurrence is replaced. The length comes from the literal itself, so the
    // right number of bytes is cut whatever the encoding of the Cyrillic letters.
    if (const std::size_t at = s.find("ФНС"); at != std::string::npos)
        e.SZSTATUS = s.replace(at, std::string("ФНС").size(), "ФТС");
}

int mMove_qAr_qKVT_FTS390p(ExdIntake& run) {
    // The template does the walking; these callbacks supply what is particular to 390-P: the rows
    // of an archive entry, the kind and archive name of a row, and the status of a finished line.
    ExdPairMoveTraits<tqFts390Row> t;
    t.formType = kFts390FormType;
    t.method = kMove;
    t.descr = "390-П";
    t.noRows = ": ФТС 390pП - пропускаем запись. Причина pqAR.pqFTS_390p_In &= NULL";
    t.rows = [](const QAR& a) { return fts390Rows(a); };
    t.kind = [](const tqFts390Row& r) { return r.SZKIND.str(); };
    // The archive of the row itself: an envelope may bring several.
    t.archive = [](const QAR&, const tqFts390Row& r) { return withoutExt(r.SZAFN.view()); };
    t.status = [](ExdIntake&, QKVT& e) { fts390LineStatus(e); };
    // Called with a sent record's number when no group file is found for it. It only warns the
    // operator.
    t.noGroup = [](cEXD&, int32_t id) {
        message("Квитанции группового файла не найдены",
                "Для отправленного сообщения не найден его архив: извещение ТУ взять не у "
                "кого.||Подробности: 390pП Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" +
                    std::to_string(id) + ")",
                Icon::Warning);
    };
    return ExdPairMove<tqFts390Row>(run, std::move(t)).go();
}

int mRunOverKVT_FTS390p(ExdIntake& run) {
    return HandOver(run).go();
}

} // namespace tq::modules::customs
