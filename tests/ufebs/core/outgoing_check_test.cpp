// The check of an outgoing message: what the schemas of every ED require, found in the text the
// writer made, named by field and place.
#include "ufebs/core/ed_outgoing_check.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <string>

namespace tq {
namespace {

TEST(EdOutgoingCheck, NamesTheFirstFieldTheSchemaWouldRefuse) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    struct Case {
        std::string text;
        const char* type;
        std::string said; // "" the message passes
    };
    const std::string key = "EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"";
    const Case cases[] = {
        {"<ED499 xmlns=\"urn:cbr-ru:ed:v2.0\" " + key + " EDReceiver=\"4583001999\"/>", "ED499",
         ""},
        // Required by the schema of the type and not written at all.
        {"<ED499 " + key + "/>", "ED499", "Не заполнено поле EDReceiver: ED499"},
        {"<ED202 " + key + " EDInquiryCode=\"RSTS\"></ED202>", "ED202",
         "Не заполнено поле EDRefID: ED202"},
        // Written empty, at the root and below it; a reference numbered 0.
        {"<ED243 " + key + " EDReceiver=\"\" EDDefineRequestCode=\"01\"/>", "ED243",
         "Не заполнено поле EDReceiver: ED243"},
        {"<ED204 " + key + " Code=\"1\"><EDRefID EDNo=\"0\" EDDate=\"2026-03-05\" "
                           "EDAuthor=\"4525000000\"/></ED204>",
         "ED204", "Не заполнено поле EDNo: EDRefID ED204"},
        {"<PacketESID " + key + " EDQuantity=\"0\"></PacketESID>", "PacketESID",
         "Не заполнено поле EDQuantity: PacketESID"},
        {"<ED462 " + key + "><Annotation></Annotation></ED462>", "ED462",
         "Не заполнено поле Annotation: ED462"},
        // The patterns of the participant code, the BIC, the account, the date and the time.
        {"<ED499 " + key + " EDReceiver=\"45830019\"/>", "ED499",
         "Неверное значение поля EDReceiver: ED499: \"45830019\""},
        {"<ED801 " + key + " InfoTypeCode=\"FIRR\" PoolInfoFlag=\"0\" BIC=\"04452599\" "
                           "Account=\"30101810400000000999\"/>",
         "ED801", "Неверное значение поля BIC: ED801: \"04452599\""},
        {"<ED801 " + key + " InfoTypeCode=\"FIRR\" PoolInfoFlag=\"0\" BIC=\"044525999\" "
                           "Account=\"3010181040000000099Z\"/>",
         "ED801", "Неверное значение поля Account: ED801: \"3010181040000000099Z\""},
        {"<ED240 EDNo=\"5\" EDDate=\"2026-02-30\" EDAuthor=\"4525999000\" "
         "ExchangeTypeCode=\"1\"/>",
         "ED240", "Неверное значение поля EDDate: ED240: \"2026-02-30\""},
        {"<ED408 " + key + " EDReceiver=\"4583001999\" EDTime=\"24:00:00\" "
                           "ReceiptDate=\"2026-03-05\" ReceiptTime=\"10:00:00\" ResultCode=\"1\"/>",
         "ED408", "Неверное значение поля EDTime: ED408: \"24:00:00\""},
        // A leap day is a date; an account with a letter in its sixth place is an account.
        {"<ED801 EDNo=\"5\" EDDate=\"2024-02-29\" EDAuthor=\"4525999000\" InfoTypeCode=\"FIRR\" "
         "PoolInfoFlag=\"0\" BIC=\"044525999\" Account=\"40702A10400000000999\"/>",
         "ED801", ""},
        // A packet's own requirements only; its messages' attributes are still checked.
        {"<PacketEPD " + key + " EDQuantity=\"1\" Sum=\"1\" SystemCode=\"02\"><ED101 EDNo=\"6\" "
                               "EDDate=\"2026-03-05\" EDAuthor=\"\"/></PacketEPD>",
         "PacketEPD", "Не заполнено поле EDAuthor: ED101 PacketEPD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(edOutgoingFault(head + c.text + "\r\n", c.type), c.said);
    }
}

// The lengths of the string types, counted in characters as the parser reads them, and the
// values their types list, by the type and place of the field where they differ.
TEST(EdOutgoingCheck, HoldsTextsToTheirLengthsAndCodesToTheirValues) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    const std::string key = "EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"";
    const std::string ref = "<EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525000000\"/>";
    // A payment whose payer's name, purpose and system code are given.
    const auto ed101 = [&](const std::string& name, const std::string& purpose,
                           const char* code) {
        return "<ED101 " + key + " Sum=\"100\" TransKind=\"01\" Priority=\"5\" SystemCode=\"" +
               code + "\"><AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-05\"/><Payer><Name>" +
               name + "</Name></Payer><Payee><Name>Payee</Name></Payee><Purpose>" + purpose +
               "</Purpose></ED101>";
    };
    const std::string a150(150, 'a'), a160(160, 'a'), a210(210, 'a');
    struct Case {
        std::string text;
        const char* type;
        std::string said; // "" the message passes
    };
    const Case cases[] = {
        // An enumeration: the codes of the type, nothing else.
        {"<ED202 " + key + " EDInquiryCode=\"RSTS\">" + ref + "</ED202>", "ED202", ""},
        {"<ED202 " + key + " EDInquiryCode=\"3\">" + ref + "</ED202>", "ED202",
         "Неверное значение поля EDInquiryCode: ED202: \"3\""},
        {"<ED202 " + key + " EDInquiryCode=\"rsts\">" + ref + "</ED202>", "ED202",
         "Неверное значение поля EDInquiryCode: ED202: \"rsts\""},
        // The most characters of a text, here and below the root; a reference and a line end
        // are one character each.
        {ed101("Payer", a210, "02"), "ED101", ""},
        {ed101(a160, "Goods", "05"), "ED101", ""},
        {ed101("Payer", a210 + "b", "02"), "ED101",
         "Неверное значение поля Purpose: ED101: \"" + a210 + "b\""},
        {ed101(a160 + "b", "Goods", "02"), "ED101",
         "Неверное значение поля Name: Payer ED101: \"" + a160 + "b\""},
        {ed101("Payer", a210.substr(3) + "&lt;\r\n&amp;", "02"), "ED101", ""},
        {ed101("Payer", a210.substr(2) + "&lt;\r\n&amp;", "02"), "ED101",
         "Неверное значение поля Purpose: ED101: \"" + a210.substr(2) + "&lt;\r\n&amp;\""},
        // An attribute's length; the code read through its reference.
        {"<ED101 " + key + "><AccDoc AccDocNo=\"1234567\"/></ED101>", "ED101",
         "Неверное значение поля AccDocNo: AccDoc ED101: \"1234567\""},
        {ed101("Payer", "Goods", "0&#50;"), "ED101", ""},
        {ed101("Payer", "Goods", "01"), "ED101", "Неверное значение поля SystemCode: ED101: \"01\""},
        // The least characters of a fixed-length code.
        {"<ED101 " + key + "><DepartmentalInfo CK=\"1\"/></ED101>", "ED101",
         "Неверное значение поля CK: DepartmentalInfo ED101: \"1\""},
        // One name, limits of its type: the annotation of ED274 takes 700 characters, that of
        // ED201 150; the operation type of a cash order is 1 or 2, that of a fast payment a
        // code of four letters, that of ED408 free.
        {"<ED274 " + key + " EDReceiver=\"4583001999\" InfoCode=\"1\"><Annotation>" + a150 +
             a150 + "</Annotation>" + ref + "</ED274>",
         "ED274", ""},
        {"<ED201 " + key + " CtrlCode=\"0101\" CtrlTime=\"10:00:00\"><Annotation>" + a150 +
             "b</Annotation></ED201>",
         "ED201", "Неверное значение поля Annotation: ED201: \"" + a150 + "b\""},
        {"<ED462 " + key + "><Request OperationType=\"2\"/></ED462>", "ED462",
         "Не заполнено поле CashInfo: ED462"}, // past its operation type
        {"<ED462 " + key + "><Request OperationType=\"PUSH\"/></ED462>", "ED462",
         "Неверное значение поля OperationType: Request ED462: \"PUSH\""},
        {"<ED701 " + key + " OperationType=\"1\"/>", "ED701",
         "Неверное значение поля OperationType: ED701: \"1\""},
        {"<ED408 " + key + " EDReceiver=\"4583001999\" EDTime=\"10:00:00\" "
                           "ReceiptDate=\"2026-03-05\" ReceiptTime=\"10:00:00\" ResultCode=\"1\" "
                           "OperationType=\"7\"/>",
         "ED408", ""},
        // A message a packet holds is held to its own type's limits, named in the packet.
        {"<PacketEPD " + key + " EDQuantity=\"1\" Sum=\"100\" SystemCode=\"02\">" +
             ed101("Payer", a210 + "b", "02") + "</PacketEPD>",
         "PacketEPD", "Неверное значение поля Purpose: ED101 PacketEPD: \"" + a210 + "b\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(edOutgoingFault(head + c.text + "\r\n", c.type), c.said);
    }
}

// A control character that no XML document may carry, raw or as a reference, in an attribute
// or in an element's text, names its field; a tab and line ends in a text pass.
TEST(EdOutgoingCheck, RefusesControlCharactersNamingTheField) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    const std::string key = "EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"";
    const auto ed373 = [&](const std::string& tu) {
        return "<ED373 " + key + " EDReceiver=\"4583001999\" DictionRequest=\"1\" TUCode=\"" + tu +
               "\" MemberType=\"4\"/>";
    };
    const auto ed274 = [&](const std::string& note) {
        return "<ED274 " + key + " EDReceiver=\"4583001999\" InfoCode=\"1\"><Annotation>" + note +
               "</Annotation><EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" "
               "EDAuthor=\"4525000000\"/></ED274>";
    };
    struct Case {
        std::string text;
        const char* type;
        std::string said;
    };
    const Case cases[] = {
        {ed373("45"), "ED373", ""},
        {ed373("4\x0B"), "ED373", "Неверное значение поля TUCode: ED373: \"4\x0B\""},
        {ed373("4&#11;"), "ED373", "Неверное значение поля TUCode: ED373: \"4&#11;\""},
        {ed373("4&#x1;"), "ED373", "Неверное значение поля TUCode: ED373: \"4&#x1;\""},
        {ed373(std::string("4\0", 2)), "ED373",
         "Неверное значение поля TUCode: ED373: \"" + std::string("4\0", 2) + "\""},
        {ed274("Отзыв\tпо\r\nпросьбе"), "ED274", ""},
        {ed274("Отзыв&#9;по&#13;&#10;просьбе"), "ED274", ""},
        {ed274("Отзыв\x1F"), "ED274", "Неверное значение поля Annotation: ED274: \"Отзыв\x1F\""},
        {ed274("Отзыв&#27;"), "ED274", "Неверное значение поля Annotation: ED274: \"Отзыв&#27;\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(edOutgoingFault(head + c.text + "\r\n", c.type), c.said);
    }
}

// The check and the Bank of Russia's schema (libxml2's validator) agree on a valid payment
// changed at the edge of a length or outside a list: what one refuses the other refuses.
// A code is matched with its references read: the five named ones and the numbered ones below
// 128, decimal or "x" hexadecimal. Anything else stays as written and matches no code, and
// xmllint's reading of the same message under the schema agrees.
TEST(EdOutgoingCheck, ReadsTheReferencesOfACodeAsTheSchemaDoes) {
    ASSERT_TRUE(test::haveProgram("xmllint"));
    const std::string xsd =
        test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/cbr_ed202_v2019.2.0.xsd";
    const auto ed202 = [](const std::string& code) {
        return "<ED202 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
               "EDAuthor=\"4525999000\" EDInquiryCode=\"" +
               code +
               "\"><EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525000000\"/></ED202>";
    };
    const struct {
        const char* code;
        bool valid;
    } cases[] = {
        {"&#82;STS", true},      {"R&#x53;TS", true},   {"RST&#x0053;", true},
        {"&#000082;STS", true},  {"&#X52;STS", false},  {"&#82STS", false},
        {"&amp;STS", false},     {"R&#;STS", false},    {"&#x;RSTS", false},
        {"RSTS&#59;", false},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string text = ed202(c.code);
        const bool ours = edOutgoingFault(text, "ED202").empty();
        EXPECT_EQ(ours, c.valid) << edOutgoingFault(text, "ED202");
        const auto file = dir / "m.xml";
        test::writeFile(file, text);
        const auto lint = test::run({"xmllint", "--noout", "--schema", xsd, file.string()});
        EXPECT_EQ(lint.exitCode == 0, c.valid) << lint.err;
    }
}

// A value of a million "&" and no ";" (or one only at its end) is read once over, wherever it
// stands: a code matched with its references read, a text held to its length.
TEST(EdOutgoingCheck, AValueOfManyAmpersandsIsReadOnceOver) {
    const std::string key = "EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"";
    const std::string ref = "<EDRefID EDNo=\"1\" EDDate=\"2026-03-05\" EDAuthor=\"4525000000\"/>";
    const std::string amps(1 << 20, '&');
    std::string refs;
    for (int k = 0; k < (1 << 19); ++k)
        refs += "&#";
    const struct {
        std::string v;
        bool endsInSemicolon;
    } values[] = {{amps, false}, {amps + ";", true}, {refs, false}, {refs + ";", true}};
    for (const auto& c : values) {
        SCOPED_TRACE(c.v.size());
        EXPECT_EQ(edOutgoingFault("<ED202 " + key + " EDInquiryCode=\"" + c.v + "\">" + ref +
                                      "</ED202>",
                                  "ED202"),
                  "Неверное значение поля EDInquiryCode: ED202: \"" + c.v + "\"");
        // Every "&" without a ";" after it is a character of its own: far past the 700 of
        // the annotation.
        if (!c.endsInSemicolon) {
            EXPECT_EQ(edOutgoingFault("<ED274 " + key +
                                          " EDReceiver=\"4583001999\" InfoCode=\"1\"><Annotation>" +
                                          c.v + "</Annotation>" + ref + "</ED274>",
                                      "ED274"),
                      "Неверное значение поля Annotation: ED274: \"" + c.v + "\"");
        }
    }
}

TEST(EdOutgoingCheck, AgreesWithTheSchemaAtTheLimits) {
    ASSERT_TRUE(test::haveProgram("xmllint"));
    const std::string xsd = test::sourceDir() + "/../shared/xsd/ufebs/2019/ed/";
    const std::string data = test::sourceDir() + "/tests/data/ufebs/";
    const auto many = [](const char* s, int n) {
        std::string r;
        for (int k = 0; k < n; ++k)
            r += s;
        return r;
    };
    struct Case {
        const char* file;
        std::string was, now;
        bool valid;
    };
    const std::string name = "<Name>ООО \"Ромашка &amp; Ко\" &lt;опт&gt;</Name>";
    const std::string purpose = "<Purpose>Оплата по договору № 15/03 &amp; счёт &lt;7&gt; "
                                "\"срочно\". Без НДС</Purpose>";
    const Case cases[] = {
        {"ED104", "Priority=\"3\"", "Priority=\"5\"", true},
        {"ED104", "Priority=\"3\"", "Priority=\"6\"", false},
        {"ED104", "SystemCode=\"02\"", "SystemCode=\"05\"", true},
        {"ED104", "SystemCode=\"02\"", "SystemCode=\"01\"", false},
        {"ED104", "AccDocNo=\"13\"", "AccDocNo=\"123456\"", true},
        {"ED104", "AccDocNo=\"13\"", "AccDocNo=\"1234567\"", false},
        {"ED104", name, "<Name>" + many("Я", 159) + "&amp;</Name>", true},
        {"ED104", name, "<Name>" + many("Я", 160) + "&amp;</Name>", false},
        {"ED104", purpose, "<Purpose>" + many("Щ", 208) + "&quot;&lt;</Purpose>", true},
        {"ED104", purpose, "<Purpose>" + many("Щ", 209) + "&quot;&lt;</Purpose>", false},
        {"ED107", "SWBIC=\"SABRRUMM\"", "SWBIC=\"SABRRUMMXXX\"", true},
        {"ED107", "SWBIC=\"SABRRUMM\"", "SWBIC=\"SABRRUMMXXXX\"", false},
        {"ED107", "SWBIC=\"SABRRUMM\"", "SWBIC=\"SABRRUM\"", false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        std::string text = test::readFile(data + c.file + ".xml");
        const std::size_t at = text.find(c.was);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.was.size(), c.now);
        const auto file = dir / "m.xml";
        test::writeFile(file, text);
        std::string lower = c.file;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto lint = test::run(
            {"xmllint", "--noout", "--schema", xsd + "cbr_" + lower + "_v2019.2.0.xsd", file.string()});
        EXPECT_EQ(lint.exitCode == 0, c.valid) << lint.err;
        EXPECT_EQ(edOutgoingFault(text, c.file).empty(), c.valid) << edOutgoingFault(text, c.file);
    }
}

} // namespace
} // namespace tq
