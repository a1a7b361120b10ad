/*
 * Takes group files from the journal by ID and, as each queue entry asks, records an outgoing
 * archive in the currency-control database or prints a page set about it. mHandle_qID runs one
 * GtdReport over the whole queue: entry loads a group file and its sent records, the first letter
 * of the name picks outgoing or received, and finish shows the collected pages once. Names, dates
 * and sizes come from what was journaled at sending or intake, so the records must exist before
 * the call. mPrintGF is the operator's way in, for a single group file.
 */
#include "regulators/customs/declarations/gtd_report.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/picture.h"
#include "platform/report_lines.h"
#include "platform/text_trim.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/tbsvk_link.h"
#include "regulators/customs/declarations/tq_ext.h"
#include "regulators/customs/declarations/tq_ext_fields.h"
#include "regulators/customs/gtd_group_dummy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tq {

namespace {

const std::string kLog = "mHandle_qID";

// One printed row per sent record. Outgoing archives leave SZCLIENT and SZOPER empty, since their
// rows show only the file name.
struct ReportLine {
    std::string SZFN, OKUD, SZCLIENT, SZOPER;
    int32_t ID_SENT = 0;
};

std::string reportDate(int32_t d) {
    return dateText(d, "@d06.", true);
}
std::string reportTime(int32_t t) {
    return dateText(t, "@t04", true);
}
// Pads on the left to `width` but never cuts: 7 at width 4 gives three spaces and "7", while 12345
// stays whole. The buffer holds any long at the widths used here, 4 and 11.
std::string reportNumber(long v, int width) {
    char b[32];
    std::snprintf(b, sizeof b, "%*ld", width, v);
    return b;
}

// The fifth "|"-separated part of a sent record's text.
std::string fifthPart(std::string_view s) {
    // Each pass drops the text up to and including one bar, so "a|b|c|d|e|f" is down to "e|f"
    // after four passes and "e" is returned. With fewer than four bars the result is empty;
    // without a fifth bar the rest of the text is taken.
    for (int i = 0; i < 4; ++i) {
        const std::size_t bar = s.find('|');
        if (bar == std::string_view::npos)
            return {};
        s.remove_prefix(bar + 1);
    }
    return std::string(s.substr(0, s.find('|')));
}

// Pages build up in report_ across entries, while gfId_, executor_ and mark_ belong to the entry
// being handled: outgoing and received fill them before database or print reads them.
class GtdReport {
public:
    GtdReport(cEXD& exd, report::Report* pages) : exd_(exd), pages_(pages) {}

    // An ID of 0 is passed over and a type other than 1 only logged, so one unusable entry doesn't
    // stop the rest of the queue.
    void entry(const tqGFPrint& q) {
        log(". pqID.ID = " + std::to_string(q.ID));
        if (q.ID == 0)
            return;
        gfId_ = q.ID;
        if (q.ID_TYPE != 1) {
            log(" - неизвестный тип " + std::to_string(q.ID_TYPE));
            return;
        }
        groupFile(q);
    }

    // opened_ is set by the first printed entry, so a queue that only wrote to the database shows
    // nothing. A bound window gets the report; `pages` is filled only when there is no such
    // window, and may be null.
    void finish() {
        log(" - Завершение");
        if (!opened_)
            return;
        if (ExdSentWindows* w = ExdSentWindows::bound())
            w->mShowReportOn(report_, printer_, copies_);
        else if (pages_)
            *pages_ = report_;
    }

private:
    void log(const std::string& text) { exd_.mLog(kLog + text, 1); }

    void groupFile(const tqGFPrint& q) {
        std::string name, reserve;
        exd_.journal().mGet_GF_FN(q.ID, name, reserve);
        name = std::string(trimRight(name));
        Queue<ZN_EXDSent> sent;
        exd_.journal().mFill_qSent_By_ID_GF(q.ID, sent);
        log(".mBD_Fill_Sent_By_ID_GF дочерних записей " + std::to_string(sent.records()) +
            ". ID_GF= " + std::to_string(q.ID));
        // This test protects the indexing below: the queue counts from 1, so sent[1] is the first
        // record and sent[sent.records()] the last, and neither exists in an empty one.
        if (sent.empty()) {
            log(". get(lqZN_EXDSent,1) error = нет записей");
            return;
        }
        int32_t formId = 0;
        std::string formName;
        // The first record stands for the whole group: its form decides whether the group file is
        // one of those handled here, type 17.
        exd_.journal().mGetFormOfSent(sent[1].ID, formId, formName);
        ZN_EXDList form;
        exd_.journal().mGet_EXDList_rec(form, formId);
        log(". ID_List = " + std::to_string(formId) + ". szList = \"" + formName +
            "\". Type = " + std::to_string(form.lType));
        if (form.lType != 17) {
            log(". тип отчета " + std::to_string(form.lType) + " - обработка не прописана");
            return;
        }
        log(". обработка RepType_FTS_GTD");
        // `reserve` is the text stored with the group file; for archives sent from gtd_make.cpp it
        // was made by mGF_Group2Dummy, so the two conversions have to agree.
        const GGTD_DUMMY g = mGF_Dummy2Group(reserve);
        // 'K' marks an outgoing archive and 'E' a received one. An empty name becomes a blank,
        // which matches neither and ends in the log line.
        const char first = name.empty() ? ' ' : name[0];
        if (first == 'K')
            outgoing(q, name, g, sent);
        else if (first == 'E')
            received(q, name, g, sent);
        else
            log(". RepType_FTS_GTD Вид файла не распознан " + name);
    }

    void outgoing(const tqGFPrint& q, const std::string& name, const GGTD_DUMMY& g,
                  const Queue<ZN_EXDSent>& sent) {
        log(". RepType_FTS_GTD Исходящий архив " + name);
        std::vector<tq_ext_doc> docs;
        std::vector<ReportLine> lines;
        // One pass fills two lists from the same records: `docs` for the database, in journal
        // order, and `lines` for print, sorted afterwards. Number 9 is where the sender stored the
        // receipt's text and file name.
        for (const ZN_EXDSent& s : sent) {
            std::string fn;
            exd_.journal().mGetKVT_FN(s.ID, 9, fn);
            tq_ext_doc d{};
            tqExtPut(d.SZDT, fn);
            d.ID_SENT = s.ID;
            docs.push_back(d);
            log(". thru Sent: ID = " + std::to_string(s.ID) + ". szDT = \"" + fn + "\"");
            lines.push_back({fn, s.OKUD.str(), {}, {}, s.ID});
        }
        sortLines(lines);
        // The person in charge is read from the first receipt's text and taken for the whole
        // archive. It must be set before database and print, which both use executor_.
        std::string text, fn;
        exd_.journal().mGetKVTFileFromDB_Short(sent[1].ID, 9, text, fn);
        GKVIT_ESDT_BNK k;
        mFTS_ReadKVIT_ESDT_BNK(text, k);
        executor_ = k.OPER.str();
        log(". RepType_FTS_GTD ФИО  " + executor_);
        std::string notice;
        exd_.journal().mGetKVT_FN(sent[1].ID, 10, notice);
        if (q.FHANDLE_EXT)
            database(name, g, docs);
        if (q.FHANDLE_PRINT) {
            mark_ = fifthPart(sent[sent.records()].szStr.view());
            print(q, true, name, notice, g, lines);
        }
    }

    void received(const tqGFPrint& q, const std::string& name, const GGTD_DUMMY& g,
                  const Queue<ZN_EXDSent>& sent) {
        log(". RepType_FTS_GTD входящий архив " + name);
        std::vector<ReportLine> lines;
        // Here the stored message is number 8, and each one is parsed for its client and operator.
        // executor_ and operatorLine_ are overwritten on each pass, so the page ends up naming the
        // operator of the last record.
        for (const ZN_EXDSent& s : sent) {
            std::string text, fn;
            exd_.journal().mGetKVTFileFromDB_Short(s.ID, 8, text, fn);
            log(". thru Sent: ID = " + std::to_string(s.ID) + ". szDT = \"" + fn + "\"");
            GFTS_GTD_DT d;
            mFTS_ReadESDT_BNK(exd_, text, d);
            executor_ = d.OPER.str();
            operatorLine_ = d.OPER.str() + " " + d.TEL_OPER.str();
            // The 27th character of the file name tells the kind: '1' prints as new, '2' as
            // changes, anything else as the character itself. A name shorter than 27 gives a
            // blank.
            const char kind = fn.size() >= 27 ? fn[26] : ' ';
            lines.push_back({fn, s.OKUD.str(), d.G092.str(),
                             kind == '1'   ? "новый"
                             : kind == '2' ? "изменения"
                                           : std::string(1, kind),
                             s.ID});
        }
        sortLines(lines);
        if (q.FHANDLE_EXT)
            log(". mGFRec_496FZ_ESDT_Ext - Заглушка");
        if (q.FHANDLE_PRINT) {
            mark_ = fifthPart(sent[sent.records()].szStr.view());
            print(q, false, name, {}, g, lines);
        }
    }

    static void sortLines(std::vector<ReportLine>& lines) {
        // Stable, so rows with the same OKUD keep the order in which the journal gave them.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const ReportLine& a, const ReportLine& b) { return a.OKUD < b.OKUD; });
    }

    // The outgoing archive's record in the currency-control database, when the link opens.
    void database(const std::string& name, const GGTD_DUMMY& g, std::vector<tq_ext_doc>& docs) {
        if (cExdTbsvk::mTBSVK_Open(exd_) != 1)
            return;
        // Declared only once the link is open, so each return below closes it and a link that
        // failed to open is not closed.
        struct Closer {
            ~Closer() { cExdTbsvk::mTBSVK_Close(); }
        } closer;
        tq_ext_connect c{};
        const int rc = cExdTbsvk::mTBSVK_Call(TQ_EXT_CONNECT, &c);
        if (rc < 0) {
            log(". RepType_FTS_GTD ТБСВК INI вернула ошибку " + std::to_string(rc));
            return;
        }
        log(". RepType_FTS_GTD ТБСВК INI - Успешно!");
        log(". RepType_FTS_GTD ТБСВК Проверка на архивный файл");
        const std::string bank = exd_.mBankIdentity(cEXD::BankIdentity::SlashNumFil4);
        // `list` points into the storage of `docs`, and both the search and the add calls go
        // through it. `docs` must not grow or go away until the last call is done.
        tq_ext_doc_list list{int32_t(docs.size()), docs.data()};
        tq_ext_find f{};
        tqExtPut(f.SZREGN, bank);
        tqExtPut(f.SZARJNAME, trimRight(name));
        f.PQDT = &list;
        const int found = cExdTbsvk::mTBSVK_Call(TQ_EXT_FIND_ARCHIVE, &f);
        if (found != 1) {
            log(". RepType_FTS_GTD TBSVK_KESDT вернул (ошибка) " + std::to_string(found));
            return;
        }
        log(". RepType_FTS_GTD TBSVK_KESDT вернул  1");
        if (f.FCHECKDT == 0) {
            log(". RepType_FTS_GTD TBSVK_KESDT - ошибка fCheckDT = 0 ");
            return;
        }
        // A filled SURROGAT means the database already has a record with this archive name, so
        // none is added; handling the same group file twice doesn't produce a second one.
        if (f.SURROGAT[0]) {
            log(". RepType_FTS_GTD TBSVK_KESDT - Surкogat уже есть (запись с таким именем арх. "
                "файла уже есть \"" +
                name + "\")");
            return;
        }
        log(". RepType_FTS_GTD Попытка добавления записи в ТБСВК о исходящем архиве " + name);
        tq_ext_add a{};
        tqExtPut(a.SZREGN, bank);
        // The name is cut to its first 50 characters: one of 60 loses the last 10. The search
        // above was given the name without this cut.
        tqExtPut(a.FILE_ARXIB, name.substr(0, 50));
        a.DATA_ARXIB = g.LDATEARJ;
        a.TIME_ARXIB = g.LTIMEARJ;
        a.SIZE_ARXIB = g.LSIZEARJ;
        a.KOL_ARXIB = g.LCOUNT;
        a.ID_GF = gfId_;
        tqExtPut(a.SZFIO, executor_);
        a.PQDT = &list;
        const int added = cExdTbsvk::mTBSVK_Call(TQ_EXT_ADD_ARCHIVE, &a);
        if (added == 1)
            log(". RepType_FTS_GTD Запись добавлена. size_arxib = " + std::to_string(g.LSIZEARJ));
        else
            log(". RepType_FTS_GTD Запись НЕ добавлена " + std::to_string(added));
    }

    void print(const tqGFPrint& q, bool out, const std::string& name, const std::string& notice,
               const GGTD_DUMMY& g, const std::vector<ReportLine>& lines) {
        // Title, printer and copies are taken from the first entry printed; later entries only add
        // pages, and their own printer and copies have no effect.
        if (!opened_) {
            opened_ = true;
            report_.title = "ФТС 406ФЗ";
            printer_ = trimRight(q.SZPRINTER.view());
            copies_ = q.LCOPY;
        }
        report::Lines p(report_);
        p.newPage();
        const std::string result = g.LRESULT == 1 ? "принят" : "не принят";
        if (out) {
            p.mono("Уведомление ТУ:     " + notice, 9);
            p.mono("Архивный файл КО:   " + name + " " + mark_, 9);
            p.mono("Кол-во:  " + reportNumber(g.LCOUNT, 4) +
                       "   Дата: " + reportDate(g.LDATEREPORT) + "   Результат: " + result,
                   9);
            p.mono("Архив:   " + reportDate(g.LDATEARJ) + " " + reportTime(g.LTIMEARJ) +
                       "   Размер: " + reportNumber(g.LSIZEARJ, 11),
                   9);
            p.mono("Получен в ТУ:    " + reportDate(g.LDATEIN) + " " + reportTime(g.LTIMEIN), 9);
            p.mono("Уведомление от:  " + reportDate(g.LDATE3) + " " + reportTime(g.LTIME3), 9);
        } else {
            p.mono("Архивный файл ФТС:  " + name + " " + mark_, 9);
            p.mono("Кол-во:  " + reportNumber(g.LCOUNT, 4) +
                       "   Дата: " + reportDate(g.LDATEREPORT),
                   9);
            p.mono("Архив:   " + reportDate(g.LDATEARJ) + " " + reportTime(g.LTIMEARJ) +
                       "   Размер: " + reportNumber(g.LSIZEARJ, 11),
                   9);
            p.mono("Получен: " + reportDate(g.LDATEIN) + " " + reportTime(g.LTIMEIN), 9);
        }
        p.gap();
        p.mono("Файл", 9);
        for (const ReportLine& l : lines)
            p.mono(out ? l.SZFN : l.SZFN + "  " + l.SZCLIENT + "  " + l.SZOPER, 9);
        p.mono(std::string(90, '-'), 9);
        p.mono("Исполнитель: " + executor_ + "   " + operatorLine_, 9);
    }

    cEXD& exd_;
    report::Report* pages_;
    report::Report report_;
    bool opened_ = false;
    std::string printer_;
    int32_t copies_ = 1;
    std::string executor_, operatorLine_, mark_;
    int32_t gfId_ = 0;
};

} // namespace

// Returns 0 whatever became of the entries: their problems go to the log, so a caller can't tell
// from the result whether a page or a database record was made.
int mHandle_qID(cEXD& exd, const Queue<tqGFPrint>& list, report::Report* pages) {
    GtdReport r(exd, pages);
    exd.mLog(kLog + " - ВХОД. Записей: " + std::to_string(list.records()), 1);
    exd.mLog(kLog + " - Банк " + exd.mBankIdentity(cEXD::BankIdentity::SlashNumFil4), 1);
    for (const tqGFPrint& q : list)
        r.entry(q);
    r.finish();
    return 0;
}

// Anything but 1 from the setup window counts as a cancel and ends with 0. FHANDLE_EXT is 0 here,
// so printing a group file again never touches the currency-control database.
int mPrintGF(cEXD& exd, int32_t idGF) {
    std::string printer;
    int32_t copies = 1, preview = 1;
    if (exd.mPrintSetupWindow("Печать группового файла", printer, copies, preview) != 1)
        return 0;
    Queue<tqGFPrint> q;
    tqGFPrint e;
    e.ID = idGF;
    e.ID_TYPE = 1;
    e.FHANDLE_EXT = 0;
    e.FHANDLE_PRINT = 1;
    e.SZPRINTER = printer;
    e.LCOPY = copies;
    e.LPREVIEW = preview;
    q.add(e);
    return mHandle_qID(exd, q);
}

} // namespace tq
