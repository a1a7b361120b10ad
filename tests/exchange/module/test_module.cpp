/*
 * Builds two module descriptions out of lambdas and returns them by value, so a caller can
 * register them and then read what happened from a shared TestModuleLog. Most callbacks append a
 * text event to that log and return a fixed result. In both intakes data takes one path: a scanner
 * stamps an archive entry with a form type and a sent record, the move pass turns the stamped
 * entries into receipts, and later hooks work on those receipts. The form type is what links the
 * stages, so scanner, mover and parse must agree on it.
 */
#include "exchange/module/test_module.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_records.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "formats/arj/arj_list.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "platform/text_trim.h"

namespace tq::test {

namespace {

// The numbers it declares: the catalogue rows of its form type and step kind, its step kind's
// panel, and its form type's default step set (its own step, then the core's "Закрыть задание").
void declareNumbers(ExdModule& m) {
    m.formTypeRows.push_back({.id = kTestFormType,
                              .desc = kTestFormTypeName,
                              .sendTo = "testmod",
                              .group = 99});
    m.stepKindRows.push_back({.id = kTestStepKind, .name = kTestStepKindName});
    m.stepPanels.push_back({kTestStepKind,
                            kTestStepKindName,
                            {{1, 1, 4, "Код"}, {1, 5, 0, "Имя"}, {2, 1, 1, "Печать", SlotKind::Flag}}});
    // Captures nothing and works out the steps from the form passed in, so p1 of the first step
    // carries that form's own code.
    m.defaultSteps[kTestFormType] = [](cEXD&, const ZN_EXDList& form) {
        return std::vector<ExdDefaultStep>{
            {.sort = 1, .step = kTestStepKind, .name = kTestStepKindName, .p1 = form.szCode.str()},
            {.sort = 2, .step = 35, .name = "Закрыть задание"},
        };
    };
}

} // namespace

// The form type must be pushed before addTestFormModel runs, because that function searches
// formTypes for an existing entry and adds nothing when it finds none. The other add functions
// only append to lists or set slots of their own.
ExdModule testModule(std::shared_ptr<TestModuleLog> log) {
    // The lambda holds the shared pointer by value, and each callback below holds a copy of the
    // lambda, so the log lives as long as the module does, even after this function has returned.
    auto record = [log](std::string event) { log->events.push_back(std::move(event)); };
    ExdModule m;
    m.name = "test";
    m.formTypes.push_back(ExdFormTypeEntry{
        .type = kTestFormType,
        .openWindow =
            [record](cEXD&, int32_t formId) {
                record("window " + std::to_string(formId));
                return 0;
            },
        .summary =
            [record](cEXD&, int32_t formId) {
                record("summary " + std::to_string(formId));
                return 0;
            },
    });
    // Leaves a mark in two places: the event in the test log and a trace line in the run itself.
    // It returns Next, not Finish, so this step doesn't declare the run complete.
    m.handoffs[kTestStepKind] = [record](cExdFormRun& run) {
        record("step " + std::to_string(run.form.ID));
        run.AddTrace("Шаг тестового модуля");
        return ExdStepEnd::Next;
    };
    m.menuEntries.push_back({kTestMenu, kTestMenuEntry, [record] { record("menu"); }});
    // An entry the frame lists that no module of this build fills.
    m.menuEntries.push_back({"EXD", kTestListedEntry, [record] { record(kTestListedEntry); }});
    addTestActions(m, log);
    addTestFormModel(m, log);
    declareNumbers(m);
    addTestIntake(m, log);
    return m;
}

// ---- Window actions ----

void addTestActions(ExdModule& m, std::shared_ptr<TestModuleLog> log) {
    m.actions.push_back({ExdWindow::Main, kTestMainAction, [log](const ExdActionContext& c) {
                             // The suffix appears only when the context carries a window: form 5
                             // gives "main action 5 in its window" with one and "main action 5"
                             // without.
                             log->events.push_back("main action " + std::to_string(c.formId) +
                                                   (c.window ? " in its window" : ""));
                             return 0;
                         }});
    m.actions.push_back({ExdWindow::ReceiptView, kTestReceiptAction,
                         [log](const ExdActionContext& c) {
                             log->events.push_back("receipt action " + std::to_string(c.id) +
                                                   " " + c.fileName + " " + c.text);
                             return 0;
                         }});
}

// ---- The form model ----

namespace {

// Holds the state of one form window: load fills the name and the file list, next walks the list,
// and listing and defaults only read. Before load the name is empty and there are no files. The
// cEXD is kept by reference, so it must outlive the model.
class TestFormModel final : public ExdFormModel {
public:
    TestFormModel(cEXD& exd, int32_t formId, int32_t date, std::shared_ptr<TestModuleLog> log)
        : exd_(exd), formId_(formId), date_(date ? date : today()), log_(std::move(log)) {}
    std::string title() const override { return "Форма тестового модуля"; }
    // A failed journal read returns false before anything is changed or logged, so a "model" event
    // proves that the form was found. The file names are appended without clearing the list, so
    // load belongs to one call per object.
    bool load() override {
        ZN_EXDList form;
        if (exd_.journal().mGet_EXDList_rec(form, formId_) != 0)
            return false;
        name_ = std::string(trimRight(form.szName.view()));
        for (const char* f : kTestModelFiles)
            files_.push_back({f, false});
        log_->events.push_back("model " + std::to_string(formId_));
        return true;
    }
    std::vector<std::pair<std::string, std::string>> defaults() const override {
        return {{"Форма", name_}, {"Дата", dateText(date_, "@d06.")}};
    }
    std::vector<std::string> listing() const override {
        std::vector<std::string> rows;
        for (const auto& [name, sent] : files_)
            rows.push_back(name + (sent ? " отправлен" : " готов"));
        return rows;
    }
    // Marks the first unsent file and stops there, one file a call. With the two test files the
    // first call sends TM_0001.xml and returns Next, the second sends TM_0002.xml and returns
    // Finish, and a third finds nothing unsent and returns Finish without an event.
    ExdStepEnd next() override {
        for (auto& [name, sent] : files_)
            if (!sent) {
                sent = true;
                log_->events.push_back("next " + name);
                // The binding refers to the flag inside the list, so comparing addresses tells
                // whether this is the last element. Iterating over copies would break the test and
                // lose the mark as well.
                return &files_.back().second == &sent ? ExdStepEnd::Finish : ExdStepEnd::Next;
            }
        return ExdStepEnd::Finish;
    }

private:
    cEXD& exd_;
    int32_t formId_;
    int32_t date_;
    std::shared_ptr<TestModuleLog> log_;
    std::string name_;
    // File name and whether it has been sent; the order here is the order of sending.
    std::vector<std::pair<std::string, bool>> files_;
};

} // namespace

void addTestFormModel(ExdModule& m, std::shared_ptr<TestModuleLog> log) {
    for (ExdFormTypeEntry& f : m.formTypes)
        if (f.type == kTestFormType)
            f.model = [log](cEXD& exd, int32_t formId, int32_t date) {
                return std::make_unique<TestFormModel>(exd, formId, date, log);
            };
}

} // namespace tq::test

// ---- Its archive type and receipts ----

namespace tq::test {

namespace {

// Its handler: the print page of its receipts.
class TestIntakeHandler final : public ExdObject, public ExdIntakeHandler {
public:
    explicit TestIntakeHandler(std::shared_ptr<TestModuleLog> log) : log_(std::move(log)) {}
    int mIntakePrint(int32_t formType, const QKVT& e, report::Report& pages) override {
        log_->events.push_back("print " + std::to_string(formType) + " " + e.SZFILE1.str());
        pages.addPage().text(600, 600, 7200, 118, std::string(kTestPrintLine) + " " + e.SZFILE1.str());
        return 0;
    }

private:
    std::shared_ptr<TestModuleLog> log_;
};

} // namespace

void addTestIntake(ExdModule& m, std::shared_ptr<TestModuleLog> log) {
    auto record = [log](std::string event) { log->events.push_back(std::move(event)); };
    // Each call makes a new handler, and all of them share the log. The intake kind below asks for
    // ExdIntakePrint::Handler, which is what mIntakePrint answers.
    m.makeHandler = [log] { return std::make_unique<TestIntakeHandler>(log); };
    m.archiveKinds.push_back(
        {.type = kTestArchiveType,
         .name = kTestArchiveScanner,
         .code = kTestArchiveCode,
         .scan = [record](cEXD&, Queue<QAR>&, QAR& e, const Queue<qArjList>& list) {
             std::string members;
             // The queue counts from 1, hence the inclusive bound. Entry 1 is left out: a list of
             // three records logs entries 2 and 3, and a list of one logs the archive name with
             // nothing after the colon.
             for (std::size_t i = 2; i <= list.records(); ++i)
                 members += " " + std::string(trimRight(list[i].SZFN.view()));
             record("archive " + std::string(trimRight(e.NAME.view())) + ":" + members);
             e.SZRESULTAT = kTestResult;
             // A received item of its form type, bound to a sent record.
             e.LTYPE = kTestFormType;
             e.ID_SENT = 1;
             e.FOK = 1;
             return 0;
         }});
    m.intakeKinds.push_back({
        .formType = kTestFormType,
        .ownMove = true,
        .moves = {{1000, "testmod.move",
                   [record](ExdIntake& run) {
                       // Entries of other form types are passed over. An entry stamped by the
                       // scanner above becomes a receipt with ID_SENT 1 and FOK1 1.
                       for (const QAR& a : run.lists.qAr)
                           if (a.LTYPE == kTestFormType) {
                               QKVT k;
                               k.ID_SENT = a.ID_SENT;
                               k.LTYPE = kTestFormType;
                               k.FOK1 = a.FOK;
                               k.SZFILE1 = trimRight(a.NAME.view());
                               run.addKvt(k);
                               record("move " + k.SZFILE1.str());
                           }
                       return 0;
                   }}},
        .save = ExdIntakeSave::Parse,
        .parse = {1000, "testmod.parse",
                  [record](ExdIntake& run) {
                      // Taken by reference because the print flag has to stay on the queued
                      // receipt. The sent record's ID also goes to qGFPrint, whose size the group
                      // file report logs, so the moves must come before this pass.
                      for (QKVT& k : run.lists.qKVT)
                          if (k.LTYPE == kTestFormType) {
                              k.FTOPRINT = 1;
                              record("parse " + k.SZFILE1.str());
                              tqGFPrint g;
                              g.ID = k.ID_SENT;
                              run.qGFPrint.add(g);
                          }
                      return 0;
                  }},
        .print = ExdIntakePrint::Handler,
    });
    // The report on the group files its parse lists.
    m.handleGroupFiles = [record](ExdIntake& run) {
        record("group files " + std::to_string(run.qGFPrint.records()));
        return 0;
    };
}

// The callbacks read the form through the shared pointer when they run, not when the module is
// built, so a test may fill in id, sent and folder afterwards, as long as each is set before its
// stage.
ExdModule testSaveModule(std::shared_ptr<TestModuleLog> log, std::shared_ptr<TestSavedForm> form) {
    auto record = [log](std::string event) { log->events.push_back(std::move(event)); };
    ExdModule m;
    m.name = "test_save";
    m.archiveKinds.push_back({.type = kTestSavedArchiveType,
                              .name = "mScanKVT_ARJ_onType_TestSave",
                              .code = kTestSavedArchiveCode,
                              .intakeScan = [record, form](ExdIntakeService& search, Queue<QAR>&, QAR& e,
                                                           const Queue<qArjList>& list) {
                                  std::string data;
                                  // The count is checked first because list[2] needs two entries.
                                  // A short list or a failed unpack still returns 0, but leaves
                                  // the entry unstamped and logs nothing, so this scanner gives
                                  // the mover nothing to pick up.
                                  if (list.records() < 2 || search.unpack(e, list[2], data) != 0)
                                      return 0;
                                  record("scan " + std::string(trimRight(list[2].SZFN.view())) +
                                         " " + data);
                                  e.LTYPE = kTestSavedFormType;
                                  e.ID_SENT = form->sent;
                                  e.FOK = 1;
                                  return 0;
                              }});
    m.intakeKinds.push_back({
        .formType = kTestSavedFormType,
        .ownMove = true,
        .moves = {{1001, "testsave.move",
                   [form](ExdIntake& run) {
                       for (const QAR& a : run.lists.qAr)
                           if (a.LTYPE == kTestSavedFormType) {
                               QKVT k;
                               k.ID_SENT = a.ID_SENT;
                               k.ID_LIST = form->id;
                               k.LTYPE = kTestSavedFormType;
                               // Both flags are set here whatever the entry's FOK says, so the
                               // receipt arrives with both stages accepted.
                               k.FOK1 = k.FOK2 = 1;
                               k.SZDTMO = "20240105";
                               k.SZFILE1 = trimRight(a.NAME.view());
                               run.addKvt(k);
                           }
                       return 0;
                   }}},
        .accepted =
            [record](ExdIntake&, QKVT& e) {
                record("accepted " + e.SZFILE1.str());
                return true;
            },
        .saveFolder =
            [form](ExdIntake&, const QKVT&, std::string& dir) {
                dir = form->folder;
                // Two results: the folder through dir and the date as the return value, the same
                // day as the SZDTMO the mover writes, 20240105.
                return dateFromYmd(2024, 1, 5);
            },
        .saver =
            [record](ExdIntake& run, QKVT& e) {
                // Logs the folder held by run.exd, not form->folder, so the event shows which
                // folder was in force when the saver was called.
                record("save " + e.SZFILE1.str() + " " + run.exd.SZSAVEDIR.str());
                return 0;
            },
        // Its receipt print: its own heading over the first receipt; the print of a sent
        // record names its own receipt.
        .printPage =
            [](ExdReceiptPage& p, const QKVT&) {
                p.line(kTestPrintLine, true);
                p.body1();
                p.pb();
            },
        .sentEntry =
            [record](ExdIntake&, const ZN_EXDSent& s, int32_t, QKVT& e) {
                record("sent entry " + std::to_string(s.ID));
                e.SZKVT4 = "testsave";
            },
    });
    return m;
}

} // namespace tq::test
