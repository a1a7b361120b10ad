// The packet writers of the four kinds: the files xmllint reads, their headers and reference
// children, the items each kind carries, and the refusals that leave the target as it was.
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_rows.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/ed1xx.h"
#include "ufebs/payments/packet_epd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tq {
namespace {

const std::string kPacketsData = tq::test::sourceDir() + "/tests/data/ufebs/";

// A small message of the information family, standing in for the service and cash types the
// packets carry (their own records come with their libraries).
struct gTestInfo {
    // The rows in testTable describe these fields one by one; a new field is not read or written
    // until it has a row there.
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<64> NOTE;
};

// Builds the table of a name on first use and returns the same one afterwards. The tables live in
// a static std::map, whose elements do not move when others are added, so a returned reference
// stays valid while further types are registered.
const EdTable& testTable(const char* name) {
    static std::map<std::string, EdTable> tables;
    auto it = tables.find(name);
    if (it == tables.end())
        it = tables
                 .emplace(name,
                          edTable<gTestInfo>(name,
                                             {
                                                 ED_ROW(gTestInfo, EDNO, "EDNo", Whole).F(),
                                                 ED_ROW(gTestInfo, EDDATE, "EDDate", Date).F(),
                                                 ED_ROW(gTestInfo, EDAUTHOR, "EDAuthor", Text).F(),
                                                 ED_ROW(gTestInfo, NOTE, "Note", Text).elem(),
                                             }))
                 .first;
    return it->second;
}

// Registers a type whose record is gTestInfo, whatever the name. The write hook is replaced by one
// that passes the table to edWriteMessage and answers 0 for success.
void registerTestType(const char* name, int number) {
    const EdTable& table = testTable(name);
    EdType t = edTypeOf<gTestInfo>(name, number, table);
    // The lambda outlives this function but captures the table by reference. That holds because
    // the reference leads to the static map's element and not to a local object.
    t.write = [&table](cUFEBC& u, const void* rec, std::string& out, int level) {
        edWriteMessage(u, table, rec, out, level);
        return 0;
    };
    edRegistry().add(std::move(t));
}

// The record is untyped inside EdAny, so the cast is right only for names that went through
// registerTestType. With a payment type such as ED101 it would write over a different layout.
EdAny testItem(const char* name, int32_t no, const char* note) {
    EdAny a = edRegistry().make(name);
    auto* r = static_cast<gTestInfo*>(a.rec.get());
    r->EDNO = no;
    r->EDDATE = dateFromYmd(2024, 3, 15);
    r->EDAUTHOR = "4525225000";
    r->NOTE = note;
    return a;
}

class Packets : public ::testing::Test {
protected:
    void SetUp() override {
        registerUfebsPayments();
        // SetUp runs before each test of the fixture, so these names are added to the shared
        // registry repeatedly.
        for (auto [name, no] : {std::pair{"ED240", 240},
                                {"ED214", 214},
                                {"ED462", 462},
                                {"ED463", 463},
                                {"ED464", 464}})
            registerTestType(name, no);
        u.mInit();
        // The packet writer is given a pointer to u, which therefore has to outlive it.
        packet.mInit(&u);
        // Number, date and author appear literally in the expected headers below; changing them
        // here means changing those strings too.
        head.EDNO = 600;
        head.EDDATE = dateFromYmd(2024, 3, 15);
        head.EDAUTHOR = "4525225000";
    }

    // The message of a fixture file, read through the registry as type `as` (an ED103 file
    // read as an ED113 gives the record an ED113 item holds).
    EdAny fixture(const char* file, const char* as) {
        // The record is made as the type named by the second argument but filled by the reader of
        // the type named by the file. This works only for types that share one record layout.
        const std::string text = test::readFile(kPacketsData + file);
        tqXML q;
        u.PCXML->mBuff2XML(q, "root", text, file);
        // Entries are counted from 1. The loop passes over whatever precedes the first element,
        // such as the XML declaration; if there is no element, pos ends one past the last entry.
        std::size_t pos = 1;
        while (pos <= q.records() && q.kind(pos) != XmlKind::Element)
            ++pos;
        EdAny a = edRegistry().make(as);
        // The first five characters of the file name are the type: "ED103.xml" gives the ED103
        // reader.
        const EdType* reader = edRegistry().find(std::string_view(file, 5));
        EXPECT_EQ(reader->read(u, a.rec.get(), q, pos, 1), 0) << file;
        return a;
    }

    // xmllint's answer to an XPath expression on a file (UTF-8), without the last line end.
    static std::string xpath(const std::string& file, const std::string& expr) {
        // xmllint exits with an error when an expression selects no node. The expressions used
        // here are wrapped in count(), string(), local-name() or namespace-uri(), which give an
        // answer even when nothing matches.
        auto r = test::run({"xmllint", "--xpath", expr, file});
        EXPECT_EQ(r.exitCode, 0) << expr << "\n" << r.err;
        // The line end is removed only if there is one, so the result does not depend on whether
        // xmllint prints it.
        if (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }

    // Declared before packet, which holds a pointer to it, and so destroyed after it.
    cUFEBC u;
    cEDPacket packet;
    gPacket head;
    test::TempDir dir;
};

TEST_F(Packets, EveryKindIsAValidFileWithItsHeaderAndItems) {
    if (!test::haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    test::ScriptedUi ui;
    // A foreign namespace, to show that the writer puts its own into the file and into head.
    head.XMLNS = "urn:something:else";
    head.EDCREATIONTIME = clockFromHms(10, 20, 30);
    // Both references are filled for every kind, and the kind decides which is written: PacketESID
    // takes the packet reference, PacketCash the message reference, PacketEID and PacketEPD
    // neither.
    head.GINITIALPACKETED = {77, dateFromYmd(2024, 3, 14), "4525000000"};
    head.GINITIALED = {88, dateFromYmd(2024, 3, 13), "4525000001"};
    // Quantity, creation time and system code are set once for all kinds as well, and the checks
    // show which attributes each kind leaves out.
    head.EDQUANTITY = 2;
    head.SYSTEMCODE = "01";

    // One packet to write and what must be found in it. The payments list is used by PacketCash
    // alone.
    struct Case {
        const char* kind;
        std::vector<EdAny> items, payments;
        // XPath expression = expected answer.
        std::vector<std::pair<std::string, std::string>> checks;
    };
    // The child counts include the reference element: PacketESID has 1 reference + 2 items = 3.
    // PacketCash has 1 reference + 1 payment + 2 items = 4, because of its two payments only the
    // ED101 is written; the ED103 is passed over without a refusal. The payment also stands before
    // the items, although it comes from the second list.
    const std::vector<Case> cases = {
        {"PacketESID",
         {testItem("ED240", 599, "PacketEID"), testItem("ED240", 598, "PacketCash & <Ко>")},
         {},
         {{"count(/*/*)", "3"},
          {"string(/*/@EDQuantity)", "2"},
          {"string(/*/@EDCreationTime)", "10:20:30"},
          {"count(/*/@Sum | /*/@SystemCode)", "0"},
          {"local-name(/*/*[1])", "InitialPacketED"},
          {"string(/*/*[1]/@EDNo)", "77"},
          {"string(/*/*[1]/@EDDate)", "2024-03-14"},
          {"string(/*/*[3]/*[local-name()='Note'])", cp1251ToUtf8("PacketCash & <Ко>")}}},
        {"PacketEID",
         {fixture("ED103.xml", "ED113"), fixture("ED104.xml", "ED114"), testItem("ED214", 5, "")},
         {},
         {{"count(/*/*)", "3"},
          {"local-name(/*/*[1])", "ED113"},
          {"local-name(/*/*[2])", "ED114"},
          {"local-name(/*/*[3])", "ED214"},
          {"count(//*[local-name()='InitialPacketED'])", "0"},
          {"string(/*/*[1]/@Sum)", "120000"}}},
        {"PacketCash",
         {testItem("ED462", 3, "касса"), testItem("ED464", 4, "")},
         {fixture("ED103.xml", "ED103"), fixture("ED101.xml", "ED101")},
         {{"count(/*/*)", "4"},
          {"local-name(/*/*[1])", "InitialED"},
          {"string(/*/*[1]/@EDAuthor)", "4525000001"},
          {"local-name(/*/*[2])", "ED101"},
          {"local-name(/*/*[3])", "ED462"},
          {"local-name(/*/*[4])", "ED464"},
          {"count(/*/@EDQuantity | /*/@EDCreationTime)", "0"}}},
        {"PacketEPD",
         {fixture("ED101.xml", "ED101"), fixture("ED108.xml", "ED108")},
         {},
         {{"count(/*/*)", "2"}, {"string(/*/@SystemCode)", "01"}, {"string(/*/@Sum)", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string path = (dir / (std::string(c.kind) + ".xml")).string();
        const std::string k = c.kind;
        int ok = k == "PacketESID"   ? packet.mPacketESID_2_XML(path, head, c.items)
                 : k == "PacketEID"  ? packet.mPacketEID_2_XML(path, head, c.items)
                 : k == "PacketCash" ? packet.mPacketCash_2_XML(path, head, c.items, c.payments)
                                     : packet.mPacketEPD_2_XML(path, head, c.items);
        // Fatal, since the rest of the body reads the file this call should have made.
        ASSERT_EQ(ok, 1) << ui.transcript();
        EXPECT_EQ(head.XMLNS.view(), "urn:cbr-ru:ed:v2.0");
        const std::string bytes = test::readFile(path);
        // rfind with position 0 finds the text only at the very start of the file, so this fixes
        // the declaration, the attribute order and the line end between them.
        EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<" + k +
                                  " xmlns=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"4525225000\" "
                                  "EDDate=\"2024-03-15\" EDNo=\"600\"",
                              0),
                  0u)
            << bytes.substr(0, 200);
        EXPECT_TRUE(bytes.ends_with("\r\n</" + k + ">\r\n"));
        // Looks at the byte before each line feed. Index i - 1 exists because the file is already
        // known to begin with the declaration.
        for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            ASSERT_EQ(bytes[i - 1], '\r');
        auto lint = test::run({"xmllint", "--noout", path});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
        EXPECT_EQ(xpath(path, "namespace-uri(/*)"), "urn:cbr-ru:ed:v2.0");
        for (const auto& [expr, want] : c.checks)
            EXPECT_EQ(xpath(path, expr), want) << expr;
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();

    // An ED113 in a PacketEID is an ED103 under its own name: the same attributes and children.
    const std::string eid = test::readFile(dir / "PacketEID.xml");
    // Written at level 2, the depth an item has inside a packet, so that the indentation matches
    // too.
    std::string ed103;
    edRegistry().write(u, fixture("ED103.xml", "ED103"), ed103, 2);
    // The cut runs from the indented start tag through the end tag. The 10 added to e is the
    // length of the end tag, 8 characters, plus CR LF.
    const std::size_t b = eid.find("  <ED113 "), e = eid.find("</ED113>\r\n");
    ASSERT_NE(e, std::string::npos);
    std::string ed113 = eid.substr(b, e + 10 - b);
    // The first occurrence of the name is in the start tag and the last in the end tag. Once both
    // are renamed, the two texts must be equal byte for byte.
    ed113.replace(ed113.find("ED113"), 5, "ED103");
    ed113.replace(ed113.rfind("ED113"), 5, "ED103");
    EXPECT_EQ(ed113, ed103);
}

TEST_F(Packets, EmptyListsAndReferencesLeftOut) {
    // No items, no reference (its EDNo or EDDate is zero): declaration, start tag, end tag.
    head.GINITIALPACKETED = {0, dateFromYmd(2024, 3, 14), "1"};
    // The packet reference lacks its number and this one its date. Either gap alone is enough to
    // leave the element out.
    head.GINITIALED = {5, 0, "1"};
    const std::string path = (dir / "p.xml").string();
    const std::string start = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    // PacketESID writes EDQuantity even when it is 0, while the unset creation time is left out.
    ASSERT_EQ(packet.mPacketESID_2_XML(path, head, {}), 1);
    EXPECT_EQ(test::readFile(path),
              start + "<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"4525225000\" "
                      "EDDate=\"2024-03-15\" EDNo=\"600\" EDQuantity=\"0\">\r\n</PacketESID>\r\n");
    // PacketCash has no quantity attribute at all, so its start tag ends after the number.
    ASSERT_EQ(packet.mPacketCash_2_XML(path, head, {}, {}), 1);
    EXPECT_EQ(test::readFile(path),
              start + "<PacketCash xmlns=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"4525225000\" "
                      "EDDate=\"2024-03-15\" EDNo=\"600\">\r\n</PacketCash>\r\n");
    // With a receiver and a complete reference, both optional parts appear: EDReceiver closes the
    // attribute list, and InitialED is written with a separate end tag although it is empty.
    head.EDRECEIVER = "4583001999";
    head.GINITIALED.EDDATE = dateFromYmd(2024, 3, 1);
    ASSERT_EQ(packet.mPacketCash_2_XML(path, head, {}, {}), 1);
    EXPECT_EQ(test::readFile(path),
              start +
                  "<PacketCash xmlns=\"urn:cbr-ru:ed:v2.0\" EDAuthor=\"4525225000\" "
                  "EDDate=\"2024-03-15\" EDNo=\"600\" EDReceiver=\"4583001999\">\r\n"
                  "  <InitialED EDAuthor=\"1\" EDDate=\"2024-03-01\" EDNo=\"5\"></InitialED>\r\n"
                  "</PacketCash>\r\n");
}

TEST_F(Packets, AnItemTheKindDoesNotCarryStopsTheWriterAndKeepsTheOldFile) {
    const std::string path = (dir / "p.xml").string();
    struct Case {
        const char* kind;
        std::vector<EdAny> items;
        const char* text;
    };
    // The ESID and Cash lists start with an item their kind accepts, so the refusal comes on the
    // second item, after the writer has already dealt with one. The texts must match the writer's
    // messages letter for letter.
    const std::vector<Case> cases = {
        {"PacketESID",
         {testItem("ED240", 1, ""), testItem("ED214", 2, "")},
         "214 не обрабатывется - Пакет ESID некорректный!"},
        {"PacketEID",
         {edRegistry().make("ED103")},
         "103 не обрабатывется - Пакет EID некорректный!"},
        {"PacketCash",
         {testItem("ED462", 1, ""), testItem("ED463", 2, "")},
         "463 не обрабатывется - Пакет Cash некорректный!"},
        // A type the kind carries but that has no writer yet is refused the same way.
        {"PacketEPD", {edRegistry().make("ED110")}, "110 не обрабатывется - Пакет некорректный!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The target exists beforehand, so a writer that opened it directly would lose the old
        // content.
        test::writeFile(path, "old");
        // A new script for each case, so the box count below covers this case alone.
        test::ScriptedUi ui;
        ui.on("", "не обрабатывется", BtnOk);
        const std::string k = c.kind;
        // The Cash case also gets an ED103 in its payments, which that writer skips; the refusal
        // therefore comes from the ED463 item.
        const int ok = k == "PacketESID"   ? packet.mPacketESID_2_XML(path, head, c.items)
                       : k == "PacketEID"  ? packet.mPacketEID_2_XML(path, head, c.items)
                       : k == "PacketCash" ? packet.mPacketCash_2_XML(path, head, c.items,
                                                                      {edRegistry().make("ED103")})
                                           : packet.mPacketEPD_2_XML(path, head, c.items);
        EXPECT_EQ(ok, 0);
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        const std::string shown = ui.boxes()[0].text;
        // Compares what stands before the first colon, the part of the message that is the same
        // for all kinds.
        EXPECT_EQ(shown.substr(0, shown.find(':')), "Пакет не создан") << shown;
        const std::string detail = c.text; // the writer's own words, after the details
        // The minimum keeps the start position from wrapping below zero when the shown text is
        // shorter than the expected one. The comparison then fails normally instead of substr
        // throwing.
        EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), detail.size())), detail);
        EXPECT_EQ(test::readFile(path), "old");
        // Nothing is left behind in the folder but the target.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST_F(Packets, AFileThatCannotBeMadeIsReported) {
    test::ScriptedUi ui;
    ui.on("", "Ошибка создания", BtnOk);
    // The parent folders do not exist, so creation itself fails. With an empty item list no
    // refusal of an item can be the cause.
    EXPECT_EQ(packet.mPacketEID_2_XML((dir / "no/such/folder/p.xml").string(), head, {}), 0);
    EXPECT_EQ(ui.boxes().size(), 1u);
}

} // namespace
} // namespace tq
