// Urgent (BESP) sending: the scan of the folder with its three file shapes, the checks that keep
// a file back, the send of the files without errors and their archive; the tool's list.
#include "platform/clock.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/payments/besp_sending.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Used by ed101() for EDAuthor; the packet in the first test writes the same code out literally.
constexpr const char* kAuthor = "4525999000";

// The current day of these tests. It matches the "2026-03-05" in the sample XML and the archive
// folder "20260305", so the three have to change together.
int32_t day5() {
    return dateFromYmd(2026, 3, 5);
}

// Builds one payment with a fixed sum of 300000, that is 3000.00. An empty precedence leaves the
// attribute out altogether, and pad goes in right after the opening tag to make the file longer.
std::string ed101(int no, const char* date, const char* system, const char* kind,
                  const char* precedence = "", const std::string& pad = {}) {
    return std::string("<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"") + std::to_string(no) +
           "\" EDDate=\"" + date + "\" EDAuthor=\"" + kAuthor + "\" PaytKind=\"" + kind +
           "\" TransKind=\"01\" Priority=\"5\" SystemCode=\"" + system + "\" Sum=\"300000\"" +
           (*precedence ? std::string(" PaymentPrecedence=\"") + precedence + "\"" : "") + ">" +
           pad +
           "<AccDoc AccDocNo=\"12\" AccDocDate=\"2026-03-05\"/>"
           "<Payer PersonalAcc=\"40702810100000001234\" INN=\"7701000001\"><Name>A &amp; Co"
           "</Name><Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payer>"
           "<Payee PersonalAcc=\"40702810500000005678\" INN=\"7702000002\"><Name>B</Name>"
           "<Bank BIC=\"044030653\" CorrespAcc=\"30101810500000000653\"/></Payee>"
           "<Purpose>P</Purpose></ED101>";
}
// The bodies here are plain ASCII, which has the same bytes in windows-1251, so no conversion is
// needed to match the declaration.
std::string decl(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" + body;
}
// Packs three bytes into four characters, so "ABC" becomes "QUJD". A remainder is padded with "=":
// "A" gives "QQ==" and "AB" gives "QUI=".
std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size, since size() - 2 would wrap round for inputs shorter than two
    // bytes.
    for (; i + 2 < in.size(); i += 3) {
        // The casts keep bytes from 0x80 up from being sign-extended and spoiling the higher bits.
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (static_cast<unsigned char>(in[i + 1]) << 8) |
                           static_cast<unsigned char>(in[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out += k[(v >> s) & 63];
    }
    if (i < in.size()) {
        const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                           (i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) << 8 : 0);
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Envelopes whatever it is given; an authentication code verifies only when told.
class Facade : public IsvkFacade {
public:
    // Collects six bits per character and emits a byte whenever eight are ready. It stops at the
    // first character outside the alphabet, "=" included, and still returns true; spare bits are
    // dropped, so "QUI=" yields two bytes from 18 bits.
    bool base64Decode(std::string_view text, std::string& out) override {
        static const std::string k =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        out.clear();
        unsigned v = 0;
        int bits = 0;
        for (char c : text) {
            const std::size_t at = k.find(c);
            if (at == std::string::npos)
                break;
            v = (v << 6) | static_cast<unsigned>(at);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                // v is never cleared; bits already used move up and out, and the mask takes only
                // the current byte.
                out += static_cast<char>((v >> bits) & 0xFF);
            }
        }
        return true;
    }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    int checkKA(std::string_view, std::string_view, int32_t) override { return kaOk ? 1 : 0; }
    // Keeps the data it was given and answers 0 with a dummy envelope, so a test can see exactly
    // which bytes were to be sent.
    int createEnvelope(std::string_view, int32_t, int32_t, const IsvkDocInfo&,
                       std::string_view data, std::string& envelope, std::string&) override {
        wrapped.push_back(std::string(data));
        envelope = "<Envelope/>";
        return 0;
    }
    // No test here turns this on, so checkKA answers 0 throughout.
    bool kaOk = false;
    std::vector<std::string> wrapped;
};

// A ready workplace on temporary folders. The paths are built from root in their initialisers, so
// root has to be declared before them.
struct Folder {
    test::TempDir root;
    fsys::path besp = root / "besp", cur = root / "cur", rnp = root / "rnp";
    Facade facade;
    cUFEBC u;
    Folder() {
        assembleUfebsTypes();
        // Only besp and cur are created. The rnp folder does not exist, although the INI file
        // names a file in it.
        fsys::create_directories(besp);
        fsys::create_directories(cur);
        test::writeFile(root / "zn_UFEBC.ini",
                        "[UFEBC]\r\nCBR_App=2\r\nTRS_App=0\r\nBIC=044525999\r\nMaskFileBESP=" +
                            (besp / "*.xml").string() +
                            "\r\nMaskFileRNP=" + (rnp / "RNP.xml").string() + "\r\n");
        // The file name has to be set before mReadINI(), and the folder, day and facade are
        // assigned after it, so the values given here are the ones in force.
        u.INIFILE = (root / "zn_UFEBC.ini").string();
        u.mInit();
        u.mReadINI();
        u.SZCURRPATH = cur.string() + "/";
        u.LDATE = day5();
        u.PCISVK = &facade;
        u.ID_CERT = 1; // the key profile chosen in "Ключ:"
    }
    // u keeps a plain pointer to the facade member, so it is cleared before the members are
    // destroyed.
    ~Folder() { u.PCISVK = nullptr; }
};

// Four files, one fit to send and three held back for different reasons, go through open() and
// then send(). Rows, messages, envelope data and archive are all checked for the same single file.
TEST(Besp, OnlyTheValidFileIsSentWholeAndArchived) {
    Folder f;
    // A valid urgent payment of 3,000 bytes, sent as it stands.
    std::string valid =
        decl(ed101(11, "2026-03-05", "05", "4", "", "<!--" + std::string(2400, 'x') + "-->"));
    // Trailing spaces bring the file to exactly 3000 bytes. The text must be shorter than that
    // beforehand, because the subtraction is unsigned and would wrap to a huge count.
    valid += std::string(3000 - valid.size(), ' ');
    ASSERT_EQ(valid.size(), 3000u);
    test::writeFile(f.besp / "a_valid.xml", valid);
    // A packet carrying a collection order: nothing of it goes.
    test::writeFile(f.besp / "b_packet.xml",
                    decl("<PacketEPD xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"2026-03-05\" "
                         "EDAuthor=\"4525999000\" EDQuantity=\"3\" Sum=\"900000\" "
                         "SystemCode=\"01\">" +
                         ed101(21, "2026-03-05", "01", "", "75") +
                         ed101(22, "2026-03-05", "01", "", "65") +
                         "<ED104 EDNo=\"23\" EDDate=\"2026-03-05\" EDAuthor=\"4525999000\" "
                         "Sum=\"300000\"/></PacketEPD>"));
    // A payment of the day before.
    test::writeFile(f.besp / "c_prev.xml", decl(ed101(31, "2026-03-04", "05", "4")));
    // An envelope whose code does not verify.
    test::writeFile(f.besp / "d_env.xml",
                    decl("<SigEnvelope xmlns=\"urn:cbr-ru:dsig:env:v1.1\"><SigContainer>"
                         "<MACValue>QUJD</MACValue></SigContainer><Object>" +
                         base64(ed101(41, "2026-03-05", "05", "4")) + "</Object></SigEnvelope>"));
    test::ScriptedUi ui;
    ui.allowAll();
    ui.on("", "Поверка КА не прошла", BtnOk);
    ui.on("Внимание!", "Отправить БЭСПом?|Кол-во: 1|Сумма: 3000.00", BtnYes, 1);
    ui.on("Успешное выполнение", "БЭСП:||создано 1 ЭД на сумму: 3000.00", BtnOk, 1);

    BespSending b(f.u, day5());
    ASSERT_EQ(b.open(), 0) << ui.transcript();
    // Each file has its own row followed by one per payment: 2 for a_valid, 4 for the packet with
    // its three items, 2 for c_prev and 1 for the envelope. The file rows are therefore 0, 2, 6
    // and 8.
    ASSERT_EQ(b.QBESP.size(), 9u) << ui.transcript();
    EXPECT_EQ(b.LCOUNTSEND, 1);
    // In hundredths; the message boxes show the same amount as 3000.00.
    EXPECT_EQ(b.RSUMSEND, 300000);
    auto row = [&](std::size_t i) -> const tqBESP& { return b.QBESP[i]; };
    EXPECT_EQ(row(0).STR.str(), "a_valid.xml");
    EXPECT_EQ(row(0).LERROR, 0);
    EXPECT_EQ(row(1).SZBUFF, valid);
    EXPECT_EQ(row(2).STR.str(), "b_packet.xml");
    // One unsuitable item condemns the whole packet, even though its two ED101 could be made
    // urgent.
    EXPECT_EQ(row(2).SZERROR.str(), "В файле были ошибки - отправлять нельзя (все ЭД этого файла)");
    EXPECT_EQ(row(2).STYLE, 5);
    // The items became urgent payments; a precedence of 70 and above is 69.
    EXPECT_EQ(row(3).GED101->SYSTEMCODE.str(), "05");
    EXPECT_EQ(row(3).GED101->PAYTKIND.str(), "4");
    // The packet gave 75 for this item and 65 for the next, so only the first is brought down.
    EXPECT_EQ(row(3).GED101->PAYMENTPRECEDENCE.str(), "69");
    EXPECT_EQ(row(4).GED101->PAYMENTPRECEDENCE.str(), "65");
    // The change has to reach the XML text of the row as well as the parsed record.
    EXPECT_NE(row(3).SZBUFF.find("SystemCode=\"05\""), std::string::npos);
    EXPECT_EQ(row(5).STR.str(), "ED104 не может быть БЭСП");
    EXPECT_EQ(row(5).STYLE, 3);
    EXPECT_NE(row(7).SZERROR.str().find("EDDate не равна текущей;  04.03.2026 != 05.03.2026"),
              std::string::npos);
    EXPECT_EQ(row(6).LERROR, 1);
    EXPECT_EQ(row(8).STR.str(), "d_env.xml");
    EXPECT_EQ(row(8).SZSIGN.str(), "- КА"); // and no payment row

    bool all = false;
    EXPECT_EQ(b.send(all), 1) << ui.transcript();
    // Comes back true even though three files were held back.
    EXPECT_TRUE(all);
    EXPECT_NE(ui.transcript().find(test::utf8(u8"создано 1 ЭД на сумму: 3000.00")),
              std::string::npos);
    // A single envelope, made from the file's bytes with the comment and trailing spaces included.
    ASSERT_EQ(f.facade.wrapped.size(), 1u);
    EXPECT_EQ(f.facade.wrapped[0], valid);
    // The outgoing copy is the file whole, and XML.
    ASSERT_FALSE(b.MADE.empty());
    EXPECT_EQ(test::readFile(b.MADE[0]), valid);
    // "--noout" only parses the file; exit code 0 means it is well-formed in spite of the padding
    // at the end.
    EXPECT_EQ(test::run({"xmllint", "--noout", b.MADE[0]}).exitCode, 0);
    // Only the sent file reached the archive; the others stay.
    ASSERT_EQ(b.ARCHIVED.size(), 1u);
    EXPECT_TRUE(fsys::exists(f.besp / "Arh" / "20260305" / "a_valid.xml"));
    EXPECT_FALSE(fsys::exists(f.besp / "a_valid.xml"));
    for (const char* n : {"b_packet.xml", "c_prev.xml", "d_env.xml"})
        EXPECT_TRUE(fsys::exists(f.besp / n)) << n;
}

// A file is already in the day's archive under the name that the sent one would take.
TEST(Besp, AnArchivedFileOfTheSameNameIsKept) {
    Folder f;
    const std::string valid = decl(ed101(11, "2026-03-05", "05", "4"));
    test::writeFile(f.besp / "a.xml", valid);
    fsys::create_directories(f.besp / "Arh" / "20260305");
    test::writeFile(f.besp / "Arh" / "20260305" / "a.xml", "earlier");
    test::ScriptedUi ui;
    ui.allowAll();
    ui.on("Внимание!", "Отправить БЭСПом?", BtnYes, 1);
    BespSending b(f.u, day5());
    ASSERT_EQ(b.open(), 0);
    bool all = false;
    EXPECT_EQ(b.send(all), 1);
    EXPECT_EQ(test::readFile(f.besp / "Arh" / "20260305" / "a.xml"), "earlier");
    // The new arrival gets "_1" before its extension, and the earlier file keeps both its name and
    // its content.
    EXPECT_EQ(test::readFile(f.besp / "Arh" / "20260305" / "a_1.xml"), valid);
}

// open() refuses with a different negative code for each cause: -1 for the date and -4 for the
// application setting. The rest checks that a single file is judged as it stands.
TEST(Besp, RefusalsAndTheSingleFilesOwnChecks) {
    Folder f;
    test::ScriptedUi ui;
    ui.on("", "Неверная дата 31.12.2011||Загрузите день и попробуйте вновь", BtnOk, 1);
    EXPECT_EQ(BespSending(f.u, dateFromYmd(2011, 12, 31)).open(), -1);
    f.u.SZCBR_APP = "1";
    EXPECT_EQ(BespSending(f.u, day5()).open(), -4);
    // Put back so that the scan below is not stopped by the same refusal.
    f.u.SZCBR_APP = "2";
    // An ED101 not marked urgent is never altered nor sent.
    const std::string plain = decl(ed101(11, "2026-03-05", "01", "1"));
    test::writeFile(f.besp / "p.xml", plain);
    BespSending b(f.u, day5());
    ASSERT_EQ(b.open(), 0);
    ASSERT_EQ(b.QBESP.size(), 2u);
    EXPECT_NE(b.QBESP[1].SZERROR.str().find(" SystemCode != '05' "), std::string::npos);
    // Both faults are in one text, so the check does not stop at the first it finds.
    EXPECT_NE(b.QBESP[1].SZERROR.str().find(" PaytKind != 4"), std::string::npos);
    // A packet's items are rewritten as urgent ones, but a payment in a file of its own keeps its
    // text byte for byte.
    EXPECT_EQ(b.QBESP[1].SZBUFF, plain);
    EXPECT_EQ(b.LCOUNTSEND, 0);
    ui.on("", "ЭД, годных к отправке БЭСПОм не найдено", BtnOk, 1);
    bool all = false;
    // With nothing fit to send there is one message and a result of 0, and the file stays in its
    // folder unchanged.
    EXPECT_EQ(b.send(all), 0);
    EXPECT_EQ(test::readFile(f.besp / "p.xml"), plain);
}

TEST(Besp, ToolListsTheFilesAndFailsWhenRefused) {
    Folder f;
    test::writeFile(f.besp / "a.xml", decl(ed101(11, "2026-03-05", "05", "4")));
    test::writeFile(f.besp / "c.xml", decl(ed101(31, "2026-03-04", "05", "4")));
    // The folder reaches the tool only through the INI file, and the day through --date.
    const auto list =
        test::tqtool({"ufebs-besp", "--ini", f.u.INIFILE.str(), "--date", "2026-03-05"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // The line has to end in a tab and a newline, so the last field of the good file is empty. For
    // c.xml only the start of the line is compared.
    EXPECT_NE(list.out.find("a.xml\t1\t1\ta.xml\t\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("c.xml\t2\t1\t"), std::string::npos) << list.out;
    const auto early =
        test::tqtool({"ufebs-besp", "--ini", f.u.INIFILE.str(), "--date", "2011-12-31"});
    // Any non-zero code will do; the test does not fix which one.
    EXPECT_NE(early.exitCode, 0);
}

} // namespace
} // namespace tq
