// A notification mailed with its signature through a POP3 login (STLS) and SMTP (STARTTLS) to
// the mail peers on 127.0.0.1.
#include "net/peer_process.h"
#include "notary/notarius.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

// Sends a notification through the command line tool to two local Python peers, then takes apart
// the message the SMTP peer stored. One openssl certificate serves both peers and the tool's
// trust, and the ports the peers report go into the mail settings. The notification is written,
// altered and given a signature file before the tool runs; the order matters because each step
// uses files or ports from earlier ones. The last part calls the mailing method directly with
// settings that name no sender.
std::string peer(const char* name) {
    return test::sourceDir() + "/tests/net/peers/" + name;
}

TEST(NotaryMail, TheNotificationAndItsSignatureTravelAsTwoPartsWithASafeSubject) {
    test::ScriptedUi ui;
    test::TempDir dir;
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The peers are reached by IP address, and a TLS client compares an IP with the certificate's
    // subjectAltName, so the address has to stand there as well as in the CN.
    ASSERT_EQ(test::run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                         "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                         "-addext", "subjectAltName=IP:127.0.0.1"})
                  .exitCode,
              0);
    // The certificate signs itself, so naming it as OpenSSL's trust file is what lets the
    // handshakes verify it.
    test::EnvVar trust("SSL_CERT_FILE", cert.c_str());
    std::filesystem::create_directories(dir / "mail");
    test::PeerProcess pop3({"/usr/bin/python3", peer("dovecot_peer.py"), "--user", "bob",
                            "--password", "s3cret", "--cert", cert, "--key", key, "--limit", "60"});
    test::PeerProcess smtp({"/usr/bin/python3", peer("smtp_sink.py"), "--dir",
                            (dir / "mail").string(), "--cert", cert, "--key", key, "--user", "bob",
                            "--password", "s3cret", "--limit", "60"});
    const int popPort = pop3.port(20000), smtpPort = smtp.port();
    ASSERT_GT(popPort, 0);
    ASSERT_GT(smtpPort, 0);
    test::writeFile(dir / "ZN_Notarius.ini", "[Notarius]\r\n");
    const std::string mailIni = (dir / "data" / "TQ_eMail_Notarius.ini").string();
    std::filesystem::create_directories(dir / "data");
    // The password starts in plain text here. After the run it must be gone from this file and be
    // found in TQ_EXD.secrets instead.
    test::writeFile(mailIni, "[Notarius]\r\nFrom=bank@example.org\r\nAuth=1\r\nPOP3Server=127.0.0.1"
                             "\r\nPOP3Port=" + std::to_string(popPort) +
                                 "\r\nLogin=bob\r\nPass=s3cret\r\nSMTPServer=127.0.0.1\r\nSMTPPort=" +
                                 std::to_string(smtpPort) +
                                 "\r\nRecipients=notary@example.org,copy@example.org\r\n");

    // A pledgor whose name tries to add a header (put into the written notification: a name
    // with a colon names no file).
    cNotarius n;
    n.INIFILE = (dir / "ZN_Notarius.ini").string();
    n.mInit();
    n.SZPATHSAVE = dir.str() + "/";
    gNotary r = n.mNewNotary(1);
    cNotarius::mFillSampleNotary(r);
    (*r.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.PQPLEDGOR)[1]
        .GORGANIZATION.GRUSSIANORGANIZATION.SZNAMEFULL = "Ромашка";
    std::string file;
    ASSERT_EQ(n.mNotary2XML(r, &file), 1);
    file = fs::toPosix(file);
    {
        std::string xml = test::readFile(file);
        const std::string plain = test::utf8(u8">Ромашка<");
        const std::size_t at = xml.find(plain);
        ASSERT_NE(at, std::string::npos) << xml;
        // The line break is written as character references because an XML parser turns a literal
        // CR LF into one LF, while the references 13 and 10 arrive as two separate characters.
        xml.replace(at, plain.size(), test::utf8(u8">Ромашка&#13;&#10;Bcc: evil@example.org<"));
        test::writeFile(file, xml);
    }
    // The signature is 900 arbitrary bytes, so it has to travel as opaque data. The tool is given
    // the notification's path alone and must find this file by the added .p7s.
    test::writeFile(file + ".p7s", test::randomBytes(900, 3));

    auto run = test::tqtool({"notary-mail", "--ini", (dir / "ZN_Notarius.ini").string(), file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ((run.out + run.err).find("s3cret"), std::string::npos);
    EXPECT_EQ(test::readFile(mailIni).find("s3cret"), std::string::npos);
    EXPECT_NE(test::readFile(dir / "TQ_EXD.secrets").find("s3cret"), std::string::npos);

    const std::string eml = (dir / "mail" / "1.eml").string();
    ASSERT_TRUE(std::filesystem::exists(eml));
    EXPECT_EQ(test::readFile(eml).find("s3cret"), std::string::npos);
    const std::string parsed = test::python(
        "import sys, email, email.header\n"
        "m = email.message_from_bytes(open(sys.argv[1], 'rb').read())\n"
        "print('raw-subject-encoded', m['Subject'].strip().startswith('=?'))\n"
        "print('subject', str(email.header.make_header(email.header.decode_header(m['Subject']))))\n"
        "print('bcc', m['Bcc'])\n"
        "parts = [p for p in m.walk() if p.get_filename()]\n"
        "print('parts', [p.get_content_type() for p in parts])\n"
        "print('xml', parts[0].get_payload(decode=True) == open(sys.argv[2], 'rb').read())\n"
        "print('sig', parts[1].get_payload(decode=True) == open(sys.argv[2] + '.p7s', 'rb').read())\n",
        {eml, file});
    EXPECT_NE(parsed.find("raw-subject-encoded True"), std::string::npos) << parsed;
    // CR and LF each became one underscore, which keeps the whole name on one header line; the
    // contract number 12/3 appears as 12_3.
    EXPECT_NE(parsed.find(test::utf8(u8"subject Залог Ромашка__Bcc: evil@example.org_12_3_aUZ1")),
              std::string::npos)
        << parsed;
    EXPECT_NE(parsed.find("bcc None"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("parts ['text/xml', 'application/pkcs7-signature']"), std::string::npos)
        << parsed;
    EXPECT_NE(parsed.find("xml True"), std::string::npos) << parsed;
    EXPECT_NE(parsed.find("sig True"), std::string::npos) << parsed;
    const std::string envelope = test::readFile(dir / "mail" / "1.env");
    // The comma-separated Recipients setting becomes one envelope line per address, in the order
    // of the setting.
    EXPECT_NE(envelope.find("notary@example.org\ncopy@example.org\n"), std::string::npos) << envelope;
    EXPECT_EQ(envelope.find("evil"), std::string::npos);
    EXPECT_NE(envelope.find("tls=1"), std::string::npos);

    // Without a sender nothing is sent.
    test::StartFolder start(dir.str());
    // Rewriting the file drops From together with the servers and the login, and leaves a
    // recipient. The call must then show one box and return -5.
    test::writeFile(mailIni, "[Notarius]\r\nRecipients=notary@example.org\r\n");
    ui.on("", "Notarius", BtnOk);
    EXPECT_EQ(n.mSendEMail("x", true, file + ".p7s", "s", file, "f", "b"), -5);
}

} // namespace
} // namespace tq
