// The lookups by BIC over a directory written by make_bnkseek.py, the ED501 contact list's
// changes read back by dbfread, the workstation numbers through the client facade, the rows of
// the receiver picker and the ED273 that brought a collection order.
#include "platform/clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "test_types.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/workplace.h"
#include "ufebs/workplace/workplace_day.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_pickers.h"
#include "ufebs/workplace/workplace_tools.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tq {
namespace {

using test::python;

// Runs the workplace's lookups, lists and pickers against real data: a generated bank directory, a
// contact file read back from disk, and rows put into the lists by hand. Type registration is
// process-wide and is done once, before the first test. After that each test builds its own
// objects, and those that use cUFEBC call mInit before setting fields or lists. Expected values
// mostly sit in tables of cases, so a new edge case is usually a new row.
struct PickersRegistered {
    PickersRegistered() {
        assembleUfebsTypes();
        test::registerWorkplaceTestTypes();
        registerUfebsWorkplace();
    }
};
// A namespace-scope constant, so its constructor runs during static initialisation, before gtest
// starts a test. The record lookups further down, such as edRegistry().find("ED273"), depend on
// that.
const PickersRegistered pickersRegistered;

// ---- Lookups by BIC -----------------------------------------------------------------------

TEST(BankLookups, CorrespondentAccountAndBankInfoFromTheDirectory) {
    test::TempDir dir;
    const std::string dbf = (dir / "bnkseek.dbf").string();
    // ASSERT rather than EXPECT: without the generated file every row below would fail for the
    // wrong reason.
    ASSERT_EQ(test::run({"/usr/bin/python3",
                         test::sourceDir() + "/tests/data/ufebs/make_bnkseek.py", dbf})
                  .exitCode,
              0);
    cUFEBC u;
    u.mInit();
    u.SZBANKRF = dbf;
    ASSERT_EQ(u.mLoadBankRF(1), 0);
    const struct {
        const char* bic;
        int found;
        const char *cc, *name, *regn;
    } cases[] = {
        {"044525225", 1, "30101810400000000225", "ПАО СБЕРБАНК г. МОСКВА", "1481"},
        {" 040349602 ", 1, "30101810100000000602", "КРАСНОДАРСКОЕ ОТДЕЛЕНИЕ ст-ца ЕЛИЗАВЕТИНСКАЯ",
         ""},
        {"044030653", 1, "", "СЕВЕРО-ЗАПАДНЫЙ БАНК рп САНКТ-ПЕТЕРБУРГ", ""},
        // Deleted in the directory, unknown, empty: not found, the results left alone.
        {"044525999", -1, "old", "", "old"},
        {"049999999", -1, "old", "", "old"},
        {"", -1, "old", "", "old"},
    };
    for (const auto& c : cases) {
        // Seeding with "old" separates an output that was written as empty from one that was not
        // touched. For 044030653 the account must turn from "old" into "", while for an unknown
        // BIC it must remain "old".
        std::string cc = "old", name = "old", acc = "old", regn = "old", rkc = "old";
        // The BIC may come with spaces around it: " 040349602 " still finds its row.
        EXPECT_EQ(u.mGetCorrAccByBIC(c.bic, cc), c.found) << c.bic;
        EXPECT_EQ(cc, c.cc) << c.bic;
        EXPECT_EQ(u.mGetBankInfoByBIC(c.bic, name, acc, regn, rkc), c.found) << c.bic;
        // The name is the exception among the outputs: on a failed lookup it comes back empty
        // instead of keeping "old", as the table's last three rows expect.
        EXPECT_EQ(name, c.name) << c.bic;
        EXPECT_EQ(acc, c.cc) << c.bic;
        EXPECT_EQ(regn, c.regn) << c.bic;
        // The table has no column for this output: a found bank overwrites it with an empty
        // string, a failed lookup keeps "old".
        EXPECT_EQ(rkc, c.found == 1 ? "" : "old") << c.bic;
    }
}

// After "Загрузить" a correspondent account never set is the directory's for the bank's BIC; one
// set stays, and a BIC the directory lacks leaves it empty.
TEST(BankLookups, TheLoadFillsAnEmptyCorrespondentAccountFromTheDirectory) {
    test::TempDir dir;
    const std::string dbf = (dir / "bnkseek.dbf").string();
    ASSERT_EQ(test::run({"/usr/bin/python3",
                         test::sourceDir() + "/tests/data/ufebs/make_bnkseek.py", dbf})
                  .exitCode,
              0);
    const struct {
        const char *bic, *before, *after;
    } cases[] = {
        {"044525225", "", "30101810400000000225"},
        {"044525225", "30101810000000000001", "30101810000000000001"},
        {"049999999", "", ""},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, so an account filled in by one case can't pass for the
        // preset account of the next.
        cUFEBC u;
        u.mInit();
        u.SZBANKRF = dbf;
        ASSERT_EQ(u.mLoadBankRF(1), 0);
        // The BIC and the account must be in place before mAfterLoad, which decides from them
        // whether to look in the directory.
        u.SZBIC = c.bic;
        u.SZCORRACC = c.before;
        u.LDATE = dateFromYmd(2026, 3, 5);
        WorkplaceDay(u).mAfterLoad();
        EXPECT_EQ(u.SZCORRACC.str(), c.after) << c.bic << " " << c.before;
    }
}

// ---- ED501 contacts -------------------------------------------------------------------------

std::string dumpContacts(const test::TempDir& dir) {
    // Reads the file with an independent DBF reader, so the writer is not checked by its own code.
    // Column names are upper-cased to make the check indifferent to their case, and the join needs
    // every listed column to come back as text. Each record gives one line, in file order.
    return python(
        "import sys\nfrom dbfread import DBF\n"
        "for r in DBF(sys.argv[1], encoding='cp1251'):\n"
        "    r = {k.upper(): v for k, v in r.items()}\n"
        "    print('|'.join(r[k] for k in ('BIC','NAME','PHONES','PERSONS','NOTE','EMAIL',"
        "'STATUS')))\n",
        {(dir / "dbfED501.dbf").string()});
}

TEST(ED501Contacts, EveryChangeWritesTheWholeListInBicOrder) {
    test::TempDir dir;
    // mED501Apply is given no path, yet the file is read back from dir, so the start folder has to
    // be set before the first call.
    test::StartFolder start(dir.str());
    test::ScriptedUi ui;
    Queue<tqED501Contact> list;
    tqED501Contact a;
    a.BIC = "044525225";
    a.NAME = "Сбербанк";
    a.PHONES = "+7 495 500-55-50";
    a.PERSONS = "Иванов И.И.";
    a.NOTE = "корр. \"А\" & Б";
    a.EMAIL = "a@b.ru";
    a.STATUS = "работает";
    // The second argument is the operation: 1 adds, 2 changes, 3 deletes. The third is the row
    // counted from 1, passed as 0 when adding. The result is the row's position afterwards, 0
    // after a delete, or -1 when there is no such row.
    EXPECT_EQ(WorkplaceTools::mED501Apply(list, 1, 0, a), 1);
    tqED501Contact b;
    b.BIC = " 040349602 ";
    b.NAME = "Краснодар";
    // Added after, sorted before: its new position comes back.
    EXPECT_EQ(WorkplaceTools::mED501Apply(list, 1, 0, b), 1);
    // The BIC given as " 040349602 " is stored without its spaces, and fields never set are
    // written empty.
    EXPECT_EQ(dumpContacts(dir),
              test::utf8(u8"040349602|Краснодар|||||\n"
                         u8"044525225|Сбербанк|+7 495 500-55-50|Иванов И.И.|корр. \"А\" & Б|"
                         u8"a@b.ru|работает\n"));
    // A change keeps the order; a delete writes the rest.
    tqED501Contact c = *list.get(2);
    // Row 2 is now 044525225, because 040349602 was inserted ahead of it.
    c.STATUS = "закрыт";
    EXPECT_EQ(WorkplaceTools::mED501Apply(list, 2, 2, c), 2);
    // The row number alone picks what is deleted: c still holds 044525225, but row 1, 040349602,
    // is the one that goes.
    EXPECT_EQ(WorkplaceTools::mED501Apply(list, 3, 1, c), 0);
    EXPECT_EQ(dumpContacts(dir),
              test::utf8(u8"044525225|Сбербанк|+7 495 500-55-50|Иванов И.И.|корр. \"А\" & Б|"
                         u8"a@b.ru|закрыт\n"));
    // No such row: nothing changes, the file stays as it was.
    const std::string before = test::readFile(dir / "dbfED501.dbf");
    // One row is left, so 5 is past the end and 0 is before the start; both are refused.
    EXPECT_EQ(WorkplaceTools::mED501Apply(list, 3, 5, c), -1);
    EXPECT_EQ(WorkplaceTools::mED501Apply(list, 2, 0, c), -1);
    EXPECT_EQ(test::readFile(dir / "dbfED501.dbf"), before);
    EXPECT_EQ(list.records(), 1u);
    // Positions count from 1, which leaves 0 free to mean "not found". A trailing space in the BIC
    // is ignored, and an empty BIC matches nothing.
    EXPECT_EQ(WorkplaceTools::contactOf(list, "044525225 "), 1u);
    EXPECT_EQ(WorkplaceTools::contactOf(list, ""), 0u);
}

// ---- Workstation numbers ----------------------------------------------------------------------

class ArmFacade : public IsvkFacade {
public:
    // Plays the client's own store: the getter copies it out and the setter replaces it, so the
    // test can see what reached the client.
    std::array<std::string, 8> numbers{"01", "02", "03", "04", "05", "06", "07", "08"};
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int getARMNumbers(std::array<std::string, 8>& out) override {
        out = numbers;
        return 1;
    }
    int setARMNumbers(const std::array<std::string, 8>& n) override {
        numbers = n;
        return 1;
    }
};

TEST(ArmNumbers, ReadAndWrittenThroughTheClientAndRefusedWithoutOne) {
    cUFEBC u;
    u.mInit();
    u.PCISVK = nullptr;
    std::array<std::string, 8> n;
    {
        test::ScriptedUi ui;
        ui.on("Номера АРМ", "Номера АРМ хранит клиент транспортного сервера", BtnOk, 1);
        EXPECT_EQ(WorkplaceTools::mSVK_GetARMNumbers(u, n), -1);
        EXPECT_EQ(WorkplaceTools::mSVK_SetARMNumbers(u, n), -1);
        // Both calls return -1, but they show one box between them, not one each.
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
    ArmFacade f;
    u.PCISVK = &f;
    EXPECT_EQ(WorkplaceTools::mSVK_GetARMNumbers(u, n), 1);
    // The array counts from 0, so the eighth workstation is n[7].
    EXPECT_EQ(n[7], "08");
    n[2] = "33";
    EXPECT_EQ(WorkplaceTools::mSVK_SetARMNumbers(u, n), 1);
    EXPECT_EQ(f.numbers[2], "33");
    // f is declared after u and so is destroyed first; clearing the pointer keeps u from holding a
    // dangling one during its own destruction.
    u.PCISVK = nullptr;
}

// ---- Receiver picker rows ---------------------------------------------------------------------

void participant(cUFEBC& u, const char* bic, const char* kind, const char* name) {
    tqCustomerInfo c;
    c.BIC = bic;
    c.MEMBERTYPE = kind;
    c.NAME = name;
    workplaceLists(u).PQCUSTOMERINFO.add(c);
}

TEST(ReceiverPicker, RowsOfOtherParticipantsFilteredByBicStartAndName) {
    cUFEBC u;
    u.mInit();
    u.SZBIC = "044525225";
    participant(u, "044525225", "1", "Наш банк"); // the bank's own
    participant(u, "044525974", "1", "АО Тинькофф Банк");
    participant(u, "044525593", "2", "АО Альфа-Банк");
    participant(u, "044525593", "2", "АО Альфа-Банк"); // the same BIC twice
    participant(u, "045004641", "1", "ПАО Сбербанк Новосибирск");
    participant(u, "044525000", "3", "ГУ Банка России"); // another kind
    const Queue<tqReceiverRow> all = WorkplacePickers::receiverRows(u);
    // Six participants go in and three rows come out: the bank's own BIC, the repeated 044525593
    // and the one of kind "3" are dropped.
    ASSERT_EQ(all.records(), 3u);
    // The UIS is the BIC without its leading "04" and with "000" appended: 044525974 gives
    // 4525974000. receiverBic goes the other way.
    EXPECT_EQ(all.get(1)->UIS.view(), "4525974000");
    EXPECT_EQ(all.get(1)->BIC.view(), "044525974");

    EXPECT_EQ(WorkplacePickers::receiverBic("4525593000"), "044525593");
    // Shared by all the cases, so each call has to replace the rows of the previous one: the
    // counts run 3, 2, 3, 1, 1, 0.
    Queue<tqReceiverRow> shown;
    const struct {
        bool byBic;
        const char* bic;
        bool byName;
        const char* name;
        std::size_t rows, selected;
        bool byBicAfter;
    } cases[] = {
        {false, "044525593", false, "", 3, 2, false}, // the whole list, the receiver selected
        {true, "044525", false, "", 2, 0, true},      // BICs that begin with the text
        {true, "", false, "", 3, 0, false},           // an empty text turns the switch off
        {false, "", true, "альфа", 1, 0, false},      // a part of the name in any case
        {true, "045", true, "СБЕР", 1, 0, true},      {true, "045", true, "Альфа", 0, 0, true},
    };
    for (const auto& c : cases) {
        // A copy, because receiverFilter takes the switch by reference and may turn it off. With
        // the switch off, the BIC text only selects a row: 044525593 is second in the list, hence
        // 2. With it on, the text filters by prefix, and a name filter narrows the result further.
        bool byBic = c.byBic;
        EXPECT_EQ(WorkplacePickers::receiverFilter(all, byBic, c.bic, c.byName, c.name, shown),
                  c.selected)
            << c.bic << " " << c.name;
        EXPECT_EQ(shown.records(), c.rows) << c.bic << " " << c.name;
        EXPECT_EQ(byBic, c.byBicAfter) << c.bic;
    }
}

// ---- The ED273 of a collection order ----------------------------------------------------------

using test::setField;

TEST(SelectED11x, TheSecondKeyIsTheED273OfTheSameFile) {
    cUFEBC u;
    u.mInit();
    u.LDATE = dateFromYmd(2024, 3, 15);
    const EdType* t = edRegistry().find("ED273");
    ASSERT_TRUE(t && t->table);
    // Two candidates that differ in file and number, 304 in file 4 and 307 in file 7, so taking
    // simply the first ED273 would fail the test.
    for (int32_t file : {4, 7}) {
        EdAny p = edRegistry().make("ED273");
        setField(*t, p.rec.get(), "EDNO", {}, 300 + file);
        setField(*t, p.rec.get(), "EDDATE", {}, u.LDATE);
        setField(*t, p.rec.get(), "EDAUTHOR", "4525000000", 0);
        // The record is untyped here, so the file id is copied in at the byte offset its type
        // description gives.
        std::memcpy(static_cast<char*>(p.rec.get()) + t->offFileId, &file, sizeof file);
        u.PQ("ED273")->add(p.rec.get());
    }
    // One record is altered and added three times: 15 came from file 7, 16 has no file (0), and 17
    // came from file 9, which holds no ED273.
    tqED1__ order;
    order.ED_TYPE = 113;
    order.EDNO = 15;
    order.EDDATE = u.LDATE;
    order.EDAUTHOR = "4525000000";
    order.GFILEPOS.ID = 7;
    u.PQED11_->add(order);
    order.EDNO = 16;
    order.GFILEPOS.ID = 0;
    u.PQED11_->add(order);
    order.EDNO = 17;
    order.GFILEPOS.ID = 9;
    u.PQED11_->add(order);

    gEDRef key, second;
    key.EDNO = 15;
    key.EDDATE = u.LDATE;
    key.EDAUTHOR = "4525000000";
    // A null list still finds the order, which was added to u.PQED11_. Order 15 leads to file 7
    // and so to ED273 number 307.
    ASSERT_EQ(WorkplacePickers::packetOfED11x(u, nullptr, key, second), 1);
    EXPECT_EQ(second.EDNO, 307);
    EXPECT_EQ(second.EDAUTHOR.view(), "4525000000");
    // No file: the message, the second key untouched. A file without an ED273: untouched too.
    test::ScriptedUi ui;
    ui.on("", "Файл не найден у ED11", BtnOk, 1);
    key.EDNO = 16;
    EXPECT_EQ(WorkplacePickers::packetOfED11x(u, u.PQED11_.get(), key, second), 0);
    key.EDNO = 17;
    EXPECT_EQ(WorkplacePickers::packetOfED11x(u, nullptr, key, second), 0);
    // Still the answer for order 15: neither failed call wrote to it.
    EXPECT_EQ(second.EDNO, 307);
    // Two calls returned 0 but only one box appeared, so one of the two failures is silent.
    EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
}

} // namespace
} // namespace tq
