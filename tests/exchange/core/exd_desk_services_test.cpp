// What the exchange windows need of the journal, without windows: the journal dump and its
// replacement of the journal, the sent-record import, the mail-address registration request
// read back by xmllint, the sent lists and the choice of a sent record, the sent-report view's
// receipt texts, the sending orders and the small services.
#include "common/files_queue.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_journal_dump.h"
#include "exchange/core/exd_mail_request.h"
#include "exchange/core/exd_sent_view.h"
#include "journal_fixture.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "platform/report.h"
#include "support/regulator_traits.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

using namespace tq;
using tq::test::JournalFixture;
using tq::test::readFile;
using tq::test::writeFile;

namespace {

// Runs a tool of the system and gives its output (arguments CP1251, passed as UTF-8).
std::string runTool(const std::vector<std::string>& args, int* status = nullptr) {
    std::string cmd;
    for (const std::string& a : args) {
        // Each argument is wrapped in single quotes for the shell, and a quote inside it is
        // written as '\'' : it's becomes 'it'\''s'. The XPath arguments below contain such quotes
        // and would otherwise be split or altered.
        std::string u = cp1251ToUtf8(a), q;
        for (char c : u)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        cmd += "'" + q + "' ";
    }
    // Error output joins the normal output, so a failed check can show what the tool complained
    // about.
    cmd += "2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    // If the tool cannot be started, the result is empty and status keeps the caller's value.
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // pclose returns a wait status, not an exit code. A tool that did not exit normally is
    // reported as -1.
    int rc = pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// Resizing works both ways: a short text is filled with blanks, a long one is cut to the width.
// The columns after it therefore keep their places.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
std::string num(int v) {
    return pad(std::to_string(v), 11);
}

// A dump line of a sent record: ID, ID_List, lCtrlSum, OKUD, RNKO, DTMO.
std::string sentRow(int id, int list, const std::string& okud, const std::string& dtmo) {
    // Three numbers of 11 characters, each with a blank, fill offsets 0 to 35. The code then
    // starts at 36, RNKO at 50 and the date at 64.
    std::string l = num(id) + " " + num(list) + " " + num(7) + " ";
    l = pad(l, 36) + pad(okud, 14) + pad("1234", 14) + dtmo;
    return l;
}

std::string dumpText() {
    // Text before the first section name belongs to no section. A section is its name, two heading
    // lines and then the rows.
    std::string t = "вводная строка\r\n";
    t += "ZN_EXDList\r\nheading 1\r\nheading 2\r\n";
    // The file mask starts at offset 12 + 14 + 62 + 14 = 102 and may run to 358, where the form's
    // type follows.
    std::string form = pad(num(5) + " " + pad("0409101", 13) + " " + pad("Баланс", 61) + " " +
                               pad("F101", 13) + " " + "C:\\rep\\*.txt",
                           358) +
                       num(4);
    t += form + "\r\n";
    t += "ZN_EXDSent\r\nh\r\nh\r\n";
    t += sentRow(11, 5, "0409101", "20240201") + "\r\n";
    // The code has 17 characters and is cut to 14 here. The trailing blanks and the empty line
    // after this row must not produce another record.
    t += sentRow(12, 5, "0409101ДЛИННЫЙКОД", "20240301") + "   \r\n\r\n";
    t += "ZN_EXDKVT\r\nh\r\nh\r\n";
    // The receipt's name starts at offset 36 and its text at 101. The 300 characters are more than
    // the record keeps.
    t += pad(num(1) + " " + num(11) + " " + num(1) + " " + "kvt1.txt", 101) +
         std::string(300, 'x') + "\r\n";
    t += "TLB_Setup\r\nh\r\nh\r\n";
    // The key starts at offset 24 and the value at 56.
    t += pad("", 24) + pad("szMaskSaveDir", 32) + "C:\\arh\\\r\n";
    t += pad("", 24) + pad("szUnknownKey", 32) + "zzz\r\n";
    return t;
}

TEST(JournalDump, RowsAreReadFromTheirColumns) {
    ExdJournalDump d;
    ASSERT_TRUE(d.parse(dumpText()));
    ASSERT_EQ(d.forms.records(), 1u);
    EXPECT_EQ(d.forms[1].ID, 5);
    EXPECT_EQ(d.forms[1].szName.str(), "Баланс");
    EXPECT_EQ(d.forms[1].szFN.str(), "C:\\rep\\*.txt");
    EXPECT_EQ(d.forms[1].lType, 4);
    ASSERT_EQ(d.sent.records(), 2u);
    EXPECT_EQ(d.sent[1].DTMO.str(), "20240201");
    EXPECT_EQ(d.sent[2].OKUD.str(), "0409101ДЛИННЫ"); // 13 characters of the code
    ASSERT_EQ(d.receipts.records(), 1u);
    // The text is cut to 256 characters.
    EXPECT_EQ(d.receipts[1].szText.str(), std::string(256, 'x'));
    ASSERT_EQ(d.setup.records(), 2u);
    EXPECT_EQ(d.setup[1].szCode.str(), "szMaskSaveDir");
    // Sections absent from the dump simply give empty lists.
    EXPECT_EQ(d.steps.records() + d.groups.records() + d.fields.records(), 0u);

    // Parsing again with the same object drops the earlier rows. Text without sections is accepted
    // and yields none.
    ASSERT_TRUE(d.parse("без разделов\r\nничего\r\n"));
    EXPECT_EQ(d.rows(), 0u);
}

struct Desk : JournalFixture {
    // The journal assigns the ID itself and the helper checks that it is the expected one, so
    // forms have to be added in the order 1, 2 and so on. The ASSERT leaves the helper alone, not
    // the calling test.
    void addForm(int32_t id, int32_t type, const char* name) {
        ZN_EXDList f;
        f.szName = name;
        f.lType = type;
        f.szNumForm = "0409101";
        ASSERT_EQ(exd->journal().mOpenFile_List(), 0);
        int32_t got = exd->journal().addWithNewId(jfList, &f);
        ASSERT_EQ(got, id);
    }
    int32_t sent(int32_t list, const char* okud, const char* dtmo, const char* dtmf,
                 int32_t status = 0) {
        // The journal's call takes dtmf before dtmo, the reverse of this helper's own parameters;
        // swapping them would compile without a warning. RNKO is fixed at "1234".
        int32_t id = exd->journal().mAdd_EXDSent_Short(list, 1, 0, "", dtmf, dtmo, "1234", okud);
        // The status is set by a second call, and just when it is not 0.
        if (status)
            exd->journal().mUpdate_EXDSent(id, "", status, "", "", "", "", "", "");
        return id;
    }
};

TEST_F(Desk, ImportedDumpReplacesTheJournalAndKeepsTheOldFiles) {
    addForm(1, 3, "Старая");
    int32_t old = sent(1, "0409999", "20230101", "20230101101010");
    // Extra values and a group file are added because the dump has a section for neither, yet the
    // import treats the two differently.
    exd->journal().mSent_EI_Set(old, 1, "значение");
    exd->journal().mAdd_EXDGF_Short("group.arj", 0, 1);
    ASSERT_TRUE(ini::putString(exd->INIFILE.view(), "EXD", "szMaskSaveDir", "C:\\old\\"));

    ExdJournalDump d;
    ASSERT_TRUE(d.parse(dumpText()));
    std::vector<std::string> skipped;
    ASSERT_EQ(exd->journal().mImportDB_Save(d, &skipped), 0) << ui.transcript();

    Queue<ZN_EXDList> forms;
    exd->journal().mFill_qList(forms);
    // The old form is gone: the list now holds the dump's form alone.
    ASSERT_EQ(forms.records(), 1u);
    EXPECT_EQ(forms[1].szName.str(), "Баланс");
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_OfForm(5, q);
    // Records from the dump keep their IDs and their link to form 5.
    EXPECT_EQ(q.records(), 2u);
    std::string text, name;
    // Sent record 11 and receipt number 1 are the second and third numbers of the dump's receipt
    // row.
    exd->journal().mGetKVTFileFromDB_Short(11, 1, text, name);
    EXPECT_EQ(name, "kvt1.txt");
    // The group files were replaced (the dump has none); the extra values were not touched.
    Queue<ZN_EXDGF> gf;
    EXPECT_EQ(exd->journal().mFill_qGF_ByID(1, gf), 0);
    Queue<ZN_EXDSent_EI> ei;
    // Looked up by the ID of a sent record that the import has replaced.
    exd->journal().mFill_qSent_EI(old, ei);
    EXPECT_EQ(ei.records(), 1u);
    // The files that were there are kept; files the journal never had need no backup.
    for (const char* f : {"px_EXDList", "px_EXDSent", "px_EXDGF"})
        EXPECT_TRUE(std::filesystem::exists(journalDir() / (std::string(f) + ".sqlite.bak"))) << f;
    // Settings: the known key is written, the unknown one is not.
    EXPECT_EQ(ini::getString(exd->INIFILE.view(), "EXD", "szMaskSaveDir", ""), "C:\\arh\\");
    EXPECT_EQ(ini::getString(exd->INIFILE.view(), "EXD", "szUnknownKey", "none"), "none");
    // An unknown key does not fail the import; its name is handed back to the caller.
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0], "szUnknownKey");
}

TEST_F(Desk, ADumpThatCannotBeBuiltLeavesTheJournalAsItWas) {
    addForm(1, 3, "Старая");
    sent(1, "0409999", "20230101", "20230101101010");
    // The new sent file cannot be created where a folder stands in its way.
    std::filesystem::create_directories(journalDir() / "px_EXDSent.sqlite.new" / "x");
    ui.on("Ошибка журнала обмена", "Error creating dbEXDSent", BtnOk, 1);
    ExdJournalDump d;
    ASSERT_TRUE(d.parse(dumpText()));
    // The second argument may be null when the caller does not want the skipped keys.
    EXPECT_NE(exd->journal().mImportDB_Save(d, nullptr), 0);
    Queue<ZN_EXDList> forms;
    exd->journal().mFill_qList(forms);
    ASSERT_EQ(forms.records(), 1u);
    EXPECT_EQ(forms[1].szName.str(), "Старая");
    // The unfinished replacement of the form list must not be left behind either.
    EXPECT_FALSE(std::filesystem::exists(journalDir() / "px_EXDList.sqlite.new"));
    // A failed import must not change the settings, although the dump holds a valid key.
    EXPECT_EQ(ini::getString(exd->INIFILE.view(), "EXD", "szMaskSaveDir", "none"), "none");
}

TEST_F(Desk, SentRecordsAreReadFromNameValuePairs) {
    ui.on("Отправленные не импортированы", "Поле \"NoSuch\" не найдено", BtnOk, 1);
    Queue<ZN_EXDSent> q;
    // A line is one record of NAME="value" pairs separated by commas, and the empty line adds
    // none. Names match whatever their case, as rnko shows. The unknown name raises a box, but
    // lStatus after it is still read.
    exd->mImportSent_Parse("ID=\"77\",OKUD=\"0409101\",NoSuch=\"1\",lStatus=\"2\"\r\n"
                           "rnko=\"5555\",szStr=\"текст\"\r\n\r\n",
                           q);
    ASSERT_EQ(q.records(), 2u);
    // The ID given in the text, 77, is not taken over.
    EXPECT_EQ(q[1].ID, 0);
    EXPECT_EQ(q[1].OKUD.str(), "0409101");
    // The last pair of a line keeps its closing quotation mark.
    EXPECT_EQ(q[1].lStatus, 2);
    EXPECT_EQ(q[2].RNKO.str(), "5555");
    EXPECT_EQ(q[2].szStr.str(), "текст\"");
    EXPECT_EQ(ui.boxes().size(), 1u);

    // Adding the same list twice succeeds both times and stores new records with IDs of their own.
    // Two of the four stored records carry the code searched for below.
    ASSERT_EQ(exd->journal().mImportSent_Add(q), 1);
    ASSERT_EQ(exd->journal().mImportSent_Add(q), 1);
    Queue<ZN_EXDSent> all;
    exd->journal().mFill_qSent_OfOKUD(0, "0409101", all);
    ASSERT_EQ(all.records(), 2u);
    EXPECT_NE(all[1].ID, all[2].ID);
}

TEST_F(Desk, SentListsSortAndTheChoiceTakesOpenRecordsOnly) {
    addForm(1, 3, "Форма");
    sent(1, "A", "20240101", "20240101090000");
    sent(1, "B", "20240301", "20240301090000");
    sent(1, "C", "20240301", "20240302090000");
    // Same code and date as the record before, but with status 1, so it is no longer open to
    // choice.
    sent(1, "C", "20240301", "20240303090000", 1);
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_OfForm(1, q);
    ASSERT_EQ(q.records(), 4u);
    // Order 0 puts the latest DTMF first, order 1 goes by ID, and order 2 goes by OKUD.
    cEXD::mSortSentList(q, 0);
    EXPECT_EQ(q[1].DTMF.str(), "20240303090000");
    EXPECT_EQ(q[4].OKUD.str(), "A");
    cEXD::mSortSentList(q, 1);
    EXPECT_EQ(q[1].ID, 1);
    cEXD::mSortSentList(q, 2);
    EXPECT_EQ(q[1].OKUD.str(), "A");

    Queue<ZN_EXDSent> choice;
    exd->journal().mFill_qSent_ForSelect("C", "1234", "20240301", choice);
    // Two records match the code, RNKO and date; the one with status 1 is left out.
    ASSERT_EQ(choice.records(), 1u);
    EXPECT_EQ(choice[1].DTMF.str(), "20240302090000");
    // The date must match exactly: one day later finds nothing, and the earlier result is cleared
    // from the list.
    exd->journal().mFill_qSent_ForSelect("C", "1234", "20240302", choice);
    EXPECT_TRUE(choice.empty());
}

TEST_F(Desk, AnEditedRecordIsSavedWithQuotationMarks) {
    addForm(1, 3, "Форма");
    int32_t id = sent(1, "A", "20240101", "20240101090000");
    Queue<ZN_EXDSent> q;
    exd->journal().mFill_qSent_ByID(id, q);
    // The edit is made on a separate record and reaches the journal through mSent_SaveEdit.
    ZN_EXDSent e = q[1];
    e.szStr = "банк 'Заря'";
    e.RNKO = "9999";
    e.szSignBy = "не сохраняется";
    ASSERT_EQ(exd->journal().mSent_SaveEdit(e), 1);
    exd->journal().mFill_qSent_ByID(id, q);
    // Single quotes are stored as double ones.
    EXPECT_EQ(q[1].szStr.str(), "банк \"Заря\"");
    EXPECT_EQ(q[1].RNKO.str(), "9999");
    // The signer is not among the fields an edit may change, so the value set above is dropped
    // without an error.
    EXPECT_EQ(q[1].szSignBy.str(), "");
}

TEST_F(Desk, TheSentReportViewReadsTheStoreOrTheArchive) {
    addForm(1, 3, "Форма");
    int32_t id = sent(1, "A", "20240105", "20240105090000");
    // Records k1.txt as the receipt's file, which is the name the archive is searched for later.
    exd->journal().mUpdate_EXDSent(id, "20240106", 1, "", "", "зарег", "", "k1.txt", "");
    std::filesystem::create_directories(dir / "arh");
    exd->SZMASKSAVEDIR = (dir / "arh").string();
    // The archive holds the receipt in the DOS code page, with a tail after the empty line.
    writeFile(dir / "arh" / "k1.txt", cp1251ToCp866("Квитанция из архива\r\n\r\nхвост"));

    ExdSentView v;
    // The view finds its record by this ID, and the same view is loaded again after each change of
    // the settings.
    v.idSent = id;
    // The store is in use but holds nothing: the text stays empty.
    exd->journal().mViewSent_Load(v);
    EXPECT_EQ(v.text1, "");
    EXPECT_EQ(v.sent.szKVT1_FN.str(), "");
    // The store switched off: the archive file named in the sent record is read.
    exd->FSKIPUSING_KVT_TPS = 1;
    exd->journal().mViewSent_Load(v);
    // The text is converted to the Windows code page and ends with the first empty line, so the
    // tail is gone.
    EXPECT_EQ(v.text1, "Квитанция из архива\r\n\r\n");
    // With the store in use and holding a text, "Из файлов" reads the archive instead.
    exd->FSKIPUSING_KVT_TPS = 0;
    // Stored as receipt number 1 under the archive file's name but with another text, so the
    // result shows which source was read.
    exd->journal().mSaveKVTFileInDB_Short(id, 1, "Текст из журнала", "k1.txt");
    exd->journal().mViewSent_Load(v);
    EXPECT_EQ(v.text1, "Текст из журнала");
    v.fromFiles = 1;
    exd->journal().mViewSent_Load(v);
    EXPECT_EQ(v.text1, "Квитанция из архива\r\n\r\n");
}

TEST_F(Desk, SendingOrdersByFormType) {
    test::RegulatorTraits traits(*exd);
    addForm(1, 15, "440-П");
    addForm(2, 6, "311-П");
    int32_t a = sent(1, "A", "20240105", "20240105090000");
    // The message names the record's ID, so it can be expected only once the record exists.
    ui.on("Распоряжение не напечатано",
          "Тип 15 не определен для печати распоряжения. ID = " + std::to_string(a), BtnOk, 1);
    exd->mPrintRaspByID(a);
    ui.on("Распоряжение не напечатано", "Запись в Sent по ID =  999 не найдена.|Пропускаем!", BtnOk,
          1);
    exd->mPrintRaspByID(999);
    // A tax-service order without stored receipts and without a save folder: nothing at all.
    ZN_EXDGF g;
    // This record gets a group file, and its ID links the two.
    int32_t gf = exd->journal().mAdd_EXDGF_Short("SBC0001.arj", 0, 6);
    int32_t b =
        exd->journal().mAdd_EXDSent_Short(2, 1, gf, "", "20240105090000", "20240105", "1", "B");
    // Boxes from the two calls before are cleared, so the check below concerns this call alone.
    ui.clear();
    exd->mPrintRaspByID(b);
    EXPECT_TRUE(ui.boxes().empty()) << ui.transcript();
    (void)g;
}

TEST(FnsOrder, ChecksPrintAsWarningsOrErrors) {
    Queue<tqFnsRasp> list;
    tqFnsRasp e;
    e.SZFN = "SBC01_0001.txt";
    e.SZACC = "40702810900000012345";
    e.SZTEXT = "Текст сообщения";
    // Level 3 is printed as a warning, level 1 as an error.
    e.LLEVEL = 3;
    e.SZCHECK = "мелочь";
    list.add(e);
    e.LLEVEL = 1;
    e.SZCHECK = "беда";
    list.add(e);
    // The level stays 1, but without a check text the entry must print neither heading.
    e.SZCHECK.clear();
    list.add(e);
    // Collects the text items of all pages, one to a line, and skips items of other types.
    auto texts = [](const report::Report& r) {
        std::string all;
        for (const auto& p : r.pages)
            for (const auto& it : p.items)
                if (auto* t = std::get_if<report::Text>(&it))
                    all += t->text + "\n";
        return all;
    };
    // With 0 as the second argument both headings appear, though they come from different entries.
    // With 1, the third argument picks the entry at that position, here the third.
    std::string all = texts(cEXD::mFNS_RaspReport(list, 0, 1));
    // The account's 20 digits are printed in groups of 5, 3, 1, 6 and 5.
    EXPECT_NE(all.find("40702.810.9.000000.12345"), std::string::npos);
    EXPECT_NE(all.find("Предупреждения:"), std::string::npos);
    EXPECT_NE(all.find("Ошибки:"), std::string::npos);
    std::string third = texts(cEXD::mFNS_RaspReport(list, 1, 3));
    EXPECT_EQ(third.find("Ошибки:"), std::string::npos);
    EXPECT_EQ(third.find("Предупреждения:"), std::string::npos);
    EXPECT_NE(third.find("Исполнитель:"), std::string::npos);
}

TEST_F(Desk, FoldersByMask) {
    std::filesystem::create_directories(dir / "base" / "out_1");
    // The name fits both masks used below, but it is a file, and only folders count.
    writeFile(dir / "base" / "out_file", "x");
    std::string r;
    EXPECT_EQ(exd->mSelectFolderByMask((dir / "base").string(), "out_*", r), 1);
    EXPECT_EQ(r, "out_1");
    ui.on("Папка не найдена", "Папок по маске \"*_file\"|не найдено", BtnOk, 1);
    EXPECT_EQ(exd->mSelectFolderByMask((dir / "base").string(), "*_file", r), 0);
    // The folder found by the call before must not remain as the answer.
    EXPECT_EQ(r, "");
}

TEST_F(Desk, TheBanksVbkFilesByTheirSixMasks) {
    // The two settings form the middle of the file names: 1481 and the branch number padded to
    // four digits, 14810002.
    exd->SZBANKREGN = "1481";
    exd->SZNUMFIL = "2";
    std::filesystem::create_directories(dir / "vbk");
    for (const char* n :
         {"ZKR_14810002_240101_01.a01", "KR14810002_240101_01.a02", "VBK14810002_240101_01.a00",
          "VBK99990002_240101_01.a00", "KR14810002_240101_01.txt", "ZVBK14810002_240101_1.a00"})
        writeFile(dir / "vbk" / n, "x");
    Queue<tqFiles> q;
    std::string stamp;
    EXPECT_EQ(exd->mFindVBKFiles((dir / "vbk").string(), 0, q, stamp), 1);
    // Not taken are the name with another bank's number, the one ending in .txt, and the ZVBK name
    // with a one-digit last part. The three found come in name order, not in the order they were
    // written.
    ASSERT_EQ(q.records(), 3u);
    EXPECT_EQ(q[1].NAME.str(), "KR14810002_240101_01.a02");
    EXPECT_EQ(q[2].NAME.str(), "VBK14810002_240101_01.a00");
    EXPECT_EQ(q[3].NAME.str(), "ZKR_14810002_240101_01.a01");
    EXPECT_EQ(stamp.size(), 14u);
}

TEST_F(Desk, TNameBlanksAreSqueezedInPlace) {
    std::string before = "<R><TNAME>  ООО  Ромашка </TNAME><X/><TNAME>А</TNAME></R>";
    writeFile(dir / "t.xml", before);
    ui.on("Все", "", BtnOk, 1);
    exd->mFixTNameBlanks((dir / "t.xml").string());
    std::string after = readFile(dir / "t.xml");
    EXPECT_EQ(after.size(), before.size());
    // The 15 characters in the first tag shrink to 11, and the 4 saved blanks go behind the
    // closing tag, so the file keeps its length. A name without extra blanks stays as it is.
    EXPECT_EQ(after, "<R><TNAME>ООО Ромашка</TNAME>    <X/><TNAME>А</TNAME></R>");
}

// The request through xmllint: well-formed in code page 866, every value read back as given.
TEST_F(Desk, TheMailRequestIsWellFormedWhateverTheValues) {
    tqMailRequest d;
    d.REGN = 1481;
    // The values contain characters that XML reserves, so a value written without escaping would
    // break the document or come back changed.
    d.SZBANK = "АО \"Банк <&> Заря\"";
    d.SZFIO = "Иванов & Ко";
    d.SZTEL = "<123>";
    d.SZTASK = "ФНС 440-П";
    d.SZTEXT = "Прошу \"срочно\"";
    // The two kinds put the request's text in different places, which the branch at the end of the
    // loop checks.
    for (int kind : {1, 4}) {
        std::string xml = cEXD::mMailRegRequest_Xml(d, kind);
        auto file = dir / ("req" + std::to_string(kind) + ".xml");
        writeFile(file, cp1251ToCp866(xml));
        int status = -1;
        std::string lint = runTool({"xmllint", "--noout", file.string()}, &status);
        EXPECT_EQ(status, 0) << lint;
        // Evaluates an XPath expression on the written file, turns the tool's UTF-8 output back
        // into the program's code page and drops the line break xmllint adds.
        auto attr = [&](const char* path) {
            std::string v = utf8ToCp1251(runTool({"xmllint", "--xpath", path, file.string()}));
            if (!v.empty() && v.back() == '\n')
                v.pop_back();
            return v;
        };
        // Double quotes in the bank's name come back as single ones, while those in the request's
        // text below are kept.
        EXPECT_EQ(
            attr("string(/*[name()='Заявка']/*[name()='Заявитель']/@*[name()='Наименование'])"),
            "АО 'Банк <&> Заря'");
        EXPECT_EQ(attr("string(/*[name()='Заявка']/*[name()='Заявитель']/"
                       "@*[name()='ОтветственныйИсполнитель'])"),
                  "Иванов & Ко");
        EXPECT_EQ(attr("string(/*[name()='Заявка']/*[name()='Заявитель']/@*[name()='Телефон'])"),
                  "<123>");
        if (kind == 4) {
            EXPECT_EQ(attr("string(/*[name()='Заявка']/*[name()='ТипЗаявки']/"
                           "@*[name()='РегистрацияПочтовогоАдреса'])"),
                      "Прошу \"срочно\"");
            // Kind 4 has no task element at all.
            EXPECT_EQ(attr("count(/*/*[name()='Задача'])"), "0");
        } else {
            EXPECT_EQ(attr("string(/*[name()='Заявка']/*[name()='РегистрацияПочтовогоАдреса']/"
                           "@*[name()='Обращение'])"),
                      "Прошу \"срочно\"");
        }
    }
}

TEST_F(Desk, AMailRequestWithoutASigningKeyIsWrittenButNotSigned) {
    tqMailRequest d;
    std::string folder, archive;
    // A list separated by commas; kind 2 takes its first name.
    exd->SZPERSONS = "Петров,Сидоров";
    exd->mMailRegRequest_Init(5, "", "", "", d, folder, archive);
    EXPECT_EQ(archive, "fsfm600p");
    EXPECT_EQ(d.SZFIO, ""); // kind 5 takes the caller's person
    EXPECT_NE(d.SZTEXT.find("№600-П"), std::string::npos);
    // The same request is initialised again, so the empty person left by kind 5 has to be filled
    // in.
    exd->mMailRegRequest_Init(2, "", "", "", d, folder, archive);
    EXPECT_EQ(d.SZFIO, "Петров");
    // Signing fails with this message, and the result is 0, yet the request file has already been
    // written.
    ui.on("Заявка на регистрацию почты", "~self.mSetSign(eSignFSFM, loc:szSign, loc:szSignAlias)", BtnOk, 1);
    std::string out = (dir / "req").string();
    EXPECT_EQ(exd->mMailRegRequest_Write(d, 3, out, "fsfm550"), 0);
    // The file name is Russian and is UTF-8 on disk, while the content is in code page 866; hence
    // the two different conversions.
    std::string raw = readFile(dir / "req" / cp1251ToUtf8("ЗАЯВКА.XML"));
    EXPECT_NE(raw.find(cp1251ToCp866("<Заявка>")), std::string::npos);
    // No archive is made from an unsigned request.
    EXPECT_FALSE(std::filesystem::exists(dir / "req" / "fsfm550.arj"));
}

} // namespace
