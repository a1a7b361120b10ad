// The 440-P receipt move: the files of the received 440-P archives become entries of the
// receipt list. A tax office's document gets an entry of its own; the office's notice and the
// tax service's receipt on one of the bank's files are gathered into one entry bound to that
// file's sent record, with its status.
#include "regulators/tax/fns440_move.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/text_trim.h"
#include "regulators/tax/fns440_intake.h"
#include "regulators/tax/tax_intake_save.h"

namespace tq::modules::tax {

using namespace tq::intake;

namespace {

const std::string M = "cEXD_440P.mMove_qAr_qKVT";

// A text goes into a receipt field only whole.
template <class Field> bool fitsWhole(cEXD& exd, const Field& f, std::string_view text,
                                      std::string_view name) {
    if (f.fits(text))
        return true;
    exd.mLog(M + ": файл слишком велик для списка квитанций, не перенесен: " + std::string(name) +
                 " (" + std::to_string(text.size()) + ")",
             1);
    return false;
}

class Move {
public:
    explicit Move(ExdIntake& run) : run_(run), exd_(run.exd) {}

    int go() {
        log(": Вход");
        found_ = run_.activeForm(15, formId_, formName_);
        if (!found_ && exd_.FSKIPNONACTIVE)
            return 0;
        if (formId_) {
            ZN_EXDList f;
            exd_.journal().mGet_EXDList_rec(f, formId_);
            formFlag_ = f.lFlag;
        }
        bool cleared = false;
        for (std::size_t pos = 1; pos <= run_.lists.qAr.records(); ++pos) {
            QAR& a = run_.lists.qAr[pos];
            if (a.LTYPE != 15)
                continue;
            if (a.FXML == 0) {
                log(": pqAr.fXML = 0");
                continue;
            }
            exd_.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
            Queue<tq440pRow>* rows = rowsOf<tq440pRow>(a.PQFNS_365P_IN);
            if (!rows) {
                log(": ФНС 440П - пропускаем запись. Причина pqAR.pqFNS_365p_In &= NULL");
                continue;
            }
            if (!cleared) {
                exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, "");
                progress_ = 0;
                cleared = true;
            }
            scan(a, *rows);
        }
        complete();
        log(": Выход");
        return 0;
    }

private:
    void log(const std::string& text) { exd_.mLog(M + text, 1); }

    void scan(const QAR& a, Queue<tq440pRow>& rows) {
        log(": Scan_ListArj in");
        for (tq440pRow& r : rows) {
            if (r.LEVEL == 1 || r.LEVEL == -1)
                continue;
            exd_.mWStatus_SetPropLong(2, cEXD::StatusProp::Progress, ++progress_);
            exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, r.STR.view());
            if (!r.FTRUSTED) {
                // Listed on the archive as an error; never a receipt nor a document to file.
                log(": Scan_ListArj файл не принят: " + r.STR.str() + " " + r.SZRESULT.str());
                continue;
            }
            const std::string key = r.SZOKUD.str().substr(0, 2);
            if (key == "__")
                document(a, r);
            else if (key == "11")
                pair(a, r, 2, true);
            else if (key == "12")
                pair(a, r, 2, false);
            else if (key == "21" || key == "31" || key == "41")
                pair(a, r, 3, true);
            else if (key == "22" || key == "32" || key == "42")
                pair(a, r, 3, false);
            else
                log(": Scan_ListArj пропускаем " + r.SZOKUD.str());
        }
        log(": Scan_ListArj out");
    }

    void common(QKVT& e, int32_t subType) {
        e.LTYPE = 15;
        e.LSUBTYPE = subType;
        e.ID_LIST = formId_;
        e.LFLAG = formFlag_;
        std::string arc;
        exd_.mKVT_TestArcPath(arc, formId_, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        e.LTYPEREC = 1;
    }

    void document(const QAR& a, tq440pRow& r) {
        if (!fitsWhole(exd_, QKVT().SZBUFF1, r.SZBUFF.view(), r.STR.view()) ||
            !fitsWhole(exd_, QKVT().SZORIGINBUFF1, r.SZORIGINBUFF.view(), r.STR.view()))
            return;
        if (!r.SZOKUD.empty())
            r.ID_SENT = exd_.journal().mFindPrevSent_DTMO_Short(r.SZOKUD.view(), 0,
                                                               r.SZDATE.view(), r.SZRNKO.view());
        QKVT e;
        ExdIntake::fillFromRow(e, a, r, formId_, "440П");
        common(e, 1);
        e.ID_SENT = 0;
        e.FEXISTKVT2 = 0;
        e.FOK2 = 0;
        e.SZSTATUS = r.g440.SZTYPE[0].view();
        e.LCTRLSUM = uint32_t(trimRight(r.SZBUFF.view()).size());
        e.SZFNTR = a.SZ365P_AFN.view();
        e.LDATE_GF = a.LDATE_GF;
        e.SZORIGINBUFF1 = r.SZORIGINBUFF.view();
        e.LORIGINBUFF1LEN = r.LORIGINBUFFLEN;
        // Every received document is an entry of its own, whatever the key says.
        run_.lists.qKVT.add(e);
    }

    // The office's notice (first) or the tax service's receipt on a file of the bank.
    void pair(const QAR& a, const tq440pRow& r, int32_t subType, bool notice) {
        if (!fitsWhole(exd_, QKVT().SZBUFF1, r.SZBUFF.view(), r.STR.view()) ||
            !fitsWhole(exd_, QKVT().SZORIGINBUFF1, r.SZORIGINBUFF.view(), r.STR.view()))
            return;
        // A receipt bound to no sent record keeps an entry of its own: entries of the key
        // (0, 15, subtype) would otherwise take one another's place.
        std::size_t at = r.ID_SENT ? run_.findKvt(r.ID_SENT, 15, subType) : 0;
        if (!r.ID_SENT)
            log(": квитанция не привязана к отправленному файлу (ID_Sent = 0): " + r.STR.str());
        if (!at) {
            QKVT e;
            e.ID_SENT = r.ID_SENT;
            e.SZDTMO = r.SZDATE.view();
            e.SZDTMF = r.DTMF.view();
            e.SZOKUD = notice ? r.STR.view() : r.SZOKUD_PARENT.view();
            e.SZRNKO = r.SZRNKO.view();
            if (subType == 2 && !notice)
                e.SZAFN = r.SZAFN.view();
            std::string text, file;
            if (r.ID_SENT)
                exd_.journal().mGetKVTFileFromDB(r.ID_SENT, 3, 0, nullptr, text, file);
            e.SZBUFF3 = text;
            e.SZFILE3 = file;
            e.SZDESCR = "440П " + file;
            common(e, subType);
            at = r.ID_SENT ? run_.addKvt(e) : run_.lists.qKVT.add(e);
        }
        QKVT& e = run_.lists.qKVT[at];
        const std::string when = ymd8(r.LDATE) + hms6(r.LTIME);
        if (notice) {
            e.FEXISTKVT1 = 1;
            e.SZORIGINBUFF1 = r.SZORIGINBUFF.view();
            e.LORIGINBUFF1LEN = r.LORIGINBUFFLEN;
            e.SZDTMR = when;
            e.SZFILE1 = r.SZFN.view();
            e.SZFN1 = a.SZFNFULL.view();
            e.SZKVT4 = trimRight(a.NAME.view());
            e.SZBUFF1 = r.SZBUFF.view();
            e.SZRESULTAT1 = r.SZRESULT.view();
            e.SZFNTR = a.SZ365P_AFN.view();
            e.FOK1 = r.CODE == 1 ? 1 : -1;
        } else {
            e.FEXISTKVT2 = 1;
            if (r.LORIGINBUFFLEN != 0) {
                e.SZORIGINBUFF2 = r.SZORIGINBUFF.view();
                e.LORIGINBUFF2LEN = r.LORIGINBUFFLEN;
            }
            e.SZDTMG = when;
            e.SZFILE2 = r.SZFN.view();
            e.SZFN2 = a.SZFNFULL.view();
            e.SZKVT5 = trimRight(a.NAME.view());
            e.SZBUFF2 = r.SZBUFF.view();
            e.SZRESULTAT2 = r.SZRESULT.view();
            std::string afn = r.SZAFN.str();
            if (const std::size_t dot = afn.rfind('.'); dot != std::string::npos)
                afn.resize(dot);
            e.SZAFN = afn;
            e.FOK2 = r.CODE == 1 ? 1 : -1;
        }
        e.LCTRLSUM = 0;
        e.LDATE_GF = a.LDATE_GF;
        e.LTYPEREC = 1;
        Fill_Color_qKVT_365P(run_, e);
    }

    // A receipt whose notice was not in this run takes the notice another file of the same
    // archive received, with that notice's own outcome.
    void complete() {
        for (QKVT& e : run_.lists.qKVT) {
            if (e.ID_SENT == 0 || e.LTYPE != 15 || e.LSUBTYPE == 1 || e.LTYPEREC != 1 ||
                e.FEXISTKVT1 != 0 || e.FEXISTKVT2 != 1)
                continue;
            const int rc = copyGroupNotice(exd_, e);
            if (rc < 0)
                log(": 440П Не найден ID_GF  mGet_ID_GF_by_ID_Sent(" + std::to_string(e.ID_SENT) +
                    ")");
            else if (rc > 0)
                Fill_Color_qKVT_365P(run_, e);
        }
    }

    ExdIntake& run_;
    cEXD& exd_;
    bool found_ = false;
    int32_t formId_ = 0;
    std::string formName_;
    int32_t formFlag_ = 0;
    int32_t progress_ = 0;
};

} // namespace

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
    return Move(run).go();
}

} // namespace tq::modules::tax
