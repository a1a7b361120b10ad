// The SWIFT side of the financial messaging: ED503 envelopes written and read back (xmllint,
// python3 ElementTree, base64), the MT composition (templates, import hook, test messages,
// session numbers), ED508/ED541 readers, the answer linkings and the ED540/ED542 writers.
#include "common/tcio.h"
#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/base64.h"
#include "platform/codepage.h"
#include "platform/fixed_clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_hooks.h"
#include "ufebs/financial/ed503_compose.h"
#include "ufebs/financial/fin_swift.h"
#include "ufebs/financial/fin_swift_records.h"
#include "ufebs/financial/fin_swift_windows.h"
#include "ufebs/incoming/answers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

namespace tq {
namespace {

// The static flag makes the assembly run once per test process, however many Cosmos fixtures are
// built. It is set only after assembleUfebs returns, so an assembly that throws is tried again on
// the next call.
void assembled() {
    static bool done = false;
    if (!done) {
        test::ScriptedUi quiet;
        quiet.allowAll();
        assembleUfebs();
        done = true;
    }
}

// A message text through the program's parser and the type's reader.
EdAny readBack(cUFEBC& u, const std::string& type, const std::string& xml) {
    test::TempDir box;
    test::writeFile(box / "m.xml", xml);
    tqXML q;
    EXPECT_GE(u.PCXML->mXML_NextFile(q, (box / "m.xml").string()), 0);
    // The scan starts at index 1 and stops at the first element named `type`, so a wrapper element
    // before the message does not matter. If there is no such element, pos ends just past the last
    // one and the read below is what has to report it.
    std::size_t pos = 1;
    while (q.has(pos) && q.name(pos) != type)
        ++pos;
    EdAny a = edRegistry().make(type);
    // The last argument, 7, is the file id. It comes back in the records as GFILEPOS.ID, which the
    // linking test checks. EXPECT is used here because a gtest ASSERT cannot return from a
    // function that has a result.
    EXPECT_EQ(edRegistry().read(u, a, q, pos, 7), 0);
    return a;
}

std::string xmllint(const std::string& xml) {
    if (!test::haveProgram("xmllint"))
        return "skip";
    test::TempDir box;
    test::writeFile(box / "m.xml", xml);
    // With --noout the tool prints nothing but its complaints. A well-formed text therefore gives
    // an empty result, and a malformed one gives the error text, which then shows up in the failed
    // EXPECT_EQ. No schema is checked, only that the XML is well formed.
    const auto r = test::run({"xmllint", "--noout", (box / "m.xml").string()});
    return r.exitCode == 0 ? "" : r.err;
}

// An MT text of exactly `n` bytes: headers, CP1251 letters, CR LF lines, the trailer.
std::string mtOfSize(std::size_t n) {
    std::string head = "{1:F01TESTRUMMAXXX0101123456}{2:I103XXXXRUMMXXXXN}{3:}{4:\r\n";
    std::string tail = "-}{5:}";
    std::string body;
    const std::string line = ":70:ТЕСТ <&> \"quoted\" line\r\n";
    // Whole lines are added until the message is at least n bytes long. The overshoot is less than
    // one line and is cut off below.
    while (head.size() + body.size() + tail.size() < n)
        body += line;
    std::string t = head + body;
    // Cutting to n minus the tail before adding the tail gives exactly n bytes. For n = 4096 the
    // six-byte tail leaves 4090 bytes of headers and body. The cut may fall in the middle of a
    // line. n must not be smaller than the tail, or the unsigned subtraction wraps round.
    t.resize(n - tail.size(), 'x');
    return t + tail;
}

// Whether a box said `part` (program text).
bool said(const test::ScriptedUi& ui, const std::string& part) {
    // Caption and text are joined with ": " before the search, so one expected string may run from
    // the caption into the text, and a test can check which window spoke as well as what it said.
    for (const test::Box& b : ui.boxes())
        if ((b.caption + ": " + b.text).find(part) != std::string::npos)
            return true;
    return false;
}

// The day shared by these tests: a fresh cUFEBC dated 5 March 2019, with the bank's own code
// 4525000000 and message numbers from 100 to 200. The tests build their records with the same
// author and date, so that answers can be matched to them.
struct Cosmos {
    cUFEBC u;
    Cosmos() {
        // The registry has to be assembled before mInit. The member u is already constructed when
        // this body starts, so the order here is construction, assembly, then initialisation.
        assembled();
        u.mInit();
        u.LDATE = edParseDate("2019-03-05");
        u.SZCODE = "4525000000";
        u.LMINEDNO_COS = 100;
        u.LMAXEDNO_COS = 200;
    }
};

TEST(FinSwiftText, TranslitIntoTheSwiftCharacterSet) {
    tcIO io;
    // Each pair shows several rules at once. Cyrillic goes out bare and Latin letters go between
    // apostrophes, so "MT199" becomes 'MT'199 with the digits outside. Some Cyrillic letters map
    // to lower-case Latin ones (Э to e, Щ to q), a double quote becomes a space, both slashes
    // become a hyphen, & becomes d, and an exclamation mark is dropped.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Это пробное сообщение MT199", "eTO PROBNOE SOOBqENIE 'MT'199"},
        {"Ёж №5 50% \"Ч&Щ\" a/b\\c", "oJ n5 50p  cdq  'a'-'b'-'c'"},
        {"Юля, Я! (ъ)", "uLa, a (x)"},
        {"end LAT", "'end' 'LAT'"},
    };
    tcIO io2;
    for (const Case& c : cases) {
        char out[256];
        io.mTranslitSWIFT(c.in, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    (void)io2;
}

// The receiver field holds all five characters that XML must escape, and the MT text holds CP1251
// letters, quotes and CR LF. The envelope is checked three ways: by xmllint, by an independent
// Python parser, and by the program's own reader.
TEST(FinSwiftEd503, AnEnvelopeOfA4096ByteMtRoundTripsByteForByte) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    gED503 r;
    r.EDNO = 150;
    r.EDDATE = c.u.LDATE;
    r.EDAUTHOR = "4525000000";
    r.SENDERSWIFTBIC = "TESTRUMMXXX";
    r.ACTUALRECEIVER = "A&<>\"'x";
    r.RECEIVERSWIFTBIC = "XXXXRUMMXXX";
    tqSWIFTContainer one;
    one.FORMATTYPE = "MT103";
    one.TERMINALSESSIONNUM = "0305101010";
    one.SWIFTDOCUMENT = mtOfSize(4096);
    r.PQSWIFTCONTAINER.push_back(one);
    tqSWIFTContainer none; // a record without a text is not written, nor counted
    none.FORMATTYPE = "MT199";
    r.PQSWIFTCONTAINER.push_back(none);
    // The count given here is deliberately 2. The writer must count the containers it really
    // writes, so the envelope has to say 1, since the second record has no text.
    r.SWIFTCONTAINERQUANTITY = 2;
    std::string xml;
    ASSERT_EQ(finWriteED503(c.u, r, xml), 1);
    EXPECT_EQ(xmllint(xml), "") << xml;
    EXPECT_NE(xml.find("SWIFTContainerQuantity=\"1\">"), std::string::npos);
    // The closing tag is 8 bytes and its CR LF 2, so finding it at size minus 10 proves that
    // nothing follows the envelope.
    EXPECT_EQ(xml.rfind("</ED503>\r\n"), xml.size() - 10);

    // A peer reads the escaped values and the Base64 text as they were given.
    if (test::haveProgram("python3")) {
        test::TempDir box;
        test::writeFile(box / "m.xml", xml);
        const auto py =
            test::run({"/usr/bin/python3", "-c",
                       "import sys,base64,xml.etree.ElementTree as E\n"
                       "r=E.parse(sys.argv[1]).getroot()\n"
                       "n='{urn:cbr-ru:ed:v2.0}'\n"
                       "sys.stdout.buffer.write(r.get('ActualReceiver').encode('cp1251'))\n"
                       "sys.stdout.buffer.write(b'|')\n"
                       "d=r.find(n+'SWIFTContainer').find(n+'SWIFTDocument').text\n"
                       "sys.stdout.buffer.write(base64.b64decode(d))\n",
                       (box / "m.xml").string()});
        ASSERT_EQ(py.exitCode, 0) << py.err;
        // Python writes raw bytes through the binary buffer, so neither the CP1251 letters nor the
        // line ends are converted on the way. The bar separates the unescaped attribute from the
        // decoded document.
        EXPECT_EQ(py.out, "A&<>\"'x|" + one.SWIFTDOCUMENT);
    }

    EdAny back = readBack(c.u, "ED503", xml);
    // g refers into the record that `back` holds, so `back` has to stay alive as long as g is
    // used.
    const auto& g = *static_cast<const gED503*>(back.rec.get());
    EXPECT_EQ(g.ACTUALRECEIVER.str(), "A&<>\"'x");
    EXPECT_EQ(g.SWIFTCONTAINERQUANTITY, 1);
    ASSERT_EQ(g.PQSWIFTCONTAINER.size(), 1u);
    EXPECT_EQ(g.PQSWIFTCONTAINER[0].SWIFTDOCUMENT, one.SWIFTDOCUMENT);
    // SZSWIFTDOCUMENT keeps just the first 254 bytes of the text, while SWIFTDOCUMENT holds all
    // 4096. Code that forwards a message must therefore take the latter.
    EXPECT_EQ(g.PQSWIFTCONTAINER[0].SZSWIFTDOCUMENT.str(), one.SWIFTDOCUMENT.substr(0, 254));
    EXPECT_EQ(g.PQSWIFTCONTAINER[0].TERMINALSESSIONNUM.str(), "0305101010");
}

// A transport client that encodes Base64 the way the real one may, in lines of 64 characters.
class LineEncoder : public IsvkFacade {
public:
    // This client only encodes; decoding reports failure. The test detaches it before reading the
    // envelope back.
    bool base64Decode(std::string_view, std::string&) override { return false; }
    bool base64Encode(std::string_view bytes, std::string& out) override {
        seen.emplace_back(bytes);
        // Base64 turns each started group of three bytes into four characters, and one more byte
        // is left as spare room for the encoder. For 4096 bytes that is 1366 groups, or 5464
        // characters plus one.
        std::string flat((bytes.size() + 2) / 3 * 4 + 1, '\0');
        tcIO io;
        // The call runs before the resize, so the encoder writes into the full-size buffer, and
        // the string then shrinks to the length it returned.
        flat.resize(static_cast<std::size_t>(
            io.mEncodeBase64(bytes.data(), bytes.size(), flat.data(), flat.size())));
        out.clear();
        // The last line gets a CR LF too, even when it is short: 5464 characters give 85 full
        // lines and one of 24. These breaks are what the envelope writer has to take out again.
        for (std::size_t i = 0; i < flat.size(); i += 64)
            out += flat.substr(i, 64) + "\r\n";
        return true;
    }
    int setBic(std::string_view) override { return 0; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    // The bytes of each call in order, so that a test can tell whether a text came whole or in
    // pieces.
    std::vector<std::string> seen;
};

// With a transport client the MT texts are encoded by it, each whole, and written on one line.
TEST(FinSwiftEd503, TheClientEncodesTheMtTextsWhenThereIsOne) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    LineEncoder enc;
    c.u.PCISVK = &enc;
    gED503 r;
    r.EDNO = 151;
    r.EDDATE = c.u.LDATE;
    r.EDAUTHOR = "4525000000";
    r.SENDERSWIFTBIC = "TESTRUMMXXX";
    r.RECEIVERSWIFTBIC = "XXXXRUMMXXX";
    // One large and one small text show that each is handed over in a single call, whatever its
    // size, and that the containers keep their order.
    for (std::size_t n : {4096u, 300u}) {
        tqSWIFTContainer one;
        one.FORMATTYPE = "MT103";
        one.TERMINALSESSIONNUM = "0305101010";
        one.SWIFTDOCUMENT = mtOfSize(n);
        r.PQSWIFTCONTAINER.push_back(one);
    }
    std::string xml;
    ASSERT_EQ(finWriteED503(c.u, r, xml), 1);
    // The client is detached before the envelope is read back, because its base64Decode only
    // refuses. It is also declared after c and so destroyed before it, and c must not be left
    // pointing at it.
    c.u.PCISVK = nullptr;
    ASSERT_EQ(enc.seen.size(), 2u);
    EXPECT_EQ(enc.seen[0], r.PQSWIFTCONTAINER[0].SWIFTDOCUMENT);
    EXPECT_EQ(enc.seen[1], r.PQSWIFTCONTAINER[1].SWIFTDOCUMENT);
    EXPECT_EQ(xmllint(xml), "") << xml;
    // 15 is the length of the opening tag, so b is the first character of the payload.
    const std::size_t b = xml.find("<SWIFTDocument>") + 15;
    const std::string first = xml.substr(b, xml.find("</SWIFTDocument>") - b);
    EXPECT_EQ(first.find_first_of("\r\n "), std::string::npos);
    // The 4096-byte text encodes to 5464 characters and the 300-byte one to 400, so a length above
    // 5000 also shows that the first container holds the first text, uncut.
    EXPECT_GT(first.size(), 5000u);
    EdAny back = readBack(c.u, "ED503", xml);
    const auto& g = *static_cast<const gED503*>(back.rec.get());
    ASSERT_EQ(g.PQSWIFTCONTAINER.size(), 2u);
    EXPECT_EQ(g.PQSWIFTCONTAINER[0].SWIFTDOCUMENT, r.PQSWIFTCONTAINER[0].SWIFTDOCUMENT);
    EXPECT_EQ(g.PQSWIFTCONTAINER[1].SWIFTDOCUMENT, r.PQSWIFTCONTAINER[1].SWIFTDOCUMENT);
}

// A bare LF in a decoded MT becomes CR LF, but only in a text whose other bytes are free of
// control characters. The second container mixes CR LF, a bare LF and the byte 1, and has to come
// back unchanged, bare LF included.
TEST(FinSwiftEd503, ReaderMendsBareLineFeeds) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<ED503 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2019-03-05\" "
        "EDAuthor=\"4525111000\" SWIFTContainerQuantity=\"2\">"
        "<SWIFTContainer FormatType=\"MT199\" TerminalSessionNum=\"1\"><SWIFTDocument>" +
        encodeBase64("{4:\n:20:A\n-}") +
        "</SWIFTDocument></SWIFTContainer>"
        "<SWIFTContainer FormatType=\"MT999\" TerminalSessionNum=\"3\"><SWIFTDocument>" +
        encodeBase64("{4:\r\n:79:x\x01y\n-}{5:}", 8) + "</SWIFTDocument></SWIFTContainer></ED503>";
    EdAny a = readBack(c.u, "ED503", xml);
    const auto& g = *static_cast<const gED503*>(a.rec.get());
    ASSERT_EQ(g.PQSWIFTCONTAINER.size(), 2u);
    EXPECT_EQ(g.PQSWIFTCONTAINER[0].SWIFTDOCUMENT, "{4:\r\n:20:A\r\n-}");
    // A text with another control character is kept byte for byte.
    EXPECT_EQ(g.PQSWIFTCONTAINER[1].SWIFTDOCUMENT, "{4:\r\n:79:x\x01y\n-}{5:}");
    EXPECT_EQ(g.PQSWIFTCONTAINER[1].TERMINALSESSIONNUM.str(), "3");
}

// A payload that does not decode whole is an error of its message, in the reader and the tool:
// nothing of it is shown or forwarded as if whole, and no container goes missing unsaid.
TEST(FinSwiftEd503, DamagedOrCutPayloadsFailTheirMessage) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    // This text is 47 bytes, so its Base64 is 16 groups, 64 characters with one padding sign. The
    // cut cases below rely on that shape.
    const std::string mt = encodeBase64("{1:F01TESTRUMMAABC0000000001}{4:\r\n:20:A\r\n-}{5:}");
    // The quantity is passed apart from the containers so that a case can make the two disagree.
    auto ed503 = [](const std::string& quantity, const std::string& containers) {
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED503 "
               "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2019-03-05\" "
               "EDAuthor=\"4525111000\" SenderSWIFTBIC=\"TESTRUMMABC\" "
               "ActualReceiver=\"4525999000\" ReceiverSWIFTBIC=\"XXXXRUMMXXX\" "
               "SWIFTContainerQuantity=\"" +
               quantity + "\">" + containers + "</ED503>";
    };
    // An empty type leaves the FormatType attribute out altogether instead of writing an empty
    // one.
    auto container = [](const std::string& doc, const std::string& type = "MT199") {
        return "<SWIFTContainer" + (type.empty() ? "" : " FormatType=\"" + type + "\"") +
               " TerminalSessionNum=\"0000000001\"><SWIFTDocument>" + doc +
               "</SWIFTDocument></SWIFTContainer>";
    };
    auto ed501 = [](const std::string& doc) {
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ED501 "
               "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"77\" EDDate=\"2026-03-05\" "
               "EDAuthor=\"4525111000\" ActualReceiver=\"4525999000\"><ProprietoryDocument>" +
               doc + "</ProprietoryDocument></ED501>";
    };
    // `error` is a piece of the message the tool has to print. It names the field or block at
    // fault, so a case cannot pass because of some other failure.
    struct Case {
        const char* what;
        std::string type, xml;
        const char* error;
    };
    // Dropping four characters removes one whole group, so the Base64 still decodes, to 45 bytes
    // instead of 47. The loss of the final ":}" can then be noticed only from the block structure.
    // Dropping three leaves 61 characters, which is no whole number of groups, and the decoder
    // itself objects. In the case without a type the quantity is 2, matching the two containers,
    // so the missing attribute is the one fault.
    const Case cases[] = {
        {"MT cut by four characters", "ED503", ed503("1", container(mt.substr(0, mt.size() - 4))),
         "блока 4"},
        {"MT cut inside a group", "ED503", ed503("1", container(mt.substr(0, mt.size() - 3))),
         "Base64"},
        {"foreign character", "ED503", ed503("1", container("*" + mt.substr(1))), "Base64"},
        {"padding inside", "ED503", ed503("1", container("QQ==" + mt)), "Base64"},
        {"container without a type", "ED503", ed503("2", container(mt) + container(mt, "")),
         "FormatType"},
        {"container without a document", "ED503",
         ed503("1", "<SWIFTContainer FormatType=\"MT199\" TerminalSessionNum=\"0000000001\"/>"),
         "SWIFTDocument"},
        {"quantity against the containers", "ED503", ed503("3", container(mt)),
         "SWIFTContainerQuantity"},
        {"letter cut inside a group", "ED501", ed501("SGVsbG8KV29ybGQ"), "ProprietoryDocument"},
        {"letter with a foreign character", "ED501", ed501("SGVsbG8K!29ybGQK"),
         "ProprietoryDocument"},
    };
    test::TempDir box;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(box / "m.xml", k.xml);
        tqXML q;
        // ASSERT, because the XML of these cases is well formed: the fault sits in the payload,
        // and parsing must succeed for the reader to be the one that refuses.
        ASSERT_GE(c.u.PCXML->mXML_NextFile(q, (box / "m.xml").string()), 0);
        std::size_t pos = 1;
        while (q.has(pos) && q.name(pos) != k.type)
            ++pos;
        EdAny a = edRegistry().make(k.type);
        // The same file goes to the reader and then to the tool, so the two cannot drift apart in
        // what they accept.
        EXPECT_EQ(edRegistry().read(c.u, a, q, pos, 7), kEdBadValue);
        const auto r = test::tqtool({"ufebs-parse", (box / "m.xml").string()});
        EXPECT_NE(r.exitCode, 0) << r.out;
        // The literals are CP1251 in the program and the tool prints UTF-8, so the expected piece
        // is converted before the search.
        EXPECT_NE(r.out.find(cp1251ToUtf8(k.error)), std::string::npos) << r.out;
    }
    // The sound ones read.
    test::writeFile(box / "ok.xml", ed503("1", container(mt)));
    // The uncut inputs must pass, or the refusals above would prove nothing about the damage
    // itself.
    EXPECT_EQ(test::tqtool({"ufebs-parse", (box / "ok.xml").string()}).exitCode, 0);
    test::writeFile(box / "ok.xml", ed501("SGVsbG8KV29ybGQK"));
    EXPECT_EQ(test::tqtool({"ufebs-parse", (box / "ok.xml").string()}).exitCode, 0);
}

// ---- Composition ------------------------------------------------------------------------------

TEST(FinSwiftCompose, ATemplateGivesTheBlockLayoutAndFillsItsPlaceholders) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    // templateFiles takes no folder argument. It finds work/spr/mt from the start folder, which is
    // therefore pointed at the temporary directory before the listing.
    test::StartFolder start(dir.str());
    std::filesystem::create_directories(dir / "work" / "spr" / "mt");
    // The file name carries the data: message type, receiver's SWIFT BIC and receiver's UIS,
    // joined by underscores. The body holds one placeholder that is not known, ~X~, which has to
    // survive the filling.
    test::writeFile(dir / "work" / "spr" / "mt" / "MT103_XXXXRUMMXXX_4525999000.txt",
                    ":20:REF\r\n:32A:~D2.M2.Y4~ ~SUM~ ~X~\r\n");
    Ed503Composition e(c.u);
    e.ED.SENDERSWIFTBIC = "TESTRUMMABC";
    const auto files = Ed503Composition::templateFiles();
    ASSERT_EQ(files.size(), 1u);
    std::string type, bic, uis, body;
    ASSERT_EQ(e.readTemplate(files[0], type, bic, uis, body), 1);
    EXPECT_EQ(type, "MT103");
    // Without "!~!" no date is asked: the amount and the date 0 fill the placeholders.
    EXPECT_EQ(body, ":20:REF\r\n:32A:00.00.0000 1000000,00 ~X~\r\n");
    // The amount is in hundredths: 123456789 becomes 1234567,89 with a decimal comma. Date
    // patterns are put together from parts, so ~Y2M2~ for March 2019 gives 1903.
    EXPECT_EQ(Ed503Composition::fillPlaceholders("~D2.M2.Y4~ ~SUM~ ~X~ ~Y2M2~",
                                                 edParseDate("2019-03-05"), 123456789),
              "05.03.2019 1234567,89 ~X~ 1903");
    e.applyTemplate(type, bic, uis, body);
    EXPECT_EQ(e.ED.ACTUALRECEIVER.str(), "4525999000");
    EXPECT_EQ(e.ED.RECEIVERSWIFTBIC.str(), "XXXXRUMMXXX");
    ASSERT_EQ(e.ED.PQSWIFTCONTAINER.size(), 1u);
    const tqSWIFTContainer& r = e.ED.PQSWIFTCONTAINER[0];
    EXPECT_EQ(r.FORMATTYPE.str(), "MT103");
    // Block 1 needs a twelve-character address, so an A is put in after the first eight characters
    // of the sender's BIC: TESTRUMMABC becomes TESTRUMMAABC. The receiver gets an X in the same
    // place, and MT103 turns into I103 in block 2. The body's last CR LF is not doubled before
    // "-}".
    EXPECT_EQ(r.SWIFTDOCUMENT, "{1:F01TESTRUMMAABC" + r.TERMINALSESSIONNUM.str() +
                                   "}{2:I103XXXXRUMMXXXXN}{3:}{4:\r\n:20:REF\r\n:32A:00.00.0000 "
                                   "1000000,00 ~X~\r\n-}{5:}");
    EXPECT_EQ(e.ED.SWIFTCONTAINERQUANTITY, 1);

    // A template larger than an envelope carries is refused whole, never cut.
    test::writeFile(dir / "work" / "spr" / "mt" / "MT199_XXXXRUMMXXX_4525999000.txt",
                    std::string(Ed503Composition::kMtTextMax + 1, 'A'));
    MtTemplateFile big;
    big.name = "MT199_XXXXRUMMXXX_4525999000.txt";
    big.path = (dir / "work" / "spr" / "mt" / big.name).string();
    // The file is one byte over kMtTextMax. The refusal comes from readTemplate, before anything
    // reaches applyTemplate.
    EXPECT_EQ(e.readTemplate(big, type, bic, uis, body), -1);
}

// A template makes one MT whose blocks stand as we write them: a name's part or a body's value
// never closes a block or adds one, and the cap holds for the message as it goes.
TEST(FinSwiftCompose, ATemplateCannotBreakItsBlocksOrTheCap) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir dir;
    Ed503Composition e(c.u);
    e.ED.SENDERSWIFTBIC = "TESTRUMMABC";
    // Each "~SUM~" (five bytes) becomes "1000000,00" (ten) when filled.
    const std::size_t sums = Ed503Composition::kMtTextMax / 10 + 1;
    std::string many;
    for (std::size_t i = 0; i < sums; ++i)
        many += "~SUM~";
    struct Case {
        const char* what;
        std::string name, body;
        int rc;
    };
    // A brace or colon in a name part would land inside block 1 or 2, and a brace in the body
    // could close block 4 early. Each case but the first has one such fault, and all of them must
    // give -1.
    const Case cases[] = {
        {"sound", "MT103_XXXXRUMMXXX_4525999000.txt", ":20:REF\r\n", 1},
        {"brace in the type", "MT1{3_XXXXRUMMXXX_4525999000.txt", ":20:REF\r\n", -1},
        {"block end in the BIC", "MT103_XXXX}{3:{1_4525999000.txt", ":20:REF\r\n", -1},
        {"colon in the UIS", "MT103_XXXXRUMMXXX_45259:9000.txt", ":20:REF\r\n", -1},
        {"body closes block 4", "MT103_XXXXRUMMXXX_4525999000.txt",
         ":20:REF\r\n-}{5:{MAC:00000000}}\r\n", -1},
        {"brace in a line", "MT103_XXXXRUMMXXX_4525999000.txt", ":79:a{b\r\n", -1},
        {"under the cap before filling, over it after", "MT103_XXXXRUMMXXX_4525999000.txt", many,
         -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MtTemplateFile f;
        f.name = k.name;
        // Every case uses the same path on purpose. Type, BIC and UIS come from `name`, and only
        // the body is read from `path`.
        f.path = (dir / "t.txt").string();
        test::writeFile(f.path, k.body);
        std::string type, bic, uis, body;
        // Splitting succeeds even for the names with braces or colons in them, so it is
        // readTemplate that has to refuse them.
        ASSERT_TRUE(Ed503Composition::splitTemplateName(f.name, type, bic, uis));
        EXPECT_EQ(e.readTemplate(f, type, bic, uis, body), k.rc);
        if (k.rc != 1)
            continue;
        e.applyTemplate(type, bic, uis, body);
        ASSERT_EQ(e.ED.PQSWIFTCONTAINER.size(), 1u);
        const std::string& mt = e.ED.PQSWIFTCONTAINER[0].SWIFTDOCUMENT;
        EXPECT_LE(mt.size(), Ed503Composition::kMtTextMax);
        // A sound message has the blocks 1 to 5 and nothing nested in them, hence exactly five
        // opening and five closing braces.
        EXPECT_EQ(std::count(mt.begin(), mt.end(), '{'), 5) << mt;
        EXPECT_EQ(std::count(mt.begin(), mt.end(), '}'), 5) << mt;
    }
}

// The tool is run as a separate process. The template's first line starts with "!~!", which asks
// for a date. Here --date answers it, and that line itself must not reach the message.
TEST(FinSwiftCompose, TheToolMakesATemplateAndRefusesOneThatDoesNotFit) {
    test::TempDir dir;
    test::writeFile(dir / "MT202_XXXXRUMMXXX_4525999000.txt",
                    "!~!ask\r\n:32A:~Y2M2D2~RUB~SUM~\r\n");
    auto r =
        test::tqtool({"ufebs-mt", "template", (dir / "MT202_XXXXRUMMXXX_4525999000.txt").string(),
                      "--sender", "TESTRUMMXXX", "--date", "2019-03-05"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 17), "{1:F01TESTRUMMAXX");
    EXPECT_NE(r.out.find("}{2:I202XXXXRUMMXXXXN}{3:}{4:\r\n:32A:190305RUB1000000,00\r\n-}{5:}"),
              std::string::npos)
        << r.out;
    test::writeFile(dir / "MT199_XXXXRUMMXXX_4525999000.txt",
                    std::string(Ed503Composition::kMtTextMax + 5, 'A'));
    r = test::tqtool({"ufebs-mt", "template", (dir / "MT199_XXXXRUMMXXX_4525999000.txt").string(),
                      "--sender", "TESTRUMMXXX"});
    EXPECT_NE(r.exitCode, 0);
    r = test::tqtool({"ufebs-mt", "template", (dir / "nosuch_X_Y.txt").string(), "--sender", "S"});
    EXPECT_NE(r.exitCode, 0);
}

// The host's import procedure, as a bank library would install it.
struct ImportHook : UfebsHooks {
    std::string text;
    // When this is empty the receiver buffer is left as it was, so the composition has to take the
    // receiver from block 2 of the text.
    std::string receiver;
    // Makes the procedure fill the whole buffer and leave no terminator, the way a text too long
    // for it would.
    bool overrun = false;
    int abs(int, void*) override { return 0; }
    int getReestrDocs(int32_t, std::string_view, void*) override { return 0; }
    int mbkED243(const std::vector<void*>&) override { return 0; }
    // The arguments come as an array of ten untyped pointers, so the positions are the contract: 2
    // is the receiver buffer, 5 the text buffer and 6 points to the int32 size of the text buffer.
    int mbkED501(const std::vector<void*>& a) override {
        EXPECT_EQ(a.size(), 10u);
        char* rec = static_cast<char*>(a[2]);
        if (!receiver.empty())
            std::memcpy(rec, receiver.data(), receiver.size() + 1);
        char* buf = static_cast<char*>(a[5]);
        const int32_t size = *static_cast<int32_t*>(a[6]);
        if (overrun) {
            std::memset(buf, 'A', static_cast<std::size_t>(size)); // no terminator at all
            return 1;
        }
        // size() + 1 copies the terminator too, which std::string guarantees to be there. The
        // caller finds the end of the text by it.
        std::memcpy(buf, text.data(), text.size() + 1);
        return 1;
    }
};

TEST(FinSwiftCompose, AnImportTakesTheTypeAndReceiverAndRefusesATextThatOverruns) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    auto hook = std::make_shared<ImportHook>();
    // The message has a zero session number, no block 5 and three trailing spaces. The import puts
    // in a new number, trims the spaces and adds "{5:}". Type MT202 comes from I202, and the
    // receiver XXXXRUMMAXXX loses its ninth character to become the eleven-character XXXXRUMMXXX.
    hook->text = "{1:F01TESTRUMMAXXX0000000000}{2:I202XXXXRUMMAXXXN}{4:\r\n:20:X\r\n-}   ";
    // The hooks are global to the process. The earlier ones are kept and put back at the end of
    // the test, so that other tests do not meet this one.
    auto before = registerUfebsHooks(hook);
    {
        Ed503Composition e(c.u);
        e.ED.EDDATE = c.u.LDATE;
        ASSERT_EQ(e.mLoadMTFile(), 1);
        ASSERT_EQ(e.ED.PQSWIFTCONTAINER.size(), 1u);
        const tqSWIFTContainer& r = e.ED.PQSWIFTCONTAINER[0];
        EXPECT_EQ(r.FORMATTYPE.str(), "MT202");
        EXPECT_EQ(e.ED.RECEIVERSWIFTBIC.str(), "XXXXRUMMXXX");
        EXPECT_EQ(r.SWIFTDOCUMENT, "{1:F01TESTRUMMAXXX" + r.TERMINALSESSIONNUM.str() +
                                       "}{2:I202XXXXRUMMAXXXN}{4:\r\n:20:X\r\n-}{5:}");
        // One envelope carries one imported message.
        EXPECT_EQ(e.mLoadMTFile(), 0);
        EXPECT_TRUE(said(ui, "Одно ED503 - одно сообщение SWIFT"));
    }
    // A text the procedure cut short (its text block never closed, or a brace left open) is
    // not sent on as if whole.
    for (const char* cut : {"{1:F01TESTRUMMAXXX0000000000}{2:I202XXXXRUMMAXXXN}{4:\r\n:20:X\r\n",
                            "{1:F01TESTRUMMAXXX0000000000}{2:I202XXXXRUMMAXXXN}{4:\r\n:20:X\r\n-}"
                            "{5:{MAC:1"}) {
        hook->text = cut;
        // Boxes from the earlier rounds are dropped, so the check below can only be met by this
        // round's message.
        ui.clear();
        Ed503Composition e(c.u);
        e.ED.EDDATE = c.u.LDATE;
        EXPECT_EQ(e.mLoadMTFile(), 0) << cut;
        EXPECT_TRUE(e.ED.PQSWIFTCONTAINER.empty()) << cut;
        EXPECT_TRUE(said(ui, "Импортированное сообщение SWIFT не цельное")) << cut;
    }
    {
        // With no terminator in the buffer the composition must go by the size it passed, and it
        // must add no record at all.
        hook->overrun = true;
        Ed503Composition e(c.u);
        EXPECT_EQ(e.mLoadMTFile(), 0);
        EXPECT_TRUE(e.ED.PQSWIFTCONTAINER.empty());
    }
    // With no hooks registered the import has no procedure to call. It must say so in a box and
    // return 0.
    registerUfebsHooks(nullptr);
    {
        ui.clear();
        Ed503Composition e(c.u);
        EXPECT_EQ(e.mLoadMTFile(), 0);
        EXPECT_TRUE(said(ui, "Указатель на функцию импорта не задан."));
    }
    registerUfebsHooks(before);
}

TEST(FinSwiftCompose, SessionNumbersNeverRepeatAndTheTestMessagesFollowTheirBounds) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    // 5 March, 10:20:30 local time, standing still.
    FixedClock fixed(epochFromLocal(edParseDate("2019-03-05"), clockFromHms(10, 20, 30)));
    // The clock is replaced for the whole process and points at a local object, so it must be
    // reset before the test ends.
    setClock(&fixed);
    Ed503Composition e(c.u);
    e.ED.EDDATE = c.u.LDATE;
    e.ED.EDAUTHOR = "4525000000";
    const uint32_t first = e.mNewSessionNum();
    // A lower bound and not an equality, since numbers only go up and may already be past the
    // clock's value. The next line then shows that a second call within the same second adds one.
    EXPECT_GE(first, 305102030u);
    EXPECT_EQ(e.mNewSessionNum(), first + 1);

    // Without both SWIFT BICs nothing is added.
    EXPECT_EQ(e.mAddTestMT399(), 0);
    EXPECT_TRUE(said(ui, "SWIFT BIC д.б. заполнены"));
    e.ED.SENDERSWIFTBIC = "TESTRUMMXXX";
    e.ED.RECEIVERSWIFTBIC = "XXXXRUMMXXX";
    ASSERT_EQ(e.mAddTestMT399(), 1);
    ASSERT_EQ(e.ED.PQSWIFTCONTAINER.size(), 3u);
    const auto& l = e.ED.PQSWIFTCONTAINER;
    // The first record's number is read back and the others are counted from it, so the test
    // depends on the numbers being consecutive and not on their absolute value.
    const uint32_t s = static_cast<uint32_t>(std::stoul(l[0].TERMINALSESSIONNUM.str()));
    EXPECT_EQ(l[0].FORMATTYPE.str(), "MT103");
    EXPECT_EQ(l[1].TERMINALSESSIONNUM.str(), Ed503Composition::sessionText(s + 1));
    EXPECT_EQ(l[2].TERMINALSESSIONNUM.str(), Ed503Composition::sessionText(s + 2));
    EXPECT_EQ(l[2].FORMATTYPE.str(), "MT399");
    // The MT103's UETR: a version-4 UUID in lower case.
    const std::size_t u121 = l[0].SWIFTDOCUMENT.find("{121:");
    ASSERT_NE(u121, std::string::npos);
    // "{121:" is 5 characters and a UUID with its hyphens is 36. Position 14 holds the version
    // digit and position 19 the variant, so a version-4 identifier has a 4 there and, as generated
    // here, an 8.
    const std::string uetr = l[0].SWIFTDOCUMENT.substr(u121 + 5, 36);
    EXPECT_EQ(uetr[14], '4');
    EXPECT_EQ(uetr[19], '8');
    EXPECT_EQ(uetr, [&] {
        std::string s2 = uetr;
        for (char& ch : s2)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s2;
    }());
    EXPECT_NE(l[0].SWIFTDOCUMENT.find(":32A:190305USD1,01\r\n"), std::string::npos);
    // The second message carries the day after EDDATE, 6 March. The BIC below comes from the
    // author's code: 04 followed by the first seven digits of 4525000000 gives 044525000.
    EXPECT_NE(l[1].SWIFTDOCUMENT.find(":30P:20190306\r\n"), std::string::npos);
    EXPECT_NE(l[1].SWIFTDOCUMENT.find("BIC 044525000\r\n"), std::string::npos);
    // The trailer of the last message repeats its session number: 5 characters of "-}{5:", 10
    // digits and the closing brace make 16.
    EXPECT_EQ(l[2].SWIFTDOCUMENT.substr(l[2].SWIFTDOCUMENT.size() - 16),
              "-}{5:" + Ed503Composition::sessionText(s + 2) + "}");
    // The clock has not moved: the next number still comes after every number given.
    EXPECT_EQ(e.mNewSessionNum(), s + 3);

    // "Тест2" with one record: the MT103 is refused, the MT320 still added.
    Ed503Composition two(c.u);
    two.ED = e.ED;
    // Only the MT103 is kept, which leaves a single record already in place when the next test
    // messages are added.
    two.ED.PQSWIFTCONTAINER.resize(1);
    ui.clear();
    ASSERT_EQ(two.mAddTestMT320(), 1);
    EXPECT_TRUE(said(ui, "Одна Запись уже есть"));
    EXPECT_EQ(two.ED.PQSWIFTCONTAINER.size(), 2u);
    EXPECT_EQ(two.ED.SWIFTCONTAINERQUANTITY, 2);

    // The MT199 carries its text in the SWIFT character set.
    Ed503Composition one(c.u);
    one.ED = e.ED;
    one.ED.PQSWIFTCONTAINER.clear();
    ASSERT_EQ(one.mAddTestMT199(), 1);
    EXPECT_NE(
        one.ED.PQSWIFTCONTAINER[0].SWIFTDOCUMENT.find(":79:eTO PROBNOE SOOBqENIE 'MT'199\r\n-}"),
        std::string::npos);
    // Unregisters the local clock before it is destroyed.
    setClock(nullptr);
}

// The book is filled by hand with one row, so no reference file is needed. The nine-digit
// 044525999 is matched by dropping its leading 04, leaving 4525999, the start of the UIS
// 4525999000, and the field is rewritten with that UIS.
TEST(FinSwiftCompose, ReceiverLookupsTurnABicIntoItsUis) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    Ed503Composition e(c.u);
    FinSwiftBic b;
    b.UIS = "4525999000";
    b.SWIFTBIC = "XXXXRUMMXXX";
    b.NAME = "Банк";
    b.SZDESC = "MT103 MT202";
    e.BICS = {b};
    e.ED.ACTUALRECEIVER = "044525999";
    e.mLookupByUIS();
    EXPECT_EQ(e.ED.ACTUALRECEIVER.str(), "4525999000");
    EXPECT_EQ(e.ED.RECEIVERSWIFTBIC.str(), "XXXXRUMMXXX");
    EXPECT_EQ(e.SZRECEIVERDESC, "MT103 MT202");
    // A code that is not in the book must clear what the previous lookup filled in, or the old
    // bank's BIC would stay beside the new code.
    e.ED.ACTUALRECEIVER = "12345";
    e.mLookupByUIS();
    EXPECT_TRUE(e.ED.RECEIVERSWIFTBIC.empty());
    EXPECT_TRUE(e.ED.SZACTUALRECEIVER.empty());
    // The lookup also works the other way, from the SWIFT BIC to the UIS, and replaces the unknown
    // code left in the field.
    e.ED.RECEIVERSWIFTBIC = "XXXXRUMMXXX";
    e.mLookupBySWIFTBIC();
    EXPECT_EQ(e.ED.ACTUALRECEIVER.str(), "4525999000");
}

// ---- Notices, requests and linkings -------------------------------------------------------

TEST(FinSwiftLinks, AnswersMarkTheMessagesTheBankSent) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    // The notice mixes complete and incomplete entries. An error entry without a code and a
    // control block without a session number are both left out by the reader, so three error
    // entries become two and two control blocks become one.
    const std::string ed508 =
        "<ED508 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2019-03-05\" "
        "EDAuthor=\"4583001999\" EDReceiver=\"4525000000\" SenderSWIFTBIC=\"TESTRUMMXXX\">"
        "<EDRefID EDNo=\"150\" EDDate=\"2019-03-05\" EDAuthor=\"4525000000\"/>"
        "<SWIFTDocCtrlInfo><TerminalSessionNum>1</TerminalSessionNum>"
        "<SWIFTCtrlCode>ABC</SWIFTCtrlCode><Annotation>Text</Annotation>"
        "<SWIFTErrCodeList><SWIFTErrCode>E1</SWIFTErrCode>"
        "<SWIFTErrAnnotation>one</SWIFTErrAnnotation></SWIFTErrCodeList>"
        "<SWIFTErrCodeList><SWIFTErrAnnotation>no code</SWIFTErrAnnotation></SWIFTErrCodeList>"
        "<SWIFTErrCodeList><SWIFTErrCode>E2</SWIFTErrCode></SWIFTErrCodeList>"
        "</SWIFTDocCtrlInfo><SWIFTDocCtrlInfo><Annotation>no session</Annotation>"
        "</SWIFTDocCtrlInfo></ED508>";
    EdAny a = readBack(c.u, "ED508", ed508);
    const auto& n = *static_cast<const gED508*>(a.rec.get());
    ASSERT_EQ(n.PQSWIFTDOCCTRLINFO.size(), 1u);
    ASSERT_EQ(n.PQSWIFTDOCCTRLINFO[0].PQSWIFTERRCODELIST.size(), 2u);
    // The count in brackets is of the errors kept, followed by their codes. The annotations of the
    // single errors are not part of the text.
    EXPECT_EQ(finED508AnswerText(n), "ABC Text SWIFT err(2): E1 E2");
    // A control block with neither code nor annotation nor errors means success and gives the
    // plain "processed" text.
    gED508 plain;
    plain.PQSWIFTDOCCTRLINFO.resize(1);
    EXPECT_EQ(finED508AnswerText(plain), "+ Обработан");

    EdAny a541 =
        readBack(c.u, "ED541",
                 "<ED541 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"11\" EDDate=\"2019-03-05\" "
                 "EDAuthor=\"4583001999\"><EDRequisiteList EDNo=\"1\" EDDate=\"2019-03-05\" "
                 "EDAuthor=\"4525000000\"/><EDRequisiteList EDDate=\"2019-03-05\"/>"
                 "<EDRequisiteList EDNo=\"3\" EDDate=\"2019-03-05\" EDAuthor=\"4525000000\"/>"
                 "<InitialED EDNo=\"160\" EDDate=\"2019-03-05\" EDAuthor=\"4525000000\"/></ED541>");
    const auto& ans = *static_cast<const gED541*>(a541.rec.get());
    // The second of the three requisites has neither number nor author and is dropped, so index 1
    // is the one with number 3. The file id passed to the read reaches these nested entries too.
    ASSERT_EQ(ans.PQEDREQUISITELIST.size(), 2u);
    EXPECT_EQ(ans.PQEDREQUISITELIST[1].GFILEPOS.ID, 7);

    // The day: an ED503 answered by the ED508, an ED540 by the ED541, an ED542 by an ED201.
    gED503 sent503;
    sent503.EDNO = 150;
    sent503.EDDATE = c.u.LDATE;
    sent503.EDAUTHOR = "4525000000";
    c.u.PQ("ED503")->add(&sent503);
    gED503 other = sent503;
    other.EDNO = 151;
    other.GREPLY.TYPE = 508; // an answer that vanished from the day is cleared
    c.u.PQ("ED503")->add(&other);
    c.u.PQ("ED508")->add(a.rec.get());
    gED540 q540;
    q540.EDNO = 160;
    q540.EDDATE = c.u.LDATE;
    q540.EDAUTHOR = "4525000000";
    c.u.PQ("ED540")->add(&q540);
    c.u.PQ("ED541")->add(a541.rec.get());
    gED542 q542;
    q542.EDNO = 170;
    q542.EDDATE = c.u.LDATE;
    q542.EDAUTHOR = "4525000000";
    c.u.PQ("ED542")->add(&q542);
    gED201 refusal;
    refusal.EDNO = 33;
    refusal.EDDATE = c.u.LDATE;
    refusal.EDAUTHOR = "4583001999";
    refusal.ANNOTATION = "Отказ";
    // An ED201 refuses the message that its reference names by number, date and author. All three
    // match the ED542 with number 170.
    refusal.GEDREFID.EDNO = 170;
    refusal.GEDREFID.EDDATE = c.u.LDATE;
    refusal.GEDREFID.EDAUTHOR = "4525000000";
    c.u.PQ("ED201")->add(&refusal);
    // Linking runs over the lists of sent messages once all the answers are loaded, as it looks
    // for each message's answer in the day.
    for (const char* t : {"ED503", "ED540", "ED542"})
        EXPECT_EQ(edRegistry().link(c.u, t), 0) << t;
    const auto& l503 = *c.u.PQof<gED503>("ED503");
    EXPECT_EQ(l503[0].GREPLY.TYPE, 508);
    // What the user sees beside a sent message is the answer's own text: the composed one for an
    // ED508, a fixed phrase for an ED541 and the annotation itself for an ED201.
    EXPECT_EQ(l503[0].GREPLY.ANNOTATION.str(), "ABC Text SWIFT err(2): E1 E2");
    EXPECT_EQ(l503[0].GREPLY.GEDREF.EDNO, 9);
    EXPECT_EQ(l503[1].GREPLY.TYPE, 0);
    const auto& l540 = *c.u.PQof<gED540>("ED540");
    EXPECT_EQ(l540[0].GREPLY.TYPE, 541);
    EXPECT_EQ(l540[0].GREPLY.ANNOTATION.str(), "+ Получен ответ");
    const auto& l542 = *c.u.PQof<gED542>("ED542");
    EXPECT_EQ(l542[0].GREPLY.TYPE, 201);
    EXPECT_EQ(l542[0].GREPLY.ANNOTATION.str(), "Отказ");
    EXPECT_EQ(l542[0].GREPLY.GEDREF.EDNO, 33);
    c.u.clearDayLists();
}

TEST(FinSwiftRequests, Ed540AndEd542WriteTheirLinesAndReadBack) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    gED542 r;
    finED542Defaults(c.u, r);
    // 200 is the upper bound that Cosmos sets for the message numbers.
    EXPECT_EQ(r.EDNO, 200);
    // The characters that XML must escape are put into the author to test the writer's escaping.
    // The value is no valid UIS, which the refused read below makes use of.
    r.EDAUTHOR = "45&<>\"0";
    r.GEDREFID.EDNO = 15;
    r.GEDREFID.EDDATE = edParseDate("2019-03-05");
    r.GEDREFID.EDAUTHOR = "4583001999";
    std::string x;
    finWriteED542(c.u, r, x);
    EXPECT_EQ(xmllint(x), "") << x;
    EXPECT_NE(x.find(" <EDRefID\r\n  EDNo=\"15\"\r\n  EDDate=\"2019-03-05\"\r\n  "
                     "EDAuthor=\"4583001999\"\r\n />\r\n"),
              std::string::npos)
        << x;
    // With the default inquiry code the message points at one document by EDRefID, so the type and
    // workplace attributes must be absent and not merely empty.
    EXPECT_EQ(x.find("EDTypeNo"), std::string::npos);
    EXPECT_EQ(x.find("ARMNo"), std::string::npos);
    // Read back it is refused: a UIS is ten digits. With one the record comes back whole.
    {
        tqXML q;
        ASSERT_GE(c.u.PCXML->mBuff2XML(q, "t", x, "t.xml"), 0);
        std::size_t pos = q.find("ED542");
        EdAny refused = edRegistry().make("ED542");
        EXPECT_EQ(edRegistry().read(c.u, refused, q, pos, 7), kEdBadValue);
    }
    r.EDAUTHOR = "4525000000";
    // The writer replaces the contents of x and does not append. The same string is reused below,
    // where a leftover EDRefID would show.
    finWriteED542(c.u, r, x);
    EdAny back = readBack(c.u, "ED542", x);
    EXPECT_EQ(static_cast<gED542*>(back.rec.get())->EDAUTHOR.str(), "4525000000");
    EXPECT_EQ(static_cast<gED542*>(back.rec.get())->SZREPEATRECEPTINQCODE.str(),
              "Получение электронного сообщения");
    r.REPEATRECEPTINQCODE = "3";
    // The code decides which fields belong to the request. Code 3 asks by type, so the switch
    // fills in 0503. Going back to 1 further down clears it again, so that a stale type is not
    // sent.
    finED542CodeSwitch(r);
    EXPECT_EQ(r.EDTYPENO.str(), "0503");
    r.ARMNO = "07";
    finWriteED542(c.u, r, x);
    EXPECT_NE(x.find(" EDTypeNo=\"0503\"\r\n ARMNo=\"07\"\r\n >\r\n</ED542>\r\n"),
              std::string::npos)
        << x;
    // The reference filled in at the start of the test must not be written under code 3.
    EXPECT_EQ(x.find("EDRefID"), std::string::npos);
    r.REPEATRECEPTINQCODE = "1";
    finED542CodeSwitch(r);
    EXPECT_TRUE(r.EDTYPENO.empty());

    gED540 q;
    finED540Defaults(c.u, q);
    finWriteED540(c.u, q, x);
    EXPECT_EQ(xmllint(x), "") << x;
    EXPECT_NE(x.find(" ExchangeTypeCode=\"1\"\r\n EDTypeNo=\"0503\"\r\n>\r\n</ED540>\r\n"),
              std::string::npos)
        << x;
    // A date that was not set is left out of the request.
    EXPECT_EQ(x.find("InquiryDate"), std::string::npos);
    EdAny back540 = readBack(c.u, "ED540", x);
    EXPECT_EQ(static_cast<gED540*>(back540.rec.get())->SZEXCHANGETYPECODE.str(),
              "Информация передана из УЭО в ЦОС");
}

// The creations hand over what the windows accepted; none without a loaded day.
struct Handed {
    // Static because the hand-over is a plain function pointer and cannot carry an object. The
    // values stay from one creation to the next, so a test reads them right after the call it
    // checks.
    static inline std::string text, type;
    static int take(cUFEBC&, std::string& t, int32_t&, int32_t, std::string_view,
                    std::string_view ty) {
        text = t;
        type = ty;
        return 1;
    }
};
// Answers each window at once, as a user who accepts it would, so that the creations run without a
// screen. The template window alone returns 0, for nothing chosen.
struct AcceptAll : FinSwiftWindows {
    int createED503(cUFEBC&, Ed503Composition& c) override { return c.mCreate(); }
    int editMTRecord(cUFEBC&, tqSWIFTContainer&, int) override { return 1; }
    int selectMTTemplate(cUFEBC&, const std::function<std::vector<MtTemplateFile>()>&,
                         const std::function<bool(const MtTemplateFile&)>&) override {
        return 0;
    }
    int templateForm(cUFEBC&, bool, int32_t&, int64_t&) override { return 1; }
    int createED540(cUFEBC&, gED540&) override { return 1; }
    int createED542(cUFEBC&, gED542& r) override {
        // Stands for a user who changes the code and leaves an old reference behind. The message
        // handed over must carry the type for code 3 and no EDRefID.
        r.REPEATRECEPTINQCODE = "3";
        r.GEDREFID.EDNO = 99; // cleared for code 3
        return 1;
    }
};

TEST(FinSwiftRequests, CreationsHandOverAndRefuseWithoutADayOrBook) {
    Cosmos c;
    test::ScriptedUi ui;
    ui.allowAll();
    AcceptAll w;
    // Both bind and setEdHandOver return what was installed before. The two are put back at the
    // end, because w is a local object and the bindings outlive this test.
    FinSwiftWindows* before = FinSwiftWindows::bind(&w);
    EdHandOverFn hand = setEdHandOver(&Handed::take);
    EXPECT_NE(edRegistry().create(c.u, "ED542"), 0);
    EXPECT_EQ(Handed::type, "ED542");
    EXPECT_NE(Handed::text.find("EDTypeNo=\"0503\""), std::string::npos);
    EXPECT_EQ(Handed::text.find("EDRefID"), std::string::npos);
    EXPECT_NE(edRegistry().create(c.u, "ED540"), 0);
    EXPECT_EQ(Handed::type, "ED540");
    // Without the SWIFT BIC book the box names the window it keeps from opening.
    ui.clear();
    // The day is loaded here, so the empty book is the only reason to refuse. Below, the date is
    // zeroed, and the missing day is then reported for the ED503 although the book is still empty.
    EXPECT_EQ(edRegistry().create(c.u, "ED503"), 0);
    EXPECT_TRUE(said(ui, "Создание ED503: Справочник УИС - SWIFT BIC пуст")) << ui.transcript();
    c.u.LDATE = 0;
    ui.clear();
    EXPECT_EQ(edRegistry().create(c.u, "ED540"), 0);
    EXPECT_EQ(edRegistry().create(c.u, "ED503"), 0);
    EXPECT_TRUE(said(ui, "Создание ED503: День не загружен")) << ui.transcript();
    setEdHandOver(hand);
    FinSwiftWindows::bind(before);
}

TEST(FinSwiftTool, AnEd503Of4096ByteMtLeavesWholeAndAnOversizedOneIsRefused) {
    test::TempDir dir;
    test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nBIC=044525000\r\n");
    const std::string mt = mtOfSize(4096);
    test::writeFile(dir / "m.txt", mt);
    auto r = test::tqtool({"ufebs-create", "ED503", "--ini", (dir / "zn_UFEBC.ini").string(),
                           "--date", "2019-03-05", "--mt", (dir / "m.txt").string(), "--set",
                           "SenderSWIFTBIC=YYYYRUMMXXX", "--set", "ActualReceiver=4525000000",
                           "--set", "ReceiverSWIFTBIC=XXXXRUMMXXX"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(xmllint(r.out), "");
    test::writeFile(dir / "ed503.xml", r.out);
    // The quantity attribute, the number of containers found and 1 are compared in one chain, so
    // all three must agree. The type is not given on the command line; MT103 has to come from I103
    // in the text's block 2.
    const auto py =
        test::run({"/usr/bin/python3", "-c",
                   "import sys,base64,xml.etree.ElementTree as E\n"
                   "r=E.parse(sys.argv[1]).getroot()\n"
                   "n='{urn:cbr-ru:ed:v2.0}'\n"
                   "c=r.findall(n+'SWIFTContainer')\n"
                   "assert r.get('SWIFTContainerQuantity')==str(len(c))==\"1\"\n"
                   "assert c[0].get('FormatType')=='MT103'\n"
                   "sys.stdout.buffer.write(base64.b64decode(c[0].find(n+'SWIFTDocument').text))\n",
                   (dir / "ed503.xml").string()});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    // Compared as bytes: the text passed through a file, the tool, Base64 and XML and must equal
    // the input in all 4096.
    EXPECT_EQ(py.out, mt);
    test::writeFile(dir / "big.txt", std::string(Ed503Composition::kMtTextMax, 'A'));
    r = test::tqtool({"ufebs-create", "ED503", "--ini", (dir / "zn_UFEBC.ini").string(), "--date",
                      "2019-03-05", "--mt", (dir / "big.txt").string()});
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
} // namespace tq
