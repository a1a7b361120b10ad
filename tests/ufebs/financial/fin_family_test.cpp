// The financial-messaging family on the message frame, told on the probe ED599: its writer
// against xmllint and Python's ElementTree, its reader and loader, its ED201 linking, its window
// in each mode and its creation (numbers of the processing centre's range, hand-over, registry).
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/ed5xx.h"
#include "ufebs/financial/fin_family.h"
#include "ufebs/financial/fin_type.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/info/info_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq {
namespace {

using test::TempDir;

// 15 March 2024 (a day number: 4 is 1 January 1801).
const int32_t kDay = 81527;

// The constructor does the work, so a function-local static of this type runs assembleUfebs() once
// in the process, at the first suite set-up, before a test asks the registry for a type.
struct Assembled {
    Assembled() { assembleUfebs(); }
};

// The texts that capture received, oldest first. SetUp empties the list, so the counts a test
// checks start from zero.
std::vector<std::string> handed;
// The answer capture gives to the creation: 1 for a hand-over that worked, 0 for one that failed.
// SetUp puts it back to 1.
int handedResult = 1;
// Stands in for the real hand-over. The text is stored before the result is returned, so a refused
// hand-over still adds an entry to the list.
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    handed.push_back(text);
    return handedResult;
}

// Gives each test a fresh cUFEBC with a loaded day, an own code and a number range, and routes
// created messages to capture. The hand-over function is shared by the process, while u belongs to
// one test.
class Family : public ::testing::Test {
protected:
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        u.mInit();
        u.LDATE = kDay;
        u.SZCODE = "4525999000";
        // The creation takes numbers from the top of this range downwards: with 500 to 600 the
        // first message gets 600, the next 599.
        u.LMINEDNO_COS = 500;
        u.LMAXEDNO_COS = 600;
        u.SZCURRPATH = "/day/";
        handed.clear();
        handedResult = 1;
        before = setEdHandOver(&capture);
    }
    // Puts back the function that setEdHandOver returned in SetUp, so that capture does not stay
    // installed for tests of other fixtures.
    void TearDown() override { setEdHandOver(before); }
    // The root element of a text read by the type's reader.
    EdAny readBack(const std::string& type, const std::string& text, int* result = nullptr) {
        // A fresh tree for each text; without it the search below could meet records of an earlier
        // one.
        q = tqXML();
        EXPECT_GE(u.PCXML->mBuff2XML(q, "t", text, "t.xml"), 0);
        EdAny a = edRegistry().make(type);
        // Walks to the first element called type. If there is none, pos ends just past the last
        // record and the read below answers -1.
        std::size_t pos = 1;
        while (q.has(pos) && !(q.kind(pos) == XmlKind::Element && q.name(pos) == type))
            ++pos;
        // The 7 is an arbitrary file number; it comes back in GFILEPOS.ID, which shows that the
        // reader passes it on.
        const int r = edRegistry().read(u, a, q, pos, 7);
        if (result)
            *result = r;
        return a;
    }
    // Searches every logged description for a fragment, so a test need not know the order of the
    // messages or their full wording.
    bool parseError(const std::string& part) const {
        for (const tqUfebsLog& l : *u.PQXMLERROR)
            if (l.SZDESC.str().find(part) != std::string::npos)
                return true;
        return false;
    }
    cUFEBC u;
    tqXML q;
    EdHandOverFn before = nullptr;
};

// The views' date and weekday texts (the financial and the information families alike): the
// date picture's dd.mm.yyyy and the weekday of words layout 0; no date shows nothing.
TEST(FamilyTexts, DatesAndWeekdaysOfTheViews) {
    // The weekdays can be checked by day number modulo 7: day 4, 1 January 1801, is a Thursday,
    // and 5 March 2026 is day 82247, which also leaves 4. 29 February 2000 is day 72746 and leaves
    // 2, a Tuesday.
    const struct {
        int32_t date;
        const char* text;
        const char* weekday;
    } cases[] = {
        {dateFromYmd(2026, 3, 5), "05.03.2026", "Четверг"},
        {dateFromYmd(1801, 1, 1), "01.01.1801", "Четверг"},
        {dateFromYmd(2000, 2, 29), "29.02.2000", "Вторник"},
        {0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateText(c.date), c.text) << c.date;
        EXPECT_EQ(infoWeekday(c.date), c.weekday) << c.date;
    }
}

// mInit() of the main object creates the financial object, which keeps a reference back to its
// owner; ed5xx() gives that same object. A further mInit() on it answers 0.
TEST_F(Family, EveryObjectHasItsFinancialObject) {
    ASSERT_NE(u.PCED5XX, nullptr);
    EXPECT_EQ(&u.PCED5XX->PCUFEBC, &u);
    EXPECT_EQ(u.PCED5XX->FINIT, 1);
    EXPECT_EQ(u.PCED5XX->mInit(), 0);
    EXPECT_EQ(&ed5xx(u), u.PCED5XX.get());
}

TEST_F(Family, TheProbeIsSixLinesThatXmllintAndPythonRead) {
    gED599 r;
    r.EDNO = 17;
    r.EDDATE = kDay;
    // An author with every character the writer must escape reads back equal.
    r.EDAUTHOR = "4&<>\"5";
    std::string text;
    ASSERT_EQ(mED599_2_XML(u, text, r), 1);
    // Compared byte for byte: one attribute to a line, CR LF after each line including the last,
    // and the ampersand escaped once, so that the entities after it are not escaped again.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                    "<ED599 xmlns=\"urn:cbr-ru:ed:v2.0\"\r\n"
                    " EDNo=\"17\"\r\n"
                    " EDDate=\"2024-03-15\"\r\n"
                    " EDAuthor=\"4&amp;&lt;&gt;&quot;5\">\r\n"
                    "</ED599>\r\n");
    TempDir dir;
    test::writeFile(dir / "p.xml", text);
    // xmllint is optional and its check is left out where it is not installed; python3 is
    // required, and its absence fails the test.
    if (test::haveProgram("xmllint")) {
        const auto lint = test::run({"xmllint", "--noout", (dir / "p.xml").string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
    }
    const auto py = test::run({"/usr/bin/python3", "-c",
                               "import sys,xml.etree.ElementTree as E\n"
                               "r=E.parse(sys.argv[1]).getroot()\n"
                               "print(r.tag, r.get('EDNo'), r.get('EDDate'), r.get('EDAuthor'))",
                               (dir / "p.xml").string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    // ElementTree puts the namespace in braces before the tag. Attributes without a prefix belong
    // to no namespace, so plain names find them.
    EXPECT_EQ(py.out, "{urn:cbr-ru:ed:v2.0}ED599 17 2024-03-15 4&<>\"5\n");
    // Our reader decodes the same text once, and refuses it: a UIS is ten digits.
    int result = 0;
    (void)readBack("ED599", text, &result);
    // After decoding, the author is the six characters 4&<>"5, which cannot pass as ten digits.
    // The reader returns an error code and also logs the attribute by name.
    EXPECT_EQ(result, kEdBadValue);
    EXPECT_TRUE(parseError("Неверное значение \"EDAuthor\""));
}

TEST_F(Family, TheReaderTakesTheKeyTheNameAndTheSigValueAndReportsTheRest) {
    // Two attributes here are unknown to the reader, Extra and xmlns:dsig. They are logged but do
    // not change the result, which stays 0.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<ED599 xmlns=\"urn:cbr-ru:ed:v2.0\" xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\" EDNo=\"9\" "
        "EDDate=\"2024-03-15\" EDAuthor=\"7777777000\" Extra=\"1\">"
        "<dsig:SigValue xmlns=\"urn:cbr-ru:dsig:v1.1\">QUJD</dsig:SigValue></ED599>";
    int result = 0;
    const EdAny a = readBack("ED599", text, &result);
    EXPECT_EQ(result, 0);
    const auto& r = *static_cast<gED599*>(a.rec.get());
    EXPECT_EQ(r.EDNO, 9);
    EXPECT_EQ(r.EDDATE, kDay);
    EXPECT_EQ(r.EDAUTHOR.str(), "7777777000");
    // This name is not in the text; the reading adds it from the author's code.
    EXPECT_EQ(r.SZEDAUTHOR.str(), "ЦОС БР");
    EXPECT_EQ(r.XMLNS.str(), "urn:cbr-ru:ed:v2.0");
    // The signature value is kept as it was written. Decoded from base64 it would be ABC.
    EXPECT_EQ(r.SIGVALUE.str(), "QUJD");
    EXPECT_EQ(r.GFILEPOS.ID, 7);
    EXPECT_TRUE(parseError("Обработка ED599. Тэг не обработан: \"Extra\""));
    EXPECT_TRUE(parseError("Обработка ED599. Тэг не обработан: \"xmlns:dsig\""));
    EXPECT_FALSE(parseError("Тэг не обработан: \"SigValue\""));
    // Another element at the position: -2; no entry: -1.
    q = tqXML();
    ASSERT_GE(u.PCXML->mBuff2XML(q, "t", "<ED598 EDNo=\"1\"/>", "t.xml"), 0);
    EdAny b = edRegistry().make("ED599");
    std::size_t pos = 1;
    while (q.has(pos) && q.kind(pos) != XmlKind::Element)
        ++pos;
    EXPECT_EQ(edRegistry().read(u, b, q, pos, 0), -2);
    // A position behind the last record, to show that the reader checks it before it looks at an
    // element.
    pos = q.records() + 5;
    EXPECT_EQ(edRegistry().read(u, b, q, pos, 0), -1);
}

gED599 probe(int32_t no, int32_t date = kDay) {
    gED599 r;
    r.EDNO = no;
    r.EDDATE = date;
    r.EDAUTHOR = "4525999000";
    return r;
}

// Wraps a record for the registry's calls. The registry makes the storage for the type named, so
// the cast holds only while that name and gED599 belong together.
EdAny anyOf(const gED599& r) {
    EdAny a = edRegistry().make("ED599");
    *static_cast<gED599*>(a.rec.get()) = r;
    return a;
}

TEST_F(Family, TheLoaderFilesAProbeOnceAndOnlyOfTheLoadedDay) {
    EdLoadContext at;
    at.fileId = 3;
    at.index = u.PQED.get();
    // The first load files the record and answers 0. The same number, date and author again, or a
    // date other than u.LDATE, answer -1 and leave the list at one record.
    EXPECT_EQ(edRegistry().load(u, anyOf(probe(5)), at), 0);
    EXPECT_EQ(edRegistry().load(u, anyOf(probe(5)), at), -1);
    EXPECT_EQ(edRegistry().load(u, anyOf(probe(6, kDay - 1)), at), -1);
    auto& l = *u.PQof<gED599>("ED599");
    ASSERT_EQ(l.size(), 1u);
    // The file number comes from the load context; the probe itself was built without one.
    EXPECT_EQ(l[0].GFILEPOS.ID, 3);
    // Clearing the day empties the list; a release leaves a cleared record.
    EdAny a = anyOf(probe(8));
    EXPECT_EQ(edRegistry().release(a), 0);
    EXPECT_EQ(static_cast<gED599*>(a.rec.get())->EDNO, 0);
    u.clearDayLists();
    EXPECT_TRUE(u.PQof<gED599>("ED599")->empty());
}

TEST_F(Family, TheProbeTakesTheFirstED201AndLosesAnAnswerThatIsGone) {
    auto& probes = *u.PQof<gED599>("ED599");
    probes = {probe(5), probe(6)};
    auto& answers = *u.PQof<gED201>("ED201");
    gED201 a;
    a.EDNO = 77;
    a.EDDATE = kDay;
    a.EDAUTHOR = "7777777000";
    a.CTRLCODE = "0";
    a.LCTRLTIME = 360001;
    a.ANNOTATION = "Принят";
    a.GEDREFID.EDNO = 5;
    a.GEDREFID.EDDATE = kDay;
    a.GEDREFID.EDAUTHOR = "4525999000";
    // Both answers refer to probe 5 and differ in number and annotation, so the checks below can
    // tell which one was taken.
    gED201 b = a;
    b.EDNO = 78;
    b.ANNOTATION = "Второй";
    answers = {a, b};
    ASSERT_EQ(edRegistry().link(u, "ED599"), 0);
    EXPECT_EQ(probes[0].GREPLY.EDTYPE, 201);
    EXPECT_EQ(probes[0].GREPLY.CTRLCODE.str(), "0");
    EXPECT_EQ(probes[0].GREPLY.CTRLTIME, 360001);
    EXPECT_EQ(probes[0].GREPLY.ANNOTATION.str(), "Принят");
    EXPECT_EQ(probes[0].GREPLY.GEDREF.EDNO, 77);
    EXPECT_EQ(probes[1].GREPLY.EDTYPE, 0);
    // Linking again with no answers left must clear the reply of the earlier run, not just skip
    // the probe.
    answers.clear();
    edRegistry().link(u, "ED599");
    EXPECT_EQ(probes[0].GREPLY.EDTYPE, 0);
    EXPECT_TRUE(probes[0].GREPLY.ANNOTATION.empty());
}

TEST_F(Family, TheWindowHasNoProtectionCodeAndSendsAtOnce) {
    const EdType& t = *edRegistry().find("ED599");
    gED599 r = probe(5);
    r.GREPLY.EDTYPE = 201;
    // Mode 2: "В МЦИ" accepts at once, the answer group is hidden, the name stays empty.
    EdFrameModel m = finModel(u, t, &r, 2, [&](EdFrameModel& mm) {
        finIdentityRows(mm.group(), r);
        mm.group("Ответ 201", true);
    });
    EXPECT_FALSE(m.hasSig);
    EXPECT_TRUE(m.status.empty());
    EXPECT_FALSE(bool(m.mayAccept));
    EXPECT_EQ(m.acceptText, "В МЦИ");
    EXPECT_EQ(m.acceptHint, "v2 Отправить ED");
    EXPECT_FALSE(m.fileButton);
    for (const EdFrameGroup& g : m.tabs.front().groups)
        EXPECT_FALSE(g.answer);
    // rfind with position 0 tests for a prefix. The limit below is that prefix of 6 bytes plus at
    // most 63 bytes of name.
    EXPECT_EQ(m.title.rfind("ED599 ", 0), 0u) << m.title;
    EXPECT_LE(m.title.size(), 6u + 63u);
    // Mode 3 names the file in the day folder and opens nothing.
    EXPECT_EQ(edRegistry().view(u, anyOf(r), 3), 1);
    // A named copy, so that the file name the view writes into the record can be read afterwards.
    // It is made of the type, the day of the month (15) and the number padded to nine digits.
    EdAny a = anyOf(r);
    edRegistry().view(u, a, 3);
    EXPECT_EQ(static_cast<gED599*>(a.rec.get())->GFILEPOS.SZFN.str(),
              "/day/ED599_15_000000005.xml");
}

TEST_F(Family, TwoProbesOfADayTakeTwoNumbersOfTheCentresRangeAndAreRegistered) {
    test::ScriptedUi ui;
    ASSERT_EQ(edRegistry().create(u, "ED599"), 1) << ui.transcript();
    ASSERT_EQ(edRegistry().create(u, "ED599"), 1) << ui.transcript();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_NE(handed[0].find(" EDNo=\"600\""), std::string::npos) << handed[0];
    EXPECT_NE(handed[1].find(" EDNo=\"599\""), std::string::npos) << handed[1];
    EXPECT_NE(handed[0].find(" EDAuthor=\"4525999000\">"), std::string::npos);
    EXPECT_NE(u.PQED->find("4525999000", kDay, 600, 0), nullptr);
    EXPECT_NE(u.PQED->find("4525999000", kDay, 599, 0), nullptr);
    // A hand-over that fails registers nothing and gives its number back.
    handedResult = 0;
    // The attempt uses 598 but leaves no registry entry, so the next creation gets 598 again and
    // the sequence has no gap.
    EXPECT_EQ(edRegistry().create(u, "ED599"), 0);
    EXPECT_EQ(u.PQED->find("4525999000", kDay, 598, 0), nullptr);
    handedResult = 1;
    ASSERT_EQ(edRegistry().create(u, "ED599"), 1);
    EXPECT_NE(handed.back().find(" EDNo=\"598\""), std::string::npos) << handed.back();
    // Without a day: "День не загружен" captioned with the creation.
    u.LDATE = 0;
    ui.on("Создание ED599", "День не загружен", BtnOk, 1);
    EXPECT_EQ(edRegistry().create(u, "ED599"), 0);
    // Four texts so far: 600, 599, the refused 598 and the accepted 598. The creation without a
    // day must stop before the hand-over, so the count stays.
    EXPECT_EQ(handed.size(), 4u);
    // A used-up range: nothing leaves with EDNo 0.
    u.LDATE = kDay;
    // With both limits at 0 there is no number to give, although a day is loaded again.
    u.LMINEDNO_COS = u.LMAXEDNO_COS = 0;
    ui.on("Создание ED599", "Нет свободного номера EDNo", BtnOk, 1);
    EXPECT_EQ(edRegistry().create(u, "ED599"), 0);
    EXPECT_EQ(handed.size(), 4u);
}

} // namespace
} // namespace tq
