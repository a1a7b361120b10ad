// The incoming dispatcher in the silent batch (mode 3): what is filed where, what is refused
// with which text, and that names from outside never leave the day folder.
#include "common/tqxml.h"
#include "platform/clock.h"
#include "shell/program.h"
#include "support/crash_env.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/day_services.h"
#include "ufebs/incoming/in_file_dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

namespace fsys = std::filesystem;

struct DispatcherRegistered {
    DispatcherRegistered() { assembleUfebsTypes(); }
};
const DispatcherRegistered dispatcherRegistered;

const char* kNs = "urn:cbr-ru:ed:v2.0";

std::string ed(const std::string& type, const std::string& date, const std::string& extra = {}) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><" + type + " xmlns=\"" + kNs +
           "\" EDNo=\"5\" EDDate=\"" + date + "\" EDAuthor=\"4583001999\"" + extra + "/>";
}

// A debit or credit confirmation of the day given, as its schema has it.
std::string ed206(const std::string& date) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><ED206 xmlns=\"") + kNs +
           "\" EDNo=\"5\" EDDate=\"" + date +
           "\" EDAuthor=\"4583001999\" BICCorr=\"044525000\" Sum=\"1\" TransDate=\"" + date +
           "\" TransTime=\"10:00:00\" DC=\"1\"><AccDoc AccDocNo=\"1\" AccDocDate=\"" + date +
           "\"/><EDRefID EDNo=\"1\" EDDate=\"" + date +
           "\" EDAuthor=\"4525999000\"/></ED206>";
}

struct Batch {
    test::TempDir dir;
    fsys::path day = dir / "day";
    fsys::path in = dir / "in";
    cUFEBC u;
    Batch() {
        fsys::create_directories(in);
        u.mInit();
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCURRPATH = day.string() + "/";
        u.FHANDLEINFILES_SILENT = 1;
    }
    // Dispatches `xml` decoded from the transport file `transport` (both written into `in`).
    int dispatch(const std::string& xml, const std::string& transport, int mode = 3) {
        test::writeFile(in / "decoded.xml", xml);
        test::writeFile(in / transport, "transport");
        tqXML q;
        DayBase(u).mXML_LoadFile(q, (in / "decoded.xml").string());
        u.SZHANDLEINFILES_ERROR.clear();
        InFileDispatcher d(u);
        const int r =
            d.mHandleInFile(q, (in / transport).string(), mode, (in / "decoded.xml").string());
        filed = d.SZFN;
        return r;
    }
    std::vector<std::string> dayFiles() const {
        std::vector<std::string> v;
        if (fsys::exists(day))
            for (const auto& e : fsys::directory_iterator(day))
                v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    std::string error() const { return u.SZHANDLEINFILES_ERROR.str(); }
    std::string filed;
};

TEST(Dispatcher, FilesAnAcceptedMessageUnderTheTransportName) {
    Batch b;
    EXPECT_EQ(b.dispatch(ed("ED206", "2026-03-05"), "ED206_0001.arj"), 1);
    EXPECT_EQ(b.dayFiles(), (std::vector<std::string>{"ED206_0001.arj", "ED206_0001.xml"}));
    EXPECT_EQ(b.filed, (b.day / "ED206_0001.xml").string());
    EXPECT_FALSE(fsys::exists(b.in / "decoded.xml"));
}

TEST(Dispatcher, RefusalsLeaveEverythingInPlace) {
    struct Case {
        std::string xml;
        std::string transport;
        std::string error; // exact text kept for the batch; "" none
    } cases[] = {
        {ed("ED206", "2026-03-04"), "a.arj",
         "Дата EDDate (2026-03-04) не совпадает с текущей 2026-03-05"},
        {ed("ED110", "2026-03-05"), "b.arj", "Пакет с типом 110 пока не обрабатывается"},
        {ed("ED212", "2026-03-05"), "c.arj", "Пакет с типом 212 пока не обрабатывается"},
        {ed("ED811", "2026-03-05"), "d.arj", ""},
        {ed("ED1011", "2026-03-05"), "e.arj", ""},
        {"<SigEnvelope/>", "f.arj", ""},
        // A name that is no plain file name of the day folder.
        {ed("ED206", "2026-03-05"), "C:evil.arj", ""},
        {ed("ED206", "2026-03-05"), "\x01x.arj", ""},
        // Damage the readers refuse is never offered for acceptance.
        {"<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"4583001999\" EDQuantity=\"2\"><ED206 EDNo=\"1\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"4583001999\"/></PacketESID>",
         "g.arj", "Документ поврежден, не принят: g.arj"},
        {"<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" EDDate=\"2026-03-05\" "
         "EDAuthor=\"4583001999\"><ED206 EDNo=\"1\" EDDate=\"2026-03-05\" ",
         "h.arj", "Документ поврежден, не принят: h.arj"},
        {ed("ED206", "2026-03-05", " Sum=\"1e308\""), "i.arj",
         "Документ поврежден, не принят: i.arj"},
    };
    for (const Case& c : cases) {
        Batch b;
        EXPECT_EQ(b.dispatch(c.xml, c.transport), 0) << c.transport;
        EXPECT_TRUE(b.dayFiles().empty()) << c.transport;
        EXPECT_TRUE(fsys::exists(b.in / "decoded.xml"));
        if (!c.error.empty()) {
            EXPECT_EQ(b.error(), c.error);
        }
    }
}

TEST(Dispatcher, NeverReplacesAFileOfTheDay) {
    Batch b;
    EXPECT_EQ(b.dispatch(ed("ED206", "2026-03-05"), "x.1.ed"), 1);
    const std::string first = test::readFile(b.day / "x.xml");
    EXPECT_EQ(b.dispatch(ed("ED999", "2026-03-05"), "x.2.ed"), 0);
    EXPECT_EQ(b.error().substr(0, 19), "Ошибка перемещения|");
    EXPECT_EQ(test::readFile(b.day / "x.xml"), first);
    EXPECT_TRUE(fsys::exists(b.in / "decoded.xml"));
}

// A dispatch killed between its two moves left the message in the day folder and its
// transport file where it came: the same message dispatched again finishes it; another message
// under that name, or one whose transport file is there too, is still refused.
TEST(Dispatcher, RepeatedDispatchFinishesAHalfDoneOne) {
    const std::string xml = ed("ED206", "2026-03-05");
    Batch b;
    fsys::create_directories(b.day);
    test::writeFile(b.day / "h.xml", xml);
    EXPECT_EQ(b.dispatch(xml, "h.arj"), 1) << b.error();
    EXPECT_EQ(b.dayFiles(), (std::vector<std::string>{"h.arj", "h.xml"}));
    EXPECT_EQ(test::readFile(b.day / "h.xml"), xml);
    EXPECT_FALSE(fsys::exists(b.in / "decoded.xml"));
    EXPECT_FALSE(fsys::exists(b.in / "h.arj"));
    // Both there already: a second delivery, not a half-done one.
    EXPECT_EQ(b.dispatch(xml, "h.arj"), 0);
    EXPECT_TRUE(fsys::exists(b.in / "decoded.xml"));
    EXPECT_EQ(b.dayFiles(), (std::vector<std::string>{"h.arj", "h.xml"}));

    Batch c;
    fsys::create_directories(c.day);
    test::writeFile(c.day / "k.xml", ed("ED206", "2026-03-05", " Sum=\"1\""));
    EXPECT_EQ(c.dispatch(xml, "k.arj"), 0);
    EXPECT_EQ(c.dayFiles(), (std::vector<std::string>{"k.xml"}));
    EXPECT_TRUE(fsys::exists(c.in / "k.arj"));
}

// The tool's dispatch killed at each of its renames and unlinks, then run again on the message
// decoded anew: the message and its transport file end in the day folder, once.
TEST(Dispatcher, KilledDispatchIsFinishedByTheNextOne) {
    if (std::string why = test::faultInjectionMissing(); !why.empty())
        GTEST_SKIP() << why;
    const std::string xml = ed("ED206", "2026-03-05");
    for (const char* call : {"renameat2", "rename", "unlink", "write"}) {
        for (int n = 1;; ++n) {
            Batch b;
            test::writeFile(b.dir / "zn.ini",
                            "[UFEBC]\r\nPathMask=" + b.dir.str() + "/vpГГММ/ДД/\r\n");
            const std::vector<std::string> args{test::tqtoolPath(), "ufebs-dispatch", "--ini",
                                                (b.dir / "zn.ini").string(), "--date",
                                                "2026-03-05", (b.in / "d.xml").string(),
                                                (b.in / "T.arj").string()};
            test::writeFile(b.in / "d.xml", xml);
            test::writeFile(b.in / "T.arj", "t");
            const auto killed = test::runKilledAt(args, call, n);
            const std::string context = std::string(call) + " #" + std::to_string(n);
            if (!fsys::exists(b.in / "d.xml"))
                test::writeFile(b.in / "d.xml", xml); // decoded again from the transport file
            if (fsys::exists(b.in / "T.arj")) {
                const auto again = test::run(args);
                EXPECT_EQ(again.exitCode, 0) << context << " " << again.err;
            }
            const fsys::path day = b.dir / "vp2603" / "05";
            EXPECT_EQ(test::readFile(day / "T.xml"), xml) << context;
            EXPECT_EQ(test::readFile(day / "T.arj"), "t") << context;
            EXPECT_FALSE(fsys::exists(b.in / "T.arj")) << context;
            if (killed.exitCode != -1 || ::testing::Test::HasFailure())
                break; // ran to its end: no later call to kill at
        }
    }
}

TEST(Dispatcher, EarlierPaymentOnlyFromTheOneSender) {
    auto pay = [](const char* author) {
        return std::string("<ED101 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"2026-03-04\" "
                           "EDAuthor=\"") +
               author +
               "\" ChargeOffDate=\"2026-03-05\" Sum=\"1\" TransKind=\"01\" Priority=\"5\" "
               "SystemCode=\"02\"><AccDoc AccDocNo=\"1\" AccDocDate=\"2026-03-04\"/>"
               "<Payer PersonalAcc=\"40702810000000000001\"><Name>Плательщик</Name>"
               "<Bank BIC=\"044525000\"/></Payer><Payee PersonalAcc=\"40702810900000000002\">"
               "<Name>Получатель</Name><Bank BIC=\"044525999\"/></Payee>"
               "<Purpose>Оплата</Purpose></ED101>";
    };
    Batch b;
    EXPECT_EQ(b.dispatch(pay("4501002001"), "p.arj"), 0);
    EXPECT_EQ(b.error(), "Дата EDDate (2026-03-04) не совпадает с текущей 2026-03-05 "
                         "ChargeOffDate = 2026-03-05 EDAuthor = 4501002001");
    b.u.PQTRACE->free();
    EXPECT_EQ(b.dispatch(pay("4501002000"), "p.arj"), 1);
    EXPECT_EQ(b.u.PQTRACE->items()[0].SZDESC.str(),
              "Прокускаем датой 2026-03-05: EDDate = 2026-03-04, ChargeOffDate = 2026-03-05 "
              "EDAuthor = 4501002000");
}

TEST(Dispatcher, CopiesToTheCoreSystemButNotTheProbe) {
    Batch b;
    b.u.FCOPY2ABS = 1;
    b.u.SZPATHCOPY2ABS = (b.dir / "abs").string() + "/";
    EXPECT_EQ(b.dispatch(ed206("2026-03-05"), "s.arj"), 1);
    EXPECT_TRUE(fsys::exists(b.dir / "abs" / "s.xml"));
    EXPECT_EQ(b.dispatch(ed("ED999", "2026-03-05"), "t.arj"), 1);
    EXPECT_FALSE(fsys::exists(b.dir / "abs" / "t.xml"));
    EXPECT_EQ(b.u.PQTRACE->items()[0].ERROR, 4);
}

TEST(Dispatcher, PacketsAndEnvelopes) {
    Batch b;
    const std::string esid = "<PacketESID xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"9\" "
                             "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"><ED206 EDNo=\"1\" "
                             "EDDate=\"2026-03-05\" EDAuthor=\"4583001999\"/></PacketESID>";
    EXPECT_EQ(b.dispatch(esid, "PESID.arj"), 1);
    EXPECT_TRUE(fsys::exists(b.day / "PESID.xml"));
    auto envelope = [](const std::string& id, const std::string& result) {
        return "<Envelope xmlns=\"http://www.w3.org/2003/05/soap-envelope\"><Header><MessageInfo>"
               "<MessageID>" +
               id + "</MessageID></MessageInfo><AcknowledgementInfo><ResultText>" + result +
               "</ResultText></AcknowledgementInfo></Header></Envelope>";
    };
    EXPECT_EQ(b.dispatch(envelope("guid:1234", "Принят"), "env1.arj"), 1);
    EXPECT_TRUE(fsys::exists(b.day / "1234.xml"));
    EXPECT_EQ(b.dispatch(envelope("guid:1", "имя файла: ED_0001.xml, ок"), "env2.arj"), 1);
    EXPECT_TRUE(fsys::exists(b.day / "Receipt_ED_0001.xml.xml"));
    EXPECT_EQ(test::readFile(b.day / "Receipt_ED_0001.xml_receipt.txt"),
              "имя файла: ED_0001.xml, ок");
    // An identifier that names another folder files nothing.
    EXPECT_EQ(b.dispatch(envelope("guid:../../x", "Принят"), "env3.arj"), 0);
    EXPECT_FALSE(fsys::exists(b.dir / "x.xml"));
    EXPECT_TRUE(fsys::exists(b.in / "decoded.xml"));
}

// A refused dispatch changes nothing: a second acknowledgement under a name already filed
// leaves the first one's receipt text alone, and a message whose transport file cannot be
// filed is not filed either.
TEST(Dispatcher, RefusedDispatchChangesNothing) {
    Batch b;
    auto ack = [](const std::string& id, const std::string& result) {
        return "<Envelope xmlns=\"http://www.w3.org/2003/05/soap-envelope\"><Header><MessageInfo>"
               "<MessageID>" +
               id + "</MessageID></MessageInfo><AcknowledgementInfo><ResultText>" + result +
               "</ResultText></AcknowledgementInfo></Header></Envelope>";
    };
    EXPECT_EQ(b.dispatch(ack("guid:1", "имя файла: ED_0001.xml, первый"), "a1.arj"), 1);
    const auto filed = b.dayFiles();
    EXPECT_EQ(filed, (std::vector<std::string>{"Receipt_ED_0001.xml.xml",
                                               "Receipt_ED_0001.xml_receipt.txt", "a1.arj"}));
    EXPECT_EQ(b.dispatch(ack("guid:2", "имя файла: ED_0001.xml, второй"), "a2.arj"), 0);
    EXPECT_NE(b.error().find("Ошибка перемещения|"), std::string::npos) << b.error();
    EXPECT_EQ(b.dayFiles(), filed);
    EXPECT_EQ(test::readFile(b.day / "Receipt_ED_0001.xml_receipt.txt"),
              "имя файла: ED_0001.xml, первый");
    EXPECT_TRUE(fsys::exists(b.in / "decoded.xml"));
    EXPECT_TRUE(fsys::exists(b.in / "a2.arj"));
    // Another acknowledgement whose transport file has a name taken in the day folder: the
    // envelope, moved first, goes back.
    EXPECT_EQ(b.dispatch(ack("guid:3", "Принят"), "a1.arj"), 0);
    EXPECT_EQ(b.dayFiles(), filed);
    EXPECT_TRUE(fsys::exists(b.in / "decoded.xml"));
    EXPECT_TRUE(fsys::exists(b.in / "a1.arj"));
}

TEST(Dispatcher, NoWindowMeansNothingFiled) {
    Batch b;
    EXPECT_EQ(b.dispatch(ed("ED206", "2026-03-05"), "w.arj", 1), 0);
    EXPECT_EQ(b.dispatch(ed("ED206", "2026-03-05"), "w.arj", 0), 0);
    EXPECT_TRUE(b.dayFiles().empty());
}

TEST(Dispatcher, ToolReportsWhereTheFilesWent) {
    Batch b;
    test::writeFile(b.dir / "zn.ini", "[UFEBC]\r\nPathMask=" + b.dir.str() + "/vpГГММ/ДД/\r\n");
    test::writeFile(b.in / "d.xml", ed("ED206", "2026-03-05"));
    test::writeFile(b.in / "T.arj", "t");
    const auto r =
        test::tqtool({"ufebs-dispatch", "--ini", (b.dir / "zn.ini").string(), "--date",
                      "2026-03-05", (b.in / "d.xml").string(), (b.in / "T.arj").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("result\t1"), std::string::npos) << r.out;
    EXPECT_TRUE(fsys::exists(b.dir / "vp2603" / "05" / "T.xml"));
}

} // namespace
} // namespace tq
