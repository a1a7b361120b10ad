// The service messages' windows opened offscreen on the generated day (screenshots into
// SVC_SHOTS when it is set), the creation dialogs driven, and the prints read back from PDF by
// pdftotext.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/report_render.h"
#include "shell/program.h"
#include "support/caught_frame.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ui/ed_frame_window.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/service/svc_ed243_form.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/service/ui/ed214_create_window.h"
#include "ufebs/service/ui/ed243v2_dialog.h"
#include "ufebs/service/ui/svc_dialogs.h"
#include "ufebs/workplace/ed244_answer.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/edno_registry.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_picker_windows.h"
#include "ufebs/service/service_records.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/svc_records.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/payments/payment_windows.h"
#include "ufebs/incoming/day_services.h"
#include "support/bound_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace tq {
namespace {

struct Assembled {
    Assembled() { assembleUfebs(); }
};

class ServiceWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        ui.allowAll();
        const auto r =
            test::run({"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_service_day.py",
                       dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        ASSERT_EQ(DayBase(u).mLoadDay(dateFromYmd(2026, 3, 5)), 0);
        for (const auto& t : edRegistry().types())
            if (t->link)
                t->link(u);
    }
    void shot(QWidget* w, const std::string& name) {
        if (const char* d = std::getenv("SVC_SHOTS"))
            w->grab().save(QString::fromStdString(std::string(d) + "/" + name + ".png"));
    }
    // The view of the first message of a type in a mode, as its window shows it.
    EdFrameModel model(const char* type, int mode) {
        const EdType* t = edRegistry().find(type);
        EXPECT_NE(t, nullptr);
        EdDayList* l = u.PQ(type);
        EXPECT_TRUE(l && l->records());
        // The view slot builds its model through the frame; the window binding records it.
        return test::caughtFrame(u, *t, l->at(1), mode);
    }
    bool hasButton(const EdFrameModel& m, const std::string& text) {
        for (const auto& b : m.buttons)
            if (b.text == text)
                return true;
        return false;
    }
    test::ScriptedUi ui;
    test::TempDir dir;
    cUFEBC u;
};

TEST_F(ServiceWindows, ViewsOpenOnTheDay) {
    for (const char* type : {"ED217", "ED219", "ED221", "ED222", "ED241", "ED243_V2", "ED244_V2",
                             "ED273", "ED274", "ED275", "ED276", "ED373", "ED374"}) {
        SCOPED_TRACE(type);
        EdFrameModel m = model(type, 0);
        ASSERT_FALSE(m.title.empty());
        EdFrameWindow w(m);
        w.show();
        shot(&w, type);
        EXPECT_TRUE(w.isVisible());
    }
    // The answer to a recall is given from its view, never while processing or sending.
    EXPECT_TRUE(hasButton(model("ED275", 0), "ED276 ответ"));
    EXPECT_FALSE(hasButton(model("ED275", 1), "ED276 ответ"));
    EXPECT_FALSE(hasButton(model("ED275", 2), "ED276 ответ"));
    // The cash operation notice goes to the core system from its window.
    EXPECT_TRUE(hasButton(model("ED222", 0), "в АБС"));
    // The credit tree: three operations, four documents under them.
    const EdFrameModel m217 = model("ED217", 0);
    std::size_t rows = 0;
    std::vector<int> levels;
    for (const auto& tab : m217.tabs)
        for (const auto& g : tab.groups) {
            rows += g.list.rows.size();
            levels.insert(levels.end(), g.list.levels.begin(), g.list.levels.end());
        }
    EXPECT_EQ(rows, 7u);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2, 1, 2, 1, 2}));
    // The clarification's answer shows the field's name beside its number.
    bool named = false;
    for (const auto& tab : model("ED244_V2", 0).tabs)
        for (const auto& g : tab.groups)
            for (const auto& r : g.list.rows)
                named |= !r.empty() && r[0] == "60 ИНН плательщика";
    EXPECT_TRUE(named);
}

// "ED276 ответ" answers the recall once: the recall's window closes with the hand-over's
// result; left without a choice, the window stays. Its two views name what they show.
TEST_F(ServiceWindows, RecallWindowClosesOnceAnswered) {
    struct Pick : SvcWindows {
        int answer = 0, asked = 0;
        int pickED276Answer() override {
            ++asked;
            return answer;
        }
        int editED274(cUFEBC&, gED274&,
                      const std::vector<std::pair<std::string, std::string>>&) override {
            return 0;
        }
        int editED243v2(cUFEBC&, Ed243v2Form&) override { return 0; }
    } pick;
    SvcWindows* before = SvcWindows::bind(&pick);
    EdFrameWindow w(model("ED275", 0));
    w.show();
    auto press = [&](const char* text) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (fromQs(b->text()) == text) {
                b->click();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(press("ED276 ответ"));
    EXPECT_TRUE(w.isVisible()); // no answer chosen
    pick.answer = 1;
    ASSERT_TRUE(press("ED276 ответ"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(pick.asked, 2);
    SvcWindows::bind(before);
    std::set<std::string> tips;
    for (const char* type : {"ED275", "ED276"})
        for (const auto& tab : model(type, 0).tabs)
            for (const auto& g : tab.groups)
                for (const auto& b : g.buttons)
                    tips.insert(b.hint);
    EXPECT_TRUE(tips.count("Просмотр  ED113 или ED114"));
    EXPECT_TRUE(tips.count("Просмотр  ED275"));
}

// The recall result and the acceptance notice carry "..." with their answer (hidden with it
// in the send mode), and the result names the authors of the recall and the payment.
TEST_F(ServiceWindows, AnswerLinesHoldTheHistoryAndTheReferencesNameTheirAuthors) {
    for (const char* type : {"ED274", "ED276"}) {
        SCOPED_TRACE(type);
        const EdFrameModel m = model(type, 0);
        for (const auto& b : m.buttons)
            EXPECT_NE(b.text, "...");
        const EdFrameGroup* answer = nullptr;
        for (const auto& tab : m.tabs)
            for (const auto& g : tab.groups)
                if (g.title == "Ответ:")
                    answer = &g;
        ASSERT_NE(answer, nullptr);
        EXPECT_TRUE(answer->answer);
        std::set<std::string> buttons;
        for (const auto& b : answer->buttons)
            buttons.insert(b.text + "|" + b.hint);
        EXPECT_TRUE(buttons.count("...|Прохождение ED"));
        EXPECT_TRUE(buttons.count("Ответ:|"));
    }
    // The acceptance notice's sums and date carry their captions beside them.
    {
        EdFrameWindow w(model("ED274", 0));
        w.show();
        std::set<std::string> labels;
        for (QLabel* l : w.findChildren<QLabel*>())
            labels.insert(fromQs(l->text()));
        for (const char* c : {"Сумма, предъявленная к акцепту",
                              "Сумма акцепта. Указывается при частичном акцепте платежного требования",
                              "Дата поступления заявления об акцепте (отказе от акцепта)."})
            EXPECT_TRUE(labels.count(c)) << c;
    }
    const gED276& r = (*u.PQof<gED276>("ED276"))[0];
    // The recall's author named as the settlement system is.
    u.SZUISSED = r.GINITIALED.EDAUTHOR.view();
    const EdFrameModel m = model("ED276", 0);
    std::map<std::string, std::string> authors;
    int named = 0;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            for (const auto& row : g.rows)
                if (row.label == "EDAuthor:")
                    authors[g.title] = row.value;
    for (const auto& [title, ref] :
         {std::pair{"Идентификаторы исходного ED275 - InitialED ", r.GINITIALED},
          std::pair{"Идентификаторы исходного ЭПС - EDRefID ", r.GEDREFID}}) {
        const std::string name = DayServices::nameByUIS(u, ref.EDAUTHOR.view());
        named += !name.empty();
        EXPECT_EQ(authors[title], name.empty() ? ref.EDAUTHOR.str() : ref.EDAUTHOR.str() + "  " + name)
            << title;
    }
    EXPECT_GT(named, 0);
}

// The package's payments: largest first while "Сортировка по сумме" is ticked, by author, date
// and number once it is cleared; Enter or a double click shows the payment in its window. The
// send mode keeps the window's title and its answer.
TEST_F(ServiceWindows, PackagePaymentsSortAndOpen) {
    struct Payments : PaymentWindows {
        std::vector<int32_t> shown;
        int viewED108(cUFEBC&, gED108&, int, std::string_view, std::string_view) override {
            return 0;
        }
        void viewED108Reestr(cUFEBC&, gED108&) override {}
        void viewED108Entry(cUFEBC&, const tqCTT&) override {}
        int viewED109(cUFEBC&, gED109&, int, std::string_view, std::string_view) override {
            return 0;
        }
        void viewED110(cUFEBC&, gED110&, std::string_view) override {}
        void viewED111(cUFEBC&, gED111&, std::string_view) override {}
        void viewED113(cUFEBC&, gED103& r, int32_t) override { shown.push_back(r.EDNO); }
        void viewED114(cUFEBC&, gED104& r, int32_t) override { shown.push_back(r.EDNO); }
    } pays;
    PaymentWindows* before = PaymentWindows::bind(&pays);
    const EdFrameModel m = model("ED273", 0);
    EdFrameWindow w(m);
    w.show();
    QCheckBox* sort = nullptr;
    for (QCheckBox* c : w.findChildren<QCheckBox*>())
        if (c->text() == qs("Сортировка по сумме"))
            sort = c;
    ASSERT_NE(sort, nullptr);
    EXPECT_TRUE(sort->isChecked());
    QTableWidget* list = nullptr;
    for (QTableWidget* t : w.findChildren<QTableWidget*>())
        if (t->columnCount() == 12)
            list = t;
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->rowCount(), 2);
    auto cell = [list](int r, int c) { return fromQs(list->item(r, c)->text()); };
    for (int r = 1; r < list->rowCount(); ++r)
        EXPECT_GE(std::stod(cell(r - 1, 6)), std::stod(cell(r, 6)));
    sort->setChecked(false);
    for (int r = 1; r < list->rowCount(); ++r) {
        const auto key = [&](int i) {
            const std::string d = cell(i, 2); // dd.mm.yyyy
            return std::make_tuple(cell(i, 3), d.substr(6) + d.substr(3, 2) + d.substr(0, 2),
                                   std::stoi(cell(i, 1)));
        };
        EXPECT_LE(key(r - 1), key(r));
    }
    // Sent again, the package keeps its title and its answer and names the file it sends.
    struct Vz3 : IsvkFacade {
        bool base64Decode(std::string_view, std::string&) override { return false; }
        int setBic(std::string_view) override { return 1; }
        int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
        int profileVZ(int32_t) override { return 3; }
    } vz3;
    u.PCISVK = &vz3;
    u.ID_CERT = 1;
    ASSERT_EQ(u.mGetProfileVZ(), 3);
    const EdFrameModel sent = model("ED273", 2);
    u.PCISVK = nullptr;
    EXPECT_EQ(sent.title, "Просмотр ED273");
    EXPECT_EQ(sent.acceptText, "В МЦИ");
    EXPECT_EQ(sent.acceptHint, "Отправить файл: " + sent.fileName);
    // The package has no "SigValue" and is sent again without a protection-code test, even
    // when the profile asks for codes.
    EXPECT_FALSE(sent.hasSig);
    EXPECT_TRUE(sent.status.empty());
    EXPECT_FALSE(sent.mayAccept);
    std::set<std::string> answer;
    for (const auto& tab : sent.tabs)
        for (const auto& g : tab.groups)
            if (g.title == "Ответ:")
                for (const auto& b : g.buttons)
                    answer.insert(b.text + "|" + b.hint);
    EXPECT_EQ(answer, (std::set<std::string>{"Ответ:|", "...|Прохождение ED"}));
    const int last = list->rowCount() - 1;
    list->setCurrentCell(last, 0);
    emit list->cellDoubleClicked(last, 0);
    ASSERT_EQ(pays.shown.size(), 1u);
    EXPECT_EQ(std::to_string(pays.shown[0]), cell(last, 1));
    PaymentWindows::bind(before);
}

// A payment copy of an ED215 opens in its type's window with the copy's control-code text; an
// ED107 copy opens nothing.
TEST_F(ServiceWindows, CopiesOpenInTheirPaymentWindowWithTheirControlText) {
    struct Payments : PaymentWindows {
        std::vector<std::string> shown;
        int viewED101(cUFEBC&, gED101& r, int, std::string_view error,
                      std::string_view) override {
            shown.push_back("101/" + std::to_string(r.EDNO) + "/" + std::string(error));
            return 0;
        }
        int viewED107(cUFEBC&, gED107&, int, std::string_view, std::string_view) override {
            shown.push_back("107");
            return 0;
        }
        int viewED108(cUFEBC&, gED108&, int, std::string_view, std::string_view) override {
            return 0;
        }
        void viewED108Reestr(cUFEBC&, gED108&) override {}
        void viewED108Entry(cUFEBC&, const tqCTT&) override {}
        int viewED109(cUFEBC&, gED109&, int, std::string_view, std::string_view) override {
            return 0;
        }
        void viewED110(cUFEBC&, gED110&, std::string_view) override {}
        void viewED111(cUFEBC&, gED111&, std::string_view) override {}
        void viewED113(cUFEBC&, gED103&, int32_t) override {}
        void viewED114(cUFEBC&, gED104&, int32_t) override {}
    } pays;
    gED215 r;
    r.EDNO = 215;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = "4583001999";
    for (const char* type : {"ED101", "ED107"}) {
        tqEDCopy c;
        c.ED_TYPE = std::string(type).substr(2);
        c.EDNO = type[4] == '1' ? 11 : 17;
        c.SUM.v = type[4] == '1' ? 200 : 100;
        c.SZCTRLCODE = "Реквизиты не совпадают";
        c.SZBUFFER = edRegistry().make(type);
        edSetValue(c.SZBUFFER, "EDNO", std::to_string(c.EDNO));
        r.PQEDCOPY.push_back(c);
    }
    const EdFrameModel m = test::caughtFrame(u, *edRegistry().find("ED215"), &r);
    const EdFrameList* list = nullptr;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            if (g.list.sortSwitch == "Сортировка по сумме")
                list = &g.list;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 2u);
    PaymentWindows* before = PaymentWindows::bind(&pays);
    list->open(0); // the ED101, the larger
    list->open(1); // the ED107
    PaymentWindows::bind(before);
    EXPECT_EQ(pays.shown, (std::vector<std::string>{"101/11/Реквизиты не совпадают"}));
}

// The account information's copies: sorted by sum or by key with the box, each opening the
// window of its payment type (ED107 and ED109 too); the brief copies keep their order with the
// box off; both lists head their column groups and name the file.
TEST_F(ServiceWindows, AccountInformationCopiesSortBothWaysAndOpenTheirPayments) {
    struct Payments : PaymentWindows {
        std::vector<std::string> shown;
        int viewED101(cUFEBC&, gED101& r, int, std::string_view error,
                      std::string_view) override {
            shown.push_back("101/" + std::to_string(r.EDNO) + "/" + std::string(error));
            return 0;
        }
        int viewED107(cUFEBC&, gED107& r, int, std::string_view error,
                      std::string_view) override {
            shown.push_back("107/" + std::to_string(r.EDNO) + "/" + std::string(error));
            return 0;
        }
        int viewED108(cUFEBC&, gED108&, int, std::string_view, std::string_view) override {
            return 0;
        }
        void viewED108Reestr(cUFEBC&, gED108&) override {}
        void viewED108Entry(cUFEBC&, const tqCTT&) override {}
        int viewED109(cUFEBC&, gED109& r, int, std::string_view error,
                      std::string_view) override {
            shown.push_back("109/" + std::to_string(r.EDNO) + "/" + std::string(error));
            return 0;
        }
        void viewED110(cUFEBC&, gED110&, std::string_view) override {}
        void viewED111(cUFEBC&, gED111&, std::string_view) override {}
        void viewED113(cUFEBC&, gED103&, int32_t) override {}
        void viewED114(cUFEBC&, gED104&, int32_t) override {}
    } pays;
    gED221 r;
    r.EDNO = 221;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = "4583001999";
    r.GINITIALED.EDNO = 210;
    r.GFILEPOS.SZFN = "/day/ED221_05_000000221.xml";
    // Sums 100.00, 5000.00, 20.00; authors in the other order.
    const struct {
        const char* type;
        int32_t no;
        int64_t sum;
        const char* author;
    } copies[] = {{"ED101", 11, 10000, "3"}, {"ED107", 17, 500000, "2"}, {"ED109", 19, 2000, "1"}};
    for (const auto& k : copies) {
        tqEDCopy c;
        c.ED_TYPE = std::string(k.type).substr(2);
        c.EDNO = k.no;
        c.EDAUTHOR = k.author;
        c.SUM.v = k.sum;
        c.SZCTRLCODE = "Реквизиты не совпадают";
        c.SZBUFFER = edRegistry().make(k.type);
        edSetValue(c.SZBUFFER, "EDNO", std::to_string(k.no));
        r.PQEDCOPY.push_back(c);
    }
    for (int64_t sum : {300, 900}) {
        tqEDCopyBrf b;
        b.CTRLCODE = "0";
        b.SUM.v = sum;
        r.PQEDCOPYBRF.push_back(b);
    }
    const EdFrameModel m = test::caughtFrame(u, *edRegistry().find("ED221"), &r);
    const EdFrameList* full = nullptr;
    const EdFrameList* brief = nullptr;
    const EdFrameGroup* initial = nullptr;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups) {
            if (tab.title == "EDCopy" && !g.list.heads.empty())
                full = &g.list;
            if (tab.title == "EDCopyBrf" && !g.list.heads.empty())
                brief = &g.list;
            if (g.title == "InitialED")
                initial = &g;
        }
    ASSERT_NE(full, nullptr);
    ASSERT_NE(brief, nullptr);
    ASSERT_NE(initial, nullptr);
    ASSERT_EQ(initial->buttons.size(), 1u);
    EXPECT_EQ(initial->buttons[0].text, "InitialED:");
    EXPECT_EQ(full->sortSwitch, "Сортировка по сумме");
    EXPECT_EQ(full->heads[1], "EDRef: EDNo");
    EXPECT_EQ(full->heads[4], "CtrlCode: Code");
    EXPECT_EQ(full->heads.back(), "Имя");
    ASSERT_EQ(full->rows.size(), 3u);
    ASSERT_EQ(full->rowsOff.size(), 3u);
    const std::vector<std::string> bySum{full->rows[0][8], full->rows[1][8], full->rows[2][8]};
    EXPECT_EQ(bySum, (std::vector<std::string>{"5000.00", "100.00", "20.00"}));
    const std::vector<std::string> byKey{full->rowsOff[0][0], full->rowsOff[1][0],
                                         full->rowsOff[2][0]};
    EXPECT_EQ(byKey, (std::vector<std::string>{"109", "107", "101"}));
    EXPECT_EQ(full->rows[0].back(), "/day/ED221_05_000000221.xml");
    ASSERT_EQ(brief->rows.size(), 2u);
    EXPECT_EQ(brief->rows[0][2], "9.00");
    EXPECT_EQ(brief->rowsOff[0][2], "3.00");
    EXPECT_EQ(brief->heads[3], "EDRefID: EDNo");
    PaymentWindows* before = PaymentWindows::bind(&pays);
    for (std::size_t i = 0; i < 3; ++i)
        full->open(i);
    full->openOff(0);
    PaymentWindows::bind(before);
    EXPECT_EQ(pays.shown, (std::vector<std::string>{
                              "107/17/Реквизиты не совпадают", "101/11/Реквизиты не совпадают",
                              "109/19/Реквизиты не совпадают", "109/19/Реквизиты не совпадают"}));
}

// What the notices show beside their fields: the control result's diagnostic in a box of its
// own, the group notice's column groups, the credit information's part labels, the report's
// text whole on its own tab, and the button of each request answered.
TEST_F(ServiceWindows, NoticesShowTheirOwnLabelsGroupsAndTexts) {
    const EdFrameModel m201 = model("ED201", 0);
    bool diag = false;
    for (const auto& tab : m201.tabs)
        for (const auto& g : tab.groups)
            for (const auto& r : g.rows)
                diag |= r.label == "ErrorDiagnostic:" && r.text;
    EXPECT_TRUE(diag);

    gED207 g207;
    g207.EDNO = 7;
    tqEDInfo e;
    e.SUM.v = 100;
    g207.PQEDINFO.push_back(e);
    const EdFrameModel m207 = serviceModel(u, "ED207", &g207, 0);
    bool heads = false;
    for (const auto& tab : m207.tabs)
        for (const auto& g : tab.groups)
            if (g.title == "EDInfo")
                heads = g.list.heads == std::vector<std::string>{"Сумма",       "Дата",
                                                                 "EDRef: EDNo", "EDDate",
                                                                 "EDAuthor",    "Файл: ID",
                                                                 "Имя"};
    EXPECT_TRUE(heads);

    auto labels = [](const EdFrameModel& m, const std::string& group) {
        std::vector<std::string> out;
        for (const auto& tab : m.tabs)
            for (const auto& g : tab.groups)
                if (g.title == group) {
                    for (const auto& r : g.rows)
                        out.push_back(r.label);
                    for (const auto& b : g.buttons)
                        out.push_back("[" + b.text + "]");
                }
        return out;
    };
    const EdFrameModel m217 = model("ED217", 0);
    EXPECT_EQ(labels(m217, "PartInfo"),
              (std::vector<std::string>{"No:", "Quantity:", "AggregateID:"}));
    for (const char* type : {"ED217", "ED219", "ED221", "ED241"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(labels(model(type, 0), "InitialED"),
                  (std::vector<std::string>{"EDNo:", "EDDate:", "EDAuthor:", "[InitialED:]"}));
    }
    const EdFrameModel m219 = model("ED219", 0);
    std::string text;
    std::size_t lines = 0;
    for (const auto& tab : m219.tabs)
        for (const auto& g : tab.groups) {
            if (tab.title == "Текст")
                for (const auto& r : g.rows)
                    if (r.text)
                        text = r.value;
            if (tab.title == "Таблица")
                lines += g.list.rows.size();
        }
    EXPECT_EQ(lines, 11u);
    for (const auto& tab : m219.tabs)
        if (tab.title == "Таблица") {
            EXPECT_TRUE(tab.groups.front().list.fixedPitch);
        }
    EXPECT_EQ(text.rfind("Ведомость 0401318\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nИтого 10"), std::string::npos);
    EdFrameWindow w(m219);
    w.show();
    shot(&w, "ED219_text");
}

// The clarification requests of both formats: the head names the author, the receiver and the
// payment's bank, the code carries its tip, the payment and the answer open by "Просмотр ЭД"; the
// field list has its tab, the register is a tree with each field named; the first format shows
// its field mask as check boxes.
TEST_F(ServiceWindows, ClarificationRequestsNameThePartiesAndShowMaskAndRegister) {
    auto viewOf = [&](const char* type, void* rec) {
        return test::caughtFrame(u, *edRegistry().find(type), rec);
    };
    auto groupOf = [](const EdFrameModel& m, const std::string& title) -> const EdFrameGroup* {
        for (const auto& tab : m.tabs)
            for (const auto& g : tab.groups)
                if (g.title == title)
                    return &g;
        return nullptr;
    };
    gED243_v2 r2 = *static_cast<gED243_v2*>(u.PQ("ED243_V2")->at(1));
    tqEDReestrInfo e;
    e.TRANSACTIONID = 7;
    tqEDFieldList f;
    f.FIELDNO = "60";
    f.FIELDVALUE = "7700000001  ";
    e.PQEDREESTRFIELDLIST.push_back(f);
    r2.GEDDEFINEREQUESTINFO.PQEDREESTRINFO.push_back(e);
    r2.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.clear();
    const EdFrameModel m2 = viewOf("ED243_V2", &r2);
    std::map<std::string, const EdFrameRow*> head;
    for (const EdFrameRow& row : m2.tabs.front().groups.front().rows)
        head[row.label] = &row;
    EXPECT_TRUE(hasButton(m2, "Прохождение ED"));
    ASSERT_TRUE(head.count("Запрос в "));
    ASSERT_TRUE(head.count("RequestCode"));
    EXPECT_EQ(head["RequestCode"]->hint, "Код запроса");
    EXPECT_EQ(head["EDAuthor:"]->value.rfind("4525999000", 0), 0u);
    for (const char* g : {"Идентификаторы исходного ЭПС - OriginalEPD", "Ответ EDRefID"}) {
        SCOPED_TRACE(g);
        const EdFrameGroup* grp = groupOf(m2, g);
        ASSERT_NE(grp, nullptr);
        ASSERT_EQ(grp->buttons.size(), 1u);
        EXPECT_EQ(grp->buttons[0].text, "Просмотр ЭД");
    }
    bool fieldTab = false;
    const EdFrameList* reestr = nullptr;
    for (const auto& tab : m2.tabs) {
        fieldTab |= tab.title == "Список уточняемых реквизитов";
        if (tab.title == "Список уточняемых реквизитов реестра")
            reestr = &tab.groups.front().list;
    }
    EXPECT_TRUE(fieldTab); // its tab stands though the request lists no field
    ASSERT_NE(reestr, nullptr);
    EXPECT_EQ(reestr->levels, (std::vector<int>{1, 2}));
    ASSERT_EQ(reestr->rows.size(), 2u);
    EXPECT_EQ(reestr->rows[0][0], "7");
    EXPECT_EQ(reestr->rows[1], (std::vector<std::string>{"60 ИНН плательщика", "7700000001"}));

    gED243 r1;
    r1.EDNO = 9;
    r1.EDDATE = u.LDATE;
    r1.EDAUTHOR = "4525000000";
    r1.EDDEFINEREQUESTCODE = "08";
    r1.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK.FIELD60 = "1";
    r1.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK.FIELD61 = "0";
    const EdFrameModel m1 = viewOf("ED243", &r1);
    EdFrameWindow w(m1);
    w.show();
    shot(&w, "ED243_mask");
    std::map<std::string, bool> boxes;
    for (QCheckBox* b : w.findChildren<QCheckBox*>())
        boxes[fromQs(b->text())] = b->isChecked();
    EXPECT_EQ(boxes.size(), 12u);
    EXPECT_TRUE(boxes["Поле 60 - ИНН плательщика"]);
    EXPECT_FALSE(boxes["Поле 61 - ИНН получателя"]);
    EXPECT_TRUE(boxes.count("Поле 110 - Тип н\\пл."));
}

// The SWIFT error notice: each MT message a node, its errors under it, each error also told in a
// box captioned with its code.
TEST_F(ServiceWindows, SwiftErrorNoticeShowsErrorsUnderTheirMessage) {
    gED508 r;
    r.EDNO = 508;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = "4583001999";
    for (const char* tsn : {"0305101010", "0305101011"}) {
        tqSWIFTDocCtrlInfo d;
        d.TERMINALSESSIONNUM = tsn;
        d.SWIFTCTRLCODE = "0";
        r.PQSWIFTDOCCTRLINFO.push_back(d);
    }
    for (const char* code : {"T13", "D19", "H25"}) {
        tqSWIFTErrCodeList e;
        e.SWIFTERRCODE = code;
        e.SWIFTERRANNOTATION = std::string("Ошибка ") + code;
        r.PQSWIFTDOCCTRLINFO[1].PQSWIFTERRCODELIST.push_back(e);
    }
    ui.clear();
    const EdFrameModel shown508 = test::caughtFrame(u, *edRegistry().find("ED508"), &r);
    const EdFrameList* tree = nullptr;
    for (const auto& tab : shown508.tabs)
        for (const auto& g : tab.groups)
            if (!g.list.heads.empty())
                tree = &g.list;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->levels, (std::vector<int>{1, 1, 2, 2, 2}));
    EXPECT_EQ(tree->rows[2], (std::vector<std::string>{"SWIFT Error", "T13", "Ошибка T13"}));
    const auto boxes = ui.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "Ошибка SWIFT");
    EXPECT_EQ(boxes[0].text, "Сообщение SWIFT отвергнуто, код ошибки T13:|Ошибка T13");
}

// The clarification answers' windows: "в АБС" and "Список" (never while sending), the request
// code with its text, the absent details greyed, the answer and history tips; the plain
// answer shows the one page of its answer code.
TEST_F(ServiceWindows, Ed244WindowsHandOverListGreyAndShowTheirCodesPage) {
    const EdFrameModel v2 = model("ED244_V2", 0);
    const gED244_v2& r = (*u.PQof<gED244_v2>("ED244_V2"))[0];
    std::string requestText;
    u.mGetCodeText("EDDefineRequestCode_v2", r.EDDEFINEREQUESTCODE.view(), requestText);
    ASSERT_FALSE(requestText.empty());
    std::map<std::string, const EdFrameRow*> rows;
    std::set<std::string> tips;
    for (const auto& tab : v2.tabs)
        for (const auto& g : tab.groups) {
            for (const auto& row : g.rows)
                rows[(g.title.empty() ? "" : g.title + "/") + row.label] = &row;
            for (const auto& b : g.buttons)
                tips.insert(b.hint);
        }
    for (const auto& b : v2.buttons)
        tips.insert(b.hint);
    ASSERT_TRUE(rows.count("Код запроса"));
    EXPECT_EQ(rows["Код запроса"]->value.rfind(r.EDDEFINEREQUESTCODE.str(), 0), 0u);
    EXPECT_NE(rows["Код запроса"]->value.find(requestText), std::string::npos);
    // Each detail greyed exactly when the message does not carry it.
    ASSERT_TRUE(rows.count("Назначение платежа:"));
    EXPECT_EQ(rows["Назначение платежа:"]->off, (r.GEDDEFINEANSWERINFO.F & 4096) == 0);
    ASSERT_TRUE(rows.count("Получатель/БИК банка:"));
    EXPECT_EQ(rows["Получатель/БИК банка:"]->off, (r.GEDDEFINEANSWERINFO.F & 512) == 0);
    std::size_t greyed = 0;
    for (const auto& [label, row] : rows)
        greyed += row->off;
    EXPECT_GT(greyed, 0u);
    EXPECT_TRUE(hasButton(v2, "в АБС"));
    EXPECT_TRUE(hasButton(v2, "Список"));
    EXPECT_TRUE(tips.count("Просмотр ответа сервера СВК"));
    EXPECT_TRUE(tips.count("Просмотр прохождения ЭД"));
    EXPECT_TRUE(tips.count("Список банков, работающих с ED501"));
    // While sending, "Печать", "в АБС" and "Список" stand disabled and say why.
    {
        const EdFrameModel sending = model("ED244_V2", 2);
        std::set<std::string> off;
        for (const auto& b : sending.buttons)
            if (!b.off.empty())
                off.insert(b.text);
        EXPECT_EQ(off, (std::set<std::string>{"Печать", "в АБС", "Список"}));
        EdFrameWindow w(sending);
        w.show();
        int disabled = 0;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (off.count(fromQs(b->text()))) {
                EXPECT_FALSE(b->isEnabled());
                EXPECT_FALSE(b->toolTip().isEmpty());
                ++disabled;
            }
        EXPECT_EQ(disabled, 3);
    }
    // The author and receiver with their names; the references as "No:", "Date:", "Author:";
    // the answer with "Ответ:" and "..." stays in sight while sending.
    u.SZUISSED = r.EDAUTHOR.view(); // the author named as the settlement system is
    std::string author;
    for (const auto& tab : model("ED244_V2", 0).tabs)
        for (const auto& g : tab.groups)
            for (const auto& row : g.rows)
                if (row.label == "EDAuthor:")
                    author = row.value;
    EXPECT_EQ(author, r.EDAUTHOR.str() + "  СЭД БР");
    ASSERT_TRUE(rows.count("Идентификаторы исходного ЭПС - OriginalEPD/No:"));
    EXPECT_EQ(rows["Идентификаторы исходного ЭПС - OriginalEPD/No:"]->value,
              std::to_string(r.GORIGINALEPD.EDNO));
    EXPECT_TRUE(rows.count("Идентификаторы исходного ЭСИД InitialED/Author:"));
    for (int mode : {0, 2}) {
        std::set<std::string> answer;
        for (const auto& tab : model("ED244_V2", mode).tabs)
            for (const auto& g : tab.groups)
                if (g.title == "Ответ:")
                    for (const auto& b : g.buttons)
                        answer.insert(b.text + "|" + b.hint);
        EXPECT_EQ(answer, (std::set<std::string>{"Ответ:|Просмотр ответа сервера СВК",
                                                 "...|Просмотр прохождения ЭД"}))
            << mode;
    }

    // The plain answer: code "02" shows the payee's INN, account and name only.
    gED244 p;
    p.EDNO = 12;
    p.EDDATE = u.LDATE;
    p.EDAUTHOR = "4525000000";
    p.EDDEFINEANSWERCODE = "02";
    p.GEDDEFINEANSWERINFO.PAYEEINN = "7700000002";
    p.GEDDEFINEANSWERINFO.PURPOSE = "не показывается";
    EdFrameModel plain;
    struct Catch : EdFrameWindows {
        EdFrameModel* out;
        int viewFrame(const EdFrameModel& mm) override {
            *out = mm;
            return 0;
        }
    } c;
    c.out = &plain;
    EdFrameWindows* before = EdFrameWindows::bind(&c);
    edRegistry().find("ED244")->view(u, &p, 0);
    EdFrameWindows::bind(before);
    std::vector<std::string> shown;
    for (const auto& tab : plain.tabs)
        for (const auto& g : tab.groups)
            for (const auto& row : g.rows)
                if (g.title == "Получатель" || row.label == "Назначение платежа:")
                    shown.push_back(row.label + "=" + row.value);
    EXPECT_EQ(shown, (std::vector<std::string>{"ИНН=7700000002", "Счет=", "Наименование="}));
    bool history = false;
    for (const auto& tab : plain.tabs)
        for (const auto& g : tab.groups)
            for (const auto& b : g.buttons)
                history = history || b.text == "...";
    EXPECT_TRUE(history);
    EXPECT_TRUE(hasButton(plain, "Список"));
}

// The free texts of the notices stand in boxes of several lines, their line breaks kept.
TEST_F(ServiceWindows, FreeTextsShowTheirLines) {
    const struct {
        const char* type;
        const char* field;
        const char* label;
    } texts[] = {
        {"ED330", "CORRECTIONDESCRIPTION", ""}, {"ED208", "ANNOTATION", "Annotation:"},
        {"ED274", "ANNOTATION", "Annotation:"}, {"ED209", "ANNOTATION", "Annotation:"},
        {"ED214", "VIOLATION", "Violation:"},
    };
    int seen = 0;
    for (const auto& c : texts) {
        SCOPED_TRACE(c.type);
        EdDayList* l = u.PQ(c.type);
        if (!l || l->records() == 0)
            continue;
        ++seen;
        const EdType* t = edRegistry().find(c.type);
        ASSERT_TRUE(edSetValue(*t->table, l->at(1), c.field, "Первая строка\r\nВторая строка"));
        const EdFrameModel m = model(c.type, 0);
        EdFrameWindow w(m);
        w.show();
        bool shown = false;
        for (QPlainTextEdit* e : w.findChildren<QPlainTextEdit*>())
            shown = shown || (e->isReadOnly() && e->toPlainText() == qs("Первая строка\nВторая строка"));
        EXPECT_TRUE(shown);
    }
    EXPECT_GE(seen, 3);
}

// "SigValue" stands in the windows of ED201, ED205 and the types the bank sends only; the
// directory, the participant request, the schedule notices and the package have none.
TEST_F(ServiceWindows, OnlyTheNoticesWithACodeViewShowSigValue) {
    int checked = 0;
    for (const char* type : {"ED201", "ED205", "ED206", "ED207", "ED208", "ED209", "ED211",
                             "ED213", "ED215", "ED217", "ED219", "ED220", "ED221", "ED222",
                             "ED240", "ED241", "ED273", "ED274", "ED275", "ED276", "ED330",
                             "ED333", "ED373", "ED374"}) {
        EdDayList* l = u.PQ(type);
        if (!l || l->records() == 0)
            continue;
        const EdType* t = edRegistry().find(type);
        ASSERT_NE(t, nullptr);
        if (!edSigValue(*t, l->at(1)))
            continue; // the record keeps no code at all
        ++checked;
        const std::string_view n = type;
        const bool shows = n == "ED201" || n == "ED205" || n == "ED240" || n == "ED274" ||
                           n == "ED275" || n == "ED276";
        EXPECT_EQ(model(type, 0).hasSig, shows) << type;
    }
    EXPECT_GT(checked, 8);
}

// The message-information request shows the time range it asks about, in its own group, and
// the run number it carries.
TEST_F(ServiceWindows, Ed240ShowsItsTimeRangeAndSession) {
    const EdFrameModel m = model("ED240", 0);
    std::map<std::string, std::string> range;
    bool session = false;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups) {
            if (g.title == "Диапазон времени, в который сообщения были получены из АС ППС/"
                           "отправлены в АС ППС.")
                for (const auto& r : g.rows)
                    range[r.label] = r.value;
            for (const auto& r : g.rows)
                session |= r.label == "SessionID:";
        }
    EXPECT_EQ(range["Начало диапазона времени:"], "2026-03-05T06:00:00Z");
    EXPECT_EQ(range["Конец диапазона времени:"], "2026-03-05T09:30:00Z");
    EXPECT_TRUE(session);
}

// The ED243 windows: another participant's request offers "Ответить" and "Клиенту" (the
// clarification hook, kind 5 or 2, with the bank's code and the record), "в АБС" and "Список"
// (at the author's BIC); the bank's own request neither answers nor goes to the client; the
// details whose presence bit is off are greyed; the sending view offers none of them.
TEST_F(ServiceWindows, Ed243WindowsAnswerHandOverAndGreyWhatIsAbsent) {
    struct Host : UfebsHooks {
        int kind = 0;
        std::string code;
        int abs(int k, void* block) override {
            kind = k;
            code = static_cast<const char*>(block) + 4;
            return 0;
        }
        int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
        int mbkED501(const std::vector<void*>&) override { return 0; }
        int mbkED243(const std::vector<void*>&) override { return 0; }
    };
    struct Pickers : WorkplacePickerWindows {
        std::string bic;
        int receiverED374(cUFEBC&, const Queue<tqReceiverRow>&, ReceiverSearch,
                          std::string&) override {
            return 0;
        }
        int ed501Contacts(cUFEBC&, std::string_view b) override {
            bic = b;
            return 0;
        }
        int armNumbers(cUFEBC&) override { return 0; }
        int exportToFile(cUFEBC&, std::string_view, std::string_view) override { return 0; }
    } pickers;
    struct Answers : Ed244Windows {
        int opened = 0;
        gEDRef initial;
        int answerWindow(cUFEBC&, int, tqED244Answer& a) override {
            ++opened;
            initial = a.GINITIALED;
            return 0;
        }
    } answers;
    auto host = std::make_shared<Host>();
    auto hooksBefore = registerUfebsHooks(host);
    test::BoundWindows boundPickers(&WorkplacePickerWindows::bind,
                                    static_cast<WorkplacePickerWindows*>(&pickers));
    test::BoundWindows boundAnswers(&Ed244Windows::bind, static_cast<Ed244Windows*>(&answers));
    auto press = [](const EdFrameModel& m, const std::string& text) {
        for (const auto& b : m.buttons)
            if (b.text == text) {
                b.run();
                return true;
            }
        return false;
    };
    // The bank's own request: no answer, no hand-over to the client; "Список" at the payment's
    // author's BIC when the request is the bank's own.
    gED243_v2& q = u.PQof<gED243_v2>("ED243_V2")->front();
    q.GORIGINALEPD.EDAUTHOR = "4525111000";
    EdFrameModel own = model("ED243_V2", 0);
    EXPECT_FALSE(hasButton(own, "Ответить"));
    EXPECT_FALSE(hasButton(own, "Клиенту"));
    EXPECT_TRUE(press(own, "Список"));
    EXPECT_EQ(pickers.bic, "044525111");
    // Another participant's request.
    q.EDAUTHOR = "4525111000";
    q.GEDDEFINEREQUESTINFO.F = 2 | 16; // only the number and the sum
    EdFrameModel m = model("ED243_V2", 0);
    for (const char* b : {"Ответить", "Клиенту", "в АБС", "Список", "Печать"})
        EXPECT_TRUE(hasButton(m, b)) << b;
    int greyed = 0;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            for (const auto& r : g.rows) {
                if (r.label == "Номер р/д" || r.label == "Сумма") {
                    EXPECT_FALSE(r.off) << r.label;
                }
                if (r.label == "Счет Плательщика:" || r.label == "Дата выписки р/д") {
                    EXPECT_TRUE(r.off) << r.label;
                }
                greyed += r.off;
            }
    EXPECT_EQ(greyed, 6);
    EdFrameWindow w(m);
    w.show();
    shot(&w, "h75_ed243v2_from_other");
    u.SZCODE = "4525999000";
    EXPECT_TRUE(press(m, "Клиенту"));
    EXPECT_EQ(host->kind, 5);
    EXPECT_EQ(host->code, "4525999000");
    EXPECT_TRUE(press(m, "Список"));
    EXPECT_EQ(pickers.bic, "044525111");
    EXPECT_TRUE(press(m, "Ответить"));
    EXPECT_EQ(answers.opened, 1);
    EXPECT_EQ(answers.initial.EDNO, q.EDNO);
    EXPECT_EQ(answers.initial.EDAUTHOR.str(), "4525111000");
    // The view-only workplace does not answer; the sending view shows the print, the hand-over
    // and the bank list disabled, each saying why, and neither the answer nor the client's
    // request.
    u.FVIEWMODE = 1;
    EXPECT_FALSE(hasButton(model("ED243_V2", 0), "Ответить"));
    EXPECT_TRUE(hasButton(model("ED243_V2", 0), "Клиенту"));
    u.FVIEWMODE = 0;
    EdFrameModel send = model("ED243_V2", 2);
    EXPECT_FALSE(hasButton(send, "Ответить"));
    EXPECT_FALSE(hasButton(send, "Клиенту"));
    for (const char* b : {"в АБС", "Список", "Печать"}) {
        const auto it = std::find_if(send.buttons.begin(), send.buttons.end(),
                                     [b](const EdFrameButton& x) { return x.text == b; });
        ASSERT_NE(it, send.buttons.end()) << b;
        EXPECT_FALSE(it->off.empty()) << b;
    }
    EdFrameWindow sw(send);
    QPushButton* print = sw.findButton("Печать");
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(print->toolTip().isEmpty());
    registerUfebsHooks(hooksBefore);
}

// "в АБС" of the participants directory hands over its file, its kind, the loaded day, its
// offices with their participants and the day's participants; a host without the procedure
// is told apart from no host.
TEST_F(ServiceWindows, Ed374HandOverCarriesTheDayAndBothLists) {
    struct Host : UfebsHooks {
        bool withAbs = true;
        int command = 0, fileId = 0, code = 0, date = 0;
        std::size_t offices = 0, customers = 0;
        int abs(int c, void* block) override {
            struct B {
                int32_t fileId, code, date;
                const void* offices;
                const void* customers;
            };
            const B& b = *static_cast<const B*>(block);
            command = c;
            fileId = b.fileId;
            code = b.code;
            date = b.date;
            offices = static_cast<const std::vector<tqTUInfo>*>(b.offices)->size();
            customers = static_cast<const Queue<tqCustomerInfo>*>(b.customers)->records();
            return 0;
        }
        int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
        int mbkED501(const std::vector<void*>&) override { return 0; }
        int mbkED243(const std::vector<void*>&) override { return 0; }
        bool provides(Proc p) const override { return p != Proc::Abs || withAbs; }
    };
    auto host = std::make_shared<Host>();
    auto before = registerUfebsHooks(host);
    const gED374& d = u.PQof<gED374>("ED374")->front();
    EdFrameModel m = model("ED374", 0);
    bool pressed = false;
    for (const auto& b : m.buttons)
        if (b.text == "в АБС") {
            b.run();
            pressed = true;
        }
    ASSERT_TRUE(pressed);
    EXPECT_EQ(host->command, 374);
    EXPECT_EQ(host->fileId, d.GFILEPOS.ID);
    EXPECT_EQ(host->code, 1);
    EXPECT_EQ(host->date, u.LDATE);
    // The offices of every directory of the day, not only of this one.
    std::size_t offices = 0;
    for (const gED374& e : *u.PQof<gED374>("ED374"))
        offices += e.PQTUINFO.size();
    EXPECT_EQ(host->offices, offices);
    EXPECT_GT(offices, d.PQTUINFO.size());
    EXPECT_EQ(host->customers, workplaceLists(u).PQCUSTOMERINFO.records());
    // A further directory adds its own, from either window's button and from the workplace's
    // hand-over (operation 4).
    const std::size_t one = d.PQTUINFO.size();
    gED374 second = d; // copied before the list grows under `d`
    second.EDNO += 1;
    u.PQof<gED374>("ED374")->push_back(second);
    for (const auto& b : model("ED374", 0).buttons)
        if (b.text == "в АБС")
            b.run();
    EXPECT_EQ(host->offices, offices + one);
    host->offices = 0;
    EXPECT_EQ(EdNoRegistry::mABS_UnloadED374(u, 1, 2), 0);
    EXPECT_EQ(host->command, 4);
    EXPECT_EQ(host->offices, offices + one);
    host->withAbs = false;
    host->command = 0;
    ui.on("", "Не задана функция для запуска", BtnOk, 1);
    for (const auto& b : m.buttons)
        if (b.text == "в АБС")
            b.run();
    EXPECT_EQ(host->command, 0);
    registerUfebsHooks(before);
}

// The ED274's InitialED: with "Загружать опердень" clear, "Просмотр" shows the day's ED273 of
// that InitialED listing the payments every ED274 of the same InitialED answers (and no other);
// an InitialED no row of "На оплату" names goes to the view by reference, which finds nothing.
TEST_F(ServiceWindows, Ed274InitialEdShowsItsPackageWithTheAnsweredPayments) {
    EdDayList* l = u.PQ("ED274");
    ASSERT_TRUE(l && l->records() == 1);
    const gED274 first = *static_cast<const gED274*>(l->at(1));
    ASSERT_EQ(first.GINITIALED.EDNO, 273);
    // A second answer to the same package, for another payment; a third for another package.
    gED274 second = first;
    second.EDNO += 1;
    second.GEDREFID.EDNO = 301;
    second.GED11_ = tqED1__{};
    l->add(&second);
    gED274 third = first;
    third.EDNO += 2;
    third.GEDREFID.EDNO = 302;
    third.GINITIALED.EDNO = 999;
    third.GED11_ = tqED1__{};
    l->add(&third);
    ASSERT_EQ(edTree(u).mFillList113_114(), 0);

    EdFrameModel m = model("ED274", 0);
    const EdFrameGroup* initial = nullptr;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            if (g.title == "Идентификаторы исходного запроса ЭСИД - InitialED")
                initial = &g;
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->check, "Загружать опердень");
    EXPECT_EQ(initial->checkHint,
              "Если надо, то загружать день,\r\nа не брать из кэша\r\nТолько, если надо печатать "
              "документ");
    ASSERT_TRUE(initial->checked);
    EXPECT_FALSE(*initial->checked);
    ASSERT_EQ(initial->buttons.size(), 1u);
    EXPECT_EQ(initial->buttons[0].hint, "Просмотр ED273 - исходного пакета");
    {
        EdFrameWindow w(m);
        w.show();
        shot(&w, "h75b_ed274_initialed");
        // The window's check box drives the state the button reads.
        QCheckBox* box = nullptr;
        for (QCheckBox* c : w.findChildren<QCheckBox*>())
            if (c->text() == qs("Загружать опердень"))
                box = c;
        ASSERT_NE(box, nullptr);
        box->setChecked(true);
        EXPECT_TRUE(*initial->checked);
        box->setChecked(false);
        EXPECT_FALSE(*initial->checked);
    }

    struct Catch : EdFrameWindows {
        std::vector<EdFrameModel> seen;
        int viewFrame(const EdFrameModel& mm) override {
            seen.push_back(mm);
            return 0;
        }
    } c;
    EdFrameWindows* before = EdFrameWindows::bind(&c);
    initial->buttons[0].run();
    EdFrameWindows::bind(before);
    ASSERT_EQ(c.seen.size(), 1u);
    const EdFrameModel& pkg = c.seen[0];
    EXPECT_EQ(pkg.title, "Просмотр ED273");
    const EdFrameGroup* pays = nullptr;
    for (const auto& tab : pkg.tabs)
        for (const auto& g : tab.groups)
            if (!g.list.heads.empty())
                pays = &g;
    ASSERT_NE(pays, nullptr);
    // Largest first: the ED114 of 300.00 and the ED113 of 500.00 the two ED274 answer.
    ASSERT_EQ(pays->list.rows.size(), 2u);
    EXPECT_EQ(pays->list.rows[0][0], "113");
    EXPECT_EQ(pays->list.rows[0][1], "301");
    EXPECT_EQ(pays->list.rows[1][0], "114");
    EXPECT_EQ(pays->list.rows[1][1], "303");
    const std::vector<tqED1__> rows = svcInitialED274Rows(u, first);
    ASSERT_EQ(rows.size(), 2u);
    for (const tqED1__& e : rows) {
        EXPECT_EQ(e.SZPARENT_EDTYPE.str(), "ED273");
        EXPECT_EQ(e.GPARENT_REF.EDNO, 273);
        EXPECT_EQ(e.GPARENT_REF.EDAUTHOR.view(), first.GINITIALED.EDAUTHOR.view());
    }
    {
        EdFrameWindow w(pkg);
        w.show();
        shot(&w, "h75b_ed273_of_ed274");
    }

    // The third lists its own package's payment only.
    const std::vector<tqED1__> own = svcInitialED274Rows(u, third);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].EDNO, 302);
    // No row names a stray InitialED: the view by reference is asked and finds nothing.
    gED274 stray = first;
    stray.GINITIALED.EDNO = 998;
    EXPECT_TRUE(svcInitialED274Rows(u, stray).empty());
    c.seen.clear();
    before = EdFrameWindows::bind(&c);
    svcViewInitialED274(u, stray, false);
    // An InitialED without a number shows nothing at all.
    gED274 none = first;
    none.GINITIALED = gEDRef{};
    EXPECT_EQ(svcViewInitialED274(u, none, false), 0);
    EdFrameWindows::bind(before);
    EXPECT_TRUE(c.seen.empty());
}

TEST_F(ServiceWindows, CreationDialogsTakeWhatTheOperatorChose) {
    SvcCodes codes = {{"4", "Частичный"}, {"8", "Принято"}};
    gED274 r;
    r.EDNO = 5;
    r.EDDATE = u.LDATE;
    r.INFOCODE = "4";
    r.ANNOTATION = "Старая";
    Ed274Dialog d(u, r, codes);
    d.show();
    shot(&d, "create_ed274");
    d.codes()->setCurrentIndex(1);
    // The message requires its annotation, and one longer than the record holds would be cut:
    // refused with the field named, the dialog open on what was typed.
    const struct {
        std::string typed;
        const char* said;
    } wrong[] = {
        {"", "Annotation: поле должно быть заполнено||Подробности: gED274.Annotation пусто"},
        {"  \n\t ", "Annotation: поле должно быть заполнено||Подробности: gED274.Annotation пусто"},
        {std::string(r.ANNOTATION.capacity, 'x'), "Annotation: не более"},
    };
    for (const auto& c : wrong) {
        d.annotation()->setPlainText(qs(c.typed));
        const std::size_t boxes = ui.boxes().size();
        d.create();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << c.typed;
        EXPECT_EQ(ui.boxes().back().caption, "Создание ED274");
        EXPECT_NE(ui.boxes().back().text.find(c.said), std::string::npos)
            << ui.boxes().back().text;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(fromQs(d.annotation()->toPlainText()), c.typed);
        EXPECT_EQ(r.ANNOTATION.str(), "Старая");
    }
    // The references without a number say there is nothing to show.
    for (const char* b : {"Просмотр ЭПС", "Просмотр Запроса"}) {
        const std::size_t boxes = ui.boxes().size();
        for (QPushButton* p : d.findChildren<QPushButton*>())
            if (fromQs(p->text()) == b)
                p->click();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << b;
        EXPECT_NE(ui.boxes().back().text.find("показывать нечего"), std::string::npos);
    }
    d.annotation()->setPlainText(qs("Принято к исполнению"));
    d.create();
    EXPECT_EQ(r.INFOCODE.str(), "8");
    EXPECT_EQ(r.ANNOTATION.str(), "Принято к исполнению");
    // EDNo stays within the numbers set for the messages to the territorial office.
    u.LMINEDNO_TU = 100;
    u.LMAXEDNO_TU = 199;
    r.EDNO = 150;
    Ed274Dialog ranged(u, r, codes);
    QSpinBox* no = ranged.findChild<QSpinBox*>();
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->minimum(), 100);
    EXPECT_EQ(no->maximum(), 199);
    EXPECT_EQ(no->value(), 150);
}

// "Создание ED243 v2": a BIC typed as receiver becomes its UIS and names the payment's author;
// the code shows its page; the check boxes decide which details go; Enter marks a field row;
// a number the day holds keeps the dialog open.
// "Создать" of ED214 refuses an amount or a participant's code typed wrong, with the field and
// the rule, before anything is taken into the message (a wrong amount went out as 0 before).
TEST_F(ServiceWindows, Ed214CreationRefusesAnAmountOrCodeTypedWrong) {
    edsum sum;
    sum.v = 0;
    ED214Form f = ed214Form(u, u.SZCODE.view(), u.LDATE, sum, 0);
    ASSERT_TRUE(f.rec);
    Ed214CreateWindow w(u, f);
    const std::string sumBefore = edValueText(*f.rec.type->table, f.rec.rec.get(), "SUMPT");
    const struct {
        const char* member;
        const char* typed;
        const char* said;
    } wrong[] = {
        {"SUMPT", "12a", "Сумма, предъявленная к акцепту: сумма - не более 18 цифр"},
        {"ACPTSUM", "-5", "Сумма акцепта: сумма"},
        {"EDRECEIVER", "45830O1999", "EDReceiver: УИС - 10 цифр"},
        {"GINITIALED/EDAUTHOR", "458300199", "ED213 EDAuthor: УИС - 10 цифр"},
        {"GINITIALED/EDDATE", "2026-02-30",
         "ED213 EDDate: дата в виде гггг-мм-дд, такая, что есть в календаре. Введено "
         "\"2026-02-30\""},
        {"EDDATE", "2026-13-01", "EDDate: дата в виде гггг-мм-дд"},
    };
    for (const auto& c : wrong) {
        QLineEdit* e = w.entryOf(c.member);
        ASSERT_NE(e, nullptr) << c.member;
        const QString was = e->text();
        e->setText(qs(c.typed));
        const std::size_t boxes = ui.boxes().size();
        EXPECT_EQ(w.create(), 0) << c.member;
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << c.member;
        EXPECT_NE(ui.boxes().back().text.find(c.said), std::string::npos) << ui.boxes().back().text;
        EXPECT_EQ(edValueText(*f.rec.type->table, f.rec.rec.get(), "SUMPT"), sumBefore);
        e->setText(was);
    }
    // Right values are taken, the amount in kopecks.
    w.entryOf("SUMPT")->setText(QStringLiteral("12345,50"));
    w.entryOf("EDRECEIVER")->setText(QStringLiteral("4583001999"));
    w.create();
    EXPECT_EQ(edValueText(*f.rec.type->table, f.rec.rec.get(), "SUMPT"), "1234550");
    EXPECT_EQ(edValueText(*f.rec.type->table, f.rec.rec.get(), "EDRECEIVER"), "4583001999");
}

TEST_F(ServiceWindows, Ed243v2DialogFollowsItsChecksCodesAndReceiver) {
    gED243_v2 from;
    from.GORIGINALEPD.EDNO = 301;
    from.GORIGINALEPD.EDDATE = u.LDATE;
    from.GORIGINALEPD.EDAUTHOR = "4525000000";
    from.GEDDEFINEREQUESTINFO.ACCDOCNO = "55";
    from.GEDDEFINEREQUESTINFO.SUM.v = 12345;
    Ed243v2Form f(
        u, &from,
        {{"05", "Подтвердите наименование"}, {"08", "Подтвердите поля"}, {"12", "Реестр"}});
    // The request's payment is of the day: its numbers fill the field list, nothing marked.
    ASSERT_GE(f.REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.size(), 2u);
    EXPECT_EQ(f.REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST[0].FIELDNO.str(), "60 - ИНН Плательщика");
    EXPECT_TRUE(f.CHECK[Ed243v2Form::AccDocNo]);
    EXPECT_TRUE(f.CHECK[Ed243v2Form::Sum]);
    EXPECT_FALSE(f.CHECK[Ed243v2Form::PayerName]);
    Ed243v2Dialog d(f);
    d.show();
    EXPECT_FALSE(d.detail(Ed243v2Form::PayerName)->isEnabled());
    EXPECT_TRUE(d.detail(Ed243v2Form::Text)->isEnabled());
    EXPECT_EQ(d.codes()->currentRow(), -1);
    d.receiver()->setText(qs("044525999"));
    emit d.receiver()->editingFinished();
    EXPECT_EQ(f.REC.EDRECEIVER.str(), "4525999000");
    EXPECT_EQ(f.REC.GORIGINALEPD.EDAUTHOR.str(), "4525999000");
    d.codes()->selectRow(1);
    EXPECT_TRUE(d.pages()->isTabVisible(1));
    EXPECT_FALSE(d.pages()->isTabVisible(2));
    emit d.fields()->cellActivated(0, 0);
    EXPECT_EQ(d.fields()->item(0, 0)->text(), qs("*"));
    shot(&d, "create_ed243v2");
    // A ticked detail typed wrong is refused with its rule and the request keeps what it had.
    const struct {
        Ed243v2Form::Detail detail;
        const char* typed;
        const char* said;
    } wrong[] = {
        {Ed243v2Form::AccDocDate, "05.03.2026", "Дата выписки р/д: дата в виде гггг-мм-дд"},
        {Ed243v2Form::PayerAcc, "40702810X00000000001", "Счет Плательщика: номер счета - 20 цифр"},
        {Ed243v2Form::Sum, "123.456", "Сумма: сумма - не более 18 цифр, из них не более 2"},
    };
    for (const auto& c : wrong) {
        d.check(c.detail)->setChecked(true);
        const QString was = d.detail(c.detail)->text();
        d.detail(c.detail)->setText(qs(c.typed));
        const std::size_t boxes = ui.boxes().size();
        d.create();
        ASSERT_EQ(ui.boxes().size(), boxes + 1) << c.typed;
        EXPECT_NE(ui.boxes().back().text.find(c.said), std::string::npos) << ui.boxes().back().text;
        EXPECT_NE(d.result(), 1) << c.typed;
        EXPECT_EQ(f.REC.GEDDEFINEREQUESTINFO.SUM.v, 12345) << c.typed;
        d.detail(c.detail)->setText(was);
        d.check(c.detail)->setChecked(false);
    }
    d.check(Ed243v2Form::AccDocNo)->setChecked(true);
    d.check(Ed243v2Form::Sum)->setChecked(false);
    EXPECT_FALSE(d.detail(Ed243v2Form::Sum)->isEnabled());
    d.create();
    const gEDDefineRequestInfo_v2& q = f.REC.GEDDEFINEREQUESTINFO;
    EXPECT_EQ(q.F, 2 | 256);
    EXPECT_EQ(q.ACCDOCNO.str(), "55");
    EXPECT_EQ(q.SUM.v, 0);
    EXPECT_EQ(f.REC.EDDEFINEREQUESTCODE.str(), "08");
    EXPECT_EQ(q.PQEDFIELDLIST[0].M.str(), "*");
    // Code 12 shows the register page; code 05 attaches no list, marks notwithstanding.
    d.codes()->selectRow(2);
    EXPECT_FALSE(d.pages()->isTabVisible(1));
    EXPECT_TRUE(d.pages()->isTabVisible(2));
    d.codes()->selectRow(0);
    d.create();
    EXPECT_TRUE(f.REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.empty());
    EXPECT_EQ(f.REC.GEDDEFINEREQUESTINFO.F & 256, 0);
    // A number the day holds for the bank is refused and the dialog stays.
    const tqEDDay* taken = nullptr;
    for (const tqEDDay* r : u.PQED->ordered())
        if (r->EDAUTHOR.view() == u.SZCODE.view().substr(0, 10) && r->EDDATE == u.LDATE)
            taken = r;
    if (taken) {
        d.show();
        f.REC.EDNO = taken->EDNO;
        d.refresh();
        ui.clear();
        d.create();
        ASSERT_FALSE(ui.boxes().empty());
        EXPECT_EQ(ui.boxes().back().text,
                  "ED с номерм " + std::to_string(taken->EDNO) + " уже существует");
        EXPECT_TRUE(d.isVisible());
    }
}

std::string pdfText(const report::Report& r, const std::filesystem::path& pdf, int page = 0) {
    if (!kit::savePdf(r, pdf.string()))
        return "(no pdf)";
    std::vector<std::string> args = {"pdftotext", "-layout"};
    if (page) {
        args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    }
    args.insert(args.end(), {pdf.string(), "-"});
    const auto res = test::run(args);
    return utf8ToCp1251(res.out);
}

// The first-format request: its request code picks the one tab shown (none for 01, the
// payment's details for 03 and 06, the field mask for 08, none for a code of no list), and
// "Печать" prints the band that code names with the passage; the payment no day holds is said.
TEST_F(ServiceWindows, PlainRequestShowsTheTabOfItsCodeAndPrintsIt) {
    gED243 r;
    r.EDNO = 77;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = "4525000000";
    r.GORIGINALEPD.EDNO = 999;
    r.GORIGINALEPD.EDDATE = u.LDATE;
    r.GORIGINALEPD.EDAUTHOR = "4525000000";
    r.GEDDEFINEREQUESTINFO.ACCDOCNO = "555";
    r.GEDDEFINEREQUESTINFO.ACC = "40702810000000000001";
    r.GEDDEFINEREQUESTINFO.NAME = "Получатель Н";
    r.GEDDEFINEREQUESTINFO.SUM.v = 12345;
    r.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK.FIELD61 = "1";
    r.GEDDEFINEREQUESTINFO.GFIELDQUERYMASK.FIELD110 = "1";
    const EdType* t = edRegistry().find("ED243");
    ASSERT_NE(t, nullptr);
    auto view = [&](const char* code) {
        r.EDDEFINEREQUESTCODE = code;
        return test::caughtFrame(u, *t, &r);
    };
    const struct {
        const char* code;
        const char* tab; // "" none
    } cases[] = {{"01", ""},
                 {"03", "Отсутствие дубликата"},
                 {"06", "Отсутствие дубликата"},
                 {"08", "Значение полей"},
                 {"99", ""}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        const EdFrameModel m = view(k.code);
        std::vector<std::string> titles;
        for (std::size_t i = 1; i < m.tabs.size(); ++i)
            titles.push_back(m.tabs[i].title);
        if (*k.tab)
            EXPECT_EQ(titles, std::vector<std::string>{k.tab});
        else
            EXPECT_TRUE(titles.empty());
        EXPECT_TRUE(hasButton(m, "Печать"));
        EXPECT_TRUE(hasButton(m, "Список"));
        EdFrameWindow w(m);
        w.show();
        shot(&w, std::string("h75b_ed243_code") + k.code);
        EXPECT_EQ(w.findChild<QTabWidget*>() != nullptr, *k.tab != 0);
    }
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    r.EDDEFINEREQUESTCODE = "03";
    const std::string p03 = pdfText(svcPrintED243Pages(u, r), dir / "ed243_03.pdf");
    for (const char* want : {"SVK.ED243", "Номер ЭД:", "77", "Код запроса:", "03",
                             "Реквизиты ЭПС, поясняющие запрос:", "Номер расчетного документа:",
                             "555", "123.45", "40702810000000000001", "Наименование получателя",
                             "Получатель Н", "Идентификаторы исходного ЭПС", "999"})
        EXPECT_NE(p03.find(want), std::string::npos) << want << "\n" << p03;
    r.EDDEFINEREQUESTCODE = "08";
    const std::string p08 = pdfText(svcPrintED243Pages(u, r), dir / "ed243_08.pdf");
    EXPECT_NE(p08.find("ИНН Получателя"), std::string::npos) << p08;
    EXPECT_NE(p08.find("Тип налогового платежа"), std::string::npos) << p08;
    EXPECT_EQ(p08.find("ИНН Плательщика"), std::string::npos) << p08;
    EXPECT_EQ(p08.find("Номер расчетного документа:"), std::string::npos) << p08;
    r.EDDEFINEREQUESTCODE = "01";
    const std::string p01 = pdfText(svcPrintED243Pages(u, r), dir / "ed243_01.pdf");
    EXPECT_EQ(p01.find("Реквизиты ЭПС, поясняющие запрос:"), std::string::npos) << p01;
    // The payment of number 999 is in no day: the print goes on after saying so.
    int said = 0;
    for (const test::Box& b : ui.boxes())
        said += b.text.ends_with("|pgED1 &= NULL");
    EXPECT_EQ(said, 3) << ui.transcript();
}

TEST_F(ServiceWindows, PrintsReadBackFromPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    auto* l273 = u.PQof<gED273>("ED273");
    ASSERT_TRUE(l273 && !l273->empty());
    const std::string t273 = pdfText(svcPrintED273Pages(u, (*l273)[0]), dir / "ed273.pdf");
    EXPECT_NE(t273.find("Количество: 3"), std::string::npos) << t273;
    EXPECT_NE(t273.find("Сумма 1500.00"), std::string::npos) << t273;
    auto* l219 = u.PQof<gED219>("ED219");
    ASSERT_TRUE(l219 && !l219->empty());
    const report::Report rep = svcPrint0401318Pages(u, (*l219)[0]);
    const std::string p1 = pdfText(rep, dir / "r1.pdf", 1);
    const std::string p2 = pdfText(rep, dir / "r2.pdf", 2);
    EXPECT_NE(p1.find("Ведомость 0401318"), std::string::npos) << p1;
    EXPECT_EQ(p1.find("0401319"), std::string::npos) << p1;
    EXPECT_NE(p2.find("Счет 0401319"), std::string::npos) << p2;
}

// A payment chosen for a request prefills it: the receiver (the payee's bank for the bank's own
// payment), the details with their boxes ticked when filled, the field list with the tax
// fields for a payment order, nothing marked.
TEST_F(ServiceWindows, Ed243v2RequestIsPrefilledFromThePaymentChosen) {
    Ed243v2Form f(u, nullptr, {});
    tqED1__ own;
    own.ED_TYPE = 101;
    own.EDNO = 9;
    own.EDDATE = u.LDATE;
    own.EDAUTHOR = u.SZCODE.view().substr(0, 10);
    own.PAYEEBANKBIC = "044525225";
    own.ACCDOCNO = 77;
    own.SUM.v = 100000;
    own.PAYERINN = "7700000001";
    own.PAYERPERSONALACC = "40702810000000000001";
    own.SZBUFFER = edRegistry().make("ED101");
    ASSERT_TRUE(edSetValue(own.SZBUFFER, "GDI/CBC", "18210102010011000110"));
    f.prefill(own);
    EXPECT_EQ(f.REC.EDRECEIVER.str(), "4525225000");
    const auto& list = f.REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST;
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].FIELDNO.str(), "60 - ИНН Плательщика");
    EXPECT_EQ(list[0].FFIELDVALUE.str(), "*");
    EXPECT_EQ(list[1].FFIELDVALUE.str(), "");
    EXPECT_EQ(list[3].FIELDNO.str(), "104 - Код бюджетной классификации");
    EXPECT_EQ(list[3].FIELDVALUE.str(), "18210102010011000110");
    for (const tqEDFieldList& r : list)
        EXPECT_EQ(r.M.str(), "");
    EXPECT_TRUE(f.CHECK[Ed243v2Form::AccDocNo]);
    EXPECT_TRUE(f.CHECK[Ed243v2Form::Sum]);
    EXPECT_TRUE(f.CHECK[Ed243v2Form::PayerAcc]);
    EXPECT_FALSE(f.CHECK[Ed243v2Form::PayeeAcc]);
    EXPECT_FALSE(f.CHECK[Ed243v2Form::AccDocDate]);
    // Another bank's payment request: asked of its author, the two numbers only.
    tqED1__ other = own;
    other.ED_TYPE = 103;
    other.EDAUTHOR = "4525000000";
    other.SZBUFFER = edRegistry().make("ED103");
    f.prefill(other);
    EXPECT_EQ(f.REC.EDRECEIVER.str(), "4525000000");
    EXPECT_EQ(f.REC.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.size(), 2u);
}

// The participant directory's tree: every column, the codes with the texts of their lists.
TEST_F(ServiceWindows, ParticipantTreeShowsEveryColumnWithItsCodeTexts) {
    const EdFrameModel m = model("ED374", 0);
    const EdFrameList* tree = nullptr;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            if (!g.list.heads.empty() && g.list.heads[0] == "ТУ")
                tree = &g.list;
    ASSERT_TRUE(tree);
    auto column = [&](const std::string& head, int nth = 0) -> std::size_t {
        for (std::size_t i = 0; i < tree->heads.size(); ++i)
            if (tree->heads[i] == head && nth-- == 0)
                return i;
        ADD_FAILURE() << head;
        return 0;
    };
    for (const char* h : {"БИК ОС", "Головной", "Вид регистрации", "Дата рег", "Дата иск",
                          "Дата снят", "Причина введения огр", "Направление ЭПС", "SWIFTMode",
                          "LimitedMode", "ID_Parent", "ID", "ID_File", "Описание"})
        column(h);
    const std::vector<std::string>* participant = nullptr;
    for (const auto& r : tree->rows)
        if (r.size() > column("БИК КО") && r[column("БИК КО")] == "044525111")
            participant = &r;
    ASSERT_TRUE(participant);
    const auto& p = *participant;
    EXPECT_EQ(p[column("Участие / Категория уч-ка")], "АУР");
    EXPECT_EQ(p[column("Участия в ин.плат.системе") - 1], "1");
    EXPECT_EQ(p[column("Участия в ин.плат.системе")],
              "Является участником расчетов в иностранной платежной системе");
    EXPECT_EQ(p[column("SWIFTMode") - 1], "2");
    EXPECT_EQ(p[column("SWIFTMode")], "Не участник SWIFT");
    EXPECT_EQ(p[column("CrossPayments") - 1], "1");
    EXPECT_EQ(p[column("CrossPayments")], "");
    EXPECT_EQ(p[column("Вид Ограничения участия")], "Полное ограничение");
    EXPECT_EQ(p[column("ID_Parent")], "1");
    EXPECT_EQ(p[column("ID")], "1");
}

// The directory is a tree: each office a top node shown collapsed, its participants under it
// and each participant's BIC and account rows under the participant; a window opens with the
// offices closed and shows the participants when an office is opened.
TEST_F(ServiceWindows, ParticipantTreeNestsOfficesParticipantsAndTheirRows) {
    const EdFrameModel m = model("ED374", 0);
    const gED374& d = u.PQof<gED374>("ED374")->front();
    const EdFrameList* tree = nullptr;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            if (!g.list.heads.empty() && g.list.heads[0] == "ТУ")
                tree = &g.list;
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->levels.size(), tree->rows.size());
    std::size_t offices = 0, participants = 0, below = 0;
    for (int l : tree->levels) {
        offices += l == -1;
        participants += l == 2;
        below += l == 3;
    }
    ASSERT_FALSE(d.PQTUINFO.empty());
    EXPECT_EQ(offices, d.PQTUINFO.size());
    std::size_t wantParticipants = 0, wantBelow = 0;
    for (const tqTUInfo& o : d.PQTUINFO)
        for (const tqCustomerInfo& c : o.CUSTOMERS) {
            ++wantParticipants;
            wantBelow += c.BICS.size() + c.ACCS.size() + c.ACCBRFS.size();
        }
    EXPECT_EQ(participants, wantParticipants);
    EXPECT_EQ(below, wantBelow);
    EXPECT_GT(below, 0u);
    EXPECT_EQ(tree->levels.front(), -1);
    // The node texts stand without indentation: the tree shows the depth.
    EXPECT_EQ(tree->rows[1][0].rfind(" ", 0), std::string::npos);

    EdFrameWindow w(m);
    w.show();
    QTreeWidget* t = w.findChild<QTreeWidget*>();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(t->topLevelItemCount()), offices);
    QTreeWidgetItem* office = t->topLevelItem(0);
    EXPECT_FALSE(office->isExpanded());
    EXPECT_EQ(office->text(0), qs(tree->rows[0][0]));
    ASSERT_GT(office->childCount(), 0);
    QTreeWidgetItem* withRows = nullptr;
    for (int i = 0; i < office->childCount(); ++i)
        if (office->child(i)->childCount() > 0)
            withRows = office->child(i);
    ASSERT_NE(withRows, nullptr);
    EXPECT_TRUE(withRows->isExpanded());
    EXPECT_EQ(withRows->child(0)->childCount(), 0);
    shot(&w, "h75b_ed374_tree_collapsed");
    office->setExpanded(true);
    shot(&w, "h75b_ed374_tree_open");
}

// The clarification prints: their heads and the details their presence bits name; the payment
// asked about on its paper form when the day holds it, and the request's word on a payment it
// has no form for or does not find.
TEST_F(ServiceWindows, ClarificationPrintsCarryTheirPaymentForm) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    auto* l244 = u.PQof<gED244_v2>("ED244_V2");
    auto* l243 = u.PQof<gED243_v2>("ED243_V2");
    ASSERT_TRUE(l244 && !l244->empty() && l243 && !l243->empty());
    // The answer holds only its purpose and its field list: only they are printed.
    const gED244_v2 answer = (*l244)[0];
    EXPECT_EQ(answer.GEDDEFINEANSWERINFO.F, 4096 | 32768);
    // Without the payment in the day the request says so and prints the rest.
    ui.clear();
    const std::string noPay = pdfText(svcPrintED243v2Pages(u, (*l243)[0]), dir / "q0.pdf");
    EXPECT_NE(noPay.find("SVK.ED243"), std::string::npos) << noPay;
    EXPECT_NE(noPay.find("Реквизиты ЭПС, поясняющие запрос:"), std::string::npos) << noPay;
    EXPECT_NE(noPay.find("Номер реквизита (поля)"), std::string::npos) << noPay;
    bool told = false;
    for (const auto& b : ui.boxes())
        told |= b.text.ends_with("|pgED1 &= NULL");
    EXPECT_TRUE(told);

    // The payment 55 of the other bank: an order, then a request, then a payment order of a
    // part of an earlier order (it has no receipt date; it names the part it pays).
    const std::filesystem::path folder = dir / "vp2603" / "05";
    auto payment = [&](const char* tag, const char* kind, const char* extra = "") {
        const bool partial = std::string_view(tag) == "ED105";
        test::writeFile(
            folder / "ED1XX_55.xml",
            std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><") + tag + extra +
                " xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"55\" EDDate=\"2026-03-05\" "
                "EDAuthor=\"4525000000\" EDReceiver=\"4525999000\"" +
                (partial ? "" : " ReceiptDate=\"2026-03-05\"") +
                " Sum=\"15000\" TransKind=\"" + kind +
                "\" PaytKind=\"4\" Priority=\"5\" SystemCode=\"02\"><AccDoc AccDocNo=\"55\" "
                "AccDocDate=\"2026-03-05\"/><Payer PersonalAcc=\"40702810000000000001\" "
                "INN=\"7700000001\"><Name>Плательщик</Name><Bank BIC=\"044525000\" "
                "CorrespAcc=\"30101810000000000000\"/></Payer><Payee "
                "PersonalAcc=\"40702810900000000002\" INN=\"7700000002\"><Name>Получатель</Name>"
                "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payee>"
                "<Purpose>Оплата 55</Purpose>" +
                (partial ? "<PartialPayt PaytNo=\"1\" TransKind=\"01\" SumResidualPayt=\"5000\">"
                           "<AccDoc AccDocNo=\"50\" AccDocDate=\"2026-03-04\"/></PartialPayt>"
                         : "") +
                "</" + tag + ">");
        ASSERT_EQ(DayBase(u).mLoadDay(dateFromYmd(2026, 3, 5)), 0);
    };
    payment("ED101", "01");
    const std::string p244 = pdfText(
        svcPrintED244Pages(u, *edRegistry().find("ED244_V2"), &(*u.PQof<gED244_v2>("ED244_V2"))[0]),
        dir / "a.pdf");
    for (const char* want : {"SVK.ED244", "Код ответа:", "Назначение платежа:", "За \"товар\"",
                             "Исходный ЭПС:", "ПЛАТЕЖНОЕ ПОРУЧЕНИЕ", "Оплата 55"})
        EXPECT_NE(p244.find(want), std::string::npos) << want << "\n" << p244;
    // Bits not set print nothing: no amount, no payer's account line.
    EXPECT_EQ(p244.find("Счет плательщика:"), std::string::npos) << p244;
    const std::string q101 =
        pdfText(svcPrintED243v2Pages(u, (*u.PQof<gED243_v2>("ED243_V2"))[0]), dir / "q1.pdf");
    EXPECT_NE(q101.find("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ"), std::string::npos) << q101;
    payment("ED103", "02",
            " MaturityDate=\"2026-03-10\" ChargeOffDate=\"2026-03-06\" PaytCondition=\"1\""
            " AcptTerm=\"5\" DocDispatchDate=\"2026-03-04\"");
    const std::string q103 =
        pdfText(svcPrintED243v2Pages(u, (*u.PQof<gED243_v2>("ED243_V2"))[0]), dir / "q3.pdf");
    EXPECT_NE(q103.find("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ"), std::string::npos) << q103;
    // The request's form: the end of the acceptance term, the charge-off, its terms.
    for (const char* want : {"Оконч. срока акцепта", "10.03.2026", "Списано со сч. плат.",
                             "06.03.2026", "Условия оплаты", "Срок для оплаты",
                             "Дата отсылки (вручения)", "04.03.2026"})
        EXPECT_NE(q103.find(want), std::string::npos) << want << "\n" << q103;
    payment("ED105", "16");
    ui.clear();
    const report::Report q105 = svcPrintED243v2Pages(u, (*u.PQof<gED243_v2>("ED243_V2"))[0]);
    told = false;
    for (const auto& b : ui.boxes())
        told |= b.text == "Внимание! ED105 не печатаются здесь|Обратитесь разработчику!";
    EXPECT_TRUE(told);
    EXPECT_EQ(pdfText(q105, dir / "q5.pdf").find("ПЛАТЕЖНЫЙ ОРДЕР"), std::string::npos);
}

// The field numbers of a clarification are named from the one table of payment fields, in the
// window and in the print: numbers beyond the tax fields too, and 105 as the OKATO code.
TEST_F(ServiceWindows, ClarificationFieldNumbersAreNamedFromThePaymentFieldTable) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    gED243_v2 r = (*u.PQof<gED243_v2>("ED243_V2"))[0];
    r.GEDDEFINEREQUESTINFO.F |= 256;
    r.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.clear();
    for (const char* no : {"16", "24", "105", "240"}) {
        tqEDFieldList f;
        f.FIELDNO = no;
        f.FIELDVALUE = std::string("значение ") + no;
        r.GEDDEFINEREQUESTINFO.PQEDFIELDLIST.push_back(f);
    }
    const std::string text = pdfText(svcPrintED243v2Pages(u, r), dir / "fields.pdf");
    for (const char* want : {"16 Наименование получателя", "24 Назначение платежа",
                             "105 Код ОКАТО", "240 Признак системы обработки"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    EXPECT_EQ(text.find("ОКТМО"), std::string::npos) << text;
}

// The answer of the plain format prints the band of its answer code only: code "07" without a
// payee prints the purpose alone after the heading; a code without a band prints no heading.
TEST_F(ServiceWindows, PlainAnswerPrintsTheBandOfItsCode) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    gED244 r;
    r.EDNO = 12;
    r.EDDATE = u.LDATE;
    r.EDAUTHOR = "4525000000";
    r.EDDEFINEREQUESTCODE = "07";
    r.EDDEFINEANSWERCODE = "07";
    r.GEDDEFINEANSWERINFO.PURPOSE = "Оплата по счету 7";
    r.GEDDEFINEANSWERINFO.PAYERLONGNAME = "Плательщик без полосы";
    const EdType& t = *edRegistry().find("ED244");
    const std::string p07 = pdfText(svcPrintED244Pages(u, t, &r), dir / "p07.pdf");
    EXPECT_NE(p07.find("Реквизиты ЭПС, поясняющие ответ:"), std::string::npos) << p07;
    EXPECT_NE(p07.find("Назначение платежа: Оплата по счету 7"), std::string::npos) << p07;
    EXPECT_EQ(p07.find("Плательщик без полосы"), std::string::npos) << p07;
    r.EDDEFINEANSWERCODE = "99";
    const std::string p99 = pdfText(svcPrintED244Pages(u, t, &r), dir / "p99.pdf");
    EXPECT_EQ(p99.find("Реквизиты ЭПС, поясняющие ответ:"), std::string::npos) << p99;
    EXPECT_NE(p99.find("SVK.ED244"), std::string::npos) << p99;
}

// Code "08" prints the answer's tax fields as one text.
TEST(ClarificationPrint, PlainAnswerCodeEightJoinsTheFilledTaxFields) {
    gAccDocAddInfo x;
    x.PAYERINN = "7700000001";
    x.CBC = "18210102010011000110";
    EXPECT_EQ(svcAccDocAddInfoText(x),
              "ИНН плательщика: 7700000001 Код бюджетной классификации: 18210102010011000110 ");
    EXPECT_EQ(svcAccDocAddInfoText(gAccDocAddInfo{}), "");
}

} // namespace
} // namespace tq

