// The DER reader: element positions against openssl asn1parse, renderings, hostile input.
#include "crypto/der/der.h"
#include "crypto/der/der_viewer.h"
#include "platform/codepage.h"
#include "platform/crypto/gost.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tq {
namespace {

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

Queue<QDER> decode(cDER& der, const std::string& b, std::string_view title = "") {
    Queue<QDER> tree;
    der.mDER2Queue(tree, title, reinterpret_cast<const uint8_t*>(b.data()), b.size());
    return tree;
}

TEST(DerReader, PositionsMatchOpensslAsn1parse) {
    test::TempDir dir;
    ASSERT_EQ(test::tqtool({"gost-keygen", dir.str()}).exitCode, 0);
    gost::Cert cert = gost::certFromBytes(test::readFile(dir / "cert.pem"));
    std::string der = gost::certToDer(cert.get());
    test::writeFile(dir / "c.der", der);
    auto ours = test::tqtool({"der-dump", (dir / "c.der").string()});
    ASSERT_EQ(ours.exitCode, 0);
    auto theirs =
        test::run({"openssl", "asn1parse", "-inform", "DER", "-in", (dir / "c.der").string()});
    ASSERT_EQ(theirs.exitCode, 0);
    // "offset:d=depth hl=header l=length" of every element, ours and openssl's; openssl
    // does not descend into BIT STRINGs, whose encapsulated elements we list as well.
    std::istringstream a(ours.out), b(theirs.out);
    std::string la, lb;
    std::vector<std::string> mine;
    while (std::getline(a, la)) {
        std::istringstream f(la);
        int off, depth, hl, len;
        f >> off >> depth >> hl >> len;
        mine.push_back(std::to_string(off) + ":d=" + std::to_string(depth) +
                       " hl=" + std::to_string(hl) + " l=" + std::to_string(len));
    }
    std::size_t matched = 0;
    while (std::getline(b, lb)) {
        std::string key = lb.substr(0, lb.find(" cons:") != std::string::npos ? lb.find(" cons:")
                                                                              : lb.find(" prim:"));
        std::string norm;
        for (char c : key)
            if (!(c == ' ' && (norm.empty() || norm.back() == ' ' || norm.back() == '=')))
                norm += c;
        std::erase(norm, ' ');
        bool found = false;
        for (auto m : mine) {
            std::erase(m, ' ');
            found = found || m == norm;
        }
        EXPECT_TRUE(found) << lb;
        matched += found;
    }
    EXPECT_GT(matched, 10u);
}

TEST(DerReader, RendersTheElementsAsDescribed) {
    cDER der;
    EXPECT_EQ(der.mInit(), 0);
    EXPECT_EQ(der.mInit(), 1);
    auto t = decode(der, bytes({0x30, 0x03, 0x02, 0x01, 0x05}), "Title");
    ASSERT_EQ(t.records(), 3u);
    EXPECT_EQ(t[2].STR, "Sequence");
    EXPECT_EQ(t[2].LLEVEL, 2);
    EXPECT_EQ(t[2].LSIZE, 3);
    EXPECT_EQ(t[3].SZDATA, "05");
    EXPECT_EQ(t[3].LPOS, 2);
    EXPECT_EQ(derText(t, 160000), "     0      0  Title: \r\n     0      3   Sequence: \r\n"
                                  "     2      1    Integer: 05\r\n");

    struct Case {
        std::string in;
        std::size_t entry;
        const char* str;
        const char* data;
    } cases[] = {
        // Two bytes of contents: the flags shifted right by the unused bits, all of them.
        {bytes({0x03, 0x02, 0x07, 0x80}), 1, "BitString, unused bits: 7", "1"},
        {bytes({0x03, 0x02, 0x08, 0xFF}), 1, "BitString, unused bits: 8", "0"},
        {bytes({0x06, 0x09, 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01}), 1,
         "ObjectIdentifier", "2.16.840.1.101.3.4.2.1"},
        {bytes({0x06, 0x01, 0x00}), 1, "ObjectIdentifier", "0.0"},
        {bytes({0x30, 0x09, 0x06, 0x03, 0x55, 0x1D, 0x0F, 0x03, 0x02, 0x05, 0xA0}), 3,
         "BitString, unused bits: 5", "Цифровая подпись, Шифрование ключей (A0)"},
        {bytes({0x04, 0x05, 0x30, 0x03, 0x02, 0x01, 0x01}), 1, "OctetString, encapsulates", ""},
        {bytes({0x04, 0x06, 0x30, 0x03, 0x02, 0x01, 0x01, 0x00}), 1, "OctetString",
         "30 03 02 01 01 00"},
        {bytes({0x17, 0x0D, '1', '9', '0', '1', '3', '1', '2', '3', '5', '9', '5', '9', 'Z'}), 1,
         "UTCTime", "31.01.2019 23:59:59"},
        {bytes({0x1E, 0x04, 0x04, 0x2F, 0x04, 0x30}), 1, "BMPString", "Яа"},
        {bytes({0x18, 0x01, 0x30}), 1, "Неизвестный тип 24", "30"},
        {bytes({0x42, 0x01, 0x07}), 1, "Integer", "07"},
    };
    for (const auto& c : cases) {
        auto tree = decode(der, c.in);
        ASSERT_GE(tree.records(), c.entry) << c.str;
        EXPECT_EQ(tree[c.entry].STR.str(), c.str);
        EXPECT_EQ(tree[c.entry].SZDATA.str(), c.data) << c.str;
    }
    auto ku = decode(der, bytes({0x06, 0x03, 0x55, 0x1D, 0x0F}));
    EXPECT_EQ(ku[1].SZDATA, "Использование ключа 2.5.29.15");
}

// No data to read: the box says so in Russian with the reader's own text, and the tree holds
// only its title row.
TEST(DerReader, NoBufferIsSaidAndLeavesTheTitleAlone) {
    test::ScriptedUi ui;
    UiPort* old = setUi(&ui);
    ui.on("Ошибка разбора DER", "Нет данных для разбора.||Подробности: ppbData = 0", BtnOk, 1);
    cDER der;
    Queue<QDER> tree;
    EXPECT_EQ(der.mDER2Queue(tree, "Сертификат", nullptr, 0), 0);
    setUi(old);
    ASSERT_EQ(tree.records(), 1u);
    EXPECT_EQ(tree[1].STR.view(), "Сертификат");
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// A file that cannot be read says which and why in Russian, the reader's own words after
// "Подробности:"; a silent read says nothing.
TEST(DerReader, AnUnreadableFileIsSaidInRussian) {
    test::TempDir dir;
    const std::string absent = (dir / "none.cer").string();
    test::ScriptedUi ui;
    ui.on("Файл не прочитан", "Файл " + absent + " не открыт.||Подробности: Error CreateFile " + absent,
          BtnOk, 1);
    ui.on("Файл не прочитан", "Файл " + dir.str() + " не открыт.||Подробности: Error CreateFile ",
          BtnOk, 1);
    std::string block = "old";
    EXPECT_FALSE(mReadAllFile(absent, block, false));
    EXPECT_TRUE(block.empty());
    EXPECT_FALSE(mReadAllFile(dir.str(), block, false)); // a folder is no file
    EXPECT_FALSE(mReadAllFile(absent, block, true));
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

TEST(DerReader, HostileInputStopsCleanly) {
    test::ScriptedUi ui;
    ui.allowAll();
    UiPort* old = setUi(&ui);
    cDER der;
    // 10,000 nested SEQUENCEs: refused at the depth limit, no stack overflow.
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += bytes({0x30, 0x80});
    auto t = decode(der, deep);
    EXPECT_LE(t.records(), 1u); // indefinite lengths are refused at once
    // 10,000 well-formed levels (built from the inside out).
    std::string nested;
    for (int i = 0; i < 10000; ++i) {
        std::size_t n = nested.size();
        std::string head =
            n < 128     ? bytes({static_cast<int>(n)})
            : n < 65536 ? bytes({0x82, static_cast<int>(n >> 8), static_cast<int>(n & 0xFF)})
                        : bytes({0x83, static_cast<int>(n >> 16), static_cast<int>((n >> 8) & 0xFF),
                                 static_cast<int>(n & 0xFF)});
        nested = bytes({0x30}) + head + nested;
    }
    t = decode(der, nested);
    EXPECT_GT(t.records(), 10u);
    EXPECT_LE(t.records(), static_cast<std::size_t>(DerReader::kMaxDepth));
    EXPECT_NE(ui.transcript().find(cp1251ToUtf8("вложенность")), std::string::npos);
    // A length that runs past the buffer, or past the element that holds it, ends the decode.
    EXPECT_EQ(decode(der, bytes({0x30, 0x05, 0x02, 0x09, 0x01})).records(), 0u);
    EXPECT_EQ(decode(der, bytes({0x30, 0x03, 0x02, 0x09, 0x01, 0, 0, 0, 0, 0, 0, 0})).records(),
              1u);
    // The indefinite form gives the length message.
    ui.clear();
    decode(der, bytes({0x30, 0x80, 0x00, 0x00}));
    EXPECT_NE(ui.transcript().find(cp1251ToUtf8("Неверная длина mDERGetLen")), std::string::npos);
    // Unknown identifiers reach the clipboard only when asked.
    ui.setClipboard("mine");
    decode(der, bytes({0x06, 0x03, 0x2B, 0x06, 0x09}));
    EXPECT_EQ(ui.clipboard(), "mine");
    der.reader.FCLIPBOARD = 1;
    decode(der, bytes({0x06, 0x03, 0x2B, 0x06, 0x09}));
    EXPECT_NE(ui.clipboard().find("1.3.6.9"), std::string::npos);
    setUi(old);
}

// der-dump: damage is a failure, and valid values that only look like elements are read
// without a word. Each fixture is written to a file and dumped by the tool.
TEST(DerReader, DumpRefusesDamageAndTakesValuesThatLookLikeElements) {
    test::TempDir dir;
    std::string deep; // 100 well-formed levels: cut at the depth limit
    for (int i = 0; i < 100; ++i) {
        int n = static_cast<int>(deep.size());
        deep = (n < 128 ? bytes({0x30, n}) : bytes({0x30, 0x81, n})) + deep;
    }
    struct Case {
        const char* what;
        std::string der;
        bool valid;
    } cases[] = {
        {"child longer than its parent", bytes({0x30, 0x05, 0x02, 0x09, 0x01, 0x02, 0x03}), false},
        {"cut at the depth limit", deep, false},
        {"trailing data", bytes({0x30, 0x03, 0x02, 0x01, 0x05, 0xFF, 0xFF}), false},
        {"an unreadable length", bytes({0x30, 0x04, 0x02, 0x85, 0x01, 0x02}), false},
        {"key bytes that start like a SEQUENCE",
         bytes({0x30, 0x0B, 0x03, 0x09, 0x00, 0x30, 0x06, 0x02, 0x85, 0x01, 0x02, 0x03, 0x04}),
         true},
        {"octets that start like a SEQUENCE",
         bytes({0x04, 0x08, 0x30, 0x06, 0x02, 0x85, 0x01, 0x02, 0x03, 0x04}), true},
        {"a name that starts with 0", bytes({0x30, 0x05, 0x82, 0x03, 0x30, 0x7F, 0x7F}), true},
        {"a key that encapsulates", bytes({0x03, 0x07, 0x00, 0x04, 0x04, 0x05, 0x05, 0x05, 0x05}),
         true},
    };
    for (const auto& c : cases) {
        auto f = dir / "x.der";
        test::writeFile(f, c.der);
        auto r = test::tqtool({"der-dump", f.string()});
        EXPECT_EQ(r.exitCode == 0, c.valid) << c.what << "\n" << r.err;
        if (c.valid) {
            EXPECT_EQ(r.err, "") << c.what;
        }
    }
    // The encapsulated key is listed with its inner element.
    test::writeFile(dir / "k.der", cases[7].der);
    EXPECT_EQ(test::tqtool({"der-dump", (dir / "k.der").string()}).out, "0 0 2 7 3\n3 1 2 4 4\n");

    // GOST certificates: random key and signature bytes never read as damage.
    for (int i = 0; i < 4; ++i) {
        test::TempDir keys;
        ASSERT_EQ(test::tqtool({"gost-keygen", keys.str()}).exitCode, 0);
        gost::Cert cert = gost::certFromBytes(test::readFile(keys / "cert.pem"));
        test::writeFile(keys / "c.der", gost::certToDer(cert.get()));
        auto r = test::tqtool({"der-dump", (keys / "c.der").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
} // namespace tq
