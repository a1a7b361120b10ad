// A regulator module that lives only in the tests. It plugs into the exchange through
// registerModule alone (no file of the exchange names it) and records what reaches it: a form
// type of its own with its window and summary, a step kind of the form run, the recogniser of
// one archive type and two frame menu entries (one the frame lists as not available, one new).
#pragma once

#include "exchange/core/exd_module.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {

struct TestModuleLog {
    std::vector<std::string> events;
};

inline constexpr int32_t kTestFormType = 90;
inline constexpr int32_t kTestStepKind = 90;
inline constexpr const char* kTestMenu = "EXD";
inline constexpr const char* kTestMenuEntry = "Тестовый модуль";
// An entry the frame lists for a regulator's module, filled by the test module in its place.
inline constexpr const char* kTestListedEntry = "Отчет \"Сведения об операции\" (ФСФМ 375-П)";
// What the recogniser writes into the entries it reads.
inline constexpr const char* kTestResult = "Разобрано тестовым модулем";

// The catalogue rows it declares for its form type and step kind.
inline constexpr const char* kTestFormTypeName = "Форма тестового модуля";
inline constexpr const char* kTestStepKindName = "Шаг тестового модуля";
// ---- Window actions and the form model ----
// The main window's action it provides (the receipt list's Ctrl+E) and the receipt view's.
inline constexpr const char* kTestMainAction = "Уведомление";
inline constexpr const char* kTestReceiptAction = "Тест 407";
// The model of its form window: the form's name and the date as defaults, and a listing of
// files that each "Дальше" marks as sent, one a stage.
inline constexpr const char* kTestModelFiles[] = {"TM_0001.xml", "TM_0002.xml"};
void addTestActions(ExdModule& m, std::shared_ptr<TestModuleLog> log);
void addTestFormModel(ExdModule& m, std::shared_ptr<TestModuleLog> log);

ExdModule testModule(std::shared_ptr<TestModuleLog> log);

// ---- Its form-run tab ---------------------------------------------------------------------------
// The step kind that fills the module's list and shows its tab of the form processing window
// (added to the module's description by addTestFormRunTab).
inline constexpr int32_t kTestTabStepKind = 91;
inline constexpr const char* kTestTab = "Тестовая вкладка";
inline constexpr const char* kTestTabLine = "Строка тестового модуля";
void addTestFormRunTab(ExdModule& m);

// ---- Its archive type and receipts --------------------------------------------------------------
// A new archive type: a FORSEND archive whose member is named by its code, read by its scanner
// into a received item of its form type. The intake moves its items by its own pass (not the
// common path), leaves its receipts to its parse (marked for the print there, and listed as
// group files for its report at the end of the run over) and prints them through its handler.
inline constexpr int32_t kTestArchiveType = 90;
inline constexpr const char* kTestArchiveCode = "TESTMOD";
inline constexpr const char* kTestArchiveMember = "TESTMOD_0001.xml";
inline constexpr const char* kTestArchiveScanner = "mScanKVT_ARJ_onType_TestModule";
inline constexpr const char* kTestPrintLine = "Квитанция тестового модуля";
void addTestIntake(ExdModule& m, std::shared_ptr<TestModuleLog> log);

// ---- Its saved receipts
// --------------------------------------------------------------------------- A second archive
// type, read through the receipt search's primitives (its scanner unpacks the member itself), into
// items of a second form type whose receipts the save pass takes: its stage for two accepted
// receipts, its save folder and its saver. A description of its own (the module's other claims stay
// as they are): testSaveModule.
inline constexpr int32_t kTestSavedArchiveType = 91;
inline constexpr const char* kTestSavedArchiveCode = "TESTSAVE";
inline constexpr const char* kTestSavedArchiveMember = "TESTSAVE_0001.xml";
inline constexpr int32_t kTestSavedFormType = 91;
// The form its receipts belong to (the journal's form the mover gives them).
struct TestSavedForm {
    int32_t id = 0;
    int32_t sent = 0;   // the sent record its items are bound to
    std::string folder; // the save folder its hook gives
};
ExdModule testSaveModule(std::shared_ptr<TestModuleLog> log, std::shared_ptr<TestSavedForm> form);

} // namespace tq::test
