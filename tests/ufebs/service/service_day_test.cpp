// The service messages in a business day made by the Python generator: what each reader takes,
// what each loader adds to the day's lists (each row with its own message), the answers linked
// to the requests, the clarification file names, the answers and creations the operator starts
// (read back, checked by xmllint, and linked after a reload), and the prints.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/service/ed2xx_list.h"
#include "ufebs/service/svc_ed243_form.h"
#include "ufebs/service/svc_service.h"
#include "ufebs/workplace/day_index.h"
#include "ufebs/workplace/day_tabs.h"
#include "ufebs/workplace/ed_tree.h"
#include "ufebs/workplace/workplace_day.h"
#include "ufebs/workplace/workplace_lists.h"
#include "ufebs/workplace/workplace_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace tq {
namespace {

namespace fsys = std::filesystem;

int32_t kDay() {
    return dateFromYmd(2026, 3, 5);
}

struct Assembled {
    Assembled() { assembleUfebs(); }
};

// The generated day, loaded.
class DayOfService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        ui.allowAll();
        const auto r =
            test::run({"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_service_day.py",
                       dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        load();
    }
    void load() {
        u = std::make_unique<cUFEBC>();
        u->INIFILE = (dir / "zn_UFEBC.ini").string();
        u->mInit();
        u->mReadINI();
        ASSERT_EQ(DayBase(*u).mLoadDay(kDay()), 0);
    }
    void linkAll() {
        for (const char* t : {"ED218", "ED220", "ED240", "ED242", "ED243", "ED243_V2", "ED244",
                              "ED244_V2", "ED273", "ED274", "ED276", "ED373"})
            edRegistry().link(*u, t);
    }
    fsys::path folder() const { return dir / "vp2603" / "05"; }
    template <class T> std::vector<T>& list(const char* type) {
        auto* l = u->PQof<T>(type);
        EXPECT_NE(l, nullptr) << type;
        static std::vector<T> none;
        return l ? *l : none;
    }
    test::ScriptedUi ui;
    test::TempDir dir;
    std::unique_ptr<cUFEBC> u;
};

TEST_F(DayOfService, ReadersAndWhatTheLoadersAdd) {
    // ED217: operations numbered in their own message; each document under its operation.
    auto& c217 = list<gED217>("ED217");
    ASSERT_EQ(c217.size(), 1u);
    const auto credits = svcCreditInfo(*u);
    ASSERT_EQ(credits.size(), 3u);
    EXPECT_EQ(credits[0].ID, 1);
    EXPECT_EQ(credits[1].ID, 2);
    EXPECT_EQ(credits[2].ID, 3);
    EXPECT_EQ(credits[0].CREDITLIMIT.text(), "1500000.00");
    EXPECT_EQ(credits[0].GMSG.EDNO, 1);
    std::vector<std::pair<std::string, int32_t>> docs;
    for (const tqAccDocInfo& d : svcAccDocInfo(*u))
        docs.emplace_back(d.ACCDOCNO.str(), d.ID_CREDITINFO);
    EXPECT_EQ(docs, (std::vector<std::pair<std::string, int32_t>>{
                        {"11", 1}, {"12", 1}, {"21", 2}, {"31", 3}}));

    // ED219: the report's place in its file, and its text read only from inside the file.
    auto& c219 = list<gED219>("ED219");
    ASSERT_EQ(c219.size(), 1u);
    EXPECT_GT(c219[0].P_PTR1, 0);
    const std::string text = svcReportText(*u, c219[0]);
    EXPECT_EQ(text.rfind("Ведомость 0401318\r\nСтрока 00 ", 0), 0u) << text;
    const std::string tail = "Счет 0401319\r\nИтого 10";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    gED219 far = c219[0];
    far.P_PTR2 = 1 << 30;
    EXPECT_EQ(svcReportText(*u, far), "");
    far.P_PTR1 = far.P_PTR2 = 0;
    EXPECT_EQ(svcReportText(*u, far), "");
    EXPECT_EQ(svcReport318(*u).EDNO, 2);

    // ED221: the brief copy has the statement's date.
    auto& c221 = list<gED221>("ED221");
    ASSERT_EQ(c221.size(), 1u);
    ASSERT_EQ(c221[0].PQEDCOPYBRF.size(), 1u);
    EXPECT_EQ(c221[0].PQEDCOPYBRF[0].ABSTRACTDATE, kDay());
    ASSERT_EQ(u->PQEDCOPYBRF->records(), 1u);
    EXPECT_EQ(u->PQEDCOPYBRF->items()[0].GEDPARENTID.EDNO, 4);

    // ED222: kopecks, the session.
    auto& c222 = list<gED222>("ED222");
    ASSERT_EQ(c222.size(), 1u);
    EXPECT_EQ(c222[0].SUM.text(), "1234.56");
    EXPECT_EQ(c222[0].SESSIONID.str(), "2");

    // ED241: two files, each with its own rows.
    const auto req = svcRequisiteList(*u);
    ASSERT_EQ(req.size(), 3u);
    EXPECT_EQ(req[0].GFILEPOS.ID, req[1].GFILEPOS.ID);
    EXPECT_NE(req[0].GFILEPOS.ID, req[2].GFILEPOS.ID);

    // ED374: three messages, identifiers restart in each; the
    // participant list keeps one row per BIC with the later message's values; the stop list.
    auto& c374 = list<gED374>("ED374");
    ASSERT_EQ(c374.size(), 3u);
    for (const tqTUInfo& o : svcTUInfo(*u))
        EXPECT_EQ(o.ID, 1);
    std::vector<int32_t> ids;
    for (const tqCustomerInfo& c : svcCustomerInfo(*u))
        ids.push_back(c.ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 1, 1, 2}));
    std::vector<std::string> bics;
    for (const tqListBESP& b : svcListBESP(*u))
        bics.push_back(b.SZBIC.str());
    EXPECT_EQ(bics, (std::vector<std::string>{"044525111", "044525222", "044525444", "044525555"}));
    // The workplace's lists are the same rows: one record of a participant, filled by the load.
    std::vector<std::string> listed;
    for (const tqListBESP& b : workplaceLists(*u).PQLISTBESP)
        listed.push_back(b.SZBIC.str());
    EXPECT_EQ(listed, bics);
    EXPECT_EQ(workplaceLists(*u).PQCUSTOMERINFO.records(), ids.size());
    const auto& stops = u->PQSTOPBESP->items();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[2].EDNO, 376);
    EXPECT_EQ(stops[2].BIC.str(), "044525555");
    // Entities of a participant's name are decoded once.
    EXPECT_EQ(svcCustomerInfo(*u)[0].NAME.str(), "Банк \"0\"");

    // ED273: the package and its three payments in the information payments' list.
    ASSERT_EQ(list<gED273>("ED273").size(), 1u);
    std::vector<int32_t> types;
    for (const tqED1__& p : *u->PQED11_)
        if (p.SZPARENT_EDTYPE.view() == "ED273") {
            types.push_back(p.ED_TYPE);
            EXPECT_EQ(p.GPARENT_REF.EDNO, 273);
        }
    EXPECT_EQ(types, (std::vector<int32_t>{113, 113, 114}));

    // ED318 and ED319 are filed by their identity; what else they carry is told, not kept.
    EXPECT_EQ(list<gED318>("ED318").size(), 1u);
    EXPECT_EQ(list<gED318>("ED319").size(), 1u);
    bool sigTold = false;
    for (const auto& e : *u->PQXMLERROR)
        sigTold |= e.SZDESC.str().find("ED319") != std::string::npos &&
                   e.SZDESC.str().find("SigValue") != std::string::npos;
    EXPECT_TRUE(sigTold);

    // The clarifications of 2026 are of the second format.
    EXPECT_EQ(list<gED243_v2>("ED243_V2").size(), 1u);
    EXPECT_EQ(list<gED244_v2>("ED244_V2").size(), 1u);
    const auto& f = list<gED243_v2>("ED243_V2")[0].GEDDEFINEREQUESTINFO.PQEDFIELDLIST;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].FIELDNO.str(), "60"); // the bare number: the name is for display only

    // Clearing the day empties the day-wide lists the loaders filled; the workplace's
    // participant lists follow the day's directories when the day lists are refreshed.
    ASSERT_FALSE(u->PQEDCOPYBRF->items().empty());
    ASSERT_FALSE(u->PQSTOPBESP->items().empty());
    DayBase(*u).mClearDay(1);
    EXPECT_TRUE(u->PQEDCOPY->items().empty());
    EXPECT_TRUE(u->PQEDCOPYBRF->items().empty());
    EXPECT_TRUE(u->PQSTOPBESP->items().empty());
    EXPECT_EQ(edRegistry().dayRows(*u, "ED374"), 0);
    EXPECT_EQ(workplaceLists(*u).PQLISTBESP.records(), 0u);
    EXPECT_EQ(workplaceLists(*u).PQCUSTOMERINFO.records(), 0u);
}

TEST_F(DayOfService, EveryRequestGetsItsAnswer) {
    linkAll();
    struct Case {
        const char* type;
        int32_t no;
        int32_t replyType;
        int32_t replyNo;
        const char* annotation;
    };
    // clang-format off
    const Case cases[] = {
        {"ED218", 218, 219, 2, ""},
        {"ED220", 220, 205, 3, ""},
        {"ED240", 240, 241, 250, ""},
        {"ED242", 242, 201, 6, "0021 Отказ"},
        {"ED243_V2", 243, 208, 9, "0002 Нет 2"}, // the later ED208; result 3: code and text
        {"ED373", 373, 374, 374, ""},
        {"ED276", 276, 0, 0, ""},                 // nothing answers it
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const EdType* t = edRegistry().find(c.type);
        ASSERT_NE(t, nullptr);
        EdDayList* l = u->PQ(c.type);
        ASSERT_NE(l, nullptr);
        const void* rec = nullptr;
        for (std::size_t i = 1; i <= l->records(); ++i)
            if (edNo(*t, l->at(i)) == c.no)
                rec = l->at(i);
        ASSERT_NE(rec, nullptr);
        const gReply r = edReplyOf(*t, rec);
        EXPECT_EQ(r.TYPE, c.replyType);
        EXPECT_EQ(r.GEDREF.EDNO, c.replyNo);
        EXPECT_EQ(r.ANNOTATION.str(), c.annotation);
    }
}

// The day's ED2xx list shows the clarification answer's details, never the group's presence
// bits, which no message carries.
TEST_F(DayOfService, TheDayListShowsTheAnswersDetailsNotItsBookkeeping) {
    bool seen = false;
    for (const Ed2xxTab& t : ed2xxTabs(*u)) {
        if (t.type != "ED244_V2")
            continue;
        seen = true;
        EXPECT_NE(std::find(t.heads.begin(), t.heads.end(), "EDDefineAnswerInfo Purpose"),
                  t.heads.end());
        for (const std::string& h : t.heads)
            EXPECT_NE(h.back(), ' ') << h;
        for (const auto& row : t.rows)
            EXPECT_EQ(row.size(), t.heads.size());
    }
    EXPECT_TRUE(seen);
}

TEST_F(DayOfService, ClarificationNamesStayInTheDayFolder) {
    const EdType* t = edRegistry().find("ED244_V2");
    gED244_v2 r = list<gED244_v2>("ED244_V2")[0];
    r.EDAUTHOR = "../x";
    const std::string name = svcClarificationFileName(*u, *t, &r);
    EXPECT_EQ(name, u->SZCURRPATH.str() + "ED244_05_000000244.xml");
    gED244_v2 own = r;
    own.EDAUTHOR = "4525000000";
    EXPECT_EQ(svcClarificationFileName(*u, *t, &own),
              u->SZCURRPATH.str() + "ED244_05_4525000000_000000244.xml");
}

// The silent dispatch of a received ED244 keeps its file in the day; one whose author is no
// UIS is refused and leaves nothing anywhere.
TEST_F(DayOfService, DispatchKeepsAForeignAuthorInTheDay) {
    const fsys::path in = dir / "in";
    fsys::create_directories(in);
    std::string foreign = test::readFile(folder() / "ED244_1.xml");
    foreign.replace(foreign.find("4525111000"), 10, "../x");
    test::writeFile(in / "foreign.xml", foreign);
    test::writeFile(in / "T0.ed", "transport");
    const auto refused = test::tqtool({"ufebs-dispatch", "--ini", (dir / "zn_UFEBC.ini").string(),
                                       "--date", "2026-03-05", "--mode", "3",
                                       (in / "foreign.xml").string(), (in / "T0.ed").string()});
    EXPECT_NE(refused.exitCode, 0) << refused.out;
    EXPECT_FALSE(fsys::exists(folder() / "T0.xml"));
    test::writeFile(in / "decoded.xml", test::readFile(folder() / "ED244_1.xml"));
    test::writeFile(in / "T1.ed", "transport");
    fsys::remove(folder() / "ED244_1.xml");
    const auto r = test::tqtool({"ufebs-dispatch", "--ini", (dir / "zn_UFEBC.ini").string(),
                                 "--date", "2026-03-05", "--mode", "3",
                                 (in / "decoded.xml").string(), (in / "T1.ed").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The file went into the day folder under its transport name, nothing beside the day.
    EXPECT_TRUE(fsys::exists(folder() / "T1.xml")) << r.out;
    for (const auto& e : fsys::recursive_directory_iterator(fsys::path(dir.str())))
        if (e.is_regular_file() && e.path().extension() == ".xml") {
            EXPECT_TRUE(e.path().parent_path() == folder() || e.path().parent_path() == in)
                << e.path();
        }
}

// The operator's answers leave as files that read back equal, pass xmllint, and after a load
// with a status naming them show that answer.
class Scripted : public SvcWindows {
public:
    int answer = 2;
    int pickED276Answer() override { return answer; }
    int editED274(cUFEBC&, gED274& r,
                  const std::vector<std::pair<std::string, std::string>>& codes) override {
        ++edits;
        EXPECT_FALSE(codes.empty());
        if (edits > 3)
            return 0;
        if (edits == 1)
            r.ANNOTATION = ""; // refused, the window stays
        else
            r.ANNOTATION = "Принято к исполнению";
        r.INFOCODE = "8";
        return 1;
    }
    int editED243v2(cUFEBC&, Ed243v2Form& form) override {
        if (++edits > 3)
            return 0;
        gED243_v2& r = form.REC;
        r.EDDEFINEREQUESTCODE = "08";
        // The receiver and the payment asked about, which the schema requires.
        r.EDRECEIVER = "4525000000";
        r.GORIGINALEPD.EDNO = 55;
        r.GORIGINALEPD.EDDATE = kDay();
        r.GORIGINALEPD.EDAUTHOR = "4525000000";
        r.GEDDEFINEREQUESTINFO.ACCDOCNO = "55";
        form.CHECK[Ed243v2Form::AccDocNo] = true;
        tqEDFieldList f;
        f.FIELDNO = "60 - ИНН Плательщика";
        f.FIELDVALUE = "7700000001";
        r.GEDDEFINEREQUESTINFO.PQEDFIELDLIST = {f};
        return 1;
    }
    int edits = 0;
};

std::vector<std::string> gHanded;
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    gHanded.push_back(text);
    return 1;
}

// A notice whose InitialED names an author of fewer than six characters leaves without it.
TEST_F(DayOfService, Ed274WithAShortInitialAuthorLeavesWithoutInitialED) {
    struct Short : Scripted {
        int editED274(cUFEBC&, gED274& r,
                      const std::vector<std::pair<std::string, std::string>>&) override {
            if (++edits > 1)
                return 0;
            r.ANNOTATION = "Принято к исполнению";
            r.GINITIALED.EDAUTHOR = "45250";
            return 1;
        }
    } w;
    SvcWindows* before = SvcWindows::bind(&w);
    EdHandOverFn hand = setEdHandOver(&capture);
    gHanded.clear();
    gEDRef pay;
    pay.EDNO = 301;
    pay.EDDATE = kDay();
    pay.EDAUTHOR = "4525000000";
    EXPECT_NE(svcCreateED274(*u, pay), 0);
    SvcWindows::bind(before);
    setEdHandOver(hand);
    ASSERT_EQ(gHanded.size(), 1u);
    EXPECT_EQ(gHanded[0].find("InitialED"), std::string::npos) << gHanded[0];
    EXPECT_NE(gHanded[0].find("EDRefID"), std::string::npos) << gHanded[0];
}

TEST_F(DayOfService, AnswersAndCreationsLeaveAndComeBackAnswered) {
    Scripted w;
    SvcWindows* before = SvcWindows::bind(&w);
    EdHandOverFn hand = setEdHandOver(&capture);
    gHanded.clear();

    // "ED276 ответ" on the day's ED275, "2 - Безотзывное ЭС".
    const gED275 recall = list<gED275>("ED275")[0];
    EXPECT_NE(svcAnswerED275(*u, recall), 0);
    // "Создание ED274" for the first payment of the day's package.
    gEDRef pay;
    pay.EDNO = 301;
    pay.EDDATE = kDay();
    pay.EDAUTHOR = "4525000000";
    EXPECT_NE(svcCreateED274(*u, pay), 0);
    EXPECT_EQ(w.edits, 2); // the empty annotation was refused once
    // "Создание ED243 v2".
    w.edits = 0;
    EXPECT_NE(svcCreateED243v2(*u, nullptr), 0);
    SvcWindows::bind(before);
    setEdHandOver(hand);
    ASSERT_EQ(gHanded.size(), 3u);

    const char* types[] = {"ED276", "ED274", "ED243_V2"};
    std::vector<int32_t> numbers;
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(types[i]);
        const std::string& text = gHanded[i];
        const fsys::path file = folder() / (std::string("OUT_") + std::to_string(i) + ".xml");
        test::writeFile(file, text);
        if (test::haveProgram("xmllint")) {
            const auto r = test::run({"xmllint", "--noout", file.string()});
            EXPECT_EQ(r.exitCode, 0) << r.err;
        }
        tqXML q;
        ASSERT_GE(u->PCXML->mBuff2XML(q, "t", text, "t.xml"), 0);
        EdAny a = edRegistry().make(types[i]);
        std::size_t pos = 1;
        while (q.has(pos) && q.kind(pos) != XmlKind::Element)
            ++pos;
        ASSERT_EQ(edRegistry().read(*u, a, q, pos, 0), 0);
        std::string again;
        ASSERT_EQ(edRegistry().write(*u, a, again, 0), 1);
        EXPECT_EQ(again, text);
        numbers.push_back(edNo(*a.type, a.rec.get()));
        if (i == 0) {
            const gED276& r = *static_cast<const gED276*>(a.rec.get());
            EXPECT_EQ(r.INFOCODE.str(), "2");
            EXPECT_EQ(r.EDRECEIVER.str(), "4525000000");
            EXPECT_EQ(r.GINITIALED.EDNO, 275);
            EXPECT_EQ(r.GEDREFID.EDNO, 301);
        }
        if (i == 1) {
            const gED274& r = *static_cast<const gED274*>(a.rec.get());
            EXPECT_EQ(r.GINITIALED.EDNO, 273);
            EXPECT_EQ(r.SUMPT.text(), "500.00");
        }
        if (i == 2) {
            // The field's whole label goes, as the dialog shows it.
            EXPECT_NE(text.find("<FieldNo>60 - ИНН Плательщика</FieldNo>"), std::string::npos)
                << text;
        }
    }
    // The statuses of the three, and a reload.
    for (std::size_t i = 0; i < 3; ++i)
        test::writeFile(folder() / ("ED208_S" + std::to_string(i) + ".xml"),
                        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<ED208 "
                        "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" +
                            std::to_string(800 + i) +
                            "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" ResultCode=\"1\">"
                            "<EDRefID EDNo=\"" +
                            std::to_string(numbers[i]) +
                            "\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED208>\n");
    load();
    linkAll();
    auto reply = [&](const char* type, int32_t no) -> gReply {
        if (std::string(type) == "ED276")
            for (const gED276& r : list<gED276>(type))
                if (r.EDNO == no)
                    return r.GREPLY;
        if (std::string(type) == "ED274")
            for (const gED274& r : list<gED274>(type))
                if (r.EDNO == no)
                    return r.GREPLY;
        for (const gED243_v2& r : list<gED243_v2>("ED243_V2"))
            if (r.EDNO == no)
                return r.GREPLY;
        return {};
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(types[i]);
        const gReply r = reply(types[i], numbers[i]);
        EXPECT_EQ(r.TYPE, 208);
        EXPECT_EQ(r.GEDREF.EDNO, static_cast<int32_t>(800 + i));
        std::string accepted;
        u->mGetCodeText("ResultCode", "1", accepted);
        EXPECT_EQ(r.ANNOTATION.str(), "1 " + accepted);
    }
}

// ED318 and ED319 have a file name routine in place of a window: only the silent processing
// (mode 3) files them; ED319 is never looked up by its key.
TEST_F(DayOfService, PayeeOrdersOnlyWorkOutTheirFileName) {
    const EdType* t318 = edRegistry().find("ED318");
    const EdType* t319 = edRegistry().find("ED319");
    ASSERT_TRUE(t318 && t319);
    gED318 r = list<gED318>("ED318")[0];
    r.GFILEPOS.SZFN = "";
    EXPECT_EQ(t318->view(*u, &r, 0), 0);
    EXPECT_TRUE(r.GFILEPOS.SZFN.empty());
    EXPECT_EQ(t318->view(*u, &r, 1), 0);
    EXPECT_EQ(r.GFILEPOS.SZFN.str().rfind(u->SZCURRPATH.str() + "ED318_05_", 0), 0u)
        << r.GFILEPOS.SZFN.str();
    r.GFILEPOS.SZFN = "keep.xml";
    EXPECT_EQ(t318->view(*u, &r, 3), 1);
    EXPECT_EQ(r.GFILEPOS.SZFN.str(), "keep.xml");
    EXPECT_FALSE(static_cast<bool>(t319->viewByRef));
    const gED318 c = list<gED318>("ED319")[0];
    ui.clear();
    u->mViewED_ByRef(c.EDAUTHOR.view(), c.EDDATE, c.EDNO);
    bool told = false;
    for (const auto& b : ui.boxes())
        told |= b.text == "Просмотр ED319 не прописан.||Подробности: mViewED_ByRef";
    EXPECT_TRUE(told);
}

TEST_F(DayOfService, CreationsNeedALoadedDay) {
    Scripted w;
    SvcWindows* before = SvcWindows::bind(&w);
    u->LDATE = 0;
    ui.clear();
    EXPECT_EQ(svcCreateED243v2(*u, nullptr), 1); // after "День не загружен"
    EXPECT_EQ(svcAnswerED275(*u, list<gED275>("ED275")[0]), 0);
    EXPECT_EQ(svcCreateED274(*u, gEDRef{}), 0);
    EXPECT_EQ(w.edits, 0);
    SvcWindows::bind(before);
    int told = 0;
    for (const auto& b : ui.boxes())
        told += b.text == "День не загружен";
    EXPECT_EQ(told, 3);
}

std::vector<std::string> texts(const report::Report& r, std::size_t page) {
    std::vector<std::string> out;
    if (page >= r.pages.size())
        return out;
    for (const auto& item : r.pages[page].items)
        if (const auto* t = std::get_if<report::Text>(&item))
            out.push_back(t->text);
    return out;
}
bool has(const std::vector<std::string>& v, const std::string& part) {
    return std::any_of(v.begin(), v.end(),
                       [&](const std::string& s) { return s.find(part) != std::string::npos; });
}
// The texts of every page.
std::vector<std::string> texts(const report::Report& r) {
    std::vector<std::string> out;
    for (std::size_t p = 0; p < r.pages.size(); ++p)
        for (std::string& t : texts(r, p))
            out.push_back(std::move(t));
    return out;
}

// The clarifications filed into the day carry their direction line and counterpart; the
// prints and the day's request list show them.
TEST_F(DayOfService, ClarificationsCarryTheirDirection) {
    auto nameOf = [&](std::string_view uis) {
        std::string n;
        DayServices::mGetNameByUIS(*u, uis, n);
        return n;
    };
    // The bank's own request goes to its receiver; another bank's answer comes from it.
    const gED243_v2& q = list<gED243_v2>("ED243_V2").at(0);
    EXPECT_EQ(q.SZOPER.str(), "Запрос в");
    EXPECT_EQ(q.SZBANK.str(), nameOf("4525000000"));
    const gED244_v2& a = list<gED244_v2>("ED244_V2").at(0);
    EXPECT_EQ(a.SZOPER.str(), "Ответ из");
    const std::string bank = nameOf("4525111000");
    EXPECT_EQ(a.SZBANK.str(), bank);
    const auto t243 = texts(svcPrintED243v2Pages(*u, q), 0);
    ASSERT_GE(t243.size(), 2u);
    EXPECT_EQ(t243[1], "Запрос в " + q.SZBANK.str());
    const auto t244 = texts(svcPrintED244Pages(*u, *edRegistry().find("ED244_V2"), &a), 0);
    ASSERT_GE(t244.size(), 2u);
    EXPECT_EQ(t244[1], "Ответ из " + bank);
    Queue<tq243_244> rows;
    ASSERT_EQ(DayTabs::mFillList243_244(*u, rows), 2);
    EXPECT_EQ(rows[1].SZTYPE_DESC.str(), "Запрос в");
    EXPECT_EQ(rows[2].SZTYPE_DESC.str(), "Ответ из");
    EXPECT_EQ(rows[2].SZBANK2.str(), bank);
}

TEST_F(DayOfService, Prints) {
    const report::Report p273 = svcPrintED273Pages(*u, list<gED273>("ED273")[0]);
    const auto t = texts(p273, 0);
    EXPECT_TRUE(has(t, "Количество: 3"));
    EXPECT_TRUE(has(t, "Сумма 1500.00"));
    const report::Report p318 = svcPrint0401318Pages(*u, list<gED219>("ED219")[0]);
    ASSERT_EQ(p318.pages.size(), 2u);
    EXPECT_EQ(texts(p318, 1)[0], "Счет 0401319");
    const auto t244 = texts(
        svcPrintED244Pages(*u, *edRegistry().find("ED244_V2"), &list<gED244_v2>("ED244_V2")[0]), 0);
    EXPECT_TRUE(has(t244, "60 ИНН плательщика"));
    EXPECT_TRUE(has(t244, "7700000001"));
    EXPECT_TRUE(has(t244, "За \"товар\""));
    // A plain answer prints its codes with the texts its reader took: none, its lists being
    // the plain format's (the second format's texts mean other things).
    gED244 plain;
    plain.EDNO = 12;
    plain.EDDATE = kDay();
    plain.EDAUTHOR = "4525000000";
    plain.EDDEFINEREQUESTCODE = "07";
    plain.EDDEFINEANSWERCODE = "07";
    const auto tPlain = texts(svcPrintED244Pages(*u, *edRegistry().find("ED244"), &plain), 0);
    std::string v2Text;
    u->mGetCodeText("EDDefineAnswerCode_v2", "07", v2Text);
    ASSERT_FALSE(v2Text.empty());
    EXPECT_FALSE(has(tPlain, v2Text));
    EXPECT_TRUE(has(tPlain, "07"));
    // A recall prints its requirement on the requirement's own form, page after the notice.
    const report::Report p275 = svcPrintED27_Pages(*u, {[] {
        gEDRef k;
        k.EDNO = 275;
        k.EDDATE = kDay();
        k.EDAUTHOR = "4525000000";
        return k;
    }()});
    EXPECT_TRUE(has(texts(p275, 0), "Идентификаторы исходного ЭПС (ED113 или ED114)"));
    ASSERT_GE(p275.pages.size(), 2u);
    const auto form = texts(p275, 1);
    EXPECT_TRUE(has(form, "ПЛАТЕЖНОЕ ТРЕБОВАНИЕ № 301"));
    EXPECT_TRUE(has(form, "0401061"));
    EXPECT_TRUE(has(form, "Первый"));
}

// "На оплату": a recall and a recall result get the payment they concern, from the loaded day or
// through another day's index; what cannot be found is said and its row stays as it was.
TEST_F(DayOfService, RecallRowsGetThePaymentsTheyConcern) {
    auto rowOf = [](Queue<tq113_114>& q, const char* type, int32_t no) -> const tq113_114* {
        for (const tq113_114& r : q)
            if (r.SZTYPE.view() == type && r.EDNO == no)
                return &r;
        return nullptr;
    };
    cED_Tree& tree = edTree(*u);
    tree.mFillList113_114();
    ui.clear();
    ASSERT_EQ(svcLinkED27_ToED11_(*u, tree.PQ113_114), 0);
    const tq113_114* r275 = rowOf(tree.PQ113_114, "275", 275);
    ASSERT_NE(r275, nullptr);
    EXPECT_EQ(r275->EDTYPE, 113);
    EXPECT_EQ(r275->SZPAYER.str(), "Первый");
    EXPECT_EQ(r275->SZPAYEE.str(), "Получатель");
    EXPECT_EQ(r275->SZNOTE.str(), "Требование 301");
    EXPECT_EQ(r275->SUM.v, 50000);
    EXPECT_EQ(r275->ORDER_EDNO, 301);
    EXPECT_EQ(r275->ORDER_EDAUTHOR.str(), "4525000000");
    // The day's result answers a recall (number 9) the day does not hold.
    const tq113_114* r276 = rowOf(tree.PQ113_114, "276", 276);
    ASSERT_NE(r276, nullptr);
    EXPECT_EQ(r276->EDTYPE, 0);
    EXPECT_NE(ui.transcript().find(test::utf8(u8"ED275 не найдено в текущем дне.")),
              std::string::npos)
        << ui.transcript();

    // The next day: two results of that day's recall, a recall of its collection order, and a
    // recall of a payment it never had, each found through the day's index.
    ASSERT_EQ(DayIndex(*u).mSaveDayIndex(), 0);
    cUFEBC next;
    next.INIFILE = u->INIFILE.view();
    next.mInit();
    next.mReadINI();
    next.LDATE = kDay() + 1;
    auto ref = [](int32_t no, int32_t date) {
        gEDRef r;
        r.EDNO = no;
        r.EDDATE = date;
        r.EDAUTHOR = "4525000000";
        return r;
    };
    for (int32_t no : {1, 2}) {
        gED276 a;
        a.EDNO = no;
        a.EDDATE = next.LDATE;
        a.EDAUTHOR = "4525999000";
        a.GINITIALED = ref(275, kDay());
        next.PQof<gED276>("ED276")->push_back(a);
    }
    for (int32_t no : {303, 999}) {
        gED275 c;
        c.EDNO = no + 1000;
        c.EDDATE = next.LDATE;
        c.EDAUTHOR = "4525000000";
        c.GEDREFID = ref(no, kDay());
        next.PQof<gED275>("ED275")->push_back(c);
    }
    cED_Tree& t2 = edTree(next);
    t2.mFillList113_114();
    ui.clear();
    ASSERT_EQ(svcLinkED27_ToED11_(next, t2.PQ113_114), 0);
    for (int32_t no : {1, 2}) {
        const tq113_114* r = rowOf(t2.PQ113_114, "276", no);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->EDTYPE, 113);
        EXPECT_EQ(r->SZPAYER.str(), "Первый");
        EXPECT_EQ(r->ORDER_EDNO, 301);
    }
    const tq113_114* order = rowOf(t2.PQ113_114, "275", 1303);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->EDTYPE, 114);
    EXPECT_EQ(order->SZPAYER.str(), "Третий");
    EXPECT_EQ(order->SUM.v, 30000);
    const tq113_114* none = rowOf(t2.PQ113_114, "275", 1999);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->EDTYPE, 0);
    EXPECT_EQ(ui.transcript().find(test::utf8(u8"gED275 не найдено")), std::string::npos)
        << ui.transcript();
    EXPECT_NE(ui.transcript().find(test::utf8(u8"gED11 не найдено!|EDAuthor = \"4525000000\", "
                                              u8"EDDate = \"05.03.2026\", EDNo = \"999\"")),
              std::string::npos)
        << ui.transcript();

    // The print of a result of the day before: the recall it answers read from that day's file
    // (what it recalls), and the requirement the recall names on its form.
    gEDRef k;
    k.EDNO = 1;
    k.EDDATE = next.LDATE;
    k.EDAUTHOR = "4525999000";
    const report::Report p276 = svcPrintED27_Pages(next, {k});
    const auto all = texts(p276);
    EXPECT_TRUE(has(all, "Идентификаторы исходного ЭС (ED275)"));
    EXPECT_TRUE(has(all, "Запрос на отзыв:"));
    EXPECT_TRUE(has(all, "ПЛАТЕЖНОЕ ТРЕБОВАНИЕ № 301"));
    // A recall of a payment found nowhere prints no requirement.
    k.EDNO = 1999;
    k.EDAUTHOR = "4525000000";
    const auto bare = texts(svcPrintED27_Pages(next, {k}));
    EXPECT_TRUE(has(bare, "ED275 Отзыв выставленного на оплату"));
    EXPECT_FALSE(has(bare, "Идентификаторы исходного ЭПС"));
}

// What the linking of "На оплату" cannot find after a day load is told once the load has let
// go of the day: the box is up while another thread can take the day's lock.
TEST_F(DayOfService, RecallNoticesAfterTheLoadComeWithTheDayFree) {
    struct LockWatch : test::ScriptedUi {
        explicit LockWatch(cUFEBC& day) : u(day) { allowAll(); }
        unsigned message(std::string_view caption, std::string_view text, Icon icon,
                         unsigned buttons, unsigned def) override {
            bool free = false;
            std::thread other([&] {
                if (u.ownerLock().try_lock()) {
                    free = true;
                    u.ownerLock().unlock();
                }
            });
            other.join();
            dayFree.push_back(free);
            return ScriptedUi::message(caption, text, icon, buttons, def);
        }
        cUFEBC& u;
        std::vector<bool> dayFree;
    } watch(*u);
    ASSERT_EQ(WorkplaceDay(*u).mAfterLoad(), 0);
    const std::vector<test::Box> boxes = watch.boxes();
    ASSERT_EQ(boxes.size(), watch.dayFree.size());
    std::size_t seen = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].text.find("ED275 не найдено в текущем дне.") != std::string::npos) {
            ++seen;
            EXPECT_TRUE(watch.dayFree[i]) << watch.transcript();
        }
    EXPECT_EQ(seen, 1u) << watch.transcript();
}

// The tool exits non-zero on what it cannot do.
TEST(ServiceTool, RefusesWhatItCannot) {
    const auto r = test::tqtool({"ufebs-parse", "/nonexistent/ED273.xml"});
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

// The test-support tool creates the notices as the operator does, from the generated day;
// what it hands over passes xmllint, and a payment the day does not hold creates nothing.
TEST_F(DayOfService, ToolCreatesTheNotices) {
    const std::string ini = (dir / "zn_UFEBC.ini").string();
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> present;
    };
    const std::vector<Case> cases = {
        {{"ED276", "--set", "EDRefID/EDNo=275", "--set", "EDRefID/EDDate=2026-03-05", "--set",
          "EDRefID/EDAuthor=4525000000", "--set", "InfoCode=2"},
         {"InfoCode=\"2\"", "EDReceiver=\"4525000000\""}},
        {{"ED274", "--set", "EDRefID/EDNo=302", "--set", "EDRefID/EDDate=2026-03-05", "--set",
          "EDRefID/EDAuthor=4525000000"},
         {"InfoCode=\"6\"", "SumPT=\"70000\""}},
        {{"ED243_V2", "--set", "EDDefineRequestCode=08", "--set", "EDFieldList=61:7700000002",
          "--set", "EDReceiver=4525000000", "--set", "OriginalEPD/EDNo=302", "--set",
          "OriginalEPD/EDDate=2026-03-05", "--set", "OriginalEPD/EDAuthor=4525000000"},
         {"EDDefineRequestCode=\"08\"", "<FieldNo>61</FieldNo>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = {"ufebs-create", c.args[0],   "--ini", ini,
                                         "--date",       "2026-03-05"};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const auto r = test::tqtool(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& p : c.present)
            EXPECT_NE(r.out.find(p), std::string::npos) << p << "\n" << r.out;
        if (test::haveProgram("xmllint")) {
            const fsys::path f = dir / (c.args[0] + ".xml");
            test::writeFile(f, r.out);
            const auto lint = test::run({"xmllint", "--noout", f.string()});
            EXPECT_EQ(lint.exitCode, 0) << lint.err;
        }
    }
    const auto none = test::tqtool(
        {"ufebs-create", "ED274", "--ini", ini, "--date", "2026-03-05", "--set", "EDRefID/EDNo=999",
         "--set", "EDRefID/EDDate=2026-03-05", "--set", "EDRefID/EDAuthor=4525000000"});
    EXPECT_NE(none.exitCode, 0);
}

} // namespace
} // namespace tq
