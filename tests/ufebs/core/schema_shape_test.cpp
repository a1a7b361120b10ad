// The shape the schemas give a received message, held beside libxml2's validator: a payment and
// a packet that validate, and each changed the way a damaged file changes them (an attribute
// or element of another name, a required one missing, a code not listed, a text of characters
// the Russian text type does not have, a run of digits of another length or with a letter,
// children out of their sequence's order or given twice, a fixed value changed, a value outside
// its type's pattern), also in a later payment of a packet whose earlier ones keep to theirs.
// Whatever one refuses the other refuses.
#include "ufebs/core/ed_schema_shape.h"

#include "common/xml.h"
#include "platform/codepage.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tq {
namespace {

// Stands ahead of the text in each case. The bytes of the Russian literals go into the message
// unconverted, so this declaration is what tells both parsers how to read them. An XML declaration
// must be the very first thing in a document, so nothing, not even a blank, may be put before it.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";

// Attributes are pasted straight after the last fixed one, so a non-empty attrs has to begin with
// a blank. SystemCode is left out of the fixed ones: a caller passes a listed code for a valid
// payment, another code for a refused one, or "" to test the missing attribute. Equal arguments
// give equal strings, which is why the cases may search one call's result for a position and
// replace at that position in the result of another call.
std::string ed101(const std::string& attrs, const std::string& body) {
    // The order of these attributes matters to the cases, which damage a message at the first
    // match of a value. The first "2026-03-05" is that of EDDate, ahead of ChargeOffDate and
    // ReceiptDate, so a changed date is expected to be reported for EDDate. The first "4583001999"
    // belongs to EDAuthor and the first "150000" to Sum. An attribute with one of these values put
    // earlier would move the damage to another field and break the expected fault.
    return "<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-05\" "
           "EDAuthor=\"4583001999\" ChargeOffDate=\"2026-03-05\" ReceiptDate=\"2026-03-05\" "
           "Priority=\"5\" Sum=\"150000\" TransKind=\"01\" PaytKind=\"1\"" +
           attrs + ">" + body + "</ED101>";
}

// The cases cut and splice this text by searching for "<Payer ", "<Payee ", "<Purpose>" and the
// first "/><Payer, so these spellings, the blank after a tag's name included, must stay. Purpose
// has to remain the last child: taking the text up to "<Purpose>" drops that one element and
// nothing else. The payer's values differ from the payee's, so a search for the BIC "044525000" or
// the account "40702810000000000001" lands in the payer's block.
const std::string kBody =
    "<AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/>"
    "<Payer PersonalAcc=\"40702810000000000001\" INN=\"7700000001\"><Name>ООО Ромашка</Name>"
    "<Bank BIC=\"044525000\" CorrespAcc=\"30101810000000000000\"/></Payer>"
    "<Payee PersonalAcc=\"40702810900000000002\" INN=\"7700000002\"><Name>АО Лютик</Name>"
    "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payee>"
    "<Purpose>Оплата по счету 1</Purpose>";

// The earliest time a payment may be settled at: before the document's own values.
const std::string kSettle =
    "<SettleNotEarlier><SettlementTime>10:00:00</SettlementTime></SettleNotEarlier>";

// The fault the program finds in a received message: its parser's (read as the UFEBS readers
// read), else the shape check's.
std::string fault(const std::string& text) {
    // The parser and its tree are made anew for each call, so nothing read from one case can
    // colour the result of the next.
    cXML x;
    x.mInit();
    x.FXML = 1;
    x.FSTRICT = 1;
    x.FNOMIXED = 1;
    tqXML q;
    // A negative result means the text was refused, and the function returns before the shape
    // check is tried. The prefix "parse: " thus shows which of the two stages spoke: plain text
    // between two children is expected to stop here, while a CDATA section in the same place is
    // expected to get through and be refused by the shape check.
    if (x.mBuff2XML(q, "root", text, "t.xml") < 0) {
        // Positions in the tree start at 1 and run until has() says there is no such entry. After
        // a refusal the tree is searched for its first Error entry, whose data becomes the rest of
        // the fault.
        for (std::size_t pos = 1; q.has(pos); ++pos)
            if (q.kind(pos) == XmlKind::Error)
                return "parse: " + std::string(q.data(pos));
        // Without an Error entry the refusal is still reported, so it can't be taken for the empty
        // string that means a message without fault.
        return "parse";
    }
    // Entries at levels 1 and 2 are passed over, and the first element at level 3 or deeper is
    // where the check starts. The expected paths begin with ED101 or PacketEPD, so this is the
    // outermost element of the message. One call has to cover everything below it, since the loop
    // returns at once: a fault in ED101/Payer/Bank comes out of the same call as one in ED101
    // itself.
    for (std::size_t pos = 1; q.has(pos); ++pos)
        if (q.kind(pos) == XmlKind::Element && q.level(pos) >= 3)
            return edSchemaShapeFault(q, pos);
    // Not empty on purpose of the comparison below: a text in which no element was found fails a
    // case that expects no fault.
    return "no element";
}

// Each case is judged twice, by fault() and by xmllint under the real schema, and its one expected
// string governs both verdicts. A new case therefore can't record a disagreement between the two;
// it must be a message that both accept or both refuse.
TEST(EdSchemaShape, AgreesWithTheSchemaOnDamagedMessages) {
    // Stops the test as failed when the validator is not there, since the second verdict of each
    // case would then mean nothing.
    ASSERT_TRUE(test::haveProgram("xmllint"));
    const std::string xsd = test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/";
    // The leading blank separates it from the attribute that ed101 writes before it.
    const std::string code = " SystemCode=\"02\"";
    const std::string ok = ed101(code, kBody);
    // A payment as a packet carries it, without a namespace declaration of its own.
    const auto inPacket = [](std::string payment) {
        // Cuts the first declaration only, the one ed101 writes in the root tag, so one that
        // payerIn or signedIn put further down survives. The literal measured here must be the
        // same length as the one in ed101: its 27 characters go, and "<ED101 EDNo=" is left. The
        // payment then takes its namespace from the packet around it. A payment without a
        // declaration would make erase throw, as find returns npos.
        return payment.erase(payment.find(" xmlns="), std::strlen(" xmlns=\"urn:cbr-ru:ed:v2.0\""));
    };
    // The payment's body with its payer declaring the namespace it is in.
    const auto payerIn = [](const std::string& space) {
        // The 7 is the length of "<Payer ", so the declaration goes in right before the payer's
        // first attribute, with a blank of its own after it; a count of 0 makes the replace a pure
        // insertion. Two payments built with different spaces have the same names, attributes and
        // texts and differ in the namespace alone, so a check that compared a later payment with
        // an earlier one by names would miss the change.
        return std::string(kBody).replace(kBody.find("<Payer ") + 7, 0, "xmlns=\"" + space + "\" ");
    };
    // A protection code in the namespace it declares.
    const auto signedIn = [](const std::string& space) {
        // The namespace declared here covers this element alone, not its neighbours in the
        // payment. As with payerIn, two results differ in nothing but the namespace.
        return "<SigValue xmlns=\"" + space + "\">AAAA</SigValue>";
    };
    // Declares the namespace once, for payments that went through inPacket.
    const auto packet = [](const std::vector<std::string>& payments) {
        // Quantity and sum follow from the number of payments, each counted at the 150000 of
        // ed101: three payments give EDQuantity="3" and Sum="450000". The sum is not read from the
        // payments, so it stays 300000 in the packet of two whose second payment has its sum
        // rewritten as "0150000".
        std::string p = "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
                        "EDAuthor=\"4583001999\" EDQuantity=\"" +
                        std::to_string(payments.size()) + "\" Sum=\"" +
                        std::to_string(150000 * payments.size()) + "\" SystemCode=\"02\">";
        for (const std::string& e : payments)
            p += e;
        return p + "</PacketEPD>";
    };
    // Most damaged cases change one thing in an otherwise valid message, so that the fault can be
    // laid to that change. In the packet cases the damage sits in a later payment, behind intact
    // ones with the same entries, to show that earlier payments that passed don't excuse it.
    const struct {
        const char* what;
        // The text is given without its XML declaration, which the loop adds. The schema must be
        // the one for the text's outermost element: a lone payment goes with the ED101 schema, a
        // packet with the PacketEPD one.
        std::string text, schema;
        // Being only a beginning, it is as strict as it is long: "ED101/Purpose" accepts any fault
        // reported for that element, while "ED101/Purpose: элемент дан второй раз" also fixes the
        // reason.
        const char* said; // the start of our fault; "" the message keeps to its shape
    } cases[] = {
        {"a valid payment", ed101(code, kBody), "cbr_ed101_v2019.2.0.xsd", ""},
        {"an attribute of another name", ed101(code + " RЂceiptDate=\"2026-03-05\"", kBody),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут"},
        {"a required attribute missing", ed101("", kBody), "cbr_ed101_v2019.2.0.xsd",
         "ED101: нет атрибута SystemCode"},
        {"a code not listed", ed101(" SystemCode=\"42\"", kBody), "cbr_ed101_v2019.2.0.xsd",
         "ED101: атрибут SystemCode"},
        {"an element of another name", ed101(code, "<AYcDoc/>" + kBody), "cbr_ed101_v2019.2.0.xsd",
         "ED101/AYcDoc"},
        {"a required element missing", ed101(code, kBody.substr(0, kBody.find("<Purpose>"))),
         "cbr_ed101_v2019.2.0.xsd", "ED101: нет элемента Purpose"},
        {"a text with a tab",
         ed101(code,
               kBody.substr(0, kBody.find("<Purpose>")) + "<Purpose>Оплата\tпо счету</Purpose>"),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Purpose"},
        {"an attribute of another name below",
         ed101(code, std::string(kBody).replace(kBody.find("<Payee ") + 7, 0, "яяN=\"1\" ")),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payee: атрибут"},
        {"a participant code with a letter",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("4583001999"), 10, "45830O1999"),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут EDAuthor"},
        {"a BIC of a digit too many",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("044525000"), 9, "0445250001"),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payer/Bank: атрибут BIC"},
        {"the payee before the payer",
         ed101(code, std::string(kBody).replace(
                         kBody.find("<Payer "), kBody.find("<Purpose>") - kBody.find("<Payer "),
                         kBody.substr(kBody.find("<Payee "),
                                      kBody.find("<Purpose>") - kBody.find("<Payee ")) +
                             kBody.substr(kBody.find("<Payer "),
                                          kBody.find("<Payee ") - kBody.find("<Payer ")))),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payer: элемент не на своем месте"},
        {"the purpose first",
         ed101(code, "<Purpose>Оплата</Purpose>" + kBody.substr(0, kBody.find("<Purpose>"))),
         "cbr_ed101_v2019.2.0.xsd", "ED101/AccDoc: элемент не на своем месте"},
        {"the purpose given twice", ed101(code, kBody + "<Purpose>Оплата</Purpose>"),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Purpose: элемент дан второй раз"},
        {"the payer given twice",
         ed101(code, std::string(kBody).insert(
                         kBody.find("<Payee "),
                         kBody.substr(kBody.find("<Payer "),
                                      kBody.find("<Payee ") - kBody.find("<Payer ")))),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payer: элемент дан второй раз"},
        {"the settlement time in its place", ed101(code, kSettle + kBody),
         "cbr_ed101_v2019.2.0.xsd", ""},
        {"the settlement time after the purpose", ed101(code, kBody + kSettle),
         "cbr_ed101_v2019.2.0.xsd", "ED101/SettleNotEarlier: элемент не на своем месте"},
        {"a time of another form",
         ed101(code, std::string(kSettle).replace(kSettle.find("10:00:00"), 8, "10:00") + kBody),
         "cbr_ed101_v2019.2.0.xsd", "ED101/SettleNotEarlier/SettlementTime: значение"},
        {"a fixed value changed",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("TransKind=\"01\""), 14, "TransKind=\"02\""),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут TransKind"},
        {"a sum with a letter",
         std::string(ed101(code, kBody)).replace(ed101(code, kBody).find("150000"), 6, "15x000"),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут Sum"},
        {"a sum with a leading zero",
         std::string(ed101(code, kBody)).replace(ed101(code, kBody).find("150000"), 6, "0150000"),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут Sum"},
        {"a date of another form",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("2026-03-05"), 10, "2026-3-05"),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут EDDate"},
        {"a date with blanks around it, which its type lets go",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("2026-03-05"), 10, " 2026-03-05\t"),
         "cbr_ed101_v2019.2.0.xsd", ""},
        // Values whose pattern takes runs of one class at once: the byte that breaks it
        // anywhere in a run, a value shorter than the run, a letter the pattern lets in.
        {"an account with a letter among its last digits",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("40702810000000000001"), 20, "4070281000000000000A"),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payer: атрибут PersonalAcc"},
        {"an account with a letter in its middle",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("40702810000000000001"), 20, "40702810000Z00000001"),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payer: атрибут PersonalAcc"},
        {"an account of a digit too few",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("40702810000000000001"), 20, "4070281000000000001"),
         "cbr_ed101_v2019.2.0.xsd", "ED101/Payer: атрибут PersonalAcc"},
        {"an account with the letter its pattern lets in",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("40702810000000000001"), 20, "40702K10000000000001"),
         "cbr_ed101_v2019.2.0.xsd", ""},
        {"an account whose last digit is written by a reference",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("40702810000000000001"), 20,
                      "4070281000000000000&#49;"),
         "cbr_ed101_v2019.2.0.xsd", ""},
        {"a date with a letter in its last place",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("2026-03-05"), 10, "2026-03-0x"),
         "cbr_ed101_v2019.2.0.xsd", "ED101: атрибут EDDate"},
        {"a sum written by a reference",
         std::string(ed101(code, kBody))
             .replace(ed101(code, kBody).find("150000"), 6, "&#49;50000"),
         "cbr_ed101_v2019.2.0.xsd", ""},
        {"a packet of one payment",
         "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"4583001999\" EDQuantity=\"1\" Sum=\"150000\" SystemCode=\"02\">" +
             ed101(code, kBody) + "</PacketEPD>",
         "cbr_packetepd_v2019.2.0.xsd", ""},
        {"a packet whose payment lost a required attribute",
         "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"4583001999\" EDQuantity=\"1\" Sum=\"150000\" SystemCode=\"02\">" +
             ed101("", kBody) + "</PacketEPD>",
         "cbr_packetepd_v2019.2.0.xsd", "PacketEPD/ED101: нет атрибута SystemCode"},
        // Payments that do not declare the namespace again, as a packet carries them: a later
        // payment of the same entries as an earlier one is still held to every rule.
        {"a packet of three payments", packet({inPacket(ok), inPacket(ok), inPacket(ok)}),
         "cbr_packetepd_v2019.2.0.xsd", ""},
        {"a packet whose third payment has a code not listed",
         packet({inPacket(ok), inPacket(ok), inPacket(ed101(" SystemCode=\"42\"", kBody))}),
         "cbr_packetepd_v2019.2.0.xsd", "PacketEPD/ED101: атрибут SystemCode"},
        {"a packet whose third payment's purpose has a tab",
         packet({inPacket(ok), inPacket(ok),
                 inPacket(ed101(code, kBody.substr(0, kBody.find("<Purpose>")) +
                                          "<Purpose>Оплата\tпо счету</Purpose>"))}),
         "cbr_packetepd_v2019.2.0.xsd", "PacketEPD/ED101/Purpose"},
        {"a packet whose third payment has an element of another name",
         packet({inPacket(ok), inPacket(ok), inPacket(ed101(code, "<AYcDoc/>" + kBody))}),
         "cbr_packetepd_v2019.2.0.xsd", "PacketEPD/ED101/AYcDoc"},
        {"a packet whose second payment, of the same entries, has a block of another namespace",
         packet({inPacket(ed101(code, payerIn("urn:cbr-ru:ed:v2.0"))),
                 inPacket(ed101(code, payerIn("urn:cbr-ru:xx:v2.0")))}),
         "cbr_packetepd_v2019.2.0.xsd",
         "PacketEPD/ED101/Payer: элемент схемой здесь не предусмотрен"},
        {"a packet whose second payment, of the same entries, has a sum outside its pattern",
         packet({inPacket(ok), inPacket(std::string(ok).replace(ok.find("150000"), 6, "0150000"))}),
         "cbr_packetepd_v2019.2.0.xsd", "PacketEPD/ED101: атрибут Sum"},
        // Text the schemas give no element: beside children, in an element of children or
        // attributes only (not even a blank there), in a CDATA section (even an empty one);
        // a comment, or blanks between children, are no text.
        {"text after the last child", ed101(code, kBody + "JЩхі"), "cbr_ed101_v2019.2.0.xsd",
         "parse: Текст рядом с вложенными элементами"},
        {"text between two children",
         ed101(code, std::string(kBody).insert(kBody.find("<Payer "), "x")),
         "cbr_ed101_v2019.2.0.xsd", "parse: Текст рядом с вложенными элементами"},
        {"text before the first child", ed101(code, " 1" + kBody), "cbr_ed101_v2019.2.0.xsd",
         "parse: Текст рядом с вложенными элементами"},
        {"a reference between two children",
         ed101(code, std::string(kBody).insert(kBody.find("<Payer "), "&#49;")),
         "cbr_ed101_v2019.2.0.xsd", "parse: Текст рядом с вложенными элементами"},
        {"blanks, line breaks and a comment between children",
         ed101(code, std::string(kBody).insert(kBody.find("<Payer "), "\r\n\t <!-- x --> ")),
         "cbr_ed101_v2019.2.0.xsd", ""},
        {"a text in an element of attributes only",
         ed101(code, std::string(kBody).replace(kBody.find("\"/><Payer"), 3,
                                                "\">1</AccDoc>")),
         "cbr_ed101_v2019.2.0.xsd", "ED101/AccDoc: текст схемой здесь не предусмотрен"},
        {"a blank in an element of attributes only",
         ed101(code, std::string(kBody).replace(kBody.find("\"/><Payer"), 3, "\"> </AccDoc>")),
         "cbr_ed101_v2019.2.0.xsd", "ED101/AccDoc: текст схемой здесь не предусмотрен"},
        {"a reference to a blank between children",
         ed101(code, std::string(kBody).insert(kBody.find("<Payer "), "&#32;")),
         "cbr_ed101_v2019.2.0.xsd", ""},
        {"an empty CDATA section between children",
         ed101(code, std::string(kBody).insert(kBody.find("<Payer "), "<![CDATA[]]>")),
         "cbr_ed101_v2019.2.0.xsd", "ED101: текст схемой здесь не предусмотрен"},
        {"a CDATA section between children",
         ed101(code, std::string(kBody).insert(kBody.find("<Payer "), "<![CDATA[x]]>")),
         "cbr_ed101_v2019.2.0.xsd", "ED101: текст схемой здесь не предусмотрен"},
        {"a packet whose second payment, of the same entries, has a text in an element of "
         "attributes only",
         packet({inPacket(ok),
                 inPacket(ed101(code, std::string(kBody).replace(kBody.find("\"/><Payer"), 3,
                                                                 "\">1</AccDoc>")))}),
         "cbr_packetepd_v2019.2.0.xsd", "PacketEPD/ED101/AccDoc: текст схемой здесь не предусмотрен"},
        {"a packet with text between its payments", packet({inPacket(ok), "x" + inPacket(ok)}),
         "cbr_packetepd_v2019.2.0.xsd", "parse: Текст рядом с вложенными элементами"},
        {"a packet whose second payment, of the same entries, has a signature of another "
         "namespace",
         packet({inPacket(ed101(code, signedIn("urn:cbr-ru:dsig:v1.1") + kBody)),
                 inPacket(ed101(code, signedIn("urn:cbr-ru:dsig:v9.9") + kBody))}),
         "cbr_packetepd_v2019.2.0.xsd",
         "PacketEPD/ED101/SigValue: элемент схемой здесь не предусмотрен"},
    };
    // One file name serves all cases; each case writes its own message there before xmllint reads
    // it.
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same string goes to fault() and into the file, so both verdicts are about identical
        // bytes.
        const std::string text = kHead + c.text;
        const std::string ours = fault(text);
        // With a start position of 0, rfind can match only at the beginning of the fault and
        // returns npos otherwise. An empty fault gives npos too, so a damaged message that slips
        // through fails here. The comparison is made on the windows-1251 bytes; the conversion to
        // UTF-8 serves the printed message alone.
        if (*c.said)
            EXPECT_EQ(ours.rfind(c.said, 0), 0u) << cp1251ToUtf8(ours);
        else
            EXPECT_EQ(ours, "") << cp1251ToUtf8(ours);
        const auto file = dir / "m.xml";
        test::writeFile(file, text);
        // The option --nonet keeps xmllint from fetching anything over the network, so the verdict
        // rests on local files.
        const auto lint =
            test::run({"xmllint", "--noout", "--nonet", "--schema", xsd + c.schema, file.string()});
        // Exit code 0 means the message is valid, and any other counts as a refusal, which would
        // include a schema that could not be loaded. The valid cases guard against that: both
        // schema files used here have at least one, and it would fail. These are EXPECT checks, so
        // a mismatch in one case doesn't keep the later ones from running.
        EXPECT_EQ(lint.exitCode == 0, !*c.said) << lint.err;
    }
}

} // namespace
} // namespace tq
