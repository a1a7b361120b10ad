// Protection codes: the normalised texts against a receiver's normaliser over the XML we write,
// the value rules, the texts of the service and information types on records of their own,
// and the results of making and checking codes.
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/codepage.h"
#include "platform/clock.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/zk_items.h"
#include "ufebs/core/zk_spec.h"
#include "ufebs/incoming/incoming.h"
#include "ufebs/info/info.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/ufebc_zk.h"
#include "ufebs/service/ufebs_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

namespace tq::test {
namespace {

// A transport-server client that signs a text as "Z" + its length + its first and last bytes.
struct FakeIsvk : IsvkFacade {
    // Each result can be set by the test. checkRc of -99 means that checkZK compares the code with
    // the text itself; any other value is returned as it stands. vz is the answer of profileVZ, on
    // which the writers with a code depend.
    int createRc = 1, checkRc = -99, vz = 3;
    std::size_t codeLength = 0; // a code this long instead (0: the usual one)
    int created = 0, checked = 0;
    std::string lastText;
    // For example, "abc" gives "Z3ac" and an empty text gives "Z0". The bytes in between do not
    // count, so a test that wants a different code has to change the length or one of the end
    // bytes.
    static std::string sign(std::string_view t) {
        return "Z" + std::to_string(t.size()) + (t.empty() ? "" : std::string{t.front(), t.back()});
    }
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view text, std::string& code, int32_t, int32_t) override {
        ++created;
        lastText = text;
        // On any other result the caller's code string is left as it was, which lets the tests see
        // that a failed making stores nothing in the record.
        if (createRc == 1)
            code = codeLength ? std::string(codeLength, 'Q') : sign(text);
        return createRc;
    }
    int profileVZ(int32_t) override { return vz; }
    int checkZK(std::string_view text, std::string_view code, int32_t) override {
        // The call is counted and its text kept before a forced answer is returned, so both can be
        // examined whatever the outcome.
        ++checked;
        lastText = text;
        if (checkRc != -99)
            return checkRc;
        return code == sign(text) ? 1 : 0;
    }
};

// The fixture joins a cUFEBC to the fake client with a profile number already set, which is the
// state in which making and checking succeed. Tests take one of these away, or change the fake's
// result fields, to reach the failures.
class Zk : public ::testing::Test {
protected:
    void SetUp() override {
        ui.allowAll();
        registerUfebsPayments();
        registerUfebsIncoming();
        // The information and service families give the texts of their own types.
        registerUfebsInfo();
        registerUfebsService();
        registerUfebsZK();
        u.mInit();
        u.PCISVK = &isvk;
        u.ID_CERT = 3;
    }
    // u holds a plain pointer to the fake, and it is dropped here before the members are
    // destroyed.
    void TearDown() override { u.PCISVK = nullptr; }

    // A payment with the fields the tests lean on; the parties, the receiver and the code stay
    // empty. The value rules change one thing at a time on it, and a test that checks a code has
    // to make one first. The sum of 1.50 stands in the text as 150, since amounts are written in
    // kopecks.
    gED101 payment() {
        gED101 r;
        r.XMLNS = "urn:cbr-ru:ed:v2.0";
        r.EDNO = 5;
        r.EDDATE = dateFromYmd(2026, 3, 5);
        r.EDAUTHOR = "4525999000";
        r.TRANSKIND = "01";
        r.PRIORITY = 5;
        r.SYSTEMCODE = "02";
        r.SUM.setText("1.50");
        r.PURPOSE = "Оплата";
        return r;
    }
    // The record is passed by a reference that can be changed because building the text may fill
    // in an empty namespace. A failure is recorded, but the text is still returned, so the
    // caller's own comparison also shows what was built.
    std::string text(gED101& r) {
        std::string t;
        EXPECT_EQ(cUFEBC_ZK(&u).mNK_ED101(r, t), 0);
        return t;
    }

    // Members are destroyed from the last to the first, so u goes before the client and the
    // scripted interface it was used with.
    ScriptedUi ui;
    FakeIsvk isvk;
    cUFEBC u;
};

TEST_F(Zk, EveryProtectedPaymentAndTheProbeBindTheirTablesAndFillTheirSlots) {
    for (const char* name :
         {"ED101", "ED103", "ED104", "ED105", "ED107", "ED108", "ED109", "ED999"}) {
        const EdType* t = edRegistry().find(name);
        ASSERT_TRUE(t) << name;
        EXPECT_TRUE(zkText(name, *t->table)) << name;
        EXPECT_TRUE(t->createZK) << name;
        // ED109 is only ever sent with a new code.
        EXPECT_EQ(static_cast<bool>(t->checkZK), std::string(name) != "ED109") << name;
    }
    EXPECT_FALSE(edRegistry().find("ED110")->createZK);
    // A spec whose member the table lacks does not bind, and is never attached.
    EdType foreign = *edRegistry().find("ED110");
    // The copy carries the table of ED110 under the name ED101. The specification is found by
    // name, but its members are missing from that table, so the result is -2. Under its own name
    // no specification exists at all, which is -1.
    foreign.name = "ED101";
    foreign.createZK = nullptr;
    EXPECT_EQ(zkAttach(foreign), -2);
    // A failed attachment must leave the slot empty, so no caller can reach a text bound to the
    // wrong table.
    EXPECT_FALSE(foreign.createZK);
    foreign.name = "ED110";
    EXPECT_EQ(zkAttach(foreign), -1);
}

// Every registered type's protection code is found where its table holds it: through the place
// the registry noted, through a type not registered (found in the table then), and through a
// bound text; a type without one, and no message, give none.
TEST_F(Zk, EveryTypesProtectionCodeIsFoundWhereItsTableHoldsIt) {
    for (const auto& t : edRegistry().types()) {
        // A type without a table or a maker gives nothing to scan and no record to look in.
        if (!t->table || !t->make)
            continue;
        EdAny a = edRegistry().make(t->name);
        ASSERT_TRUE(a) << t->name;
        gSigValue* scanned = nullptr;
        for (const EdField& f : t->table->fields)
            if (f.kind == EdKind::SigValue) {
                // The record is held without its type, so the member is reached by adding the
                // row's offset to the record's first byte. This plain scan for the first SigValue
                // row is the reference for the three lookups below. It stays null for a type
                // without such a row, and the lookups must then give null as well.
                scanned = reinterpret_cast<gSigValue*>(static_cast<char*>(a.rec.get()) + f.offset);
                break;
            }
        EXPECT_EQ(edSigValue(a), scanned) << t->name;
        EdType unregistered = *t;
        // Wiping the noted offset in a copy forces the lookup through the table; the registered
        // type keeps its own.
        unregistered.offSigValue = EdType::kOffUnknown;
        EXPECT_EQ(edSigValue(unregistered, a.rec.get()), scanned) << t->name;
        // Not every type has a specification. Where there is none, the lookup through a bound text
        // is skipped and the other two still count.
        if (const ZkText* z = zkSpec(t->name) ? zkText(t->name, *t->table) : nullptr) {
            EXPECT_EQ(z->sigValue(a.rec.get()), scanned) << t->name;
        }
    }
    // In the loop null equals null, so it would also pass if no type had a code. This line shows
    // that at least ED101 really has one.
    EXPECT_TRUE(edSigValue(edRegistry().make("ED101")));
    EdType bare;
    EXPECT_EQ(edSigValue(bare, nullptr), nullptr);
    EXPECT_EQ(edSigValue(EdAny{}), nullptr);
}

// The value forms and their escaping, on one payment.
TEST_F(Zk, ValueRules) {
    // Each case changes one fresh payment. has must occur somewhere in the text, and its leading
    // blank keeps an attribute's name from matching the end of a longer one. hasNot is looked for
    // only when it is given; many cases need none, because has spans the place where an unwanted
    // piece would stand.
    struct Case {
        const char* what;
        std::function<void(gED101&)> set;
        std::string has;
        std::string hasNot = {};
    };
    // The records hold one byte for a letter, and the member decides whether the text gets UTF-8:
    // the same letter becomes two bytes in PaymentID and Purpose but stays one byte in EDReceiver.
    // In the case that fills PaymentID, one letter and capacity - 2 blanks make capacity - 1
    // bytes, the longest value that leaves room for the closing NUL.
    const std::vector<Case> cases = {
        {"optional blank attribute left out", [](gED101& r) { r.EDRECEIVER = "   "; }, " EDDate",
         "EDReceiver"},
        {"required blank attribute empty", [](gED101& r) { r.SYSTEMCODE = "   "; },
         " SystemCode=\"\""},
        {"attribute A&B<C>'", [](gED101& r) { r.EDRECEIVER = "A&B<C>'"; },
         " EDReceiver=\"A&amp;B&lt;C>'\""},
        {"double quote in an attribute", [](gED101& r) { r.EDRECEIVER = "a\"b"; },
         " EDReceiver=\"a&quot;b\""},
        {"double quote and apostrophe in an element", [](gED101& r) { r.PURPOSE = "a\"b'"; },
         "<n1:Purpose>a\"b'</n1:Purpose>"},
        {"a text that looks escaped is text", [](gED101& r) { r.PURPOSE = "A&amp;B<C>"; },
         "<n1:Purpose>A&amp;amp;B&lt;C&gt;</n1:Purpose>"},
        {"an attribute that looks escaped is text", [](gED101& r) { r.EDRECEIVER = "x &lt; y"; },
         " EDReceiver=\"x &amp;lt; y\""},
        {"character references are text", [](gED101& r) { r.PURPOSE = "&#65;&#66"; },
         "<n1:Purpose>&amp;#65;&amp;#66</n1:Purpose>"},
        {"amount in kopecks", [](gED101& r) { r.SUM.setText("0.01"); }, " Sum=\"1\""},
        {"zero amount always written", [](gED101& r) { r.SUM.setText("0"); }, " Sum=\"0\""},
        {"zero priority written", [](gED101& r) { r.PRIORITY = 0; }, " Priority=\"0\""},
        {"Cyrillic attribute marked UTF-8", [](gED101& r) { r.PAYMENTID = "Ж"; },
         " PaymentID=\"\xD0\x96\""},
        {"Cyrillic attribute not marked", [](gED101& r) { r.EDRECEIVER = "Ж"; },
         " EDReceiver=\"\xC6\""},
        {"Cyrillic element marked UTF-8", [](gED101& r) { r.PURPOSE = "Ж"; },
         "<n1:Purpose>\xD0\x96</n1:Purpose>"},
        {"line breaks and tabs in an attribute stay", [](gED101& r) { r.PAYMENTID = "a\r\nb\tc"; },
         " PaymentID=\"a\r\nb\tc\""},
        {"line breaks of an element stay", [](gED101& r) { r.PURPOSE = "a\r\nb\rc\n"; },
         "<n1:Purpose>a\r\nb\rc\n</n1:Purpose>"},
        {"attribute loses trailing blanks", [](gED101& r) { r.EDRECEIVER = " ab  "; },
         " EDReceiver=\" ab\""},
        // A letter takes two bytes in UTF-8: the blanks after it are as many in the text.
        {"attribute of a letter and blanks to the end of its field",
         [](gED101& r) { r.PAYMENTID = "Ж" + std::string(r.PAYMENTID.capacity - 2, ' '); },
         " PaymentID=\"\xD0\x96\""},
        {"element of letters and blanks keeps them",
         [](gED101& r) { r.PURPOSE = "ЖЖ" + std::string(20, ' '); },
         "<n1:Purpose>\xD0\x96\xD0\x96" + std::string(20, ' ') + "</n1:Purpose>"},
        // Long values: what needs a reference or a conversion past the first bytes and at the end.
        {"long attribute", [](gED101& r) { r.PAYMENTID = "0123456789abЖ&\"<>xyz0123&  "; },
         " PaymentID=\"0123456789ab\xD0\x96&amp;&quot;&lt;>xyz0123&amp;\""},
        {"long element of two lines",
         [](gED101& r) { r.PURPOSE = "Оплата по договору 15/03\r\nот 01.03 & <в т.ч.> НДС\n"; },
         "<n1:Purpose>\xD0\x9E\xD0\xBF\xD0\xBB\xD0\xB0\xD1\x82\xD0\xB0 \xD0\xBF\xD0\xBE "
         "\xD0\xB4\xD0\xBE\xD0\xB3\xD0\xBE\xD0\xB2\xD0\xBE\xD1\x80\xD1\x83 15/03\r\n\xD0\xBE\xD1\x82 "
         "01.03 &amp; &lt;\xD0\xB2 \xD1\x82.\xD1\x87.&gt; \xD0\x9D\xD0\x94\xD0\xA1\n</n1:Purpose>"},
        {"a required element of line breaks keeps them",
         [](gED101& r) { r.PURPOSE = "\r\n\r\n"; }, "<n1:Purpose>\r\n\r\n</n1:Purpose>"},
        {"element keeps trailing blanks", [](gED101& r) { r.PURPOSE = "ab  "; },
         "<n1:Purpose>ab  </n1:Purpose>"},
        {"required element of blanks kept", [](gED101& r) { r.PURPOSE = "  "; },
         "<n1:Purpose>  </n1:Purpose>"},
        {"empty parties", [](gED101&) {},
         "<n1:Payer><n1:Name></n1:Name><n1:Bank BIC=\"\"></n1:Bank></n1:Payer>"},
        {"departmental info of one field", [](gED101& r) { r.GDI.TAXPERIOD = "МС.03"; },
         "<n1:DepartmentalInfo TaxPeriod=\"\xD0\x9C\xD0\xA1.03\"></n1:DepartmentalInfo>"},
        {"reference without date left out", [](gED101& r) { r.GINITIALED.EDNO = 7; },
         "</n1:Purpose></n1:ED101>", "InitialED"},
        {"session before time",
         [](gED101& r) {
             // Both members are set, and the session number wins. The time of 360001 would read
             // 01:00:00; the expected piece closes the block directly after SessionID, so a time
             // written as well would break the match.
             r.GSETTLENOTEARLIER.SESSIONID = "3";
             r.GSETTLENOTEARLIER.SETTLEMENTTIME = 3600 * 100 + 1;
         },
         "<n1:SettleNotEarlier><n1:SessionID>3</n1:SessionID></n1:SettleNotEarlier>"},
        {"time alone", [](gED101& r) { r.GSETTLENOTLATER.SETTLEMENTTIME = 3600 * 100 * 13 + 1; },
         "<n1:SettleNotLater><n1:SettlementTime>13:00:00</n1:SettlementTime></n1:SettleNotLater>"},
        {"reservation only under RSRV",
         [](gED101& r) {
             // The reservation flag is set in this case too, but the condition code is not RSRV.
             // The expected element is therefore empty, and the next case shows the same flag
             // written out.
             r.GSETTLEMENTCONDITION.CONDITIONCODE = "CVRF";
             r.GSETTLEMENTCONDITION.GLIQUIDITYRESERVATIONSCHEMEPARAMETERS.CANCELIFNOTRESERVED = "1";
         },
         "<n1:SettlementCondition ConditionCode=\"CVRF\"></n1:SettlementCondition>"},
        {"reservation under RSRV",
         [](gED101& r) {
             r.GSETTLEMENTCONDITION.CONDITIONCODE = "RSRV";
             r.GSETTLEMENTCONDITION.GLIQUIDITYRESERVATIONSCHEMEPARAMETERS.CANCELIFNOTRESERVED = "1";
         },
         "<n1:LiquidityReservationSchemeParameters CancelIfNotReserved=\"1\">"},
        {"processing details need a session",
         [](gED101& r) {
             // A scenario and a settlement time are filled in while the session number stays
             // empty. That is not enough for the block, so it must be missing altogether, not
             // written with part of its content.
             r.GPROCESSINGDETAILS.BUSINESSSCENARIO = "X";
             r.GPROCESSINGDETAILS.GSESSION.SZSETTLEMENTTIME = "10:00:00";
         },
         "</n1:ED101>", "ProcessingDetails"},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps the changes of one from leaking into the next.
        gED101 r = payment();
        c.set(r);
        const std::string t = text(r);
        EXPECT_NE(t.find(c.has), std::string::npos) << c.what << "\n" << t;
        if (!c.hasNot.empty()) {
            EXPECT_EQ(t.find(c.hasNot), std::string::npos) << c.what << "\n" << t;
        }
    }
}

TEST_F(Zk, EmptyNamespaceBecomesOursWithOneLogLine) {
    gED101 r = payment();
    r.XMLNS = "";
    // Records of the log are counted from 1, so lines + 1 is both the expected new count and the
    // index of the record just added.
    const std::size_t lines = u.PQXMLERROR->records();
    const std::string t = text(r);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // text without searching the rest.
    EXPECT_EQ(t.rfind("<n1:ED101 xmlns:n1=\"urn:cbr-ru:ed:v2.0\" EDAuthor=", 0), 0u) << t;
    // The default namespace goes into the record itself, not just into the text, so a message
    // written from this record later carries the same one.
    EXPECT_EQ(r.XMLNS.str(), "urn:cbr-ru:ed:v2.0");
    ASSERT_EQ(u.PQXMLERROR->records(), lines + 1);
    EXPECT_NE((*u.PQXMLERROR)[lines + 1].SZDESC.str().find("не задан XMLNS у ED101"),
              std::string::npos);
}

// A received payment is held to the schema's lengths and characters of its attributes: an INN
// longer than 12 characters, a KPP longer than 9 or a value with a character the schema's text
// types do not have is refused where the member's room would have taken it, as xmllint with the
// schema refuses it; the fixture itself reads.
TEST_F(Zk, ReceivedInnAndKppLongerThanTheSchemaAllowsAreRefused) {
    TempDir dir;
    auto gen = run(
        {"/usr/bin/python3", sourceDir() + "/tests/data/ufebs_zk/gen_zk_fixtures.py", dir.str()});
    ASSERT_EQ(gen.exitCode, 0) << gen.err;
    const std::string valid = readFile(dir / "ed101.xml");
    const std::string inn = "INN=\"7700000101\"";
    // The cases replace pieces of this file by searching for them. Should the generated INN
    // change, find would give npos and replace would throw; the assertion reports it first.
    ASSERT_NE(valid.find(inn), std::string::npos);
    struct Case {
        std::string from, to;
    };
    // The first case changes nothing and proves that the file reads as it stands, so the refusals
    // come from the replaced values. An INN grows from 10 to 13 characters and a KPP from 9 to 10
    // or 14. The literals with \x7F and \x98 are split in two because the digits 01 would
    // otherwise be taken into the hexadecimal escape.
    const std::vector<Case> cases = {
        {"", ""},
        {inn, "INN=\"7700000101123\""},
        {"KPP=\"770101001\"", "KPP=\"7701010011\""},
        {"KPP=\"770101001\"", "KPP=\"77010100112345\""},
        // Characters no text type of the schemas has: a DEL, a byte of no letter.
        {inn, "INN=\"7700000\x7F" "01\""},
        {inn, "INN=\"7700000\x98" "01\""},
        {"KPP=\"770101001\"", "KPP=\"77010&#127;001\""},
    };
    for (const Case& c : cases) {
        std::string t = valid;
        if (!c.from.empty())
            t.replace(t.find(c.from), c.from.size(), c.to);
        writeFile(dir / "case.xml", t);
        // The parsed tree belongs to one case, so nothing of an earlier document can be found in
        // it.
        tqXML q;
        // A byte the declared encoding has no character for is refused by the parse itself.
        if (u.PCXML->mXML_NextFile(q, (dir / "case.xml").string()) < 0) {
            // Refusal by the parser is as good as refusal by the reader, but not for the unchanged
            // file, which has to get through both.
            EXPECT_FALSE(c.from.empty()) << c.to;
            continue;
        }
        // The search gives a position, and 0 means that the tag was not found, so it is ruled out
        // before the position goes to the reader.
        std::size_t pos = u.mXML_FindTag("ED101", q, 1);
        ASSERT_NE(pos, 0u);
        EdAny a = edRegistry().make("ED101");
        const int rc = edRegistry().read(u, a, q, pos, 1);
        if (c.from.empty())
            EXPECT_EQ(rc, 0);
        else
            EXPECT_NE(rc, 0) << c.to;
    }
}

// What we send, read by a receiver that knows only the XML: the same bytes as our text.
TEST_F(Zk, TextsEqualTheReceiversNormaliserOverTheXmlWeWrite) {
    TempDir dir;
    auto gen = run(
        {"/usr/bin/python3", sourceDir() + "/tests/data/ufebs_zk/gen_zk_fixtures.py", dir.str()});
    ASSERT_EQ(gen.exitCode, 0) << gen.err;
    const std::string normaliser = sourceDir() + "/tests/data/ufebs_zk/zk_normalise.py";
    // Writes the record, has xmllint confirm that the result is well formed, and compares our text
    // with the one an outside script computes from the written file alone. Our text comes from the
    // record and the script's from the XML, so anything lost or altered in writing shows as a
    // difference. The script's output ends with one more line feed. Our text is returned for
    // further checks.
    auto roundTrip = [&](const std::string& type, EdAny& a, const std::string& name) {
        std::string xml;
        // The XML is written before the text is built, both from the same record.
        edRegistry().write(u, a, xml, 0);
        writeFile(dir / (name + ".out"), xml);
        auto lint = run({"xmllint", "--noout", (dir / (name + ".out")).string()});
        EXPECT_EQ(lint.exitCode, 0) << name << lint.err;
        std::string ours;
        EXPECT_EQ(cUFEBC_ZK(&u).mNK(type, a.rec.get(), ours), 0);
        auto theirs = run({"/usr/bin/python3", normaliser, (dir / (name + ".out")).string()});
        EXPECT_EQ(theirs.exitCode, 0) << theirs.err;
        EXPECT_EQ(theirs.out, ours + "\n") << name;
        return ours;
    };
    for (const auto& [file, type] :
         std::vector<std::pair<std::string, std::string>>{{"ed101.xml", "ED101"},
                                                          {"ed103.xml", "ED103"},
                                                          {"ed104.xml", "ED104"},
                                                          {"ed105.xml", "ED105"},
                                                          {"ed107.xml", "ED107"},
                                                          {"ed108_500.xml", "ED108"},
                                                          {"ed109.xml", "ED109"},
                                                          {"ed999.xml", "ED999"}}) {
        tqXML q;
        ASSERT_GE(u.PCXML->mXML_NextFile(q, (dir / file).string()), 0) << file;
        std::size_t pos = u.mXML_FindTag(type, q, 1);
        ASSERT_NE(pos, 0u) << file;
        EdAny a = edRegistry().make(type);
        // The fixtures pass through our own reader first, so each round trip covers reading,
        // writing and the text of the type.
        ASSERT_EQ(edRegistry().read(u, a, q, pos, 1), 0) << file;
        const std::string ours = roundTrip(type, a, file);
        if (type == "ED108") {
            std::size_t n = 0;
            // The blank after the name belongs to the search: it matches an opening tag with
            // attributes and not the closing tag. Going on from at + 1 finds the next one, so n
            // counts the transactions, and losing a single one of the 500 would show.
            for (std::size_t at = ours.find("<n1:CreditTransferTransactionInfo ");
                 at != std::string::npos;
                 at = ours.find("<n1:CreditTransferTransactionInfo ", at + 1))
                ++n;
            EXPECT_EQ(n, 500u);
            EXPECT_GT(ours.size(), 100000u);
            // The closing tag is 11 characters long. Finding it at the very end shows that a text
            // of over 100000 bytes was not cut off.
            EXPECT_EQ(ours.substr(ours.size() - 11), "</n1:ED108>");
        }
    }
    // Line breaks and tabs the operator typed, which no reader would have kept.
    EdAny a = edRegistry().make("ED101");
    // The registry hands out records without their type. The cast holds because make was asked for
    // ED101, whose record is gED101.
    gED101& r = *static_cast<gED101*>(a.rec.get());
    r = payment();
    r.PAYMENTID = "a\r\nb\tc";
    r.PARTICIPANTBUSINESSSCENARIO = "x\ry";
    r.PURPOSE = "line 1\r\nline 2\rline 3\n";
    r.GPAYER.NAME = "A&B<C>' \"q\"";
    // The receiver consists of a line break and nothing else. Only blanks are trimmed from an
    // attribute, so this value counts as filled and has to survive the trip like the others.
    r.EDRECEIVER = "\r\n";
    roundTrip("ED101", a, "breaks");
    // A received payment whose texts hold raw line breaks keeps them: read, written on and
    // normalised by the receiver, it gives the text its code is computed over.
    const auto file = dir / "raw_breaks.xml";
    // The three kinds of line end stand raw in the file: CR LF after the first line, LF after the
    // second and CR after the third. XML turns each into one LF before an application sees it, and
    // the record is compared with exactly that below.
    writeFile(file, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED101 "
                    "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
                    "EDAuthor=\"4525999000\" TransKind=\"01\" Sum=\"100\" SystemCode=\"02\">"
                    "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-04\"/><Payer><Name>ООО\r\n"
                    "Ромашка</Name><Bank BIC=\"044525999\"/></Payer><Payee><Name>Q</Name><Bank "
                    "BIC=\"044525999\"/></Payee><Purpose>строка 1\r\nстрока 2\nстрока 3\r"
                    "</Purpose></ED101>\r\n");
    tqXML q;
    ASSERT_GE(u.PCXML->mXML_NextFile(q, file.string()), 0);
    std::size_t pos = u.mXML_FindTag("ED101", q, 1);
    ASSERT_NE(pos, 0u);
    EdAny received = edRegistry().make("ED101");
    ASSERT_EQ(edRegistry().read(u, received, q, pos, 1), 0);
    const gED101& got = *static_cast<const gED101*>(received.rec.get());
    // A CR LF counts as one line end and a lone CR as one too, so three breaks go in and three LF
    // come out.
    EXPECT_EQ(got.PURPOSE.str(), "строка 1\nстрока 2\nстрока 3\n");
    EXPECT_EQ(got.GPAYER.NAME.str(), "ООО\nРомашка");
    const std::string signedText = roundTrip("ED101", received, "raw_breaks");
    // The purpose is held in one byte for each letter and stands in the text as UTF-8, hence the
    // conversion of the expected piece.
    EXPECT_NE(signedText.find("<n1:Purpose>" + cp1251ToUtf8("строка 1\nстрока 2\nстрока 3\n") +
                              "</n1:Purpose>"),
              std::string::npos)
        << signedText;
}

// What we receive, read by us and by a receiver that knows only the XML: the same text, or the
// message is refused (never a code checked over a text the sender did not sign). Each case puts
// its piece into an ED101; the reference refusing means we refuse too.
TEST_F(Zk, ReceivedTextsAgreeWithTheReferenceOrAreRefused) {
    TempDir dir;
    const std::string normaliser = sourceDir() + "/tests/data/ufebs_zk/zk_normalise.py";
    // attrs is put directly behind the last attribute of the ED101 tag and so begins with a blank
    // of its own. purpose carries its tags, which lets a case repeat the element. weRefuse is our
    // expected answer; what the reference does is found by running it.
    struct Case {
        const char* what;
        std::string attrs; // after the key
        std::string purpose;
        bool weRefuse;
    };
    // References and raw characters differ in an attribute: a raw tab or line break is read as a
    // blank, while &#9; stays a tab. The cases hold both forms, so a reader that treats them alike
    // gives another text than the reference.
    const std::vector<Case> cases = {
        {"plain", "", "<Purpose>Оплата</Purpose>", false},
        {"raw CR LF in Purpose", "", "<Purpose>a\r\nb\rc</Purpose>", false},
        {"references of CR LF in Purpose", "", "<Purpose>a&#13;&#10;b</Purpose>", false},
        {"tab reference in Purpose", "", "<Purpose>a&#9;b</Purpose>", false},
        {"raw tab and line break in an attribute", " PaymentID=\"a\tb\r\nc\"",
         "<Purpose>x</Purpose>", false},
        {"tab, CR and LF references in an attribute", " PaymentID=\"a&#9;b&#13;&#10;c\"",
         "<Purpose>x</Purpose>", false},
        {"entities decoded once", " PaymentID=\"&amp;lt;\"", "<Purpose>&amp;amp;</Purpose>", false},
        {"two Purpose elements", "", "<Purpose>first</Purpose><Purpose>second</Purpose>", true},
        {"tab reference in the receiver", " EDReceiver=\"45250&#9;0000\"", "<Purpose>x</Purpose>",
         true},
        {"vertical tab reference", " PaymentID=\"a&#11;b\"", "<Purpose>x</Purpose>", true},
        {"raw vertical tab in Purpose", "",
         "<Purpose>a\x0B"
         "b</Purpose>",
         true},
        {"letters in the priority", " Priority=\"5x\"", "<Purpose>x</Purpose>", true},
    };
    for (const Case& c : cases) {
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED101 "
            "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
            "EDAuthor=\"4525999000\" TransKind=\"01\" Sum=\"100\" SystemCode=\"02\"" +
            c.attrs +
            "><AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-04\"/><Payer><Name>П</Name><Bank "
            "BIC=\"044525999\"/></Payer><Payee><Name>Q</Name><Bank BIC=\"044525999\"/></Payee>" +
            c.purpose + "</ED101>\r\n";
        const auto file = dir / "in.xml";
        writeFile(file, xml);
        const auto theirs = run({"/usr/bin/python3", normaliser, file.string()});
        tqXML q;
        // A message can be refused at two stages, by the parser or by the reader of the type, and
        // the sender sees no difference between them. Both therefore end in the same flag, and a
        // text is built only after both have accepted.
        bool refused = u.PCXML->mXML_NextFile(q, file.string()) < 0;
        std::string ours;
        if (!refused) {
            std::size_t pos = u.mXML_FindTag("ED101", q, 1);
            ASSERT_NE(pos, 0u) << c.what;
            EdAny a = edRegistry().make("ED101");
            refused = edRegistry().read(u, a, q, pos, 1) != 0;
            if (!refused) {
                EXPECT_EQ(cUFEBC_ZK(&u).mNK("ED101", a.rec.get(), ours), 0) << c.what;
            }
        }
        EXPECT_EQ(refused, c.weRefuse) << c.what;
        // This holds in one direction only: where the reference refuses we must refuse, but we may
        // refuse a message that it would accept.
        if (theirs.exitCode != 0) {
            EXPECT_TRUE(refused) << c.what << ": the reference refuses, we read it";
        }
        // Once we accept, the reference has to accept too and its text has to match byte for byte;
        // otherwise a code would be checked over something the sender did not sign.
        if (!refused) {
            EXPECT_EQ(theirs.exitCode, 0) << c.what << theirs.err;
            EXPECT_EQ(theirs.out, ours + "\n") << c.what;
        }
    }
}

// Character references in what we receive: each value is decoded as XML does (a raw tab or line
// break of an attribute is a blank, a referenced one stays that character; "&#65;" is "A"), then
// escaped once for the text. xmllint, reading the same file, gives the values decoded; a line
// break of an element's text stays in it (a raw CR LF is one LF, as XML reads it).
TEST_F(Zk, ReferencesInReceivedValuesAreDecodedAsXmlDoes) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string inn;  // Payer/@INN as the file carries it (not converted to UTF-8)
        std::string name; // Payee/Name as the file carries it (converted to UTF-8)
        std::string innText, nameText; // as our text holds them
    };
    // The raw case shows the two rules side by side. In the attribute "a TAB b CR LF c LF d"
    // becomes "a b c d", where CR LF gives one blank and not two. In the element the tab stays and
    // both breaks become LF. The Cyrillic letter gives one byte for the INN and two for the name,
    // because only the name is converted.
    const std::vector<Case> cases = {
        {"tab", "a&#9;b", "a&#9;b", "a\tb", "a\tb"},
        {"carriage return", "a&#13;b", "a&#13;b", "a\rb", "a\rb"},
        {"line feed", "a&#10;b", "a&#10;b", "a\nb", "a\nb"},
        {"hexadecimal tab", "a&#x9;b", "a&#x9;b", "a\tb", "a\tb"},
        {"raw tab, CR LF and LF", "a\tb\r\nc\nd", "a\tb\r\nc\nd", "a b c d", "a\tb\nc\nd"},
        {"ampersand", "a&#38;b", "a&#38;b", "a&amp;b", "a&amp;b"},
        {"less-than", "a&#60;b", "a&#60;b", "a&lt;b", "a&lt;b"},
        {"greater-than", "a&#62;b", "a&gt;b", "a>b", "a&gt;b"},
        {"Cyrillic letter", "&#1046;", "&#x416;", "\xC6", "\xD0\x96"},
        {"double quote", "&quot;&#34;", "&quot;&#34;", "&quot;&quot;", "\"\""},
        {"apostrophe", "&apos;", "&#39;", "'", "'"},
        {"entities decoded once", "&amp;lt;", "&amp;#65;", "&amp;lt;", "&amp;#65;"},
        {"a reference beside an escaped one", "&#65;&amp;#66", "&#65;&amp;#66", "A&amp;#66",
         "A&amp;#66"},
        {"quote, less-than, tab, CR and LF", "77&quot;&lt;&#9;&#13;&#10;1", "P",
         "77&quot;&lt;\t\r\n1", "P"},
    };
    // The value of `name` in the element or attribute `open` ... `close` of our text.
    auto between = [](const std::string& t, const std::string& open, const std::string& close) {
        const std::size_t a = t.find(open);
        if (a == std::string::npos)
            return std::string("(missing)");
        const std::size_t b = t.find(close, a + open.size());
        return t.substr(a + open.size(), b - a - open.size());
    };
    // What xmllint reads as the value, escaped as our text escapes it.
    auto peer = [&](const std::string& file, const std::string& path, bool attr) {
        auto r = run({"xmllint", "--xpath", "string(" + path + ")", file});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::string v = r.out;
        // xmllint ends its output with a line feed of its own. Just one is removed, so a line feed
        // that belongs to the value would stay.
        if (!v.empty() && v.back() == '\n')
            v.pop_back();
        // xmllint prints UTF-8, while the INN stands in our text in the single-byte encoding of
        // the record.
        if (attr)
            v = utf8ToCp1251(v);
        // The two places differ in two characters: > is escaped only in an element and the double
        // quote only in an attribute. The apostrophe stays itself in both.
        std::string out;
        for (char c : v)
            out += c == '&'               ? std::string("&amp;")
                   : c == '<'             ? std::string("&lt;")
                   : c == '>' && !attr    ? std::string("&gt;")
                   : c == '"' && attr     ? std::string("&quot;")
                                          : std::string(1, c);
        return out;
    };
    for (const Case& c : cases) {
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED101 "
            "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
            "EDAuthor=\"4525999000\" TransKind=\"01\" Sum=\"100\" SystemCode=\"02\">"
            "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-04\"/><Payer INN=\"" +
            c.inn + "\"><Name>P</Name><Bank BIC=\"044525999\"/></Payer><Payee><Name>" + c.name +
            "</Name><Bank BIC=\"044525999\"/></Payee><Purpose>x</Purpose></ED101>\r\n";
        const auto file = dir / "in.xml";
        writeFile(file, xml);
        tqXML q;
        ASSERT_GE(u.PCXML->mXML_NextFile(q, file.string()), 0) << c.what;
        std::size_t pos = u.mXML_FindTag("ED101", q, 1);
        ASSERT_NE(pos, 0u) << c.what;
        EdAny a = edRegistry().make("ED101");
        ASSERT_EQ(edRegistry().read(u, a, q, pos, 1), 0) << c.what;
        std::string ours;
        ASSERT_EQ(cUFEBC_ZK(&u).mNK("ED101", a.rec.get(), ours), 0) << c.what;
        const std::string inn = between(ours, "<n1:Payer INN=\"", "\"");
        const std::string name = between(ours, "<n1:Payee><n1:Name>", "</n1:Name>");
        EXPECT_EQ(inn, c.innText) << c.what;
        EXPECT_EQ(name, c.nameText) << c.what;
        // The paths match on local names because the elements are in a namespace for which no
        // prefix is declared here.
        EXPECT_EQ(inn, peer(file.string(), "//*[local-name()='Payer']/@INN", true)) << c.what;
        EXPECT_EQ(name,
                  peer(file.string(), "//*[local-name()='Payee']/*[local-name()='Name']", false))
            << c.what;
    }
    // A reference without its ";" is no XML: refused by us and by xmllint alike, never signed as
    // some text of our choosing.
    for (const std::string bad : {"&#65;&#66", "&#65", "&#;"}) {
        const auto file = dir / "bad.xml";
        writeFile(file, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED101 "
                        "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\"><Purpose>" +
                            bad + "</Purpose></ED101>\r\n");
        tqXML q;
        EXPECT_LT(u.PCXML->mXML_NextFile(q, file.string()), 0) << bad;
        EXPECT_NE(run({"xmllint", "--noout", file.string()}).exitCode, 0) << bad;
    }
}

// Records of the service and information types as their own issues will hold them: one record
// with every member the texts name.
struct gField {
    cstring<31> FIELDNO;
    cstring<255> FIELDVALUE;
    cstring<2> M;
};
// A register entry has a number and its own list of fields, so the texts are also tested on a list
// inside a list.
struct gReestr {
    int32_t TRANSACTIONID = 0;
    std::vector<gField> PQEDREESTRFIELDLIST;
};
// One type serves the request and the answer of a clarification, so it has members for both; a
// text takes the ones it names and the others stay empty.
struct gInfo {
    int32_t ACCDOCDATE = 0, ENTERDATE = 0;
    cstring<64> ACCDOCNO, PAYERACC, PAYEEACC, PAYERINN, PAYEEINN, PAYEECORRACC, PAYEEBIC, PAYERNAME,
        PAYEENAME, PAYERLONGNAME, PAYEELONGNAME, PURPOSE, ADDRESS, EDDEFINEREQUESTTEXT,
        EDDEFINEANSWERTEXT;
    edsum SUM;
    std::vector<gField> PQEDFIELDLIST;
    std::vector<gReestr> PQEDREESTRINFO;
};
struct gRequest {
    cstring<64> ACC, BICPBR, DOCNO, NAMECLIENT, NAMEPBR, OPERATIONTYPE, ORGBIC;
    int32_t DOCDATE = 0, OPERATIONDATE = 0;
    edsum SUM;
};
struct gCash {
    cstring<8> CASHTYPE, VALSPACKTYPE;
    edsum NOMINAL, SUM;
};
struct gCashInfo {
    cstring<8> CASHCODE;
    edsum CASHSUM;
};
struct gCreator {
    cstring<64> POSITION, FIO;
};
// Used for two different blocks, the customer's data and the participant's identification, so
// neither of them fills all of its members.
struct gNamed {
    cstring<64> CUSTOMERNAME, BIC, UID;
};
// A wide record in place of one for each type: it has the members of all the tested specifications
// together, so each of them can be bound to the same table. A specification added later that names
// a new member needs it here and in tSvc as well, or the binding test fails.
struct gSvc {
    cstring<31> XMLNS;
    int32_t EDNO = 0, EDDATE = 0, ABSTRACTDATE = 0, REPORTDATE = 0, INQUIRYDATE = 0,
            REQSETTLEMENTDATE = 0, ACPTDATE = 0, BEGINTIME = 0, ENDTIME = 0;
    // CTRLTIME and SZCTRLTIME are both present on purpose: the ED205 test fills them with
    // different values to see which of them is written.
    cstring<64> EDAUTHOR, EDRECEIVER, CTRLCODE, CTRLTIME, SZCTRLTIME, ANNOTATION, ERRORDIAGNOSTIC,
        MSGID, EDINQUIRYCODE, ACC, GROUPINQUIRYCODE, STATUSCODE, CODE, STATUSSTATECODE,
        ABSTRACTREQUEST, BIC, POOLINFOFLAG, SESSIONID, ACPTCODE, VIOLATION, MAKINGSTATUSCODE,
        REPORTID, ARMNO, EDTYPENO, EXCHANGETYPECODE, REPEATRECEPTINQCODE, EDDEFINEREQUESTCODE,
        EDDEFINEANSWERCODE, INFOCODE, PAYEEBIC, PAYEECORRESPACC, PAYEEPERSONALACC, PAYERBIC,
        PAYERCORRESPACC, PAYERPERSONALACC, TRANSKIND, ORGBIC, CREATIONDATETIME, ACCOUNT,
        INFOTYPECODE, INCLUDEWAITFORSETTLEMENTFLAG, QUEUETYPE, REQUESTCODE, BICPBR;
    edsum BALANCE, ACPTSUM, SUMPT, SUM;
    gEDRef GEDREFID, GINITIALED, GORIGINALEPD;
    gSession GSESSION;
    gInfo GEDDEFINEREQUESTINFO, GEDDEFINEANSWERINFO;
    gRequest GREQUEST;
    std::vector<gCash> PQCASH;
    std::vector<gCashInfo> PQCASHINFO;
    std::vector<gCreator> PQCREATORINFO;
    gNamed GCUSTOMERDATA, GPARTICIPANTID;
    gSigValue GSIGVALUE;
};

// The macros give each row the member's own name as its XML name too. That does for these tables,
// which serve to build texts and are not used to read or write XML here.
#define TXT(T, m) ED_ROW(T, m, #m, Text)
#define NUM(T, m) ED_ROW(T, m, #m, Whole)
// The macro shares its name with a member. In SUM(gInfo, SUM) the inner word is not followed by a
// bracket, so the preprocessor leaves it alone and it remains the member's name.
#define SUM(T, m) ED_ROW(T, m, #m, Amount)

// Each table is built on the first call and lives until the program ends, so the tables that
// contain it and the texts bound to it can go on referring to it. The functions below follow the
// same pattern.
const EdTable& tField() {
    static const EdTable t =
        edTable<gField>("Field", {TXT(gField, FIELDNO), TXT(gField, FIELDVALUE), TXT(gField, M)});
    return t;
}
// The list row needs the table of its elements, so calling tField() here also makes sure that the
// inner table exists before the outer one is finished.
const EdTable& tReestr() {
    static const EdTable t =
        edTable<gReestr>("Reestr", {NUM(gReestr, TRANSACTIONID),
                                    ED_LIST(gReestr, PQEDREESTRFIELDLIST, "F", tField(), gField)});
    return t;
}
const EdTable& tInfo() {
    static const EdTable t =
        edTable<gInfo>("Info", {NUM(gInfo, ACCDOCDATE),
                                NUM(gInfo, ENTERDATE),
                                TXT(gInfo, ACCDOCNO),
                                TXT(gInfo, PAYERACC),
                                TXT(gInfo, PAYEEACC),
                                TXT(gInfo, PAYERINN),
                                TXT(gInfo, PAYEEINN),
                                TXT(gInfo, PAYEECORRACC),
                                TXT(gInfo, PAYEEBIC),
                                TXT(gInfo, PAYERNAME),
                                TXT(gInfo, PAYEENAME),
                                TXT(gInfo, PAYERLONGNAME),
                                TXT(gInfo, PAYEELONGNAME),
                                TXT(gInfo, PURPOSE),
                                TXT(gInfo, ADDRESS),
                                TXT(gInfo, EDDEFINEREQUESTTEXT),
                                TXT(gInfo, EDDEFINEANSWERTEXT),
                                SUM(gInfo, SUM),
                                ED_LIST(gInfo, PQEDFIELDLIST, "F", tField(), gField),
                                ED_LIST(gInfo, PQEDREESTRINFO, "R", tReestr(), gReestr)});
    return t;
}
// The dates use the Date kind, not Whole. The kind decides the form in the text: a day number has
// to come out as 2015-09-28 and not as a bare integer.
const EdTable& tRequest() {
    static const EdTable t = edTable<gRequest>(
        "Request", {TXT(gRequest, ACC), TXT(gRequest, BICPBR), TXT(gRequest, DOCNO),
                    TXT(gRequest, NAMECLIENT), TXT(gRequest, NAMEPBR), TXT(gRequest, OPERATIONTYPE),
                    TXT(gRequest, ORGBIC), ED_ROW(gRequest, DOCDATE, "DOCDATE", Date),
                    ED_ROW(gRequest, OPERATIONDATE, "OPERATIONDATE", Date), SUM(gRequest, SUM)});
    return t;
}
const EdTable& tCash() {
    static const EdTable t = edTable<gCash>("Cash", {TXT(gCash, CASHTYPE), TXT(gCash, VALSPACKTYPE),
                                                     SUM(gCash, NOMINAL), SUM(gCash, SUM)});
    return t;
}
const EdTable& tCashInfo() {
    static const EdTable t =
        edTable<gCashInfo>("CashInfo", {TXT(gCashInfo, CASHCODE), SUM(gCashInfo, CASHSUM)});
    return t;
}
const EdTable& tCreator() {
    static const EdTable t =
        edTable<gCreator>("Creator", {TXT(gCreator, POSITION), TXT(gCreator, FIO)});
    return t;
}
const EdTable& tNamed() {
    static const EdTable t =
        edTable<gNamed>("Named", {TXT(gNamed, CUSTOMERNAME), TXT(gNamed, BIC), TXT(gNamed, UID)});
    return t;
}
// The order of the rows does not set the order of a text. ACPTCODE comes long after EDAUTHOR here,
// yet the text of ED214 begins with AcptCode; the order is that of the specification. The SigValue
// row at the end is where making a code finds its place in the record.
const EdTable& tSvc() {
    static const EdTable t =
        edTable<gSvc>("Svc", {ED_ROW(gSvc, XMLNS, "xmlns", Xmlns),
                              NUM(gSvc, EDNO),
                              ED_ROW(gSvc, EDDATE, "EDDATE", Date),
                              ED_ROW(gSvc, ABSTRACTDATE, "ABSTRACTDATE", Date),
                              ED_ROW(gSvc, REPORTDATE, "REPORTDATE", Date),
                              ED_ROW(gSvc, INQUIRYDATE, "INQUIRYDATE", Date),
                              ED_ROW(gSvc, REQSETTLEMENTDATE, "REQSETTLEMENTDATE", Date),
                              ED_ROW(gSvc, ACPTDATE, "ACPTDATE", Date),
                              ED_ROW(gSvc, BEGINTIME, "BEGINTIME", Time),
                              ED_ROW(gSvc, ENDTIME, "ENDTIME", Time),
                              TXT(gSvc, EDAUTHOR),
                              TXT(gSvc, EDRECEIVER),
                              TXT(gSvc, CTRLCODE),
                              TXT(gSvc, CTRLTIME),
                              TXT(gSvc, SZCTRLTIME),
                              TXT(gSvc, ANNOTATION),
                              TXT(gSvc, ERRORDIAGNOSTIC),
                              TXT(gSvc, MSGID),
                              TXT(gSvc, EDINQUIRYCODE),
                              TXT(gSvc, ACC),
                              TXT(gSvc, GROUPINQUIRYCODE),
                              TXT(gSvc, STATUSCODE),
                              TXT(gSvc, CODE),
                              TXT(gSvc, STATUSSTATECODE),
                              TXT(gSvc, ABSTRACTREQUEST),
                              TXT(gSvc, BIC),
                              TXT(gSvc, POOLINFOFLAG),
                              TXT(gSvc, SESSIONID),
                              TXT(gSvc, ACPTCODE),
                              TXT(gSvc, VIOLATION),
                              TXT(gSvc, MAKINGSTATUSCODE),
                              TXT(gSvc, REPORTID),
                              TXT(gSvc, ARMNO),
                              TXT(gSvc, EDTYPENO),
                              TXT(gSvc, EXCHANGETYPECODE),
                              TXT(gSvc, REPEATRECEPTINQCODE),
                              TXT(gSvc, EDDEFINEREQUESTCODE),
                              TXT(gSvc, EDDEFINEANSWERCODE),
                              TXT(gSvc, INFOCODE),
                              TXT(gSvc, PAYEEBIC),
                              TXT(gSvc, PAYEECORRESPACC),
                              TXT(gSvc, PAYEEPERSONALACC),
                              TXT(gSvc, PAYERBIC),
                              TXT(gSvc, PAYERCORRESPACC),
                              TXT(gSvc, PAYERPERSONALACC),
                              TXT(gSvc, TRANSKIND),
                              TXT(gSvc, ORGBIC),
                              TXT(gSvc, CREATIONDATETIME),
                              TXT(gSvc, ACCOUNT),
                              TXT(gSvc, INFOTYPECODE),
                              TXT(gSvc, INCLUDEWAITFORSETTLEMENTFLAG),
                              TXT(gSvc, QUEUETYPE),
                              TXT(gSvc, REQUESTCODE),
                              TXT(gSvc, BICPBR),
                              SUM(gSvc, BALANCE),
                              SUM(gSvc, ACPTSUM),
                              SUM(gSvc, SUMPT),
                              SUM(gSvc, SUM),
                              ED_BLOCK(gSvc, GEDREFID, "EDRefID", tEDRef("EDRefID")),
                              ED_BLOCK(gSvc, GINITIALED, "InitialED", tEDRef("InitialED")),
                              ED_BLOCK(gSvc, GORIGINALEPD, "OriginalEPD", tEDRef("OriginalEPD")),
                              ED_BLOCK(gSvc, GSESSION, "Session", tSession()),
                              ED_BLOCK(gSvc, GEDDEFINEREQUESTINFO, "I1", tInfo()),
                              ED_BLOCK(gSvc, GEDDEFINEANSWERINFO, "I2", tInfo()),
                              ED_BLOCK(gSvc, GREQUEST, "Request", tRequest()),
                              ED_LIST(gSvc, PQCASH, "Cash", tCash(), gCash),
                              ED_LIST(gSvc, PQCASHINFO, "CashInfo", tCashInfo(), gCashInfo),
                              ED_LIST(gSvc, PQCREATORINFO, "CreatorInfo", tCreator(), gCreator),
                              ED_BLOCK(gSvc, GCUSTOMERDATA, "CustomerData", tNamed()),
                              ED_BLOCK(gSvc, GPARTICIPANTID, "ParticipantID", tNamed()),
                              ED_ROW(gSvc, GSIGVALUE, "SigValue", SigValue)});
    return t;
}

// These four values give the opening attributes shared by the expected texts. Everything else is
// empty or zero, so a test sets just what it is about.
gSvc svc() {
    gSvc r;
    r.XMLNS = "urn:cbr-ru:ed:v2.0";
    r.EDNO = 5;
    r.EDDATE = dateFromYmd(2015, 9, 28);
    r.EDAUTHOR = "1234567890";
    return r;
}

// The text is bound to tSvc under the given type's name, whether or not that type is registered
// with a table of its own. When binding fails, the type is reported and an empty text returned, so
// the caller's comparison fails without a null pointer being used.
std::string svcText(const char* type, gSvc& r) {
    const ZkText* z = zkText(type, tSvc());
    EXPECT_TRUE(z) << type;
    std::string out;
    if (z)
        z->build(&r, out);
    return out;
}

TEST_F(Zk, EveryLaterTypesTextBindsARecordThatNamesItsMembers) {
    for (const std::string& type : zkSpecTypes()) {
        // The payments have tables of their own, against which an earlier test binds them, and
        // gSvc lacks their members. ED999 does not begin with ED1 and is therefore tried here as
        // well.
        if (type.rfind("ED1", 0) == 0)
            continue;
        // Constructing the text directly, not through zkText, keeps the object when binding fails,
        // and its error can then name what is missing.
        ZkText z(*zkSpec(type), tSvc());
        EXPECT_TRUE(z.bound()) << type << ": " << z.error();
    }
}

TEST_F(Zk, ServiceAndInformationTexts) {
    const std::string head =
        " xmlns:n1=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"1234567890\" EDDate=\"2015-09-28\" EDNo=\"5\"";
    // The same record goes through several types. Members that a type does not name have no
    // effect, so the inquiry code set for ED203 below does not show in the text of ED214.
    gSvc r = svc();
    EXPECT_EQ(svcText("ED799", r), "<n1:ED799" + head + "></n1:ED799>");
    EXPECT_EQ(svcText("ED999", r), "<n1:ED999" + head + "></n1:ED999>");
    // The receiver is empty, yet it is written. For this type the attribute is required, while
    // ED101 leaves out an empty receiver.
    EXPECT_EQ(svcText("ED499", r), "<n1:ED499" + head + " EDReceiver=\"\"></n1:ED499>");
    r.GROUPINQUIRYCODE = "1";
    EXPECT_EQ(svcText("ED203", r),
              "<n1:ED203" + head + " GroupInquiryCode=\"1\" StatusCode=\"\"></n1:ED203>");
    EXPECT_EQ(svcText("ED214", r),
              "<n1:ED214 xmlns:n1=\"urn:cbr-ru:ed:v2.0\" AcptCode=\"\" EDAuthor=\"1234567890\" "
              "EDDate=\"2015-09-28\" EDNo=\"5\" EDReceiver=\"\" SumPT=\"0\"></n1:ED214>");
    // ED210: no times when both are 0; BeginTime before BIC.
    gSvc a = svc();
    a.ABSTRACTDATE = a.EDDATE;
    a.BIC = "044525999";
    // The word is searched without the name of either time, so this one line rules out BeginTime
    // and EndTime together.
    EXPECT_EQ(svcText("ED210", a).find("Time"), std::string::npos);
    // Nine hours are 3240000 hundredths of a second. The one added keeps a set time apart from 0,
    // which means no time; midnight would be 1.
    a.BEGINTIME = 100 * 3600 * 9 + 1;
    const std::string t210 = svcText("ED210", a);
    EXPECT_NE(t210.find(" BeginTime=\"09:00:00\" BIC=\"044525999\" EDAuthor"), std::string::npos)
        << t210;
    // ED205 takes its CtrlTime from the text field.
    gSvc s = svc();
    // The plain member gets a value that would be noticed at once if the text took it from there.
    s.CTRLTIME = "wrong";
    s.SZCTRLTIME = "2015-09-28T10:00:00";
    EXPECT_NE(svcText("ED205", s).find(" CtrlTime=\"2015-09-28T10:00:00\" EDAuthor"),
              std::string::npos);
    // ED806: the BIC wins over the UID.
    gSvc p = svc();
    p.REQUESTCODE = "1";
    p.GPARTICIPANTID.BIC = "044525999";
    p.GPARTICIPANTID.UID = "4525999000";
    EXPECT_NE(svcText("ED806", p)
                  .find("<n1:ParticipantID><n1:BIC>044525999</n1:BIC></"
                        "n1:ParticipantID></n1:ED806>"),
              std::string::npos);
    // The record is emptied step by step: with both values the BIC is written, without the BIC the
    // UID takes its place, and without either the whole block disappears.
    p.GPARTICIPANTID.BIC = "";
    EXPECT_NE(svcText("ED806", p).find("<n1:ParticipantID><n1:UID>4525999000</n1:UID>"),
              std::string::npos);
    p.GPARTICIPANTID.UID = "";
    EXPECT_EQ(svcText("ED806", p).find("ParticipantID"), std::string::npos);
    // ED274's annotation is always there.
    EXPECT_NE(svcText("ED274", r).find("<n1:Annotation></n1:Annotation></n1:ED274>"),
              std::string::npos);
}

TEST_F(Zk, ClarificationListsAndTheRegister) {
    gSvc r = svc();
    r.EDDEFINEREQUESTCODE = "1";
    // The three values are the number, the date and the author of the original message, as the
    // expected OriginalEPD shows. Its attributes come out in another order: author, date, number.
    r.GORIGINALEPD = {7, r.EDDATE, cstring<11>("4525000000")};
    auto field = [](const char* no, const char* value, const char* m) {
        gField f;
        f.FIELDNO = no;
        f.FIELDVALUE = value;
        f.M = m;
        return f;
    };
    // Two of the four fields reach the text. The second has an empty third value and the fourth an
    // empty number; either is enough to leave an entry out, even though its value is filled.
    r.GEDDEFINEREQUESTINFO.PQEDFIELDLIST = {field("7", "сумма", "*"), field("8", "x", ""),
                                            field("9", "y", "*"), field("", "z", "*")};
    // An entry without a number is dropped, and one with a number but no fields is written as an
    // empty element. The entry numbered 8 has two fields, of which the one without a field number
    // is left out. Unlike the field list above, these fields are written although their third
    // value is empty.
    gReestr none;
    gReestr seven;
    seven.TRANSACTIONID = 7;
    gReestr eight;
    eight.TRANSACTIONID = 8;
    eight.PQEDREESTRFIELDLIST = {field("3", "a<b", ""), field("", "c", "")};
    r.GEDDEFINEREQUESTINFO.PQEDREESTRINFO = {none, seven, eight};
    const std::string t = svcText("ED243", r);
    EXPECT_NE(t.find("<n1:OriginalEPD EDAuthor=\"4525000000\" EDDate=\"2015-09-28\" "
                     "EDNo=\"7\"></n1:OriginalEPD><n1:EDDefineRequestInfo>"
                     "<n1:EDFieldList><n1:FieldNo>7</n1:FieldNo><n1:FieldValue>\xD1\x81\xD1\x83"
                     "\xD0\xBC\xD0\xBC\xD0\xB0</n1:FieldValue></n1:EDFieldList>"
                     "<n1:EDFieldList><n1:FieldNo>9</n1:FieldNo><n1:FieldValue>y</n1:FieldValue>"
                     "</n1:EDFieldList>"
                     "<n1:EDReestrInfo TransactionID=\"7\"></n1:EDReestrInfo>"
                     "<n1:EDReestrInfo TransactionID=\"8\"><n1:EDReestrFieldList><n1:FieldNo>3"
                     "</n1:FieldNo><n1:FieldValue>a&lt;b</n1:FieldValue></n1:EDReestrFieldList>"
                     "</n1:EDReestrInfo></n1:EDDefineRequestInfo></n1:ED243>"),
              std::string::npos)
        << t;
    // An empty answer leaves its block out: InitialED follows OriginalEPD.
    gSvc a = svc();
    // The same reference is put in both places, so the two elements differ only in name. The
    // search below spans the end of one and the start of the next, and would fail if an empty
    // answer block stood between them.
    a.GORIGINALEPD = r.GORIGINALEPD;
    a.GINITIALED = r.GORIGINALEPD;
    const std::string t244 = svcText("ED244", a);
    EXPECT_NE(t244.find("</n1:OriginalEPD><n1:InitialED "), std::string::npos) << t244;
}

TEST_F(Zk, CashOrderNamesAreEscapedOnceFromPlainText) {
    gSvc r = svc();
    // With no banknote or coin entries, the request has to be the last thing inside the message.
    EXPECT_NE(svcText("ED462", r).find("</n1:Request></n1:ED462>"), std::string::npos);
    // The name mixes the characters whose forms differ in an attribute: quotes, & and < are
    // replaced, while the apostrophe and > stay. Had the text been escaped twice, &amp; would have
    // become &amp;amp; and the second search would miss it.
    r.GREQUEST.NAMECLIENT = "ООО \"Д'Артаньян\" & <Ко>";
    // An entry of default values still counts as an entry. Its type is written empty and both
    // amounts as 0, because these attributes are required.
    r.PQCASH.emplace_back();
    const std::string t = svcText("ED462", r);
    EXPECT_NE(t.find(" NameClient=\"\xD0\x9E\xD0\x9E\xD0\x9E &quot;\xD0\x94'"), std::string::npos)
        << t;
    EXPECT_NE(t.find("&amp; &lt;\xD0\x9A\xD0\xBE>\""), std::string::npos) << t;
    EXPECT_NE(t.find("<n1:Cash CashType=\"\" Nominal=\"0\" Sum=\"0\"></n1:Cash>"),
              std::string::npos)
        << t;
    // A later type attaches its codes with its registration.
    EdType later = edTypeOf<gSvc>("ED462", 462, tSvc());
    ASSERT_EQ(zkAttach(later), 0);
    ASSERT_TRUE(later.createZK && later.checkZK);
    EXPECT_EQ(later.createZK(u, &r), 1);
    // t was built before the code was made. The client receiving the same text shows that both
    // ways of building agree.
    EXPECT_EQ(isvk.lastText, t);
    // The check depends on the call before it, which stored the code in r.
    EXPECT_EQ(later.checkZK(u, &r), 1);
    EdType incoming = edTypeOf<gSvc>("ED205", 205, tSvc());
    ASSERT_EQ(zkAttach(incoming), 0);
    // Attaching succeeds for ED205 and still fills neither slot, so a result of 0 does not by
    // itself mean that the slots can be called.
    EXPECT_FALSE(incoming.createZK || incoming.checkZK);
}

// A text written into a room the thread keeps is the text build appends, whatever the room held
// and however far it grows meanwhile.
TEST_F(Zk, TextInAKeptRoomIsTheAppendedText) {
    const ZkText* z = zkText("ED101", *edRegistry().find("ED101")->table);
    ASSERT_TRUE(z);
    gED101 shortOne = payment();
    // Escaped values make the text longer than the room made before it is written.
    gED101 longOne = payment();
    // Each & becomes five characters, so the two members grow from 400 bytes in the record to 2000
    // in the text.
    longOne.PURPOSE = std::string(200, '&');
    longOne.GPAYER.NAME = std::string(200, '&');
    for (gED101* r : {&shortOne, &longOne}) {
        std::string whole;
        ASSERT_TRUE(z->build(r, whole));
        // room is a fresh copy on each turn. It starts empty, then too short with old content,
        // then longer than the text, so the room has to be enlarged in some cases and its
        // leftovers ignored in others.
        for (std::string room : {std::string(), std::string(7, 'x'), std::string(5000, 'y')}) {
            const std::string_view t = z->buildIn(r, room);
            EXPECT_EQ(t, whole) << room.size();
            // The result is a view into room and not a copy. It lasts only as long as room lives
            // and is left unchanged.
            EXPECT_EQ(t.data(), room.data());
        }
        std::string two = "head";
        ASSERT_TRUE(z->build(r, two));
        // build keeps what the string already holds and adds to it, while buildIn overwrites the
        // room from its start.
        EXPECT_EQ(two, "head" + whole);
    }
    std::string whole;
    ASSERT_TRUE(z->build(&longOne, whole));
    // Confirms that the long payment really yields the size this test is about; with a smaller
    // text the growth would go untested.
    EXPECT_GT(whole.size(), 2048u);
}

// Values of every length and mix, in every kind of text, against each byte's form taken one
// by one: the builder writes sixteen bytes at a time, and a byte in the wrong place of a block,
// a run of letters cut at a block's end, or a look past a member's end shows here. The members
// have room for fewer, exactly and more than sixteen bytes; the last one ends the record.
struct gEsc {
    cstring<40> XMLNS;
    cstring<5> TINY;
    cstring<16> S16;
    cstring<17> S17;
    cstring<255> LONG;
    cstring<255> LINE;
    cstring<7> LAST;
};
// LINE has the crlf mark that tells a reader to treat its line breaks differently. The text must
// ignore it, so the same values are expected from LINE and from LONG.
const EdTable& tEsc() {
    static const EdTable t = edTable<gEsc>(
        "Esc", {ED_ROW(gEsc, XMLNS, "xmlns", Xmlns), TXT(gEsc, TINY), TXT(gEsc, S16),
                TXT(gEsc, S17), TXT(gEsc, LONG), ED_ROW(gEsc, LINE, "LINE", Text).crlf(),
                TXT(gEsc, LAST)});
    return t;
}

// What a value becomes, byte by byte.
std::string formOf(std::string_view v, bool attr, bool utf8) {
    std::string out;
    for (char c : v) {
        const auto b = static_cast<unsigned char>(c);
        if (const std::string_view e =
                     cXML::escapedForm(c, attr ? cXML::kEscAttr : cXML::kEscText);
                 !e.empty())
            out += e;
        else if (utf8 && b >= 0x80)
            appendUtf8(out, cp1251ToUnicode(b));
        else
            out += c;
    }
    return out;
}

TEST(ZkTextForms, EveryByteInEveryPlaceAsItsOwnForm) {
    const std::string cyr = "АБВЖЯабвжпрсюя";
    // Takes bytes of cyr in turn, starting over at its end. Neighbouring letters differ, so a
    // letter that lands in the wrong place changes the text.
    auto letters = [&](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k)
            s += cyr[k % cyr.size()];
        return s;
    };
    std::vector<std::string> values = {"", " ", "   ", "a", "ab  ", "Ж  ", " \r\n ", "a\r\n",
                                       std::string(15, 'x'), std::string(16, 'x'),
                                       std::string(17, 'x'), std::string(33, 'x'),
                                       std::string(254, 'q'), "\xC0\xEF\xF0\xFF"};
    // Each byte that is not always itself, at each place of two blocks, amid ASCII and letters.
    const std::string odd = std::string("&<>\"'\t\r\n\x01\x1F\x7F\x80\x98\xA8\xB8\xB9\xBF\xC0\xEF"
                                        "\xF0\xFF",
                                        21);
    // Places 0 to 33 cover two whole blocks of sixteen and the first two bytes of a third. The 40
    // bytes that follow keep the special byte away from the end of the value, where a different
    // path may be taken.
    for (char c : odd)
        for (std::size_t at = 0; at <= 33; ++at) {
            values.push_back(std::string(at, 'a') + c + std::string(40, 'b'));
            values.push_back(letters(at) + c + letters(40));
        }
    // Runs of letters of every length up to two blocks and more, ASCII around them or not.
    for (std::size_t n = 0; n <= 33; ++n) {
        values.push_back(letters(n));
        values.push_back("x" + letters(n) + "y");
        // The two runs always add up to 33 letters, so as n grows the ASCII between them moves
        // across the block boundaries.
        values.push_back("12 " + letters(n) + " 34 " + letters(33 - n) + ".");
    }
    struct Member {
        const char* label;
        std::size_t offset, cap;
    };
    // LINE is a text its reader keeps on one line: what the record holds is written all the same.
    const Member members[] = {{"TINY", offsetof(gEsc, TINY), sizeof(gEsc::TINY)},
                              {"S16", offsetof(gEsc, S16), sizeof(gEsc::S16)},
                              {"S17", offsetof(gEsc, S17), sizeof(gEsc::S17)},
                              {"LONG", offsetof(gEsc, LONG), sizeof(gEsc::LONG)},
                              {"LINE", offsetof(gEsc, LINE), sizeof(gEsc::LINE)},
                              {"LAST", offsetof(gEsc, LAST), sizeof(gEsc::LAST)}};
    int failures = 0;
    for (const Member& m : members)
        for (const bool attr : {true, false})
            for (const bool utf8 : {false, true}) {
                const uint8_t flags = static_cast<uint8_t>(zk::AL | (utf8 ? zk::U8 : 0));
                // The specification has this one item, so the expected text is a single attribute
                // or a single element and a difference points straight at the value.
                ZkSpec spec{"T", {attr ? zk::A("V", flags, ZkForm::Text, m.label)
                                       : zk::E("V", flags, ZkForm::Text, m.label)}};
                const ZkText z(spec, tEsc());
                ASSERT_TRUE(z.bound()) << z.error();
                for (const std::string& v : values) {
                    // A member's bytes past its end of text are not zeros: only the first NUL
                    // ends it. A value as long as the member is cut to the member's text.
                    auto r = std::make_unique<gEsc>();
                    r->XMLNS = "urn:t";
                    char* d = reinterpret_cast<char*>(r.get()) + m.offset;
                    // The whole member is filled with Z first. Any byte read past the end of the
                    // value then shows up in the text as a Z, where zeros might have gone
                    // unnoticed.
                    std::memset(d, 'Z', m.cap);
                    // One byte of the member is reserved, so TINY with its 5 bytes takes 4. The
                    // long values are thereby used at the full length of the short members as
                    // well.
                    const std::string cut = v.substr(0, m.cap - 1);
                    std::memcpy(d, cut.data(), cut.size());
                    // A value that fills the member gets no NUL, and the last byte keeps its Z.
                    // The builder must then stop at the member's size: in TINY the four bytes of
                    // the value are written and the Z in the fifth is not.
                    if (cut.size() < m.cap - 1)
                        d[cut.size()] = '\0';
                    std::string value = formOf(cut, attr, utf8);
                    // An attribute loses its trailing blanks, but not trailing tabs or line
                    // breaks. For a value of blanks alone find_last_not_of gives npos, and npos +
                    // 1 wraps to 0, so everything is erased and V="" is expected.
                    if (attr)
                        value.erase(value.find_last_not_of(' ') + 1);
                    const std::string want =
                        "<n1:T xmlns:n1=\"urn:t\"" +
                        (attr ? " V=\"" + value + "\">" : "><n1:V>" + value + "</n1:V>") +
                        "</n1:T>";
                    std::string got;
                    ASSERT_TRUE(z.build(r.get(), got));
                    // A mistake in the builder could fail thousands of combinations. All of them
                    // are counted, but only the first ten are printed.
                    if (got != want && ++failures <= 10)
                        ADD_FAILURE() << m.label << (attr ? " attribute" : " element")
                                      << (utf8 ? " UTF-8" : "") << " value \"" << cut
                                      << "\"\n got: " << got << "\nwant: " << want;
                }
            }
    EXPECT_EQ(failures, 0);
}

// The namespace of a record is written as an attribute whatever it holds, past the first
// sixteen bytes too.
TEST(ZkTextForms, NamespaceOfAnyLengthIsAnAttributeValue) {
    // Without any items the text is just the outer element, so nothing but the namespace can
    // differ.
    ZkSpec spec{"T", {}};
    const ZkText z(spec, tEsc());
    ASSERT_TRUE(z.bound()) << z.error();
    // The third value has its special characters behind the sixteenth byte. The one of 39
    // characters fills the member up to its closing NUL. In the last one the bytes above 0x7F are
    // expected unchanged, since the namespace is not converted to UTF-8.
    const std::vector<std::string> spaces = {"u", "urn:a&b\"c<d>e",
                                             "urn:cbr-ru:ed:v2.0&&&&&\"\"\"<<<<xyz",
                                             std::string(39, 'n'), "urn:\xC6\x98\xB9"};
    for (const std::string& ns : spaces) {
        gEsc r;
        r.XMLNS = ns;
        std::string got;
        ASSERT_TRUE(z.build(&r, got));
        EXPECT_EQ(got, "<n1:T xmlns:n1=\"" + formOf(ns, true, false) + "\"></n1:T>") << ns;
    }
}

// Making and checking: 1 is the only success; what could not be done says why.
TEST_F(Zk, CreateAndCheckResults) {
    cUFEBC_ZK zk(&u);
    gED101 r = payment();
    ASSERT_EQ(zk.mCreate_ZK_ED101(r), 1);
    // The text is built again after the code was stored and still gives the same signature, so the
    // code itself is not part of the text it covers.
    EXPECT_EQ(r.GSIGVALUE.SZDATA.str(), FakeIsvk::sign(text(r)));
    EXPECT_EQ(r.GSIGVALUE.XMLNS.str(), "urn:cbr-ru:dsig:v1.1");
    EXPECT_EQ(zk.mCheck_ZK_ED101(r), 1);
    r.PURPOSE = "Оплата1"; // one more character: another text
    EXPECT_EQ(zk.mCheck_ZK_ED101(r), 0);

    // arrange is run between making the code of one record and using the client again. create is
    // the result expected for a new record and check the one for the record that already has a
    // good code.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int create;
        int check;
    };
    // Making and checking fail independently. With createRc of 0 or a code that is too long, an
    // existing code can still be checked, while a missing client or profile stops both. A code of
    // exactly capacity characters is the shortest one that does not fit, because the closing NUL
    // needs a byte. The record r is named there only for the type of its member.
    const std::vector<Case> cases = {
        {"no facade", [&] { u.PCISVK = nullptr; }, kZkNoFacade, kZkNoFacade},
        {"no profile", [&] { u.ID_CERT = 0; }, kZkNoProfile, kZkNoProfile},
        {"computation failed", [&] { isvk.createRc = 0; }, 0, 1},
        {"client cannot", [&] { isvk.createRc = -1, isvk.checkRc = -1; }, -1, -1},
        {"code too long for SigValue",
         [&] { isvk.codeLength = decltype(r.GSIGVALUE.SZDATA)::capacity; }, kZkTooLong, 1},
    };
    for (const Case& c : cases) {
        // The fake is assigned anew in place, so its counters and results return to their defaults
        // while its address stays the same. The pointer and the profile are set again because a
        // previous case may have cleared them.
        isvk = FakeIsvk{};
        u.PCISVK = &isvk;
        u.ID_CERT = 3;
        gED101 good = payment();
        // This has to come before arrange, while the client still works; otherwise there would be
        // no valid code to check.
        ASSERT_EQ(zk.mCreate_ZK_ED101(good), 1);
        c.arrange();
        gED101 fresh = payment();
        EXPECT_EQ(zk.mCreate_ZK_ED101(fresh), c.create) << c.what;
        // A failed making leaves no code behind, not even a shortened one, although the namespace
        // of the signature is already filled in. Whether a record has a code must therefore be
        // judged by the data and not by the namespace.
        EXPECT_TRUE(fresh.GSIGVALUE.SZDATA.empty()) << c.what;
        EXPECT_EQ(fresh.GSIGVALUE.XMLNS.str(), "urn:cbr-ru:dsig:v1.1") << c.what;
        EXPECT_EQ(zk.mCheck_ZK_ED101(good), c.check) << c.what;
    }
    // Without a code nothing is asked of the client.
    isvk = FakeIsvk{};
    u.PCISVK = &isvk;
    u.ID_CERT = 3;
    ui.clear();
    gED101 bare = payment();
    EXPECT_EQ(zk.mCheck_ZK_ED101(bare), 0);
    // The view ends with a message box here. It opens no window, so the test needs no one to close
    // it.
    EXPECT_EQ(zk.mView_ZK_ED101(bare), 0);
    EXPECT_EQ(isvk.checked, 0);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, "ЗК не найдено");
    // Checking right after making rebuilds the same text.
    gED108 reg;
    reg.XMLNS = "urn:cbr-ru:ed:v2.0";
    reg.EDNO = 1;
    reg.PQCREDITTRANSFERTRANSACTIONINFO.resize(3);
    reg.PQCREDITTRANSFERTRANSACTIONINFO[1].TRANSACTIONID = "2";
    ASSERT_EQ(zk.mCreate_ZK_ED108(reg), 1);
    // The text is kept because the check overwrites lastText. Making a code must not change the
    // record in a way that alters the text, or a register would fail its own check right after it
    // was made.
    const std::string made = isvk.lastText;
    EXPECT_EQ(zk.mCheck_ZK_ED108(reg), 1);
    EXPECT_EQ(isvk.lastText, made);
    EXPECT_NE(made.find("TransactionID=\"2\""), std::string::npos);
    // Two of the three transactions were given no number, and that must not turn into a written
    // zero.
    EXPECT_EQ(made.find("TransactionID=\"0\""), std::string::npos);
}

TEST_F(Zk, WritersWithTheCodeUnderVz3) {
    cED1__ ed;
    ed.mInit(&u);
    gED101 r = payment();
    std::string plain, with;
    // The writers take a record they may change, so the plain text is made from a copy and r goes
    // untouched into the calls that follow.
    gED101 copy = r;
    ed.mED101_2_XML(plain, 0, copy);
    // Another VZ, or a code already there: the plain writer's text.
    isvk.vz = 1;
    EXPECT_EQ(ed.mED101_2_XML_ZK(with, 0, r), static_cast<int>(plain.size()));
    EXPECT_EQ(with, plain);
    EXPECT_EQ(isvk.created, 0);
    isvk.vz = 3;
    ASSERT_GT(ed.mED101_2_XML_ZK(with, 0, r), 0);
    // The Z after the tag is the first letter of each code the fake makes, so the element holds
    // the code that was just computed.
    EXPECT_NE(with.find("<dsig:SigValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">Z"), std::string::npos)
        << with;
    // A code that cannot be made: reported, nothing written.
    isvk.createRc = 0;
    gED108 reg;
    reg.EDNO = 8;
    // The old content shows that a failure empties the output, so a caller that ignores the -1
    // cannot send a text left from before or one without its code.
    std::string out = "old";
    const std::size_t lines = u.PQTRACE->records();
    EXPECT_EQ(ed.mED108_2_XML_ZK(out, 0, reg), -1);
    EXPECT_TRUE(out.empty());
    // One failure gives one trace record, and it names the type and the number of the message so
    // that it can be found among many.
    ASSERT_EQ(u.PQTRACE->records(), lines + 1);
    EXPECT_NE((*u.PQTRACE)[lines + 1].SZDESC.str().find("ED108 EDNo 8"), std::string::npos);
}

} // namespace
} // namespace tq::test

#undef NUM
#undef SUM
#undef TXT
