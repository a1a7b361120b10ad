// The service messages on a generated day: readers, loaders into the day-wide lists, the answer
// linking table, the rows each message shows and prints, file names, the hand-over to the core
// system and the acceptance notice's creation.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/caught_frame.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_link.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/service/ed2xx_list.h"
#include "ufebs/service/service_create.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/service/service_records.h"
#include "ufebs/service/service_views.h"
#include "ufebs/service/svc_records.h"
#include "ufebs/service/ufebs_service.h"
#include "ufebs/workplace/workplace_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// The outgoing types and answers another library declares, as plain records for the linking.
struct gTestSent {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<11> EDRECEIVER;
    gEDRef GINITIALED;
    gEDRef GEDREFID;
    int32_t QUANTITYED = 0;
    edsum SUM;
    // Of the two reply slots a type uses one: registerTestTypes points policy.replyOffset at
    // GREPLYC when the type's policy has replyCounts set and at GREPLY when it has not.
    gReply GREPLY;
    gReplyCounts GREPLYC;
    gFilePos GFILEPOS;
    cstring<31> XMLNS;
};

// Builds the field table for a type name on the first call and hands out the stored one
// afterwards. The tables sit in a static std::map, whose elements do not move when others are
// inserted, so a returned reference stays valid for the rest of the run. registerTestTypes depends
// on this when it keeps a pointer to a table.
const EdTable& tTestSent(const char* name) {
    static std::map<std::string, EdTable> tables;
    auto it = tables.find(name);
    if (it != tables.end())
        return it->second;
    EdTable x = edTable<gTestSent>(
        name, {
                  edRow("xmlns", "XMLNS", EdKind::Xmlns, offsetof(gTestSent, XMLNS), 31),
                  ED_ROW(gTestSent, EDNO, "EDNo", Whole),
                  ED_ROW(gTestSent, EDDATE, "EDDate", Date),
                  ED_ROW(gTestSent, EDAUTHOR, "EDAuthor", Text),
                  ED_ROW(gTestSent, EDRECEIVER, "EDReceiver", Text),
                  ED_ROW(gTestSent, QUANTITYED, "QuantityED", Whole),
                  ED_ROW(gTestSent, SUM, "Sum", Amount),
                  ED_BLOCK(gTestSent, GINITIALED, "InitialED", tEDRef("InitialED")),
                  ED_BLOCK(gTestSent, GEDREFID, "EDRefID", tEDRef("EDRefID")),
              });
    // The offset has to be set before the move below, because callers get the stored table as
    // const.
    x.fileIdOffset = offsetof(gTestSent, GFILEPOS);
    return tables.emplace(name, std::move(x)).first->second;
}

// Fills the registry once per process. The static flag turns repeated calls into no-ops, so a test
// that builds its own cUFEBC can call this whether or not the shared day has been built yet.
void registerTestTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The scripted UI is in place before assembleUfebs runs and lasts until the function returns,
    // so it covers the whole registration.
    test::ScriptedUi quiet;
    quiet.allowAll();
    assembleUfebs();
    for (const char* n : {"ED202", "ED203", "ED217", "ED218", "ED219", "ED220", "ED221", "ED240",
                          "ED241", "ED242", "ED243"}) {
        // A type that is registered and not pending keeps its own record and reader. The plain
        // gTestSent record goes in only for a name that is absent or still pending. Tests that
        // cast a record to its real struct, such as gED203, need that real type to be the
        // registered one.
        const EdType* have = edRegistry().find(n);
        if (have && !have->pending)
            continue;
        // The type number is the name without its first two characters: "ED202" + 2 points at
        // "202", which gives 202.
        EdType t = edTypeOf<gTestSent>(n, std::stoi(n + 2), tTestSent(n));
        const EdTable* tb = &tTestSent(n);
        // The lambda captures the table's pointer by value and outlives this loop inside the
        // registry. That works because the table belongs to the static map in tTestSent and not to
        // the loop.
        t.read = [tb](cUFEBC& u, void* rec, tqXML& q, std::size_t& pos, int32_t id) {
            return edRead(u, *tb, rec, q, pos, id);
        };
        t.load = &edLoadFrame;
        t.carriedBy = {{"PacketESID"}};
        // This call comes before the reply offset is chosen, since the choice reads
        // t.policy.replyCounts. With the two the other way round the offset would follow whatever
        // the policy held before the service family was applied.
        applyServiceFamily(t);
        t.policy.replyOffset =
            t.policy.replyCounts ? offsetof(gTestSent, GREPLYC) : offsetof(gTestSent, GREPLY);
        edRegistry().add(std::move(t));
    }
}

// The generated day, loaded and linked.
struct ServiceDay {
    // Declared before u, so it is destroyed after u: the folder with the ini and the messages
    // exists for as long as the cUFEBC that was set up from it.
    test::TempDir dir;
    cUFEBC u;
    // The steps depend on each other: types are registered before anything is read, the script
    // writes the day into dir, INIFILE is set before mInit and mReadINI, and the answers are
    // linked only once the lists are loaded. The script's exit code is tested with EXPECT because
    // gtest's ASSERT macros return from the function and cannot be used in a constructor.
    ServiceDay() {
        registerTestTypes();
        const auto r = test::run(
            {"/usr/bin/python3",
             test::sourceDir() + "/tests/data/ufebs_service/make_service_day.py", dir.str()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        u.INIFILE = (dir / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        DayBase(u).mLoadDay(edParseDate("2026-03-05"));
        // Linking is a step of its own after the load, which lets a test change a list and call
        // linkServiceAnswers again without loading the day a second time.
        linkServiceAnswers(u);
    }
    // Returns the day's live list and not a copy. A change made through the reference is seen by
    // the linking and by each later test, so a test that edits a list puts the old contents back.
    template <class T> std::vector<T>& list(const char* t) { return *u.PQof<T>(t); }
    // Ends in a slash so that a bare file name can be appended. For the loaded day, 2026-03-05,
    // the path under dir is vp2603/05/.
    std::string folder() const { return (dir / "vp2603" / "05").string() + "/"; }
    // Matches a part of the text anywhere in a trace line. The trace gathers for the whole life of
    // the shared day, so a hit proves that the line was written at some time, not that the current
    // test caused it.
    bool traced(const std::string& part) const {
        for (const tqUfebsLog& l : *u.PQTRACE)
            if (l.SZDESC.str().find(part) != std::string::npos)
                return true;
        return false;
    }
    // The same search as traced, over the XML error list in place of the trace.
    bool parseError(const std::string& part) const {
        for (const tqUfebsLog& l : *u.PQXMLERROR)
            if (l.SZDESC.str().find(part) != std::string::npos)
                return true;
        return false;
    }
};

// One day serves all the tests that call this. It is built at the first call, which spares running
// the generator and the load for each test, and the price is shared state: lists and links must be
// left as they were found.
ServiceDay& day() {
    static ServiceDay d;
    return d;
}

// The reply linked to the day's message of the type with the number; none when the day holds
// no such message.
std::optional<gReply> replyOf(cUFEBC& u, const char* type, int32_t no) {
    const EdType* t = edRegistry().find(type);
    EdDayList* l = u.PQ(type);
    // at() counts from 1, so the loop runs up to and including records(). The null checks stand in
    // the condition, so an unknown type or a missing list skips the loop and ends in nullopt.
    for (std::size_t i = 1; t && l && i <= l->records(); ++i)
        if (edNo(*t, l->at(i)) == no)
            return edReplyOf(*t, l->at(i));
    return std::nullopt;
}

TEST(ServiceLinking, EveryRuleOfTheTable) {
    // Each case names a sent message and the answer that must win when several could be linked to
    // it. An answer type of 0 means that the message is in the day and has no answer, which
    // differs from nullopt, the sign that the message itself is missing.
    ServiceDay& d = day();
    struct Case {
        const char* type;
        int32_t no;
        int32_t answerType;
        int32_t answerNo;
        const char* annotation;
    } cases[] = {
        {"ED202", 601, 205, 801, ""},             // ED205 before the ED201 on it
        {"ED202", 602, 215, 803, ""},             // the copies answer
        {"ED202", 603, 201, 804, "0202 Нет ЭПС"}, // only a refusal
        {"ED203", 611, 207, 831, ""},             // the group notice inside the packet
        {"ED203", 612, 215, 806, ""},             // ED215 before ED207
        {"ED204", 621, 205, 808, ""},             // ED204 with ED205 and ED201: 205
        {"ED204", 622, 0, 0, ""},                 // no answer
        {"ED210", 631, 211, 818, ""},             // a statement before the refusal
        {"ED210", 632, 201, 811, "3002 Нет счета"},
        {"ED218", 641, 219, 812, ""},
        {"ED220", 651, 211, 813, ""},
        {"ED240", 661, 241, 814, ""},
        {"ED242", 671, 201, 815, "3001 Отказ"},
        // A day of 2026 files the bank's ED243 in the second format.
        // The last of three ED208 on it in key order: the packet's one is of the day before.
        {"ED243_V2", 681, 208, 817, "0100 Не доставлено"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.no));
        const std::optional<gReply> r = replyOf(d.u, c.type, c.no);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->TYPE, c.answerType);
        EXPECT_EQ(r->GEDREF.EDNO, c.answerNo);
        // Only the start of the annotation is compared, cut to the byte length of the expected
        // text. For a case with "" the cut leaves an empty string, so such a case says nothing
        // about the annotation.
        EXPECT_EQ(r->ANNOTATION.str().substr(0, std::strlen(c.annotation)), c.annotation);
    }
    // The group answer brings its count and total.
    const EdType* t = edRegistry().find("ED203");
    // The message is looked up again by number because replyOf returns a plain gReply, without the
    // count and the sum that a group answer adds.
    EdDayList* l = d.u.PQ("ED203");
    for (std::size_t i = 1; i <= l->records(); ++i)
        if (edNo(*t, l->at(i)) == 611) {
            // The offset is used below as a byte distance into the record, so a negative value has
            // to stop the test first.
            ASSERT_GE(edReplyOffset(*t), 0);
            // The cast holds for ED203 because its reply slot is the one with counts. For a type
            // whose policy lacks replyCounts the same bytes would be something else.
            const auto& c = *reinterpret_cast<const gReplyCounts*>(
                static_cast<const char*>(l->at(i)) + edReplyOffset(*t));
            EXPECT_EQ(c.QUANTITYED, 5);
            EXPECT_EQ(c.SUM.text(), "1000.00");
        }
}

TEST(ServiceLinking, TheLaterOfTwoEd208AndARelinkKeepsRank) {
    ServiceDay& d = day();
    // Without the day's own notices the packet's one of the day before speaks.
    auto& e208 = d.list<gED208>("ED208");
    // A full copy of the list, taken before the erase, from which the shared day is restored at
    // the end.
    std::vector<gED208> kept = e208;
    // With 816 and 817 gone, 841 is the notice left to answer message 681.
    std::erase_if(e208, [](const gED208& r) { return r.EDNO == 816 || r.EDNO == 817; });
    // The first linking has already given message 681 the answer 817. The second one must replace
    // it with 841, although 841 ranks lower in key order, since 817 is no longer in the list.
    linkServiceAnswers(d.u);
    std::optional<gReply> r = replyOf(d.u, "ED243_V2", 681);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->GEDREF.EDNO, 841);
    EXPECT_EQ(r->ANNOTATION.str().substr(0, 2), "2 ");
    e208 = kept;
    // Links again after the restore, so the day's replies fit its lists for the next test. The
    // checks below also prove that 817 takes its place back from 841.
    linkServiceAnswers(d.u);
    r = replyOf(d.u, "ED243_V2", 681);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->GEDREF.EDNO, 817);
    EXPECT_EQ(r->ANNOTATION.str(), "0100 Не доставлено");
}

// The status notices are put in key order (author, date, number) before the linking: of two on
// one message the later key counts, in whatever order they came.
TEST(ServiceLinking, Ed208InKeyOrderBeforeTheLinking) {
    ServiceDay& d = day();
    auto& e208 = d.list<gED208>("ED208");
    const std::vector<gED208> kept = e208;
    auto on681 = std::find_if(kept.begin(), kept.end(),
                              [](const gED208& r) { return r.GEDREFID.EDNO == 681; });
    ASSERT_NE(on681, kept.end());
    // Both are copies of one notice on message 681 and differ in EDNO alone, so author and date
    // are equal and the number decides the key order.
    gED208 later = *on681, earlier = *on681;
    later.EDNO = 950;
    earlier.EDNO = 940;
    // The higher number is put first, the reverse of key order. A linking that took the last
    // record as it came would answer with 940 and not with 950.
    e208 = {later, earlier};
    linkServiceAnswers(d.u);
    const std::optional<gReply> r = replyOf(d.u, "ED243_V2", 681);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->GEDREF.EDNO, 950);
    ASSERT_EQ(e208.size(), 2u);
    // The linking sorts the list itself and not a private copy: 940 now stands in front of 950.
    EXPECT_EQ(e208[0].EDNO, 940);
    e208 = kept;
    linkServiceAnswers(d.u);
}

// The key order of a list holds what a stable sort of its records gives: authors, dates and
// numbers mixed, repeated keys keeping the order they came in, over lists whose order is made
// of long cycles, short ones and records already in place.
TEST(ServiceLinking, KeyOrderIsTheStableOrderOfTheRecords) {
    ServiceDay& d = day();
    auto& e208 = d.list<gED208>("ED208");
    const std::vector<gED208> kept = e208;
    // The reference order: author first, then date, then number. It leaves out GEDREFID, so
    // records that differ there alone count as equal and have to keep their order of arrival.
    const auto less = [](const gED208& a, const gED208& b) {
        return std::tie(a.EDAUTHOR, a.EDDATE, a.EDNO) < std::tie(b.EDAUTHOR, b.EDDATE, b.EDNO);
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<gED208> in;
        // The generator has a fixed seed, so each run of the test sorts the same three lists and a
        // failure can be repeated from the seed in its message.
        std::mt19937 rnd(seed);
        for (int i = 0; i < 300; ++i) {
            gED208 r;
            r.EDAUTHOR = rnd() % 2 ? "4583001999" : "4525999000";
            r.EDDATE = 80000 + static_cast<int32_t>(rnd() % 3);
            // With 2 authors, 3 dates and 40 numbers there are 240 possible keys for 300 records,
            // so seeds 1 and 2 are bound to repeat keys. Seed 3 draws from 400 numbers, or 2400
            // keys, and repeats far fewer.
            r.EDNO = static_cast<int32_t>(rnd() % (seed == 3 ? 400 : 40));
            r.GEDREFID.EDNO = i; // the record's place as it came
            in.push_back(r);
        }
        if (seed == 2) // a list mostly in order already
            std::sort(in.begin(), in.begin() + 250, less);
        // Copied after the partial sort above, so both sorts start from the same sequence. That
        // std::sort may swap records with equal keys therefore does not matter here.
        std::vector<gED208> want = in;
        std::stable_sort(want.begin(), want.end(), less);
        e208 = in;
        // Sorts in place: e208 refers to the same list, so the result is read back through it.
        d.u.PQ("ED208")->sortByKey();
        ASSERT_EQ(e208.size(), want.size());
        // GEDREFID.EDNO is different in each of the 300 records. Comparing it finds a wrong key
        // order as well as two equal keys that changed places, which a comparison of the keys
        // alone would miss.
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(e208[i].GEDREFID.EDNO, want[i].GEDREFID.EDNO) << "seed " << seed << " at " << i;
    }
    e208 = kept;
    linkServiceAnswers(d.u);
}

TEST(ServiceReaders, LoaderEffectsAndRefusals) {
    ServiceDay& d = day();
    // The ED208 of another day came in the information packet; the repeated one was refused.
    EXPECT_EQ(d.list<gED208>("ED208").size(), 3u);
    // A duplicate leaves the list as it was and is named in the trace by number, date and author.
    EXPECT_TRUE(d.traced("ED208 EDNo=816, EDDate=2026-03-05, EDAuthor=4583001999 уже загружен в "
                         "файле"));
    // Stop list: one entry, the reason cut to 63 characters, no additional text.
    ASSERT_EQ(d.u.PQSTOPBESP->records(), 1u);
    // items() is an ordinary vector counted from 0, unlike at() of the day lists, which counts
    // from 1.
    const tqStopBESP& s = d.u.PQSTOPBESP->items()[0];
    EXPECT_EQ(s.SZEDTYPE.str(), "ED209");
    EXPECT_EQ(s.SZSTOPPAGEREASON.size(), 63u);
    EXPECT_TRUE(s.REASONADDTEXT.empty());
    // ED215: the copy with a payment is filed with the loaded day.
    const auto& copies = d.u.PQEDCOPY->items();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].ED_TYPE.str(), "103");
    // The copy carries the date of the loaded day, and GEDPARENTID leads back to the ED215 it came
    // in: number 803, the same message that answers ED202 number 602.
    EXPECT_EQ(copies[0].ABSTRACTDATE, d.u.LDATE);
    EXPECT_EQ(copies[0].GEDPARENTID.EDNO, 803);
    // ED213: the payment request's sum and payer.
    const gED213& a = d.list<gED213>("ED213").at(0);
    EXPECT_EQ(a.RSUM.text(), "200.00");
    EXPECT_EQ(a.SZCLIENT.str(), "Плательщик");
    // ED245: its group and message; the list with a group that names no type is refused whole.
    const auto& lists = d.list<gED245>("ED245");
    // A single list is left, because the refused file ED245_823.xml must not add a record, not
    // even one without its group.
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].PQIMGROUPINFO.size(), 1u);
    EXPECT_EQ(lists[0].PQIMGROUPINFO[0].PQIMINFO.size(), 1u);
    EXPECT_TRUE(d.traced("Файл ED245_823.xml не соответствует схеме: ED245/IMGroupInfo: нет "
                         "атрибута EDTypeNo"));
    // The ED207 rows of the day, in kopecks.
    EXPECT_EQ(d.u.PQEDINFO->records(), 4u);
    // A statement with a tag its schema lacks is refused whole: none of its rows are read.
    EXPECT_TRUE(d.traced("Файл ED211_835.xml не соответствует схеме: ED211/Bogus"));
    // The trace line shows that the refusal was reported; this loop shows that the statement's
    // header did not stay in the list either.
    for (const gED211& st : d.list<gED211>("ED211"))
        EXPECT_NE(st.EDNO, 835);
}

TEST(ServiceReaders, ControlTimeInUtcCarriesPastMidnight) {
    registerTestTypes();
    cUFEBC u;
    u.mInit();
    // Three hours in hundredths of a second: 3 * 3600 * 100 = 1080000. The cases follow from it:
    // 10:15 with Z becomes 13:15, and 22:30 with Z becomes 25:30, which is 01:30 on the next day.
    // A time without Z is kept as it stands by ED201, while ED205 leaves both date and time empty.
    u.LTIMESHIFT = 3 * 3600 * 100;
    struct Case {
        const char* type;
        const char* time;
        const char* date;
        const char* clock;
    } cases[] = {
        {"ED201", "2019-03-01T10:15:00Z", "2019-03-01", "13:15:00"},
        {"ED201", "2019-03-01T10:15:00", "2019-03-01", "10:15:00"},
        {"ED201", "2019-03-01T22:30:00Z", "2019-03-02", "01:30:00"},
        {"ED205", "2019-03-01T22:30:00Z", "2019-03-02", "01:30:00"},
        {"ED205", "2019-03-01T10:15:00", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.time);
        // The smallest message the case needs: a root with its key and the control time, and no
        // children.
        const std::string xml = std::string("<?xml version=\"1.0\"?><") + c.type +
                                " xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2019-03-01\" "
                                "EDAuthor=\"4583001999\" CtrlTime=\"" +
                                c.time + "\"/>";
        test::TempDir box;
        test::writeFile(box / "m.xml", xml);
        tqXML q;
        ASSERT_GE(u.PCXML->mXML_NextFile(q, (box / "m.xml").string()), 0);
        // Node positions start at 1. The loop passes over whatever precedes the root, such as the
        // XML declaration, and has(pos) ends it if the name never comes.
        std::size_t pos = 1;
        while (q.has(pos) && q.name(pos) != c.type)
            ++pos;
        // make creates an empty record of the registered type, owned by the EdAny. The pointers
        // taken from a.rec below are valid only while a lives.
        EdAny a = edRegistry().make(c.type);
        ASSERT_EQ(edRegistry().read(u, a, q, pos, 0), 0);
        int32_t date = 0, time = 0;
        // The two records keep the control time under different field names, so the cast has to
        // follow the type that was read.
        if (std::string(c.type) == "ED201") {
            date = static_cast<gED201*>(a.rec.get())->LCTRLDATE;
            time = static_cast<gED201*>(a.rec.get())->LCTRLTIME;
        } else {
            date = static_cast<gED205*>(a.rec.get())->CTRLDATE;
            time = static_cast<gED205*>(a.rec.get())->CTRLTIME;
        }
        EXPECT_EQ(edDateText(date), c.date);
        EXPECT_EQ(edTimeText(time), c.clock);
    }
}

// A root that declares the protection code's namespace beside its own keeps its own in XMLNS;
// the notices that do not take that declaration report it, the others pass it over.
TEST(ServiceReaders, APrefixedNamespaceIsNeverTheMessagesOwn) {
    registerTestTypes();
    cUFEBC u;
    u.mInit();
    // The cases marked false matter as much as the others: for them the test demands that no
    // complaint about xmlns:dsig appears.
    const struct {
        const char* type;
        bool reported;
    } cases[] = {{"ED201", true},  {"ED205", true},  {"ED206", true},  {"ED207", true},
                 {"ED218", true},  {"ED220", true},  {"ED221", true},  {"ED217", false},
                 {"ED219", false}, {"ED204", false}, {"ED243", false}, {"ED101", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string xml = std::string("<?xml version=\"1.0\"?><") + c.type +
                                " xmlns=\"urn:cbr-ru:ed:v2.0\" xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\" "
                                "EDNo=\"1\" EDDate=\"2019-03-01\" EDAuthor=\"4583001999\"/>";
        test::TempDir box;
        test::writeFile(box / "m.xml", xml);
        tqXML q;
        ASSERT_GE(u.PCXML->mXML_NextFile(q, (box / "m.xml").string()), 0);
        std::size_t pos = 1;
        while (q.has(pos) && q.name(pos) != c.type)
            ++pos;
        // The error list is emptied right before the read, so that what is found afterwards comes
        // from this message and not from an earlier case that used the same cUFEBC.
        u.PQXMLERROR->free();
        EdAny a = edRegistry().make(c.type);
        ASSERT_TRUE(a);
        // The return value is not looked at: the test is about the stored namespace and the
        // reported tag, and the message has nothing but its key.
        edRegistry().read(u, a, q, pos, 0);
        // The value is fetched by attribute name through the type's table, so one line serves
        // record structs of different layouts without a cast.
        EXPECT_EQ(edValueText(*a.type->table, a.rec.get(), "XMLNS"), "urn:cbr-ru:ed:v2.0");
        bool said = false;
        for (const tqUfebsLog& l : *u.PQXMLERROR)
            said |= l.SZDESC.str().find(std::string("Обработка ") + c.type +
                                        ". Тэг не обработан: \"xmlns:dsig\"") != std::string::npos;
        EXPECT_EQ(said, c.reported);
    }
}

// The value of the row with the label under the group whose title starts so ("" any group).
std::optional<std::string> frameRow(const EdFrameModel& m, const std::string& group,
                                    const std::string& label) {
    // Goes through tabs, groups and rows in order and returns the first match. rfind with position
    // 0 tests the start of the title only, so "CancellationDetails" finds the group whose title
    // goes on with a Russian text. A row with an empty value gives an empty string, a missing row
    // gives nullopt, and the two fail a comparison differently.
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            if (g.title.rfind(group, 0) == 0)
                for (const auto& r : g.rows)
                    if (r.label == label)
                        return r.value;
    return std::nullopt;
}

// A notice of a queued, cancelled and partly paid payment keeps and shows all three groups.
TEST(ServiceReaders, Ed205QueueCancellationAndPartialPaymentAreReadAndShown) {
    registerTestTypes();
    const fsys::path file = test::sourceDir() + "/tests/data/ufebs_service/ed205_queued.xml";
    const fsys::path xsd = fsys::path(TQ_XSD_DIR) / "ufebs/2019/ed/cbr_ed205_v2019.2.0.xsd";
    // The sample is checked against its schema only where both the schema and xmllint are present.
    // Elsewhere the step is passed over and the reading is still tested.
    if (fsys::exists(xsd) && test::haveProgram("xmllint")) {
        const auto lint = test::run({"xmllint", "--noout", "--schema", xsd.string(), file.string()});
        ASSERT_EQ(lint.exitCode, 0) << lint.err;
    }
    cUFEBC u;
    u.mInit();
    // The shift of three hours is what turns the settlement time of 09:00:00 into 12:00:00 in
    // SETTLEMENTTIME_MSK. The time as received is kept beside it.
    u.LTIMESHIFT = 3 * 3600 * 100;
    tqXML q;
    ASSERT_GE(u.PCXML->mXML_NextFile(q, file.string()), 0);
    std::size_t pos = 1;
    while (q.has(pos) && q.name(pos) != "ED205")
        ++pos;
    EdAny a = edRegistry().make("ED205");
    ASSERT_EQ(edRegistry().read(u, a, q, pos, 0), 0);
    // Goes through the whole trace: one tag reported as not processed means that a part of the
    // notice was lost in reading.
    for (const tqUfebsLog& l : *u.PQTRACE)
        EXPECT_EQ(l.SZDESC.str().find("Тэг не обработан"), std::string::npos) << l.SZDESC.str();
    auto& r = *static_cast<gED205*>(a.rec.get());
    EXPECT_EQ(r.GUNSATISFIEDCONDITIONS.QUEUINGREASONCODE.str(), "QLSF");
    EXPECT_EQ(edTimeText(r.GUNSATISFIEDCONDITIONS.GSETTLENOTEARLIER.SETTLEMENTTIME), "09:00:00");
    EXPECT_EQ(edTimeText(r.GUNSATISFIEDCONDITIONS.GSETTLENOTEARLIER.SETTLEMENTTIME_MSK),
              "12:00:00");
    EXPECT_EQ(r.GCANCELLATIONDETAILS.DATETIME.str(), "2026-03-05T15:30:00Z");
    EXPECT_EQ(r.GCANCELLATIONDETAILS.REASONCODE.str(), "RCLL");
    // Sums are held in kopecks: 500000 is the 5000.00 and 150000 the 1500.00 that the window's
    // rows show further down.
    EXPECT_EQ(r.GPARTIALPAYMENTINFO.INITIALPAYMENTSUM.v, 500000);
    EXPECT_EQ(r.GPARTIALPAYMENTINFO.DEBTSUM.v, 150000);
    EXPECT_EQ(r.SESSIONID, 3); // from the Session block, the attribute being absent

    // The model is built from the record just read, with no day loaded. The rows are then looked
    // up by group title and label, so a value that was read but not shown fails here.
    const EdFrameModel m = serviceModel(u, "ED205", &r, 0);
    EXPECT_EQ(frameRow(m, "UnsatisfiedConditions - Невыполненные условия исполнения",
                       "QueuingReasonCode:"),
              "QLSF");
    EXPECT_EQ(frameRow(m, "SettleNotEarlier -Исполнить не ранее, чем", "SettlementTime:"),
              "09:00:00");
    EXPECT_EQ(frameRow(m, "CancellationDetails - Информация об аннулировании распоряжения",
                       "DateTime:"),
              "2026-03-05T15:30:00Z");
    EXPECT_EQ(frameRow(m, "CancellationDetails", "ReasonCode:"), "RCLL");
    EXPECT_EQ(frameRow(m, "PartialPaymentInfo - При отзыве из очереди", "InitialPaymentSum:"),
              "5000.00");
    EXPECT_EQ(frameRow(m, "PartialPaymentInfo", "DebtSum:"), "1500.00");
}

// Schema-valid requests and answers are read whole: the group mask of an ED203 (kept and written
// again, valid), the state of each message an ED241 lists; the ED241's list shows each row's file
// and opens the message a row names.
TEST(ServiceReaders, Ed203MaskAndEd241StatusAreReadWhole) {
    registerTestTypes();
    const bool lint = test::haveProgram("xmllint");
    struct Case {
        const char* type;
        const char* file;
        const char* xsd;
    };
    for (const Case& c : {Case{"ED203", "ed203_mask.xml", "cbr_ed203_v2019.2.0.xsd"},
                          Case{"ED241", "ed241_status.xml", "cbr_ed241_v2019.2.0.xsd"}}) {
        SCOPED_TRACE(c.type);
        const fsys::path file = test::sourceDir() + "/tests/data/ufebs_service/" + c.file;
        const fsys::path xsd = fsys::path(TQ_XSD_DIR) / "ufebs/2019/ed" / c.xsd;
        if (lint) {
            const auto r = test::run({"xmllint", "--noout", "--schema", xsd.string(), file.string()});
            ASSERT_EQ(r.exitCode, 0) << r.err;
        }
        cUFEBC u;
        u.mInit();
        // No day is loaded into this cUFEBC, so the date is set by hand.
        u.LDATE = dateFromYmd(2026, 3, 5);
        tqXML q;
        ASSERT_GE(u.PCXML->mXML_NextFile(q, file.string()), 0);
        std::size_t pos = 1;
        while (q.has(pos) && q.name(pos) != c.type)
            ++pos;
        EdAny a = edRegistry().make(c.type);
        // The last argument, 7, is the file id given to the reader. It comes back below as the
        // file ID cell of the ED241 list.
        ASSERT_EQ(edRegistry().read(u, a, q, pos, 7), 0);
        // Any entry in the error list fails the test with its own text, even though the read
        // itself returned 0.
        for (const auto& e : *u.PQXMLERROR)
            ADD_FAILURE() << e.SZDESC.str();
        if (std::string(c.type) == "ED203") {
            const auto& k = static_cast<gED203*>(a.rec.get())->GEDQUERYMASK;
            EXPECT_EQ(k.PAYERBIC.str(), "044525225");
            EXPECT_EQ(k.PAYERPERSONALACC.str(), "40702810900000000001");
            EXPECT_EQ(k.SUM.text(), "1234.56");
            EXPECT_EQ(k.PAYEEPERSONALACC.str(), "40702810100000000002");
            std::string text;
            // The writer reports success with 1, the reader with 0.
            ASSERT_EQ(edRegistry().write(u, a, text, 0), 1);
            EXPECT_NE(text.find("<EDQueryMask PayerBIC=\"044525225\""), std::string::npos) << text;
            test::TempDir dir;
            const fsys::path out = dir / "ED203.xml";
            test::writeFile(out, text);
            // The round trip is closed here: the text written from the record has to satisfy the
            // same schema as the sample it was read from.
            if (lint) {
                const auto r =
                    test::run({"xmllint", "--noout", "--schema", xsd.string(), out.string()});
                EXPECT_EQ(r.exitCode, 0) << r.err << text;
            }
            // What follows concerns the list of ED241 only.
            continue;
        }
        auto& r = *static_cast<gED241*>(a.rec.get());
        ASSERT_EQ(r.PQEDREQUISITELIST.size(), 2u);
        EXPECT_EQ(r.PQEDREQUISITELIST[0].EDSTATUS.str(), "3");
        // The second message has no status to show, and the field stays empty instead of taking
        // over the "3" of the row before it.
        EXPECT_EQ(r.PQEDREQUISITELIST[1].EDSTATUS.str(), "");
        // The view builds its model through the frame; the window binding records it.
        const EdFrameModel m = test::caughtFrame(u, *a.type, &r);
        // Points into m, so the model must live as long as list is used, including the call of its
        // open handler.
        const EdFrameGroup* list = nullptr;
        for (const auto& tab : m.tabs)
            for (const auto& g : tab.groups)
                if (g.title == "EDRequisiteList")
                    list = &g;
        ASSERT_NE(list, nullptr);
        // Only the last four headings are compared, so columns can be added in front of them
        // without touching this check. The cell index 9 used below is fixed and would have to
        // follow such a change.
        const std::vector<std::string> tail(list->list.heads.end() - 4, list->list.heads.end());
        EXPECT_EQ(tail,
                  (std::vector<std::string>{"Файл ID", "Файл Pos1", "Файл Pos2", "Файл Имя"}));
        ASSERT_EQ(list->list.rows.size(), 2u);
        EXPECT_EQ(list->list.rows[0][9], "7");
        // The row's message is not in the day: the finder says so, naming the row's key.
        ASSERT_TRUE(list->list.open);
        // The expected box has to be registered before open is called, because the box comes up
        // inside that call. The text includes the key of the first row, number 11, which proves
        // that the handler looked for the message of the row it was given.
        test::ScriptedUi ui;
        ui.on("Внимание!",
              "Запись не найдена в списке документов дня|EDAuthor = 4583001999|EDDate = "
              "2026-03-05|EDno = 11",
              BtnOk, 1);
        list->list.open(0);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    }
}

// The acceptance request names the payer's and the payee's banks beside their BICs.
TEST(ServiceRows, Ed213NamesBothBanks) {
    ServiceDay& d = day();
    // A copy, since serviceModel takes a pointer to a record that is not const and the list
    // belongs to the shared day.
    gED213 r = d.list<gED213>("ED213").at(0);
    const EdFrameModel m = serviceModel(d.u, "ED213", &r, 0);
    // Counts the bank rows that were compared. Without it the test would pass if the groups or the
    // rows were missing, for then no comparison would run.
    int banks = 0;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups) {
            if (g.title != "Плательщик" && g.title != "Получатель")
                continue;
            // Reset for each group and filled when the BIC row is met, so the check expects the
            // BIC above the bank name. It also keeps the payer's BIC from being used for the
            // payee.
            std::string bic;
            for (const auto& row : g.rows) {
                if (row.label == "БИК:")
                    bic = row.value;
                if (row.label == "Банк:") {
                    ++banks;
                    std::string name;
                    // The expected name comes from the same bank lookup, not from a fixed text, so
                    // the test does not depend on the names in the directory.
                    d.u.mGetBankNameByBIC(bic, name);
                    EXPECT_EQ(row.value, name) << g.title;
                }
            }
        }
    EXPECT_EQ(banks, 2);
}

// The payment copies of an ED215 show the payee's account grouped and the whole file group.
TEST(ServiceRows, Ed215CopiesShowTheAccountGroupedAndTheirFile) {
    ServiceDay& d = day();
    gED215 r = d.list<gED215>("ED215").at(0);
    const EdFrameModel m = serviceModel(d.u, "ED215", &r, 0);
    // Ends up at the last group that has list headings. It points into m, which must stay alive
    // while it is used.
    const EdFrameList* list = nullptr;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            if (!g.list.heads.empty())
                list = &g.list;
    ASSERT_NE(list, nullptr);
    const std::vector<std::string>& h = list->heads;
    ASSERT_GE(h.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(h.end() - 4, h.end()),
              (std::vector<std::string>{"Файл: ID", "Pos1", "Pos2", "Имя"}));
    ASSERT_FALSE(list->rows.empty());
    const std::string acc = list->rows[0][9];
    // Four dots divide the account into five groups.
    EXPECT_EQ(std::count(acc.begin(), acc.end(), '.'), 4) << acc;

    // The statement's entries the same way.
    gED211 s = d.list<gED211>("ED211").at(0);
    const EdFrameModel m211 = serviceModel(d.u, "ED211", &s, 0);
    const EdFrameList* entries = nullptr;
    for (const auto& tab : m211.tabs)
        for (const auto& g : tab.groups)
            if (!g.list.heads.empty())
                entries = &g.list;
    ASSERT_NE(entries, nullptr);
    const std::vector<std::string>& e = entries->heads;
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(e.end() - 4, e.end()),
              (std::vector<std::string>{"Файл: ID", "Pos1", "Pos2", "Имя"}));
    ASSERT_FALSE(entries->rows.empty());
    // Either account of an entry may be missing, so an empty cell passes. A filled one must have
    // the four dots.
    for (const int col : {5, 6}) {
        const std::string a = entries->rows[0][static_cast<std::size_t>(col)];
        EXPECT_TRUE(a.empty() || std::count(a.begin(), a.end(), '.') == 4) << a;
    }
}

TEST(ServiceRows, TwoMessagesOfOnePacketShowAndPrintOnlyTheirOwnRows) {
    ServiceDay& d = day();
    const auto& s211 = d.list<gED211>("ED211");
    // Returns a copy of the statement with the number. The number has to be in the day, as the
    // result of find_if is used without a test for the end.
    auto find211 = [&](int32_t no) {
        return *std::find_if(s211.begin(), s211.end(),
                             [no](const gED211& r) { return r.EDNO == no; });
    };
    const gED211 a = find211(833), b = find211(834);
    // This is the condition that makes the test worth running: the two statements share a file ID,
    // so rows chosen by the file alone would be mixed up between them.
    ASSERT_EQ(a.GFILEPOS.ID, b.GFILEPOS.ID); // one packet, one file
    const auto ra = ed211Rows(a, d.u.PQTRANSINFO->items());
    const auto rb = ed211Rows(b, d.u.PQTRANSINFO->items());
    ASSERT_EQ(ra.size(), 2u);
    ASSERT_EQ(rb.size(), 1u);
    // The rows are pointers to entries, which are picked from the list of the whole day that was
    // passed in.
    EXPECT_EQ(rb[0]->ACCDOCNO, 21);
    // Joins the text items of all pages of the printed statement and leaves out items of other
    // kinds, so the sums can be searched for without knowing their place on the page.
    auto texts = [&](const gED211& r) {
        std::string all;
        for (const auto& p : ed211Report(d.u, r, d.u.PQTRANSINFO->items()).pages)
            for (const auto& it : p.items)
                if (const auto* t = std::get_if<report::Text>(&it))
                    all += t->text + "\n";
        return all;
    };
    const std::string pa = texts(a), pb = texts(b);
    // Each statement has a sum that the other lacks: 11.00 belongs to 833 and 21.00 to 834.
    // Looking for both in both texts catches a missing row as well as a foreign one.
    EXPECT_NE(pa.find("11.00"), std::string::npos);
    EXPECT_EQ(pa.find("21.00"), std::string::npos);
    EXPECT_NE(pb.find("21.00"), std::string::npos);
    EXPECT_EQ(pb.find("11.00"), std::string::npos);
    EXPECT_NE(pa.find("Исходящий остаток"), std::string::npos);

    const auto& s207 = d.list<gED207>("ED207");
    for (const gED207& r : s207) {
        const auto rows = ed207Rows(r, d.u.PQEDINFO->items());
        for (const tqEDInfo* e : rows)
            EXPECT_EQ(e->GEDPARENTID.EDNO, r.EDNO);
        // Number 831 has two rows and each other notice of the day has one.
        EXPECT_EQ(rows.size(), r.EDNO == 831 ? 2u : 1u);
    }
    // The window of the first one lists two rows only.
    gED207 w =
        *std::find_if(s207.begin(), s207.end(), [](const gED207& r) { return r.EDNO == 831; });
    const EdFrameModel m = serviceModel(d.u, "ED207", &w, 0);
    // Sums the rows over all groups, so that foreign rows would be noticed in whichever list they
    // appeared.
    std::size_t listed = 0;
    for (const auto& tab : m.tabs)
        for (const auto& g : tab.groups)
            listed += g.list.rows.size();
    EXPECT_EQ(listed, 2u);
}

TEST(ServiceFiles, ReceivedValuesEnterFileNamesOnlyInTheirOwnForm) {
    ServiceDay& d = day();
    const EdType& t = *edRegistry().find("ED211");
    gED211 r = d.list<gED211>("ED211").at(0);
    // An account that could lead out of the folder is left out of the name altogether, with its
    // separator. What remains is the type, the day 05 and the number filled up to nine digits: 813
    // becomes 000000813.
    r.ACC = "..\\x";
    EXPECT_EQ(t.defaultFileName(d.u, t, &r), d.u.SZCURRPATH.str() + "ED211_05_000000813.xml");
    r.ACC = "30101810400000000999";
    EXPECT_EQ(t.defaultFileName(d.u, t, &r),
              d.u.SZCURRPATH.str() + "ED211_05_30101810400000000999_000000813.xml");
    const EdType& t245 = *edRegistry().find("ED245");
    gED245 e;
    e.EDNO = 5;
    e.EDDATE = d.u.LDATE;
    // The author is treated like the account above: "../x" does not get into the name, which is
    // made of the type, the day and the number 5 as 000000005.
    e.EDAUTHOR = "../x";
    EXPECT_EQ(t245.defaultFileName(d.u, t245, &e), d.u.SZCURRPATH.str() + "ED245_05_000000005.xml");

    // The dispatcher refuses a statement with such an account: it is no account.
    test::TempDir in;
    const std::string body = test::readFile(fsys::path(d.folder()) / "ED211_813.xml");
    std::string bad = body;
    // Exactly the 20 characters of the account are replaced and the rest of the message stays as
    // it was. If the generated file did not hold this account, replace would throw on the position
    // npos.
    bad.replace(bad.find("30101810400000000999"), 20, "..\\x");
    test::writeFile(in / "in.xml", bad);
    test::writeFile(in / "tr.bin", "x");
    const auto res = test::tqtool({"ufebs-dispatch", "--ini", (d.dir / "zn_UFEBC.ini").string(),
                                   "--date", "2026-03-05", "--mode", "3", (in / "in.xml").string(),
                                   (in / "tr.bin").string()});
    EXPECT_NE(res.exitCode, 0) << res.out << res.err;
    // The place to which "..\x", taken as a path from the day's folder 05, would lead: one level
    // up, in vp2603.
    EXPECT_FALSE(fsys::exists(d.dir / "vp2603" / "x"));
}

TEST(ServiceFiles, ToAbsHandsTheFileOverAsOneArgument) {
    ServiceDay& d = day();
    test::TempDir box;
    const fsys::path out = box / "args.txt";
    // The script writes down how many arguments it got, then the first two, then the word end as a
    // mark that the output is complete.
    test::writeScript(d.dir, "XML2ABS.cmd",
                      "printf '%s\\n' \"$#\" \"$1\" \"$2\" end > '" + out.string() + "'\n");
    // The space and the semicolon are there on purpose: a shell that split the command at either
    // would change the argument count and the first argument.
    const std::string name = d.folder() + "ED222 a;b.xml";
    test::writeFile(name, "<x/>");
    // The workplace's road: the script started (not waited for), the race proposed from the
    // day's sessions.
    EXPECT_EQ(serviceFileToABS(d.u, name), 0);
    std::string got;
    // serviceFileToABS returns before the script is done, so the result is polled for up to 500 *
    // 20 ms = 10 seconds. Waiting for the end line keeps a half-written file from being compared.
    for (int i = 0; i < 500 && got.find("end\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = fsys::exists(out) ? test::readFile(out) : std::string();
    }
    EXPECT_EQ(got, "5\n" + name + "\n" + WorkplaceTools::proposeRace(d.u, 0) + "\nend\n");
}

TEST(ServiceCreate, Ed214PassesXmllintAndRefusesEmptyMarkedFields) {
    ServiceDay& d = day();
    test::TempDir box;
    const std::string ini = (d.dir / "zn_UFEBC.ini").string();
    // The violation text holds <, > and & as well as quotes, each of which could break the XML if
    // it were written as it stands. The xmllint call below has no schema and tests just that the
    // result is well formed.
    const auto ok = test::tqtool({"ufebs-create", "ED214", "--ini", ini, "--date", "2026-03-05",
                                  "--receiver", "4583001999", "--acpt", "1", "--sumpt", "20000",
                                  "--violation", "Пункт <3> & \"договор\"", "--initial",
                                  "821/2026-03-05/4583001999", (box / "ed214.xml").string()});
    ASSERT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    if (test::haveProgram("xmllint")) {
        const auto lint = test::run({"xmllint", "--noout", (box / "ed214.xml").string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
    }
    const std::string text = test::readFile(box / "ed214.xml");
    EXPECT_NE(text.find("SumPT=\"20000\""), std::string::npos) << text;
    // Only the sum that was given is written: the message has SumPT and no AcptSum attribute, not
    // even an empty one.
    EXPECT_EQ(text.find("AcptSum"), std::string::npos);
    // The same request without the receiver and the violation text. It must end with an error code
    // and leave no file behind.
    const auto missing = test::tqtool({"ufebs-create", "ED214", "--ini", ini, "--date",
                                       "2026-03-05", "--acpt", "1", "--sumpt", "20000", "--initial",
                                       "821/2026-03-05/4583001999", (box / "ed214b.xml").string()});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_FALSE(fsys::exists(box / "ed214b.xml"));
}

// The creation takes a value only as a reader would take it from a message: nothing is
// saturated, cut or written with a control character.
TEST(ServiceCreate, Ed214RefusesValuesNoMessageMayHold) {
    ServiceDay& d = day();
    test::TempDir box;
    const std::string ini = (d.dir / "zn_UFEBC.ini").string();
    struct Case {
        const char* what;
        std::string receiver, sumpt, initial, no;
    };
    const std::string initial = "821/2026-03-05/4583001999";
    // The receiver with the vertical tab is written as two adjoining literals because a hex escape
    // takes in all hex digits after it: in one piece, \x0B001999 would be read as a single number.
    // The sum of 20 nines is larger than a 64-bit integer can hold, so it shows whether a value is
    // refused or cut to the maximum.
    const Case cases[] = {
        {"negative SumPT", "4583001999", "-20000", initial, ""},
        {"SumPT of 20 digits", "4583001999", "99999999999999999999", initial, ""},
        {"SumPT with a point", "4583001999", "200.00", initial, ""},
        {"receiver with a vertical tab",
         "4583\x0B"
         "001999",
         "20000", initial, ""},
        {"receiver of letters", "45830O1999", "20000", initial, ""},
        {"negative InitialED EDNo", "4583001999", "20000", "-821/2026-03-05/4583001999", ""},
        {"InitialED author of 11 digits", "4583001999", "20000", "821/2026-03-05/45830019990", ""},
        {"negative EDNo", "4583001999", "20000", initial, "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = box / "ed214.xml";
        std::vector<std::string> args{"ufebs-create", "ED214",      "--ini",     ini,      "--date",
                                      "2026-03-05",   "--receiver", c.receiver,  "--acpt", "1",
                                      "--sumpt",      c.sumpt,      "--initial", c.initial};
        // An empty number means that the option is not passed at all, which is not the same as
        // passing an empty value.
        if (!c.no.empty()) {
            args.push_back("--no");
            args.push_back(c.no);
        }
        args.push_back(file.string());
        const auto r = test::tqtool(args);
        EXPECT_NE(r.exitCode, 0) << r.out << r.err;
        // All the cases use the same file name in one folder, so a file wrongly written by one
        // case would make the later ones fail too. The first failure is the one to look at.
        EXPECT_FALSE(fsys::exists(file));
    }
}

TEST(ServiceList, TabsOfTheDayOnlyAndARowOpensItsView) {
    ServiceDay& d = day();
    // The tabs are built from the loaded lists: ED211 has messages that day and gets a tab, ED206
    // has none and gets no tab.
    const auto tabs = ed2xxTabs(d.u);
    std::vector<std::string> names;
    for (const auto& t : tabs)
        names.push_back(t.type);
    EXPECT_NE(std::find(names.begin(), names.end(), "ED211"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "ED206"), names.end()); // none that day
    for (const auto& t : tabs)
        EXPECT_EQ(t.rows.size(), t.count) << t.type;
    // Row 999 is not in the day's list of statements, and the call has to come back with 0.
    EXPECT_EQ(ed2xxOpen(d.u, "ED211", 999), 0);
}

} // namespace
} // namespace tq
