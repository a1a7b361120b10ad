// Every message the test tool makes through the program's own creations is valid against the
// regulator's schema of its release (libxml2's validator, xmllint), made from its defaults
// with what the schema requires and made with every field set; a message the schema would
// refuse is not handed over and the refusal names the field; a schema-valid message read and
// written again keeps every field.
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fsys = std::filesystem;

namespace tq {
namespace {

const std::string kXsd = TQ_XSD_DIR;
constexpr const char* kDay = "2026-03-05";

// The schema of a message type in a release ("2019", "2018"): ufebs/<release>/ed/cbr_<type>_v*.
std::string ufebsXsd(const std::string& release, std::string type) {
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fsys::path dir = fsys::path(kXsd) / "ufebs" / release / "ed";
    std::error_code ec;
    for (const auto& e : fsys::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("cbr_" + type + "_v", 0) == 0)
            return e.path().string();
    }
    return {};
}

// xmllint's verdict: "" valid, else what it says.
std::string lint(const std::string& xsd, const fsys::path& file) {
    const auto r = test::run({"xmllint", "--noout", "--schema", xsd, file.string()});
    return r.exitCode == 0 ? std::string() : r.err + r.out;
}

class Schema : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fsys::exists(fsys::path(kXsd) / "ufebs" / "2019")) << kXsd;
        ASSERT_TRUE(test::haveProgram("xmllint"));
        const auto r =
            test::run({"/usr/bin/python3", test::sourceDir() + "/tests/data/ufebs_service_day.py",
                       dir.str()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ini = (dir / "zn_UFEBC.ini").string();
    }
    test::RunResult create(const std::string& type, const std::vector<std::string>& sets) {
        std::vector<std::string> args = {"ufebs-create", type, "--ini", ini, "--date", kDay};
        for (const std::string& s : sets) {
            args.push_back("--set");
            args.push_back(s);
        }
        return test::tqtool(args);
    }
    // The fields of a message file, one a line, sorted (tests/data/xml_fields.py).
    std::string fields(const fsys::path& file) {
        const auto r = test::run(
            {"/usr/bin/python3", test::sourceDir() + "/tests/data/xml_fields.py", file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    test::TempDir dir;
    std::string ini;
};

// The message a recall, an answer or a result names: the day's ED275 of the other bank.
std::vector<std::string> refTo(const char* no) {
    return {std::string("EDRefID/EDNo=") + no, std::string("EDRefID/EDDate=") + kDay,
            "EDRefID/EDAuthor=4525000000"};
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Made {
    const char* type;    // as ufebs-create takes it
    const char* schema;  // the schema's type
    const char* release; // the release its fields follow
    std::vector<std::string> minimal;
    std::vector<std::string> full;
};

TEST_F(Schema, EveryCreationIsValidMadeMinimalAndFull) {
    const std::string account =
        test::utf8(u8"Номер счета, по которому производится запрос=30101810400000000999");
    const std::vector<std::string> ed431 = {
        "DepositOpTerms/DepositConsDate=2026-03-01", "DepositOpTerms/DepositConsNo=5",
        "DepositOpTerms/OrgRegNum=1481", "DepositOpTerms/OrgName=Bank"};
    const std::vector<std::string> ed462 = {
        "Request/NameClient=Bank",     "Request/BicPBR=044525000",
        "Request/NamePBR=GU",          "Request/Acc=30101810400000000999",
        "CustomerData/CustomerName=Ivanov", "CreatorInfo=Chief|Petrov P.P."};
    const std::vector<std::string> ed243 = {"EDRefID/EDNo=243",
                                            std::string("EDRefID/EDDate=") + kDay,
                                            "EDRefID/EDAuthor=4525999000"};
    const std::vector<Made> cases = {
        {"ED204", "ED204", "2019", refTo("275"), plus(refTo("275"), {"Code=1"})},
        {"ED240", "ED240", "2019", {}, {"ExchangeTypeCode=1", "InquiryDate=2026-03-04"}},
        {"ED408", "ED408", "2019", refTo("275"),
         plus(refTo("275"), {"OperationType=1", "CtrlCode=0101", "ResultCode=2",
                             "Annotation=a & <b>", "DetailInfo=Detail"})},
        // Its Part names OrgName, which the newer release dropped.
        {"ED431", "ED431", "2018", ed431, plus(ed431, {"DepositOpTerms/ReturnDate=2026-03-12"})},
        {"ED462", "ED462", "2019", ed462,
         plus(ed462, {"EDReceiver=4583001999", "CreatorInfo=Clerk|Ivanova I.I."})},
        {"ED499", "ED499", "2019", {}, {"EDReceiver=4583001999"}},
        {"ED599", "ED599", "2019", {}, {}},
        {"ED799", "ED799", "2019", {}, {}},
        {"ED801", "ED801", "2019", {account}, {account, test::utf8(u8"Код запроса:=SIRR")}},
        {"ED804", "ED804", "2019", {account}, {account}},
        {"ED806", "ED806", "2019", {}, {}},
        {"ED274", "ED274", "2019", refTo("302"), refTo("302")},
        {"ED276", "ED276", "2019", refTo("275"), plus(refTo("275"), {"InfoCode=2"})},
        {"ED243_V2", "ED243", "2019",
         {"EDDefineRequestCode=08", "EDReceiver=4525000000", "OriginalEPD/EDNo=302",
          std::string("OriginalEPD/EDDate=") + kDay, "OriginalEPD/EDAuthor=4525000000"},
         {"EDDefineRequestCode=08", "EDReceiver=4525000000", "OriginalEPD/EDNo=302",
          std::string("OriginalEPD/EDDate=") + kDay, "OriginalEPD/EDAuthor=4525000000",
          "EDFieldList=61:7700000002", "EDDefineRequestInfo/PayerName=Payer"}},
        {"ED244_V2", "ED244", "2019", plus(ed243, {"EDDefineAnswerCode=08"}),
         plus(ed243, {"EDDefineAnswerCode=08", "Purpose=Goods", "F=4096"})},
        {"ED244", "ED244", "2019", plus(ed243, {"EDDefineAnswerCode=08"}),
         plus(ed243, {"EDDefineAnswerCode=08", "EDDefineAnswerText=Text", "F=16384"})},
        {"ED512", "ED512", "2019", {"ReceiveAll=1"}, {"ReceiveAll=1"}},
        {"ED540", "ED540", "2019", {},
         {"ExchangeTypeCode=2", "InquiryDate=2026-03-04", "EDTypeNo=0501"}},
        {"ED542", "ED542", "2019", {"RepeatReceptInqCode=3", "EDTypeNo=0503"},
         {"RepeatReceptInqCode=2", "EDRefID/EDNo=5", std::string("EDRefID/EDDate=") + kDay,
          "EDRefID/EDAuthor=4583001999"}},
        {"ED573", "ED573", "2019", {}, {"DictionRequest=1"}},
    };
    for (const Made& c : cases) {
        const std::string xsd = ufebsXsd(c.release, c.schema);
        ASSERT_FALSE(xsd.empty()) << c.type;
        for (int full = 0; full < 2; ++full) {
            SCOPED_TRACE(std::string(c.type) + (full ? " full" : " minimal"));
            const auto r = create(c.type, full ? c.full : c.minimal);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const fsys::path f = dir / (std::string(c.type) + (full ? "_full.xml" : "_min.xml"));
            test::writeFile(f, r.out);
            EXPECT_EQ(lint(xsd, f), "") << r.out;
            // Read and written again, the message keeps every field.
            const fsys::path again = dir / (std::string(c.type) + "_again.xml");
            const auto w = test::tqtool({"ufebs-write", f.string(), again.string()});
            ASSERT_EQ(w.exitCode, 0) << w.err;
            EXPECT_EQ(lint(xsd, again), "");
            EXPECT_EQ(fields(again), fields(f));
        }
    }
}

// The root element of a message file.
std::string rootOf(const fsys::path& file) {
    const auto r = test::run(
        {"/usr/bin/python3", "-c",
         "import sys,xml.etree.ElementTree as E\n"
         "print(E.parse(sys.argv[1]).getroot().tag.split('}')[-1])",
         file.string()});
    std::string n = r.out;
    while (!n.empty() && (n.back() == '\n' || n.back() == '\r'))
        n.pop_back();
    return n;
}

// Every file a builder printed, held against the 2019 schema of its root.
void allValid(const std::string& printed) {
    std::size_t at = 0, files = 0;
    while (at < printed.size()) {
        const std::size_t end = printed.find('\n', at);
        const std::string path = printed.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? printed.size() : end + 1;
        if (path.empty())
            continue;
        ++files;
        const std::string root = rootOf(path);
        const std::string xsd = ufebsXsd("2019", root);
        ASSERT_FALSE(xsd.empty()) << path << " " << root;
        EXPECT_EQ(lint(xsd, path), "") << path;
    }
    EXPECT_GT(files, 0u) << printed;
}

// The letters, the SWIFT envelope, the acceptance notice and the recall of a cash order: each
// through its own command of the tool.
TEST_F(Schema, TheLettersNoticesAndRecallsAreValid) {
    const fsys::path doc = dir / "doc.txt";
    test::writeFile(doc, "Letter text");
    const fsys::path mt = dir / "m.txt";
    test::writeFile(mt, "{1:F01XXXXRUMMAXXX0000000000}{2:I103XXXXRUMMXXXXN}{4:\r\n:20:REF\r\n-}");
    struct Run {
        const char* schema;
        std::vector<std::string> args;
    };
    const std::vector<Run> runs = {
        {"ED501", {"ufebs-create", "ED501", "--ini", ini, "--date", kDay, "--receiver",
                   "4525000000", "--doc", doc.string()}},
        {"ED503", {"ufebs-create", "ED503", "--ini", ini, "--date", kDay, "--mt", mt.string(),
                   "--set", "SenderSWIFTBIC=YYYYRUMMXXX", "--set", "ActualReceiver=4525000000",
                   "--set", "ReceiverSWIFTBIC=XXXXRUMMXXX"}},
    };
    for (const Run& c : runs) {
        SCOPED_TRACE(c.schema);
        const auto r = test::tqtool(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const fsys::path f = dir / (std::string(c.schema) + ".xml");
        test::writeFile(f, r.out);
        EXPECT_EQ(lint(ufebsXsd("2019", c.schema), f), "") << r.out;
    }
    // Without the sender's SWIFT BIC an ED503 is refused by name.
    const auto no503 = test::tqtool({"ufebs-create", "ED503", "--ini", ini, "--date", kDay, "--mt",
                                     mt.string(), "--set", "ReceiverSWIFTBIC=XXXXRUMMXXX"});
    EXPECT_NE(no503.exitCode, 0);
    EXPECT_NE(no503.err.find(test::utf8(u8"Не заполнено поле SenderSWIFTBIC: ED503")),
              std::string::npos)
        << no503.err;

    // A letter without its document is refused by name.
    const auto no501 = test::tqtool(
        {"ufebs-create", "ED501", "--ini", ini, "--date", kDay, "--receiver", "4525000000"});
    EXPECT_NE(no501.exitCode, 0);
    EXPECT_NE(no501.err.find(test::utf8(u8"Не заполнено поле ProprietoryDocument: ED501")),
              std::string::npos)
        << no501.err;

    // The acceptance notice, minimal and with a partial sum and its reason.
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--acpt", "1"},
          std::vector<std::string>{"--acpt", "2", "--acptsum", "5000", "--violation", "Bad goods"}}) {
        SCOPED_TRACE(more.size());
        const fsys::path out214 = dir / ("ed214_" + std::to_string(more.size()) + ".xml");
        std::vector<std::string> args = {"ufebs-create", "ED214", "--ini", ini, "--date", kDay,
                                         "--receiver", "4525000000", "--sumpt", "10000",
                                         "--initial", std::string("213/") + kDay + "/4525000000"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(out214.string());
        const auto r214 = test::tqtool(args);
        ASSERT_EQ(r214.exitCode, 0) << r214.err;
        EXPECT_EQ(lint(ufebsXsd("2019", "ED214"), out214), "");
    }

    // The recall names the order the day holds.
    const auto order = create("ED462", {"Request/NameClient=Bank", "Request/BicPBR=044525000",
                                        "Request/NamePBR=GU", "Request/Acc=30101810400000000999",
                                        "CustomerData/CustomerName=Ivanov", "CreatorInfo=Chief|Petrov"});
    ASSERT_EQ(order.exitCode, 0) << order.err;
    test::writeFile(dir / "vp2603" / "05" / "ED462_9.xml", order.out);
    const std::size_t at = order.out.find("EDNo=\"") + 6;
    const std::string no = order.out.substr(at, order.out.find('"', at) - at);
    const auto recall = create("ED464", {"EDRefID/EDNo=" + no, std::string("EDRefID/EDDate=") + kDay,
                                         "EDRefID/EDAuthor=4525999000"});
    ASSERT_EQ(recall.exitCode, 0) << recall.err;
    test::writeFile(dir / "ed464.xml", recall.out);
    EXPECT_EQ(lint(ufebsXsd("2019", "ED464"), dir / "ed464.xml"), "") << recall.out;
}

// The tabs of the test-message window: each message made with what its schema requires is
// valid; made from the tab's defaults without them it is refused by name.
TEST_F(Schema, TheTestTabsMessagesAreValidOrRefusedByName) {
    auto testmsg = [&](const std::string& builder, const std::vector<std::string>& sets) {
        std::vector<std::string> args = {"ufebs-testmsg", builder, "--ini", ini, "--date", kDay};
        for (const std::string& s : sets) {
            args.push_back("--set");
            args.push_back(s);
        }
        return test::tqtool(args);
    };
    const std::vector<std::string> ref = {"EDRefID/EDNo=302", std::string("EDRefID/EDDate=") + kDay,
                                          "EDRefID/EDAuthor=4525000000"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> made = {
        {"ED202", plus(ref, {"EDInquiryCode=RSTS"})},
        {"ED203", {}},
        {"ED204", {}},
        {"ED210", {}},
        {"ED218", {}},
        {"ED240", {}},
        {"ED242", {}},
        {"ED274", plus(ref, {"EDReceiver=4525000000", "Annotation=Return", "InfoCode=6"})},
        {"ED276", plus(ref, {"EDReceiver=4525000000", "InitialED/EDNo=275",
                             std::string("InitialED/EDDate=") + kDay,
                             "InitialED/EDAuthor=4525000000", "InfoCode=2"})},
        {"ED999", {}},
        // The request goes to the Bank of Russia's information centre.
        {"ED243",
         {"OriginalEPD/EDNo=302", std::string("OriginalEPD/EDDate=") + kDay,
          "OriginalEPD/EDAuthor=4525000000"}},
    };
    for (const auto& [builder, sets] : made) {
        SCOPED_TRACE(builder);
        const auto r = testmsg(builder, sets);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        allValid(r.out);
    }
    struct Refused {
        const char* builder;
        std::vector<std::string> sets;
        std::string said;
    };
    const std::vector<Refused> refused = {
        // A code of the request that is not of the schema's list (the digit of the older
        // formats), and the tab's own default, which is.
        {"ED202",
         {"EDInquiryCode=3"},
         test::utf8(u8"Неверное значение поля EDInquiryCode: ED202: \"3\"")},
        {"ED202", {}, test::utf8(u8"Не заполнено поле EDRefID: ED202")},
        {"ED274", {}, test::utf8(u8"Не заполнено поле EDReceiver: ED274")},
        {"ED276", {}, test::utf8(u8"Не заполнено поле EDReceiver: ED276")},
        // No payment chosen: no reference is written.
        {"ED243", {}, test::utf8(u8"Не заполнено поле OriginalEPD: ED243")},
    };
    for (const auto& [builder, sets, said] : refused) {
        SCOPED_TRACE(builder);
        const auto r = testmsg(builder, sets);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    }
}

// The test payments, alone and in packets, on the test circuit of a bank with a directory.
TEST(SchemaPayments, TestPaymentsAndTheirPacketsAreValid) {
    ASSERT_TRUE(test::haveProgram("xmllint"));
    test::TempDir dir;
    test::writeFile(dir / "bnk.csv",
                    "NEWNUM,NAMEP,KSNP,NAMEN,TNP,NNP,TELEF,REGN,RKC\n"
                    "044525999,OWN BANK,30101810000000000999,OWN,1,MOSCOW,,1,\n"
                    "044525111,BANK ONE,30101810000000000111,ONE,1,MOSCOW,,2,\n");
    const auto dbf = test::tqtool(
        {"dbf-from-csv", (dir / "bnk.csv").string(), (dir / "bnkseek.dbf").string()});
    ASSERT_EQ(dbf.exitCode, 0) << dbf.err;
    const std::string ini = (dir / "zn_UFEBC.ini").string();
    test::writeFile(ini, "[UFEBC]\r\nPathMask=" + dir.str() + "/w/vpГГММ/ДД/\r\nPathMask_Test=" +
                             dir.str() + "/t/vpГГММ/ДД/\r\nFileMask=*.xml\r\nBIC=044525999\r\n"
                             "[SpravMFO]\r\nBnkSeek=" + dir.str() + "/bnkseek.dbf\r\n");
    fsys::create_directories(dir / "t" / "vp2603" / "05");
    test::writeFile(dir / "BIC_Test.lst", "044525999\r\n044525111 40702810900000000001\r\n");
    for (const char* builder : {"packet", "urgent", "ed107", "ed108", "ed109"}) {
        SCOPED_TRACE(builder);
        const auto r = test::tqtool({"ufebs-testmsg", builder, "--ini", ini, "--date", kDay,
                                     "--list", (dir / "BIC_Test.lst").string(), "--test",
                                     "--sum", "150"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        allValid(r.out);
    }
}

// What the schema requires and the defaults leave empty: nothing is handed over, the tool
// exits non-zero and says the field (and for a default of a settings file, its file and key).
TEST_F(Schema, AMessageTheSchemaWouldRefuseIsNotHandedOver) {
    struct Refused {
        const char* type;
        std::vector<std::string> sets;
        std::string said;
    };
    const std::vector<Refused> cases = {
        {"ED431", {}, test::utf8(u8"Не заполнено поле DepositConsDate: DepositOpTerms ED431")},
        {"ED462",
         {"Request/NameClient=Bank"},
         test::utf8(u8"Не заполнено: \"BicPBR- БИК получателя\".|Значение по умолчанию берется из "
                    u8"ключа BicPBR файла data\\TQ_ED462.ini")},
        {"ED462",
         {"Request/NameClient=Bank", "Request/BicPBR=044525000", "Request/NamePBR=GU",
          "Request/Acc=30101810400000000999", "CustomerData/CustomerName=Ivanov"},
         test::utf8(u8"Не заполнено: список \"CreatorInfo Составители\".|Значение по умолчанию "
                    u8"берется из ключа CreatorInfo01 файла data\\TQ_ED462.ini")},
        {"ED801", {}, test::utf8(u8"Не заполнено поле Account: ED801")},
        {"ED804", {}, test::utf8(u8"Не заполнено поле Acc: ED804")},
        {"ED243_V2",
         {"EDDefineRequestCode=08"},
         test::utf8(u8"Не заполнено поле EDReceiver: ED243")},
        {"ED243_V2",
         {"EDDefineRequestCode=08", "EDReceiver=4525000000"},
         test::utf8(u8"Не заполнено поле OriginalEPD: ED243")},
        // A pattern the schema sets: the participant code of ten digits.
        {"ED243_V2",
         {"EDDefineRequestCode=08", "EDReceiver=452500", "OriginalEPD/EDNo=302",
          std::string("OriginalEPD/EDDate=") + kDay, "OriginalEPD/EDAuthor=4525000000"},
         test::utf8(u8"ED243_V2: неверное значение поля EDReceiver")},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.type + (c.sets.empty() ? std::string() : " " + c.sets.back()));
        const auto r = create(c.type, c.sets);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("<ED"), std::string::npos) << r.out;
    }
}

// A schema-valid message of each type read and written again (ufebs-write) is still valid and
// holds the same fields, each with its value: what the schema allows is not dropped.
TEST_F(Schema, ARoundTripKeepsEveryField) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    const std::string ns = " xmlns=\"urn:cbr-ru:ed:v2.0\"";
    const std::string key = std::string(" EDDate=\"") + kDay + "\" EDAuthor=\"4525999000\"";
    const std::string parties =
        "<Payer PersonalAcc=\"40702810000000000001\" INN=\"7700000001\"><Name>Payer</Name>"
        "<Bank BIC=\"044525999\" CorrespAcc=\"30101810400000000999\"/></Payer>"
        "<Payee PersonalAcc=\"40702810900000000002\" INN=\"7700000002\"><Name>Payee</Name>"
        "<Bank BIC=\"044525000\" CorrespAcc=\"30101810000000000000\"/></Payee>";
    auto payment = [&](const std::string& tag, const std::string& no, const std::string& kind,
                       const std::string& tail, bool withNs) {
        return "<" + tag + (withNs ? ns : "") + " EDNo=\"" + no + "\"" + key +
               " Sum=\"10000\" TransKind=\"" + kind +
               "\" Priority=\"5\" SystemCode=\"02\" PaytKind=\"1\"><AccDoc AccDocNo=\"" + no +
               "\" AccDocDate=\"" + kDay + "\"/>" + parties + "<Purpose>Pay</Purpose>" + tail +
               "</" + tag + ">";
    };
    struct Trip {
        const char* type;
        std::string text;
    };
    const std::vector<Trip> cases = {
        {"ED101", payment("ED101", "11", "01", "", true)},
        // Every optional attribute and block of a budget payment.
        {"ED101",
         "<ED101" + ns + " EDNo=\"21\"" + key +
             " EDReceiver=\"4583001999\" Sum=\"10000\" TransKind=\"01\" Priority=\"5\" "
             "SystemCode=\"02\" PaytKind=\"1\" ReceiptDate=\"2026-03-05\" FileDate=\"2026-03-05\" "
             "ChargeOffDate=\"2026-03-05\" PaymentID=\"12345678901234567890\" ResField=\"res\" "
             "PaymentPrecedence=\"10\" ReqSettlementDate=\"2026-03-06\"><AccDoc AccDocNo=\"21\" "
             "AccDocDate=\"2026-03-05\"/>" +
             parties +
             "<Purpose>Pay</Purpose><DepartmentalInfo DrawerStatus=\"01\" "
             "CBC=\"18210102010011000110\" OKATO=\"45000000\" PaytReason=\"TP\" "
             "TaxPeriod=\"MS.03.2026\" DocNo=\"0\" DocDate=\"0\" TaxPaytKind=\"0\"/><InitialED "
             "EDNo=\"3\" EDDate=\"2026-03-04\" EDAuthor=\"4525000000\"/></ED101>"},
        {"ED104", payment("ED104", "12", "06", "<ArrestID>A-77</ArrestID>", true)},
        {"ED240", "<ED240" + ns + " EDNo=\"13\"" + key +
                      " ExchangeTypeCode=\"2\" InquiryDate=\"2026-03-05\"><TimeFromTo "
                      "TimeFrom=\"2026-03-05T09:00:00Z\" TimeTo=\"2026-03-05T18:00:00Z\"/>"
                      "</ED240>"},
        {"ED408", "<ED408" + ns + " EDNo=\"14\"" + key +
                      " EDReceiver=\"4583001999\" EDTime=\"10:11:12\" ReceiptDate=\"2026-03-05\" "
                      "ReceiptTime=\"10:00:00\" ResultCode=\"1\" OperationType=\"2\">"
                      "<Annotation>ok</Annotation><EDRefID EDNo=\"5\" EDDate=\"2026-03-05\" "
                      "EDAuthor=\"4583001999\"/></ED408>"},
        {"PacketEPD", "<PacketEPD" + ns + " EDNo=\"15\"" + key +
                          " EDQuantity=\"1\" Sum=\"10000\" SystemCode=\"02\"><Session>"
                          "<SessionID>3</SessionID></Session>" +
                          payment("ED101", "16", "01", "", false) + "</PacketEPD>"},
    };
    for (const Trip& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string xsd = ufebsXsd("2019", c.type);
        ASSERT_FALSE(xsd.empty());
        const fsys::path in = dir / (std::string(c.type) + "_in.xml");
        const fsys::path out = dir / (std::string(c.type) + "_out.xml");
        test::writeFile(in, decl + c.text + "\r\n");
        ASSERT_EQ(lint(xsd, in), "") << "the fixture itself";
        const auto w = test::tqtool({"ufebs-write", in.string(), out.string()});
        ASSERT_EQ(w.exitCode, 0) << w.err;
        EXPECT_EQ(lint(xsd, out), "");
        EXPECT_EQ(fields(out), fields(in));
    }
    // A packet of service messages whose header has no count is written with the count of the
    // messages it holds, never 0.
    const fsys::path in = dir / "esid_in.xml", out = dir / "esid_out.xml";
    test::writeFile(in, decl + "<PacketESID" + ns + " EDNo=\"17\"" + key + "><ED240 EDNo=\"18\"" +
                            key + " ExchangeTypeCode=\"2\"/><ED240 EDNo=\"19\"" + key +
                            " ExchangeTypeCode=\"1\"/></PacketESID>\r\n");
    const std::string xsd = ufebsXsd("2019", "PacketESID");
    ASSERT_EQ(lint(xsd, in), "") << "the fixture itself";
    const auto w = test::tqtool({"ufebs-write", in.string(), out.string()});
    ASSERT_EQ(w.exitCode, 0) << w.err;
    EXPECT_EQ(lint(xsd, out), "");
    // The lines of the fields, sorted as the script sorts them (by code point).
    std::vector<std::string> want;
    std::string all = fields(in) + "PacketESID@EDQuantity=2\n";
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        want.push_back(all.substr(at, end - at + 1));
    std::sort(want.begin(), want.end());
    std::string joined;
    for (const std::string& l : want)
        joined += l;
    EXPECT_EQ(fields(out), joined);
}


// The bank's 440-P documents the tax service's schemas hold (ПОДБНПРИНТ, УВЕБНОБМЕН) are valid
// made from the settings; with the sender's details missing from the module's settings file
// nothing is written and the refusal names the field, the key and the file. The request for a
// receipt is the sending window's own, its bank block taken from Data\BOS.XML.
TEST(SchemaTax, TheBanksDocumentsAreValidOrRefusedByName) {
    ASSERT_TRUE(test::haveProgram("xmllint"));
    test::TempDir dir;
    const std::string ini = (dir / "TQ_EXD.ini").string();
    test::writeFile(ini, "[EXD]\r\nszBankBIC=044000001\r\nszBankRegn=1234\r\nszBankName=Bank\r\n");
    fsys::create_directories(dir / "data");
    const std::string settings = "[BUV]\r\nTelOtpr=495 1234567\r\nDoljOtpr=Chief\r\nFamOtpr=Petrov\r\n"
                                 "INNBank=7700000001\r\nKPPBank=770001001\r\nDataZaklDog=01.02.2026\r\n";
    test::writeFile(dir / "data" / "TQ_440P.ini", settings);
    const std::string rpo = "RPO11234567_770120190131_000001";
    const fsys::path tax = fsys::path(kXsd) / "tax";
    struct Doc {
        std::vector<std::string> args;
        const char* xsd;
    };
    const std::vector<Doc> docs = {
        {{"fns-doc", "pb1", "--ini", ini, "--for", rpo, (dir / "out").string()}, "PBQ_300.xsd"},
        {{"fns-doc", "pb2", "--ini", ini, "--code", "05", "--for", rpo, (dir / "out").string()},
         "PBQ_300.xsd"},
        {{"fns-doc", "buv", "--ini", ini, (dir / "out").string()}, "BUV_300.xsd"},
    };
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.args[1]);
        const auto r = test::tqtool(d.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string path = r.out.substr(0, r.out.find('\n'));
        EXPECT_EQ(lint((tax / d.xsd).string(), path), "");
        fsys::remove(path);
    }
    // The sender's phone missing from the settings file.
    test::writeFile(dir / "data" / "TQ_440P.ini", settings.substr(settings.find("DoljOtpr")));
    for (const char* kind : {"pb1", "buv"}) {
        SCOPED_TRACE(kind);
        std::vector<std::string> args = {"fns-doc", kind, "--ini", ini};
        if (std::string(kind) == "pb1")
            args.insert(args.end(), {"--for", rpo});
        args.push_back((dir / "out").string());
        const auto r = test::tqtool(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(test::utf8(u8"Не заполнено поле ТелОтпр")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(test::utf8(u8"(ключ TelOtpr раздела BUV в файле ")), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("TQ_440P.ini"), std::string::npos) << r.err;
    }
    // Without the bank's INN the notice is refused by that field.
    test::writeFile(dir / "data" / "TQ_440P.ini",
                    "[BUV]\r\nTelOtpr=1\r\nDoljOtpr=Chief\r\nFamOtpr=Petrov\r\nKPPBank=770001001\r\n"
                    "DataZaklDog=01.02.2026\r\n");
    const auto noInn = test::tqtool({"fns-doc", "buv", "--ini", ini, (dir / "out").string()});
    EXPECT_NE(noInn.exitCode, 0);
    EXPECT_NE(noInn.err.find(test::utf8(u8"Не заполнено поле ИННБанк: УВЕБНОБМЕН (ключ INNBank")),
              std::string::npos)
        << noInn.err;

    // The request for a receipt: a form of type 15 in the journal names its folder; the bank's
    // block and the sender come from Data\BOS.XML.
    // The program's journal lies in the data folder of its settings, under their key.
    test::TempDir exd;
    const std::string exdIni = (exd / "TQ_EXD.ini").string();
    test::writeFile(exdIni, "[EXD]\r\nszBankBIC=044000001\r\nszBankRegn=1234\r\n");
    fsys::create_directories(exd / "data");
    fsys::copy_file(exdIni, exd / "data" / "TQ_EXD.ini");
    const auto form = test::tqtool({"journal", "add-form", (exd / "data").string(), "15", "440-P",
                                    "01", (exd / "bz").string() + "/", "--active"});
    ASSERT_EQ(form.exitCode, 0) << form.err;
    fsys::copy_file(exd / "data" / "TQ_EXD.secrets", exd / "TQ_EXD.secrets");
    fsys::create_directories(exd / "Data");
    test::writeFile(
        exd / "Data" / "BOS.XML",
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Файл ТипИнф=\"СПРБНОСТАТ\" "
        "ВерсПрог=\"FNS 1\" ТелОтпр=\"495 1234567\" ДолжнОтпр=\"Chief\" ФамОтпр=\"Petrov\" "
        "ИдЭС=\"11111111-2222-3333-4444-555555555555\" ВерсФорм=\"3.00\"><СПРБНОСТАТ><СвБанк "
        "РегНом=\"1234\" НомФил=\"0\" БИК=\"044000001\" НаимБанк=\"Bank\" ИННБанк=\"7700000001\" "
        "КППБанк=\"770001001\"/><ПредБанка Должность=\"Chief\"><ФИО Фамилия=\"Petrov\" "
        "Имя=\"Petr\" Отчество=\"Petrovich\"/></ПредБанка></СПРБНОСТАТ></Файл>\r\n");
    const std::string bos = "BOS1_ZSO11234567_770120190131_000001";
    const auto bz = test::tqtool({"fns-doc", "bz1", "--ini", exdIni, "--for", bos + ".xml",
                                  (exd / "out").string()});
    ASSERT_EQ(bz.exitCode, 0) << bz.err;
    const std::string made = bz.out.substr(0, bz.out.find('\n'));
    EXPECT_EQ(fsys::path(made).filename().string().rfind("BZ1_" + bos + "_", 0), 0u) << made;
    const auto py = test::run(
        {"/usr/bin/python3", "-c",
         "import sys,xml.etree.ElementTree as E\n"
         "r=E.parse(sys.argv[1]).getroot()\n"
         "b=r.find('.//' + '\\u0421\\u0432\\u0411\\u0430\\u043d\\u043a')\n"
         "print(r.get('\\u0424\\u0430\\u043c\\u041e\\u0442\\u043f\\u0440'), b.get('\\u0418\\u041d\\u041d"
         "\\u0411\\u0430\\u043d\\u043a'), b.get('\\u041a\\u041f\\u041f\\u0411\\u0430\\u043d\\u043a'))\n",
         made});
    ASSERT_EQ(py.exitCode, 0) << py.err;
    EXPECT_EQ(py.out, "Petrov 7700000001 770001001\n");
    // On a request of the tax service: the request's own name has a shape no received name
    // has, and is written all the same. The tax service publishes no schema of the request:
    // xmllint holds it to well-formedness.
    const auto onRpo = test::tqtool({"fns-doc", "bz1", "--ini", exdIni, "--for",
                                   "RPO11234567_770120240109_000001.xml", (exd / "out").string()});
    ASSERT_EQ(onRpo.exitCode, 0) << onRpo.err;
    std::string rpoMade;
    for (std::size_t at = 0, end; (end = onRpo.out.find('\n', at)) != std::string::npos; at = end + 1)
        if (end > at &&
            onRpo.out.find("BZ1_RPO11234567_770120240109_000001_", at) < end)
            rpoMade = onRpo.out.substr(at, end - at);
    ASSERT_FALSE(rpoMade.empty()) << onRpo.out;
    const auto wellFormed = test::run({"xmllint", "--noout", rpoMade});
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.err;
}

// The lengths and values the outgoing check holds messages to are the schemas' own: the table
// in the source is what its generator makes from the schemas of each type's release.
TEST(SchemaLimits, TheOutgoingCheckTableIsTheSchemas) {
    const auto r = test::run({"/usr/bin/python3",
                              test::sourceDir() + "/tools/ufebs_schema_limits.py", kXsd});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, test::readFile(test::sourceDir() + "/src/ufebs/core/ed_outgoing_limits.inc"));
}

} // namespace
} // namespace tq
