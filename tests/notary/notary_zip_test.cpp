// Answer archives: a zip of the notary's answer taken apart under the answer's name.
#include "notary/notarius.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>

namespace tq {
namespace {

namespace sfs = std::filesystem;

// The certificate and its signature take the name of the registered notification; a member
// whose stored name climbs out of the folder is never written; the archive goes to ZIP_Arh.
TEST(NotaryZip, AnAnswerArchiveIsTakenOutUnderTheAnswersNameAndNothingLeavesTheFolder) {
    test::TempDir dir;
    const sfs::path from = dir / "work" / "from";
    sfs::create_directories(from);
    test::writeFile(dir / "ZN_Notarius.ini", "[Notarius]\r\nNotariusPathFrom=" + from.string() + "/\r\n");
    const std::string cert = test::utf8(
        u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RegistrationCertificate version=\"2.3\">"
        u8"<RegistrationCertificateData><NotificationReferenceNumber>2026-555</NotificationReferenceNumber>"
        u8"<RegistrationTime>2026-03-02T12:00:00</RegistrationTime><NotificationData><FormUZ1>"
        u8"<Pledgors><Pledgor><Organization><RussianOrganization><NameFull>ООО \"Ромашка\"</NameFull>"
        u8"</RussianOrganization></Organization></Pledgor></Pledgors>"
        u8"<PledgeContract><Number>12/3</Number></PledgeContract></FormUZ1></NotificationData>"
        u8"</RegistrationCertificateData></RegistrationCertificate>\n");
    test::python("import sys, zipfile\n"
                 "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                 "z.writestr('RegistrationCertificate.xml', sys.argv[2])\n"
                 "z.writestr('RegistrationCertificate.xml.p7s', b'\\x30\\x82signature')\n"
                 "z.writestr('../evil.xml', 'evil')\n"
                 "z.close()\n",
                 {(from / "answer.zip").string(), cert});
    auto r = test::tqtool({"notary-zip", "--ini", (dir / "ZN_Notarius.ini").string(),
                           (from / "answer.zip").string()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string name = test::utf8(u8"Ромашка_12_3_aUZ1_R");
    EXPECT_EQ(test::readFile(from / (name + ".xml")), cert) << r.out << r.err;
    EXPECT_EQ(test::readFile(from / (name + ".xml.p7s")), "\x30\x82signature");
    EXPECT_TRUE(sfs::exists(from / "ZIP_Arh" / "answer.zip"));
    EXPECT_FALSE(sfs::exists(from / "answer.zip"));
    // Nothing under the evil name anywhere near.
    for (const auto& e : sfs::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("evil"), std::string::npos) << e.path();
    EXPECT_NE(r.err.find("evil.xml"), std::string::npos) << r.err;
}

// A registration certificate of form UZ1 for a pledgor and a contract number (either may be
// empty), made in UTF-8 with every value escaped.
const char* const kCertScript = R"(import sys
from xml.sax.saxutils import escape
def cert(pledgor, number):
    c = '<PledgeContract><Number>' + escape(number) + '</Number></PledgeContract>' if number else ''
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<RegistrationCertificate version="2.3">'
            '<RegistrationCertificateData>'
            '<NotificationReferenceNumber>2026-555</NotificationReferenceNumber>'
            '<RegistrationTime>2026-03-02T12:00:00</RegistrationTime><NotificationData><FormUZ1>'
            '<Pledgors><Pledgor><Organization><RussianOrganization><NameFull>' + escape(pledgor) +
            '</NameFull></RussianOrganization></Organization></Pledgor></Pledgors>' + c +
            '</FormUZ1></NotificationData></RegistrationCertificateData>'
            '</RegistrationCertificate>\n')
)";

// The answers folder of a settings file in `dir`, with the archives the script writes there.
struct AnswerFolder {
    test::TempDir dir;
    std::filesystem::path from = dir / "work" / "from";

    AnswerFolder() {
        std::filesystem::create_directories(from);
        test::writeFile(dir / "ZN_Notarius.ini",
                        "[Notarius]\r\nNotariusPathFrom=" + from.string() + "/\r\n");
    }
    // Runs the script with cert() defined and the folder as sys.argv[1].
    void make(const std::string& script, std::vector<std::string> args = {}) {
        args.insert(args.begin(), from.string());
        test::python(std::string(kCertScript) + "import zipfile, os, struct\n" + script, args);
    }
    test::RunResult run(const std::string& zip = "answer.zip") {
        return test::tqtool(
            {"notary-zip", "--ini", (dir / "ZN_Notarius.ini").string(), (from / zip).string()});
    }
    // Every file under the folder of the settings but the settings and the archives left in
    // the answers folder.
    std::vector<std::string> written() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
            if (!e.is_regular_file() || e.path() == dir / "ZN_Notarius.ini" ||
                (e.path().parent_path() == from && e.path().extension() == ".zip"))
                continue;
            out.push_back(std::filesystem::relative(e.path(), dir.path()).string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

// An answer whose computed name is no plain file name (a pledgor that climbs out of the folder
// when there is no contract number to clean the name, a control character, a character no
// folder holds, a name longer than the disk allows) writes nothing anywhere, leaves the archive
// in place and fails the run.
TEST(NotaryZip, AnAnswerWhoseComputedNameIsNoPlainFileNameWritesNothing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../../outside/x", ""},
        {"a\nb", ""},
        {"a\tb", ""},
        {"a<b", ""},
        {"a>b", ""},
        {"a|b", ""},
        {"a:b", "1"},
        {std::string(300, 'x'), ""},
        {std::string(240, 'x'), "12345678901234567890"},
    };
    for (const auto& [pledgor, number] : cases) {
        SCOPED_TRACE(pledgor + " / " + number);
        AnswerFolder f;
        f.make("z = zipfile.ZipFile(os.path.join(sys.argv[1], 'answer.zip'), 'w')\n"
               "z.writestr('RegistrationCertificate.xml', cert(sys.argv[2], sys.argv[3]))\n"
               "z.writestr('RegistrationCertificate.xml.p7s', b'\\x30\\x82sig')\n"
               "z.close()\n",
               {pledgor, number});
        auto r = f.run();
        EXPECT_NE(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(f.written(), std::vector<std::string>{}) << r.out << r.err;
        EXPECT_TRUE(std::filesystem::exists(f.from / "answer.zip"));
        EXPECT_FALSE(std::filesystem::exists(f.dir / "outside"));
    }
    // The control: the same archive with a plain pledgor is taken out.
    AnswerFolder f;
    f.make(test::utf8(u8"z = zipfile.ZipFile(os.path.join(sys.argv[1], 'answer.zip'), 'w')\n"
                      u8"z.writestr('RegistrationCertificate.xml', cert('Ромашка', ''))\n"
                      u8"z.writestr('RegistrationCertificate.xml.p7s', b'\\x30\\x82sig')\n"
                      u8"z.close()\n"));
    auto r = f.run();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string name = test::utf8(u8"work/from/Ромашка_aUZ1_R");
    EXPECT_EQ(f.written(), (std::vector<std::string>{"work/from/ZIP_Arh/answer.zip", name + ".xml",
                                                     name + ".xml.p7s"}));
}

// An archive is taken out whole or not at all: a damaged or cut document, two members that
// would become one file, a member over the limit of an answer (stated in the archive, or real),
// a damaged central directory or member data leave nothing written and the archive in place.
TEST(NotaryZip, ADamagedOrAmbiguousArchiveIsRefusedWhole) {
    const std::string writeTwo =
        "def write(name, members, method=zipfile.ZIP_DEFLATED):\n"
        "    z = zipfile.ZipFile(os.path.join(sys.argv[1], name), 'w', method)\n"
        "    for n, b in members: z.writestr(n, b)\n"
        "    z.close()\n"
        "    return os.path.join(sys.argv[1], name)\n" +
        test::utf8(u8"good = cert('ООО \"Ромашка\"', '12/3')\n");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut document",
         "write('answer.zip', [('a.xml', good[:len(good)//2]), ('a.xml.p7s', b'sig')])\n"},
        {"NUL in document", "write('answer.zip', [('a.xml', good.replace('2026-555', "
                            "'2026\\x00555')), ('a.xml.p7s', b'sig')])\n"},
        {"mismatched tag",
         "write('answer.zip', [('a.xml', good.replace('</NotificationReferenceNumber>', "
         "'</Other>')), ('a.xml.p7s', b'sig')])\n"},
        {"duplicate attribute", "write('answer.zip', [('a.xml', good.replace('version=\"2.3\"', "
                                "'version=\"2.3\" version=\"2.4\"')), ('a.xml.p7s', b'sig')])\n"},
        {"two certificates of one name", "write('answer.zip', [('a.xml', good), ('b.xml', "
                                         "good.replace('2026-555', '2026-556'))])\n"},
        {"two members of one name",
         "import warnings\nwarnings.simplefilter('ignore')\nwrite('answer.zip', [('a.xml', good), "
         "('a.xml.p7s', b'one'), ('A.XML.P7S', b'two')])\n"},
        {"a member over 16 MB",
         "write('answer.zip', [('a.xml', good), ('a.xml.pdf', bytes(17 << 20))])\n"},
        {"1.5 GB stated",
         "p = write('answer.zip', [('a.xml', good), ('a.xml.p7s', b'sig')], zipfile.ZIP_STORED)\n"
         "b = bytearray(open(p, 'rb').read())\n"
         "z = zipfile.ZipFile(p)\n"
         "i = z.getinfo('a.xml.p7s'); z.close()\n"
         "struct.pack_into('<I', b, i.header_offset + 22, 1500000000)\n"
         "c = b.rfind(b'PK\\x01\\x02')\n"
         "struct.pack_into('<I', b, c + 24, 1500000000)\n"
         "open(p, 'wb').write(b)\n"},
        {"damaged member data", "p = write('answer.zip', [('a.xml', good), ('a.xml.p7s', "
                                "b'signature bytes')], zipfile.ZIP_STORED)\n"
                                "b = bytearray(open(p, 'rb').read())\n"
                                "k = b.find(b'signature bytes'); b[k] ^= 1\n"
                                "open(p, 'wb').write(b)\n"},
        {"local header differs from the directory",
         "p = write('answer.zip', [('a.xml', good), ('a.xml.p7s', b'sig')])\n"
         "b = bytearray(open(p, 'rb').read())\n"
         "k = b.find(b'a.xml.p7s'); b[k + 8] = ord('t')\n"
         "open(p, 'wb').write(b)\n"},
        {"cut central directory",
         "p = write('answer.zip', [('a.xml', good), ('a.xml.p7s', b'sig')])\n"
         "b = open(p, 'rb').read()\n"
         "open(p, 'wb').write(b[:b.rfind(b'PK\\x01\\x02') + 20])\n"},
        {"central directory entry damaged",
         "p = write('answer.zip', [('a.xml', good), ('a.xml.p7s', b'sig')])\n"
         "b = bytearray(open(p, 'rb').read())\n"
         "b[b.rfind(b'PK\\x01\\x02') + 1] = ord('Q')\n"
         "open(p, 'wb').write(b)\n"},
    };
    for (const auto& [what, script] : cases) {
        SCOPED_TRACE(what);
        AnswerFolder f;
        f.make(writeTwo + script);
        auto r = f.run();
        EXPECT_NE(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(f.written(), std::vector<std::string>{}) << r.out << r.err;
        EXPECT_TRUE(std::filesystem::exists(f.from / "answer.zip"));
    }
}

// A second archive answering the same notification never overwrites what the first wrote in
// the same run: the first is taken out, the second stays with its reason said.
TEST(NotaryZip, ASecondArchiveOfTheSameAnswerDoesNotOverwriteTheFirst) {
    AnswerFolder f;
    f.make(test::utf8(u8"g = cert('Ромашка', '7')\n") +
           "for n, sig, t in (('one.zip', b'first', 1000000000), ('two.zip', b'second', "
           "1000000100)):\n"
           "    p = os.path.join(sys.argv[1], n)\n"
           "    z = zipfile.ZipFile(p, 'w')\n"
           "    z.writestr('c.xml', g)\n"
           "    z.writestr('c.xml.p7s', sig)\n"
           "    z.close()\n"
           "    os.utime(p, (t, t))\n");
    auto r = f.run("one.zip");
    EXPECT_NE(r.exitCode, 0) << r.out << r.err;
    const std::string name = test::utf8(u8"Ромашка_7_aUZ1_R");
    EXPECT_EQ(test::readFile(f.from / (name + ".xml.p7s")), "first");
    EXPECT_TRUE(std::filesystem::exists(f.from / "ZIP_Arh" / "one.zip"));
    EXPECT_TRUE(std::filesystem::exists(f.from / "two.zip"));
    EXPECT_NE(r.err.find("two.zip"), std::string::npos) << r.err;
}

// An answer that cannot be written (a folder stands under its name) says so in words, with
// the file's path, and keeps the failed step after "Подробности:".
TEST(NotaryZip, AnAnswerThatCannotBeWrittenSaysWhichFile) {
    AnswerFolder f;
    f.make(test::utf8(u8"g = cert('Ромашка', '8')\n") +
           "p = os.path.join(sys.argv[1], 'one.zip')\n"
           "z = zipfile.ZipFile(p, 'w')\n"
           "z.writestr('c.xml', g)\n"
           "z.close()\n");
    const std::string name = test::utf8(u8"Ромашка_8_aUZ1_R");
    std::filesystem::create_directories(f.from / (name + ".xml") / "inside");
    auto r = f.run("one.zip");
    EXPECT_NE(r.err.find(test::utf8(u8"Файл ответа не записан: ")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(test::utf8(u8"Подробности: Error mUnZipOneFile")), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(f.from / (name + ".xml") / "inside"));
}

// An archive without an answer to name its members by shows them but takes none out, says so
// for each in words and is still moved aside.
TEST(NotaryZip, MembersWithoutAnAnswerAreNotTakenOut) {
    AnswerFolder f;
    f.make("p = os.path.join(sys.argv[1], 'one.zip')\n"
           "z = zipfile.ZipFile(p, 'w')\n"
           "z.writestr('a.txt', 'text')\n"
           "z.close()\n");
    auto r = f.run("one.zip");
    EXPECT_NE(r.err.find(test::utf8(u8"Файл a.txt не извлечен: в архиве нет ответа")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(test::utf8(u8"Подробности: loc:szExtractFN не установлен")), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(f.from / "a.txt"));
    EXPECT_TRUE(std::filesystem::exists(f.from / "ZIP_Arh" / "one.zip"));
}

// Mutated answer archives (bytes changed, inserted or cut, with a fixed seed) never hand out
// damaged data: whatever is written is a member of the original under its own answer name.
TEST(NotaryZip, FuzzedArchivesNeverHandOutDamagedData) {
    // Thousands of small archives taken apart: in memory where the system has a folder there.
    std::error_code ec;
    test::EnvVar tmp("TMPDIR", std::filesystem::is_directory("/dev/shm", ec)
                                   ? "/dev/shm"
                                   : std::getenv("TMPDIR"));
    test::TempDir src;
    test::python(
        std::string(kCertScript) +
            "import zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1], 'w')\n" +
            test::utf8(
                u8"z.writestr('c.xml', cert('ООО \"Ромашка\"', '12/3'), zipfile.ZIP_DEFLATED)\n") +
            "z.writestr('c.xml.p7s', bytes(range(256)) * 4, zipfile.ZIP_STORED)\n"
            "z.close()\n",
        {(src / "base.zip").string()});
    const std::string base = test::readFile(src / "base.zip");
    ASSERT_GT(base.size(), 200u);
    test::ScriptedUi ui;
    ui.allowAll();
    test::TempDir work;
    const std::filesystem::path from = work / "from";
    cNotarius n;
    // The files the untouched archive gives, by name on disk.
    std::map<std::string, std::string> expected;
    auto runOnce = [&](const std::string& zip, int& refused) {
        std::filesystem::remove_all(from);
        std::filesystem::create_directories(from);
        test::writeFile(from / "answer.zip", zip);
        Queue<tqNotaryRow> tree;
        n.mZipTree(from.string() + "/", tree);
        const int written = n.mZipExtract(from.string() + "/", tree, &refused);
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(from))
            if (e.is_regular_file() && e.path().filename() != "answer.zip")
                out[e.path().filename().string()] = test::readFile(e.path());
        EXPECT_EQ(static_cast<std::size_t>(written), out.size());
        return out;
    };
    int refused = 0;
    expected = runOnce(base, refused);
    ASSERT_EQ(expected.size(), 2u);
    ASSERT_EQ(refused, 0);

    std::mt19937 rng(20260328);
    int taken = 0, refusedRuns = 0, falseSuccess = 0;
    constexpr int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        std::string z = base;
        const int kind = static_cast<int>(rng() % 4);
        if (kind == 0) { // a few bytes changed
            for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k)
                z[rng() % z.size()] = static_cast<char>(rng());
        } else if (kind == 1) { // one bit flipped
            z[rng() % z.size()] ^= static_cast<char>(1 << (rng() % 8));
        } else if (kind == 2) { // cut
            z.resize(rng() % z.size());
        } else { // bytes inserted
            z.insert(rng() % z.size(), std::string(1 + rng() % 8, static_cast<char>(rng())));
        }
        if (z == base)
            continue;
        int r = 0;
        const auto out = runOnce(z, r);
        if (r)
            ++refusedRuns;
        if (!out.empty())
            ++taken;
        // What was written is exactly what the untouched archive gives, or nothing.
        for (const auto& [name, bytes] : out) {
            auto it = expected.find(name);
            if (it == expected.end() || it->second != bytes) {
                ++falseSuccess;
                ADD_FAILURE() << "round " << round << ": " << name;
                break;
            }
        }
    }
    EXPECT_EQ(falseSuccess, 0);
    std::printf("fuzzed answer archives: %d rounds, %d taken out whole, %d refused, %d damaged "
                "data handed out\n",
                kRounds, taken, refusedRuns, falseSuccess);
}

} // namespace
} // namespace tq
