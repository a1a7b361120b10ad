// Damage is never a success: a packet whose parse was cut, which holds a packet, whose header
// disagrees with its messages or whose messages hold values not of their kind is refused
// whole, by the reader, the tools and the day load alike; a message read with such a value is
// never taken in.
#include "common/xml.h"
#include "platform/codepage.h"
#include "shell/program.h"
#include "support/address_limit.h"
#include "support/test_env.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/packet_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq {
namespace {

struct PacketDamageRegistered {
    PacketDamageRegistered() { assembleUfebsTypes(); }
};
const PacketDamageRegistered packetDamageRegistered;

// A payment order to the sample bank (BIC 044525999) of 2026-03-05, CP1251.
std::string ed101(const std::string& no, const std::string& sum = "1000",
                  const std::string& date = "2026-03-05", const std::string& priority = "5",
                  const std::string& close = "ED101") {
    return "<ED101 EDNo=\"" + no + "\" EDDate=\"" + date +
           "\" EDAuthor=\"4583001999\" ChargeOffDate=\"2026-03-05\" ReceiptDate=\"2026-03-05\" "
           "Priority=\"" +
           priority + "\" Sum=\"" + sum +
           "\" TransKind=\"01\" PaytKind=\"1\" SystemCode=\"02\"><AccDoc AccDocNo=\"" + no +
           "\" AccDocDate=\"2026-03-05\"/><Payer PersonalAcc=\"40702810000000000001\" "
           "INN=\"7700000001\"><Name>ООО Ромашка</Name><Bank BIC=\"044525000\" "
           "CorrespAcc=\"30101810000000000000\"/></Payer><Payee "
           "PersonalAcc=\"40702810900000000002\" INN=\"7700000002\"><Name>АО Лютик</Name>"
           "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payee>"
           "<Purpose>Оплата</Purpose></" +
           close + ">";
}

// A payment packet; `head` holds the attributes after the key (EDQuantity, Sum ...).
std::string packetDamagePacket(const std::vector<std::string>& items, const std::string& head,
                               const std::string& no = "100") {
    std::string x = "<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + no +
                    "\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" EDReceiver=\"4525999000\"" +
                    head + " SystemCode=\"02\">";
    for (const std::string& i : items)
        x += i;
    return x + "</PacketEPD>";
}

std::string doc(const std::string& body, const std::string& encoding = "windows-1251") {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n" + body + "\r\n";
}

const std::string kGood =
    doc(packetDamagePacket({ed101("1"), ed101("2", "2000")}, " EDQuantity=\"2\" Sum=\"3000\""));

struct Damaged {
    const char* what;
    std::string text;
    const char* error; // a part of the refusal's log line (CP1251)
};

std::vector<Damaged> damagedPackets() {
    return {
        {"cut inside a payment's Sum", kGood.substr(0, kGood.find("Sum=\"2000") + 6), "поврежден"},
        {"root never closes", kGood.substr(0, kGood.find("</PacketEPD>")), "поврежден"},
        {"packet inside a packet",
         doc(packetDamagePacket(
             {packetDamagePacket({ed101("1")}, " EDQuantity=\"1\" Sum=\"1000\"", "101")},
             " EDQuantity=\"1\" Sum=\"1000\"")),
         "вложенный пакет PacketEPD"},
        {"EDQuantity against the messages",
         doc(packetDamagePacket({ed101("1")}, " EDQuantity=\"1000000000\" Sum=\"1000\"")),
         "EDQuantity=1000000000, а в пакете ЭД: 1"},
        {"Sum against the payments",
         doc(packetDamagePacket({ed101("1"), ed101("2")}, " EDQuantity=\"2\" Sum=\"5000\"")),
         "Sum=5000, а сумма ЭПД пакета 2000"},
        {"payment without a number", doc(packetDamagePacket({ed101("")}, " EDQuantity=\"1\"")),
         "ED101 без EDNo"},
        {"payment sum not a number",
         doc(packetDamagePacket({ed101("1", "1e308")}, " EDQuantity=\"1\"")),
         "неверные значения в ED101"},
        {"header EDNo beyond 32 bits",
         doc(packetDamagePacket({ed101("1")}, " EDQuantity=\"1\"", "4294967297")),
         "EDNo=\"4294967297\""},
        {"header Sum negative",
         doc(packetDamagePacket({ed101("1")}, " EDQuantity=\"1\" Sum=\"-1000\"")), "Sum=\"-1000\""},
    };
}

std::string logText(const cUFEBC& u) {
    std::string s;
    for (const tqUfebsLog& l : *u.PQTRACE)
        if (l.ERROR != 0)
            s += l.SZDESC.str() + "\n";
    return s;
}

TEST(PacketDamage, TheReaderRefusesADamagedPacketWhole) {
    for (const Damaged& c : damagedPackets()) {
        SCOPED_TRACE(c.what);
        cUFEBC u;
        u.mInit();
        tqXML q;
        u.PCXML->mBuff2XML(q, "R", c.text, "f.xml");
        std::size_t pos = q.find("PacketEPD");
        ASSERT_NE(pos, 0u);
        gPacket g;
        std::vector<tqED1__> payments;
        std::vector<tqED2> others;
        EXPECT_EQ(PacketReader(u).read("PacketEPD", g, 0, payments, others, pos, q), -3);
        EXPECT_TRUE(payments.empty());
        EXPECT_EQ(g.EDNO, 0);
        // pos stands on the packet's last entry: nothing of it is read again.
        EXPECT_EQ(pos, std::max(q.subtreeEnd(q.find("PacketEPD")), q.find("PacketEPD")));
        EXPECT_NE(logText(u).find(c.error), std::string::npos) << logText(u);
        // The search of a file finds no packet in it either.
        payments.clear();
        EXPECT_EQ(PacketReader(u).mXML_GetPacketEDs(g, others, payments, q), 0);
        EXPECT_TRUE(payments.empty());
        u.PCXML->mFreeQueue(q);
    }
}

// Both tools fail each damaged packet and hand out none of its payments.
TEST(PacketDamage, TheToolsFailADamagedPacket) {
    test::TempDir dir;
    for (const Damaged& c : damagedPackets()) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "p.xml";
        test::writeFile(file, c.text);
        const auto packetDamagePacket = test::tqtool({"ufebs-packet", file.string()});
        EXPECT_NE(packetDamagePacket.exitCode, 0);
        EXPECT_EQ(packetDamagePacket.out.find("payment\t"), std::string::npos)
            << packetDamagePacket.out;
        EXPECT_FALSE(packetDamagePacket.err.empty());
        const auto parse = test::tqtool({"ufebs-parse", file.string()});
        EXPECT_NE(parse.exitCode, 0) << parse.out;
    }
    const auto file = dir / "good.xml";
    test::writeFile(file, kGood);
    const auto good = test::tqtool({"ufebs-packet", file.string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("payment\tED101\t2\t2026-03-05\t4583001999\t2000\n"), std::string::npos)
        << good.out;
    EXPECT_EQ(test::tqtool({"ufebs-parse", file.string()}).exitCode, 0);
}

// A packet with more messages than a load can hold is refused before any of them is read: a
// 150,000-message packet costs well under 1 GB and fails with the limit named. (A file beyond
// the day's size limit is refused before it is read at all.)
TEST(PacketDamage, APacketTooLargeIsRefusedEarly) {
    std::string items;
    for (std::size_t i = 0; i <= PacketReader::kMaxPacketMessages; ++i)
        items += "<ED101 EDNo=\"" + std::to_string(i + 1) + "\"/>";
    cUFEBC u;
    u.mInit();
    tqXML q;
    u.PCXML->mBuff2XML(q, "R", doc(packetDamagePacket({items}, "")), "f.xml");
    std::size_t pos = q.find("PacketEPD");
    gPacket g;
    std::vector<tqED1__> payments;
    std::vector<tqED2> others;
    EXPECT_EQ(PacketReader(u).read("PacketEPD", g, 0, payments, others, pos, q), -3);
    EXPECT_NE(
        logText(u).find("допускается не более " + std::to_string(PacketReader::kMaxPacketMessages)),
        std::string::npos)
        << logText(u);
    u.PCXML->mFreeQueue(q);

    // Through the tool, under 1 GB: 150,000 messages in a file below the day's size limit.
    items.clear();
    for (std::size_t i = 0; i < 150000; ++i)
        items += "<ED101 EDNo=\"" + std::to_string(i + 1) + "\"/>";
    test::TempDir dir;
    test::writeFile(dir / "big.xml", doc(packetDamagePacket({items}, "")));
    const auto r =
        test::run({"/bin/sh", "-c",
                   test::addressLimit(1048576) + "exec \"$0\" ufebs-packet \"$1\"",
                   test::tqtoolPath(), (dir / "big.xml").string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(cp1251ToUtf8("в пакете 150000 ЭД")), std::string::npos) << r.err;
}

// An instruction or a comment between a packet's messages takes none of them; a packet without
// the count or the sum its schema requires is refused whole.
TEST(PacketDamage, SoundPacketsStillRead) {
    const std::string both = " EDQuantity=\"2\" Sum=\"3000\"";
    const std::string cases[] = {
        kGood,
        doc(packetDamagePacket({ed101("1"), "<?pi x?>", ed101("2", "2000")}, both)),
        doc(packetDamagePacket({ed101("1"), "<!-- c -->", ed101("2", "2000")}, both)),
    };
    test::TempDir dir;
    for (const char* head : {" EDQuantity=\"2\"", " Sum=\"3000\"", ""}) {
        SCOPED_TRACE(head);
        const auto file = dir / "p.xml";
        test::writeFile(file, doc(packetDamagePacket({ed101("1"), ed101("2", "2000")}, head)));
        const auto r = test::tqtool({"ufebs-packet", file.string()});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(cp1251ToUtf8("обязательного по схеме")), std::string::npos) << r.err;
    }
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 200));
        const auto file = dir / "p.xml";
        test::writeFile(file, text);
        const auto r = test::tqtool({"ufebs-packet", file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("payment\tED101\t1\t"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("payment\tED101\t2\t"), std::string::npos) << r.out;
        // xmldump shows the second payment where the parse put it: beside the first.
        const auto dump = test::tqtool({"xmldump", file.string()});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_NE(dump.out.find("4\t1\t\tED101\t"), dump.out.rfind("4\t1\t\tED101\t")) << dump.out;
    }
}

struct BadMessage {
    const char* what;
    std::string bytes;
    const char* field; // named by an error line
};

// The UTF-8 bytes of a CP1251 text.
std::string u8of(const std::string& cp1251) {
    return cp1251ToUtf8(cp1251);
}

// `text` with its first `from` made `to`.
std::string with(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::vector<BadMessage> badMessages() {
    const std::string one = doc(ed101("13"));
    const std::string author = "EDAuthor=\"4583001999\"";
    std::string foreign = doc(ed101("11"), "utf-8");
    foreign = u8of(foreign.substr(0, foreign.find("Ромашка"))) + "\xFF\xFE" +
              u8of(foreign.substr(foreign.find("Ромашка") + 7));
    return {
        {"Sum beyond 64 bits", doc(ed101("2", "99999999999999999999")), "Sum"},
        {"Sum 1e308", doc(ed101("3", "1e308")), "Sum"},
        {"negative Sum", doc(ed101("4", "-1000")), "Sum"},
        {"EDNo beyond 32 bits", doc(ed101("4294967297")), "EDNo"},
        {"30 February", doc(ed101("6", "1000", "2026-02-30")), "EDDate"},
        {"ED102 closing ED101", doc(ed101("7", "1000", "2026-03-05", "5", "ED102")), "ED102"},
        {"Priority not a number", doc(ed101("8", "1000", "2026-03-05", "<5>")), "Priority"},
        {"bytes foreign to UTF-8", foreign, "utf-8"},
        {"UTF-8 mark and windows-1251", "\xEF\xBB\xBF" + u8of(doc(ed101("12"))), "windows-1251"},
        // Identifiers are what they claim: a UIS ten digits, a BIC nine, an account twenty, an
        // EDNo a number of up to nine digits; nothing is cut to fit.
        {"EDAuthor with a tab reference", with(one, author, "EDAuthor=\"45830&#9;1999\""),
         "EDAuthor"},
        {"EDAuthor with letters", with(one, author, "EDAuthor=\"45830A1999\""), "EDAuthor"},
        {"EDAuthor of 20 digits", with(one, author, "EDAuthor=\"45830019994583001999\""),
         "EDAuthor"},
        {"EDReceiver with a vertical tab reference",
         with(one, author, author + " EDReceiver=\"4525&#11;999000\""), "&#11;"},
        {"negative EDNo", doc(ed101("-13")), "EDNo"},
        {"EDNo of ten digits", doc(ed101("1234567890")), "EDNo"},
        {"BIC of letters", with(one, "BIC=\"044525000\"", "BIC=\"04452500O\""), "BIC"},
        {"account of 19 digits",
         with(one, "PersonalAcc=\"40702810000000000001\"", "PersonalAcc=\"4070281000000000001\""),
         "PersonalAcc"},
        {"negative priority", doc(ed101("14", "1000", "2026-03-05", "-5")), "Priority"},
        // What the XML does not say once and plainly.
        {"NUL inside the BIC",
         with(one, "BIC=\"044525000\"",
              std::string("BIC=\"0445\0"
                          "25000\"",
                          16)),
         "символ 0"},
        {"raw vertical tab in Purpose", with(one, "Оплата", "Оп\x0Bлата"), "символ 11"},
        {"the Sum twice", with(one, "Sum=\"1000\"", "Sum=\"1000\" Sum=\"9000\""), "Sum"},
        {"two Purpose elements",
         with(one, "<Purpose>Оплата</Purpose>", "<Purpose>Оплата</Purpose><Purpose>Иное</Purpose>"),
         "Purpose"},
        {"two Payer blocks",
         with(one, "<Payee ", "<Payer><Name>X</Name><Bank BIC=\"044525000\"/></Payer><Payee "),
         "Payer"},
        {"unknown encoding", doc(ed101("15"), "x-nonsense"), "x-nonsense"},
    };
}

// Each damaged value is an error line naming it, and the tool fails the message.
TEST(MessageDamage, ValuesNotOfTheirKindFailTheMessage) {
    test::TempDir dir;
    for (const BadMessage& c : badMessages()) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "m.xml";
        test::writeFile(file, c.bytes);
        const auto r = test::tqtool({"ufebs-parse", file.string()});
        EXPECT_NE(r.exitCode, 0) << r.out;
        const std::size_t errors = r.out.find("-- errors\n");
        ASSERT_NE(errors, std::string::npos) << r.out;
        EXPECT_NE(r.out.find(u8of(c.field), errors), std::string::npos) << r.out;
    }
    test::writeFile(dir / "ok.xml", doc(ed101("1")));
    EXPECT_EQ(test::tqtool({"ufebs-parse", (dir / "ok.xml").string()}).exitCode, 0);
}

// A code of a closed list read as any other value: the debit and credit sign of a statement
// entry and of a confirmation is 1 or 2, and any other figure fails the message naming "DC".
TEST(MessageDamage, ADebitCreditSignOutsideItsListFailsTheMessage) {
    const std::string ns = "urn:cbr-ru:ed:v2.0";
    auto ed211 = [&](const std::string& dc) {
        return doc("<ED211 xmlns=\"" + ns +
                   "\" EDNo=\"5\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                   "EDReceiver=\"4525999000\" AbstractKind=\"0\" InquirySession=\"1\" "
                   "Acc=\"30101810400000000999\" BIC=\"044525999\" EndTime=\"18:00:00\" "
                   "EnterBal=\"0\" DebetSum=\"0\" CreditSum=\"150000\" OutBal=\"150000\" "
                   "AbstractDate=\"2026-03-05\">"
                   "<TransInfo AccDocNo=\"7\" AccDocDate=\"2026-03-05\" BICCorr=\"044525000\" "
                   "DC=\"" + dc + "\" Sum=\"150000\" TransKind=\"01\" TurnoverKind=\"1\" "
                   "PayerPersonalAcc=\"40702810000000000001\"><EDRefID EDNo=\"1\" "
                   "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/></TransInfo></ED211>");
    };
    auto ed206 = [&](const std::string& dc) {
        return doc("<ED206 xmlns=\"" + ns +
                   "\" EDNo=\"6\" EDDate=\"2026-03-05\" EDAuthor=\"4583001999\" "
                   "EDReceiver=\"4525999000\" Acc=\"30101810400000000999\" Sum=\"150000\" "
                   "DC=\"" + dc + "\" BICCorr=\"044525000\" TransDate=\"2026-03-05\" "
                   "TransTime=\"09:00:00\"><AccDoc AccDocNo=\"7\" AccDocDate=\"2026-03-05\"/>"
                   "<EDRefID EDNo=\"7\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\"/></ED206>");
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    };
    const std::vector<Case> cases = {
        {"ED211 debit", ed211("1"), true},   {"ED211 credit", ed211("2"), true},
        {"ED211 DC 7", ed211("7"), false},   {"ED211 DC 0", ed211("0"), false},
        {"ED211 DC 12", ed211("12"), false}, {"ED211 DC empty", ed211(""), false},
        {"ED206 debit", ed206("1"), true},   {"ED206 DC 3", ed206("3"), false},
        {"ED206 DC 01", ed206("01"), false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "m.xml";
        test::writeFile(file, c.bytes);
        const auto r = test::tqtool({"ufebs-parse", file.string()});
        if (c.read) {
            EXPECT_EQ(r.exitCode, 0) << r.out;
            continue;
        }
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find(u8of("Неверное значение \"DC\"")), std::string::npos) << r.out;
    }
}

// A message read with a damaged value is marked, and no loader takes it in.
TEST(MessageDamage, ADamagedMessageIsNeverLoaded) {
    cUFEBC u;
    u.mInit();
    tqXML q;
    u.PCXML->mBuff2XML(q, "R", doc(ed101("6", "1000", "2026-02-30")), "f.xml");
    std::size_t pos = q.find("ED101");
    EdAny a = edRegistry().make("ED101");
    EXPECT_EQ(edRegistry().read(u, a, q, pos, 0), kEdBadValue);
    EXPECT_TRUE(a.damaged);
    EXPECT_EQ(edRegistry().load(u, a, 0, 1), kEdBadValue);
    EXPECT_EQ(u.PQED1__->records(), 0u);
    EXPECT_NE(logText(u).find("ED101 EDNo=6"), std::string::npos) << logText(u);
    u.PCXML->mFreeQueue(q);
}

// The day load: the damaged packets and messages leave nothing in the day, the sound packet
// with an instruction between its payments gives both, and a sound single payment is taken.
TEST(MessageDamage, TheDayTakesNothingDamaged) {
    test::TempDir dir;
    const auto folder = dir / "vp2603" / "05";
    std::filesystem::create_directories(folder);
    int n = 0;
    auto put = [&](const std::string& bytes) {
        test::writeFile(folder / ("F" + std::to_string(++n) + ".xml"), bytes);
    };
    for (const Damaged& c : damagedPackets())
        put(c.text);
    for (const BadMessage& c : badMessages())
        put(c.bytes);
    put(doc(packetDamagePacket({ed101("21"), "<?pi x?>", ed101("22", "2000")},
                               " EDQuantity=\"2\" Sum=\"3000\"", "200")));
    put(doc(ed101("23")));
    test::writeFile(dir / "zn_UFEBC.ini", "[UFEBC]\r\nPathMask=" + dir.str() +
                                              "/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n");
    const auto r = test::tqtool({"day-load", "--ini", (dir / "zn_UFEBC.ini").string(), "--date",
                                 "2026-03-05", "--dump", "log"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("packets\t1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("payments\t3\n"), std::string::npos) << r.out;
    // The day log names the field that refused a message (a participant code of ten digits).
    EXPECT_NE(r.out.find(u8of("атрибут EDAuthor")), std::string::npos) << r.out;
}

} // namespace
} // namespace tq
