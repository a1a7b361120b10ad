// The workplace's day entries without windows: "НОП 2 АБС" grouping and its checks, the code
// picker's list and choice, the address sets through a transport client, the contour switch's
// kinds and the report 0401318 split.
#include "support/scripted_ui.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/address_sets.h"
#include "ufebs/workplace/code_picker.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/nop_files.h"
#include "ufebs/workplace/workplace_day_actions.h"
#include "ufebs/workplace/workplace_windows.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Runs the day entries directly on hand-built data and compares the rows, codes and strings they
// hand back. Tree rows are made by a small builder whose defaults suit group and session rows, and
// a queue position counts from 1, so the numbers passed to the grouping are row positions.
// Scripted objects stand where a window, a message box or the transport client would answer, and
// they record what they were given. The code picker reaches its window through a process-wide
// binding and the address sets reach their client through a pointer in the day object, so those
// tests undo the link before they end.
tqURow row(int level, int session, int f1 = 0, int f2 = 0, int64_t kopecks = 0,
           const char* client = "") {
    tqURow r;
    r.LEVEL = level;
    r.LSESSIONID = session;
    r.ID_FILE1 = f1;
    r.ID_FILE2 = f2;
    r.RSUM.v = kopecks;
    r.SZNAMECLIENT = client;
    return r;
}

// Rows belong to the session row above them, so the order of the add calls is part of the data.
// Session 8 is the one the grouping accepts; the tests use session 5 and the group row to be
// refused.
struct NopDay {
    cUFEBC u;
    Queue<tqURow> tree;
    NopDay() {
        u.mInit();
        // Only the first element spells out std::pair: it fixes the element type, and the bare
        // braces after it convert to that type.
        for (auto [id, name] : {std::pair{7, "ed101_a.xml"},
                                {9, "ed206_a.xml"},
                                {11, "ed101_b.xml"},
                                {12, "ed206_b.xml"}}) {
            tqDayFile f;
            f.ID = id;
            f.SZFN = name;
            f.SZFILE = std::string("/day/") + name;
            u.PQFILES->add(f);
        }
        tree.add(row(1, 0));                      // 1 group
        tree.add(row(-2, 8));                     // 2 НОП session
        tree.add(row(3, 8, 11, 12, 500, "Бета")); // 3
        tree.add(row(3, 8, 7, 9, 1025, "Альфа")); // 4
        tree.add(row(3, 8, 7, 9, 50, "Гамма"));   // 5
        tree.add(row(-2, 5));                     // 6 another session
        tree.add(row(3, 5, 7, 9, 100));           // 7
        // Has session 8 and the pair (7, 9), yet follows the row of session 5, so it must stay out
        // of the group of rows 4 and 5: with its 100 kopecks the sum would be 1175, not 1075.
        tree.add(row(3, 8, 7, 9, 100));           // 8 a НОП document under session 5
    }
};

// A row of the incoming helpers' layout goes into the tree's and back with every column it
// carries: the styles by position, the packet's key, texts at their widths.
TEST(TreeRowCopy, EveryColumnGoesOverAndBack) {
    // Each number and each text set here differs from the others of its kind, so two columns
    // swapped in the copy cannot go unnoticed.
    tqTreeRow t;
    t.STR = "Поступило";
    t.LEVEL = -2;
    t.ULEVEL = 3;
    for (int i = 0; i < 8; ++i)
        t.LSTYLE[i] = 10 + i;
    t.SZSYSTEMCODE = "Ноп";
    t.LDATE = 80000;
    t.RSUM.v = 123456;
    t.SZACCCLIENT = "40702810900000000002";
    t.SZNAMECLIENT = "Клиент";
    t.SZNAMECA = "Контрагент";
    t.SZDEST = "Назначение";
    t.SZTRIP = "Рейс 2";
    t.EDNO = 501;
    t.EDDATE = 80001;
    t.EDAUTHOR = "4525999000";
    t.DC = 2;
    t.LSESSIONID = 4;
    t.EDTYPE = 101;
    t.EDPTR = 7;
    t.STAT = 5;
    t.SZBICCA = "044525111";
    t.SZCORRCA = "30101810000000000111";
    t.SZACCCA = "40702810000000000001";
    t.GPEPD_REF.EDNO = 9;
    t.GPEPD_REF.EDDATE = 80002;
    t.GPEPD_REF.EDAUTHOR = "4525000000";
    t.ERRORDIAGNOSTIC = "Ошибка";
    t.SYSTEMCODE = "01";
    t.NDOC = "1234";
    t.OCH = "5";

    const tqURow r = uRowOf(t);
    // The tree row has eight separate style fields where the source has an array; gathering them
    // in order lets one loop check that index i lands in field i + 1.
    const int32_t styles[8] = {r.LSTYLE1, r.LSTYLE2, r.LSTYLE3, r.LSTYLE4,
                               r.LSTYLE5, r.LSTYLE6, r.LSTYLE7, r.LSTYLE8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(styles[i], 10 + i) << i;
    // The nested packet reference is flattened into three PEPD columns on the way over, and the
    // way back has to rebuild it.
    EXPECT_EQ(r.PEPD_EDNO, 9);
    EXPECT_EQ(r.PEPD_EDDATE, 80002);
    EXPECT_EQ(r.PEPD_EDAUTHOR.view(), "4525000000");
    EXPECT_EQ(r.RSUM.v, 123456);
    EXPECT_EQ(r.STR.view(), "Поступило");
    EXPECT_EQ(r.ID_FILE1, 0); // the tree's own columns stay empty

    Queue<tqURow> q;
    q.add(r);
    const std::vector<tqTreeRow> back = printRowsOf(q);
    // Stops the test here if the count is wrong, since the next line refers to the first element.
    // This is a vector, so its first row is 0, unlike the queue's 1.
    ASSERT_EQ(back.size(), 1u);
    const tqTreeRow& b = back[0];
    // This list and the one for numbers decide what the round trip covers: a column added to the
    // row type is checked only once it is filled above and named in one of them.
    auto texts = [](const tqTreeRow& x) {
        return std::vector<std::string>{x.STR.str(),
                                        x.SZSYSTEMCODE.str(),
                                        x.SZACCCLIENT.str(),
                                        x.SZNAMECLIENT.str(),
                                        x.SZNAMECA.str(),
                                        x.SZDEST.str(),
                                        x.SZTRIP.str(),
                                        x.EDAUTHOR.str(),
                                        x.SZBICCA.str(),
                                        x.SZCORRCA.str(),
                                        x.SZACCCA.str(),
                                        x.GPEPD_REF.EDAUTHOR.str(),
                                        x.ERRORDIAGNOSTIC.str(),
                                        x.SYSTEMCODE.str(),
                                        x.NDOC.str(),
                                        x.OCH.str()};
    };
    auto numbers = [](const tqTreeRow& x) {
        std::vector<int64_t> v{
            x.LEVEL,      x.ULEVEL, x.LDATE, x.RSUM.v, x.EDNO,           x.EDDATE,          x.DC,
            x.LSESSIONID, x.EDTYPE, x.EDPTR, x.STAT,   x.GPEPD_REF.EDNO, x.GPEPD_REF.EDDATE};
        v.insert(v.end(), std::begin(x.LSTYLE), std::end(x.LSTYLE));
        return v;
    };
    EXPECT_EQ(texts(b), texts(t));
    EXPECT_EQ(numbers(b), numbers(t));
}

TEST(NopFiles, DocumentsOfASessionGroupByTheirPairOfFiles) {
    NopDay d;
    Queue<tqNopFileRow> out;
    // Starting from a document row is enough: the build takes in the whole session around row 4,
    // including row 3 above it.
    ASSERT_EQ(NopFiles::build(d.u, d.tree, 4, out), NopFiles::Built);
    ASSERT_EQ(out.records(), 5u);
    // Pair (7, 9): one group row with both documents' sum, then its documents in tree order.
    EXPECT_EQ(out[1].LLEVEL, 1);
    EXPECT_EQ(out[1].SZSTR.view(), "ed101_a.xml");
    EXPECT_EQ(out[1].SZDESC.view(), "ed206_a.xml");
    EXPECT_EQ(out[1].SZFILE1.view(), "/day/ed101_a.xml");
    EXPECT_EQ(out[1].SZFILE2.view(), "/day/ed206_a.xml");
    // 1025 + 50 kopecks from rows 4 and 5. Row 7 has the same pair of files but belongs to session
    // 5 and adds nothing.
    EXPECT_EQ(out[1].RSUM.v, 1075);
    EXPECT_EQ(out[2].SZSTR.view(), "Альфа");
    // A document row keeps its position in the source tree, so the caller can get from the grouped
    // list back to the original row.
    EXPECT_EQ(out[2].RECPTR, 4);
    EXPECT_EQ(out[3].SZSTR.view(), "Гамма");
    EXPECT_TRUE(out[3].SZFILE1.empty());
    // Pair (11, 12) after it.
    EXPECT_EQ(out[4].ID_FILE1, 11);
    // This pair is met first in the tree, at row 3, but is listed second, so the groups do not
    // follow the order of the tree.
    EXPECT_EQ(out[4].RSUM.v, 500);
    EXPECT_EQ(out[5].RECPTR, 3);
}

TEST(NopFiles, OnlyRowsAndSessionsOfTheНОПSession) {
    NopDay d;
    Queue<tqNopFileRow> out;
    // Row 7 is a document of session 5, row 1 a group without a session, and 0 lies before the
    // first position; all three get the same refusal.
    EXPECT_EQ(NopFiles::build(d.u, d.tree, 7, out), NopFiles::NotNop);
    EXPECT_EQ(NopFiles::build(d.u, d.tree, 1, out), NopFiles::NotNop);
    EXPECT_EQ(NopFiles::build(d.u, d.tree, 0, out), NopFiles::NotNop);
    // The row itself has session 8, but the session row above it has 5, which gives a result of
    // its own.
    EXPECT_EQ(NopFiles::build(d.u, d.tree, 8, out), NopFiles::SessionNotNop);
    // A document with no session row anywhere above it.
    Queue<tqURow> bare;
    bare.add(row(3, 8, 7, 9, 1));
    EXPECT_EQ(NopFiles::build(d.u, bare, 1, out), NopFiles::NoSession);
    EXPECT_TRUE(out.empty());
}

struct PickWindows : WorkplaceWindows {
    int mainWindow(cUFEBC&, int) override { return 0; }
    int historyWindow(cUFEBC&, const gEDRef&, Queue<tqEDLog>&) override { return 0; }
    int maskCheckWindow(cUFEBC&, MaskCheck&) override { return 0; }
    // Keeps a copy of the list and the preselected position, then returns the scripted answer: a
    // row position from 1, or 0 for leaving without a choice.
    std::size_t selectCodeWindow(cUFEBC&, Queue<tqListCode>& rows, std::size_t current) override {
        shown = rows;
        opened = current;
        return answer;
    }
    Queue<tqListCode> shown;
    std::size_t opened = 0, answer = 0;
};

TEST(CodePicker, OpensOnTheListsRowsAndHandsBackTheChosenCode) {
    cUFEBC u;
    u.mInit();
    u.PQLISTCODE->free();
    for (auto [type, code] :
         {std::pair{"ResultCode", "3"}, {"Other", "1"}, {"ResultCode", "1"}, {"ResultCode", "22"}})
        u.PQLISTCODE->add({type, code, "текст", ""});
    PickWindows w;
    // The bind call returns the windows bound until now, kept so that they can be put back at the
    // end.
    WorkplaceWindows* before = WorkplaceWindows::bind(&w);
    std::string code = "22";
    w.answer = 1;
    EXPECT_EQ(CodePicker::mSelectCode(u, "ResultCode", code, 31), 1);
    ASSERT_EQ(w.shown.records(), 3u);
    // The entries were added as 3, 1, 22 and are shown as 1, 22, 3: codes are ordered as text, and
    // the entry of the other type is dropped.
    EXPECT_EQ(w.shown[1].SZCODE.view(), "1");
    EXPECT_EQ(w.shown[3].SZCODE.view(), "3");
    EXPECT_EQ(w.opened, 2u); // the caller's code is the row selected
    EXPECT_EQ(code, "1");
    // Cut to the caller's size; leaving keeps the caller's code.
    w.answer = 2;
    // Row 2 holds "22", but a size of 2 leaves room for one character besides the terminator, so
    // "2" comes back.
    EXPECT_EQ(CodePicker::mSelectCode(u, "ResultCode", code, 2), 1);
    EXPECT_EQ(code, "2");
    w.answer = 0;
    EXPECT_EQ(CodePicker::mSelectCode(u, "ResultCode", code, 31), 0);
    EXPECT_EQ(code, "2");
    EXPECT_EQ(CodePicker::mSelectCode(u, "Empty", code, 31), 0);
    // The previous call left three rows here, so an empty list shows that the window was opened
    // even with nothing to choose from.
    EXPECT_TRUE(w.shown.empty());
    // The bound object is local to this test, so the binding must not outlive it.
    WorkplaceWindows::bind(before);
}

// A client that keeps the sets as the transport-server client does: a blank value written
// leaves the stored one.
struct SetsClient : IsvkFacade {
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 0; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int sedAddress(std::vector<std::string>& out) override {
        out = sed;
        return 1;
    }
    int setSedAddress(const std::vector<std::string>& v) override { return put(sed, v); }
    int cosAddress(std::vector<std::string>& out) override {
        out = cos;
        return 1;
    }
    int setCosAddress(const std::vector<std::string>& v) override { return put(cos, v); }
    // Copies position by position up to the shorter length: extra values are ignored, the stored
    // set never grows, and the result is 1 even if nothing changed.
    static int put(std::vector<std::string>& to, const std::vector<std::string>& v) {
        for (std::size_t i = 0; i < v.size() && i < to.size(); ++i)
            if (!v[i].empty())
                to[i] = v[i];
        return 1;
    }
    std::vector<std::string> sed{"01", "02", "4583001999", "1.2.643"};
    // The order is the contract with the address fields: position 4 is the SWIFT code and position
    // 6 the last test address, as the checks after saving rely on.
    std::vector<std::string> cos{"11", "12", "4583001998", "1.2.3", "CBRFRUMMXXX", "21", "22"};
};

TEST(AddressSets, TheClientsSetsFillTheirFieldsAndGoBack) {
    cUFEBC u;
    SetsClient c;
    u.PCISVK = &c;
    tqCosAddress a;
    EXPECT_EQ(AddressSets::mGetCOS(u, a), 1);
    EXPECT_EQ(a.SZCOS_NATO.view(), "11");
    EXPECT_EQ(a.SZCOS_NATO_TEST.view(), "12");
    EXPECT_EQ(a.SZCOS_UIS.view(), "4583001998");
    EXPECT_EQ(a.SZCOS_OID.view(), "1.2.3");
    EXPECT_EQ(a.SZCOS_SWIFT.view(), "CBRFRUMMXXX");
    EXPECT_EQ(a.SZCOS_NAFROM.view(), "21");
    EXPECT_EQ(a.SZCOS_NAFROM_TEST.view(), "22");
    a.SZCOS_SWIFT = "SABRRUMMXXX";
    a.SZCOS_NAFROM_TEST = "33";
    EXPECT_EQ(AddressSets::mSetCOS(u, a), 1);
    EXPECT_EQ(c.cos[4], "SABRRUMMXXX");
    EXPECT_EQ(c.cos[6], "33");
    std::string swift;
    EXPECT_EQ(AddressSets::mGetCOS_SWIFTBIC(u, swift), 1);
    EXPECT_EQ(swift, "SABRRUMMXXX");
    tqSedAddress s;
    EXPECT_EQ(AddressSets::mSEDSetLoad(u, s), 1);
    EXPECT_EQ(s.NA.view(), "01");
    EXPECT_EQ(s.NA_TEST.view(), "02");
    EXPECT_EQ(s.UIS.view(), "4583001999");
    s.OID = "9.9";
    EXPECT_EQ(AddressSets::mSEDSetSave(u, s), 1);
    EXPECT_EQ(c.sed[3], "9.9");
    // The client is declared after the day object and so is destroyed first; clearing the pointer
    // keeps the day object from holding a dead address.
    u.PCISVK = nullptr;
}

TEST(AddressSets, WithoutAClientReadingSaysSoAndSavingDoesNothing) {
    test::ScriptedUi ui;
    // Each read says in Russian what the missing client keeps, its own text after the details.
    ui.on("Настройка СПФС", "Адреса обмена с ЦОС хранит клиент", BtnOk, 1);
    ui.on("Настройка СЭД", "Адреса обмена с СЭД хранит клиент", BtnOk, 1);
    cUFEBC u;
    u.PCISVK = nullptr;
    tqCosAddress a;
    EXPECT_EQ(AddressSets::mGetCOS(u, a), -1);
    EXPECT_EQ(AddressSets::mSetCOS(u, a), -1);
    tqSedAddress s;
    EXPECT_EQ(AddressSets::mSEDSetLoad(u, s), -1);
    EXPECT_EQ(AddressSets::mSEDSetSave(u, s), -1);
    // Four calls but two boxes: the reads report the missing client, while the saves only return
    // -1.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[0].text.find("||Подробности: pcISVK is null"), std::string::npos);
    EXPECT_TRUE(a.SZCOS_UIS.empty());
}

TEST(ContourSwitch, TheTestContourTakesTransportThreeAndTheWayBackRestoresAll) {
    cUFEBC u;
    u.SZTRS_APP = "0";
    u.SZCBR_APP = "2";
    u.ID_CERT = 7;
    // The switch reads this flag to learn the direction, so it is set before the call. Going on
    // puts the current kinds and certificate aside.
    u.FSVK_TEST = 1;
    switchContourKinds(u);
    EXPECT_EQ(u.SZTRS_APP.view(), "3");
    EXPECT_EQ(u.ID_CERT, 0);
    // Restoring brings back the saved "2", so a change made on the test contour is lost.
    u.SZCBR_APP = "0"; // changed while on the test contour
    u.FSVK_TEST = 0;
    switchContourKinds(u);
    EXPECT_EQ(u.SZTRS_APP.view(), "0");
    EXPECT_EQ(u.SZCBR_APP.view(), "2");
    EXPECT_EQ(u.ID_CERT, 7);
    // Switching off again changes nothing.
    u.SZTRS_APP = "3";
    // The saved "0" was used up by the first way back; if it were applied again, the "3" would be
    // overwritten.
    switchContourKinds(u);
    EXPECT_EQ(u.SZTRS_APP.view(), "3");
}

TEST(Report318, TheTextSplitsAtTheLastLineBreakBeforeTheInvoice) {
    // The cut falls just after the last line feed before 0401319, so "\r\n" stays whole in the
    // first part. With no line feed before the number everything goes to the second part, and with
    // no such number everything stays in the first. In each case the two parts joined give the
    // text again.
    struct Case {
        const char* text;
        const char* first;
        const char* second;
    } cases[] = {
        {"Ведомость\nстрока\nСчет 0401319\nитог\n", "Ведомость\nстрока\n", "Счет 0401319\nитог\n"},
        {"Форма 0401319\nитог", "", "Форма 0401319\nитог"},
        {"Ведомость 0401318\nбез счета", "Ведомость 0401318\nбез счета", ""},
        {"а\r\nб 0401319", "а\r\n", "б 0401319"},
    };
    for (const Case& c : cases) {
        std::string first, second;
        svcSplit0401318(c.text, first, second);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

} // namespace
} // namespace tq
