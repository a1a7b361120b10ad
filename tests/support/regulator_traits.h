// What the core's windows and the form run do for the regulators' form types, as the regulator
// modules declare it, for the tests of the exchange core that run without the modules: one
// module that declares these traits and nothing else. The owned-tables test holds the modules'
// declarations to this table. It leaves with the scope: the module is registered again empty
// under its name.
#pragma once

#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"

#include <iterator>
#include <vector>

namespace tq::test {

inline constexpr ExdFormTypeTraits kRegulatorTraits[] = {
    {.type = 4,
     .dbfFileChoice = true,
     .loadCheck = ExdLoadCheck::SelectedFile,
     .sentListMenuKind = 3,
     .sentRecords = ExdSentRecords::Fsfm},
    {.type = 5, .loadCheck = ExdLoadCheck::Report308P},
    {.type = 6,
     .sentListMenuKind = 2,
     .inspectAccount = ExdInspectAccount::Grouped,
     .inspectReport = true,
     .sentRecords = ExdSentRecords::Accounts,
     .sentSummary = true,
     .receiptPrintChoice = ExdReceiptPrintChoice::FnsFssPf,
     .editMail = true,
     .editAccounts = true},
    {.type = 13,
     .receiptResend = true,
     .archiveTbsvkRecord = true,
     .inspectAccount = ExdInspectAccount::IfGiven,
     .inspectReport = true,
     .sentSpecial = ExdSentSpecial::FixRnko,
     .receiptPrintChoice = ExdReceiptPrintChoice::FtsFns},
    {.type = 14, .receiptTest407 = true},
    {.type = 15,
     .ctrlF4Window = "440-П",
     .sentListMenuKind = 1,
     .formWindowMenuKind = 1,
     .formWindowMenuName = "440-П сводный отчет за период",
     .inspectAccount = ExdInspectAccount::IfGiven,
     .inspectReport = true,
     .inspect440 = true,
     .sentSummary = true,
     .sentFnsRequests = true,
     .editMail = true,
     .editFlag05 = true,
     .editFlag10 = true},
    {.type = 16,
     .loadCheck = ExdLoadCheck::Report308P,
     .editExtGroups = true,
     .editArchiveMask = "Work\\ARH\\4498u\\~y4~\\~m2~\\~d2~\\",
     .editImportMask = "\\iz_cb\\4498u\\~y4~\\~m2~\\~d2~\\"},
    {.type = 17,
     .sentSummary = true,
     .sentSpecial = ExdSentSpecial::ArchiveFiles,
     .editMail = true},
    {.type = 20, .inspectAccount = ExdInspectAccount::IfGiven, .inspectReport = true},
    {.type = 24, .ctrlF4Window = "ФТС 390-П", .editMail = true, .editFlag05 = true},
    {.type = 26, .treeCompanion = 21, .editMail = true},
    {.type = 29,
     .editMail = true,
     .editExtGroups = true,
     .editExtSavePath = "work\\ARHForm\\FSFM550P\\~y4~~m2~~d2~\\"},
    {.type = 31,
     .editArchiveMask = "Work\\ARH\\UKVBK\\~y4~\\~m2~\\~d2~\\",
     .editImportMask = "\\Import\\"},
};
class RegulatorTraits {
public:
    explicit RegulatorTraits(cEXD& exd) : exd_(exd) {
        exd.registerModule(
            ExdModule{.name = kName,
                      .formTypeTraits = std::vector<ExdFormTypeTraits>(
                          std::begin(kRegulatorTraits), std::end(kRegulatorTraits))});
    }
    ~RegulatorTraits() { exd_.registerModule(ExdModule{.name = kName}); }
    RegulatorTraits(const RegulatorTraits&) = delete;
    RegulatorTraits& operator=(const RegulatorTraits&) = delete;

private:
    static constexpr const char* kName = "regulator traits";
    cEXD& exd_;
};

} // namespace tq::test
