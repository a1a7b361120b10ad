// Answer archives: a zip of the notary's answer taken apart under the answer's name.
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
} // namespace tq
