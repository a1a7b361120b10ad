// The move of the received archives whose files come as rows under an entry (the tax service's
// 440-P, customs 390-P): each message of the regulator becomes a receipt line of its own; the
// office's notice (first) and the regulator's receipt (second) on one of the bank's files meet on
// one line bound to that file's sent record, by the route code that opens the row's key; a
// receipt whose notice did not come in the run takes the one another file of the same group file
// received. One move serves every such regulator, told apart by its traits.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/intake/exd_intake.h"
#include "platform/text_trim.h"

#include <functional>
#include <string>
#include <string_view>

namespace tq {

// The notice another sent file of the receipt's group file received, copied into the receipt
// with that notice's own outcome: 1 copied, 0 none came yet, -1 the sent record has no group
// file.
inline int exdBorrowGroupNotice(cEXD& exd, QKVT& e) {
    const int32_t gf = exd.journal().mGet_ID_GF_by_ID_Sent(e.ID_SENT);
    if (gf == 0)
        return -1;
    Queue<ZN_EXDSent> group;
    exd.journal().mFill_qSent_By_ID_GF(gf, group);
    for (const ZN_EXDSent& s : group) {
        if (s.ID == e.ID_SENT || s.DTMR.empty())
            continue;
        e.SZDTMF = s.DTMF.view();
        e.SZDTMR = s.DTMR.view();
        e.SZRESULTAT1 = s.szTIED1.view();
        e.SZFILE1 = s.szKVT1_FN.view();
        std::string text, file;
        exd.journal().mGetKVTFileFromDB(s.ID, 1, 0, nullptr, text, file);
        e.SZBUFF1 = text;
        if (!file.empty())
            e.SZFILE1 = file;
        const std::string_view str = trimRight(s.szStr.view());
        e.SZKVT4 = str.substr(0, str.find('|'));
        e.FEXISTKVT1 = 0;
        // The notice filed on that record: refused when it set the record's status -1.
        e.FOK1 = s.lStatus == -1 ? -1 : 1;
        return 1;
    }
    return 0;
}

// What tells one regulator's move from another's. Row is the row type of the entries' lists;
// it has the fields STR, LEVEL, SZOKUD, SZOKUD_PARENT, ID_SENT, SZDATE, DTMF, SZRNKO, SZFN,
// SZBUFF, SZRESULT, CODE, LDATE, LTIME, SZAFN, SZORIGINBUFF, LORIGINBUFFLEN and FTRUSTED.
template <class Row> struct ExdPairMoveTraits {
    int32_t formType = 0;
    std::string method; // the head of the log lines
    std::string descr;  // the description of a line ("440П"); a bank file's adds " " and its name
    std::string noRows; // the log line of an entry without its list
    std::function<Queue<Row>*(const QAR& a)> rows;
    // The first kind of the row's name (the status of a regulator's message line).
    std::function<std::string(const Row& r)> kind;
    // The archive of the row a line names (SZFNTR).
    std::function<std::string(const QAR& a, const Row& r)> archive;
    // The status of a line of a bank file by its two receipts.
    std::function<void(ExdIntake& run, QKVT& e)> status;
    // A sent record without its group file (the borrowing found none).
    std::function<void(cEXD& exd, int32_t idSent)> noGroup;
};

template <class Row> class ExdPairMove {
public:
    ExdPairMove(ExdIntake& run, ExdPairMoveTraits<Row> traits)
        : run_(run), exd_(run.exd), t_(std::move(traits)) {}

    int go() {
        log(": Вход");
        std::string formName;
        const bool found = run_.activeForm(t_.formType, formId_, formName);
        if (!found && exd_.FSKIPNONACTIVE)
            return 0;
        if (formId_) {
            ZN_EXDList f;
            exd_.journal().mGet_EXDList_rec(f, formId_);
            formFlag_ = f.lFlag;
        }
        bool cleared = false;
        for (std::size_t pos = 1; pos <= run_.lists.qAr.records(); ++pos) {
            QAR& a = run_.lists.qAr[pos];
            if (a.LTYPE != t_.formType)
                continue;
            if (a.FXML == 0) {
                log(": pqAr.fXML = 0");
                continue;
            }
            exd_.mWStatus_Step("Обработка " + std::string(trimRight(a.NAME.view())));
            Queue<Row>* rows = t_.rows(a);
            if (!rows) {
                log(t_.noRows);
                continue;
            }
            if (!cleared) {
                exd_.mWStatus_SetProp(2, cEXD::StatusProp::Text, "");
                progress_ = 0;
                cleared = true;
            }
            scan(a, *rows);
        }
        borrow();
        log(": Выход");
        return 0;
    }

private:
    void log(const std::string& text) { exd_.mLog(t_.method + text, 1); }

    void scan(const QAR& a, Queue<Row>& rows) {
        log(": Scan_ListArj in");
        for (Row& r : rows) {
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
            else if (key == "11" || key == "12")
                pair(a, r, 2, key[1] == '1');
            else if (key == "21" || key == "31" || key == "41" || key == "22" || key == "32" ||
                     key == "42")
                pair(a, r, 3, key[1] == '1');
            else
                log(": Scan_ListArj пропускаем " + r.SZOKUD.str());
        }
        log(": Scan_ListArj out");
    }

    // A text goes into a receipt field only whole.
    bool whole(const Row& r) {
        const QKVT fields;
        std::string_view text;
        if (!fields.SZBUFF1.fits(r.SZBUFF.view()))
            text = r.SZBUFF.view();
        else if (!fields.SZORIGINBUFF1.fits(r.SZORIGINBUFF.view()))
            text = r.SZORIGINBUFF.view();
        else
            return true;
        log(": файл слишком велик для списка квитанций, не перенесен: " + r.STR.str() + " (" +
            std::to_string(text.size()) + ")");
        return false;
    }

    void common(QKVT& e, int32_t subType) {
        e.LTYPE = t_.formType;
        e.LSUBTYPE = subType;
        e.ID_LIST = formId_;
        e.LFLAG = formFlag_;
        std::string arc;
        exd_.mKVT_TestArcPath(arc, formId_, e.SZDTMO.view());
        e.SZSAVEDIRKVT = arc;
        e.LTYPEREC = 1;
    }

    // A message of the regulator: a line of its own every time it comes.
    void document(const QAR& a, Row& r) {
        if (!whole(r))
            return;
        if (!r.SZOKUD.empty())
            r.ID_SENT = exd_.journal().mFindPrevSent_DTMO_Short(r.SZOKUD.view(), 0, r.SZDATE.view(),
                                                                r.SZRNKO.view());
        QKVT e;
        ExdIntake::fillFromRow(e, a, r, formId_, t_.descr);
        common(e, 1);
        e.ID_SENT = 0;
        e.FEXISTKVT2 = 0;
        e.FOK2 = 0;
        e.SZSTATUS = t_.kind(r);
        e.LCTRLSUM = uint32_t(trimRight(r.SZBUFF.view()).size());
        e.SZFNTR = t_.archive(a, r);
        e.LDATE_GF = a.LDATE_GF;
        e.SZORIGINBUFF1 = r.SZORIGINBUFF.view();
        e.LORIGINBUFF1LEN = r.LORIGINBUFFLEN;
        run_.lists.qKVT.add(e);
    }

    // The office's notice (first) or the regulator's receipt (second) on a file of the bank.
    void pair(const QAR& a, const Row& r, int32_t subType, bool notice) {
        if (!whole(r))
            return;
        // A receipt bound to no sent record keeps a line of its own: lines of the key
        // (0, type, subtype) would otherwise take one another's place.
        std::size_t at = r.ID_SENT ? run_.findKvt(r.ID_SENT, t_.formType, subType) : 0;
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
            e.SZDESCR = t_.descr + " " + file;
            common(e, subType);
            at = r.ID_SENT ? run_.addKvt(e) : run_.lists.qKVT.add(e);
        }
        QKVT& e = run_.lists.qKVT[at];
        const std::string when = journalDate(r.LDATE) + intake::hms6(r.LTIME);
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
            e.SZFNTR = t_.archive(a, r);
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
        t_.status(run_, e);
    }

    void borrow() {
        for (QKVT& e : run_.lists.qKVT) {
            if (e.ID_SENT == 0 || e.LTYPE != t_.formType || e.LSUBTYPE == 1 || e.LTYPEREC != 1 ||
                e.FEXISTKVT1 != 0 || e.FEXISTKVT2 != 1)
                continue;
            const int rc = exdBorrowGroupNotice(exd_, e);
            if (rc < 0)
                t_.noGroup(exd_, e.ID_SENT);
            else if (rc > 0)
                t_.status(run_, e);
        }
    }

    ExdIntake& run_;
    cEXD& exd_;
    ExdPairMoveTraits<Row> t_;
    int32_t formId_ = 0;
    int32_t formFlag_ = 0;
    int32_t progress_ = 0;
};

} // namespace tq
