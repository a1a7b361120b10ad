// The run over receipts: counts the receipts per regulator, decides per entry whether the
// sent record is updated, the receipt saved and printed, hands the regulators their share,
// carries out the queued file transfers, prints the receipt report, searches again and starts
// the bank's scripts.
#include "common/misc.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "exchange/core/exd_receipt_pair.h"
#include "exchange/engine/exd_engine_impl.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/form_run_windows.h"
#include "exchange/engine/form/form_runner.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

using namespace intake;

namespace {

// Carries the found receipts through to the journal, the archive folders, the printer and the
// bank's scripts. mRunOverKVT_ThenMail checks access and calls RunOverKVT_Main, which counts the
// receipts and starts a pass for everything or one per printer. The pass, mSaveKVT_Run, settles
// each entry by its pair of outcomes, lets the regulators parse theirs, then copies the queued
// files and prints what was marked. The steps share lists, qTransfer, fPrint and printer, so their
// order matters. A new search follows the passes, and the scripts start last from figures taken
// beforehand.
int runStep(cEXD& exd, IntakeStep step, QKVT* e, int32_t flag, const char* name) {
    ExdIntakeHandler* h = exd.modules().intakeStepHandler(step);
    int rc = h ? h->mIntakeStep(step, e, flag) : EXD_NOT_AVAILABLE;
    // A missing mail agent is not reported; any other step without a handler is logged.
    if (rc == EXD_NOT_AVAILABLE && step != IntakeStep::MailAgent)
        exd.mLog(std::string(name) + ": обработчик не подключен", 2);
    return rc;
}

bool marked(const QKVT& k) {
    return k.M.view() == "*";
}

} // namespace

// Returns -1 without the access right and also when at least one entry failed. After a run the
// mail agent is called in either case, so failed entries do not hold up the mail.
int ExdIntake::mRunOverKVT_ThenMail() {
    if (exd.mCheckAccess("RunOverKVT", "KVT") != 0) {
        exd.mLog("RunOverKVT_Main: нет прав на разбор квитанций", 1);
        return -1;
    }
    // The setting is copied into a flag that is valid for this run only and is zeroed after it.
    exd.FPRINTWMFNOW = exd.FPRINTWMF;
    failedEntries = 0;
    RunOverKVT_Main();
    exd.FPRINTWMFNOW = 0;
    runStep(exd, IntakeStep::MailAgent, nullptr, 0, "mStartMailAgent");
    return failedEntries == 0 ? 0 : -1;
}

// The tallies and qReportCB are filled before the pass, because the pass ends with a new search
// over the same lists; the scripts then work from these copies.
int ExdIntake::RunOverKVT_Main() {
    exd.mLog("RunOverKVT_Main вход", 1);
    qForms.free();
    exd.journal().mFill_qList(qForms);
    qGFPrint.free();
    qReportCB.free();
    // The receipts of each kind that counts them, for the bank's script of the kind.
    struct Tally {
        const ExdIntakeKind* kind;
        int32_t first = 0, second = 0;
    };
    const IntakeKinds kinds(exd);
    std::vector<Tally> tallies;
    for (const ExdIntakeKind* k : kinds.counted())
        tallies.push_back({k});
    for (const QKVT& k : lists.qKVT) {
        if (lists.markedOnly && !marked(k))
            continue;
        for (Tally& t : tallies)
            if (t.kind->formType == k.LTYPE)
                t.kind->count.count(k, t.first, t.second);
        // Only type 1 entries with both outcomes known are reported. The result is "OK" when both
        // are 1; outcomes 1 and -1 give "Error".
        if (k.LTYPE == 1 && k.FOK1 != 0 && k.FOK2 != 0) {
            tqReportCB r;
            r.LTYPE = 1;
            r.LDATE = dateOf8(k.SZDTMO.view());
            r.SZOKUD = k.SZOKUD.view();
            r.SZRESULT = k.FOK1 == 1 && k.FOK2 == 1 ? "OK" : "Error";
            r.SZKVT1 = k.SZRESULTAT1.view();
            r.SZKVT2 = k.SZRESULTAT2.view();
            qReportCB.add(r);
        }
    }
    // With any other sheetTab no pass is made, yet the counts above and the scripts below still
    // apply.
    if (lists.sheetTab == 3)
        mRunOverKVT_ByPrinter();
    else if (lists.sheetTab == 1 || lists.sheetTab == 2)
        mRunOverKVT_All();

    // A separate script start for each receipt. The bank need not have this script: its absence is
    // not logged.
    for (const tqReportCB& r : qReportCB) {
        const std::string date = tq::dateText(r.LDATE, "@d06.", true);
        runScript("mReportCB.cmd",
                  {date, r.SZOKUD.str(), r.SZRESULT.str(), r.SZKVT1.str(), r.SZKVT2.str()},
                  "RunOverKVT_Main: Отчеты ЦБ. Запуск ", false, ScriptLine::Padded);
    }
    // A kind with no counted receipt starts no script, so a script is not called with two zeros.
    for (const Tally& t : tallies)
        if (t.first + t.second > 0)
            runScript(t.kind->count.script, {std::to_string(t.first), std::to_string(t.second)},
                      t.kind->count.prefix + "Запуск ", true, ScriptLine::Plain);
    if (!qGFPrint.empty()) {
        if (ExdIntakeRun report = exd.modules().groupFilesReport())
            report(*this);
        else
            exd.mLog("mHandle_qID: отчет по групповым файлам не подключен", 2);
    }
    exd.mLog("RunOverKVT_Main выход", 1);
    return 0;
}

// The search comes last because saving and form runs can move files; the lists must show the
// folders as they are afterwards.
int ExdIntake::mRunOverKVT_All() {
    mSaveKVT_Run();
    mRunParseForms();
    searchAgain();
    return 0;
}

void ExdIntake::searchAgain() {
    if (cExdIntake* search = cExdEngine::intakeOf(exd))
        search->mSearchKVTFiles(lists);
}

// Runs the forms of type 99. The list is read from the journal only if no run has filled it yet.
// The forms are copied out first, so a change to qForms during a run cannot disturb the loop.
int ExdIntake::mRunParseForms() {
    if (qForms.empty())
        exd.journal().mFill_qList(qForms);
    std::vector<ZN_EXDList> parse;
    for (const ZN_EXDList& f : qForms)
        if (f.lType == 99)
            parse.push_back(f);
    FormRunWindows* windows = FormRunWindows::bound();
    for (const ZN_EXDList& f : parse) {
        // An opened window takes the form over. Without one the form runs by itself, but only with
        // a non-zero lStatus, for the period date worked out from today.
        if (windows && windows->openFormWindow(exd, f.ID) != EXD_NOT_AVAILABLE)
            continue;
        if (f.lStatus != 0)
            (void)FormRunner::mRunFormAuto(exd, f.ID, cEXD::mGetPeriodDate(today(), f.lPeriod),
                                           nullptr);
    }
    return 0;
}

// FTOPRINT goes together with the mark, or a receipt printed for one printer would be printed
// again in the pass of the next.
int ExdIntake::mClearKVTMarks() {
    for (QKVT& k : lists.qKVT) {
        k.M = "";
        k.FTOPRINT = 0;
    }
    return 0;
}

// Makes one save pass per printer by marking that printer's receipts and narrowing the pass to
// marked ones. markedOnly, printer and fPrint are borrowed for this and restored before the forms
// run. Marks that were set beforehand are lost.
int ExdIntake::mRunOverKVT_ByPrinter() {
    const int32_t keepMarked = lists.markedOnly;
    lists.markedOnly = 1;
    const std::string keepPrinter = printer;
    const int32_t keepPrint = fPrint;
    mClearKVTMarks();
    Queue<tqPrinterRow> tree;
    ExdMainLocals::groupByPrinter(exd, lists.qKVT, printer, tree);
    // Walked from the end, so the receipts (level 3) are marked before their printer row (level 1)
    // is reached. With rows printer A, receipt 1, printer B, receipt 2 the walk marks 2, runs B,
    // clears the marks, marks 1 and runs A.
    for (std::size_t i = tree.records(); i >= 1; --i) {
        const tqPrinterRow& r = tree[i];
        // The sign of LLEVEL does not matter here; only its size gives the level.
        const int32_t level = r.LLEVEL < 0 ? -r.LLEVEL : r.LLEVEL;
        if (level == 3) {
            // PTR is the position in lists.qKVT, so that queue must keep its order until the walk
            // is over. A position that is not there is passed over.
            if (QKVT* k = lists.qKVT.get(std::size_t(r.PTR)))
                k->M = "*";
        } else if (level == 1) {
            // Receipts under a no-print row are still saved; only the printing is switched off for
            // their pass.
            fPrint = r.FNOPRINT ? 0 : 1;
            printer = r.FNOPRINT ? std::string() : r.SZPRINTER.str();
            mSaveKVT_Run();
            mClearKVTMarks();
        }
    }
    lists.markedOnly = keepMarked;
    printer = keepPrinter;
    fPrint = keepPrint;
    mRunParseForms();
    searchAgain();
    return 0;
}

// Counts an entry once both outcomes are known: 1 and 1 is accepted, 1 and -1 refused, 1 and 0 not
// counted at all.
void ExdIntake::countBoth(const QKVT& e, int32_t& accepted, int32_t& refused) {
    if (e.FOK1 != 0 && e.FOK2 != 0)
        (e.FOK1 == 1 && e.FOK2 == 1 ? accepted : refused)++;
}

// Printing is only requested here; the pages are made at the end of mSaveKVT_Run.
int ExdIntake::printAndSave(QKVT& e) {
    if (fPrint)
        e.FTOPRINT = 1;
    return SaveKVT(e);
}

// Packs five fields into one string with "|" between them. Empty fields keep their place: with
// only SZACC set to "5" it is "||5||". The journal call takes the second receipt's result and file
// before the first's, so the arguments must not be reordered.
bool ExdIntake::updateSent(const QKVT& e, int32_t status) {
    const std::string str = e.SZKVT4.str() + "|" + e.SZKVT5.str() + "|" + e.SZACC.str() + "|" +
                            e.SZACCNAME.str() + "|" + e.SZAFN.str();
    return exd.journal().mUpdate_EXDSent_Str(e.ID_SENT, e.SZDTMR.view(), status, str,
                                             e.SZRESULTAT2.view(), e.SZRESULTAT1.view(),
                                             e.SZFILE2.view(), e.SZFILE1.view(),
                                             e.SZDTMG.view()) == 0;
}

int ExdIntake::mSaveKVT_Run() {
    // One save pass of one journal at a time: a second intake waits here for the first, so
    // that neither replaces the month's zip the other is adding to nor files its receipts
    // again; then what a killed run left half moved is finished.
    fs::LockFile passLock;
    // A lock that cannot be taken is logged and the pass goes on without it.
    if (Status st = passLock.lock(moves_.lockPath()); !st)
        exd.mLog("Разбор без блокировки: " + moves_.lockPath() + " " +
                     cMisc().mGetErrorText(int32_t(st.code())),
                 1);
    // Must come before the loop, which asks moves_ whether an entry's files were among the moves
    // finished here.
    moves_.finishPending();
    const IntakeKinds kinds(exd);
    qZipped.free();
    qTransfer.free();
    std::set<int32_t> met;
    for (std::size_t i = 1; i <= lists.qKVT.records(); ++i) {
        QKVT& e = lists.qKVT[i];
        if (lists.markedOnly && !marked(e))
            continue;
        const ExdIntakeKind* k = kinds.find(e.LTYPE);
        if (k) {
            if (k->save == ExdIntakeSave::Skip)
                continue;
            // These entries are not settled one by one: their type is noted, and its parser gets
            // the whole queue once after the loop.
            if (k->save == ExdIntakeSave::Parse || (k->parsedAlone && k->parsedAlone(e))) {
                met.insert(e.LTYPE);
                continue;
            }
        }
        // A receipt found before this pass finished the moves a killed run left: filed.
        if (moves_.finished(trimRight(e.SZFN1.view())) ||
            moves_.finished(trimRight(e.SZFN2.view()))) {
            exd.mLog("SaveKVT_Main: квитанции уже разобраны, ID_Sent = " +
                         std::to_string(e.ID_SENT),
                     1);
            continue;
        }
        // True only when the kind has the hook and the hook took the entry; on false the core's
        // own handling applies. Types without a kind give false.
        auto stage = [&](ExdIntakeStage ExdIntakeKind::*hook) {
            return k && k->*hook && (k->*hook)(*this, e);
        };
        const ExdReceiptPair pair = exdReceiptPair(e.FOK1, e.FOK2);
        // A refused first receipt ends the matter, so only the first receipt's fields go to the
        // journal. Test receipts skip the journal but are still saved and printed.
        if (pair == ExdReceiptPair::NoticeRefused) {
            exd.mLog("Подлинность не подтверждена Не ждать второго KVT", 1);
            if (e.FTEST == 1)
                exd.mLog("XML MPSO Тест - не сохраняем", 1);
            else if (exd.journal().mUpdate_EXDSent_KVT1(e.ID_SENT, e.SZDTMR.view(),
                                                        e.SZRESULTAT1.view(),
                                                        e.SZFILE1.view()) != 0) {
                // When the journal was not updated the entry is neither saved nor marked for
                // printing, so the files do not get ahead of the record. The refused and accepted
                // branches below do the same.
                entryFailed(e);
                continue;
            }
            printAndSave(e);
        } else if (pair == ExdReceiptPair::AnswerAlone && e.FOK2 == -1) {
            exd.mLog("Отдельный KVT2 не принят. Обработки нет", 1);
        } else if (pair == ExdReceiptPair::AnswerAlone && e.FOK2 == 1) {
            // A second receipt without a first: the kind's hook may take it, otherwise the
            // regulator's step gets it along with the print flag.
            if (!stage(&ExdIntakeKind::secondOnly)) {
                runStep(exd, IntakeStep::RunOverDoubleKVT2, &e, fPrint, "mRunOverDoubleKVT2");
                exd.mLog("Вообще не понятно почему - есть только KVT2 ?", 1);
            }
        } else if (pair == ExdReceiptPair::Rejected) {
            if (e.FTEST == 1)
                exd.mLog("XML MPSO Тест - не сохраняем", 1);
            else if (!updateSent(e, exdSentStatus(pair))) {
                entryFailed(e);
                continue;
            }
            printAndSave(e);
        } else if (pair == ExdReceiptPair::NoticeOnly) {
            // The second receipt is still to come, so the core neither updates the journal nor
            // saves; whatever has to be done now is up to the hook.
            stage(&ExdIntakeKind::firstOnly);
        } else if (pair == ExdReceiptPair::Accepted) {
            // The hook replaces only the journal update; marking for print and saving follow
            // either way.
            if (!stage(&ExdIntakeKind::accepted)) {
                if (e.FTEST == 1)
                    exd.mLog("XML MPSO Тест - не сохраняем", 1);
                else if (!updateSent(e, exdSentStatus(pair))) {
                    entryFailed(e);
                    continue;
                }
            }
            if (fPrint) {
                if (e.FTEST == 1 && !exd.FCB_XML_PRINT_TEST)
                    exd.mLog("XML MPSO Тест - не печатаем", 1);
                else
                    e.FTOPRINT = 1;
            }
            SaveKVT(e);
        }
    }
    // Runs before the transfers, because the parsers are given qTransfer and can add rows to it.
    // Each type met in the loop is parsed once, however many entries it has.
    for (const auto& [kind, pass] : kinds.parses())
        if (met.count(kind->formType)) {
            if (pass->run)
                pass->run(*this);
            else
                callParse(kind->formType, pass->name.c_str());
        }
    runTransfers();
    if (fPrint) {
        // The whole queue is handed over, as the report picks out the marked entries itself.
        // fromQueue is 1, so this run's outcomes are printed.
        bool any = false;
        for (const QKVT& k : lists.qKVT)
            any = any || k.FTOPRINT == 1;
        if (any)
            mReportKVT(lists.qKVT, printer, 1, printCopies, preview);
    }
    qTransfer.free();
    return 0;
}

// EXD_NOT_AVAILABLE stands both for a type without a handler and for a handler that declines;
// either way the receipts stay unparsed and the log says so.
int ExdIntake::callParse(int32_t formType, const char* name) {
    ExdIntakeHandler* h = handlerFor(formType);
    int rc =
        h ? h->mIntakeParse(formType, lists.qKVT, qTransfer, fPrint, lists.qAr) : EXD_NOT_AVAILABLE;
    if (rc == EXD_NOT_AVAILABLE)
        exd.mLog(std::string(name) + ": обработчик не подключен, квитанции типа " +
                     std::to_string(formType) + " не разобраны",
                 1);
    return rc;
}

// Copies all rows first and removes sources afterwards. LTYPE 1 moves a file, 2 copies it without
// its signatures, and -1 is written into a row that was not carried out. A failed row does not
// stop the rest.
int ExdIntake::runTransfers() {
    for (tqKvtTransfer& t : qTransfer) {
        const std::string from = t.SZCURRFN.str(), to = t.SZNEWFN.str();
        if (!fs::exists(from)) {
            exd.mLog("Файл-источник не найден " + from, 1);
            // Nothing was copied: the row must not count as done.
            t.LTYPE = -1;
            continue;
        }
        if (fs::exists(to)) {
            // "No" is the default answer and counts as a failed row, so the source of a move is
            // kept.
            if (message("Внимание!", "Файл уже существует:|" + to + "||Перезаписать?",
                        Icon::Warning, BtnYes | BtnNo, BtnNo) != BtnYes) {
                t.LTYPE = -1;
                exd.mLog("Файл-приемник уже существует. Не перезаписанн " + to, 1);
                continue;
            }
            exd.mLog("Файл-приемник удален для перезаписи " + to, 1);
        }
        (void)fs::createFolders(fs::folderOf(to));
        // Written beside the target and put in its place at once: the target is never a
        // half-written file.
        std::string data;
        Status st = fs::readAll(from, data);
        if (st.ok() && t.LTYPE == 2 && exd.PCCRYPTO) {
            int rc = exd.PCCRYPTO->mDelSignMem(data);
            if (rc != 0 && rc != EXD_NOT_AVAILABLE)
                exd.mLog("Подписи не удалены: " + to, 1);
        }
        // st holds the first failure of reading or writing, so both end in the same message below.
        if (st.ok())
            st = fs::writeAtomic(to, data);
        if (!st.ok()) {
            const std::string err = cMisc().mGetErrorText(int32_t(st.code()));
            exd.mLog("Ошибка Копирование файла " + err + ": From " + from + " To " + to, 1);
            message("Квитанция не скопирована", "Ошибка Копирование файла " + err + ":|From " + from + "|To " + to,
                    Icon::Error);
            t.LTYPE = -1;
            continue;
        }
        // The target is a newly written file, so the source's date and time are put on it
        // afterwards.
        int32_t d = 0, tm = 0;
        if (exd.mGetFileDateTime(from, d, tm) == 0)
            (void)fs::setTimes(to, d, tm);
        exd.mLog("Скопирован " + from + " в " + to, 1);
    }
    // A source goes only when it was moved (not merely copied) and every transfer of it
    // succeeded.
    std::set<std::string> failed, moved;
    // Both sets must be complete before anything is removed, since one source can have several
    // rows. If X is moved to A and B and only B fails, X is in both sets and stays.
    for (const tqKvtTransfer& t : qTransfer) {
        if (t.LTYPE < 0)
            failed.insert(t.SZCURRFN.str());
        else if (t.LTYPE == 1)
            moved.insert(t.SZCURRFN.str());
    }
    for (const std::string& src : moved) {
        if (failed.count(src)) {
            exd.mLog("Не удален  " + src + " не все копии выполнены", 1);
            continue;
        }
        Status st = fs::removeFile(src);
        if (st.ok())
            exd.mLog("Удален  " + src + " ", 1);
        else
            exd.mLog("Не удален  " + src + " " + cMisc().mGetErrorText(int32_t(st.code())), 1);
    }
    return 0;
}

// The setting is kept in the Windows form of a path and converted back here; a blank value means
// the start folder.
std::string ExdIntake::scriptFolder() {
    std::string folder = exd.mGetIniValue("szCmdPath", fs::fromPosix(fs::startFolder()),
                                          "Папка командных файлов банка");
    if (trimRight(folder).empty())
        return fs::startFolder();
    return fs::toPosix(folder);
}

// True means the checks passed and the start was requested, not that the script succeeded: its
// outcome is not looked at.
bool ExdIntake::runScript(std::string_view name, const std::vector<std::string>& args,
                          std::string_view logPrefix, bool logMissing, ScriptLine shown) {
    const std::string folder = fs::withSlash(scriptFolder());
    const std::string path = folder + std::string(name);
    struct stat sb {};
    // Only an absolute folder is accepted, and the name must lead to a regular file; a directory
    // of that name counts as missing.
    if (folder.empty() || folder[0] != '/' || ::stat(path.c_str(), &sb) != 0 ||
        !S_ISREG(sb.st_mode)) {
        if (logMissing) {
            std::string prefix(logPrefix);
            // Turns a prefix ending in "Запуск " into "Запуск. Файл не найден ", keeping what
            // stands before it. A prefix without that word is logged as it is.
            if (std::size_t p = prefix.rfind("Запуск "); p != std::string::npos)
                prefix = prefix.substr(0, p) + "Запуск. Файл не найден ";
            exd.mLog(prefix + std::string(name), 1);
        }
        return false;
    }
    // The bank's scripts are run only from a folder and file nobody else may change.
    if ((sb.st_mode & (S_IWGRP | S_IWOTH)) || (sb.st_uid != ::getuid() && sb.st_uid != 0)) {
        // Logged whatever logMissing says, since here the script exists and the bank expects it to
        // run.
        exd.mLog(std::string(logPrefix) + std::string(name) +
                     " - не запущен: файл доступен для записи другим пользователям",
                 1);
        return false;
    }
    // The arguments go to the process as separate strings, so blanks or quotes in them need no
    // escaping. The quoted line is built for the log only.
    std::vector<std::string> argv{path};
    std::string line(name);
    for (const std::string& a : args) {
        argv.push_back(a);
        line += shown == ScriptLine::Plain    ? " " + a
                : shown == ScriptLine::Padded ? " \"" + a + "\" "
                                              : " \"" + a + "\"";
    }
    exd.mLog(std::string(logPrefix) + line, 1);
    proc::Options o;
    // The run does not wait, so a slow script does not hold it up and several scripts may be at
    // work at once.
    o.wait = false;
    o.workDir = folder;
    proc::run(argv, o);
    return true;
}

} // namespace tq
