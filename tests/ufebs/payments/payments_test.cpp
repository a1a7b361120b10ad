// The payment family: every type written by its writer and read back through the registry,
// checked by xmllint; the packet writer; the registry's slots.
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/packet_epd.h"
#include "ufebs/payments/payment_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace tq {
namespace {

const std::string kData = tq::test::sourceDir() + "/tests/data/ufebs/";

// Only the registration is shared. Each test builds its own objects, so lists and error logs do
// not carry over.
class Payments : public ::testing::Test {
protected:
    void SetUp() override { registerUfebsPayments(); }
};

// The tool's normalised view of a file, its error section included.
std::string parsed(const std::string& file) {
    // A failing exit code is recorded without stopping, and the output is returned anyway, so the
    // caller's comparison can still show it.
    auto r = test::tqtool({"ufebs-parse", file});
    EXPECT_EQ(r.exitCode, 0) << file << "\n" << r.out << r.err;
    return r.out;
}

TEST_F(Payments, EveryWriterRoundTripsThroughXmllint) {
    // Without xmllint the round trip, the line ends and the error section are still checked; only
    // the schema part is left out.
    const bool lint = test::haveProgram("xmllint");
    test::TempDir dir;
    for (const char* name :
         {"ED101", "ED103", "ED104", "ED105", "ED107", "ED108", "ED109", "PacketEPD"}) {
        SCOPED_TRACE(name);
        const std::string in = kData + name + ".xml";
        const std::string out = (dir / (std::string(name) + ".out.xml")).string();
        auto w = test::tqtool({"ufebs-write", in, out});
        ASSERT_EQ(w.exitCode, 0) << w.err;
        const std::string bytes = test::readFile(out);
        EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n", 0), 0u);
        EXPECT_NE(bytes.find("xmlns=\"urn:cbr-ru:ed:v2.0\""), std::string::npos);
        // Every line ends in CR LF.
        for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r');
        // The normalised views are compared and not the bytes, because the sample may be laid out
        // differently from what the writer produces.
        const std::string before = parsed(in), after = parsed(out);
        EXPECT_EQ(after, before);
        // Equal views are not enough: a tag unknown to the reader would be reported in both. This
        // makes sure that neither has one.
        EXPECT_EQ(after.find("Тэг не обработан"), std::string::npos) << after;
        // The sample and what we wrote of it both keep to the message's schema.
        if (lint) {
            std::string type = name;
            // Schema file names are in lower case: PacketEPD looks for
            // cbr_packetepd_v2019.2.0.xsd. The parameter is unsigned char because tolower is
            // undefined for negative values other than EOF.
            std::transform(type.begin(), type.end(), type.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            const std::string xsd =
                test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/cbr_" + type + "_v2019.2.0.xsd";
            // Once xmllint is present, a missing schema is a failure and not a reason to skip.
            ASSERT_TRUE(std::filesystem::exists(xsd)) << xsd;
            for (const std::string& file : {in, out}) {
                auto l = test::run({"xmllint", "--noout", "--nonet", "--schema", xsd, file});
                EXPECT_EQ(l.exitCode, 0) << file << "\n" << l.err;
            }
        }
    }
}

TEST_F(Payments, SpecialCharactersAndCyrillicReadBackThroughXmllint) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    test::TempDir dir;
    gED101 r;
    r.EDNO = 1;
    r.EDDATE = dateFromYmd(2024, 3, 15);
    r.EDAUTHOR = "4525225000";
    // Holds the characters XML must escape and also text that already looks like an entity. The
    // literal &amp;lt; has to come back as those same characters, so the ampersand is escaped once
    // on writing and decoded once on reading.
    r.PURPOSE = "Оплата & <счёт> \"№ 5\" &amp;lt;";
    // This one goes into an attribute, where an unescaped double quote would end the value early.
    r.PAYMENTID = "a&b<c\"d>";
    r.GPAYER.NAME = "ООО \"Ромашка\"";
    std::string text;
    cED1__ ed;
    cUFEBC u;
    ed.mInit(&u);
    // Level 0 writes a whole document with its declaration, which gives xmllint the encoding it
    // needs to read the Cyrillic bytes.
    ed.mED101_2_XML(text, 0, r);
    const auto file = dir / "p.xml";
    test::writeFile(file, text);
    // The paths test local-name() because the elements are in a default namespace, and a plain
    // name in XPath 1.0 matches only elements without one.
    auto xp = [&](const std::string& path) {
        auto res = test::run({"xmllint", "--xpath", path, file.string()});
        EXPECT_EQ(res.exitCode, 0) << res.err;
        if (!res.out.empty() && res.out.back() == '\n')
            res.out.pop_back();
        return res.out;
    };
    // xmllint answers in UTF-8.
    EXPECT_EQ(xp("string(//*[local-name()='Purpose'])"), cp1251ToUtf8(r.PURPOSE.view()));
    EXPECT_EQ(xp("string(/*/@PaymentID)"), cp1251ToUtf8(r.PAYMENTID.view()));
    EXPECT_EQ(xp("string(//*[local-name()='Payer']/*[local-name()='Name'])"),
              cp1251ToUtf8(r.GPAYER.NAME.view()));

    // And our reader gives back what was written.
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "root", text, "p.xml");
    gED101 back;
    std::size_t pos = q.find("ED101");
    // The 9 is the file's identifier, which the reader puts into the record's GFILEPOS.
    ASSERT_EQ(ed.mXML_gED101(back, 9, q, pos), 0);
    EXPECT_EQ(back.PURPOSE.view(), r.PURPOSE.view());
    EXPECT_EQ(back.PAYMENTID.view(), r.PAYMENTID.view());
    EXPECT_EQ(back.GFILEPOS.ID, 9);
    // The reader makes the level negative to mark an entry as used. The entry stays in the list
    // and can still be found by name.
    EXPECT_LT(q[q.find("ED101")].LEVEL(), 0); // the root entry is marked consumed
}

// The text of a payment's kind (the hook of its PaytKind row) against the code lists' answer for
// its code: through runs of one kind, changes of kind, codes the lists lack, a list edited between
// two payments of one kind, two objects with lists of their own and two types taken in turn.
TEST_F(Payments, KindTextIsTheCodeListsAnswerForItsCode) {
    // Finds the hook by the row's label, so the test does not depend on the row's place in the
    // table. Without such a row the answer is null, which the assertions below catch.
    auto hookOf = [](const EdTable& t) {
        for (const EdField& f : t.fields)
            if (std::string_view(f.label) == "PAYTKIND")
                return f.after;
        // The cast gives this return the same type as the one above; a lambda without a declared
        // return type needs them to agree.
        return static_cast<void (*)(cUFEBC&, void*)>(nullptr);
    };
    const auto ed101 = hookOf(tED101()), ed103 = hookOf(tED103());
    ASSERT_NE(ed101, nullptr);
    ASSERT_NE(ed103, nullptr);
    cUFEBC u, v;
    // Each object gets its own copy of the list. Code 0 is present with an empty text, which is a
    // different case from a code that is absent.
    for (cUFEBC* o : {&u, &v}) {
        o->mInit();
        for (const auto& [code, text] : {std::pair{"0", ""}, {"2", "Почтой"}, {"3", "Телеграфом"},
                                         {"4", "Электронно"}}) {
            tqListCode c;
            c.SZTYPE = "PaytKind";
            c.SZCODE = code;
            c.SZDESC = text;
            o->PQLISTCODE->add(c);
        }
    }
    // Changes the text in place without telling the object, so a hook that remembers an earlier
    // answer has to notice the change by itself.
    auto edit = [](cUFEBC& o, std::string_view code, std::string_view text) {
        for (tqListCode& c : o.PQLISTCODE->items())
            if (c.SZTYPE.view() == "PaytKind" && c.SZCODE.view() == code)
                c.SZDESC = text;
    };
    // From here code 2 has different texts in u and v, so an answer remembered for one object
    // would be wrong for the other.
    edit(v, "2", "Почтой (второй объект)");
    int step = 0;
    // `tail`: a byte left past the code's end in its room (the code is the same).
    auto check = [&](cUFEBC& o, std::string_view code, bool first, char tail = 0) {
        SCOPED_TRACE("step " + std::to_string(++step) + " code '" + std::string(code) + "'");
        // The expected text is looked up afresh at every step, so it follows edits to the list.
        std::string want;
        o.mGetCodeText("PaytKind", code, want);
        gED101 a;
        gED103 b;
        a.PAYTKIND = b.PAYTKIND = code;
        // Sets the last byte of the field's storage, beyond the end of the code. A hook that
        // compares the whole storage would see a new code here, and one that reads past the end
        // would see a wrong one.
        a.PAYTKIND.d[sizeof a.PAYTKIND.d - 1] = b.PAYTKIND.d[sizeof b.PAYTKIND.d - 1] = tail;
        // Thirteen characters, longer than an answer such as "Почтой" with six, so a remainder of
        // the old text would show up in the byte comparison.
        a.SZPAYTKIND = b.SZPAYTKIND = "прежний текст"; // the hook writes over what stands
        (first ? ed101 : ed103)(o, first ? static_cast<void*>(&a) : &b);
        const auto& got = first ? a.SZPAYTKIND : b.SZPAYTKIND;
        EXPECT_EQ(got.view(), want);
        decltype(a.SZPAYTKIND) plain;
        plain = want;
        // Compares the whole storage with a field assigned the same text, including the bytes
        // after the terminator, which view() does not show.
        EXPECT_EQ(std::memcmp(got.d, plain.d, sizeof plain.d), 0);
    };
    // Code 2 is repeated, then changes to 4; 9 is not in the list, the empty code follows, and 0
    // is listed with an empty text. Going back to 2 shows that the misses left nothing behind.
    for (const char* code : {"2", "2", "2", "4", "4", "9", "", "0", "2", "3", "3"})
        check(u, code, true);
    // A code with a stray byte past its end after the same code without one, and the other way.
    for (const auto& [code, tail] : {std::pair{"3", 'x'}, {"3", 0}, {"3", 'x'}, {"3", 'x'},
                                     {"", '4'}, {"4", 0}, {"", '4'}, {"2", 0}, {"23", 0},
                                     {"2", 0}})
        check(u, code, true, tail);
    // Makes sure that code 4 has a text before the edit; otherwise the edit would prove nothing.
    std::string before;
    u.mGetCodeText("PaytKind", "4", before);
    EXPECT_FALSE(before.empty());
    edit(u, "4", "Электронно, правлено");
    // Code 4 was already answered in the steps above, so a text kept from then would now be out of
    // date. The second call repeats the code with the list unchanged.
    check(u, "4", true);
    check(u, "4", true);
    // The order u, v, v, u with ED101, ED101, ED103, ED103 changes the object or the type at each
    // call. For code 4 the list of u has the edited text and that of v still the first one.
    for (const char* code : {"2", "2", "4"}) {
        check(u, code, true);
        check(v, code, true);
        check(v, code, false);
        check(u, code, false);
    }
}

TEST_F(Payments, KeyOnlyED101) {
    gED101 r;
    r.EDNO = 1;
    r.EDDATE = dateFromYmd(2024, 3, 15);
    r.EDAUTHOR = "4525225000";
    // The writer ignores the record's namespace and puts in its own, as the expected text shows.
    r.XMLNS = "urn:other";
    cUFEBC u;
    cED1__ ed;
    ed.mInit(&u);
    std::string b;
    const int len = ed.mED101_2_XML(b, 0, r);
    // The writer answers with the length in bytes of the text it produced.
    EXPECT_EQ(len, static_cast<int>(b.size()));
    // Shows what is written even when empty: a text or a zero date becomes an empty attribute, a
    // zero number becomes 0, and the Payer and Payee blocks keep their Name and Bank. Fields that
    // are optional, such as PaymentID, do not appear.
    EXPECT_EQ(b,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2024-03-15\" "
              "EDAuthor=\"4525225000\" TransKind=\"\" Priority=\"0\" SystemCode=\"\" Sum=\"0\">\r\n"
              "  <AccDoc AccDocDate=\"\" AccDocNo=\"\"></AccDoc>\r\n"
              "  <Payer>\r\n    <Name></Name>\r\n    <Bank BIC=\"\"></Bank>\r\n  </Payer>\r\n"
              "  <Payee>\r\n    <Name></Name>\r\n    <Bank BIC=\"\"></Bank>\r\n  </Payee>\r\n"
              "  <Purpose></Purpose>\r\n"
              "</ED101>\r\n");
    std::string b2;
    // A level above 0 means a nested message: no declaration, the tag indented by 2 spaces and its
    // children by 4.
    ed.mED101_2_XML(b2, 2, r);
    EXPECT_EQ(b2.find("<?xml"), std::string::npos);
    EXPECT_EQ(b2.rfind("  <ED101 ", 0), 0u);
    EXPECT_NE(b2.find("\r\n    <AccDoc"), std::string::npos);
    EXPECT_NE(b2.find("\r\n  </ED101>\r\n"), std::string::npos);
}

TEST_F(Payments, ReaderDetails) {
    cUFEBC u;
    cED1__ ed;
    ed.mInit(&u);
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "root",
                "<P><ED104 EDNo=\"1\" Priority=\"300\"/><ED107 Priority=\"5\"/>"
                "<ED113 EDNo=\"3\" Sum=\"123\"/><ED101 EDNo=\"4\"/></P>",
                "t.xml");
    // In a text without a declaration the first tag is entry 3. Here that is P, so the ED104 is
    // entry 4.
    std::size_t pos = 4;
    gED104 r104;
    // An order of payment out of range is damage: the message is refused, never wrapped into
    // a valid order.
    ASSERT_EQ(ed.mXML_gED104(r104, 1, q, pos), -3);
    // The readers leave pos on the message they have read, the refused ED104 included, so one step
    // leads to the next sibling.
    ++pos;
    gED107 r107;
    ASSERT_EQ(ed.mXML_gED107(r107, 1, q, pos), 0);
    // ED107 keeps its priority as text, unlike the numeric one of ED104.
    EXPECT_EQ(r107.PRIORITY.view(), "5");
    ++pos;
    gED103 r103;
    // The element is an ED113. The ED103 reader accepts it because both use the same record.
    ASSERT_EQ(ed.mXML_gED103(r103, 1, q, pos), 0);
    EXPECT_EQ(r103.SUM.v, 123);
    ++pos;
    // An ED101 is not an element this reader takes. It answers -2, which is distinct from the -3
    // given above for a damaged value.
    EXPECT_EQ(ed.mXML_gED103(r103, 1, q, pos), -2);
    EXPECT_EQ(r103.GFILEPOS.ID, 1);
}

TEST_F(Payments, ED108RegisterKeepsOnlyIdentifiedTransfers) {
    cUFEBC u;
    cED1__ ed;
    ed.mInit(&u);
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "root",
                "<ED108 EDNo=\"1\"><CreditTransferTransactionInfo TransactionID=\"1\"/>"
                "<CreditTransferTransactionInfo TransactionSum=\"5\"/>"
                "<CreditTransferTransactionInfo TransactionID=\"3\"/></ED108>",
                "t.xml");
    std::size_t pos = 3;
    gED108 r;
    ASSERT_EQ(ed.mXML_gED108(r, 1, q, pos), 0);
    // The middle transfer has a sum but no TransactionID and is dropped, so the entry at index 1
    // is the one with ID 3.
    ASSERT_EQ(r.PQCREDITTRANSFERTRANSACTIONINFO.size(), 2u);
    EXPECT_EQ(r.PQCREDITTRANSFERTRANSACTIONINFO[1].TRANSACTIONID.view(), "3");
    // Called twice on purpose: freeing a record that is already empty must do no harm.
    ed.mFreeED108(r);
    ed.mFreeED108(r);
    EXPECT_TRUE(r.PQCREDITTRANSFERTRANSACTIONINFO.empty());
}

TEST_F(Payments, ED109RefersToAPaymentOfAnyFamilyType) {
    cUFEBC u;
    cED1__ ed;
    ed.mInit(&u);
    cXML x;
    x.mInit();
    tqXML q;
    x.mBuff2XML(q, "root",
                "<ED109 EDNo=\"1\"><RefFTI><ED107 EDNo=\"2\" Priority=\"4\"/></RefFTI></ED109>",
                "t.xml");
    std::size_t pos = 3;
    gED109 r;
    // This reader takes the entry list before the file identifier, the other way round from the
    // readers of the other types.
    ASSERT_EQ(ed.mXML_gED109(r, q, 1, pos), 0);
    EXPECT_EQ(r.GREFFTI.LEDTYPE, 107);
    ASSERT_TRUE(r.GREFFTI.LPTR);
    // The pointer is untyped, so LEDTYPE has to be checked before the cast; 107 says that the
    // record is a gED107.
    EXPECT_EQ(static_cast<gED107*>(r.GREFFTI.LPTR.rec.get())->EDNO, 2);
    // Freeing clears the type number together with the pointer, so the number cannot describe a
    // record that is gone.
    ed.mFreeED109(r);
    EXPECT_EQ(r.GREFFTI.LEDTYPE, 0);
    EXPECT_FALSE(r.GREFFTI.LPTR);
}

TEST_F(Payments, PacketRefusesATypeItCannotCarryAndLeavesNoFile) {
    test::TempDir dir;
    const std::string path = (dir / "p.xml").string();
    cUFEBC u;
    cEDPacket p;
    p.mInit(&u);
    gPacket h;
    h.EDNO = 1;
    // An empty list is not an error: the result is a packet with a header and no items.
    EXPECT_EQ(p.mPacketEPD_2_XML(path, h, {}), 1);
    const std::string empty = test::readFile(path);
    EXPECT_EQ(empty, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                     "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"\" EDDate=\"\" EDNo=\"1\" "
                     "EDQuantity=\"0\" Sum=\"0\" SystemCode=\"\">\r\n</PacketEPD>\r\n");
    // Removed so that the last check can tell whether the refused call created a file.
    std::filesystem::remove(path);
    EdAny bad = edRegistry().make("ED110");
    // The ED101 could be written, but the ED110 after it has no writer, and one such item refuses
    // the whole packet.
    EXPECT_EQ(p.mPacketEPD_2_XML(path, h, {edRegistry().make("ED101"), bad}), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Payments, RegistrySlots) {
    const EdType* t = edRegistry().find(101);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "ED101");
    EXPECT_EQ(edRegistry().find("ED111")->number, 111);
    cUFEBC u;
    EdAny a = edRegistry().make("ED110");
    std::string out;
    // The ED110 slot can make a record but has no write, load or print function. The registry
    // answers with a code instead of calling an empty slot.
    EXPECT_EQ(edRegistry().write(u, a, out, 0), UFEBS_NOT_AVAILABLE);
    EXPECT_EQ(edRegistry().load(u, a, 1, 0), UFEBS_NOT_AVAILABLE);
    EXPECT_EQ(edRegistry().print(u, a), UFEBS_NOT_AVAILABLE);
    // Each registered type has its day list in the object.
    ASSERT_NE(u.PQ("ED101"), nullptr);
    gED101 r;
    r.GFILEPOS.ID = 4;
    // The list takes an untyped pointer, so the record must be of the type the list was asked for.
    // Adding the same record twice gives two entries; the list does not look for duplicates.
    u.PQ(101)->add(&r);
    u.PQ(101)->add(&r);
    EXPECT_EQ(u.PQof<gED101>("ED101")->size(), 2u);
    // Entries are removed by the identifier of the file they came from, and the answer is how many
    // went: both carry 4.
    EXPECT_EQ(u.PQ("ED101")->removeByFile(4), 2u);
    // A type that is not registered has no list, so callers must be ready for null.
    EXPECT_EQ(u.PQ("ED999"), nullptr);

    // The tool prints name, number and abilities separated by tabs, for example ED101, 101, read
    // write. In the loop n + 2 skips the letters ED to get the number.
    auto types = test::tqtool({"ufebs-types"});
    ASSERT_EQ(types.exitCode, 0);
    for (const char* n : {"ED101", "ED103", "ED104", "ED105", "ED107", "ED108", "ED109"})
        EXPECT_NE(types.out.find(std::string(n) + "\t" + std::string(n + 2) + "\tread write"),
                  std::string::npos)
            << n;
    EXPECT_NE(types.out.find("ED110\t110\tread release"), std::string::npos);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST_F(Payments, StatementCopiesOfPayments) {
    cUFEBC u;
    cXML x;
    x.mInit();
    struct Case {
        const char* xml;
        const char* type;
        // The payer columns depend on the type. An ED107 has no Payer, so its bank comes from
        // InstructingAgent and its purpose from Sndr2RecvrInfo. For ED108 the summary stays empty,
        // its EDNo of 8 included.
        const char* view; // summary fields
    } const cases[] = {
        {"<EDCopy CtrlCode=\"0101\"><ED101 EDNo=\"5\" EDDate=\"2024-03-15\" "
         "EDAuthor=\"4525000001\" "
         "Priority=\"3\" Sum=\"250\"><AccDoc AccDocNo=\"7\"/><Payer "
         "PersonalAcc=\"40702810000000000001\">"
         "<Name>P &amp; Q</Name><Bank BIC=\"044525001\" "
         "CorrespAcc=\"30101810000000000001\"/></Payer>"
         "<Purpose>Цель</Purpose></ED101></EDCopy>",
         "101",
         "5|4525000001|250|7|40702810000000000001|P & Q|044525001|30101810000000000001|3|Цель"},
        {"<EDCopy><ED107 EDNo=\"6\" Priority=\"5\"><InstructingAgent BIC=\"044525002\" "
         "CorrespAcc=\"30101810000000000002\"/><Sndr2RecvrInfo>инфо</Sndr2RecvrInfo></ED107></"
         "EDCopy>",
         "107", "6||0||||044525002|30101810000000000002|5|инфо"},
        {"<EDCopy><ED108 EDNo=\"8\"/></EDCopy>", "108", "0||0||||||0|"},
        {"<EDCopy><ED106 EDNo=\"9\" Sum=\"1\"/></EDCopy>", "", "0||0||||||0|"},
    };
    for (const Case& c : cases) {
        tqXML q;
        x.mBuff2XML(q, "r", c.xml, "t.xml");
        tqEDCopy r;
        // Entry 3 is the EDCopy element itself, the first tag of the text.
        std::size_t pos = 3;
        // Cleared before each case, so the count after the loop belongs to the last one: the ED106
        // element and its two attributes make 3.
        u.mXML_ClearLog();
        // An unknown payment inside the copy does not make the read fail. The row is returned with
        // an empty type, and the problem goes to the error log.
        ASSERT_EQ(u.mXML_gEDCopy(r, 4, q, pos), 0) << c.xml;
        EXPECT_EQ(r.ED_TYPE.view(), c.type) << c.xml;
        EXPECT_EQ(r.GFILEPOS.ID, 4);
        // Fills the summary from the payment inside the copy, so it has to come after the read and
        // before the fields are compared.
        u.mEDCopy_SetCommon(r);
        const std::string got = std::to_string(r.EDNO) + "|" + r.EDAUTHOR.str() + "|" +
                                std::to_string(r.SUM.v) + "|" + r.ACCDOCNO.str() + "|" +
                                r.PAYERPERSONALACC.str() + "|" + r.PAYERNAME.str() + "|" +
                                r.PAYERBANKBIC.str() + "|" + r.PAYERBANKCORRESPACC.str() + "|" +
                                std::to_string(r.PRIORITY) + "|" + r.PURPOSE.str();
        EXPECT_EQ(got, c.view) << c.xml;
    }
    // The unknown payment element and each of its attributes are reported.
    EXPECT_EQ(u.PQXMLERROR->records(), 3u);
}

} // namespace
} // namespace tq

namespace tq {
namespace {

TEST_F(Payments, ReadOnlyTypesAndDamagedFiles) {
    test::TempDir dir;
    for (const char* name : {"ED110", "ED111"}) {
        const std::string in = kData + name + ".xml";
        const std::string view = parsed(in);
        EXPECT_NE(view.find(std::string("== ") + name), std::string::npos);
        // The text from the errors heading to the end must be that heading alone, which means that
        // no error was listed.
        EXPECT_EQ(view.substr(view.find("-- errors")), "-- errors\n") << view;
        // The Parts give these types no writer: the tool fails instead of writing something.
        EXPECT_NE(test::tqtool({"ufebs-write", in, (dir / "x.xml").string()}).exitCode, 0);
    }
    const auto bad = dir / "bad.xml";
    test::writeFile(bad, "not xml at all");
    // Text that is not XML and, on the next line, a file that does not exist must both show in the
    // exit code, since scripts have nothing else to go by.
    EXPECT_NE(test::tqtool({"ufebs-parse", bad.string()}).exitCode, 0);
    EXPECT_NE(test::tqtool({"ufebs-parse", (dir / "none.xml").string()}).exitCode, 0);

    // A payment cut short fails, wherever the cut falls: inside the message, after an inner
    // end tag, or with only the outermost end tag missing.
    const std::string whole = test::readFile(kData + "ED101.xml");
    // The last end tag in the file is that of the outermost element.
    const std::size_t end = whole.rfind("</");
    ASSERT_NE(end, std::string::npos);
    // Four cuts: the middle of the file, right after the next closing bracket, just before the
    // last end tag, and 3 characters into it, which leaves </E at the end.
    for (const std::size_t n :
         {whole.size() / 2, whole.find('>', whole.size() / 2) + 1, end, end + 3}) {
        const auto cut = dir / "cut.xml";
        test::writeFile(cut, whole.substr(0, n));
        auto r = test::tqtool({"ufebs-parse", cut.string()});
        EXPECT_NE(r.exitCode, 0) << whole.substr(0, n);
        // The tool prints UTF-8 while the literals here are in code page 1251, hence the
        // conversion before the search.
        EXPECT_NE(r.out.find(cp1251ToUtf8("Документ оборван")), std::string::npos)
            << r.out << r.err;
    }
}

} // namespace
} // namespace tq
