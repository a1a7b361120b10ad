// The exchange tab's side of the transport clients: the mailbox scan, the batch over received
// files, a transport object read from its place in the file, the tag export read by xlrd,
// the client connections (choice, default, "Проба" from the shown circuit's folder, connect
// and edit through the facade) and the file attributes read back by python.
#include "common/tcio.h"
#include "common/text_windows.h"
#include "common/tqxml.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "shell/program.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/svk_link_observer.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/in_files_batch.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/transport_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace tq {
namespace {

namespace fsys = std::filesystem;

// Building an object of this type runs assembleUfebsTypes(), so the namespace-scope instance below
// is enough to run it during static initialisation. By the time gtest enters a test body and
// constructs a cUFEBC, the call has been made.
struct TransportFilesRegistered {
    TransportFilesRegistered() { assembleUfebsTypes(); }
};
// Nothing reads this object; it exists for its constructor. Its place relative to the TEST macros
// does not matter, because those merely register tests, and the bodies run later from gtest's main
// loop.
const TransportFilesRegistered transportFilesRegistered;

// The result is one self-closing element, so the type is both the root and the whole message. With
// "ED206", "2026-03-05" and 1 it gives an ED206 whose EDNo is 1 and whose EDDate is 2026-03-05.
// The arguments are inserted unescaped and must already be valid XML text.
std::string transportFilesEd(const std::string& type, const std::string& date, int no = 5) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><" + type +
           " xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"" + std::to_string(no) + "\" EDDate=\"" + date +
           "\" EDAuthor=\"4583001999\"/>";
}

// A facade whose decode answers by the transport file's name, and that records what the
// workplace asks of the client.
class TransportFilesFakeFacade : public IsvkFacade {
public:
    // This is a real decoding through tcIO, not a scripted answer, because the object test
    // compares the decoded length. Empty or undecodable text leaves out empty and returns false.
    bool base64Decode(std::string_view text, std::string& out) override {
        tcIO io;
        // Decoded bytes are fewer than the Base64 characters they come from, so a buffer as long
        // as the text is enough: 1440 characters give 1080 bytes. The resize below cuts the unused
        // zero bytes off.
        out.assign(text.size(), '\0');
        const int n = io.mBase64Decode(text, out.data(), out.size());
        out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return n > 0;
    }
    int setBic(std::string_view) override { return 1; }
    int createZK(std::string_view, std::string&, int32_t, int32_t) override { return 0; }
    int profileVZ(int32_t) override { return 0; }
    // The answer is looked up by file name without its folder, so a test writes answers["a.ubf"]
    // wherever the file lies. A name with no answer gives an empty buffer and code 7, which is how
    // the tests make a file that cannot be opened.
    int openTransportFile(std::string_view path, int32_t, int32_t& kind, std::string& buffer,
                          std::string&) override {
        // The name is recorded before the lookup, so files that fail to open also appear in
        // opened. The tests use this list to prove which files reached the client and in what
        // order.
        opened.emplace_back(fs::nameOf(path));
        const auto a = answers.find(opened.back());
        kind = 1;
        buffer = a == answers.end() ? std::string() : a->second;
        return a == answers.end() ? 7 : 0;
    }
    int showTransportFile(std::string_view path, int32_t profile) override {
        shown.emplace_back(path);
        shownProfile = profile;
        return 0;
    }
    void resetContexts() override { ++resets; }
    // The address of the caller's group is kept, not a copy, so that a test can check that the
    // client was handed the workplace's own GCB_SVK.
    int attachConnection(gCB_SVK& g, int32_t mode) override {
        attaches.push_back(mode);
        group = &g;
        return 0;
    }
    // The running count doubles as the result: 1 on the first call, 2 on the second. mSVK_Connect
    // is still expected to return 0, so it must not pass this value on.
    int connect() override { return ++connects; }
    // It acts like a client window in which the operator added a connection: both the current
    // record and the list change. The 1 it returns is what mSVK_EditConnection is expected to hand
    // back.
    int editConnection(Queue<tqSvkConnection>& list, tqSvkConnection& current,
                       int32_t mode) override {
        editMode = mode;
        current.ID = 9;
        current.SZNAME = "added";
        list.add(current);
        return 1;
    }
    std::map<std::string, std::string> answers;
    std::vector<std::string> opened, shown;
    int32_t shownProfile = 0;
    int resets = 0, connects = 0, editMode = 0;
    std::vector<int> attaches;
    // A borrowed pointer into the workplace's cUFEBC. The tests compare it and never follow it.
    gCB_SVK* group = nullptr;
};

// A workplace whose production circuit uses the folder "astra prom" and the connection CONN1. The
// order of the members matters: dir must exist before the paths built from it, and facade is
// declared before u, which points to it, so it is destroyed after u.
struct Workplace {
    test::TempDir dir;
    test::StartFolder start{dir.str()};
    // This folder is not created here. It appears when something is filed, so inDay() has to cope
    // with its absence.
    fsys::path day = dir / "day";
    fsys::path astra = dir / "astra prom";
    fsys::path box = astra / "MailBox" / "CONN1";
    TransportFilesFakeFacade facade;
    cUFEBC u;
    test::ScriptedUi ui;
    Workplace() {
        ui.allowAll();
        // The mailbox has two sides: files in "s" are expected in the outgoing list, and those in
        // "r" and "r/info" in the incoming one. Creating "r/info" creates "r" as well.
        fsys::create_directories(box / "s");
        fsys::create_directories(box / "r" / "info");
        u.mInit();
        u.PCISVK = &facade;
        u.ID_CERT = 3;
        // The loaded day, against which a message's EDDate is compared. A message of 2026-03-05 is
        // filed and one of 2026-03-04 is refused; a test sets 0 to have no day loaded.
        u.LDATE = dateFromYmd(2026, 3, 5);
        // The folder settings carry their closing slash. The expected paths in the tests, such as
        // astra + "/MailBox", count on it.
        u.SZCURRPATH = day.string() + "/";
        u.SZCBR_APP = "2";
        u.SZTRS_APP = "3";
        u.SZASTRASVKPATH_PROM = astra.string() + "/";
        u.SZASTRASVKCODE_PROM = "CONN1";
    }
    // The facade belongs to this struct and not to u. Clearing the pointer here, before any member
    // is destroyed, means nothing that u does in its own destructor can go through the facade.
    ~Workplace() { u.PCISVK = nullptr; }
    void put(const fsys::path& folder, const std::string& name, const std::string& bytes = "x") {
        test::writeFile(folder / name, bytes);
    }
    // A missing folder and an empty one both give an empty list, so "nothing was filed" needs one
    // check. The names are sorted because a directory iterator promises no order.
    std::vector<std::string> inDay() const {
        std::vector<std::string> v;
        if (fsys::exists(day))
            for (const auto& e : fsys::directory_iterator(day))
                v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
};

// Each file becomes "name:flag", for example "note.txt:1" for a file from "info" and "in1.ubf:0"
// for one from "r". Sorting makes the comparison independent of the order in the queue.
std::vector<std::string> names(const Queue<tqFiles>& q) {
    std::vector<std::string> v;
    for (const tqFiles& f : q)
        v.push_back(f.NAME.str() + ":" + std::to_string(f.FLAG));
    std::sort(v.begin(), v.end());
    return v;
}

// ---- Mailbox scan ---------------------------------------------------------------------------

TEST(MailBox, ScanListsTheFoldersAndKeepsErrorsOfFilesStillThere) {
    Workplace w;
    w.put(w.box / "s", "out1.ed");
    w.put(w.box / "r", "in1.ubf");
    w.put(w.box / "r", "in2.ubf");
    w.put(w.box / "r" / "info", "note.txt");
    TransportFiles t(w.u);
    Queue<tqFiles> out, in;
    ASSERT_EQ(t.mScanMailBox(out, in), 0);
    EXPECT_EQ(names(out), std::vector<std::string>{"out1.ed:0"});
    EXPECT_EQ(names(in), (std::vector<std::string>{"in1.ubf:0", "in2.ubf:0", "note.txt:1"}));
    // Each text contains the name of its own file, so a scan that attached a kept text to the
    // wrong row would be noticed.
    for (tqFiles& f : in)
        f.SZDESC = "ошибка " + f.NAME.str();
    // With in2.ubf gone, the second scan into the same queue must drop its row, leaving two of
    // three, and carry the texts of the other two over to the new list.
    fsys::remove(w.box / "r" / "in2.ubf");
    ASSERT_EQ(t.mScanMailBox(out, in), 0);
    ASSERT_EQ(in.records(), 2u);
    for (const tqFiles& f : in)
        EXPECT_EQ(f.SZDESC.str(), "ошибка " + f.NAME.str());
    // A file that comes back later has lost its text.
    w.put(w.box / "r", "in2.ubf");
    ASSERT_EQ(t.mScanMailBox(out, in), 0);
    for (const tqFiles& f : in) {
        // The text was lost with the row at the scan before, when the file was absent. The file
        // now comes back as a new one, with an empty description.
        if (f.NAME.str() == "in2.ubf") {
            EXPECT_TRUE(f.SZDESC.empty());
        }
    }

    // The settings are checked in a fixed order: the transport kind gives -1, an empty folder -2
    // and an empty connection code -3. Each row breaks one setting and leaves the others filled,
    // so the code identifies the check that refused.
    struct Case {
        std::string trs, path, code;
        int result;
    } cases[] = {{"0", "x/", "C", -1}, {"3", "", "C", -2}, {"3", "x/", "", -3}};
    for (const Case& c : cases) {
        w.u.SZTRS_APP = c.trs;
        w.u.SZASTRASVKPATH_PROM = c.path;
        w.u.SZASTRASVKCODE_PROM = c.code;
        EXPECT_EQ(t.mScanMailBox(out, in), c.result) << c.trs << c.path << c.code;
        // The first case starts with one outgoing and three incoming rows left from the scan
        // above, so this also shows that a refused scan empties both lists instead of leaving old
        // rows on display.
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(in.empty());
    }
}

// ---- Batch ----------------------------------------------------------------------------------

TEST(InFilesBatch, EveryRowInTurnInformationFilesSkippedErrorsKeptInTheRow) {
    // Four rows cover the four outcomes: a.ubf is filed, b.ubf is refused for its date, c.ubf has
    // no scripted answer and cannot be opened, and note.txt is an information file. One bad row
    // must not stop the rows after it.
    Workplace w;
    w.put(w.box / "r", "a.ubf");
    w.put(w.box / "r", "b.ubf");
    w.put(w.box / "r", "c.ubf");
    w.put(w.box / "r" / "info", "note.txt");
    w.facade.answers["a.ubf"] = transportFilesEd("ED206", "2026-03-05", 1);
    w.facade.answers["b.ubf"] = transportFilesEd("ED206", "2026-03-04", 2); // another day: refused
    Queue<tqFiles> out, in;
    ASSERT_EQ(TransportFiles(w.u).mScanMailBox(out, in), 0);
    w.u.FHANDLEINFILES_SILENT = 1;
    InFilesBatch batch(w.u, in, 3);
    batch.begin();
    // The client's contexts are reset once, by begin(), before the first row is touched.
    EXPECT_EQ(w.facade.resets, 1);
    EXPECT_EQ(batch.line1(), "Обработка входящий файлов:");
    std::vector<std::string> lines;
    // step() handles one row and returns true, so line2() read afterwards names the file just
    // handled. The fifth call finds no row and returns false, which leaves four lines for four
    // files.
    while (batch.step())
        lines.push_back(batch.line2());
    EXPECT_TRUE(batch.complete());
    // A further call after the end stays false and does not raise done() above 4.
    EXPECT_FALSE(batch.step());
    EXPECT_EQ(batch.done(), 4u);
    ASSERT_EQ(lines.size(), 4u);
    // The path is a mixed one: the setting's own slashes up to MailBox, then backslashes.
    // Comparing it with a path built by std::filesystem would fail.
    EXPECT_EQ(lines[0], w.astra.string() + "/MailBox\\CONN1\\r\\a.ubf");
    // The information file is not opened.
    EXPECT_EQ(w.facade.opened, (std::vector<std::string>{"a.ubf", "b.ubf", "c.ubf"}));
    // In row order: a.ubf filed gives 1, b.ubf of another day 0, c.ubf that the client failed to
    // open -1, and the skipped information file 0. A 0 therefore does not tell a refusal from a
    // skip; for b.ubf the reason is in the row's text.
    EXPECT_EQ(batch.results(), (std::vector<int>{1, 0, -1, 0}));
    // Queue records count from 1 while lines and results() count from 0, so in[1] and lines[0] are
    // both a.ubf.
    EXPECT_EQ(in[1].SZDESC.str(), "");
    EXPECT_NE(in[2].SZDESC.str().find("не совпадает с текущей"), std::string::npos);
    // The failure of c.ubf shows in its result, -1, but leaves its text empty. Code that looks for
    // failed rows cannot go by SZDESC alone.
    EXPECT_EQ(in[3].SZDESC.str(), "");
    EXPECT_TRUE(w.u.SZHANDLEINFILES_ERROR.empty());
    // Filing puts two files into the day, the transport file as received and its decoded XML. The
    // refused and unopened files leave nothing there.
    EXPECT_EQ(w.inDay(), (std::vector<std::string>{"a.ubf", "a.xml"}));
}

TEST(InFilesBatch, WholeBatchWithoutWindowOrRows) {
    Workplace w;
    Queue<tqFiles> empty;
    // An empty list ends with 0 before begin(), as the untouched reset counter shows.
    EXPECT_EQ(InFilesBatch::mProcessInFilesWindow(w.u, empty, 3), 0);
    EXPECT_EQ(w.facade.resets, 0);
    // No day loaded: every file goes to the dispatcher in mode 0 (viewing), so nothing is filed.
    w.put(w.box / "r", "a.ubf");
    w.facade.answers["a.ubf"] = transportFilesEd("ED206", "2026-03-05", 1);
    Queue<tqFiles> out, in;
    ASSERT_EQ(TransportFiles(w.u).mScanMailBox(out, in), 0);
    w.u.LDATE = 0;
    // The 1 means that the batch ran to its end, not that anything was filed: the file was opened,
    // yet the day's folder stays empty.
    EXPECT_EQ(InFilesBatch::mProcessInFilesWindow(w.u, in, 3), 1);
    EXPECT_EQ(w.facade.opened, std::vector<std::string>{"a.ubf"});
    EXPECT_TRUE(w.inDay().empty());
}

// A batch window that stops after the first row, as an operator closing it would.
class StopAfterOne : public TransportWindows {
public:
    // The window drives the batch: it calls begin() and then step() for as long as it likes. This
    // one stops after the first step and returns 0, which the caller passes on as the result of
    // the whole batch.
    int processInFiles(InFilesBatch& b) override {
        b.begin();
        b.step();
        return 0;
    }
    void viewXMLTags(cUFEBC&, tqXML&) override {}
    int selectConnection(std::string_view, const std::vector<tqAstraConnection>&, int,
                         const std::function<void(std::size_t)>&) override {
        return -1;
    }
};

TEST(InFilesBatch, ClosedWindowEndsTheBatchWithZero) {
    Workplace w;
    w.put(w.box / "r", "a.ubf");
    w.put(w.box / "r", "b.ubf");
    Queue<tqFiles> out, in;
    ASSERT_EQ(TransportFiles(w.u).mScanMailBox(out, in), 0);
    StopAfterOne windows;
    // bind() returns the window bound before. It has to be put back before the test ends, since
    // the binding is not tied to the local object and would otherwise point to a destroyed one in
    // later tests.
    TransportWindows* before = TransportWindows::bind(&windows);
    EXPECT_EQ(InFilesBatch::mProcessInFilesWindow(w.u, in, 3), 0);
    TransportWindows::bind(before);
    // Two files were waiting, but the second was never opened, so the rest of the rows are not
    // worked off after the window has closed.
    EXPECT_EQ(w.facade.opened.size(), 1u);
}

// ---- Transport files, objects and the tag export ----------------------------------------------

class CapturedText : public TextWindows {
public:
    // Both views are copied into strings because they are valid for the duration of the call,
    // while the test looks at them afterwards.
    void viewText(std::string_view text, bool, std::string_view file) override {
        texts.emplace_back(text);
        files.emplace_back(file);
    }
    std::vector<std::string> texts, files;
};

TEST(TransportFiles, ObjectIsReadFromItsPlaceInTheFile) {
    Workplace w;
    // Thirty pieces of 48 characters make 1440, and four Base64 characters carry three bytes, so
    // the decoded size is 1440 / 4 * 3 = 1080. The header expected from the viewer shows both
    // numbers.
    std::string object;
    for (int i = 0; i < 30; ++i)
        object += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlq"; // "A..Za..j" in Base64
    const std::string envelope = "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"urn:e\">"
                                 "<env:Body><sen:SigEnvelope xmlns:sen=\"urn:s\"><sen:Object>" +
                                 object +
                                 "</sen:Object></sen:SigEnvelope></env:Body></env:Envelope>";
    w.put(w.dir.path(), "t.ubf", envelope);
    const std::string file = (w.dir / "t.ubf").string();
    tqXML q;
    DayBase(w.u).mXML_LoadFile(q, file);
    // The element is written as sen:Object but found by its name without the prefix. Records count
    // from 1, which leaves 0 free to mean "not found".
    const std::size_t pos = q.find("Object");
    ASSERT_NE(pos, 0u);
    // Record 2 of a loaded queue holds the path of the file it was read from. TagsSeen below takes
    // the name of the shown file from the same place.
    EXPECT_EQ(q.data(2), file);
    CapturedText viewer;
    TextWindows* before = TextWindows::bind(&viewer);
    TransportFiles t(w.u);
    // POS1 and POS2 are the first and last position of the element's text, both included, so the
    // length is POS2 - POS1 + 1. The text is then read from the file itself by these positions.
    EXPECT_EQ(t.mSVK_ViewObject(file, q[pos].POS1(), q[pos].POS2()), 0);
    ASSERT_EQ(viewer.texts.size(), 1u);
    EXPECT_EQ(viewer.texts[0], "Object: 1440 (Base64), 1080 (decoded)\r\n\r\n" + object);

    // Failures: no file, a place past its end.
    EXPECT_EQ(t.mSVK_ViewObject((w.dir / "none.ubf").string(), 1, 5), -1);
    // The file exists but ends before the requested place, so the read comes up short. It gives
    // the same -1 as a missing file; the text of the box is what tells the two apart.
    EXPECT_EQ(t.mSVK_ViewObject(file, q[pos].POS1(), q[pos].POS2() + 1000), -1);
    TextWindows::bind(before);
    ASSERT_EQ(w.ui.boxes().size(), 2u) << w.ui.transcript();
    // Each box says in Russian what failed, the call's own words after "Подробности:".
    const std::string none = (w.dir / "none.ubf").string();
    EXPECT_EQ(w.ui.boxes()[0].caption, "Файл не прочитан");
    // rfind(text, 0) looks at position 0 alone, so a result of 0 means that the message starts
    // with this text.
    EXPECT_EQ(w.ui.boxes()[0].text.rfind("Файл " + none + " не найден.", 0), 0u)
        << w.ui.boxes()[0].text;
    EXPECT_TRUE(w.ui.boxes()[0].text.ends_with("||Подробности: mSVK_ViewObject|Error open " + none));
    EXPECT_EQ(w.ui.boxes()[1].caption, "Файл не прочитан");
    EXPECT_EQ(w.ui.boxes()[1].text.rfind("Объект файла " + file + " прочитан не полностью.", 0), 0u);
    // The size reported is the one asked for, not the one read: 1440 characters plus the 1000
    // added to POS2 give 2440.
    EXPECT_TRUE(w.ui.boxes()[1].text.ends_with(
        "||Подробности: mSVK_ViewObject|Error read all file " + file + "|Size = " +
        std::to_string(q[pos].POS2() + 1000 - q[pos].POS1() + 1)));
    // Still the one text from the successful call: a partly read object is not shown.
    EXPECT_EQ(viewer.texts.size(), 1u);
}

TEST(TransportFiles, InformationFilesOpenByTheirExtension) {
    Workplace w;
    CapturedText viewer;
    TextWindows* before = TextWindows::bind(&viewer);
    struct Case {
        const char* name;
        bool viewed;
        bool shellOpened;
    } cases[] = {
        {"readme", true, false},
        {"note.TXT", true, false},
        {"k1_vcn.arj", false, false},
        {"K1_VCN.ARJ", false, false},
        {"list.pdf", false, true},
        {"a.b.txt", true, false},
        // Only documents whose programs run nothing go to the desktop; the rest is text.
        {"k1.arj", true, false},
        {"run.exe", true, false},
        {"x.desktop", true, false},
        {"a.sh", true, false},
        {"scan.PNG", false, true},
    };
    TransportFiles t(w.u);
    for (const Case& c : cases) {
        // Each file has the same content, so a difference in treatment can come from the name
        // alone.
        w.put(w.box / "r" / "info", c.name, "текст");
        const std::string path = (w.box / "r" / "info" / c.name).string();
        viewer.texts.clear();
        w.ui.opened.clear();
        // The result is 0 for each way of opening, so a caller cannot learn from it whether
        // anything was shown.
        EXPECT_EQ(t.mOpenInfoFile(path, 0), 0);
        EXPECT_EQ(viewer.texts.size(), c.viewed ? 1u : 0u) << c.name;
        EXPECT_EQ(w.ui.opened,
                  c.shellOpened ? std::vector<std::string>{path} : std::vector<std::string>{})
            << c.name;
        // The quiet opening, as the batch uses it, opens nothing.
        viewer.texts.clear();
        w.ui.opened.clear();
        EXPECT_EQ(t.mOpenInfoFile(path, 1), 0);
        EXPECT_TRUE(viewer.texts.empty() && w.ui.opened.empty()) << c.name;
    }
    TextWindows::bind(before);
}

// Two settings are needed, SZCBR_APP "2" and SZTRS_APP "3", and each wrong one produces its own
// box. The result is 0 in all three calls, so the boxes and the facade's records are what show the
// difference.
TEST(TransportFiles, PreviewGoesToTheClientOnlyOnTheSignaturaRoute) {
    Workplace w;
    TransportFiles t(w.u);
    w.u.SZCBR_APP = "3";
    EXPECT_EQ(t.mPreviewTransportFile("a.ubf", 4), 0);
    w.u.SZCBR_APP = "2";
    w.u.SZTRS_APP = "0";
    EXPECT_EQ(t.mPreviewTransportFile("a.ubf", 4), 0);
    EXPECT_TRUE(w.facade.shown.empty());
    w.u.SZTRS_APP = "3";
    EXPECT_EQ(t.mPreviewTransportFile("a.ubf", 4), 0);
    EXPECT_EQ(w.facade.shown, std::vector<std::string>{"a.ubf"});
    // The second argument reaches the client unchanged as the profile. ID_CERT, which is 3 in this
    // workplace, is not used in its place.
    EXPECT_EQ(w.facade.shownProfile, 4);
    ASSERT_EQ(w.ui.boxes().size(), 2u);
    EXPECT_EQ(w.ui.boxes()[0].text, "Тип шифрования д.б. Сигнатура");
    EXPECT_EQ(w.ui.boxes()[1].text, "Тип транспорта д.б. AstraSVK");
}

// Records the tag window's queue.
class TagsSeen : public TransportWindows {
public:
    int processInFiles(InFilesBatch&) override { return 0; }
    // The checks are made inside the call because the decoded file exists only while the window is
    // open. The queue and the log are copied out for the same reason: the test looks at them after
    // the call.
    void viewXMLTags(cUFEBC& u, tqXML& q) override {
        errors.clear();
        for (const tqUfebsLog& l : u.logLines(cUFEBC::LogList::XmlErrors))
            errors.push_back(l.SZDESC.str());
        // find() returns 0 when the tag is absent, and records start at 1, so the name is read
        // only for a real position.
        const std::size_t at = q.find("ED206");
        root = at ? std::string(q.name(at)) : std::string();
        file = q.has(2) ? std::string(q.data(2)) : std::string();
        fileThere = fsys::exists(file);
    }
    int selectConnection(std::string_view, const std::vector<tqAstraConnection>&, int,
                         const std::function<void(std::size_t)>&) override {
        return -1;
    }
    std::string root, file;
    bool fileThere = false;
    std::vector<std::string> errors; // the XML errors the window would list
};

TEST(TransportFiles, ShownFileIsDecodedNamedAndItsTagsShown) {
    Workplace w;
    w.put(w.box / "r", "a.ubf");
    w.put(w.box / "r", "z.ubf");
    w.facade.answers["a.ubf"] = transportFilesEd("ED206", "2026-03-05");
    TagsSeen windows;
    TransportWindows* before = TransportWindows::bind(&windows);
    TransportFiles t(w.u);
    // The window lists the XML log of this file's parse, not an earlier one.
    w.u.mXML_Log(1, "Ошибка разбора другого файла");
    EXPECT_EQ(t.mShowInFile((w.box / "r" / "a.ubf").string()), 0);
    // The streamed message is evaluated only when the check fails, that is when errors has at
    // least one element, so front() is never called on an empty vector.
    EXPECT_TRUE(windows.errors.empty()) << windows.errors.front();
    EXPECT_EQ(windows.root, "ED206");
    EXPECT_TRUE(windows.fileThere);
    ASSERT_EQ(w.ui.boxes().size(), 1u);
    EXPECT_EQ(w.ui.boxes()[0].text, "Входящий файл расшифрован: " + windows.file);
    EXPECT_EQ(fsys::path(windows.file).filename(), "a.xml");
    // The window saw the file, and after the call it is gone. The path given in the box therefore
    // names a file that lives no longer than the window.
    EXPECT_FALSE(fsys::exists(windows.file)); // gone with the window
    windows.root.clear();
    // z.ubf has no scripted answer, so the facade's 7 comes back unchanged. No window opens and no
    // second box appears.
    EXPECT_EQ(t.mShowInFile((w.box / "r" / "z.ubf").string()), 7);
    EXPECT_TRUE(windows.root.empty());
    EXPECT_EQ(w.ui.boxes().size(), 1u);
    TransportWindows::bind(before);
    // Showing a file does not file it, even though a day is loaded and the message bears its date.
    EXPECT_TRUE(w.inDay().empty());
}

TEST(TransportFiles, TagExportIsReadByXlrd) {
    Workplace w;
    w.put(w.dir.path(), "m.xml",
          "<?xml version=\"1.0\"?><ED206 EDNo=\"1\"><Payer><Name>Банк</Name>"
          "</Payer></ED206>");
    tqXML q;
    DayBase(w.u).mXML_LoadFile(q, (w.dir / "m.xml").string());
    std::string file = (w.dir / "tags.xls").string();
    ASSERT_EQ(TransportFiles::mExportXMLTags(q, file, 2), 0);
    // The script prints the sheet's name and then the repr of each cell in the first column. The
    // quotes that repr adds make leading blanks countable in the output.
    const char* script = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1])
s = b.sheet_by_index(0)
print(s.name)
for r in range(s.nrows):
    print(repr(s.cell_value(r, 0)))
)";
    const auto r = test::run({"/usr/bin/python3", "-c", script, file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each name behind as many blanks as its depth, after the column's heading.
    std::vector<std::string> rows;
    // The expected rows are built from the queue itself. Names are held in code page 1251 and
    // Python's output is read as UTF-8, hence the conversion.
    for (std::size_t i = 1; i <= q.records(); ++i)
        rows.push_back(std::string(static_cast<std::size_t>(q.level(i)), ' ') +
                       cp1251ToUtf8(q.name(i)));
    EXPECT_NE(r.out.find(cp1251ToUtf8("Список XML")), std::string::npos) << r.out;
    for (const std::string& row : rows)
        EXPECT_NE(r.out.find("'" + row + "'\n"), std::string::npos) << row << "\n" << r.out;
    // The loop above would not notice a wrong level in the queue, since it takes the depth from
    // there. These two lines fix the numbers: three blanks before ED206 and, two levels deeper,
    // five before Name.
    EXPECT_NE(r.out.find("'   ED206'\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'     Name'\n"), std::string::npos) << r.out;
}

// ---- Client connections ---------------------------------------------------------------------

class ChooseRow : public TransportWindows {
public:
    int processInFiles(InFilesBatch&) override { return 0; }
    void viewXMLTags(cUFEBC&, tqXML&) override {}
    // Plays the operator: it notes what the window was given, presses the probe for the rows in
    // probes, in that order, and closes with answer as the chosen row. The probe is called during
    // the call, while the caller's data behind it is still there.
    int selectConnection(std::string_view ini, const std::vector<tqAstraConnection>& r,
                         int selected, const std::function<void(std::size_t)>& probe) override {
        iniFile = ini;
        rows = r;
        // The parameter hides the field of the same name, so this-> is needed to store it.
        this->selected = selected;
        for (std::size_t p : probes)
            probe(p);
        return answer;
    }
    std::string iniFile;
    std::vector<tqAstraConnection> rows;
    int selected = -2;
    std::vector<std::size_t> probes;
    int answer = -1;
};

TEST(SvkLink, ChoiceFromTheShownCircuitsFileAndProbeWithItsClient) {
    Workplace w;
    const fsys::path test = w.dir / "astra test";
    fsys::create_directories(test);
    // The rows keep the order of the file: T1 is row 0, the name with a semicolon row 1 and T2 row
    // 2. Both SVK and SVK2 channels are offered.
    test::writeFile(test / "AstraC.INI",
                    "[Connects\\T1]\r\nChannelType=SVK\r\nSVK_Server_Password=secret\r\n"
                    "[Connects\\a;touch x]\r\nChannelType=SVK\r\n"
                    "[Connects\\T2]\r\nChannelType=SVK2\r\n");
    // The test circuit's client records its folder and arguments.
    const fsys::path log = w.dir / "client.log";
    test::writeScript(w.dir, "astra test/AstraC.exe",
                      "pwd > '" + log.string() + ".t'; printf '%s\\n' \"$@\" >> '" + log.string() +
                          ".t'; mv '" + log.string() + ".t' '" + log.string() + "'\n");
    w.u.SZASTRASVKPATH_TEST = test.string() + "/";
    // The circuit in use is production: "Проба" still uses the shown (test) circuit's client.
    ChooseRow windows;
    // Row 1, whose name must be refused, is probed before row 0. A refusal must not prevent the
    // next probe from working.
    windows.probes = {1, 0};
    windows.answer = 2;
    TransportWindows* before = TransportWindows::bind(&windows);
    SvkLink link(w.u);
    std::string field = "T2";
    // The 1 picks the test circuit. Its row 2 is T2, already the value of the field, so the window
    // opens with row 2 selected and the choice leaves the field as it was.
    EXPECT_EQ(link.mSVK_SelectConnection(field, 1), 0);
    EXPECT_EQ(windows.iniFile, test.string() + "/AstraC.INI");
    ASSERT_EQ(windows.rows.size(), 3u);
    EXPECT_EQ(windows.selected, 2);
    EXPECT_EQ(windows.rows[0].SZSVK_SERVER_PASSWORD.view(), AstraConnections::kPasswordMask);
    EXPECT_EQ(field, "T2");
    // The client runs on its own and the probe does not wait for it, so the test polls for up to
    // 500 * 10 ms = 5 s.
    for (int i = 0; i < 500 && !fsys::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // One folder line and one argument line: a single start, in the test circuit's folder, with
    // the bare connection name as the sole argument.
    EXPECT_EQ(test::readFile(log), test.string() + "\nT1\n");
    // The hostile name never reached the client.
    EXPECT_FALSE(fsys::exists(test / "x"));
    bool refused = false;
    for (const tqUfebsLog& l : *w.u.PQTRACE)
        refused = refused || l.SZDESC.str().find("Имя соединения отклонено") != std::string::npos;
    EXPECT_TRUE(refused);

    // Choosing another row, 0, replaces the field with that row's name.
    windows.answer = 0;
    windows.probes.clear();
    EXPECT_EQ(link.mSVK_SelectConnection(field, 1), 0);
    EXPECT_EQ(field, "T1");
    // Without a folder for the circuit no window opens.
    windows.rows.clear();
    // An empty folder setting also returns 0, as a choice does. The rows were cleared just before,
    // so their staying empty proves that the window was not called.
    w.u.SZASTRASVKPATH_TEST = "";
    EXPECT_EQ(link.mSVK_SelectConnection(field, 1), 0);
    EXPECT_TRUE(windows.rows.empty());
    TransportWindows::bind(before);
}

// The second argument decides whether an existing connection code blocks the default. With 0 and
// CONN1 set the target stays "old"; with 1 the file is read, A is passed over as SVK2 and the
// target becomes "B".
TEST(SvkLink, DefaultConnectionIsTheFirstPlainSvkOne) {
    Workplace w;
    test::writeFile(w.astra / "AstraC.INI", "[Connects\\A]\r\nChannelType=SVK2\r\n"
                                            "[Connects\\B]\r\nChannelType=SVK\r\n");
    SvkLink link(w.u);
    std::string target = "old";
    w.u.SZASTRASVKCODE = "CONN1";
    EXPECT_EQ(link.mSVK_DefaultConnection(target, 0), 0);
    EXPECT_EQ(target, "old"); // the object has a connection name
    EXPECT_EQ(link.mSVK_DefaultConnection(target, 1), 0);
    EXPECT_EQ(target, "B");
    test::writeFile(w.astra / "AstraC.INI", "[Connects\\A]\r\nChannelType=SVK2\r\n");
    target = "kept";
    // A file without a plain SVK connection leaves the target alone instead of emptying it, and
    // the result is still 0.
    EXPECT_EQ(link.mSVK_DefaultConnection(target, 1), 0);
    EXPECT_EQ(target, "kept");
}

// Does nothing with a status. The test needs an object whose address can serve as the workplace
// window.
class Observer : public SvkLinkObserver {
public:
    void connectStatus(int32_t, std::string_view, std::string_view, std::string_view,
                       bool) override {}
};

// One call either connects or disconnects, depending on LCONNECTSTATUS. The facade sees this as
// the attach mode, 1 before connect() and 2 for the way back, so the list of modes records the
// path each call took.
TEST(SvkLink, ConnectAttachesTheGroupOnceAndDisconnectsWhenConnected) {
    Workplace w;
    SvkLink link(w.u);
    EXPECT_EQ(link.mSVK_Connect(), -1); // no workplace window
    Observer o;
    w.u.PWINDOW = &o;
    EXPECT_EQ(link.mSVK_Connect(), 0);
    gCB_SVK& g = w.u.GCB_SVK;
    EXPECT_EQ(g.FINIT, 1);
    EXPECT_EQ(g.PTR, &w.u);
    EXPECT_EQ(g.PWINDOW, &o);
    // The group holds pointers to the workplace's own fields, not copies, so that a change made
    // through the group is a change in the workplace. The cUFEBC must therefore outlive the
    // group's use by the client.
    EXPECT_EQ(g.PID_CONNECTION, &w.u.ID_CONNECTION);
    EXPECT_EQ(g.PLCONNECTSTATUS, &w.u.LCONNECTSTATUS);
    EXPECT_EQ(g.PSZCONNECTSTATUS, &w.u.SZCONNECTSTATUS);
    ASSERT_TRUE(w.u.PQCONNECTIONS);
    EXPECT_EQ(g.PQCONNECTIONS, w.u.PQCONNECTIONS.get());
    // A second call while not connected does not fill the group again.
    g.PTR = nullptr;
    EXPECT_EQ(link.mSVK_Connect(), 0);
    EXPECT_EQ(g.PTR, nullptr);
    // Two entries after three calls: the first call, made without a window, returned -1 before it
    // reached the client.
    EXPECT_EQ(w.facade.attaches, (std::vector<int>{1, 1}));
    EXPECT_EQ(w.facade.connects, 2);
    EXPECT_EQ(w.facade.group, &g);
    // With status 3 the call attaches in mode 2 and does not call connect(), whose counter stays
    // at 2.
    w.u.LCONNECTSTATUS = 3;
    EXPECT_EQ(link.mSVK_Connect(), 0);
    EXPECT_EQ(w.facade.attaches, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(w.facade.connects, 2);

    // Edits go to the client's window; without a client nothing changes.
    Queue<tqSvkConnection> list;
    tqSvkConnection cur;
    EXPECT_EQ(link.mSVK_EditConnection(list, cur, 1), 1);
    EXPECT_EQ(w.facade.editMode, 1);
    ASSERT_EQ(list.records(), 1u);
    EXPECT_EQ(list[1].SZNAME.str(), "added");
    EXPECT_EQ(link.mSVK_SaveConnections(1), 0);
    // Without a client, editing returns 0, the same as if nothing had been changed, and connecting
    // returns 0 without an attach, so the count stays at three.
    w.u.PCISVK = nullptr;
    EXPECT_EQ(link.mSVK_EditConnection(list, cur, 3), 0);
    w.u.LCONNECTSTATUS = 0;
    EXPECT_EQ(link.mSVK_Connect(), 0);
    EXPECT_EQ(w.facade.attaches.size(), 3u);
}

TEST(SvkLink, FileAttributesAreTheDosAttributesOtherToolsRead) {
    Workplace w;
    w.put(w.dir.path(), "m.xml");
    const std::string file = (w.dir / "m.xml").string();
    // Reads the attribute with Python, so the stored format is checked by something other than the
    // code that wrote it. A failed read returns an "error" text, which then shows up in the failed
    // comparison.
    auto dosattrib = [&] {
        const auto r = test::run({"/usr/bin/python3", "-c",
                                  "import os,sys; print(os.getxattr(sys.argv[1], "
                                  "'user.DOSATTRIB').decode())",
                                  file});
        return r.exitCode == 0 ? r.out : "error " + r.err;
    };
    fs::Info info;
    ASSERT_TRUE(fs::setAttributes(file, fs::AttrReadOnly | fs::AttrArchive));
    ASSERT_TRUE(fs::stat(file, info));
    EXPECT_EQ(info.attrib, static_cast<uint32_t>(fs::AttrReadOnly | fs::AttrArchive));
    // The read-only attribute is more than a stored number: it also takes the owner's write
    // permission away, so ordinary programs respect it.
    EXPECT_EQ(fsys::status(file).permissions() & fsys::perms::owner_write, fsys::perms::none);

    SvkLink link(w.u);
    link.mClearFileAttributes(file);
    ASSERT_TRUE(fs::stat(file, info));
    EXPECT_EQ(info.attrib, 0u);
    // Clearing stores a zero instead of removing the extended attribute, so a reader finds "0x0"
    // and not an error. The write permission comes back at the same time.
    EXPECT_EQ(dosattrib(), "0x0\n");
    EXPECT_NE(fsys::status(file).permissions() & fsys::perms::owner_write, fsys::perms::none);
    link.mSetArchiveAttribute(file);
    ASSERT_TRUE(fs::stat(file, info));
    EXPECT_EQ(info.attrib, static_cast<uint32_t>(fs::AttrArchive));
    // Setting the archive attribute on a cleared file gives 0x20 and nothing else. The line break
    // comes from Python's print.
    EXPECT_EQ(dosattrib(), "0x20\n");
    // A listing reports them too.
    link.mClearFileAttributes(file);
    std::vector<fs::Entry> entries;
    ASSERT_TRUE(fs::list(w.dir.str(), entries, "m.xml"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].info.attrib, 0u);
    // A missing file is logged.
    link.mSetArchiveAttribute((w.dir / "none").string());
    // The setter gives no result the test could look at, so the trace log is where a failure can
    // be found.
    bool logged = false;
    for (const tqUfebsLog& l : *w.u.PQTRACE)
        logged = logged || l.SZDESC.str().find("Атрибут не установлен") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(TransportTools, BatchPrintsALinePerMailboxFileAndFailsWhenOneIsNotFiled) {
    test::TempDir dir;
    const fsys::path box = dir / "astra" / "MailBox" / "C1";
    fsys::create_directories(box / "r" / "info");
    test::writeFile(box / "r" / "a.ubf", "not an envelope");
    test::writeFile(box / "r" / "info" / "n.txt", "note");
    // Each call overwrites the same zn.ini and returns its path, so it has to be made for the very
    // run that uses it. As an argument of tqtool it is evaluated before the tool starts.
    auto settings = [&](const std::string& trs) {
        test::writeFile(
            dir / "zn.ini",
            "[UFEBC]\r\nCBR_App=2\r\nTRS_App=" + trs + "\r\nAstraSVKPath_Prom=" + dir.str() +
                "/astra/\r\nszAstraSVKCode_Prom=C1\r\nPathMask=" + dir.str() + "/vp/\r\n");
        return (dir / "zn.ini").string();
    };
    // The transport-server client cannot open the file: nothing is filed and the tool says so.
    auto r = test::tqtool({"ufebs-batch", "--ini", settings("3"), "--date", "2026-03-05"});
    EXPECT_NE(r.exitCode, 0);
    // A file line holds the name, the result and the text of the row: -1 with an empty text here.
    // The information file is listed as skipped and does not count as the failure.
    EXPECT_EQ(r.out, "file\ta.ubf\t-1\t\ninfo\tn.txt\tskipped\n") << r.err;
    // Transport "0" makes the scan itself fail with -1, so the tool prints that code and no file
    // lines.
    r = test::tqtool({"ufebs-batch", "--ini", settings("0"), "--date", "2026-03-05"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "scan\t-1\n");
    // Without --date the tool refuses to run, even with settings that fit.
    r = test::tqtool({"ufebs-batch", "--ini", settings("3")});
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
} // namespace tq
