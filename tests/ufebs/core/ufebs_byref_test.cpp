// View by reference: the day list gives the type, the payment lists and the copies give the
// message; another day goes through the workplace's day instances; the workplace's main window.
#include "platform/clock.h"
#include "support/scripted_ui.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

struct gRefRec {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<31> NOTE;
};

const EdTable& refTable() {
    static const EdTable t =
        edTable<gRefRec>("Ref", {
                                    ED_ROW(gRefRec, EDNO, "EDNo", Whole),
                                    ED_ROW(gRefRec, EDDATE, "EDDate", Date),
                                    ED_ROW(gRefRec, EDAUTHOR, "EDAuthor", Text),
                                    ED_ROW(gRefRec, NOTE, "Note", Text),
                                });
    return t;
}

// Every window opened, as "title|mode|note".
class Windows : public EdViewWindows {
public:
    int viewED(const EdViewModel& m) override {
        std::string note;
        for (const auto& [k, v] : m.rows)
            if (k == "Note")
                note = v;
        shown.push_back(m.title.substr(0, m.title.find(' ')) + "|" + std::to_string(m.mode) + "|" +
                        note);
        return 0;
    }
    std::vector<std::string> shown;
};

// The workplace: loads a day instance holding one ED201 when asked (or declines).
class Workplace : public UfebsWorkplace {
public:
    int mainWindow(cUFEBC&, int onlyUfebs) override {
        opened.push_back(onlyUfebs);
        return 1;
    }
    int loadDayInstance(cUFEBC& master, int32_t date, int ask) override {
        asks.push_back(ask);
        if (decline)
            return -3;
        auto day = std::make_shared<cUFEBC>();
        day->mInit();
        day->LDATE = date;
        gRefRec r{7, date, "4525000000", "другой день"};
        day->PQ("ED201")->add(&r);
        day->PQED->insert(tqEDDay{7, date, "4525000000", "ED201"});
        master.PQUFEBC->add(tqUfebcDay{day, date, master.FSVK_TEST, 1});
        return 0;
    }
    std::vector<int> opened, asks;
    bool decline = false;
};

class ByRef : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [name, no] : {std::pair{"ED101", 101},
                                {"ED103", 103},
                                {"ED113", 113},
                                {"ED201", 201},
                                {"ED202", 202}}) {
            EdType t = edTypeOf<gRefRec>(name, no, refTable());
            // The answer types open a window for every entry found; the others the first.
            const bool every = no == 201;
            t.viewByRef = [every](cUFEBC& u, std::string_view a, int32_t d, int32_t n) {
                return edViewByRef(u, *edRegistry().find(201), a, d, n, every);
            };
            if (no != 201)
                t.viewByRef = nullptr;
            // The payments say so, ED113 as one presented for payment.
            t.payment = no < 200;
            t.presented = no == 113;
            edRegistry().add(std::move(t));
        }
        previous = EdViewWindows::bind(&windows);
        u.mInit();
        u.LDATE = day;
    }
    void TearDown() override { EdViewWindows::bind(previous); }

    EdAny held(const char* type, int32_t no, const char* note) {
        EdAny a = edRegistry().make(type);
        *static_cast<gRefRec*>(a.rec.get()) = gRefRec{no, day, "4525225000", note};
        return a;
    }
    void registerED(const char* type, int32_t no) {
        u.PQED->insert(tqEDDay{no, day, "4525225000", type});
    }
    void payment(Queue<tqED1__>& q, int type, int32_t no, const char* note) {
        tqED1__ p;
        p.ED_TYPE = type;
        p.EDNO = no;
        p.EDDATE = day;
        p.EDAUTHOR = "4525225000";
        p.SZBUFFER = held(("ED" + std::to_string(type)).c_str(), no, note);
        q.add(p);
    }
    void copy(const char* type, int32_t no, const char* note) {
        tqEDCopy c;
        c.ED_TYPE = type;
        c.EDNO = no;
        c.EDDATE = day;
        c.EDAUTHOR = "4525225000";
        c.SZBUFFER = held(("ED" + std::string(type)).c_str(), no, note);
        u.PQEDCOPY->add(c);
    }

    const int32_t day = dateFromYmd(2024, 3, 15);
    Windows windows;
    EdViewWindows* previous = nullptr;
    cUFEBC u;
};

TEST_F(ByRef, TheDayListTypeLeadsToItsWindow) {
    test::ScriptedUi ui;
    ui.on("Внимание!", "Запись не найдена", BtnOk);
    ui.on("Просмотр не выполнен", "Просмотр ", BtnOk);
    // One ED101 that came single and again in a packet: one day-list key, one window.
    registerED("ED101", 1);
    u.PQED->insert(tqEDDay{1, day, "4525225000", "ED101", 1});
    payment(*u.PQED1__, 101, 1, "платеж");
    // An ED113 of the day's list of payment requests.
    registerED("ED113", 2);
    payment(*u.PQED11_, 113, 2, "требование");
    // A payment the day holds only as a copy in a statement; an ED113 copy has no window.
    copy("103", 3, "копия");
    copy("113", 4, "копия 113");
    // Two ED201 answers to one message: both are shown.
    registerED("ED201", 5);
    gRefRec a{5, day, "4525225000", "первый"}, b{5, day, "4525225000", "второй"};
    u.PQ("ED201")->add(&a);
    u.PQ("ED201")->add(&b);
    // A payment the day list names but no payment list or copy holds.
    registerED("ED103", 6);
    // Types without a view by reference.
    registerED("PacketCash", 7);
    registerED("ED202", 8);

    struct Case {
        int32_t no;
        int result;
        std::vector<std::string> shown;
        const char* box;
    } const cases[] = {
        {1, 0, {"ED101|0|платеж"}, nullptr},
        {2, 0, {"ED113|0|требование"}, nullptr},
        {3, 0, {"ED103|0|копия"}, nullptr},
        {4, 0, {}, nullptr},
        {5, 0, {"ED201|0|первый", "ED201|0|второй"}, nullptr},
        {6,
         -1,
         {},
         "Запись не найдена в списке документов дня|EDAuthor = 4525225000|EDDate = "
         "2024-03-15|EDno = 6"},
        {9,
         -1,
         {},
         "Запись не найдена в списке документов дня|EDAuthor = 4525225000|EDDate = "
         "2024-03-15|EDno = 9"},
        {7, 0, {}, "Просмотр PacketCash не прописан.||Подробности: mViewED_ByRef"},
        {8, 0, {}, "Просмотр ED202 не прописан.||Подробности: mViewED_ByRef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        windows.shown.clear();
        ui.clear();
        // The author is compared with its field's ten characters.
        EXPECT_EQ(u.mViewED_ByRef("4525225000 and more", day, c.no), c.result);
        EXPECT_EQ(windows.shown, c.shown);
        if (c.box) {
            ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
            EXPECT_EQ(ui.boxes()[0].text, c.box);
        } else {
            EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
        }
    }
    // The copies alone: found, or -1 without a further search when told so.
    EXPECT_EQ(u.mViewEDCopy_ByRef("4525225000", day, 3, 1), 0);
    ui.clear();
    EXPECT_EQ(u.mViewEDCopy_ByRef("4525225000", day, 99, 1), -1);
    EXPECT_TRUE(ui.boxes().empty());
}

// A payment opened by its reference shows its row's diagnostic (an ED201's annotation, a copy's
// control code) and its settlement run in its window.
TEST_F(ByRef, APaymentIsShownWithItsRowsDiagnosticAndRun) {
    std::vector<std::string> seen;
    for (const char* type : {"ED101", "ED103"})
        ASSERT_TRUE(edRegistry().bindViewTexts(
            type, [&seen, type](cUFEBC&, void*, int mode, std::string_view d, std::string_view r) {
                seen.push_back(std::string(type) + "|" + std::to_string(mode) + "|" +
                               std::string(d) + "|" + std::string(r));
                return 0;
            }));
    registerED("ED101", 1);
    payment(*u.PQED1__, 101, 1, "платеж");
    u.PQED1__->items().back().ERRORDIAGNOSTIC = "Счет получателя закрыт";
    u.PQED1__->items().back().SZTRIP = "3";
    copy("103", 3, "копия");
    u.PQEDCOPY->items().back().SZCTRLCODE = "Контроль не пройден";

    EXPECT_EQ(u.mViewED_ByRef("4525225000", day, 1), 0);
    EXPECT_EQ(u.mViewEPD_ByRef("4525225000", day, 1), 0);
    EXPECT_EQ(u.mViewED_ByRef("4525225000", day, 3), 0); // found among the copies only
    EXPECT_EQ(seen, (std::vector<std::string>{"ED101|0|Счет получателя закрыт|3",
                                              "ED101|0|Счет получателя закрыт|3",
                                              "ED103|0|Контроль не пройден|"}));
    EXPECT_TRUE(windows.shown.empty());
    for (const char* type : {"ED101", "ED103"})
        edRegistry().bindViewTexts(type, nullptr);
}

TEST_F(ByRef, AnotherDayIsShownByItsOwnObject) {
    test::ScriptedUi ui;
    Workplace w;
    UfebsWorkplace* before = UfebsWorkplace::bind(&w);
    const int32_t yesterday = day - 1;
    w.decline = true;
    EXPECT_EQ(u.mViewED_ByRef("4525000000", yesterday, 7), 0);
    EXPECT_TRUE(windows.shown.empty());
    w.decline = false;
    EXPECT_EQ(u.mViewED_ByRef("4525000000", yesterday, 7), 0);
    EXPECT_EQ(windows.shown, std::vector<std::string>{"ED201|0|другой день"});
    EXPECT_EQ(w.asks, (std::vector<int>{0, 0}));
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    // The workplace's main window with the frame's flag.
    EXPECT_EQ(u.mOpenWorkplace(1), 1);
    EXPECT_EQ(w.opened, std::vector<int>{1});
    UfebsWorkplace::bind(before);
    EXPECT_EQ(u.mOpenWorkplace(0), UFEBS_NOT_AVAILABLE);
    // Without a workplace no other day can be loaded: nothing is shown.
    EXPECT_EQ(u.mViewED_ByRef("4525000000", day - 2, 7), 0);
}

} // namespace
} // namespace tq
