// The pick lists, the workplace services and the tool operations of the UFEBS object, without
// windows: the filters and sort of "Поиск EPD", another day through the workplace, "Выбор ED"
// and "Выбор PEPD", the type tabs, the core-system hook, the code lists' aid against a workbook
// written by xlwt, the account summary, the core-system load run against a script, and the day
// files' masks.
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_codes.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/core/ufebs_workplace.h"
#include "ufebs/incoming/abs_load.h"
#include "ufebs/incoming/account_tree.h"
#include "ufebs/incoming/day_files.h"
#include "ufebs/incoming/day_tree_rows.h"
#include "ufebs/incoming/ed_of_day_pick.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/incoming/pepd_pick.h"
#include "ufebs/incoming/workplace_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Master sets kOwn as its SZCODE, so rows with this sender count as the bank's own and rows with
// kOther as coming from somebody else. As text kOther sorts before kOwn, which the sort by sender
// relies on.
const char* kOwn = "4525999000";
const char* kOther = "4525000000";

// The current day of these tests. Other days are made by adding to this number, for example + 1
// for the next day.
int32_t workplaceToolsDay() {
    return dateFromYmd(2026, 3, 5);
}

// Builds a payment with just the fields the pick list filters, sorts or shows. The amount goes
// straight into SUM.v, so the tests compare it in the same units.
tqED1__ workplaceToolsPay(int32_t no, const char* author, int32_t docNo, int64_t kop,
                          int32_t date = workplaceToolsDay()) {
    tqED1__ p;
    p.ED_TYPE = 101;
    p.EDNO = no;
    p.EDDATE = date;
    p.EDAUTHOR = author;
    p.ACCDOCNO = docNo;
    p.SUM.v = kop;
    return p;
}

// The workplace: another day's instance on request (or declined), and its index file.
class WorkplaceToolsWorkplace : public UfebsWorkplace {
public:
    int mainWindow(cUFEBC&, int) override { return 0; }
    // Stands in for loading a day and answers 0 if the day is there or was added, -4 if the call
    // only asked, and -3 if loading was declined. On both negative answers the master's list stays
    // as it was.
    int loadDayInstance(cUFEBC& master, int32_t date, int ask) override {
        // Recorded before any return, so calls that load nothing are counted as well.
        asks.push_back(ask);
        // A day already in the list is accepted before ask and decline are looked at. This also
        // keeps a second search from adding the same day twice.
        for (const tqUfebcDay& d : *master.PQUFEBC)
            if (d.LDATE == date)
                return 0;
        // Only 0 and -1 go on to load; a call with 1, as in the declined case, ends here.
        if (ask != 0 && ask != -1)
            return -4;
        if (decline)
            return -3;
        // The new instance gets a single payment numbered 77, a number Master does not use, so a
        // test can tell that its rows came from the other day.
        auto d = std::make_shared<cUFEBC>();
        d->mInit();
        d->LDATE = date;
        d->PQED1__->add(workplaceToolsPay(77, kOther, 1, 500, date));
        master.PQUFEBC->add(tqUfebcDay{d, date, master.FSVK_TEST, 1});
        return 0;
    }
    // Replaces the caller's list with three rows for whatever date is asked. Two are ED501 from
    // different senders and one is ED201, so a filter by ED501 must leave two; only the first row
    // has a file name, to show that it reaches the pick list.
    int loadDayIndex(cUFEBC&, int32_t date, std::vector<tqEDDay>& list) override {
        list.clear();
        tqEDDay a{5, date, "4525999000", "ED501"};
        a.GFILEPOS.SZFN = "/day/ED501_5.xml";
        list.push_back(a);
        list.push_back(tqEDDay{6, date, "4525000000", "ED501"});
        list.push_back(tqEDDay{7, date, "4525999000", "ED201"});
        return 0;
    }
    // The ask values in the order of the calls, and the switch that makes a loading call answer
    // -3.
    std::vector<int> asks;
    bool decline = false;
};

// Binds the test workplace for the life of the object and puts the former one back at the end,
// also when a fatal assertion leaves the test early. The destructor body runs before w is
// destroyed, so the binding does not outlive the object it points to.
struct Bound {
    WorkplaceToolsWorkplace w;
    UfebsWorkplace* previous;
    Bound() : previous(UfebsWorkplace::bind(&w)) {}
    ~Bound() { UfebsWorkplace::bind(previous); }
};

// A loaded day with two payments from each sender. Number 1 and amount 100 each occur twice, so
// sorting by several keys and filtering by one field give results that differ from the plain
// order.
struct Master {
    cUFEBC u;
    Master() {
        u.mInit();
        u.LDATE = workplaceToolsDay();
        u.SZCODE = kOwn;
        // The order of these four lines is the day's order that the tests expect when no sort is
        // set.
        u.PQED1__->add(workplaceToolsPay(3, kOther, 30, 300));
        u.PQED1__->add(workplaceToolsPay(1, kOther, 10, 200));
        u.PQED1__->add(workplaceToolsPay(2, kOwn, 20, 100));
        u.PQED1__->add(workplaceToolsPay(1, kOwn, 40, 100));
    }
    // Packs number and document number into one value to make rows easy to compare: number 3 with
    // document 30 gives 3030. The two payments numbered 1 stay distinct as 1010 and 1040. This
    // holds while document numbers are below 1000.
    std::vector<int32_t> numbers(const EpdPick& p) {
        std::vector<int32_t> v;
        for (const tqED1__& r : p.rows)
            v.push_back(r.EDNO * 1000 + r.ACCDOCNO);
        return v;
    }
};

TEST(EpdPick, SearchOnlySortsAndFiltersButNeverPicks) {
    Master m;
    gEDRef ref;
    // Flags 0 open the list for searching only, so canPick is false after start.
    EpdPick p(m.u, m.u.PQED1__.get(), ref, 0);
    p.start();
    EXPECT_FALSE(p.canPick);
    EXPECT_EQ(p.dayStatus, "день текущий");
    EXPECT_FALSE(p.loadDayEnabled);
    p.search();
    EXPECT_EQ(p.rows.size(), 4u);
    // The pick is refused with 0 and the caller's reference keeps its number, although row 1
    // exists.
    EXPECT_EQ(p.pick(1), 0);
    EXPECT_EQ(ref.EDNO, 0);

    // The function sets the boxes of a started list. The key is the sort key shown after the
    // search, and rows holds the expected order in the packed form of Master::numbers.
    struct Case {
        const char* what;
        std::function<void(EpdPick&)> set;
        std::string key;
        std::vector<int32_t> rows;
    };
    // In the day's order the amounts are 300, 200, 100 and 100. Sorting by number and then amount
    // puts 1040 with 100 before 1010 with 200, the reverse of their order in the day, which shows
    // that the second key is used.
    const Case cases[] = {
        {"no sort keeps the day's order", [](EpdPick&) {}, "", {3030, 1010, 2020, 1040}},
        {"EDNo then DocSum",
         [](EpdPick& e) { e.SORTEDNO = e.SORTDOCSUM = 1; },
         "EDNo,DocSum",
         {1040, 1010, 2020, 3030}},
        {"receiver box takes no part",
         [](EpdPick& e) {
             // The receiver's box is set together with the document number's, yet only DocNo
             // appears in the key and the rows follow 10, 20, 30, 40.
             e.SORTEDRECEIVER = 1;
             e.SORTDOCNO = 1;
         },
         "DocNo",
         {1010, 2020, 3030, 1040}},
        {"sender filter",
         [](EpdPick& e) {
             // A filter has two parts, the box that turns it on and the value to match. Each
             // filter case here sets both.
             e.FEDAUTHOR = 1;
             e.EDAUTHOR = kOwn;
         },
         "",
         {2020, 1040}},
        {"document number",
         [](EpdPick& e) {
             e.FDOCNO = 1;
             e.DOCNO = 30;
         },
         "",
         {3030}},
        {"document sum",
         [](EpdPick& e) {
             // The value is in the units of SUM.v. Two payments have 100, one numbered 2 and one
             // numbered 1, and they keep the day's order.
             e.FDOCSUM = 1;
             e.DOCSUM.v = 100;
         },
         "",
         {2020, 1040}},
        {"number and all boxes",
         [](EpdPick& e) {
             // Number 1 occurs for both senders. The sort by sender then puts kOther, 4525000000,
             // before kOwn, 4525999000, hence 1010 before 1040.
             e.FEDNO = 1;
             e.EDNO = 1;
             e.SORTEDAUTHOR = 1;
         },
         "EDAuthor",
         {1010, 1040}},
    };
    for (const Case& c : cases) {
        // Each case gets its own list, so boxes set by one do not carry over to the next. The
        // boxes are set after start, because start may fill them from the reference and the flags.
        EpdPick e(m.u, m.u.PQED1__.get(), ref, 0);
        e.start();
        c.set(e);
        e.search();
        EXPECT_EQ(e.shownSortKey, c.key) << c.what;
        EXPECT_EQ(m.numbers(e), c.rows) << c.what;
    }
}

TEST(EpdPick, PresetReferenceDirectionAndPick) {
    Master m;
    gEDRef ref{1, workplaceToolsDay(), {}};
    ref.EDAUTHOR = kOther;
    {
        // Flags 1: the preset takes the date (its box fixed) and the sender; the reference's
        // row is selected; the date cannot change.
        EpdPick p(m.u, m.u.PQED1__.get(), ref, 1);
        // With this preset start already fills the rows; no search is called before they are
        // checked.
        p.start();
        EXPECT_TRUE(p.canPick);
        EXPECT_TRUE(p.FEDDATE);
        EXPECT_FALSE(p.dateCheckEnabled);
        EXPECT_FALSE(p.dateEnabled);
        // Both rows are from kOther, documents 30 and 10 in that order, so the referenced payment
        // is the second. The selection counts from 1, which is why the index below subtracts 1.
        ASSERT_EQ(p.rows.size(), 2u);
        ASSERT_EQ(p.selected, 2u);
        EXPECT_EQ(p.rows[p.selected - 1].ACCDOCNO, 10);
        // Picking row 1 instead of the selected row overwrites the reference, whose number changes
        // from 1 to 3. The fatal checks above keep the index valid.
        EXPECT_EQ(p.pick(1), 1);
        EXPECT_EQ(ref.EDNO, 3);
        EXPECT_EQ(p.result, 1);
    }
    {
        // Flags 4 with the own sender: the direction line stays empty, own rows still skipped.
        gEDRef none;
        EpdPick p(m.u, m.u.PQED1__.get(), none, 4);
        p.start();
        EXPECT_EQ(p.direction, "");
        EXPECT_TRUE(p.senderCheckEnabled);
        p.search();
        // Both payments sent by kOwn are gone, and the remaining two keep the day's order.
        EXPECT_EQ(m.numbers(p), (std::vector<int32_t>{3030, 1010}));
        EXPECT_TRUE(p.dateEnabled == false);
    }
    {
        // Flags 8 with another sender preset: its box cleared and fixed, only own rows.
        gEDRef other{0, 0, {}};
        other.EDAUTHOR = kOther;
        // Flag 8 limits the list to own payments and flag 2 leaves the date open to change. The
        // case with 4 alone shows the date closed.
        EpdPick p(m.u, m.u.PQED1__.get(), other, 8 | 2);
        p.start();
        EXPECT_EQ(p.direction, "Только исходящие");
        EXPECT_FALSE(p.FEDAUTHOR);
        EXPECT_FALSE(p.senderCheckEnabled);
        EXPECT_TRUE(p.dateEnabled);
        p.search();
        EXPECT_EQ(m.numbers(p), (std::vector<int32_t>{2020, 1040}));
        // "Установить фильтр по" the row's sender, then a search.
        p.filterBySender(1);
        // filterBySender counts rows from 1, and row 1 here is 2020, sent by kOwn. The number of
        // rows stays at two because flag 8 had already left only own payments.
        EXPECT_TRUE(p.FEDAUTHOR);
        EXPECT_EQ(p.EDAUTHOR, kOwn);
        EXPECT_EQ(p.rows.size(), 2u);
    }
}

TEST(EpdPick, AnotherDayThroughTheWorkplace) {
    Master m;
    // The next day is not in the master's list of loaded days, so it can only come from the
    // workplace.
    const int32_t other = workplaceToolsDay() + 1;
    {
        // No workplace: the day is never loaded and the list stays empty.
        gEDRef ref;
        EpdPick p(m.u, m.u.PQED1__.get(), ref, 2);
        p.start();
        p.EDDATE = other;
        p.dateChanged();
        EXPECT_EQ(p.dayStatus, "НЕ загружен");
        p.search();
        EXPECT_TRUE(p.rows.empty());
    }
    // Bound from here to the end of the test. The case without a workplace has to run before this
    // line.
    Bound b;
    {
        // Declined: still not loaded, nothing listed; the check asked only (flag 1).
        b.w.decline = true;
        gEDRef ref;
        EpdPick p(m.u, m.u.PQED1__.get(), ref, 2);
        p.start();
        p.EDDATE = other;
        p.dateChanged();
        EXPECT_EQ(p.dayStatus, "НЕ загружен");
        EXPECT_TRUE(p.loadDayEnabled);
        p.search();
        EXPECT_TRUE(p.rows.empty());
        // The call with 0 was the one that could load, and it got -3. The two calls with 1 got -4
        // and loaded nothing.
        EXPECT_EQ(b.w.asks, (std::vector<int>{1, 0, 1}));
    }
    {
        // Accepted: the instance's list, and the instance stays for later searches.
        b.w.decline = false;
        gEDRef ref;
        EpdPick p(m.u, m.u.PQED1__.get(), ref, 2);
        p.start();
        p.EDDATE = other;
        // dateChanged is not called here: the search itself brings in the day, and the status line
        // and the button follow.
        p.search();
        EXPECT_EQ(p.dayStatus, "загружен");
        EXPECT_FALSE(p.loadDayEnabled);
        ASSERT_EQ(p.rows.size(), 1u);
        EXPECT_EQ(p.rows[0].EDNO, 77);
        // The instance was added to the master's list, not kept by the pick list, so it remains
        // when p is gone. The count of one also shows that the declined attempt added nothing.
        EXPECT_EQ(m.u.PQUFEBC->records(), 1u);
    }
}

TEST(EdOfDayPick, LoadedDayPreselectsAnotherDayReadsTheIndex) {
    Master m;
    // Numbers 5 and 6 are ED501 from different senders and 7 is ED201, so the type filter and the
    // own-only filter each have a row to drop.
    m.u.PQED->insert(tqEDDay{5, workplaceToolsDay(), kOwn, "ED501"});
    m.u.PQED->insert(tqEDDay{6, workplaceToolsDay(), kOther, "ED501"});
    m.u.PQED->insert(tqEDDay{7, workplaceToolsDay(), kOwn, "ED201"});
    gEDRef ref{5, workplaceToolsDay(), {}};
    ref.EDAUTHOR = kOwn;
    EdOfDayPick p(m.u, ref, 0, "ED501");
    p.fill();
    ASSERT_EQ(p.rows.size(), 2u);
    // A selection of 0 means none. Stopping here keeps the index below from wrapping around.
    ASSERT_NE(p.selected, 0u);
    EXPECT_EQ(p.rows[p.selected - 1].EDNO, 5);
    // With 1 as the third argument the row of kOther is dropped too, leaving number 5 alone.
    EdOfDayPick own(m.u, ref, 1, "ED501");
    own.fill();
    EXPECT_EQ(own.rows.size(), 1u);

    // Another day: the rows come from that day's index file, nothing preselected; without a
    // workplace there is no index and no row.
    gEDRef other{0, workplaceToolsDay() + 3, {}};
    // Runs before a workplace is bound; the same reference is used again afterwards with one.
    EdOfDayPick none(m.u, other, 0, "ED501");
    none.fill();
    EXPECT_TRUE(none.rows.empty());
    Bound b;
    EdOfDayPick idx(m.u, other, 0, "ED501");
    idx.fill();
    // The index gives three rows, and the ED201 one is filtered out just as for a loaded day.
    ASSERT_EQ(idx.rows.size(), 2u);
    EXPECT_EQ(idx.selected, 0u);
    EXPECT_EQ(idx.rows[0].GFILEPOS.SZFN.str(), "/day/ED501_5.xml");
    // The pick writes into the reference given at construction: row 2 is number 6 from kOther, and
    // other held number 0 before.
    EXPECT_EQ(idx.pick(2), 1);
    EXPECT_EQ(other.EDNO, 6);
    EXPECT_EQ(other.EDAUTHOR.str(), kOther);
}

TEST(PepdPick, OwnOnlyListsTheBanksPackets) {
    Master m;
    // Writing std::pair in the first element gives the list its element type; the other elements
    // can then be plain braces.
    for (auto [no, author] : {std::pair{100, kOther}, {101, kOwn}, {102, kOwn}}) {
        gPacket g;
        g.ED_TYPE = "PacketEPD";
        g.EDNO = no;
        g.EDDATE = workplaceToolsDay();
        g.EDAUTHOR = author;
        m.u.PQPEPD->add(g);
    }
    gEDRef ref{102, workplaceToolsDay(), {}};
    ref.EDAUTHOR = kOwn;
    PepdPick all(m.u, ref, 0);
    all.fill();
    EXPECT_EQ(all.rows.size(), 3u);
    // The selection is a position in the rows shown. Packet 102 is third in the full list and
    // second in the own-only list, where packet 100 is left out.
    EXPECT_EQ(all.selected, 3u);
    PepdPick own(m.u, ref, 1);
    own.fill();
    ASSERT_EQ(own.rows.size(), 2u);
    EXPECT_EQ(own.selected, 2u);
    // Row 1 of the own-only list is packet 101, so the reference moves from 102 to 101.
    EXPECT_EQ(own.pick(1), 1);
    EXPECT_EQ(ref.EDNO, 101);
}

TEST(WorkplaceServices, TypeTabsFollowTheDaysTypes) {
    cUFEBC u;
    u.mInit();
    // Clears the type list after mInit, so the types known to this test are exactly the three
    // added below.
    u.PQEDTYPE->free();
    for (const char* t : {"ED318", "ED201", "ED206"}) {
        tqEDType e;
        e.SZTYPE = t;
        u.PQEDTYPE->add(e);
    }
    // Counts are given for two of the three known types. ED206 has none, which is the case of a
    // known type without documents that day.
    tqListED l;
    l.SZED = "ED318";
    l.COUNT = 4;
    u.PQLISTED->add(l);
    l.SZED = "ED201";
    l.COUNT = 2;
    l.ISSKIPPED = 1;
    u.PQLISTED->add(l);
    // What the service did to one control. The value -1 tells a control whose visibility was not
    // touched from one that was hidden, which is 0.
    struct Ctl {
        std::string text, set;
        int shown = -1; // -1 untouched
    };
    // Each type tab comes right after the control for its count, and the tab's text starts with
    // the type. The last control names no type and has no counter before it.
    std::vector<Ctl> ctl = {{"cnt1", ""},  {"ED318 Выписки", ""}, {"cnt2", ""},
                            {"ED201", ""}, {"cnt3", ""},          {"ED206", ""},
                            {"cnt4", ""},  {"ED999 нет", ""},     {"Прочее", ""}};
    // The callbacks hold references to the elements of ctl, so ctl must not grow or be reassigned
    // while controls is in use.
    std::vector<TypeTabControl> controls;
    for (Ctl& c : ctl)
        controls.push_back({c.text, [&c](std::string_view s) { c.set = s; },
                            [&c](bool on) { c.shown = on ? 1 : 0; }});
    // ED318 gets its count of 4. ED201 gets its count of 2 with the mark for a skipped type,
    // because ISSKIPPED is set. ED206 is known but has no count, so its tab is hidden.
    EXPECT_EQ(WorkplaceServices::mShowTypeTabs(u, controls), 0);
    EXPECT_EQ(ctl[0].set, "4");
    EXPECT_EQ(ctl[1].shown, 1);
    EXPECT_EQ(ctl[2].set, "2 (пропущен)");
    EXPECT_EQ(ctl[3].shown, 1);
    EXPECT_EQ(ctl[4].set, "");
    EXPECT_EQ(ctl[5].shown, 0);
    // A type the program does not know stays as it is.
    EXPECT_EQ(ctl[6].set, "");
    EXPECT_EQ(ctl[7].shown, -1);
    EXPECT_EQ(ctl[8].shown, -1);
}

// Records the core-system calls. abs reads its block as gABSFindED whatever the command is, so
// these hooks suit only tests that send the search. It keeps a copy, since the caller's block need
// not live past the call.
struct RecordingHooks : UfebsHooks {
    int abs(int command, void* block) override {
        commands.push_back(command);
        seen = *static_cast<gABSFindED*>(block);
        return 42;
    }
    int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
    int mbkED501(const std::vector<void*>&) override { return 0; }
    int mbkED243(const std::vector<void*>&) override { return 0; }
    std::vector<int> commands;
    gABSFindED seen;
};

TEST(WorkplaceServices, CoreSystemSearchAndTestMessages) {
    cUFEBC u;
    u.mInit();
    u.SZCODE = kOwn;
    {
        // Before the test registers its hooks the search shows one message and returns -1. The
        // scripted window is limited to this block.
        test::ScriptedUi ui;
        ui.on("", "Не задан класс для запуска", BtnOk);
        EXPECT_EQ(WorkplaceServices::mABS_FindED(u, kOther, 12, workplaceToolsDay()), -1);
        ASSERT_EQ(ui.boxes().size(), 1u);
    }
    // The test keeps its own shared pointer, so the records can still be read after the former
    // hooks are back in place.
    auto hooks = std::make_shared<RecordingHooks>();
    auto previous = registerUfebsHooks(hooks);
    EXPECT_EQ(WorkplaceServices::mABS_FindED(u, kOther, 12, workplaceToolsDay()), 42);
    registerUfebsHooks(previous);
    // One call with command 3 is expected. The block must combine the bank's code from the object
    // with the sender, number and date from the arguments; 42 above shows that the hook's result
    // is passed on unchanged.
    EXPECT_EQ(hooks->commands, std::vector<int>{3});
    EXPECT_EQ(hooks->seen.SZCODE.str(), kOwn);
    EXPECT_EQ(hooks->seen.EDNO, 12);
    EXPECT_EQ(hooks->seen.EDDATE, workplaceToolsDay());
    EXPECT_EQ(hooks->seen.EDAUTHOR.str(), kOther);

    gTestEDParams params;
    params.SZTYPE = "ED203";
    // One copy is kept to restore the registered tables at the end, the other is changed. A change
    // to t takes effect only when t is registered again, which is why each change is followed by a
    // registration.
    UfebsCodeTables saved = ufebsCodeTables();
    UfebsCodeTables t = saved;
    // With no function in the table the service must answer UFEBS_NOT_AVAILABLE without calling
    // anything.
    t.selectTestED = nullptr;
    registerUfebsCodeTables(t);
    EXPECT_EQ(WorkplaceServices::mSelectTestED(u, params), UFEBS_NOT_AVAILABLE);
    // The function answers 7 only for type ED203, so the result shows both that it was called and
    // that the parameters reached it.
    t.selectTestED = [](cUFEBC&, gTestEDParams& p) { return p.SZTYPE.view() == "ED203" ? 7 : 0; };
    registerUfebsCodeTables(t);
    EXPECT_EQ(WorkplaceServices::mSelectTestED(u, params), 7);
    registerUfebsCodeTables(saved);
}

TEST(WorkplaceServices, CodeListAidReadsAWorkbookWrittenByXlwt) {
    test::TempDir dir;
    const std::string book = (dir / "UFEBS_Codes.xls").string();
    // The script's text is UTF-8 (our narrow literals are CP1251).
    const std::string script = test::utf8(
        u8"import sys, xlwt\n"
        u8"b = xlwt.Workbook(encoding='utf-8')\n"
        u8"s = b.add_sheet('StatusCode')\n"
        u8"rows = [(1, 'Принят', 'Принят к исполнению'), ('12', 'Текст с \"кавычками\"', ''),\n"
        u8"        ('', 'пустой код', ''), ('A1', 'буквы', 'x\\\\y')]\n"
        u8"for i, row in enumerate(rows):\n"
        u8"    for j, v in enumerate(row):\n"
        u8"        s.write(i, j, v)\n"
        u8"b.save(sys.argv[1])\n");
    // The workbook's path becomes sys.argv[1] in the script. The test needs xlwt in this Python;
    // without it the check below stops the test and shows the script's error text.
    const auto r = test::run({"/usr/bin/python3", "-c", script, book});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    cUFEBC u;
    u.mInit();
    test::ScriptedUi ui;
    // The result is written beside the workbook under the same name with the extension inc.
    ui.on("Список кодов", "UFEBS_Codes.inc", BtnOk);
    std::string written;
    ASSERT_EQ(WorkplaceServices::mCodesAid(u, book, written), 0);
    EXPECT_EQ(written, (dir / "UFEBS_Codes.inc").string());
    std::string text;
    ASSERT_TRUE(fs::readAll(written, text).ok());
    // The numeric cell 1 becomes 0001 and the text 12 becomes 0012, while A1 is kept as it is. The
    // row without a code is left out. Quotes and backslashes are escaped for C++ source: the cell
    // holds x, one backslash and y, and the written text has two backslashes.
    EXPECT_EQ(text, "// StatusCode\n{\"0001\",\n \"Принят\",\n \"Принят к исполнению\"},\n\n"
                    "// StatusCode\n{\"0012\",\n \"Текст с \\\"кавычками\\\"\",\n \"\"},\n\n"
                    "// StatusCode\n{\"A1\",\n \"буквы\",\n \"x\\\\y\"},\n\n");
    // The text stops before an entry that would pass the limit, never inside one.
    std::vector<tqCodeRow> rows(3);
    for (tqCodeRow& c : rows) {
        c.SZCODE = "7";
        c.SZDESC = "d";
    }
    // The length of one entry is measured first and used for the limit. Room for two entries and
    // one more character must give exactly two whole entries out of three.
    const std::string one = WorkplaceServices::codesSource("L", {rows[0]}, 1000);
    EXPECT_EQ(WorkplaceServices::codesSource("L", rows, one.size() * 2 + 1), one + one);

    // A workbook that is not there: a message and nothing written.
    ui.on("Список кодов", "Не найден файл", BtnOk);
    // written still holds the path from the successful run, so the next check shows that a failed
    // run clears it.
    EXPECT_EQ(WorkplaceServices::mCodesAid(u, (dir / "none.xls").string(), written), -1);
    EXPECT_TRUE(written.empty());
    // The workbook's path is a setting, the drive table's D: by default.
    EXPECT_EQ(WorkplaceServices::codesWorkbook(u), "d:\\UFEBS_Codes.xls");
}

// Makes a payment row at level -3. A dc of 1 puts the amount under debit and 2 under credit, and
// 1000 in kop is shown as 10.00.
tqTreeRow treeRow(const char* acc, int dc, int64_t kop, const char* ca, int no) {
    tqTreeRow r;
    r.LEVEL = -3;
    r.SZACCCLIENT = acc;
    r.SZNAMECLIENT = "Клиент";
    r.SZACCCA = ca;
    r.SZNAMECA = "Контрагент";
    r.SZDEST = "Оплата";
    r.SZTRIP = "1";
    r.DC = dc;
    r.RSUM.v = kop;
    r.EDNO = no;
    r.EDDATE = workplaceToolsDay();
    r.EDAUTHOR = kOther;
    return r;
}

TEST(AccountTree, NodesPerClientAccountWithTheirPayments) {
    // Three payments belong to the first account and one to an account that differs from it only
    // in the ninth digit. The row without a client account must not appear in the tree.
    std::vector<tqTreeRow> pqu = {
        treeRow("40702810500000000001", 1, 1000, "40702810000000000009", 1),
        treeRow("40702810700000000001", 2, 300, "40702810000000000008", 2),
        treeRow("40702810500000000001", 2, 250, "40702810000000000007", 3),
        treeRow("40702810500000000001", 1, 500, "40702810000000000006", 4),
        treeRow("", 1, 999, "x", 5),
    };
    // This row names an account that is already there but has level 2, so its 77 must not change
    // the totals.
    tqTreeRow level2 = treeRow("40702810500000000001", 1, 77, "y", 6);
    level2.LEVEL = 2;
    pqu.push_back(level2);
    Queue<tqACC> acc;
    // The first account collects debits of 1000 and 500 and a credit of 250, shown as 15.00/2.50.
    // Its payments follow in rising order of amount: 2.50, 5.00, 10.00.
    EXPECT_EQ(AccountTree::mBuildAccountTree(pqu, acc), 0);
    // The ninth digit, here 5, is replaced by 0 and appended at the end. Sorting by this key puts
    // accounts that differ only in that digit next to each other, 5 before 7.
    EXPECT_EQ(AccountTree::groupKey("40702810500000000001"), "407028100000000000015");
    std::vector<std::string> shown;
    for (const tqACC& a : acc)
        shown.push_back(a.SZACC.str() + " " + std::to_string(a.LEVEL) + " " + a.DEBET.text() + "/" +
                        a.CREDIT.text() + " " + std::to_string(a.EDNO));
    // Accounts that differ only in the control key: separate nodes, side by side; two
    // payments of one account add up in its node, their rows follow by amount.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "40702810500000000001 -1 15.00/2.50 0",
                         "40702810000000000007 2 0.00/2.50 3",
                         "40702810000000000006 2 5.00/0.00 4",
                         "40702810000000000009 2 10.00/0.00 1",
                         "40702810700000000001 -1 0.00/3.00 0",
                         "40702810000000000008 2 0.00/3.00 2",
                     }));
    // The queue counts from 1. Its first entry is the account's node and has the client's name;
    // the second is a payment row and has the counterparty's.
    EXPECT_EQ(acc[1].SZCLIENNAME.str(), "Клиент");
    EXPECT_EQ(acc[2].SZCLIENNAME.str(), "Контрагент");
    EXPECT_EQ(acc[2].SZTRIP.str(), "1");
    EXPECT_EQ(acc[2].SZDEST.str(), "Оплата");
    EXPECT_EQ(acc[2].EDAUTHOR.str(), kOther);
}

TEST(AbsLoad, ProgramGetsSessionAndDateAsArguments) {
    test::TempDir dir;
    const fsys::path out = dir / "argv.txt";
    // The space in the script's name checks that the path stays one argument. The script writes to
    // a temporary name and renames it at the end, so once the awaited file exists it is complete.
    const fsys::path script = test::writeScript(
        dir, "load abs.sh",
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out.string() +
            ".tmp'\nmv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    cUFEBC u;
    u.mInit();
    u.SZRUNLOADINABSXML = script.string();
    u.SZRUNLOADINABSXML_TEST = "";
    AbsLoad l(u, dateFromYmd(2019, 3, 5), 1);
    // The session is padded to two digits, then come day, month and the last two digits of the
    // year: 5 March 2019 gives 05 03 19.
    EXPECT_EQ(l.SZCOMMAND, script.string() + " 01 05 03 19");
    EXPECT_EQ(l.argv(), (std::vector<std::string>{script.string(), "01", "05", "03", "19"}));
    // Session and date are changed after construction, and start must build the command again from
    // them.
    l.SESSION = 12;
    l.DATE = dateFromYmd(2026, 12, 31);
    ASSERT_TRUE(l.start());
    EXPECT_EQ(l.SZCOMMAND, script.string() + " 12 31 12 26");
    // The test looks for the file up to 200 times with 20 ms between, about four seconds. If it
    // does not appear, the text read below is empty and the comparison fails.
    for (int i = 0; i < 200 && !fsys::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream f(out);
    std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "12\n31\n12\n26\n");

    // A value with shell text is a program name, never run through a shell.
    u.SZRUNLOADINABSXML = "/bin/echo x; touch " + (dir / "pwned").string();
    test::ScriptedUi ui;
    ui.on("Загрузка в АБС", "Программа не запущена", BtnOk);
    AbsLoad bad(u, workplaceToolsDay(), 3);
    // The whole setting is taken as the name of a program, which does not exist, so start fails
    // with a message. The file that a shell would have created must not be there.
    EXPECT_FALSE(bad.start());
    EXPECT_FALSE(fsys::exists(dir / "pwned"));
    // The test circuit has its own setting; empty means no window.
    u.FSVK_TEST = 1;
    // With FSVK_TEST set the program comes from SZRUNLOADINABSXML_TEST, although the ordinary
    // setting still has a value.
    EXPECT_EQ(AbsLoad(u, workplaceToolsDay(), 3).program(), "");
    EXPECT_EQ(AbsLoad::mRunLoadInABS(u, 0, 0), 0);
}

TEST(DayFiles, FoldersOfTheMaskAndTheTestCircuit) {
    test::TempDir dir;
    // Folders a and b belong to the ordinary masks and t to the test circuit. The txt file lies in
    // a matching folder and must be dropped by the file mask.
    for (const char* f :
         {"a/vp0305/1.xml", "b/vp0305/2.xml", "b/vp0305/skip.txt", "t/vp0305/3.xml"}) {
        fsys::create_directories((dir / f).parent_path());
        std::ofstream(dir / f) << "<ED201 EDNo=\"1\"/>";
    }
    cUFEBC u;
    u.mInit();
    // The bar separates two folder masks. For 5 March the part ММДД becomes 0305, which leads to
    // the folders created above.
    u.SZPATHMASK = (dir.str() + "/a/vpММДД/|" + dir.str() + "/b/vpММДД/");
    u.SZPATHMASK_SVK_TEST = dir.str() + "/t/vpММДД/";
    u.SZFILEMASK = "*.xml";
    DayFiles d(u);
    d.DATE = dateFromYmd(2026, 3, 5);
    // The lists are rebuilt on refresh from the date and the settings, so it has to be called
    // after either changes, as is done again below for the test circuit.
    d.refresh();
    EXPECT_EQ(d.folders.size(), 2u);
    std::vector<std::string> names;
    for (const tqFiles& f : d.files)
        names.push_back(std::string(trimPadded(f.NAME.view())));
    // The order in which a directory lists its files is not fixed, so the names are sorted before
    // the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1.xml", "2.xml"}));
    // Files are numbered from 1. Number 9 is beyond the two files found, and the call below must
    // answer false for it.
    EXPECT_TRUE(d.parseOne(1));
    EXPECT_GT(d.tags.records(), 2u);
    EXPECT_FALSE(d.parseOne(9));
    EXPECT_TRUE(d.parseAll());
    u.FSVK_TEST = 1;
    d.refresh();
    // The refresh replaces the earlier list: the two ordinary files are gone and only the file
    // under t remains. The check is fatal because the next line reads entry 1.
    ASSERT_EQ(d.files.records(), 1u);
    EXPECT_EQ(std::string(trimPadded(d.files[1].NAME.view())), "3.xml");
}

} // namespace
} // namespace tq
