/*
 * Carries notices and receipts of form type 16 from the run's archive entries into receipt
 * entries, and then files those entries. VfMove finds or makes one receipt entry per sent record:
 * a notice fills its first half, a receipt its second, and the status is worked out again after
 * each. VfFiling records the entries that have an outcome in the journal, writes their copies and
 * hands the received archives over for transfer. Both work on the lists held by ExdIntake, so the
 * move has to run before the filing.
 */
#include "regulators/customs/currency_violations/vf_filing.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_receipt_pair.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/message_handover.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "regulators/customs/common/plain_name.h"
#include "regulators/customs/currency_violations/vf_form.h"

#include <string>
#include <string_view>

namespace tq::modules::customs {

namespace {

constexpr int32_t kVfFormType = 16;
const std::string kVfMove = "cEXD_VF.mMove_qAr_qKVT";
const std::string kVfFiling = "вал нар";

std::string vfDateTime(int32_t date, int32_t time) {
    return journalDate(date) + intake::hms6(time);
}

// The text the readers left in the entry's block ("TAG: value" lines).
std::string_view vfEntryText(const QAR& a) {
    // A missing block or a size of 0 or less gives an empty text. Otherwise the result only points
    // into the entry's block and must not outlive it.
    if (!a.PSTR || a.LSIZE <= 0)
        return {};
    return {a.PSTR, std::size_t(a.LSIZE)};
}

std::string_view vfOriginText(const QAR& a) {
    return trimRight(a.SZORIGINBUFF.view());
}

class VfMove {
public:
    explicit VfMove(ExdIntake& run) : run_(run), exd_(run.exd) {}

    int go() {
        // Queue positions count from 1, so the last valid one equals records().
        for (std::size_t pos = 1; pos <= run_.lists.qAr.records(); ++pos) {
            const QAR& a = run_.lists.qAr[pos];
            if (a.LTYPE != kVfFormType)
                continue;
            const std::string tied = trimmedRight(a.SZTIED.view());
            if (tied == "1")
                notice(a);
            else if (tied == "2")
                receipt(a);
            else
                exd_.mLog("!! " + kVfMove + " p_lTIED = " + tied + ", пропускаем, нераспознано", 1);
        }
        return 0;
    }

private:
    // The receipt entry of a sent record: found, or made with the form's folder templates.
    QKVT& entry(int32_t idSent, int32_t idList) {
        // Type and subtype are fixed in the key, so a notice and a receipt about the same sent
        // record meet in one entry whichever comes first.
        if (const std::size_t at = run_.findKvt(idSent, kVfFormType, 0))
            return run_.lists.qKVT[at];
        QKVT e;
        e.ID_SENT = idSent;
        e.LTYPE = kVfFormType;
        e.LSUBTYPE = 0;
        e.ID_LIST = idList;
        e.SZDESCR = "Вал.Наруш.";
        std::string mask;
        if (exd_.journal().mGetAF(1, idList, mask, "ExtSavePathMask") == 0)
            e.SZSAVEPATH = trimRight(mask);
        // Emptied before the second lookup, so nothing of the first template can be taken for the
        // second.
        mask.clear();
        if (exd_.journal().mGetAF(1, idList, mask, "ExtSavePathMask2") == 0)
            e.SZSAVEDIRKVT = trimRight(mask);
        return run_.lists.qKVT[run_.addKvt(e)];
    }

    // The received archive's member into the fields of one receipt of the entry.
    template <class File, class Path, class Name, class Text, class Origin>
    static void received(const QAR& a, int32_t& exists, File& file, Path& path, Name& name,
                         Text& text, Origin& origin, int32_t& originLength) {
        // file becomes the base name of the saved copies. path and name are what the filing later
        // passes on to move the archive itself. The length is that of the origin text after
        // trailing blanks are cut.
        exists = 1;
        file = a.SZGTD_ESDT.view();
        path = a.SZFNFULL.view();
        name = trimRight(a.NAME.view());
        text = vfEntryText(a);
        origin = vfOriginText(a);
        originLength = int32_t(vfOriginText(a).size());
    }

    // Called after either half is filled. It always works from both flags, so the order in which
    // notice and receipt arrive does not change the final status.
    static void status(QKVT& e) {
        const cEXD::KvtStatus s = cEXD::mFill_SentStatus(e.FOK1, e.FOK2);
        e.SZSTATUS = s.SZSTATUS;
        e.LSTATUS = s.LSTATUS;
        int32_t* styles[] = {&e.LSTYLE01, &e.LSTYLE02, &e.LSTYLE03, &e.LSTYLE04,
                             &e.LSTYLE05, &e.LSTYLE06, &e.LSTYLE07, &e.LSTYLE08};
        for (int i = 0; i < 8; ++i)
            *styles[i] = s.styles[i];
    }

    // The office's notice: the first receipt. A notice left with subtype 1 bound nothing.
    void notice(const QAR& a) {
        if (a.LSUBTYPE == 1) {
            exd_.mLog("!! " + kVfMove + " Uv: pqAR.pqFNS &= NULL", 1);
            return;
        }
        QKVT& e = entry(a.ID_SENT, a.ID_LIST);
        e.SZOKUD = a.SZOKUD.view();
        e.SZRNKO = a.SZRNKO.view();
        e.SZDTMO = a.SZDTMO.view();
        // The office's own verdict on the archive counts: a refusing notice is no acceptance.
        e.FOK1 = a.FOK != 1 ? 0 : a.GUV_XML.FOK_ == -1 ? -1 : 1;
        e.SZDTMR = vfDateTime(a.GUV_XML.LDATE_UV, a.GUV_XML.LTIME_UV);
        e.SZRESULTAT1 = a.GUV_XML.REZ_ARH.view();
        received(a, e.FEXISTKVT1, e.SZFILE1, e.SZFN1, e.SZKVT4, e.SZBUFF1, e.SZORIGINBUFF1,
                 e.LORIGINBUFF1LEN);
        status(e);
    }

    // The receipt on a message: the second receipt of its report and of the report's sisters
    // still unanswered.
    void receipt(const QAR& a) {
        // A receipt bound to no sent report is passed over, and no entry is made for it.
        if (a.ID_SENT == 0)
            return;
        // The report's keys are read from the file name quoted in the receipt. The sisters share
        // its date and registration number and differ only in the code.
        const Vf4498Keys keys = mKeysFromFileName(trimmedRight(a.GKVT_XML.ES.view()));
        second(a, a.ID_SENT, keys.okud, keys);
        // substr(2) below needs a code longer than its two leading characters; with nothing after
        // them there is no sister to look for.
        if (keys.okud.size() <= 2)
            return;
        const std::string rest = keys.okud.substr(2);
        for (const char* sister : {"VBK", "SPD"}) {
            // The first two characters are replaced by the sister's own: "AB12345" leads to
            // "VBK12345" and "SPD12345".
            const std::string okud = sister + rest;
            const int32_t id =
                exd_.journal().mFindPrevSent_DTMO_Short(okud, 1, keys.dtmo, keys.rnko);
            if (id != 0)
                second(a, id, okud, keys);
        }
    }

    void second(const QAR& a, int32_t idSent, const std::string& okud, const Vf4498Keys& keys) {
        QKVT& e = entry(idSent, a.ID_LIST);
        // An entry made earlier by a notice may still lack its form; the filing skips entries
        // whose ID_LIST is 0.
        if (e.ID_LIST == 0)
            e.ID_LIST = a.ID_LIST;
        e.SZOKUD = okud;
        e.SZRNKO = keys.rnko;
        e.SZDTMO = keys.dtmo;
        e.FOK2 = a.FOK;
        e.SZDTMG = vfDateTime(a.GKVT_XML.LDATE_KVIT, a.GKVT_XML.LTIME_KVIT);
        e.SZRESULTAT2 = a.GKVT_XML.SZREZ_ES.view();
        // The same archive goes into the entry of each sister, so every one of them is filed with
        // its own copy of the receipt.
        received(a, e.FEXISTKVT2, e.SZFILE2, e.SZFN2, e.SZKVT5, e.SZBUFF2, e.SZORIGINBUFF2,
                 e.LORIGINBUFF2LEN);
        status(e);
    }

    ExdIntake& run_;
    cEXD& exd_;
};

class VfFiling {
public:
    explicit VfFiling(ExdIntake& run)
        : run_(run), exd_(run.exd), h_(run, {.tag = kVfFiling, .who = "ТУ"}) {}

    int go() {
        log(" Разбор начало");
        for (QKVT& e : run_.lists.qKVT)
            if (e.LTYPE == kVfFormType)
                line(e);
        log(" Разбор конец");
        return 0;
    }

private:
    void log(const std::string& text) const { exd_.mLog(kVfFiling + text, 1); }

    void line(QKVT& e) {
        log(" " + std::string(trimRight(e.SZFILE1.view())));
        if (e.ID_LIST == 0) {
            log(" Ошибка: pqKVT.ID_List = 0: Приложение не смогло привязать файл в форме. "
                "Возможно не заведена форма");
            return;
        }
        // A refused archive (no receipt on it will come), or both receipts: recorded now.
        const int32_t status = exdSentStatus(exdReceiptPair(e.FOK1, e.FOK2));
        // Status 0 means the outcome is still open: nothing is recorded, saved or handed over for
        // this entry.
        if (status == 0)
            return;
        // Five fields with "|" between them. An empty field keeps its bar, so the position of each
        // value stays fixed.
        const std::string str = e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" + e.SZACC.str() + "|" +
                                e.SZACCNAME.str() + "|" + e.SZAFN.str();
        // The results and the file names are passed with the second receipt before the first.
        // Swapping them would compile and store the receipt's data as the notice's.
        exd_.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), status, str,
                                           e.SZRESULTAT2.view(), e.SZRESULTAT1.view(),
                                           e.SZFILE2.view(), e.SZFILE1.view(), e.SZDTMG.view());
        if (run_.fPrint)
            e.FTOPRINT = 1;
        save(e);
    }

    // The save folder or a copy's path: the template's tokens expanded with the form and the
    // report date.
    std::string expand(std::string_view mask, const QKVT& e, int32_t date) const {
        return exd_.mExpandTokens(trimRight(mask), e.ID_LIST, 0, date);
    }

    void save(QKVT& e) {
        const int32_t D = intake::dateOf8(e.SZDTMO.view());
        // Filing goes on without a date; the tokens are then expanded with 0.
        if (D == 0)
            log(" Дата не определена ");
        std::string folder;
        // With no template the folder stays empty. The journal still gets both receipts, and only
        // the file copies that go into this folder are left out.
        if (!trimRight(e.SZSAVEPATH.view()).empty()) {
            folder = fs::withBackslash(expand(e.SZSAVEPATH.view(), e, D));
            (void)fs::createFolders(folder);
        }
        log(" SaveKVT.szSaveDir = " + folder);
        // The stored length bounds the origin text. A negative one is raised to 0 first, since the
        // cast to size_t would turn it into a huge count.
        keep(e, folder, 1, e.SZBUFF1.view(), e.SZFILE1.view(),
             e.SZORIGINBUFF1.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF1LEN))), D);
        keep(e, folder, 2, e.SZBUFF2.view(), e.SZFILE2.view(),
             e.SZORIGINBUFF2.view().substr(0, std::size_t(std::max(0, e.LORIGINBUFF2LEN))), D);
        h_.transfer(e.SZKVT4.view(), e.SZFN1.view(), D, e,
                    " " + kVfFiling + " архив уведомления для переноса ", false);
        h_.transfer(e.SZKVT5.view(), e.SZFN2.view(), D, e,
                    " " + kVfFiling + " архив квитанции для переноса ", false);
    }

    // Receipt n: its text and the text as received into the journal, the readable ".txt" copy
    // rewritten, the ".xml" copies written once. A received name that is not a plain file name
    // names no file.
    void keep(const QKVT& e, const std::string& folder, int n, std::string_view text,
              std::string_view name, std::string_view orig, int32_t D) {
        const std::string file = trimmedRight(name);
        const bool plain = fs::isPlainName(file);
        if (!file.empty() && !plain)
            log(" имя файла не принято: " + file);
        const std::string what = n == 1 ? " Отбойка ТУ" : " Отбойка";
        const tqKvtExtra none;
        // The readable text and the text as received are handled separately, so either may be
        // empty without holding back the other.
        if (!text.empty()) {
            exd_.journal().mSaveKVTFileInDB(e.ID_SENT, n, none, text, file);
            if (!folder.empty() && plain) {
                // The old copy is removed first, so a repeated filing leaves the latest text.
                const std::string path = folder + file + ".txt";
                (void)fs::removeFile(path);
                const bool ok = run_.writeText(path, text);
                log(" TXT" + what + (ok ? " сохранена в: " : " сохранена НЕ сохранена в: ") + path);
            }
        }
        if (orig.empty())
            return;
        exd_.journal().mSaveKVTBinInDB(e.ID_SENT, n, orig, file);
        if (!plain)
            return;
        // An existing copy is left as it is without a log line, unlike the ".txt" copy above.
        auto xml = [&](const std::string& path) {
            if (fs::exists(path))
                return;
            const bool ok = run_.writeText(path, orig);
            log(what + (ok ? " сохранена в: " : " сохранена НЕ сохранена в: ") + path);
        };
        if (!folder.empty())
            xml(folder + file + ".xml");
        if (!trimRight(e.SZSAVEDIRKVT.view()).empty()) {
            // The template and the file name are joined with no separator and expanded as one
            // text, so the template has to end with its own backslash. The folder is created from
            // the finished path because the tokens may change it.
            const std::string path = expand(e.SZSAVEDIRKVT.str() + file + ".xml", e, D);
            (void)fs::createFolders(fs::folderOf(path));
            xml(path);
        }
    }

    ExdIntake& run_;
    cEXD& exd_;
    ExdMessageHandOver h_;
};

} // namespace

int mMove_qAr_qKVT_VF(ExdIntake& run) {
    return VfMove(run).go();
}

// Works on the receipt entries that mMove_qAr_qKVT_VF left in the same run; entries of other form
// types are not touched.
int mRunOver_qKVT_VF(ExdIntake& run) {
    return VfFiling(run).go();
}

} // namespace tq::modules::customs
