/*
 * Exercises tcIO's program starts, desktop open and print calls, file dialogs and text viewer with
 * real shell scripts and scripted user answers. The scripts write the arguments or working folder
 * they got into a file of the test's TempDir, and the test reads it back. For dialogs and the
 * viewer, a derived ScriptedUi and a bound TextWindows record what tcIO passed on. The search path
 * and the print program outlive a test, so tests that change them save the old value and put it
 * back.
 */
#include "common/printer_queue.h"
#include "common/tcio.h"
#include "common/text_windows.h"

#include "platform/codepage.h"
#include "platform/printers.h"
#include "platform/proc.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using tq::test::ScriptedUi;
using tq::test::TempDir;
using tq::test::writeScript;
namespace fsys = std::filesystem;

namespace {

// Writes its arguments after the first, one a line, into the file the first names.
fsys::path argsScript(const TempDir& dir, const std::string& name) {
    // The shift drops the output path, so only the arguments after it are recorded. Lines are
    // appended, so a second run on the same file would add to the first.
    return writeScript(dir, name,
                       "out=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> "
                       "\"$out\"; done\n");
}

// Records what each file dialog was asked to show.
class PickingUi : public ScriptedUi {
public:
    std::vector<tq::FilePick> picks;
    // Stores the request before the base class answers it, so a cancelled dialog is recorded too.
    std::vector<std::string> pickFiles(const tq::FilePick& pick) override {
        picks.push_back(pick);
        return ScriptedUi::pickFiles(pick);
    }
};

// Takes the place of the bound text window for its own lifetime and gives it back in the
// destructor, so two of them must end in the reverse order of their creation.
struct CapturingViewer : tq::TextWindows {
    CapturingViewer() { previous = tq::TextWindows::bind(this); }
    ~CapturingViewer() override { tq::TextWindows::bind(previous); }
    void viewText(std::string_view t, bool d, std::string_view f) override {
        text = std::string(t);
        dos = d;
        file = std::string(f);
        ++shown;
    }
    std::string text, file;
    bool dos = false;
    int shown = 0;
    tq::TextWindows* previous = nullptr;
};

} // namespace

TEST(RunProgram, CommandLineIsSplitNotGivenToAShell) {
    TempDir dir;
    auto out = dir / "args.txt";
    auto p = argsScript(dir, "my prog.sh");
    tq::tcIO io;
    // A shell would run $(touch ...) and create the file pwned. Split at blanks outside quotes,
    // the same text is just two arguments, "$(touch" and the path with its closing bracket, while
    // "two words" stays one.
    std::string line = "\"" + p.string() + "\" \"" + out.string() + "\" \"two words\" $(touch " +
                       (dir / "pwned").string() + ") plain";
    EXPECT_EQ(io.mRunProgram(line, 1), 0);
    EXPECT_EQ(tq::test::readFile(out),
              "two words\n$(touch\n" + (dir / "pwned").string() + ")\nplain\n");
    EXPECT_FALSE(fsys::exists(dir / "pwned"));

    EXPECT_EQ(io.mRunProgram("tq-no-such-program-anywhere x", 1), 1);
    EXPECT_EQ(io.mRunProgram("", 1), 1);
}

// Program names are CP1251 like every other text; the names on disk are UTF-8.
TEST(RunProgram, ProgramOnTheSearchPathIsFoundByItsRussianName) {
    TempDir dir;
    auto out = dir / "args.txt";
    argsScript(dir, tq::cp1251ToUtf8("отчёт.sh"));
    std::vector<std::string> saved = tq::proc::searchPath();
    // With the temporary folder as the only entry, the script cannot be found elsewhere. EXPECT
    // goes on after a failure, so the saved path is put back even then.
    tq::proc::setSearchPath({dir.str()});
    tq::tcIO io;
    EXPECT_EQ(io.mRunProgram("отчёт.sh " + out.string() + " ok", 1), 0);
    tq::proc::setSearchPath(saved);
    EXPECT_EQ(tq::test::readFile(out), "ok\n");
}

TEST(RunProgram, WorkingFolderAndNoWait) {
    TempDir dir;
    fsys::create_directory(dir / "work");
    // The sleep shows whether the call waited: waiting would take at least 1000 ms, over the 800
    // ms allowed below.
    auto p = writeScript(dir, "pwd.sh", "sleep 1\npwd -P > out.txt\n");
    tq::tcIO io;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(io.mRunProgram("\"" + p.string() + "\"", 0, (dir / "work").string()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(800));
    auto target = dir / "work" / "out.txt";
    // Polls for about 250 * 20 ms = 5 s. The size is tested too, because the shell creates out.txt
    // for the redirection before pwd has written to it.
    for (int i = 0; i < 250 && (!fsys::exists(target) || fsys::file_size(target) == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // pwd -P prints the path with symbolic links resolved, so the expected path goes through
    // canonical as well.
    EXPECT_EQ(tq::test::readFile(target), fsys::canonical(dir / "work").string() + "\n");
}

TEST(RunProgram, TemplateTokensStayInsideTheirArgument) {
    TempDir dir;
    auto out = dir / "args.txt";
    auto p = argsScript(dir, "t.sh");
    std::string received = "reply \"1\"; rm -rf ~ $(id).xml";
    // The callback gets the template's tokens one by one, and what it returns is not split again,
    // so the quotes, blanks and semicolon of received arrive as one argument. %OUT% becomes $1,
    // which the script shifts away, leaving -f first.
    auto argv =
        tq::proc::argvFromTemplate(p.string() + " %OUT% -f %FILE%", [&](std::string_view a) {
            if (a == "%OUT%")
                return out.string();
            if (a == "%FILE%")
                return received;
            return std::string(a);
        });
    tq::tcIO io;
    EXPECT_EQ(io.mRunProgramArgv(argv, 1), 0);
    EXPECT_EQ(tq::test::readFile(out), "-f\n" + received + "\n");
}

TEST(ShellAndPrint, OpenAndPrintGoToTheDesktopAndTheSpooler) {
    TempDir dir;
    ScriptedUi ui;
    tq::tcIO io;
    // As with ShellExecute, a result above 32 means success; a name of blanks only, further down,
    // stays at or below it.
    EXPECT_GT(io.mShellOpen("C:\\reports\\a.pdf"), 32);
    EXPECT_GT(io.mShellOpenStr("https://example.org/help   "), 32);
    EXPECT_EQ(ui.opened,
              (std::vector<std::string>{"C:\\reports\\a.pdf", "https://example.org/help"}));
    EXPECT_LE(io.mShellOpen("   "), 32);

    auto out = dir / "lp.txt";
    auto lp = writeScript(
        dir, "lp", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + out.string() + "\"; done\n");
    std::string saved = tq::printers::printProgram();
    tq::printers::setPrintProgram(lp.string());
    io.mShellPrint((dir / "doc 1.txt").string() + "  ");
    tq::printers::setPrintProgram(saved);
    // The -- ends the options, so a file name starting with a dash is not read as one. The file is
    // read at once, so the print call must have waited for the script.
    EXPECT_EQ(tq::test::readFile(out), "--\n" + (dir / "doc 1.txt").string() + "\n");
}

TEST(ShellAndPrint, PrinterListIsRefilled) {
    ScriptedUi ui;
    ui.allowAll();
    tq::tcIO io;
    tq::Queue<tq::tqPrinters> q;
    tq::tqPrinters stale;
    stale.PPRINTERNAME = "stale";
    q.add(stale);
    EXPECT_EQ(io.mGetPrinters(q), 0);
    for (const auto& p : q)
        EXPECT_NE(p.PPRINTERNAME.view(), "stale");
    EXPECT_EQ(q.records(), tq::printers::list().size());
}

TEST(FileDialog, FilterFollowsTheExtensionAndTheChoiceKeepsItsCase) {
    PickingUi ui;
    tq::tcIO io;
    char name[255] = "C:\\EXD\\in\\Report.XML";
    ui.fileAnswers = {{"C:\\EXD\\Out\\Chosen File.Xml"}};
    EXPECT_NE(io.mFileDialog("Открыть", name, sizeof name, 0), 0);
    EXPECT_STREQ(name, "C:\\EXD\\Out\\Chosen File.Xml");
    ASSERT_EQ(ui.picks.size(), 1u);
    EXPECT_EQ(ui.picks[0].title, "Открыть");
    EXPECT_EQ(ui.picks[0].filter, "Files XML|*.XML|All files|*.*");
    // The folder comes without its closing backslash here, while mFileDialogByExt passes it on
    // with one.
    EXPECT_EQ(ui.picks[0].folder, "C:\\EXD\\in");
    EXPECT_EQ(ui.picks[0].name, "Report.XML");
    EXPECT_FALSE(ui.picks[0].save);

    // A proposal without an extension near its end; cancelled: the name stays.
    char plain[255] = "C:\\EXD\\archive.backup\\list";
    EXPECT_EQ(io.mFileDialog("x", plain, sizeof plain, 1), 0);
    EXPECT_STREQ(plain, "C:\\EXD\\archive.backup\\list");
    // The dot in archive.backup belongs to a folder, so it yields no extension and only the
    // general filter remains.
    EXPECT_EQ(ui.picks[1].filter, "All files|*.*");
    EXPECT_TRUE(ui.picks[1].save);

    // The "\!" tail is set aside and put back after the choice.
    char tail[255] = "D:\\data\\f.txt\\!part";
    ui.fileAnswers = {{"D:\\data\\g.txt"}};
    EXPECT_NE(io.mFileDialog("x", tail, sizeof tail, 0), 0);
    EXPECT_STREQ(tail, "D:\\data\\g.txt\\!part");
    EXPECT_EQ(ui.picks[2].filter, "Files txt|*.txt|All files|*.*");
    EXPECT_EQ(ui.picks[2].name, "f.txt");
}

TEST(FileDialog, ByExtensionChoosesTheFilter) {
    PickingUi ui;
    tq::tcIO io;
    // A proposal with the filter and folder expected for it. The mask is in lower case whatever
    // the proposal's case: Book.XLSX gives *.xlsx.
    struct Case {
        const char* proposal;
        const char* filter;
        const char* folder;
    } cases[] = {
        {"D:\\x\\Book.XLSX", "Файлы Excel|*.xlsx|Все файлы|*.*", "D:\\x\\"},
        {"D:\\x\\book.xls", "Файлы Excel|*.xls|Все файлы|*.*", "D:\\x\\"},
        {"notes.TXT", "Текстовые файлы|*.txt|Все файлы|*.*", ""},
        {"D:\\x\\data.dbf", "Файлы dbf|*.dbf|Все файлы|*.*", "D:\\x\\"},
        {"D:\\x.y\\noext", "Все файлы|*.*", "D:\\x.y\\"},
    };
    for (const auto& c : cases) {
        char name[255];
        std::strcpy(name, c.proposal);
        ui.picks.clear();
        EXPECT_EQ(io.mFileDialogByExt(name, sizeof name), 0);
        ASSERT_EQ(ui.picks.size(), 1u);
        EXPECT_EQ(ui.picks[0].title, "Выберите файл");
        EXPECT_EQ(ui.picks[0].filter, c.filter) << c.proposal;
        EXPECT_EQ(ui.picks[0].folder, c.folder) << c.proposal;
    }
    char name[255] = "D:\\x\\Book.XLSX";
    ui.fileAnswers = {{"D:\\y\\Other.XLSX"}};
    EXPECT_NE(io.mFileDialogByExt(name, sizeof name), 0);
    EXPECT_STREQ(name, "D:\\y\\Other.XLSX");
}

TEST(Viewer, TextFileIsShownConvertedFromDos) {
    TempDir dir;
    CapturingViewer viewer;
    ScriptedUi ui;
    tq::tcIO io;
    std::string text = "Привет, мир\r\nстрока 2";
    tq::test::writeFile(dir / "dos.txt", tq::cp1251ToCp866(text));
    EXPECT_EQ(io.mViewTxtFile((dir / "dos.txt").string(), 1), 0);
    EXPECT_EQ(viewer.text, text);
    EXPECT_TRUE(viewer.dos);
    EXPECT_EQ(viewer.file, (dir / "dos.txt").string());

    tq::test::writeFile(dir / "win.txt", text);
    EXPECT_EQ(io.mViewTxtFile((dir / "win.txt").string(), 0), 0);
    EXPECT_EQ(viewer.text, text);
    EXPECT_EQ(viewer.shown, 2);
    EXPECT_TRUE(ui.boxes().empty());
}

TEST(Viewer, MissingFileIsReported) {
    TempDir dir;
    CapturingViewer viewer;
    ScriptedUi ui;
    // The | after the path keeps the two expectations apart: without it, the folder's text would
    // also be the beginning of the text for none.txt inside that folder.
    ui.on("Ошибка чтения файла", "Ошибка: CreateFile " + (dir / "none.txt").string() + "|", tq::BtnOk, 1);
    ui.on("Ошибка чтения файла", "Ошибка: CreateFile " + dir.str() + "|", tq::BtnOk, 1);
    tq::tcIO io;
    EXPECT_EQ(io.mViewTxtFile((dir / "none.txt").string(), 0), -1);
    EXPECT_EQ(io.mViewTxtFile(dir.str(), 0), -1); // a folder is no text file
    EXPECT_EQ(viewer.shown, 0);
    EXPECT_EQ(ui.boxes().size(), 2u);
}
