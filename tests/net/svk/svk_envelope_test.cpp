// Transport envelopes: written by the client, checked by xmllint, read back; hand-written
// envelopes with hostile names, false sizes, foreign signatures and acknowledgements.
#include "crypto/signatura/spki1.h"
#include "net/svk/svk.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "svk_keys_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace tq::test {
namespace {

// Tests here feed the reader from two sources: envelopes the client writes with mCreateEnvelope,
// and handWritten ones put together from parts. The usual chain is handWritten(name, ka(msg),
// sealed(compressed(msg))): the KA is taken over the plain text, while the object holds the text
// compressed, then enciphered, then in Base64. Because the parts are made apart, a test can spoil
// one of them and leave the others valid.
class Envelope : public SvkKeys {
protected:
    // The default number, date and author repeat EDNo, EDDate and EDAuthor of message(). Keep the
    // two in step: the EDRefID check reads these values, while the hand-written envelopes take
    // date and number from the text itself.
    GDOCINFO doc(const char* type, int32_t no = 123, int32_t date = dateFromYmd(2019, 5, 7)) {
        GDOCINFO d;
        d.DOCFORMAT = "1";
        d.DOCTYPE = type;
        d.GEDREFID_.EDNO = no;
        d.GEDREFID_.EDDATE = date;
        d.GEDREFID_.EDAUTHOR = "4525999000";
        return d;
    }
    // The root name is a parameter for two reasons: PacketEPD leads to the EPD name given to
    // unnamed documents, and ED103 gives a text of the same length whose KA does not fit the ED101
    // one.
    std::string message(const char* root = "ED101") {
        return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<") + root +
               " xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"123\" EDDate=\"2019-05-07\" "
               "EDAuthor=\"4525999000\"><Purpose>Оплата по счету</Purpose></" +
               root + ">\r\n";
    }
    // The Base64 of bytes encrypted for the bank, and the KA of a text, made by the client.
    std::string sealed(std::string bytes) {
        // Checks in these helpers are EXPECT, not ASSERT: GoogleTest's ASSERT macros return
        // without a value and so do not compile in a function that returns a string.
        EXPECT_EQ(svk.mCreate_hCtx_Crypt(3), 0);
        // The bytes are enciphered in place, so the parameter is taken by value and the caller's
        // block stays as it was.
        EXPECT_EQ(svk.mSignatura_Encrypt_viaFindCert(svk.HCTX_CRYPT, bytes, 1, 1), 0);
        // The size is read after enciphering, as the block has changed by then. Base64 needs 4
        // characters for 3 bytes, so 300 bytes take 400 characters; the 608 given here leave space
        // for line breaks and a closing zero.
        std::string b64(bytes.size() * 2 + 8, '\0');
        int32_t n = svk.PCSPKI1->mVCERT_EncodeMem(b64.data(),
                                                  reinterpret_cast<const uint8_t*>(bytes.data()),
                                                  static_cast<int32_t>(bytes.size()));
        // Cuts the buffer to the count the encoder returned; the unused zeros would otherwise land
        // inside the XML.
        b64.resize(static_cast<std::size_t>(n));
        return b64;
    }
    // Signs the text exactly as given, uncompressed. Profile 3 is the accepted signer in these
    // tests; profile 5 signs without error too, but its certificate lacks the KA usage, so the
    // reader has to turn it down.
    std::string ka(const std::string& text, int profile = 3) {
        EXPECT_EQ(svk.mCreate_hCtx_KA(profile), 0);
        std::string out;
        EXPECT_EQ(
            svk.mSetSign64(svk.HCTX_KA, text.data(), static_cast<int32_t>(text.size()), 1, out), 0);
        return out;
    }
    // The name and the KA go into the XML unescaped, so a caller must write &lt; for a literal
    // angle bracket. An empty mac leaves an empty MACValue element, which stands for an envelope
    // without a KA.
    static std::string handWritten(const std::string& name, const std::string& mac,
                                   const std::string& object) {
        // Written by hand: other blanks and line breaks, Base64 broken into lines.
        std::string obj;
        // For example, 150 characters become lines of 64, 64 and 22, each followed by a line feed
        // and a tab that the reader has to skip. substr shortens the last piece by itself.
        for (std::size_t i = 0; i < object.size(); i += 64)
            obj += object.substr(i, 64) + "\n\t";
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
               "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Header>"
               "<props:MessageInfo xmlns:props=\"urn:cbr-ru:msg:props:v1.3\">"
               "<props:From>uic:4583001999</props:From>"
               "<props:LegacyTransportFileName>" +
               name +
               "</props:LegacyTransportFileName></props:MessageInfo></env:Header><env:Body>"
               "<sen:SigEnvelope xmlns:sen=\"urn:cbr-ru:dsig:env:v1.1\"><sen:SigContainer>"
               "<dsig:MACValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">" +
               mac + "</dsig:MACValue></sen:SigContainer><sen:Object>\n" + obj +
               "</sen:Object></sen:SigEnvelope></env:Body></env:Envelope>\n";
    }
    // Compression replaces its argument, hence the copy: callers still need the plain text for the
    // KA and for comparing the result.
    std::string compressed(const std::string& msg) {
        std::string b = msg;
        EXPECT_EQ(svk.mCompress2(b), 0);
        return b;
    }
};

TEST_F(Envelope, WrittenEnvelopePassesXmllintAndReadsBack) {
    std::string msg = message();
    std::string env;
    // With this flag at 1 the AckRequest element is still written, with the value false, as
    // checked below.
    svk.FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST = 1;
    ASSERT_EQ(svk.mCreateEnvelope("ED1010001&1.ubf", 3, msg, doc("ED101"), 0, env), 0)
        << ui.transcript();
    writeFile(dir / "out.ubf", env);
    // Without a schema xmllint proves only that the XML is well-formed; the exact elements,
    // indents and CRLF line ends are checked by the searches that follow.
    auto lint = run({"xmllint", "--noout", p("out.ubf")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    // Position 0 means that the output starts with the declaration, with no byte order mark or
    // blank before it.
    EXPECT_EQ(env.find("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<env:Envelope "), 0u);
    EXPECT_NE(env.find("   <props:To>uic:458300199900</props:To>\r\n"), std::string::npos);
    // The sender is the ten-digit EDAUTHOR with a two-digit ending: 4525999000 and 00 give
    // 452599900000.
    EXPECT_NE(env.find("   <props:From>uic:452599900000</props:From>\r\n"), std::string::npos);
    EXPECT_NE(env.find("<props:AckRequest>false</props:AckRequest>"), std::string::npos);
    // The ampersand must be escaped on writing and restored on reading: the name read back below
    // has the bare character again.
    EXPECT_NE(env.find("<props:LegacyTransportFileName>ED1010001&amp;1.ubf<"), std::string::npos);
    EXPECT_NE(env.find("   <props:EDRefID EDAuthor=\"4525999000\" EDNo=\"123\" "
                       "EDDate=\"2019-05-07\" />\r\n"),
              std::string::npos);
    EXPECT_NE(env.find("urn:cbr-ru:msg:props:v1.3"), std::string::npos);

    cSVK::IncomingObject obj;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("out.ubf"), 3, obj), 0) << ui.transcript();
    // Kind 1 is a document; acknowledgements come back as kind 2 in the test further down.
    EXPECT_EQ(obj.kind, 1);
    EXPECT_EQ(obj.text, msg);
    EXPECT_EQ(obj.name, "ED1010001&1.ubf");
    EXPECT_EQ(obj.date, dateFromYmd(2019, 5, 7));

    // Through the facade's numbers: 14 hands out a block of the text's length, 13 reads it.
    intptr_t block = 0;
    int32_t len = 0;
    GDOCINFO d = doc("ED101");
    // Pointers and numbers alike travel as intptr_t, so the compiler cannot check their order or
    // types. Results come back through the addresses of block and len.
    ASSERT_EQ(svk.mGetData(14, reinterpret_cast<intptr_t>("ED1.ubf"), 3,
                           reinterpret_cast<intptr_t>(msg.data()),
                           static_cast<intptr_t>(msg.size()), reinterpret_cast<intptr_t>(&block),
                           reinterpret_cast<intptr_t>(&len), reinterpret_cast<intptr_t>(&d), 0),
              0);
    ASSERT_NE(block, 0);
    // The block ends with a zero byte that len does not count, and has no zero before it, so it
    // can be used as a C string too.
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(block)), static_cast<std::size_t>(len));
    writeFile(dir / "two.ubf", std::string(reinterpret_cast<char*>(block), len));
    // The caller owns the block and returns it with std::free, not delete; the same holds for the
    // text handed out by number 13 below.
    std::free(reinterpret_cast<void*>(block));
    intptr_t text = 0;
    int32_t textLen = 0, kind = 0, date = 0;
    char name[64] = {};
    ASSERT_EQ(svk.mGetData(13, reinterpret_cast<intptr_t>(prog("two.ubf").c_str()), 3,
                           reinterpret_cast<intptr_t>(&text), reinterpret_cast<intptr_t>(&textLen),
                           reinterpret_cast<intptr_t>(name), reinterpret_cast<intptr_t>(&kind),
                           reinterpret_cast<intptr_t>(&date)),
              0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), textLen), msg);
    // The file on disk is two.ubf, so ED1.ubf can only have come from the LegacyTransportFileName
    // element in the header.
    EXPECT_STREQ(name, "ED1.ubf");
    EXPECT_EQ(kind, 1);
    std::free(reinterpret_cast<void*>(text));
}

// Each row gives a document type, a test flag and a date, and the addresses and namespace version
// they must produce. The message text is an ED101 in every row, so the outcome depends on GDOCINFO
// and the flag, not on the root element of the text.
TEST_F(Envelope, AddressesNamespaceAndContextsFollowTheDocumentType) {
    struct Case {
        const char* type;
        int32_t test;
        int32_t date;
        const char* to;
        const char* from;
        const char* ns;
    };
    // These settings are the two-digit endings of addresses. With the test flag, 11 ends the
    // recipient (458300199911) and 02 the sender (452599900002). The 07 ends the sender for ED501
    // and ED500 (452599900007), even though ED500 goes to the usual recipient.
    svk.SZNATO_TEST = "11";
    svk.SZNA_TEST = "02";
    svk.SZCOS_NAFROM = "07";
    // The two days on either side of the namespace change: an ordinary ED101 dated 19 February
    // 2011 gets v1.2, one dated the 20th gets v1.3. A test envelope gets v1.3 on the 19th as well.
    const int32_t feb19 = dateFromYmd(2011, 2, 19), feb20 = dateFromYmd(2011, 2, 20);
    const Case cases[] = {
        {"ED101", 0, feb19, "458300199900", "452599900000", "v1.2"},
        {"ED101", 0, feb20, "458300199900", "452599900000", "v1.3"},
        {"ED101", 1, feb19, "458300199911", "452599900002", "v1.3"},
        {"ED462", 0, feb20, "458300199900", "452599900000", "v1.3"},
        {"ED465", 0, feb20, "458300199900", "452599900000", "v1.3"},
        {"ED401", 0, feb20, "555555588810", "452599900000", "v1.3"},
        {"ED501", 0, feb20, "777777700000", "452599900007", "v1.3"},
        {"ED500", 0, feb20, "458300199900", "452599900007", "v1.3"},
    };
    for (const Case& c : cases) {
        std::string env;
        ASSERT_EQ(svk.mCreateEnvelope("n.ubf", 3, message(), doc(c.type, 1, c.date), c.test, env),
                  0)
            << c.type << ui.transcript();
        EXPECT_NE(env.find(std::string("<props:To>uic:") + c.to + "<"), std::string::npos)
            << c.type << " " << c.test;
        EXPECT_NE(env.find(std::string("<props:From>uic:") + c.from + "<"), std::string::npos)
            << c.type;
        EXPECT_NE(env.find(std::string("urn:cbr-ru:msg:props:") + c.ns), std::string::npos)
            << c.type;
    }
    // ED462 signs with the processing context, the others with the KA context.
    EXPECT_NE(svk.HCTX, 0);
    EXPECT_NE(svk.HCTX_KA, 0);
}

// With an empty DOCFORMAT the SOAP envelope and its header are left out, so the name p.ubf appears
// nowhere in the output. A KA given in SZKA is copied into MACValue as it stands. With
// FSKIPENCRYPT the object is the Base64 of the text itself: the four bytes of <a/> become
// PGEvPg==.
TEST_F(Envelope, PlainEnvelopeAndGivenKa) {
    GDOCINFO d = doc("ED101");
    d.FSKIPENCRYPT = 1;
    d.DOCFORMAT = "";
    d.SZKA = "QUJD";
    std::string env;
    ASSERT_EQ(svk.mCreateEnvelope("p.ubf", 3, "<a/>", d, 0, env), 0);
    EXPECT_EQ(env,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "  <sen:SigEnvelope xmlns:sen=\"urn:cbr-ru:dsig:env:v1.1\">\r\n"
              "   <sen:SigContainer>\r\n"
              "     <dsig:MACValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">QUJD</dsig:MACValue>\r\n"
              "   </sen:SigContainer>\r\n"
              "   <sen:Object>PGEvPg==</sen:Object>\r\n"
              "  </sen:SigEnvelope>\r\n");
    // Plain data is no enciphered message: the reader refuses it.
    writeFile(dir / "plain.ubf", env);
    cSVK::IncomingObject obj;
    EXPECT_EQ(svk.mObjectFromFile2Buff(prog("plain.ubf"), 3, obj), -1);
    EXPECT_TRUE(obj.text.empty());
}

TEST_F(Envelope, CompressedBlockIsALengthThenAZlibStreamPythonReads) {
    // The padding makes the text over 3000 bytes long, so its length needs the second length byte,
    // yet stays far below 65536.
    std::string msg = message() + std::string(3000, 'x');
    std::string block = compressed(msg);
    // An ASSERT, because bytes 4 and 5 are read below and must exist.
    ASSERT_GT(block.size(), 6u);
    // The length is little-endian: 3200, or 0x0C80, would be stored as 80 0C. Two of its four
    // bytes are enough for this size. The casts stop a byte of 0x80 or more from being
    // sign-extended where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(block[0]) | static_cast<unsigned char>(block[1]) << 8,
              static_cast<int>(msg.size()));
    // 78 9C is the usual zlib header: deflate with a 32 KB window at the default level.
    EXPECT_EQ(static_cast<unsigned char>(block[4]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(block[5]), 0x9C);
    // The four length bytes are no part of the zlib format and must be cut off before Python's
    // zlib sees the stream.
    writeFile(dir / "block.bin", block.substr(4));
    auto py = run({"/usr/bin/python3", "-c",
                   "import sys,zlib;sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1],'rb')"
                   ".read()))",
                   p("block.bin")});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_EQ(py.out, msg);
}

TEST_F(Envelope, HostileNameIsReducedAndNothingIsOverwritten) {
    std::string msg = message("PacketEPD");
    // Once the XML is decoded the name is ..\..\evil<1>:.xml. Everything up to the last backslash
    // goes, and each of the characters < > : becomes an underscore, which leaves evil_1__.xml.
    std::string env = handWritten("..\\..\\evil&lt;1&gt;:.xml", ka(msg), sealed(compressed(msg)));
    writeFile(dir / "in1.ubf", env);
    cSVK::IncomingObject obj;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("in1.ubf"), 3, obj), 0) << ui.transcript();
    EXPECT_EQ(obj.name, "evil_1__.xml");

    // Saved twice into the dated folder: the second copy gets a name of its own, and both
    // transport files are moved beside them.
    writeFile(dir / "in2.ubf", env);
    // The mask is filled from the document's date, not today's: 2019-05-07 gives the folder
    // 190507.
    std::string mask = prog("inbox") + "\\ГГММДД";
    // Number 12 of the facade and the direct call to mSaveIncomingObject must do the same job, so
    // one copy goes through each.
    ASSERT_EQ(svk.mGetData(12, reinterpret_cast<intptr_t>(prog("in1.ubf").c_str()), 3,
                           reinterpret_cast<intptr_t>(mask.c_str())),
              0)
        << ui.transcript();
    ASSERT_EQ(svk.mSaveIncomingObject(prog("in2.ubf"), 3, mask), 0);
    auto folder = dir / "inbox" / "190507";
    // Saving adds .xml even to a name that already ends in it. On a clash the counter goes before
    // the added extension: evil_1__.xml_1.xml.
    EXPECT_EQ(readFile(folder / "evil_1__.xml.xml"), msg);
    EXPECT_EQ(readFile(folder / "evil_1__.xml_1.xml"), msg);
    EXPECT_TRUE(std::filesystem::exists(folder / "in1.ubf"));
    EXPECT_TRUE(std::filesystem::exists(folder / "in2.ubf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "in1.ubf"));
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "evil_1__.xml.xml"));

    // Without a name: the document's kind, day and number.
    std::string unnamed = handWritten("", ka(msg), sealed(compressed(msg)));
    writeFile(dir / "in3.ubf", unnamed);
    cSVK::IncomingObject o3;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("in3.ubf"), 3, o3), 0);
    // PacketEPD gives EPD, the date 2019-05-07 gives the day 07, and EDNo 123 is padded to nine
    // digits.
    EXPECT_EQ(o3.name, "EPD_07_000000123");
}

// Each row breaks one part and keeps the rest valid, so a refusal can be put down to that part.
// Every refusal must give -1 and leave the text empty, so that no half-read document reaches the
// caller.
TEST_F(Envelope, FalseSizesForeignKaAndDamageAreRefused) {
    std::string msg = message();
    std::string good = compressed(msg);
    struct Case {
        const char* what;
        std::string block;
        std::string mac;
    };
    std::string bigger = good;
    // Only the lowest length byte changes. Were it 255 it would wrap to 0, which is still a length
    // that differs from the real one.
    bigger[0] = static_cast<char>(static_cast<unsigned char>(bigger[0]) + 1); // one byte more
    std::string huge = good;
    // Byte 3 is the top byte of the length, so 0x40 there adds 0x40000000, or 1073741824.
    huge[3] = 0x40; // a gigabyte from a few hundred bytes
    std::string damaged = good;
    // XOR with a non-zero value is certain to change the byte. The middle lies well past the
    // length and the zlib header, so both still look right.
    damaged[good.size() / 2] ^= 0x55;
    std::string otherText = message("ED103");
    const Case cases[] = {
        {"declared length differs", bigger, ka(msg)},
        {"declared length beyond reach", huge, ka(msg)},
        {"damaged stream", damaged, ka(msg)},
        {"KA over another text", good, ka(otherText)},
        {"KA of a signer without the usage", good, ka(msg, 5)},
        {"no KA", good, ""},
    };
    for (const Case& c : cases) {
        // The blocks are spoiled before they are sealed, so deciphering such a block works and the
        // fault has to be found in what comes out of it.
        writeFile(dir / "bad.ubf", handWritten("bad.xml", c.mac, sealed(c.block)));
        cSVK::IncomingObject obj;
        EXPECT_EQ(svk.mObjectFromFile2Buff(prog("bad.ubf"), 3, obj), -1) << c.what;
        EXPECT_TRUE(obj.text.empty()) << c.what;
    }
    // Other prefixes give no fields: read as an acknowledgement without a type.
    std::string env = handWritten("x", ka(msg), sealed(good));
    // Two passes are needed, as the declaration xmlns:sen= holds no "sen:" for the first to find.
    // The loops end because neither replacement contains the string searched for. To an XML parser
    // the document still means the same; the reader, however, goes by the literal prefix.
    for (auto [from, to] : {std::pair{"sen:", "s:"}, std::pair{"xmlns:sen", "xmlns:s"}})
        for (std::size_t at; (at = env.find(from)) != std::string::npos;)
            env.replace(at, std::strlen(from), to);
    writeFile(dir / "prefix.ubf", env);
    // Clears earlier messages, so that the check below sees only what this read reports.
    ui.clear();
    cSVK::IncomingObject obj;
    EXPECT_EQ(svk.mObjectFromFile2Buff(prog("prefix.ubf"), 3, obj), -1);
    EXPECT_TRUE(shown("Нет зашифрованного сообщения"));
}

// A received envelope whose encrypted object has a damaged algorithm parameter is not
// opened: the reader answers -1 and the tool exits 1 (the GOST engine never sees it).
TEST_F(Envelope, DamagedEncryptionParametersAreRefusedWithoutACrash) {
    std::string env;
    svk.FENVELOPE_HEADER_MESSAGEINFO_NOACKREQUEST = 1;
    ASSERT_EQ(svk.mCreateEnvelope("ED101.ubf", 3, message(), doc("ED101"), 0, env), 0);
    writeFile(dir / "damaged.ubf", withDamagedParamSet(env));
    cSVK::IncomingObject obj;
    EXPECT_EQ(svk.mObjectFromFile2Buff(prog("damaged.ubf"), 3, obj), -1);
    EXPECT_TRUE(obj.text.empty());
    auto r = tqtool({"envelope-read", p("damaged.ubf"), "--profiles", p("SPKI_Profiles.xml"),
                     "--profile", "3", "--ini", p("zn.ini")});
    // The same file goes through the tool in a process of its own. An exact 1 is its ordinary
    // refusal; any other code fails the test.
    EXPECT_EQ(r.exitCode, 1) << r.err;
}

// The KA is judged before anything is decrypted or inflated, and a document is an ED message:
// at most 64 MB, and past a megabyte at most 256 times its compressed size. A packet of a few
// thousand payments compresses far less and is read.
TEST_F(Envelope, KaComesFirstAndDocumentsAreCapped) {
    std::string msg = message();
    // A signer without the KA usage over an object that is no enciphered message at all: only
    // the signer is reported.
    writeFile(dir / "foreign.ubf", handWritten("f.xml", ka(msg, 5), "QUJDRA=="));
    ui.clear();
    cSVK::IncomingObject obj;
    EXPECT_EQ(svk.mObjectFromFile2Buff(prog("foreign.ubf"), 3, obj), -1);
    // The signer message must appear while the names of the later steps stay absent; together they
    // prove the order of the checks, which -1 alone would not.
    EXPECT_TRUE(shown("не является сертификатом отправителя"));
    EXPECT_FALSE(shown("EncryptedInfoMem"));
    EXPECT_FALSE(shown("Decrypt"));

    // 2097152 characters, past the one-megabyte mark. At 256 to 1 they would need at least 8192
    // compressed bytes, and a run of one character takes far fewer.
    std::string zeros(2u << 20, '0');
    std::string beyond = compressed(msg);
    // Bytes 01 00 00 04 read as 0x04000001, or 67108865, against a limit of 67108864. The stream
    // behind them is the short message, so it is the declared length that must cause the refusal.
    beyond[0] = 1, beyond[1] = 0, beyond[2] = 0, beyond[3] = 0x04; // 64 MB and one byte
    struct Case {
        const char* what;
        std::string text, block;
    };
    const Case refused[] = {
        {"2 MB from a few kilobytes", zeros, compressed(zeros)},
        {"beyond 64 MB", msg, beyond},
    };
    for (const Case& c : refused) {
        // The KA is valid for the text in both rows, so the read gets past the signer and reaches
        // the size check.
        writeFile(dir / "big.ubf", handWritten("b.xml", ka(c.text), sealed(c.block)));
        ui.clear();
        cSVK::IncomingObject big;
        EXPECT_EQ(svk.mObjectFromFile2Buff(prog("big.ubf"), 3, big), -1) << c.what;
        EXPECT_TRUE(big.text.empty()) << c.what;
        // The code and the wording are both checked, since -1 alone would also fit a failure at
        // some other step.
        EXPECT_TRUE(shown("Ошибка mUnCompress -4")) << c.what << ui.transcript();
        EXPECT_TRUE(shown("больше допустимого")) << c.what;
    }

    std::string packet = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<PacketEPD "
                         "xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2019-05-07\" "
                         "EDAuthor=\"4525999000\">";
    // Numbers, sums and accounts change with i so that the packet compresses like real payments,
    // not like a run of one character. The largest product, 8999 * 7919 = 71263081, fits an int,
    // and each account comes to 20 digits: 13 fixed and 7 counted.
    for (int i = 0; i < 9000; ++i)
        packet += "<ED101 EDNo=\"" + std::to_string(100000 + i * 7) + "\" Sum=\"" +
                  std::to_string(i * 7919 % 1000003) + "\"><Payer PersonalAcc=\"4070281000000" +
                  std::to_string(1000000 + i) + "\"/><Purpose>Оплата по счету " +
                  std::to_string(i * 31) + "</Purpose></ED101>";
    packet += "</PacketEPD>\r\n";
    // Below a megabyte the ratio rule does not apply and the read would prove nothing about it, so
    // the size is asserted first.
    ASSERT_GT(packet.size(), 1u << 20);
    writeFile(dir / "packet.ubf", handWritten("p.xml", ka(packet), sealed(compressed(packet))));
    cSVK::IncomingObject read;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("packet.ubf"), 3, read), 0) << ui.transcript();
    EXPECT_EQ(read.text, packet);
}

TEST_F(Envelope, AcknowledgementsAreHandedOverOnlyWhenSigned) {
    // An acknowledgement has no sen:Object: its text stands openly in ResultText, and the KA in
    // MACValue is taken over that text alone, not over the header or the type.
    auto ack = [&](const std::string& type, const std::string& text, const std::string& mac) {
        return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
               "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Header>"
               "<props:MessageInfo xmlns:props=\"urn:cbr-ru:msg:props:v1.3\">"
               "<props:CorrelationMessageID>guid:0123456789ABCDEF0123456789ABCDEF"
               "</props:CorrelationMessageID><props:CreateTime>2020-03-04T10:11:12Z"
               "</props:CreateTime></props:MessageInfo>"
               "<props:AcknowledgementInfo xmlns:props=\"urn:cbr-ru:msg:props:v1.3\">"
               "<props:AcknowledgementType>" +
               type + "</props:AcknowledgementType><props:ResultText>" + text +
               "</props:ResultText></props:AcknowledgementInfo></env:Header><env:Body>"
               "<sen:SigEnvelope xmlns:sen=\"urn:cbr-ru:dsig:env:v1.1\"><sen:SigContainer>"
               "<dsig:MACValue xmlns:dsig=\"urn:cbr-ru:dsig:v1.1\">" +
               mac +
               "</dsig:MACValue></sen:SigContainer></sen:SigEnvelope></env:Body>"
               "</env:Envelope>\n";
    };
    const std::string text = "Сообщение доставлено";
    writeFile(dir / "ack.xml", ack("2", text, ka(text)));
    cSVK::IncomingObject obj;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("ack.xml"), 3, obj), 0) << ui.transcript();
    EXPECT_EQ(obj.kind, 2);
    EXPECT_EQ(obj.text, text);
    // The name is the CorrelationMessageID without its guid: prefix, and the date is the day part
    // of CreateTime, as there is no document to take either from.
    EXPECT_EQ(obj.name, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(obj.date, dateFromYmd(2020, 3, 4));

    // In turn: no KA, a good signer's KA over another text, and a KA over the right text by the
    // signer without the usage.
    for (const std::string& mac : {std::string(), ka("Другой текст"), ka(text, 5)}) {
        writeFile(dir / "ack.xml", ack("2", text, mac));
        cSVK::IncomingObject bad;
        EXPECT_EQ(svk.mObjectFromFile2Buff(prog("ack.xml"), 3, bad), -1);
        EXPECT_TRUE(bad.text.empty());
    }
    // Type 2 without a text, and types 0 and 1: nothing handed over, result 0.
    for (const char* t : {"2", "0", "1"}) {
        // The KA is empty here too, yet the result is 0 and not -1: with no text to hand over
        // there is nothing to vouch for.
        writeFile(dir / "ack.xml", ack(t, "", ""));
        cSVK::IncomingObject none;
        EXPECT_EQ(svk.mObjectFromFile2Buff(prog("ack.xml"), 3, none), 0) << t;
        EXPECT_TRUE(none.text.empty());
        // Type 2 is reported as kind 2 even without a text; types 0 and 1 leave the kind at 0.
        EXPECT_EQ(none.kind, std::string(t) == "2" ? 2 : 0);
    }
}

TEST_F(Envelope, TestMessageOfTheWorkplaceButton) {
    svk.profiles(); // profile 3 first: its processing and ARMKBRN key sets
    // Number 89 takes no further arguments and leaves its result as the file ED9992.ed in the test
    // directory.
    ASSERT_EQ(svk.mGetData(89), 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "ED9992.ed")) << ui.transcript();
    auto lint = run({"xmllint", "--noout", p("ED9992.ed")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    cSVK::IncomingObject obj;
    ASSERT_EQ(svk.mObjectFromFile2Buff(prog("ED9992.ed"), 3, obj), 0) << ui.transcript();
    // Searches for the element instead of comparing the whole text, so whatever surrounds it is
    // left open.
    EXPECT_NE(obj.text.find("<ED999 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"999992\" "
                            "EDDate=\"2018-06-15\" EDAuthor=\"4525999000\"></ED999>"),
              std::string::npos)
        << obj.text;
    // The date is the fixed EDDate inside the message, not the day the test runs.
    EXPECT_EQ(obj.date, dateFromYmd(2018, 6, 15));
}

TEST_F(Envelope, ToolWritesAndReadsEnvelopes) {
    writeFile(dir / "ed.xml", message());
    std::vector<std::string> keys = {
        "--profiles", p("SPKI_Profiles.xml"), "--profile", "3", "--ini", p("zn.ini")};
    std::vector<std::string> w = {"envelope-write", "--type", "101",       "--file",
                                  p("ed.xml"),      "--bic",  "044525999", p("ED101.ubf")};
    w.insert(w.end(), keys.begin(), keys.end());
    auto wr = tqtool(w);
    ASSERT_EQ(wr.exitCode, 0) << wr.err;
    auto lint = run({"xmllint", "--noout", p("ED101.ubf")});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    // Element 1 is the path of the envelope. Later calls replace just that element, so it has to
    // stay second in the list.
    std::vector<std::string> r = {"envelope-read", p("ED101.ubf")};
    r.insert(r.end(), keys.begin(), keys.end());
    auto rd = tqtool(r);
    ASSERT_EQ(rd.exitCode, 0) << rd.err;
    // The tool gets only the type 101, the BIC and the key files; the recipient must come out the
    // same as through mCreateEnvelope.
    EXPECT_NE(rd.out.find("To=uic:458300199900\n"), std::string::npos) << rd.out;
    EXPECT_NE(rd.out.find("LegacyTransportFileName=ED101.ubf\n"), std::string::npos);
    // The length is that of the plain text after deciphering and inflating. message() gives the
    // same bytes on each call, so its size can be compared.
    EXPECT_NE(rd.out.find("Body=ED101.ubf " + std::to_string(message().size()) + "\n"),
              std::string::npos)
        << rd.out;

    // A hand-written envelope with a hostile name: the name comes out as a plain base name.
    std::string msg = message();
    // Both kinds of slash occur in the name. What follows the last backslash is x|y, and the bar
    // becomes an underscore: x_y.
    writeFile(dir / "hostile.ubf",
              handWritten("/etc/passwd\\..\\..\\x|y", ka(msg), sealed(compressed(msg))));
    r[1] = p("hostile.ubf");
    rd = tqtool(r);
    ASSERT_EQ(rd.exitCode, 0) << rd.err;
    EXPECT_NE(rd.out.find("Body=x_y " + std::to_string(msg.size())), std::string::npos) << rd.out;
    // A damaged one fails.
    std::string env = readFile(dir / "ED101.ubf");
    // The opening tag is 12 characters long, so offset 40 falls 28 characters into the Base64,
    // near the start of the enciphered message. XOR 1 flips the lowest bit of that character,
    // turning B into C, for instance.
    env[env.find("<sen:Object>") + 40] ^= 1;
    writeFile(dir / "damaged.ubf", env);
    r[1] = p("damaged.ubf");
    EXPECT_NE(tqtool(r).exitCode, 0);
}

} // namespace
} // namespace tq::test
