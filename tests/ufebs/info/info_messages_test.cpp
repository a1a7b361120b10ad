// The information messages: every written type through its writer at both levels and back
// through its reader, checked by xmllint and iconv; the readers on damaged and foreign input;
// the own-layout writers of ED408 and ED431; the creation frame (numbering, protection code,
// hand-over, registration) and the ED242 reconciliation.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "support/ed_type_patch.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/answers.h"
#include "ufebs/incoming/incoming_windows.h"
#include "ufebs/info/ed2xx.h"
#include "ufebs/info/ed4xx.h"
#include "ufebs/info/ed7xx.h"
#include "ufebs/info/info_windows.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/payments/ufebc_zk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tq {
namespace {

using test::readFile;
using test::run;
using test::TempDir;
using test::writeFile;
namespace fsys = std::filesystem;

// 15 March 2024 (a day number: 4 is 1 January 1801).
const int32_t kDay = 81527;
// A name with every character the writer must escape, in Cyrillic.
const std::string kName = "ООО \"Ромашка\" & <Сын> 'А'";

// Holds no data. Building one object runs assembleUfebs(), so a static object of this type turns
// the call into a once-per-process step.
struct Assembled {
    Assembled() { assembleUfebs(); }
};

// Gives each test its own cUFEBC with a loaded day and a bank identity. The tests that need
// another day, a time shift or a protection client change u in place and rely on SetUp to start
// the next test afresh.
class Info : public ::testing::Test {
protected:
    // The function-local static is constructed on the first call and skipped on later ones, so
    // setting the suite up again in the same process does not assemble a second time.
    static void SetUpTestSuite() { static Assembled once; }
    void SetUp() override {
        u.mInit();
        // A day has to be set before messages are made: creation with LDATE 0 is refused, as the
        // probe test shows. The same day is used for the messages' own dates.
        u.LDATE = kDay;
        u.SZCODE = "4525999000";
        u.SZUISSED = "4583001999";
    }
    // The first element of a written text read back by the type's reader.
    EdAny readBack(const std::string& type, const std::string& text, int* result = nullptr) {
        // The tree is a member that several reads of one test share, so it is replaced first.
        // Otherwise nodes of the previous text could be found by the search below.
        q = tqXML();
        EXPECT_GE(u.PCXML->mBuff2XML(q, "t", text, "t.xml"), 0);
        EdAny a = edRegistry().make(type);
        std::size_t pos = 1;
        // The element name comes from the type's table and not from the registry name, because the
        // two can differ: ED243_V2 is written and read as the element ED243.
        const std::string element = a.type->table->name;
        // Skips the declaration and whatever else stands before the element. If the element is
        // missing the loop ends when has() turns false, and the reader is then called past the
        // last node.
        while (q.has(pos) && !(q.kind(pos) == XmlKind::Element && q.name(pos) == element))
            ++pos;
        // The reader's result goes out only to a caller that asked for it. Errors about unknown
        // attributes and elements are not in it, they collect in u.PQXMLERROR.
        const int r = edRegistry().read(u, a, q, pos, 0);
        if (result)
            *result = r;
        return a;
    }
    cUFEBC u;
    tqXML q;
};

// ---- Every written type -----------------------------------------------------------------------

struct WriteCase {
    // The registry name, which also serves as the key by which other tests pick a case and as the
    // stem of the file it is written to. It has to stay unique in the list.
    const char* type;
    // Takes the untyped record of an EdAny. The record must be of the type named above, since the
    // cast inside is not checked at run time.
    std::function<void(void*)> fill;
    std::vector<std::string> present; // in the level-0 text
    // Plain substrings that must not occur anywhere in the level-0 text. "EDReceiver=" rules out
    // the attribute, while "EDReceiver" without the sign rules out the word in any place.
    std::vector<std::string> absent;
};

// Wraps a typed filler so that cases for different records fit in one vector. T is spelled out at
// each use because it cannot be deduced from a lambda passed where a std::function is expected.
template <class T> std::function<void(void*)> with(std::function<void(T&)> f) {
    return [f](void* r) { f(*static_cast<T*>(r)); };
}
// Sets the three values that identify a message: number, day and author. Works on any record that
// has these fields. The cases pass the digits of the type as the number, so messages in one packet
// do not share an identity.
void identity(auto& r, int32_t no) {
    r.EDNO = no;
    r.EDDATE = kDay;
    r.EDAUTHOR = "4525999000";
}

// One table serves the round-trip test, the clarification test and the packet test. It is built on
// the first call and returned by reference, so callers must copy nothing and change nothing.
const std::vector<WriteCase>& writeCases() {
    static const std::vector<WriteCase> cases = {
        {"ED202",
         with<gED202>([](gED202& r) {
             identity(r, 202);
             r.EDRECEIVER = "4583001999";
             r.EDINQUIRYCODE = "1";
             // The reference is complete here, so its block is written. The expected text has the
             // attributes as EDAuthor, EDDate, EDNo, which shows that the order of assignment does
             // not matter.
             r.GEDREFID.EDNO = 5;
             r.GEDREFID.EDDATE = kDay;
             r.GEDREFID.EDAUTHOR = "4525999000";
         }),
         {"EDInquiryCode=\"1\"",
          "<EDRefID EDAuthor=\"4525999000\" EDDate=\"2024-03-15\" EDNo=\"5\">"},
         {}},
        {"ED203",
         with<gED203>([](gED203& r) { identity(r, 203); }),
         {"StatusCode=\"\"", "GroupInquiryCode=\"\""},
         {"Acc=", "EDReceiver=", "EDQueryMask"}},
        {"ED204",
         with<gED204>([](gED204& r) {
             identity(r, 204);
             r.CODE = "0";
             r.GEDREFID.EDNO = 0; // no reference: left out
             // The day is filled in on purpose: a reference with number 0 is left out even when
             // another of its fields holds a value.
             r.GEDREFID.EDDATE = kDay;
         }),
         {"Code=\"0\""},
         {"EDRefID", "EDReceiver="}},
        {"ED210",
         with<gED210>([](gED210& r) {
             identity(r, 210);
             r.ABSTRACTREQUEST = "1";
             // Only the begin time is set. The unset EndTime disappears from the text, while the
             // unset AbstractDate is still written as an empty attribute, so the two kinds of
             // empty value must be kept apart.
             r.BEGINTIME = clockFromHms(9, 30, 0);
         }),
         {"AbstractDate=\"\"", "BeginTime=\"09:30:00\""},
         {"EndTime="}},
        {"ED214",
         with<gED214>([](gED214& r) {
             identity(r, 214);
             // Puts the characters that need escaping into element text. The file written for this
             // case is the one converted with iconv at the end of the round-trip test.
             r.VIOLATION = kName;
         }),
         {"EDReceiver=\"\"", "AcptCode=\"\"", "SumPT=\"0\"", "<Violation>"},
         {"AcptSum="}},
        {"ED218",
         with<gED218>([](gED218& r) { identity(r, 218); }),
         {"ReportDate=\"\"", "MakingStatusCode=\"\""},
         {"ReportID="}},
        {"ED240",
         with<gED240>([](gED240& r) {
             identity(r, 240);
             r.EDRECEIVER = "4583001999"; // never written
             r.EXCHANGETYPECODE = "2";
             r.EDTYPENO = "PacketESID";
             // The session block is written because it holds a value. ED242 below sets none, and
             // its text must not contain the word Session at all.
             r.GSESSION.SESSIONID = "3";
         }),
         {"ExchangeTypeCode=\"2\"", "<Session>", "<SessionID>3</SessionID>"},
         {"EDReceiver"}},
        {"ED242",
         with<gED242>([](gED242& r) {
             identity(r, 242);
             // Set so that its absence from the text proves something: an empty receiver might be
             // left out for being empty, a filled one is left out because this message has no such
             // attribute.
             r.EDRECEIVER = "4583001999";
             r.REPEATRECEPTINQCODE = "1";
         }),
         {"RepeatReceptInqCode=\"1\""},
         {"EDReceiver", "Session"}},
        {"ED243_V2",
         with<gED243_v2>([](gED243_v2& r) {
             identity(r, 243);
             r.EDDEFINEREQUESTCODE = "03";
             auto& g = r.GEDDEFINEREQUESTINFO;
             g.PAYERNAME = kName;
             // One row object is pushed twice. push_back stores a copy, so the later changes to f
             // affect the second row alone, which still carries the value 7701 from the first.
             tqEDFieldList f;
             f.FIELDNO = "60";
             f.FIELDVALUE = "7701";
             g.PQEDFIELDLIST.push_back(f);
             f.FIELDNO = "61";
             f.M = ""; // not the message's: left out
             g.PQEDFIELDLIST.push_back(f);
             tqEDReestrInfo ri;
             ri.TRANSACTIONID = 7;
             // The value of this row is left empty on purpose. The row is written with its number
             // 101, and the absent list asks that no empty FieldValue pair comes with it.
             tqEDFieldList rf;
             rf.FIELDNO = "101";
             rf.M = ""; // registry rows carry no mark and are written
             ri.PQEDREESTRFIELDLIST.push_back(rf);
             g.PQEDREESTRINFO.push_back(ri);
         }),
         {"EDDefineRequestCode=\"03\"", "<FieldNo>60</FieldNo>", "TransactionID=\"7\"",
          "<FieldNo>101</FieldNo>"},
         {"<FieldNo>61</FieldNo>", "<FieldValue></FieldValue>"}},
        {"ED244_V2",
         with<gED244_v2>([](gED244_v2& r) {
             identity(r, 244);
             r.EDDEFINEREQUESTCODE = "03";
             r.EDDEFINEANSWERCODE = "09";
             r.GEDDEFINEANSWERINFO.PAYERLONGNAME = kName;
             // The raw value is assigned, past any text conversion. It comes out digit for digit
             // as Sum="12345", without a decimal point.
             r.GEDDEFINEANSWERINFO.SUM.v = 12345;
             // The reference to the request being answered, under a different author from the
             // answer's own. A filled reference brings in the InitialED element.
             r.GINITIALED.EDNO = 243;
             r.GINITIALED.EDDATE = kDay;
             r.GINITIALED.EDAUTHOR = "4583001999";
         }),
         {"EDDefineAnswerCode=\"09\"", "Sum=\"12345\"", "<InitialED "},
         {}},
        {"ED274",
         with<gED274>([](gED274& r) { identity(r, 274); }),
         {"InfoCode=\"\"", "<Annotation></Annotation>"},
         {"SumPT=", "AcptDate="}},
        {"ED275",
         with<gED275>([](gED275& r) { identity(r, 275); }),
         {"Sum=\"0\"", "PayerBIC=\"\"", "PayeeBIC=\"\"", "TransKind=\"\""},
         {"PayerPersonalAcc="}},
        {"ED276",
         with<gED276>([](gED276& r) {
             identity(r, 276);
             // Contrast to ED240 and ED242: in this type a filled receiver does appear in the
             // text.
             r.EDRECEIVER = "4583001999";
             r.INFOCODE = "1";
         }),
         {"EDReceiver=\"4583001999\"", "InfoCode=\"1\""},
         {}},
        {"ED799", with<gED799>([](gED799& r) { identity(r, 799); }), {}, {"CreationDateTime"}},
    };
    return cases;
}

// Writes each case at level 0, as a document of its own, and at level 2, as an item inside a
// packet, then checks the layout, the expected texts and the round trip. Only the xmllint and
// iconv steps depend on installed programs.
TEST_F(Info, EveryWrittenTypeWritesAtBothLevelsAndReadsBackEqual) {
    const bool lint = test::haveProgram("xmllint");
    TempDir dir;
    for (const WriteCase& c : writeCases()) {
        SCOPED_TRACE(c.type);
        EdAny a = edRegistry().make(c.type);
        ASSERT_TRUE(a) << c.type;
        ASSERT_TRUE(a.type->write);
        // The filler casts the pointer without a check, so the record must come from make() under
        // the same type name, as it does here.
        c.fill(a.rec.get());
        // A long protection code is written whole.
        gSigValue* sig = edSigValue(*a.type, a.rec.get());
        // A type whose record has no signature field fails here, before the pointer is used.
        ASSERT_NE(sig, nullptr);
        // 1002 characters in all, enough to show up a fixed-size buffer or a line wrap on the way
        // to the text. The closing tag is searched for right behind the last character.
        sig->SZDATA = std::string(1000, 'Q') + "==";
        std::string l0, l2;
        ASSERT_EQ(edRegistry().write(u, a, l0, 0), 1);
        ASSERT_EQ(edRegistry().write(u, a, l2, 2), 1);
        const std::string element = a.type->table->name;
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the text starts with this string.
        EXPECT_EQ(l0.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<" + element, 0),
                  0u);
        // A packet has one declaration at its top, and XML allows none further down, so the nested
        // form must come without it.
        EXPECT_EQ(l2.find("<?xml"), std::string::npos);
        EXPECT_EQ(l2.rfind("  <" + element + " xmlns=\"urn:cbr-ru:ed:v2.0\"", 0), 0u);
        // The root's end tag stands at the start of its line at both levels.
        EXPECT_EQ(l2.substr(l2.size() - element.size() - 7), "\r\n</" + element + ">\r\n");
        for (const std::string& t : {l0, l2})
            for (std::size_t i = 0; i < t.size(); ++i)
                if (t[i] == '\n') {
                    // Names the offset of the first line feed without a carriage return and stops
                    // the test there, so that one wrong line ending does not produce a failure for
                    // each line.
                    ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << "bare LF at " << i;
                }
        EXPECT_NE(l0.find(">" + std::string(1000, 'Q') + "==</dsig:SigValue>"), std::string::npos);
        for (const std::string& p : c.present)
            EXPECT_NE(l0.find(p), std::string::npos) << p << "\n" << l0;
        for (const std::string& p : c.absent)
            EXPECT_EQ(l0.find(p), std::string::npos) << p << "\n" << l0;
        // The folder keeps one file per case until the test ends, because the conversion after the
        // loop reads ED214.xml again.
        const auto file = dir / (std::string(c.type) + ".xml");
        writeFile(file, l0);
        if (lint) {
            const auto r = run({"xmllint", "--noout", file.string()});
            EXPECT_EQ(r.exitCode, 0) << r.err;
        }
        // Read back and written again: the same text.
        int rr = 1;
        // Starts at 1 so that a result that was never stored cannot pass for the expected 0.
        EdAny back = readBack(c.type, l0, &rr);
        EXPECT_EQ(rr, 0);
        std::string again;
        ASSERT_EQ(edRegistry().write(u, back, again, 0), 1);
        // Comparing texts covers all written fields without a comparison per record type. A field
        // the writer leaves out is lost unnoticed: the receiver set for ED240 does not survive the
        // trip, and the texts still agree.
        EXPECT_EQ(again, l0);
    }
    // The escaped Cyrillic name reads in UTF-8 as it was given.
    if (test::haveProgram("iconv")) {
        // The file is declared as windows-1251, so it is converted before the search. In element
        // text the quotes and apostrophes stay as they are, while the ampersand and angle brackets
        // become entities.
        const auto r = run({"iconv", "-f", "cp1251", "-t", "utf-8", (dir / "ED214.xml").string()});
        EXPECT_NE(r.out.find(
                      test::utf8(u8"<Violation>ООО \"Ромашка\" &amp; &lt;Сын&gt; 'А'</Violation>")),
                  std::string::npos)
            << r.out;
    }
}

// A clarification's field list or register that was given counts though it holds nothing (its
// presence bit): the block that holds it is written, and so is it in the protection-code text;
// without the bit an empty block is left out of both. Both formats have their codes.
TEST_F(Info, AClarificationListGivenButEmptyKeepsItsBlock) {
    struct Case {
        const char* type;
        const char* block;
        // The value put into the block's F on its own. Each of the two formats is tried with both
        // of its list bits, one bit at a time.
        int32_t bit;
    };
    const Case cases[] = {{"ED243_V2", "EDDefineRequestInfo", 256},
                          {"ED243_V2", "EDDefineRequestInfo", 512},
                          {"ED244_V2", "EDDefineAnswerInfo", 32768},
                          {"ED244_V2", "EDDefineAnswerInfo", 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.bit));
        // The same empty block is tried without and with the bit, so the bit is the one thing that
        // can decide whether the block appears.
        for (const bool given : {false, true}) {
            EdAny a = edRegistry().make(c.type);
            ASSERT_TRUE(a);
            // The second format's messages are protected as the first's.
            EXPECT_TRUE(a.type->createZK && a.type->checkZK);
            // The rest of the message is filled as in the write test, so that the block under test
            // is the only empty part that matters. The block itself is cleared again below.
            for (const WriteCase& w : writeCases())
                if (std::string(w.type) == c.type)
                    w.fill(a.rec.get());
            const std::string b = std::string(c.type) == "ED243_V2" ? "GEDDEFINEREQUESTINFO"
                                                                    : "GEDDEFINEANSWERINFO";
            // Every detail empty, both lists empty.
            if (std::string(c.type) == "ED243_V2")
                static_cast<gED243_v2*>(a.rec.get())->GEDDEFINEREQUESTINFO = {};
            else
                static_cast<gED244_v2*>(a.rec.get())->GEDDEFINEANSWERINFO = {};
            // F is part of the block, so it has to be set after the block was reset; the other way
            // round the reset would wipe the bit. The value goes in by field path, for example
            // GEDDEFINEREQUESTINFO/F with the text 256.
            ASSERT_TRUE(edSetValue(a, b + "/F", given ? std::to_string(c.bit) : "0"));
            std::string xml;
            ASSERT_EQ(edRegistry().write(u, a, xml, 0), 1);
            std::string text;
            // mNK gives 0 on success and fills the text the protection code is computed over.
            // Message and code text must agree on the block, or the receiver would compute the
            // code over something else.
            ASSERT_EQ(cUFEBC_ZK(&u).mNK(c.type, a.rec.get(), text), 0);
            // Left without the closing bracket, so the search also matches a start tag with
            // attributes or an empty-element tag.
            const std::string tag = "<" + std::string(c.block);
            const std::string zkBlock =
                "<n1:" + std::string(c.block) + "></n1:" + std::string(c.block) + ">";
            if (given) {
                EXPECT_NE(xml.find(tag), std::string::npos) << xml;
                EXPECT_NE(text.find(zkBlock), std::string::npos) << text;
            } else {
                EXPECT_EQ(xml.find(tag), std::string::npos) << xml;
                // Searches for the opening of the start tag alone, which rules out the block in
                // any form, filled or empty.
                EXPECT_EQ(text.find("<n1:" + std::string(c.block)), std::string::npos) << text;
            }
        }
    }
}

// Sorts the service messages into the two packet kinds and writes each packet to a file. This runs
// the registered writers at the nested level through cEDPacket instead of directly.
TEST_F(Info, PacketWritersCarryTheServiceMessages) {
    TempDir dir;
    std::vector<EdAny> esid, eid;
    for (const char* t : {"ED202", "ED203", "ED204", "ED210", "ED218", "ED240", "ED242"}) {
        // Looks the case up by name, so the packet keeps the order of the list above and not that
        // of the table. A name missing from the table would add nothing and raise no error.
        for (const WriteCase& c : writeCases())
            if (std::string(c.type) == t) {
                EdAny a = edRegistry().make(t);
                c.fill(a.rec.get());
                esid.push_back(a);
            }
    }
    for (const char* t : {"ED214", "ED243_V2", "ED244_V2", "ED274", "ED275", "ED276"})
        for (const WriteCase& c : writeCases())
            if (std::string(c.type) == t) {
                EdAny a = edRegistry().make(t);
                c.fill(a.rec.get());
                eid.push_back(a);
            }
    cEDPacket p;
    p.mInit(&u);
    // The packet has an identity of its own. Number 1 differs from the numbers of its items, which
    // are those of their types.
    gPacket h;
    h.EDNO = 1;
    h.EDDATE = kDay;
    h.EDAUTHOR = "4525999000";
    test::ScriptedUi ui;
    ASSERT_EQ(p.mPacketESID_2_XML((dir / "esid.xml").string(), h, esid), 1) << ui.transcript();
    ASSERT_EQ(p.mPacketEID_2_XML((dir / "eid.xml").string(), h, eid), 1) << ui.transcript();
    const std::string text = readFile(dir / "eid.xml");
    // Shows both rules of nesting: the item is indented by two spaces as at level 2, and it
    // carries the element name ED243 although it was made as ED243_V2.
    EXPECT_NE(text.find("\r\n  <ED243 xmlns="), std::string::npos);
    if (test::haveProgram("xmllint")) {
        for (const char* f : {"esid.xml", "eid.xml"})
            EXPECT_EQ(run({"xmllint", "--noout", (dir / f).string()}).exitCode, 0) << f;
    }
}

// ---- Readers on foreign and damaged input -----------------------------------------------------

const char* const kED277 =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<ED277 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"17\" EDDate=\"2024-03-15\" "
    "EDAuthor=\"4583001999\" EDReceiver=\"4525999000\" EDDateTime=\"2024-03-15T10:00:00Z\" "
    "Unknown=\"1\">"
    "<NotificationInfo NotificationDate=\"2024-03-14\" NotificationNum=\"N-5\"/>"
    "<OrgInfo OrgRegNum=\"1481\" AgreementDate=\"2020-01-10\" AccDepositNum=\"30101\" "
    "OrgName=\"&quot;Банк&quot;\"/>"
    "<DepositTerms ApplicationSum=\"150000000\" ApplicationRate=\"7.25\" "
    "PlacementDate=\"2024-03-15\" ReturnDate=\"2024-03-18\"/>"
    "<Strange>1</Strange>"
    "</ED277>";

TEST_F(Info, NoticeReaderTakesItsBlocksAndReportsWhatItDoesNotKnow) {
    int r = 1;
    EdAny a = readBack("ED277", kED277, &r);
    EXPECT_EQ(r, 0);
    // A reference into the record that a owns, so a has to stay alive while g is used.
    const auto& g = *static_cast<gED277*>(a.rec.get());
    EXPECT_EQ(g.EDNO, 17);
    // The file gives the sum in hundredths: 150000000 reads as 1500000.00. The rate below is given
    // with its decimal point and is shown with four decimals, 7.25 as 7.2500.
    EXPECT_EQ(g.GED277DEPOSITTERMS.APPLICATIONSUM.text(), "1500000.00");
    EXPECT_EQ(g.GED277DEPOSITTERMS.APPLICATIONRATE.text(), "7.2500");
    // The name is kept twice: once with the entities as in the file and once decoded for print.
    // Using the wrong one would print entities or write bare quotes.
    EXPECT_EQ(g.GORGINFO.ORGNAME.str(), "&quot;Банк&quot;");
    EXPECT_EQ(g.GORGINFO.ORGNAME_PRN.str(), "\"Банк\"");
    // The date is held as the text of a day number, so the expected value is built by the same
    // conversion and not written as a date.
    EXPECT_EQ(g.GNOTIFICATIONINFO.NOTIFICATIONDATE.str(), std::to_string(dateFromYmd(2024, 3, 14)));
    std::string errors;
    for (const auto& e : *u.PQXMLERROR)
        errors += e.SZDESC.str() + "\n";
    // Unknown parts are reported by name but do not fail the read, whose result was 0 above. A new
    // attribute or element in an incoming notice therefore costs no data.
    EXPECT_NE(errors.find("\"Unknown\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"Strange\""), std::string::npos) << errors;
    // The print and the loader take it as it is: a packet's copy of another day is loaded.
    EdLoadContext at;
    at.checkDate = false;
    // Moves the day to 16 March while the notice is dated 15 March. The two loads below differ in
    // checkDate: without the check the notice is taken, with it the load gives -1.
    u.LDATE = dateFromYmd(2024, 3, 16);
    EXPECT_EQ(edRegistry().load(u, a, at), 0);
    at.checkDate = true;
    EXPECT_EQ(edRegistry().load(u, a, at), -1);
}

TEST_F(Info, ReadersRefuseAnotherRootAndStopAtTheEndOfACutFile) {
    struct Case {
        const char* type;
        std::string text;
        // The expected result of the reader: -2 for a root of another type, 0 for a text of the
        // right type that breaks off in the middle.
        int result;
    };
    const std::vector<Case> cases = {
        {"ED408", "<ED999 EDNo=\"1\"/>", -2},
        {"ED431", "<ED432 EDNo=\"1\"/>", -2},
        {"ED799", "<ED201 EDNo=\"1\"/>", -2},
        {"ED277", "<ED277 EDNo=\"5\" EDDate=\"2024-03-15\"><OrgInfo OrgRegNum=\"1\"", 0},
        {"ED432", "<ED432 EDNo=\"6\"><DepositTerms ApplicationRate=\"750\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        q = tqXML();
        // The parser's own result is not asserted, because the last two texts end inside a start
        // tag. What counts is how the reader copes with the nodes that were built.
        u.PCXML->mBuff2XML(q, "t", c.text, "t.xml");
        EdAny a = edRegistry().make(c.type);
        // readBack cannot be used here, as it searches for the type's own element and would run
        // past a foreign root. The search instead stops at the first name that begins with ED.
        std::size_t pos = 1;
        while (q.has(pos) && q.kind(pos) != XmlKind::Element)
            ++pos;
        while (q.has(pos) && q.name(pos).substr(0, 2) != "ED")
            ++pos;
        const std::size_t start = pos;
        EXPECT_EQ(edRegistry().read(u, a, q, pos, 0), c.result);
        // A refusal must leave the position on the element it refused, so that the caller still
        // stands where it was and can treat the element otherwise.
        if (c.result == -2) {
            EXPECT_EQ(pos, start);
        }
    }
}

TEST_F(Info, DepositAndCreditReadersTakeTheirListsAndEmbeddedApplications) {
    // Carries three guarantees to test the list: one complete, one with a number alone and one
    // whose number is a blank. The deposit name of 400 characters tests a long element text.
    const std::string ed421 =
        "<ED421 EDNo=\"3\" EDDate=\"2024-03-15\" EDAuthor=\"4525999000\" EDTime=\"10:15:00\">"
        "<CreditOpTerms ReqNum=\"1\" ApplicationSum=\"150000000000\"><DepoName>" +
        std::string(400, 'D') +
        "</DepoName><Guarantee AgreementNumber=\"A1\" AgreementDate=\"2024-01-01\" "
        "GuarantorName=\"G\"/>"
        "<Guarantee AgreementNumber=\"A2\"/><Guarantee AgreementNumber=\" \"/></CreditOpTerms>"
        "</ED421>";
    // clockFromHms gives a time of day, whose count starts at 1 for midnight, so one is taken off
    // to get a span of three hours. The message's 10:15:00 then reads as 13:15:00.
    u.LTIMESHIFT = clockFromHms(3, 0, 0) - 1;
    EdAny a = readBack("ED421", ed421);
    const auto& r421 = *static_cast<gED421*>(a.rec.get());
    // The guarantee with the blank number is dropped, while the one that has nothing but a number
    // stays, so two of the three remain.
    EXPECT_EQ(r421.GCREDITOPTERMS.PQGUARANTEE.size(), 2u);
    EXPECT_EQ(r421.GCREDITOPTERMS.DEPONAME.size(), 400u);
    // The raw sum 150000000000 does not fit in 32 bits, so this also shows that the amount is read
    // in a wider type.
    EXPECT_EQ(r421.GCREDITOPTERMS.APPLICATIONSUM.text(), "1500000000.00");
    EXPECT_EQ(edTimeText(r421.EDTIME), "13:15:00");
    // The day keeps its own copy of the list after the reader's record is released.
    EdLoadContext at;
    // The index of the day's messages is what lets the loader recognise a repeat. Without this
    // line the second load below would have nothing to be compared with.
    at.index = u.PQED.get();
    EXPECT_EQ(edRegistry().load(u, a, at), 0);
    edRegistry().release(a);
    // Must stop the test on failure, since front() of an empty queue in the next line would be
    // undefined.
    ASSERT_EQ(u.PQof<gED421>("ED421")->size(), 1u);
    EXPECT_EQ(u.PQof<gED421>("ED421")->front().GCREDITOPTERMS.PQGUARANTEE.size(), 2u);
    // Read again from the same text, the message has the same number, date and author, and the
    // load answers -1 instead of adding a second copy.
    EXPECT_EQ(edRegistry().load(u, readBack("ED421", ed421), at), -1); // a repeat

    // The answer embeds the application it refers to. Both have a DepositTerms-like block and a
    // number, so the checks below make sure that 9 stays with the outer message and 4 goes to the
    // inner record.
    EdAny b = readBack("ED432", "<ED432 EDNo=\"9\" EDDate=\"2024-03-15\" OpRC=\"2\">"
                                "<DepositTerms ApplicationRate=\"750\" "
                                "ApplicationSum=\"10000000000\" CorrAcc=\"30101810400000000301\" "
                                "BIC=\"044525000\"/>"
                                "<ED431 EDNo=\"4\"><DepositOpTerms DepositOpMethod=\"3\" "
                                "DepositOpKind=\"1WF\"/></ED431></ED432>");
    const auto& r432 = *static_cast<gED432*>(b.rec.get());
    // Here the rate is a whole number of hundredths, 750 for 7.50, unlike the notice ED277, which
    // gives 7.25 with its point and keeps four decimals.
    EXPECT_EQ(r432.GDEPOSITTERMS.APPLICATIONRATE.text(), "7.50");
    EXPECT_EQ(r432.GDEPOSITTERMS.APPLICATIONSUM.text(), "100000000.00");
    EXPECT_EQ(r432.GDEPOSITTERMS.CORRACC.str(), "30101810400000000301");
    EXPECT_EQ(r432.GED431.EDNO, 4);
    // The reader also fills the readable text of a code. Method 3 comes with its wording, and for
    // the kind it is enough that some wording was found.
    EXPECT_EQ(r432.GED431.GDEPOSITOPTERMS.SZDEPOSITOPMETHOD.str(),
              "по фиксированной процентной ставке");
    EXPECT_FALSE(r432.GED431.GDEPOSITOPTERMS.SZDEPOSITOPKIND.empty());
    std::string oprc;
    u.mGetCodeText("OpRC", "2", oprc);
    // The expected wording comes from the same code table and is cut to 63 characters, as the
    // record keeps no more of it. A shorter wording passes through substr unchanged.
    EXPECT_EQ(r432.SZOPRC.str(), oprc.substr(0, 63));
}

// ---- Own-layout writers ----------------------------------------------------------------------

TEST_F(Info, ProcessingResultIsWrittenLineByLineAndReadsBack) {
    // Calls the type's own writer directly, without the registry, and then reads the text through
    // the registered reader, so the special layout has to remain readable by the common code.
    gED408 r;
    r.EDNO = 8;
    r.EDDATE = kDay;
    r.EDAUTHOR = "4525999000";
    r.EDRECEIVER = "4583001999";
    r.ANNOTATION = "A & <B>";
    r.DETAILINFO = std::string(600, 'x');
    r.EDTIME = edParseTime("10:11:12");
    std::string text;
    ASSERT_EQ(mED408_2_XML(text, r), 1);
    // An empty result code is still written, while the unset CtrlCode is left out. The bracket
    // that closes the start tag stands on a line of its own after the last attribute.
    EXPECT_NE(text.find("\r\n ResultCode=\"\"\r\n >\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("CtrlCode"), std::string::npos);
    EXPECT_NE(text.find(" <Annotation>A &amp; &lt;B&gt;</Annotation>\r\n"), std::string::npos);
    // No reference: none is written (the schema's number is at least 1); the time the
    // message was made always is.
    EXPECT_EQ(text.find("EDRefID"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n EDTime=\"10:11:12\"\r\n"), std::string::npos) << text;
    EdAny a = readBack("ED408", text);
    const auto& g = *static_cast<gED408*>(a.rec.get());
    // The entities seen in the text are decoded again on reading, so the annotation returns as it
    // was entered. The 600 characters of the detail text come back uncut.
    EXPECT_EQ(g.ANNOTATION.str(), "A & <B>");
    EXPECT_EQ(g.DETAILINFO.size(), 600u);
}

TEST_F(Info, DepositApplicationDefaultsAndItsOwnLayout) {
    gED431 r;
    // The defaults draw on u: the operation date is the loaded day, and a message number is drawn
    // as well, which is why it is checked to be nonzero.
    mED431Defaults(u, r);
    // A reference and not a copy. The defaults are therefore checked before the fields are changed
    // further down.
    const auto& d = r.GDEPOSITOPTERMS;
    EXPECT_EQ(d.DEPOSITOPDATE, kDay);
    // Seven days after the operation date: 15 March gives 22 March.
    EXPECT_EQ(d.RETURNDATE, dateFromYmd(2024, 3, 22));
    EXPECT_EQ(d.DEPOSITOPMETHOD.str(), "3");
    EXPECT_EQ(d.SZDEPOSITOPMETHOD.str(), "по фиксированной процентной ставке");
    EXPECT_EQ(d.DEPOSITOPKIND.str(), "1WF");
    EXPECT_EQ(d.APPLICATIONSUM.text(), "100000000.00");
    EXPECT_EQ(d.WIDEAPPLICATIONRATE.str(), "WA");
    EXPECT_NE(r.EDNO, 0);
    // Day number 0 means no date, and the attribute is then left out altogether instead of being
    // written empty.
    r.GDEPOSITOPTERMS.RETURNDATE = 0;
    // The raw value counts hundredths. 123456 is written as it is and reads back as 1234.56.
    r.GDEPOSITOPTERMS.APPLICATIONSUM.v = 123456;
    r.GDEPOSITOPTERMS.ORGNAME = "A & B";
    std::string text;
    ASSERT_EQ(mED431_2_XML(text, r), 1);
    EXPECT_EQ(text.find("ReturnDate"), std::string::npos);
    EXPECT_NE(text.find("   ApplicationSum=\"123456\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("   <OrgName>A &amp; B</OrgName>\r\n"), std::string::npos);
    EdAny a = readBack("ED431", text);
    EXPECT_EQ(static_cast<gED431*>(a.rec.get())->GDEPOSITOPTERMS.APPLICATIONSUM.text(), "1234.56");
}

// ---- Creation --------------------------------------------------------------------------------

std::vector<std::string> handed;
// Replaces the real hand-over: it keeps a copy of each text in the shared list and reports success
// with 1. Tests clear the list first, as it lives on between them.
int capture(cUFEBC&, std::string& text, int32_t&, int32_t, std::string_view, std::string_view) {
    handed.push_back(text);
    return 1;
}

// A protection client whose answers a test sets through two fields. It reports the profile's
// protection variant and whether a code could be made.
struct Facade : IsvkFacade {
    // Variant 3 is the one under which the creation has to carry a code. With 2 the frame shows no
    // signature status.
    int vz = 3;
    int made = 1;
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 0; }
    // The code text is filled in even when made is 0, so a caller that looked at the text and not
    // at the result would send a message it must hold back.
    int createZK(std::string_view, std::string& code, int32_t, int32_t) override {
        code = "CODE";
        return made;
    }
    int profileVZ(int32_t) override { return vz; }
};

TEST_F(Info, ProbeCreationNumbersHandsOverAndRegisters) {
    handed.clear();
    // The setter gives back the function that was in place, which is put back at the end, since
    // the setting is shared by the whole process.
    const EdHandOverFn before = setEdHandOver(&capture);
    test::ScriptedUi ui;
    ASSERT_EQ(edRegistry().create(u, "ED799"), 1) << ui.transcript();
    ASSERT_EQ(handed.size(), 1u);
    // Probes are numbered downwards from the top: the first of an empty day gets 999999999, and
    // the next one 999999998.
    EXPECT_NE(handed[0].find("<ED799 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"999999999\" "
                             "EDDate=\"2024-03-15\" EDAuthor=\"4525999000\">"),
              std::string::npos)
        << handed[0];
    // The created message is entered in the day's index under author, day and number. This is what
    // makes the number count as taken for the second probe.
    EXPECT_NE(u.PQED->find("4525999000", kDay, 999999999, 0), nullptr);
    // The next probe takes the next free number.
    ASSERT_EQ(edRegistry().create(u, "ED799"), 1);
    EXPECT_NE(handed[1].find("EDNo=\"999999998\""), std::string::npos);

    // Without a day nothing is made, and the caption names the creation.
    u.LDATE = 0;
    ui.on("Создание ED799", "День не загружен", BtnOk, 1);
    EXPECT_EQ(edRegistry().create(u, "ED799"), 0);
    // Still two: the refused creation stopped before the hand-over.
    EXPECT_EQ(handed.size(), 2u);
    setEdHandOver(before);
}

// "Передача пакетом": the ED240 requests of the kinds ticked go through the packet class as one
// PacketESID shown for sending; no single ED240 is handed over.
TEST_F(Info, Ed240AsAPacketGoesThroughThePacketClass) {
    struct Dialog : InfoWindows {
        // Answers the request dialog as an operator would: two packet kinds ticked, the packet
        // option on, and confirmed with 1. The other dialogs return 0, which is a cancel.
        int createED240(cUFEBC&, Ed240Form& f) override {
            f.PACKET[0] = f.PACKET[2] = true; // PacketEPD, PacketEID
            f.ASPACKET = true;
            // Chosen to differ from the 2 expected in the items, so that a code passed on by
            // mistake would be seen.
            f.EXCHANGETYPECODE = "1"; // not passed to the packet
            return 1;
        }
        int createED242(cUFEBC&, Ed242List&) override { return 0; }
        int editED408(cUFEBC&, gED408&) override { return 0; }
        int editED431(cUFEBC&, gED431&, Ed431Form&) override { return 0; }
    } dialog;
    struct Views : IncomingWindows {
        std::vector<std::string> kinds;
        std::vector<std::string> items;
        // Notes the packet's kind and the view mode, and for each item its requested type and
        // exchange code. The fields are read by name through the item's type table, so no cast to
        // a record type is needed.
        int viewPacket(cUFEBC&, gPacket& head, std::vector<tqED1__>&, std::vector<tqED2>& others,
                       int mode) override {
            kinds.push_back(head.ED_TYPE.str() + " " + std::to_string(mode));
            for (const tqED2& e : others)
                items.push_back(
                    e.SZBUFFER
                        ? edValueText(*e.SZBUFFER.type->table, e.SZBUFFER.rec.get(), "EDTYPENO") +
                              "/" +
                              edValueText(*e.SZBUFFER.type->table, e.SZBUFFER.rec.get(),
                                          "EXCHANGETYPECODE")
                        : std::string("?"));
            return 0; // declined: nothing leaves
        }
        int viewEnvelope(cUFEBC&, gEnvelope&, int) override { return 0; }
        int viewED999(cUFEBC&, gED999&, int) override { return 0; }
        void viewCheckErrors(cUFEBC&, RegisterCheck&) override {}
    } views;
    handed.clear();
    const EdHandOverFn before = setEdHandOver(&capture);
    // bind returns the previous object. Both local objects must be unbound before the test ends,
    // or the global pointers would refer to destroyed objects.
    InfoWindows* wasDialog = InfoWindows::bind(&dialog);
    IncomingWindows* wasViews = IncomingWindows::bind(&views);
    test::ScriptedUi ui;
    ui.allowAll();
    // Gives 1 although the view declined to send: the creation counts as done once the packet was
    // built and shown. The check does not end the test on failure, so the bindings below are
    // always put back.
    EXPECT_EQ(edRegistry().create(u, "ED240"), 1);
    IncomingWindows::bind(wasViews);
    InfoWindows::bind(wasDialog);
    setEdHandOver(before);
    EXPECT_TRUE(handed.empty());
    // One entry means one packet for both ticked kinds, and not a packet per request.
    EXPECT_EQ(views.kinds, (std::vector<std::string>{"PacketESID 2"})) << ui.transcript();
    EXPECT_EQ(views.items, (std::vector<std::string>{"PacketEPD/2", "PacketEID/2"}));
}

TEST_F(Info, UnderVz3AProtectionCodeThatCannotBeMadeStopsTheCreation) {
    handed.clear();
    const EdHandOverFn before = setEdHandOver(&capture);
    Facade f;
    // The context now points to a local object. It is reset to null at the end because u is a
    // member of the fixture and outlives f.
    u.PCISVK = &f;
    u.ID_CERT = 1;
    test::ScriptedUi ui;
    // The client cannot make the code: nothing leaves unprotected.
    f.made = 0;
    ui.on("", "Защитный код ED799 не создан", BtnOk, 1);
    EXPECT_EQ(edRegistry().create(u, "ED799"), 0);
    EXPECT_TRUE(handed.empty());
    // With the code made the probe leaves carrying it.
    f.made = 1;
    EXPECT_EQ(edRegistry().create(u, "ED799"), 1) << ui.transcript();
    ASSERT_EQ(handed.size(), 1u);
    // The text CODE comes from the client above, so finding it proves that the code made was
    // really put into the message before it left.
    EXPECT_NE(handed[0].find("CODE"), std::string::npos) << handed[0];
    // Mode 2: only a check that gives 1 is a valid signature; -1 (no client) is not.
    EdAny a = edRegistry().make("ED799");
    // A received message needs some signature for the check to have an object. Its value does not
    // matter, since the check itself is replaced below.
    static_cast<gED799*>(a.rec.get())->GSIGVALUE.SZDATA = "AAAA";
    test::EdTypePatch zk("ED799", [](EdType&) {});
    ASSERT_TRUE(zk);
    for (const auto& [result, status] : std::vector<std::pair<int, std::string>>{
             {1, "Подпись верна"}, {-1, "Подпись НЕ верна"}, {0, "Подпись НЕ верна"}}) {
        // The result is captured by value because the function stays in the type after the loop
        // variable is gone.
        zk.change([r = result](EdType& t) { t.checkZK = [r](cUFEBC&, void*) { return r; }; });
        const EdFrameModel m = edFrameModel(u, *edRegistry().find("ED799"), a.rec.get(), 2, {});
        EXPECT_EQ(m.status, status) << result;
        EXPECT_EQ(m.statusBad, result != 1);
        // mayAccept holds a question to ask before accepting, and is empty when the signature is
        // valid. The conversion to bool tests whether a question is there and does not ask it.
        EXPECT_EQ(bool(m.mayAccept), result != 1);
        EXPECT_EQ(m.acceptText, "В МЦИ");
    }
    // Another protection variant checks no code: no status line, no question.
    f.vz = 2;
    // The check left from the last pass answers 0, so a status line would appear here if the frame
    // still called it under this variant.
    const EdFrameModel plain = edFrameModel(u, *edRegistry().find("ED799"), a.rec.get(), 2, {});
    EXPECT_EQ(plain.status, "");
    EXPECT_FALSE(plain.mayAccept);
    u.PCISVK = nullptr;
    u.ID_CERT = 0;
    setEdHandOver(before);
}

TEST_F(Info, ReconciliationLooksOnlyForPlainNamesInTheDayFolder) {
    TempDir dir;
    // The trailing slash is needed because file names are appended to this path as they stand.
    u.SZPATHMASK = dir.str() + "/";
    // A transport file counts as received when the XML file of the same stem lies next to it. a
    // has both files, b has the transport file alone.
    writeFile(dir / "a.ed", "x");
    writeFile(dir / "a.xml", "x");
    writeFile(dir / "b.ed", "x");
    writeFile(dir.path().parent_path() / "c.ed", "x");
    std::vector<tqEDRequisiteList> src(4);
    const char* names[] = {"a.ed", "b.ed", "../c.ed", "a.ed"};
    for (int i = 0; i < 4; ++i) {
        src[static_cast<std::size_t>(i)].EDNO = i + 1;
        src[static_cast<std::size_t>(i)].EDDATE = kDay;
        src[static_cast<std::size_t>(i)].TRANSPORTFILENAME = names[i];
        // The processing times fall from 100 to 97, so the source is not in order of time, and the
        // two entries for a.ed have different times.
        src[static_cast<std::size_t>(i)].EDPROCESSINGTIME = 100 - i;
    }
    Ed242List l(u, src);
    ASSERT_EQ(l.rows.size(), 3u); // the repeated transport file is one row
    l.reconcile();
    // Counted from the rows to check the list's own counter, which mark, unmark and toggle have to
    // keep in step with them.
    int marked = 0;
    for (const tqEd242Row& r : l.rows) {
        const std::string n = r.TRANSPORTFILENAME.str();
        // b.ed lacks its .xml; ../c.ed is no name of the folder.
        EXPECT_EQ(r.M.str(), n == "a.ed" ? "" : "*") << n;
        marked += r.M.view() == "*";
    }
    EXPECT_EQ(l.marked, marked);
    // b.ed and ../c.ed. The names a.ed and b.ed show the rule for a plain name, the third that a
    // path out of the folder is not followed.
    EXPECT_EQ(l.marked, 2);
    l.markAll(false);
    EXPECT_EQ(l.marked, 0);
    // Toggling a row that was just unmarked marks it, and the counter goes from 0 to 1.
    l.toggle(0);
    EXPECT_EQ(l.marked, 1);
}

// ---- The tool -------------------------------------------------------------------------------

// Settings of a day in the folder "day" of `dir` (every XML file of it), the bank's BIC set.
std::string toolDay(const TempDir& dir) {
    // Messages go into a subfolder so that the settings file and other output of a test stay out
    // of the loaded day.
    fsys::create_directories(dir / "day");
    const std::string ini = (dir / "t.ini").string();
    writeFile(ini, "[UFEBC]\r\nPathMask=" + (dir / "day").string() +
                       "/\r\nFileMask=*.xml\r\nBIC=044525999\r\n");
    // Returns the path of the settings file. The folder belongs to the caller's TempDir, which has
    // to live as long as the path is used.
    return ini;
}

TEST(InfoTool, CreatesAMessageHeadlessAndFailsWhenNothingLeaves) {
    TempDir dir;
    const std::string ini = (dir / "t.ini").string();
    writeFile(ini, "[UFEBC]\r\nPathMask=" + dir.str() + "/\r\nBIC=044525999\r\n");
    // Fields inside a block are named by path, block and field with a slash between. Dates are
    // given as in the XML.
    auto r = test::tqtool({"ufebs-create", "ED431", "--ini", ini, "--date", "2024-03-15", "--set",
                           "DepositOpTerms/DepositOpMethod=1", "--set",
                           "DepositOpTerms/DepositConsDate=2024-03-01", "--set",
                           "DepositOpTerms/DepositConsNo=5", "--set",
                           "DepositOpTerms/OrgRegNum=1481", "--set", "DepositOpTerms/OrgName=Bank"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The default method is 3, as the defaults test shows, so a 1 in the output proves that the
    // given value won over it.
    EXPECT_NE(r.out.find("DepositOpMethod=\"1\""), std::string::npos) << r.out;
    // The settings name the bank by its BIC alone, and from 044525999 the author comes out as
    // 4525999000.
    EXPECT_NE(r.out.find("EDAuthor=\"4525999000\""), std::string::npos) << r.out;
    // The tool prints the message itself to standard output, so the captured output can be parsed
    // as a file without any trimming.
    writeFile(dir / "o.xml", r.out);
    auto parsed = test::tqtool({"ufebs-parse", (dir / "o.xml").string()});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.out;
    // No ED241 list: no ED242; an unknown field; a type without a creation.
    EXPECT_NE(
        test::tqtool({"ufebs-create", "ED242", "--ini", ini, "--date", "2024-03-15"}).exitCode, 0);
    EXPECT_NE(test::tqtool({"ufebs-create", "ED431", "--ini", ini, "--date", "2024-03-15", "--set",
                            "Nothing=1"})
                  .exitCode,
              0);
    EXPECT_NE(
        test::tqtool({"ufebs-create", "ED421", "--ini", ini, "--date", "2024-03-15"}).exitCode, 0);
    // A file of a foreign root is no message the parser takes.
    writeFile(dir / "bad.xml", "<ED431x EDNo=\"1\"/>");
    EXPECT_NE(test::tqtool({"ufebs-parse", (dir / "bad.xml").string()}).exitCode, 0);
}

// The requests and the cash order are made without windows on their defaults (a request field
// set by its prompt); the day is loaded before a number is drawn, so a message already in the
// day's folder keeps its number.
TEST(InfoTool, CreatesRequestsAndTheCashOrderAndDrawsNoNumberTwice) {
    TempDir dir;
    const std::string ini = toolDay(dir);
    // What the schemas require and the defaults leave empty is set as the operator types it.
    const std::string account =
        test::utf8(u8"Номер счета, по которому производится запрос=30101810400000000999");
    // Each type with the values it needs beyond its defaults. The requests take them under the
    // wording of their prompts, ED462 under block and field names.
    const std::vector<std::pair<std::string, std::vector<std::string>>> made = {
        {"ED806", {}},
        {"ED801", {account}},
        {"ED804", {account}},
        {"ED462",
         {"Request/NameClient=Bank", "Request/BicPBR=044525000", "Request/NamePBR=GU",
          "Request/Acc=30101810400000000999", "CustomerData/CustomerName=Ivanov",
          "CreatorInfo=Chief|Petrov"}},
    };
    for (const auto& [type, sets] : made) {
        std::vector<std::string> args = {"ufebs-create", type, "--ini", ini, "--date", "2024-03-15"};
        for (const std::string& v : sets)
            args.insert(args.end(), {"--set", v});
        auto r = test::tqtool(args);
        EXPECT_EQ(r.exitCode, 0) << type << ": " << r.err;
        EXPECT_NE(r.out.find("<" + type), std::string::npos) << type << r.out;
    }
    // The prompt's own colon is part of the name, and the value starts after the equals sign. Two
    // values are set in one run here, in the order of the prompts or not.
    auto sirr = test::tqtool({"ufebs-create", "ED801", "--ini", ini, "--date", "2024-03-15",
                              "--set", test::utf8(u8"Код запроса:=SIRR"), "--set", account});
    ASSERT_EQ(sirr.exitCode, 0) << sirr.err;
    EXPECT_NE(sirr.out.find("InfoTypeCode=\"SIRR\""), std::string::npos) << sirr.out;
    EXPECT_NE(test::tqtool({"ufebs-create", "ED801", "--ini", ini, "--date", "2024-03-15", "--set",
                            test::utf8(u8"Нет такого:=1")})
                  .exitCode,
              0);
    // Cuts out the first EDNo of a text, or gives an empty string if there is none. The 6 skips
    // EDNo=" itself, so EDNo="17" yields 17.
    auto edNo = [](const std::string& xml) {
        const std::size_t at = xml.find("EDNo=\"");
        return at == std::string::npos ? std::string()
                                       : xml.substr(at + 6, xml.find('"', at + 6) - at - 6);
    };
    auto first = test::tqtool({"ufebs-create", "ED799", "--ini", ini, "--date", "2024-03-15"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Saved under a name that fits the file mask, so the second run loads it with the day. Each
    // run is a process of its own and knows of the first number through this file.
    writeFile(dir / "day" / "first.xml", first.out);
    auto second = test::tqtool({"ufebs-create", "ED799", "--ini", ini, "--date", "2024-03-15"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Without this check a first output that has no number would pass the comparison below with
    // any number in the second.
    EXPECT_FALSE(edNo(first.out).empty());
    EXPECT_NE(edNo(second.out), edNo(first.out));
}

// The day's dump names the answer of every answered type, ED204 (whose answer lies outside its
// field table) included.
TEST(InfoTool, DayDumpNamesTheAnswerOfARecall) {
    TempDir dir;
    const std::string ini = toolDay(dir);
    writeFile(dir / "day" / "r.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<ED204 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"204\" EDDate=\"2024-03-15\" "
              "EDAuthor=\"4525999000\" Code=\"1\"><EDRefID EDNo=\"5\" EDDate=\"2024-03-15\" "
              "EDAuthor=\"4525999000\"/></ED204>\r\n");
    // The answer finds its message through the reference inside it: number 204, the day and the
    // author are those of the recall above. Its own number 8 and its author are unrelated.
    writeFile(dir / "day" / "a.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<ED201 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"8\" EDDate=\"2024-03-15\" "
              "EDAuthor=\"4583001999\" CtrlCode=\"0101\" CtrlTime=\"2024-03-15T10:00:00Z\">"
              "<Annotation>no</Annotation>"
              "<EDRefID EDNo=\"204\" EDDate=\"2024-03-15\" EDAuthor=\"4525999000\"/></ED201>\r\n");
    auto r = test::tqtool(
        {"day-load", "--ini", ini, "--date", "2024-03-15", "--tree", "U", "--dump", "ED204"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("== ED204\nEDNo=204\n"), std::string::npos) << r.out;
    // The dump names the answer by type and number, here the ED201 with number 8.
    EXPECT_NE(r.out.find("answer=ED201 8\n"), std::string::npos) << r.out;
}

TEST(InfoTool, DayDumpShowsAProbeWithTheRefusalLinkedToIt) {
    TempDir dir;
    const std::string ini = toolDay(dir);
    // The smallest message there is: a root with three attributes and no content. The refusal
    // below refers to exactly these three values.
    writeFile(dir / "day" / "p.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<ED799 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"999\" EDDate=\"2024-03-15\" "
              "EDAuthor=\"4525999000\"/>\r\n");
    writeFile(dir / "day" / "r.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<ED201 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"7\" EDDate=\"2024-03-15\" "
              "EDAuthor=\"4583001999\" CtrlCode=\"0101\" CtrlTime=\"2024-03-15T10:00:00Z\">"
              "<Annotation>no</Annotation>"
              "<EDRefID EDNo=\"999\" EDDate=\"2024-03-15\" EDAuthor=\"4525999000\"/></ED201>\r\n");
    auto r = test::tqtool(
        {"day-load", "--ini", ini, "--date", "2024-03-15", "--tree", "U", "--dump", "ED799"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("== ED799\nEDNo=999\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("answer=ED201 7\n"), std::string::npos) << r.out;
    // Without the linking the probe has no answer.
    r = test::tqtool({"day-load", "--ini", ini, "--date", "2024-03-15", "--dump", "ED799"});
    EXPECT_EQ(r.out.find("answer="), std::string::npos) << r.out;
}

} // namespace
} // namespace tq
