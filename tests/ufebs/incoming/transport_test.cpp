// The transport adapters: the server's message list, the client's connections (passwords never
// read, hostile names never reach a program) and received transport files decoded by the
// outside program or the transport-server facade and handed to the dispatcher.
#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/astra_connections.h"
#include "ufebs/incoming/message_list.h"
#include "ufebs/incoming/transport_in_file.h"
#include "ufebs/incoming/transport_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// As these tests build cUFEBC objects too, the message types have to be assembled before any of
// them runs. The constructor does that during static initialisation, through the single instance
// below.
struct TransportRegistered {
    TransportRegistered() { assembleUfebsTypes(); }
};
const TransportRegistered transportRegistered;

// The number is fixed at 5, as the tests here depend on the type and the date alone. With
// "2026-03-05" the message belongs to the day that Inbox loads and can be filed.
std::string transportEd(const std::string& type, const std::string& date) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><" + type +
           " xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"5\" EDDate=\"" + date +
           "\" EDAuthor=\"4583001999\"/>";
}

// Looks for a part of a line in both logs, the general trace and the XML trace, so a test need not
// know which of them a message goes to. Both queues are followed without a check, so mInit() must
// have been called on u.
bool logHas(cUFEBC& u, const std::string& part) {
    for (const auto* q : {u.PQTRACE.get(), u.PQXMLTRACE.get()})
        for (const tqUfebsLog& l : *q)
            if (l.SZDESC.str().find(part) != std::string::npos)
                return true;
    return false;
}

// A missing folder counts as an empty one, which lets a test check "nothing was written" without
// knowing whether the folder was ever created. Sorting removes the directory's own order.
std::vector<std::string> entries(const fsys::path& p) {
    std::vector<std::string> v;
    if (fsys::exists(p))
        for (const auto& e : fsys::directory_iterator(p))
            v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// ---- Message list ---------------------------------------------------------------------------

TEST(MessageList, ReadsItemsDropsThoseWithoutIdAndLogsUnknownElements) {
    // Four items are written and two survive: the second has an empty InstanceID and the third
    // none at all. The list is also not the root element but lies inside Reply, so the reader has
    // to look for it.
    test::TempDir dir;
    test::writeFile(dir / "l.xml",
                    "<?xml version=\"1.0\"?><Reply><MessageList xmlns=\"urn:a\">"
                    "<MessageItem><InstanceID>id-1</InstanceID>"
                    "<ReceiveTime>2026-03-05T10:11:12</ReceiveTime>"
                    "<MessageFormat>UFEBS</MessageFormat>"
                    "<Priority>0123456789012345678901234567890123456789</Priority>"
                    "<LegacyTransportFileName>a.ubf</LegacyTransportFileName></MessageItem>"
                    "<MessageItem><InstanceID></InstanceID><Priority>1</Priority></MessageItem>"
                    "<MessageItem><Priority>2</Priority></MessageItem>"
                    "<MessageItem><InstanceID>id-2</InstanceID><Odd>x</Odd></MessageItem>"
                    "<Stray/></MessageList></Reply>");
    cUFEBC u;
    u.mInit();
    cUXML x;
    EXPECT_EQ(x.mInit(&u), 1);
    // A null argument is refused with 0 and leaves the pointer from the earlier call in place, as
    // the next line shows.
    EXPECT_EQ(x.mInit(nullptr), 0);
    EXPECT_EQ(x.PCUFEBC, &u);
    gUMessageList l;
    EXPECT_EQ(x.mReadMessageList(l, (dir / "l.xml").string()), 0);
    EXPECT_EQ(l.U_XMLNS.str(), "urn:a");
    ASSERT_TRUE(l.PQU_MESSAGEITEM);
    ASSERT_EQ(l.PQU_MESSAGEITEM->size(), 2u);
    // This list counts from 0, unlike the Queue records elsewhere in these tests, which count from
    // 1.
    const tqMessageItem& a = (*l.PQU_MESSAGEITEM)[0];
    EXPECT_EQ(a.U_INSTANCEID.str(), "id-1");
    EXPECT_EQ(a.U_RECEIVETIME.str(), "2026-03-05T10:11:12");
    EXPECT_EQ(a.U_MESSAGEFORMAT.str(), "UFEBS");
    // The file has 40 digits. A field of 31 keeps 30 characters and its terminator, so the rest is
    // cut off without an error.
    EXPECT_EQ(a.U_PRIORITY.str(), "012345678901234567890123456789"); // a text 31 field
    EXPECT_EQ(a.U_LEGACYTRANSPORTFILENAME.str(), "a.ubf");
    EXPECT_EQ((*l.PQU_MESSAGEITEM)[1].U_INSTANCEID.str(), "id-2");
    // An unknown element is logged but costs nothing else: the item that holds "Odd" is still in
    // the list as id-2.
    EXPECT_TRUE(logHas(u, "Обработка MessageItem. Тэг не обработан: \"Odd\""));
    EXPECT_TRUE(logHas(u, "Обработка MessageList. Тэг не обработан: \"Stray\""));
    x.mFreeMessageList(l);
    EXPECT_FALSE(l.PQU_MESSAGEITEM);
}

// No list is no empty mailbox: a missing file is -1, a cut, damaged or foreign one -2, and the
// record stays as it was; the tool fails on each.
TEST(MessageList, MissingDamagedOrForeignFilesGiveNoList) {
    // The texts break off at different depths: inside an item's end tag, after a complete item and
    // inside the next item's start. Even "open.xml", which holds one whole item, must give -2,
    // since a shortened list would pass for a complete one.
    test::TempDir dir;
    const std::string item = "<MessageItem><InstanceID>1</InstanceID></MessageItem>";
    struct Case {
        const char* file;
        std::string text; // not written when empty
        int result;
    } cases[] = {
        {"none.xml", "", -1},
        {"other.xml", "<Reply><Something/></Reply>", -2},
        {"cut.xml", "<MessageList><MessageItem><InstanceID>1</Instance", -2},
        {"open.xml", "<MessageList>" + item, -2},
        {"halfway.xml", "<MessageList>" + item + "<MessageItem><Instan", -2},
    };
    // A folder that bears the file's name exists but cannot be read as a file. It is expected to
    // give -1, the same as a missing one.
    fsys::create_directories(dir / "folder.xml");
    cUFEBC u;
    u.mInit();
    cUXML x;
    x.mInit(&u);
    for (const Case& c : cases) {
        if (!c.text.empty())
            test::writeFile(dir / c.file, c.text);
        gUMessageList l;
        // The mark shows that the record is written only after a successful read. If it were
        // filled while parsing, a file cut halfway would leave a new namespace or a partial list
        // behind.
        l.U_XMLNS = "kept";
        EXPECT_EQ(x.mReadMessageList(l, (dir / c.file).string()), c.result) << c.file;
        EXPECT_EQ(l.U_XMLNS.str(), "kept") << c.file;
        EXPECT_FALSE(l.PQU_MESSAGEITEM) << c.file;
        EXPECT_NE(test::tqtool({"ufebs-msglist", (dir / c.file).string()}).exitCode, 0) << c.file;
    }
    gUMessageList l;
    EXPECT_EQ(x.mReadMessageList(l, (dir / "folder.xml").string()), -1);
    // The counterpart to the damaged files: the same item with its closing tag is accepted, so the
    // failures above come from the missing end and not from the item.
    test::writeFile(dir / "whole.xml", "<MessageList>" + item + "</MessageList>");
    EXPECT_EQ(x.mReadMessageList(l, (dir / "whole.xml").string()), 0);
    EXPECT_EQ(test::tqtool({"ufebs-msglist", (dir / "whole.xml").string()}).exitCode, 0);
}

// Called without a path, the reader takes Temp/UFEBS_List100.XML below the start folder, which
// StartFolder sets to the test's own folder. No mInit() is called here, so reading a sound list
// must work without a workplace.
TEST(MessageList, DefaultFileLiesUnderTheStartFolder) {
    test::TempDir dir;
    test::StartFolder start(dir.str());
    fsys::create_directories(dir / "Temp");
    test::writeFile(dir / "Temp" / "UFEBS_List100.XML",
                    "<MessageList><MessageItem><InstanceID>z</InstanceID></MessageItem>"
                    "</MessageList>");
    cUXML x;
    gUMessageList l;
    x.mReadMessageList(l);
    ASSERT_TRUE(l.PQU_MESSAGEITEM);
    EXPECT_EQ(l.PQU_MESSAGEITEM->size(), 1u);
}

// ---- Client connections ---------------------------------------------------------------------

const char* kAstraIni = "[Common]\r\nX=1\r\n"
                        "[Connects\\Main]\r\nChannelType=SVK\r\nSVK_Server=Srv\r\n"
                        "SVK_Server_IP=10.0.0.9\r\nSVK_Dialup_Connect=dial\r\n"
                        "SVK_Server_Password=wrong-section\r\n"
                        "[Servers\\Srv]\r\nSVK_Http_IP=10.1.1.1\r\nSVK_Dialup_Phones=123\r\n"
                        "SVK_Dialup_Login=dl\r\nSVK_Dialup_Password=secret-dial\r\n"
                        "SVK_Server_Login=sl\r\nSVK_Server_Password=secret-srv\r\n"
                        "[Connects\\Second]\r\nChannelType=SVK2\r\nSVK_Server_IP=10.2.2.2\r\n"
                        "[Connects\\Modem]\r\nChannelType=TCP\r\n"
                        "[Connects\\Plain]\r\nChannelType=SVK\r\nSVK_Server_IP=10.3.3.3\r\n";

TEST(AstraConnections, ListsSvkConnectionsWithServerSectionsAndMasksPasswords) {
    test::TempDir dir;
    test::writeFile(dir / "AstraC.INI", kAstraIni);
    const std::string ini = (dir / "AstraC.INI").string();
    // names() returns each Connects section whatever its channel, four here, in file order. list()
    // keeps the SVK and SVK2 ones, so Modem with its TCP channel is missing and Plain moves up to
    // index 2.
    EXPECT_EQ(AstraConnections::names(ini),
              (std::vector<std::string>{"Main", "Second", "Modem", "Plain"}));
    const auto l = AstraConnections::list(ini);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].SZSTR.str(), "Main");
    // The dial-up connection name is taken from the connection's own section, while the address,
    // phones and logins come from the section of the server it names. Main has an address of its
    // own too, and the server's wins.
    EXPECT_EQ(l[0].SZSVK_DIALUP_CONNECT.str(), "dial");
    EXPECT_EQ(l[0].SZSVK_SERVER_IP.str(), "10.1.1.1"); // from the server's section
    EXPECT_EQ(l[0].SZSVK_DIALUP_PHONES.str(), "123");
    EXPECT_EQ(l[0].SZSVK_DIALUP_LOGIN.str(), "dl");
    EXPECT_EQ(l[0].SZSVK_SERVER_LOGIN.str(), "sl");
    // The real value is never placed in the record. The mask says that a password is set, while an
    // empty field, as for Second below, says that there is none.
    EXPECT_EQ(l[0].SZSVK_DIALUP_PASSWORD.view(), AstraConnections::kPasswordMask);
    EXPECT_EQ(l[0].SZSVK_SERVER_PASSWORD.view(), AstraConnections::kPasswordMask);
    EXPECT_EQ(l[1].SZSTR.str(), "Second");
    // Second names no server, so its own section supplies the address.
    EXPECT_EQ(l[1].SZSVK_SERVER_IP.str(), "10.2.2.2");
    EXPECT_TRUE(l[1].SZSVK_SERVER_PASSWORD.empty()); // none set: no mask
    EXPECT_EQ(l[2].SZSTR.str(), "Plain");
    // SVK2 is listed but only "SVK" exactly is a default.
    EXPECT_EQ(AstraConnections::defaultName(ini), "Main");
    test::writeFile(dir / "b.ini", "[Connects\\Second]\nChannelType=SVK2\n");
    // A file that holds nothing but SVK2 has no default. The answer is an empty name, not the
    // first connection that happens to be there.
    EXPECT_EQ(AstraConnections::defaultName((dir / "b.ini").string()), "");
    EXPECT_TRUE(AstraConnections::list((dir / "missing.ini").string()).empty());
}

// The client's file is read once however many connections it holds: 20,000 sections take
// well under a second of processor time (looking each key up in the file again took minutes;
// processor time, not the clock, so a busy machine does not fail the test).
TEST(AstraConnections, ManyConnectionsAreReadInOnePass) {
    // All 20,000 sections point to the same server, so each row needs data from another section.
    // The one plain SVK channel is the last, C19999, which makes defaultName() go through the
    // whole file.
    test::TempDir dir;
    std::string text = "[Servers\\Srv]\r\nSVK_Http_IP=10.1.1.1\r\nSVK_Server_Password=x\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "[Connects\\C" + std::to_string(i) +
                "]\r\nChannelType=" + (i == 19999 ? "SVK" : "SVK2") + "\r\nSVK_Server=Srv\r\n";
    test::writeFile(dir / "AstraC.INI", text);
    const std::string ini = (dir / "AstraC.INI").string();
    const std::clock_t start = std::clock();
    const auto l = AstraConnections::list(ini);
    EXPECT_EQ(AstraConnections::defaultName(ini), "C19999");
    const double took = double(std::clock() - start) / CLOCKS_PER_SEC;
    // A fatal check, because the lines below index into the vector.
    ASSERT_EQ(l.size(), 20000u);
    EXPECT_EQ(l[123].SZSVK_SERVER_IP.str(), "10.1.1.1");
    EXPECT_EQ(l[123].SZSVK_SERVER_PASSWORD.view(), AstraConnections::kPasswordMask);
    // The limit covers list() and defaultName() together.
    EXPECT_LT(took, 5.0);
}

TEST(AstraConnections, TryStartsTheCircuitsClientWithASafeNameOnly) {
    test::TempDir dir;
    const fsys::path folder = dir / "astra test";
    fsys::create_directories(folder);
    const fsys::path log = dir / "log";
    // The script writes its folder and then one argument per line, and renames the finished file
    // to its final name. Waiting for that name to exist is then enough to read a complete log.
    const fsys::path client = test::writeScript(
        dir, "client.sh",
        "pwd > '" + log.string() + ".tmp'; printf '%s\\n' \"$@\" >> '" + log.string() +
            ".tmp'; mv '" + log.string() + ".tmp' '" + log.string() + "'\n");
    cUFEBC u;
    u.mInit();
    u.SZTRS3PROGRAM = client.string();
    // Refused are a leading hyphen, which a program could take for an option, a space, shell
    // characters, a slash, an empty name and the two dot folders. Each returns false without a
    // start, so no log appears.
    for (const char* bad : {"-x", "a b", "a;touch z", "", "a/b", "$(id)", ".", ".."})
        EXPECT_FALSE(AstraConnections::tryConnection(u, folder.string(), bad)) << bad;
    EXPECT_FALSE(fsys::exists(log));
    EXPECT_TRUE(logHas(u, "Имя соединения отклонено"));
    // A hyphen or a dot inside the name is accepted, so "Main-1.x" passes where "-x" and "." do
    // not. The call returns once the client is started, hence the wait below.
    ASSERT_TRUE(AstraConnections::tryConnection(u, folder.string(), "Main-1.x"));
    for (int i = 0; i < 500 && !fsys::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The first line shows that the client ran in the folder passed in, although the script itself
    // lies elsewhere. The second shows that the name was its one argument.
    EXPECT_EQ(test::readFile(log), folder.string() + "\nMain-1.x\n");
}

// ---- Received transport files ---------------------------------------------------------------

// A facade whose command 13 answers from a script.
class FakeFacade : public IsvkFacade {
public:
    bool base64Decode(std::string_view, std::string&) override { return false; }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    // Each call gives the same preset answer until the test changes it, whatever the file. The
    // path and profile are recorded so that a test can check what the client was asked.
    int openTransportFile(std::string_view path, int32_t profile, int32_t& kind,
                          std::string& buffer, std::string& errors) override {
        paths.emplace_back(path);
        this->profile = profile;
        kind = answerKind;
        buffer = answer;
        errors = errorText;
        return code;
    }
    // The defaults describe success: code 0 and kind 1, an object whose text is in the buffer.
    // Kind 2 makes the caller take the transport file itself.
    int code = 0;
    int32_t answerKind = 1;
    std::string answer, errorText;
    // Starts at a value that differs from Inbox's ID_CERT, so a call that never happened cannot
    // look like a correct one.
    int32_t profile = -1;
    std::vector<std::string> paths;
};

// A workplace on the "2"/"3" route with an empty day and a fake client. The facade is declared
// before u, so it outlives the object that points to it. Two folders have a blank in their names,
// which any command line built from them has to survive.
struct Inbox {
    test::TempDir dir;
    test::StartFolder start{dir.str()};
    // The folder is not created by the constructor; entries() treats it as empty until something
    // is filed.
    fsys::path day = dir / "day";
    fsys::path mail = dir / "mail box";
    fsys::path kbr = dir / "kbr folder";
    FakeFacade facade;
    cUFEBC u;
    test::ScriptedUi ui;
    Inbox() {
        ui.allowAll();
        fsys::create_directories(mail);
        fsys::create_directories(kbr);
        u.mInit();
        u.PCISVK = &facade;
        u.ID_CERT = 7;
        u.LDATE = dateFromYmd(2026, 3, 5);
        u.SZCURRPATH = day.string() + "/";
        u.FHANDLEINFILES_SILENT = 1;
        u.SZCBR_APP = "2";
        u.SZTRS_APP = "3";
        u.SZASTRAKBRPATH = kbr.string() + "/";
    }
    // u does not own the facade, so the pointer is taken back before the members are destroyed.
    ~Inbox() { u.PCISVK = nullptr; }
    // Writes the file into the mail folder and returns its full path. A second call with the same
    // name overwrites the first file.
    std::string transport(const std::string& name, const std::string& bytes = "transport") {
        test::writeFile(mail / name, bytes);
        return (mail / name).string();
    }
    // Private folders left under Temp.
    std::vector<std::string> temp() const { return entries(dir / "Temp"); }
};

// mProcessInFile first decodes: the facade's buffer is written as ED206_1.xml into a private
// folder below Temp. The dispatcher then files both that copy and the transport file into the day,
// and the private folder is removed. The result is 1 for a filed message.
TEST(TransportInFile, FacadeObjectIsDispatchedIntoTheDayAndTheCallsFolderGoes) {
    Inbox b;
    b.facade.answer = transportEd("ED206", "2026-03-05");
    TransportInFile t(b.u);
    const std::string in = b.transport("ED206_1.ubf");
    EXPECT_EQ(t.mProcessInFile(in, 3), 1) << b.ui.transcript();
    EXPECT_EQ(b.facade.paths, std::vector<std::string>{in});
    // The profile given to the client is the workplace's ID_CERT, 7, not the 3 passed to
    // mProcessInFile.
    EXPECT_EQ(b.facade.profile, 7);
    EXPECT_EQ(entries(b.day), (std::vector<std::string>{"ED206_1.ubf", "ED206_1.xml"}));
    EXPECT_EQ(test::readFile(b.day / "ED206_1.xml"), b.facade.answer);
    EXPECT_TRUE(b.temp().empty());
}

// With kind 2 the buffer, "result text", is not the message. The decoded copy has to hold the
// bytes of the transport file itself, and the queue is loaded from them.
TEST(TransportInFile, AcknowledgementIsDispatchedFromTheTransportFile) {
    Inbox b;
    b.facade.answerKind = 2;
    b.facade.answer = "result text";
    TransportInFile t(b.u);
    const std::string in = b.transport("ack.ubf", transportEd("ED206", "2026-03-05"));
    tqXML q;
    std::string decoded;
    ASSERT_EQ(t.mDecodeInFile(in, q, decoded), 0);
    EXPECT_EQ(fsys::path(decoded).filename().string(), "ack.xml");
    EXPECT_EQ(test::readFile(decoded), transportEd("ED206", "2026-03-05"));
    EXPECT_NE(q.find("ED206"), 0u);
    // mDecodeInFile leaves its private folder to the caller, who needs the file for as long as it
    // works with the queue. removeDecoded() takes the path of the file and removes its folder too.
    TransportInFile::removeDecoded(decoded);
    EXPECT_TRUE(b.temp().empty());
}

// The stem ends at the first dot, so x.1.ed and x.2.ed both decode to x.xml. Without a folder for
// each call the second would overwrite the first while its caller still uses it.
TEST(TransportInFile, FilesOfOneStemDecodeIntoSeparateFolders) {
    Inbox b;
    b.facade.answer = "<a/>";
    TransportInFile t(b.u);
    tqXML q1, q2;
    std::string d1, d2;
    ASSERT_EQ(t.mDecodeInFile(b.transport("x.1.ed"), q1, d1), 0);
    b.facade.answer = "<b/>";
    ASSERT_EQ(t.mDecodeInFile(b.transport("x.2.ed"), q2, d2), 0);
    EXPECT_NE(d1, d2);
    EXPECT_EQ(fsys::path(d1).filename(), "x.xml");
    EXPECT_EQ(test::readFile(d1), "<a/>");
    EXPECT_EQ(test::readFile(d2), "<b/>");
    // Neither file was released with removeDecoded(), so both folders are still there.
    EXPECT_EQ(b.temp().size(), 2u);
}

// The tag window, counting what it was shown.
class TagWindows : public TransportWindows {
public:
    int processInFiles(InFilesBatch&) override { return 0; }
    void viewXMLTags(cUFEBC&, tqXML&) override { ++shown; }
    int selectConnection(std::string_view, const std::vector<tqAstraConnection>&, int,
                         const std::function<void(std::size_t)>&) override {
        return -1;
    }
    int shown = 0;
};

TEST(TransportInFile, FailuresAndSettingsThatDoNotFit) {
    // Settings that do not fit give 0 and a box, a failing client -1, and a text that is no
    // message 0 with another box. A result of 0 thus covers both "not tried" and "not understood",
    // and the box tells them apart.
    struct Case {
        std::string cbr, trs;
        int code;           // the facade's answer
        std::string answer; // its buffer
        int result;         // of mProcessInFile
        std::string box;    // part of the box shown; "" none
    } cases[] = {
        {"3", "3", 0, "<a/>", 0, "Тип шифрования д.б. Сигнатура"},
        {"2", "0", 0, "<a/>", 0, "Тип транспорта д.б. AstraSVK"},
        {"2", "3", 5, "<a/>", -1, ""},
        {"2", "3", -1, "", -1, ""},
        {"2", "3", 0, "", 0, "Файл не понят"}, // no buffer: nothing to dispatch
        {"2", "3", 0, "plain text", 0, "Файл не понят"},
    };
    TagWindows tags;
    TransportWindows* before = TransportWindows::bind(&tags);
    for (const Case& c : cases) {
        tags.shown = 0;
        // A new workplace for each case, so that boxes, logs or files from one case cannot satisfy
        // the checks of the next.
        Inbox b;
        b.u.SZCBR_APP = c.cbr;
        b.u.SZTRS_APP = c.trs;
        b.facade.code = c.code;
        b.facade.answer = c.answer;
        TransportInFile t(b.u);
        EXPECT_EQ(t.mProcessInFile(b.transport("f.ubf"), 3), c.result) << c.cbr << c.code;
        EXPECT_TRUE(entries(b.day).empty());
        // The private folder is removed on the failing ways out as well, not just after a message
        // has been filed.
        EXPECT_TRUE(b.temp().empty());
        // Where no box is named the flag starts as true, so for those cases the loop demands
        // nothing, neither a box nor its absence.
        bool shown = c.box.empty();
        for (const test::Box& box : b.ui.boxes())
            shown = shown || box.text.find(c.box) != std::string::npos;
        EXPECT_TRUE(shown) << b.ui.transcript();
        // A message not understood opens the tag window; nothing else does.
        EXPECT_EQ(tags.shown, c.box == "Файл не понят" ? 1 : 0) << c.answer;
    }
    TransportWindows::bind(before);
}

TEST(TransportInFile, RouteFourDecodesNothingAndUnknownRoutesFail) {
    Inbox b;
    TransportInFile t(b.u);
    tqXML q;
    std::string decoded = "kept";
    b.u.SZCBR_APP = "4";
    // Route "4" succeeds without decoding: the path and the queue stay untouched. A caller must
    // not take 0 alone as proof that decoded names a new file.
    EXPECT_EQ(t.mDecodeInFile(b.transport("a.ubf"), q, decoded), 0);
    EXPECT_EQ(decoded, "kept");
    EXPECT_TRUE(q.empty());
    b.u.SZCBR_APP = "0";
    // An unknown route gives -1. On route "3", a missing decoder folder gives -2 below. Neither
    // falls back to the facade, which saw no call at all.
    EXPECT_EQ(t.mDecodeInFile(b.transport("a.ubf"), q, decoded), -1);
    b.u.SZCBR_APP = "3";
    b.u.SZASTRAKBRPATH = "";
    EXPECT_EQ(t.mDecodeInFile(b.transport("a.ubf"), q, decoded), -2);
    EXPECT_TRUE(b.facade.paths.empty());
}

// The outside decoder: a script that records its folder and arguments and writes its output.
struct Decoder {
    fsys::path log;
    fsys::path program;
    // The script logs its folder and arguments, copies the prepared output to the path behind /O
    // and then exits with the given code. The output is written even when the code reports a
    // failure, so a test can check that such output is not used.
    Decoder(const Inbox& b, int exitCode, const std::string& output) {
        log = b.dir / "argv.log";
        test::writeFile(b.dir / "out.xml", output);
        program = test::writeScript(
            b.dir, "kbr.sh",
            "pwd > '" + log.string() + "'\nprintf '%s\\n' \"$@\" >> '" + log.string() +
                "'\nfor a; do case \"$a\" in /O*) cp '" + (b.dir / "out.xml").string() +
                "' \"${a#/O}\";; esac; done\nexit " + std::to_string(exitCode) + "\n");
    }
};

// On route "3" a separate program does the decoding and the facade is not needed. The working
// folder must be the decoder's own, as the first line of the log shows.
TEST(TransportInFile, OutsideDecoderRunsFromItsFolderWithAnArgumentVector) {
    Inbox b;
    Decoder k(b, 0, transportEd("ED206", "2026-03-05"));
    b.u.SZCBR_APP = "3";
    b.u.SZCBR3PROGRAM = k.program.string();
    TransportInFile t(b.u);
    const std::string in = b.transport("msg.7.ubf");
    tqXML q;
    std::string decoded;
    ASSERT_EQ(t.mDecodeInFile(in, q, decoded), 0);
    EXPECT_EQ(fsys::path(decoded).filename(), "msg.xml");
    // The file lies exactly one level below Temp, in the private folder of this call.
    EXPECT_EQ(fsys::path(decoded).parent_path().parent_path(), b.dir / "Temp");
    // Three arguments in this order: U, then /F with the source and /O with the target. The source
    // path contains "mail box" with its blank and still fills one line, so it was passed whole and
    // not split at the blank.
    EXPECT_EQ(test::readFile(k.log), b.kbr.string() + "\nU\n/F" + in + "\n/O" + decoded + "\n");
    EXPECT_NE(q.find("ED206"), 0u);
}

TEST(TransportInFile, OutsideDecoderFailuresAndHostileNames) {
    {
        Inbox b;
        Decoder k(b, 5, "<a/>");
        b.u.SZCBR_APP = "3";
        b.u.SZCBR3PROGRAM = k.program.string();
        TransportInFile t(b.u);
        tqXML q;
        std::string decoded;
        // Exit code 5 becomes -3 for the caller, while the code itself goes into the box. Although
        // the script did write a file, the path is left empty, the queue unfilled and the folder
        // removed.
        EXPECT_EQ(t.mDecodeInFile(b.transport("m.ubf"), q, decoded), -3);
        EXPECT_TRUE(decoded.empty());
        EXPECT_TRUE(q.empty());
        ASSERT_EQ(b.ui.boxes().size(), 1u);
        EXPECT_NE(b.ui.boxes()[0].text.find("Ошибка запуска AstraKBR|Konva \"5\""),
                  std::string::npos);
        EXPECT_TRUE(b.temp().empty());
    }
    // A leading hyphen, a blank, a semicolon or a dollar sign in the file name is refused. The
    // check concerns the name and not its folder, since the folder "mail box" has a blank and
    // passes in the test above.
    for (const char* name : {"-rf.ubf", "a b.ubf", "a;b.ubf", "$(id).ubf"}) {
        Inbox b;
        Decoder k(b, 0, "<a/>");
        b.u.SZCBR_APP = "3";
        b.u.SZCBR3PROGRAM = k.program.string();
        TransportInFile t(b.u);
        tqXML q;
        std::string decoded;
        EXPECT_EQ(t.mDecodeInFile(b.transport(name), q, decoded), -3) << name;
        // The result is the same -3 as for a failed run, but here the program was never started:
        // its first act would have been to write this log. The trace entry tells the two cases
        // apart.
        EXPECT_FALSE(fsys::exists(k.log)) << name;
        EXPECT_TRUE(logHas(b.u, "Имя файла отклонено")) << name;
    }
}

// Kind 1 uses the Konva texts and kind 2 the Astra ones; any other kind leaves the string alone.
// The tables differ: codes 2 to 8 have texts for Konva, while Astra goes from 1 straight to 9, so
// 2, 5 and 8 are unknown there.
TEST(TransportInFile, ExitCodeTexts) {
    struct Case {
        int kind, code;
        std::string text;
    } cases[] = {
        {1, 0, "Konva отработала успешно!"},
        {1, 1, "Konva \"1\" - ошибки не идентифицированы;"},
        {1, 2, "Konva \"2\" - ошибки входных параметров;"},
        {1, 3, "Konva \"3\" - ошибки ввода/вывода (невозможно открыть, записать, прочитать файл);"},
        {1, 4, "Konva \"4\" -ошибки логического контроля;"},
        {1, 5, "Konva \"5\" - ошибки при вызове криптографической функции;"},
        {1, 6, "Konva \"6\" - ошибки при распаковке РПП или справки;"},
        {1, 7, "Konva \"7\" - ошибки при XSLT - преобразовании;"},
        {1, 8, "Konva \"8\" - ошибки архивации."},
        {1, 9, "Konva Неизвестная ошибка: 9"},
        {1, -1, "Konva -1 program terminated with Ctrl-C"},
        {1, -2, "Konva -2 program terminated with Critical error"},
        {1, -3, "Konva -3 TSR exit"},
        {1, -5, "Konva Неизвестная ошибка: -5"},
        {2, 0, "Astra отработала успешно!"},
        {2, 1, "Astra 1  - Ошибка при запуске программы (опции, настройки, память, и пр.)."},
        {2, 2, "Astra Неизвестная ошибка: 2"},
        {2, 5, "Astra Неизвестная ошибка: 5"},
        {2, 8, "Astra Неизвестная ошибка: 8"},
        {2, 9, "Astra 9  - Локальная ошибка ввода/вывода на станции при приеме/передаче файла."},
        {2, 10, "Astra 10  - Неправильное имя, пароль, SN, удаленная версия, нет лицензии на "
                "коннект."},
        {2, 11, "Astra 11  - Ошибка инициализации модема."},
        {2, 12, "Astra 12  - Программа остановлена оператором или нарушена лицензия."},
        {2, 13, "Astra Неизвестная ошибка: 13"},
        {2, -1, "Astra -1 program terminated with Ctrl-C"},
        {2, -2, "Astra -2 program terminated with Critical error"},
        {2, -3, "Astra -3 TSR exit"},
        {3, 0, "unchanged"},
    };
    for (const Case& c : cases) {
        // The preset shows whether the function wrote anything, which the row with kind 3 depends
        // on.
        std::string t = "unchanged";
        TransportInFile::mExitCodeText(c.kind, c.code, t);
        EXPECT_EQ(t, c.text) << c.kind << " " << c.code;
    }
    std::string t;
    // Code -4 is left out of the table because its text ends with the system's own error, which
    // varies. The part before it is compared as a prefix.
    TransportInFile::mExitCodeText(2, -4, t);
    EXPECT_EQ(t.rfind("Astra -4 program did not run. ERROR() - ", 0), 0u);
    TransportInFile::mExitCodeText(1, -4, t);
    EXPECT_EQ(t.rfind("Konva -4 program did not run. ERROR() - ", 0), 0u);
}

TEST(TransportTools, ListConnectionsAndReceivedFiles) {
    test::TempDir dir;
    test::writeFile(dir / "l.xml", "<MessageList xmlns=\"urn:a\"><MessageItem><InstanceID>i1"
                                   "</InstanceID><Priority>3</Priority></MessageItem>"
                                   "</MessageList>");
    auto r = test::tqtool({"ufebs-msglist", (dir / "l.xml").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Fields without a value keep their tabs, so the columns stay in place: i1, two empty ones,
    // the priority 3 and an empty file name.
    EXPECT_EQ(r.out, "xmlns\turn:a\nitem\ti1\t\t\t3\t\n");

    test::writeFile(dir / "AstraC.INI", kAstraIni);
    r = test::tqtool({"ufebs-conns", (dir / "AstraC.INI").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The passwords appear as the mask and the address is the server's, so the tool prints the
    // same records that AstraConnections::list() returns.
    EXPECT_NE(r.out.find("conn\tMain\tSVK\tdial\t10.1.1.1\t123\tdl\t********\tsl\t********\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("default\tMain\n"), std::string::npos);
    // Both password values of the server section contain this word, so one search covers the two
    // of them.
    EXPECT_EQ(r.out.find("secret"), std::string::npos);

    // A route the incoming processing does not take: refused, and the tool says so.
    test::writeFile(dir / "zn.ini",
                    "[UFEBC]\r\nCBR_App=3\r\nTRS_App=3\r\nPathMask=" + dir.str() + "/vp/\r\n");
    test::writeFile(dir / "in.ubf", "x");
    r = test::tqtool({"ufebs-infile", "--ini", (dir / "zn.ini").string(), "--date", "2026-03-05",
                      (dir / "in.ubf").string()});
    // The processing result 0, a refusal, must reach a calling script as a failing exit code,
    // while the output still names the result.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("result\t0"), std::string::npos) << r.out;
}

} // namespace
} // namespace tq
