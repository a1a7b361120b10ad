// Journal export and import: the text files, their escapes, the receipt texts and the checks a
// load makes before it touches the journal.
#include "exchange/core/exd_journal.h"
#include "exchange/settings/exd_io.h"
#include "platform/isam/isam_file.h"
#include "settings_fixture.h"
#include "shell/program.h"

#include <filesystem>

namespace tq::test {
namespace {

TEST(JournalText, EscapesOnlyWhatASplitWouldBreak) {
    struct Case {
        std::string plain, text;
    };
    const Case cases[] = {
        {"d:\\Kliko\\TEST_ECP", "d:\\Kliko\\TEST_ECP"},
        {"d:\\tmp\\new", "d:\\tmp\\new"},
        {"a\tb", "a\\x09b"},
        {"line1\r\nline2\n", "line1\\x0D\\x0Aline2\\x0A"},
        {"\\x09", "\\x5Cx09"},
        {"\\\\server\\x0a", "\\\\server\\x5Cx0a"},
        {"end\\", "end\\"},
        {"\\\t", "\\\\x09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cEXD_IO::mEscape(c.plain), c.text);
        EXPECT_EQ(cEXD_IO::mUnescape(c.text), c.plain);
    }
    // Any text comes back as it was.
    std::string all;
    for (int i = 1; i < 256; ++i)
        all += char(i);
    all += "\\x0D\\x5c\\";
    EXPECT_EQ(cEXD_IO::mUnescape(cEXD_IO::mEscape(all)), all);
}

struct JournalIo : SettingsFixture {
    cEXD_IO& io() { return *static_cast<cEXD_IO*>(exd->service<ExdIoService>()); }
    void SetUp() override {
        SettingsFixture::SetUp();
        exd->SZBANKREGN = "1234";
        exd->SZNUMFIL = "0";
        io().SZFOLDER = (dir / "a").string();
        ASSERT_EQ(io().mPrepareFolders(), 0);
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    }
    void fill() {
        ZN_EXDList f;
        f.szName = "Имя\tс табуляцией";
        f.szFN = "d:\\tmp\\new\\";
        f.szDescr = "две\r\nстроки";
        f.lType = 12;
        f.lDate1 = journalDateValue("20240131");
        f.lPeriod = -3;
        ASSERT_NE(exd->journal().addWithNewId(jfList, &f), 0);
        ZN_EXDStep s;
        s.ID_List = 1;
        s.szParam1 = pad("B:", 33) + "~VerbaVirtualDisk~";
        s.lStep = 2;
        ASSERT_NE(exd->journal().addWithNewId(jfSteps, &s), 0);
        int32_t sent = exd->journal().mAdd_EXDSent_Short(1, 77, 0, "Подписал", "20240131",
                                                         "20240131", "1234", "0409101");
        ASSERT_NE(sent, 0);
        ASSERT_NE(exd->journal().mAdd_EXDGF_Short("ARH001.arj", 0, 3), 0);
        // Receipt texts hold tabs, CR LF and lone LF; one is longer than any old limit.
        std::string memo1 = "Квитанция\tпринята\r\nвторая строка\nтретья\r";
        std::string memo2(9000, 'x');
        memo2 += "\tконец";
        ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(sent, 1, memo1, "a.kvt"), 0);
        ASSERT_GT(exd->journal().mSaveKVTFileInDB_Short(sent, 2, memo2, "b.kvt"), 0);
        // A receipt without text.
        ZN_EXDKvt k;
        k.ID_Sent = sent;
        k.lTypeKVT = 3;
        k.szKVT = "c.kvt";
        exd->journal().file(jfKVT)->setMemo("");
        ASSERT_NE(exd->journal().addWithNewId(jfKVT, &k), 0);
    }
    // The receipt text as the journal stores it.
    static std::string stored(std::string text) {
        cEXD::mKVT_EncodeText(text, 1);
        return text;
    }
    static std::string pad(std::string s, std::size_t n) {
        s.resize(std::max(s.size(), n), ' ');
        return s;
    }
    std::map<std::string, std::string> folderBytes(const std::filesystem::path& p) {
        std::map<std::string, std::string> out;
        for (auto& e : std::filesystem::recursive_directory_iterator(p))
            if (e.is_regular_file())
                out[std::filesystem::relative(e.path(), p).string()] = readFile(e.path());
        return out;
    }
};

TEST_F(JournalIo, ExportThenImportGivesTheSameJournal) {
    fill();
    io().mLoadAll();
    ASSERT_EQ(io().qKVT.records(), 3u);
    ASSERT_EQ(io().mExportAll(), 0);
    auto first = folderBytes(dir / "a" / "Exp");
    ASSERT_EQ(first.size(), 7u); // five lists and two receipt texts
    EXPECT_EQ(first["Text/KVT_00000000001.txt"],
              stored("Квитанция\tпринята\r\nвторая строка\nтретья\r"));
    std::string list = first["Exp_ZN_EXDList.txt"];
    EXPECT_EQ(std::count(list.begin(), list.end(), '\t'), 17);
    EXPECT_NE(list.find("Имя\\x09с табуляцией"), std::string::npos);
    EXPECT_NE(list.find("d:\\tmp\\new\\"), std::string::npos);
    EXPECT_EQ(list.substr(list.size() - 2), "\r\n");

    // A second journal loads the files and exports them again: byte for byte the same.
    TempDir other;
    std::filesystem::copy(dir / "a" / "Exp", other / "imp",
                          std::filesystem::copy_options::recursive);
    cEXD second;
    second.INIFILE = (other / "TQ_EXD.ini").string();
    second.SZPATH = (other / "data").string() + "/";
    second.SZBANKREGN = "1234";
    second.SZNUMFIL = "0";
    assembleExchange(second);
    second.mInit();
    cEXD_IO& io2 = *static_cast<cEXD_IO*>(second.service<ExdIoService>());
    io2.SZFOLDER = other.str();
    ASSERT_EQ(io2.mPrepareFolders(), 0);
    for (int l = 0; l < cEXD_IO::ioCount; ++l) {
        EXPECT_EQ(io2.mImportList(l, false), 0) << l;
        EXPECT_EQ(io2.LSKIPPED, 0);
    }
    io2.mLoadAll();
    ASSERT_EQ(io2.mExportAll(), 0);
    EXPECT_EQ(folderBytes(other / "Exp"), first);

    std::string text, name;
    ASSERT_EQ(second.journal().mGetKVTFileFromDB_Short(1, 2, text, name), 2);
    EXPECT_EQ(text.size(), 9000u + std::string("\tконец").size());
    Queue<ZN_EXDList> forms;
    second.journal().mFill_qList(forms);
    ASSERT_EQ(forms.records(), 1u);
    EXPECT_EQ(forms.get(1)->szDescr, "две\r\nстроки");
    EXPECT_EQ(forms.get(1)->lDate1, journalDateValue("20240131"));
    EXPECT_EQ(forms.get(1)->lPeriod, -3);
}

TEST_F(JournalIo, ExcelListHasASheetPerList) {
    fill();
    io().mLoadAll();
    ASSERT_EQ(io().mExcelList(), 0) << ui.transcript();
    std::string book = (dir / "a" / "reports" / "ZN_EXDAll.xls").string();
    RunResult r = run({"/usr/bin/python3", "-c",
                       "import sys, xlrd\n"
                       "b = xlrd.open_workbook(sys.argv[1])\n"
                       "print(' '.join('%s:%d' % (s.name, s.nrows) for s in b.sheets()))\n",
                       book});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The sheet title, a blank row and the column headers above the list's entries.
    EXPECT_EQ(r.out, "EXDList:4 EXDStep:4 EXDSent:4 EXDGF:4 EXDKVT:6\n");
}

TEST_F(JournalIo, GenericAndQuotedExports) {
    ZN_EXDGF g;
    g.lType = 3;
    g.szFN = "A\tB.arj";
    ASSERT_NE(exd->journal().addWithNewId(jfGF, &g), 0);
    ui.on("", "Записей: 1", BtnOk);
    ASSERT_EQ(io().mExportFile2Txt(jfGF), 0);
    std::string text = readFile(fs::toPosix(exd->journal().mJournalPath(jfGF) + ".txt"));
    // Every name and value followed by a tab, and one more for the empty name after the last.
    EXPECT_EQ(text, "ID\tlType\tlYear\tlMonth\tszFN\tszDummy\t\t\r\n"
                    "1\t3\t0\t0\tA\\x09B.arj\t\t\t\r\n");

    ZN_EXDList f;
    f.szName = "Форма \"1\"";
    ASSERT_NE(exd->journal().addWithNewId(jfList, &f), 0);
    ui.on("", "TPS2TXT", BtnOk, 1);
    ASSERT_EQ(io().mTps2Txt(), 0);
    std::string quoted = readFile(dir / "a" / "TPS2TXT" / "px_EXDList.txt");
    EXPECT_NE(quoted.find("\"1\",\"\",\"Форма \"\"1\"\"\","), std::string::npos) << quoted;
}

TEST_F(JournalIo, ShortLinesAreSkippedAndCounted) {
    writeFile(dir / "a" / "imp" / "Exp_ZN_EXDGF.txt", "7\t3\t2024\t1\tA.arj\t\r\n"
                                                      "8\t3\t2024\r\n"
                                                      "9\t3\t2024\t2\tB.arj\t\r\n");
    ui.on("Внимание!", "Пропущено строк (мало полей): 1", BtnOk, 1);
    ui.statusLog.clear();
    EXPECT_EQ(io().mImportList(cEXD_IO::ioGF, false), 0);
    EXPECT_EQ(io().LLOADED, 2);
    EXPECT_EQ(io().LSKIPPED, 1);
    // The progress window "В работе" names the file and each stage, and is closed before the
    // count is shown.
    const std::string path = io().mImportPath(cEXD_IO::ioGF);
    EXPECT_EQ(ui.statusLog,
              (std::vector<std::string>{"open: В работе", "text1: " + path, "text2: Загрузка файла",
                                        "text2: Добавление записей", "text2: Создание индексов",
                                        "close: "}));
    Queue<ZN_EXDGF> q;
    exd->journal().mFill_qGF_ByID(9, q);
    ASSERT_EQ(q.records(), 1u);
    EXPECT_EQ(q.get(1)->szFN, "B.arj");
}

// An older export whose lines all end before the last fields is taken, and the log names the
// fields that came in blank.
TEST_F(JournalIo, AnOlderExportsShorterLinesAreTakenWithTheBlankFieldsLogged) {
    writeFile(dir / "a" / "imp" / "Exp_ZN_EXDGF.txt", "7\t3\t2024\t1\tA.arj\r\n"
                                                      "9\t3\t2024\t2\tB.arj\r\n");
    EXPECT_EQ(io().mImportList(cEXD_IO::ioGF, false), 0);
    EXPECT_EQ(io().LLOADED, 2);
    bool named = false;
    for (const tqLog& l : exd->logLines())
        named |= l.SZSTR.view().find("нет полей szDummy") != std::string_view::npos;
    EXPECT_TRUE(named);
}

TEST_F(JournalIo, DamagedTextChangesNothing) {
    ZN_EXDGF g;
    g.szFN = "KEEP.arj";
    ASSERT_NE(exd->journal().addWithNewId(jfGF, &g), 0);
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"7\t3\t2024\t1\tA.arj\r\n8\tx3\t2024\t1\tB.arj\r\n", "строка 2: поле lType"},
        {"7\t3\t2024\t1\tA.arj\r\n7\t3\t2024\t1\tB.arj\r\n", "ID 7"},
        {"7\t3\t2024\t1\tAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
         "\r\n",
         "szFN"},
        {"99999999999\t3\t2024\t1\tA.arj\r\n", "поле ID"},
        // Two lines run together (the second record would be lost in the first one's name),
        // and a file cut inside its last line (the record would come in half blank).
        {"7\t3\t2024\t1\tA.arj\t\r\n8\t3\t2024\t1\tB.arj\t9\t3\t2024\t1\tC.arj\t\r\n",
         "строка 2: полей больше, чем в записи (6)"},
        // A line that ends before the others of its file was cut inside its record.
        {"7\t3\t2024\t1\tA.arj\t\r\n8\t3\t2024\t1\tB.arj\r\n", "строка 2: строка обрезана"},
        {"7\t3\t2024\t1\tA.arj\t\r\n8\t3\t2024\t1\tB.a", "файл обрезан"},
        {"7\t3\t2024\t1\tA.arj\t\r\n8\t3\t20", "файл обрезан"},
    };
    for (const Case& c : cases) {
        writeFile(dir / "a" / "imp" / "Exp_ZN_EXDGF.txt", c.text);
        ui.on("Ошибка", c.problem, BtnOk, 1);
        EXPECT_LT(io().mImportList(cEXD_IO::ioGF, false), 0) << c.text;
        Queue<ZN_EXDGF> q;
        exd->journal().mFill_qGF_ByID(1, q);
        EXPECT_EQ(q.records(), 1u) << c.text;
    }
    EXPECT_EQ(ui.boxes().size(), std::size(cases));
    // A declined load and a missing text file change nothing either.
    ui.on("Внимание!", "Вы уверены", BtnNo, 1);
    EXPECT_EQ(io().mImportList(cEXD_IO::ioGF, true), 1);
    std::filesystem::remove(dir / "a" / "imp" / "Exp_ZN_EXDGF.txt");
    ui.on("Ошибка", "Не удалось прочитать", BtnOk, 1);
    EXPECT_LT(io().mImportList(cEXD_IO::ioGF, false), 0);
}

TEST_F(JournalIo, StaleReceiptTextIsNotKept) {
    fill();
    io().mLoadAll();
    ASSERT_EQ(io().mExportList(cEXD_IO::ioKVT), 0);
    auto text3 = dir / "a" / "Exp" / "Text" / "KVT_00000000003.txt";
    writeFile(text3, "старый текст");
    auto text1 = dir / "a" / "Exp" / "Text" / "KVT_00000000001.txt";
    writeFile(text1, "старый текст");
    ASSERT_EQ(io().mExportList(cEXD_IO::ioKVT), 0);
    EXPECT_FALSE(std::filesystem::exists(text3)); // receipt 3 has no text
    EXPECT_EQ(readFile(text1), stored("Квитанция\tпринята\r\nвторая строка\nтретья\r"));
}

TEST_F(JournalIo, SentRepairs) {
    int32_t a =
        exd->journal().mAdd_EXDSent_Short(61, 1, 0, "", "20240101", "20240101", "12345", "F1");
    int32_t b =
        exd->journal().mAdd_EXDSent_Short(61, 2, 0, "", "20240101", "20240101", "1234", "F2");
    int32_t c =
        exd->journal().mAdd_EXDSent_Short(5, 3, 0, "", "20240101", "20240101", "12345", "F3");
    ASSERT_TRUE(a && b && c);
    ui.on("", "Исправлено 1 записей", BtnOk, 1);
    EXPECT_EQ(io().mCorrectRNKO(), 1);
    ZN_EXDSent r;
    exd->journal().mGet_EXDSent_ByID(r, a);
    EXPECT_EQ(r.RNKO, "1234");
    exd->journal().mGet_EXDSent_ByID(r, c);
    EXPECT_EQ(r.RNKO, "12345");

    ui.on("Следующий номер записи", "4", BtnOk, 1);
    EXPECT_EQ(io().mTect(), 4);
    ui.on("Внимание!", "Удалить запись ZN_EXDSent.ID =  3?", BtnYes, 1);
    EXPECT_EQ(io().mDeleteSent(c), 1);
    ui.on("", "Ошибка получения записи ID = 3", BtnOk, 1);
    EXPECT_EQ(io().mDeleteSent(c), 0);

    ui.on("", "Занись обновлениа", BtnOk, 1);
    EXPECT_EQ(io().mCorrectSentId(b, 20, 62), 0);
    exd->journal().mGet_EXDSent_ByID(r, 20);
    EXPECT_EQ(r.ID_List, 62);
    ui.on("Ошибка записи", "", BtnOk, 1); // ID 1 is taken
    EXPECT_EQ(io().mCorrectSentId(20, a, 62), -1);
}

} // namespace
} // namespace tq::test

namespace tq::test {
namespace {

// A line cut after its identifier and its tab, run into the next line, in each of the five
// exports: the line has one field more than its record and the import is refused whole, with
// the journal as it was.
TEST_F(JournalIo, ALineCutAfterItsIdAndGluedToTheNextIsRefusedInEveryList) {
    fill();
    io().mLoadAll();
    ASSERT_EQ(io().mExportAll(), 0);
    for (int l = 0; l < cEXD_IO::ioCount; ++l) {
        SCOPED_TRACE(cEXD_IO::mListTitle(l));
        const std::string exported = readFile(dir / "a" / "Exp" / cEXD_IO::mExportFileName(l));
        const std::string first = exported.substr(0, exported.find("\r\n"));
        const std::string next = "99" + first.substr(first.find('\t'));
        writeFile(dir / "a" / "imp" / cEXD_IO::mExportFileName(l),
                  first + "\r\n5\t" + next + "\r\n");
        ui.on("Ошибка", "строка 2: полей больше, чем в записи", BtnOk, 1);
        EXPECT_LT(io().mImportList(l, false), 0);
        EXPECT_EQ(io().LLOADED, 0);
    }
    EXPECT_EQ(ui.boxes().size(), static_cast<std::size_t>(cEXD_IO::ioCount));
    // Nothing of the journal was replaced.
    io().mLoadAll();
    EXPECT_EQ(io().qKVT.records(), 3u);
    EXPECT_EQ(io().qList.records(), 1u);
}

} // namespace
} // namespace tq::test
