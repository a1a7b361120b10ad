// The 440-P sending form on a fixture journal: the folder listed under its archives (the
// registration request first, BUV notices alone, one file an archive), the maximum kept in the
// settings, "Дальше" over an empty folder, a send through the window, and the exchange notice
// window filling a notice from a bank directory written by python3-dbf; screenshots of both.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/formats/exd_arj_writer_impl.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "regulators/tax/tax_bank_xml.h"
#include "regulators/tax/tax_setting_keys.h"
#include "regulators/tax/tax_text.h"
#include "regulators/tax/ui/tax_branch_window.h"
#include "regulators/tax/ui/tax_send_window.h"
#include "support/button_of.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;
namespace sfs = std::filesystem;

struct SignOnly : ExdCrypto {
    int mSignMemEx(std::string& data, std::string_view key) override {
        // With key "K1" a body "abc" becomes "abc|SIG-K1": the signature stays in the same buffer,
        // behind the data.
        data += "|SIG-" + std::string(key);
        return 0;
    }
    int mCryptMem(std::string& data, int, std::string&, std::string_view, std::string_view,
                  int) override {
        // The mark goes in front, so a body that was signed first would read "ENCabc|SIG-K1".
        data = "ENC" + data;
        return 1;
    }
};

struct SignKeys : ExdEngine {
    int mSetSign(int32_t, std::string& key, std::string& alias) override {
        key = "K1";
        alias = "Банк";
        return 1;
    }
    int mSetCrypt_Short(int32_t, std::string& own, std::string& to, std::string&) override {
        own = "O";
        to = "T";
        return 1;
    }
};

// Gives each test its own journal and three folder paths under the fixture directory. The fixed
// date matters because the file names in the tests carry it as 20190131, and a name with another
// day is counted as an error.
struct SendForm : test::JournalFixture {
    sfs::path in, arch, out;
    const int32_t date = dateFromYmd(2019, 1, 31);

    // The base SetUp has to run first, since the code below uses its exd and dir. The old crypto
    // and engine objects are deleted before their raw pointers are overwritten; the fixture keeps
    // no pointer to the new ones, which stay with exd.
    void SetUp() override {
        JournalFixture::SetUp();
        delete exd->PCCRYPTO;
        exd->PCCRYPTO = new SignOnly;
        delete exd->PCENGINE;
        exd->PCENGINE = new SignKeys;
        registerExdArjWriter(*exd);
        // A fatal failure here keeps googletest from running the test body on a journal that did
        // not open.
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        // The last seven digits come back in the archive names: 044000001 gives AFN_4000001_...
        exd->SZBANKBIC = "044000001";
        exd->SZBANKNAME = "Банк \"Тест\"";
        in = dir / "in";
        arch = dir / "arch";
        out = dir / "out";
        exd->moduleSettings.set(tax_keys::szFNS_365p_SavePath, arch.string() + "/");
        // Only the source folder is made. The output folder is left absent on purpose of the
        // checks: its existence later shows whether a send wrote something.
        sfs::create_directories(in);
    }
    // Registers a form of type 15 over the source folder, then its steps, and returns the journal
    // id that the form object is opened with. The flag goes through unchanged; a test passes 16 to
    // get one file an archive.
    int32_t addForm(int32_t flag = 0) {
        ZN_EXDList f;
        f.szName = "ФНС 440П";
        f.szCode = "fns440";
        f.lType = 15;
        f.lFlag = flag;
        f.szFN = in.string() + "/";
        std::string err;
        const int32_t id = exd->journal().mAdd_EXDList(f, err);
        Queue<ZN_EXDStep> steps;
        // The first element is a full std::tuple holding a std::string because the type of the
        // list is deduced from it; the two bare braces then convert to that type. The masks let
        // *.doc through, so such a file reaches the listing and is turned down there, with a line
        // in the log.
        for (auto [sort, kind, p1] : {std::tuple{1, 37, std::string("*.xml|*.txt|*.doc")},
                                      {2, 38, out.string() + "/"},
                                      {3, 5, std::string("x")}}) {
            // A fresh record for each step, so no field carries over from the one before.
            ZN_EXDStep s;
            s.ID_List = id;
            s.lSort = sort;
            s.lStep = kind;
            s.szParam1 = p1;
            s.lStatus = 1;
            steps.add(s);
        }
        // The steps are saved after the form because each needs the form's id in ID_List.
        exd->journal().mAddStepsFromQueue(steps);
        return id;
    }
    // The name is UTF-8 by type, so a Cyrillic one such as ЗАЯВКА.XML becomes a correct path
    // whatever the narrow encoding is.
    void file(const std::u8string& name, const std::string& body = "<Файл/>") {
        test::writeFile(in / sfs::path(name), body);
    }
    // Flattens the two-level list into strings: an archive row (level 1) stands as it is, a file
    // row gets one leading space. One vector comparison then checks the names, their order and
    // which archive holds which file.
    static std::vector<std::string> rows(cExd440PSendForm& f) {
        std::vector<std::string> r;
        for (const tq440PSend& s : f.sendList())
            r.push_back((s.LLEVEL == 1 ? "" : " ") + s.SZSTR.str());
        return r;
    }
    // Joins the run log one message a line, for substring searches and for the text of a failed
    // assertion.
    static std::string logText(cExd440PSendForm& f) {
        std::string s;
        for (const tqRunMsg& m : f.runLog())
            s += m.SZSTR.str() + "\n";
        return s;
    }
    // Events are processed between show and grab so that the layout and the first paint are done
    // before the picture is taken.
    void shot(QWidget& w, const std::string& name) {
        w.show();
        QApplication::processEvents();
        w.grab().save(QString::fromStdString(test::binaryDir() + "/" + name));
    }
};

TEST_F(SendForm, ListingPutsTheRegistrationRequestFirstAndSkipsOtherExtensions) {
    const int32_t id = addForm();
    file(u8"ЗАЯВКА.XML");
    file(u8"PB1_RPO11234567_770120190131_000001.xml");
    file(u8"BOS10001_ZSO11234567_770120190131_000002_20190201_0001.xml");
    file(u8"ZAPR1.txt");
    file(u8"note.doc");
    cExd440PSendForm f(*exd, id, date);
    // The answer is scripted before the calls that can raise the box. Its count of 1 is the same
    // one that dateErrors() gives below.
    ui.on("", "Ошибок в именах файлов: 1", BtnOk, 1);
    ASSERT_TRUE(f.open());
    ASSERT_EQ(f.list(), 0);
    // The text file gets an archive of its own with a three-digit number, the XML files share one
    // with five digits, and note.doc is in neither. ЗАЯВКА.XML stays last in its archive; it is
    // the warning that names it.
    EXPECT_EQ(rows(f), (std::vector<std::string>{
                           "AFN_4000001_MIFNS00_20190131_001", " ZAPR1.txt",
                           "AFD_4000001_MIFNS00_20190131_00001",
                           " BOS10001_ZSO11234567_770120190131_000002_20190201_0001.xml",
                           " PB1_RPO11234567_770120190131_000001.xml", " ЗАЯВКА.XML"}));
    EXPECT_EQ(f.warning(), "Отправляем сначала файл ЗАЯВКА.XML");
    // Three XML files and one text file: the two archive rows and the skipped note.doc are not
    // counted.
    EXPECT_EQ(f.total(), 4);
    // The name ends in 20190201_0001, while the form was opened for 31 January 2019.
    EXPECT_EQ(f.dateErrors(), 1) << "the BOS file was made for another day";
    // The list counts from 1, so row 3 is the second archive, row 4 the BOS file with the wrong
    // day and its own style, and row 5 the PB1 file, whose 1234 stands inside RPO11234567.
    const tq440PSend& archive = f.sendList()[3];
    EXPECT_EQ(archive.SZOKUD.view(), "3") << "the archive row counts its files";
    EXPECT_EQ(f.sendList()[4].LSTYLE01, 5);
    EXPECT_NE(logText(f).find("Пропускаем: note.doc. Нераспознаное расширение DOC"),
              std::string::npos);
    EXPECT_EQ(f.sendList()[5].SZRNKO.view(), "1234");
    EXPECT_EQ(f.sendList()[5].SZDTMF.view().size(), 14u);

    // "Дальше" with the date error: the operator says no, nothing is sent.
    ui.on("Внимание!", "Вы уверены, что надо продолжать?", BtnNo, 1);
    // A refusal comes back as -1, and the output folder still does not exist, so the send stopped
    // before writing.
    EXPECT_EQ(f.send(), -1);
    EXPECT_FALSE(sfs::exists(out));
}

TEST_F(SendForm, ABuvNoticeIsSentAloneAndTheMaximumIsKept) {
    const int32_t id = addForm();
    file(u8"BUV14000001_20190131_000001.xml");
    file(u8"PB1_RPO11234567_770120190131_000001.xml");
    cExd440PSendForm f(*exd, id, date);
    ASSERT_TRUE(f.open());
    // Nothing has been saved yet, so this is the default.
    EXPECT_EQ(f.maxPerArchive(), 50);
    // Set before list(), which divides the files by it. The INI file is read directly further
    // down, with an empty default, so a value kept only in memory would fail the check.
    f.setMaxPerArchive(10);
    ASSERT_EQ(f.list(), 0);
    // The PB1 file is in the folder too but has no row: it waits for a later send.
    EXPECT_EQ(rows(f), (std::vector<std::string>{"AFN_4000001_MIFNS00_20190131_00001",
                                                 " BUV14000001_20190131_000001.xml"}));
    EXPECT_EQ(f.warning(), "Отправляем сначала Уведомление BUV");
    EXPECT_EQ(ini::getString(exd->INIFILE.view(), "EXD", "l440_MaxFileInARJ", ""), "10");

    // A form with flag 16: one file an archive, whatever the setting says.
    sfs::remove(in / "BUV14000001_20190131_000001.xml");
    // With the notice gone, two ordinary files are left for the next form.
    file(u8"PB1_RPO11234567_770120190131_000002.xml");
    cExd440PSendForm one(*exd, addForm(16), date);
    ASSERT_TRUE(one.open());
    EXPECT_TRUE(one.maxFixed());
    ASSERT_EQ(one.list(), 0);
    // Two archives with one file each make four rows. Under the maximum of 10 saved above, both
    // files would share an archive and there would be three.
    EXPECT_EQ(one.sendList().records(), 4u);
}

TEST_F(SendForm, TheWindowSendsTheFolderAndClosesOrDoesNothingWhenEmpty) {
    const int32_t id = addForm();
    {
        // The block ends this form and its window before files appear in the folder, so the second
        // pair starts from a fresh listing.
        cExd440PSendForm empty(*exd, id, date);
        ASSERT_TRUE(empty.open());
        TaxSendWindow w(empty);
        ASSERT_TRUE(w.refresh());
        // An empty folder is not an error: the call gives 0, the same as after a full send. That
        // is why the second half of the test looks at the files on disk.
        EXPECT_EQ(w.next(), 0);
        EXPECT_EQ(w.result(), 0);
    }
    file(u8"PB1_RPO11234567_770120190131_000001.xml");
    file(u8"ZAPR1.txt", "запрос");
    cExd440PSendForm f(*exd, id, date);
    ASSERT_TRUE(f.open());
    TaxSendWindow w(f);
    ASSERT_TRUE(w.refresh());
    shot(w, "tax_send_window.png");
    ASSERT_EQ(w.next(), 0) << logText(f);
    // The extensions repeat the two number widths of the listing, five digits for the XML archive
    // and three for the text one.
    EXPECT_TRUE(sfs::exists(out / "fns440.00001"));
    EXPECT_TRUE(sfs::exists(out / "fns365.001"));
    // Sent files leave the source folder, so a repeated send would not find them again.
    EXPECT_TRUE(sfs::is_empty(in));
    // The outer file is itself an ARJ archive with the named archive inside. The external arj
    // program lists it, which also checks the project's own writer against another reader.
    const std::string list = test::run({"arj", "l", (out / "fns440.00001").string()}).out;
    EXPECT_NE(list.find("AFN_4000001_MIFNS00_20190131_00001.ARJ"), std::string::npos) << list;
}

// The notice window on a bank directory: the bank's own entry and a closed branch left out,
// the configured branch marked; "Да" fills the notice and the writer names it by the day.
TEST_F(SendForm, TheNoticeWindowTakesBranchesFromTheBankDirectory) {
    const std::string dbfPath = (dir / "bnkseek.dbf").string();
    // The path goes in as argv[1], so it needs no quoting inside the script. Of the five rows two
    // should survive: 044000001 is the bank itself, ЗАКР marks a closed branch, and 1235 is
    // another bank's number. The part after the slash in REGN, as in 1234/12, is the branch
    // number.
    auto r = test::run({"/usr/bin/python3", "-c", test::utf8(u8R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'REAL C(4); NAMEP C(45); NEWNUM C(9); REGN C(9)', codepage='cp866')
t.open(dbf.READ_WRITE)
for row in [('', 'Банк', '044000001', '1234'),
            ('', 'Филиал Северный', '044000012', '1234/12'),
            ('ЗАКР', 'Филиал закрытый', '044000013', '1234/13'),
            ('', 'Филиал Южный', '044000014', '1234/14'),
            ('', 'Чужой банк', '044000099', '1235')]:
    t.append(row)
t.close()
)"),
                        dbfPath});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string ini = (dir / "data" / "TQ_440P.ini").string();
    sfs::create_directories(dir / "data");
    // Filials=14 is what puts the mark on branch 14 once the directory is loaded.
    test::writeFile(ini, "[BUV]\r\nbnkseek=" + dbfPath +
                             "\r\nFilials=14\r\nINNBank=7707083893\r\n"
                             "P=1\r\nFamOtpr=Иванов\r\n"
                             // The rest of what the schema requires of the notice.
                             "TelOtpr=1\r\nDoljOtpr=Chief\r\nKPPBank=770001001\r\n"
                             "DataZaklDog=01.02.2026\r\n");
    // Set before the notice is made, because the directory rows are matched by this number.
    exd->SZBANKREGN = "1234";

    gFile g;
    // The notice works on g, and the same g is handed to mCreateXML at the end, so what the window
    // accepts is what gets written.
    cExd440PBranchNotice n(*exd, ini, g);
    n.open();
    EXPECT_EQ(n.eventDate, today() + 3);
    EXPECT_EQ(n.notice().gSVBANK.SZINNBANK, "7707083893");
    EXPECT_EQ(n.notice().gSVBANKNOV.SZBIK, "044000001");
    TaxBranchWindow w(n);
    // This popup entry reads the directory. The branch list counts from 1, so row 1 is branch 12,
    // unmarked, and row 2 is branch 14.
    w.popupItem(4);
    ASSERT_EQ(n.branches.records(), 2u);
    EXPECT_EQ(n.branches[1].SZNOMFIL.view(), "12");
    EXPECT_TRUE(n.branches[1].M.empty());
    EXPECT_EQ(n.branches[2].M.view(), "*");
    w.setEventCode(2); // "13": no dates, no conditions
    shot(w, "tax_branch_window.png");
    w.findChild<QTabWidget*>()->setCurrentIndex(1);
    w.setEventCode(1);
    shot(w, "tax_branch_notice.png");
    // Code 1 was chosen only for the picture. The choice is put back because the accepted notice
    // is checked for "13".
    w.setEventCode(2);
    // The bank's INN and KPP keep their rules: a wrong one is refused and the notice keeps
    // what it had.
    QGroupBox* bank = nullptr;
    for (QGroupBox* box : w.findChildren<QGroupBox*>())
        if (box->title() == u"СвБанк"_qs)
            bank = box;
    ASSERT_NE(bank, nullptr);
    const QList<QLineEdit*> lines = bank->findChildren<QLineEdit*>();
    // The array below picks fields by position, so a box with another set of fields must stop the
    // test here.
    ASSERT_EQ(lines.size(), 6); // РегНом, НомФил, БИК, ИНН, КПП, НаимБанк
    // Each case breaks one rule. For the INN the weighted sum of the first nine digits is 267, and
    // 267 mod 11 is 3, so 7707083893 is right and a final 0 is not. The KPP has eight characters,
    // and the BIK has nine but ends in a letter.
    const struct {
        int line;
        const char* typed;
        const char* said;
    } wrong[] = {
        {3, "7707083890", "ИНН (СвБанк): неверное контрольное число ИНН. Введено \"7707083890\""},
        {4, "77070100", "КПП (СвБанк): КПП - 9 знаков"},
        {2, "04452599X", "БИК (СвБанк): БИК - 9 цифр"},
    };
    // A copy, not a reference: it has to keep the values from before the typing to be worth
    // comparing with.
    const GSVBANK kept = n.notice().gSVBANK;
    const std::size_t boxesBefore = ui.boxes().size();
    for (const auto& c : wrong) {
        const QString before = lines[c.line]->text();
        lines[c.line]->setText(qs(c.typed));
        // Scripted before the click, since the box is raised while click() is still running.
        ui.on("", c.said, BtnOk, 1);
        test::buttonOf(w, "Да")->click();
        EXPECT_NE(w.result(), 1) << "the window closed on a refused field: " << c.typed;
        EXPECT_EQ(n.notice().gSVBANK.SZBIK, kept.SZBIK) << c.typed;
        EXPECT_EQ(n.notice().gSVBANK.SZINNBANK, kept.SZINNBANK) << c.typed;
        EXPECT_EQ(n.notice().gSVBANK.SZKPPBANK, kept.SZKPPBANK) << c.typed;
        // The good text is put back so that the next case has a single wrong field, and the final
        // "Да" has none.
        lines[c.line]->setText(before);
    }
    // One box for each refusal. A case that passed silently or complained twice would change the
    // count.
    EXPECT_EQ(ui.boxes().size(), boxesBefore + 3) << ui.transcript();
    test::buttonOf(w, "Да")->click();
    EXPECT_EQ(w.result(), 1);
    const GBUV& b = n.notice();
    EXPECT_EQ(b.SZKODSOB, "13");
    EXPECT_EQ(b.SZKODUSL, "110");
    // Only the marked branch goes into the notice, though two are listed. This list counts from 0,
    // unlike branches.
    ASSERT_EQ(b.PQFILIALS.size(), 1u);
    EXPECT_EQ(b.PQFILIALS[0].SZNAIMFIL, "Филиал Южный");

    std::string path;
    ASSERT_EQ(mCreateXML(p440Bank(*exd), g, path, (dir / "buv").string()), 0);
    // Twelve characters of "BUV14000001_" and eight of the date make 20; the rest of the name is
    // not checked.
    EXPECT_EQ(sfs::path(path).filename().string().substr(0, 20), "BUV14000001_" + ymdText(today()));
    // Without a schema argument xmllint checks only that the XML is well formed.
    EXPECT_EQ(test::run({"xmllint", "--noout", path}).exitCode, 0);
    const std::string text = test::readFile(path);
    // The INI file does give a DataZaklDog, so its absence here shows that code 13 drops the date.
    EXPECT_EQ(text.find("ДатаЗаклДог"), std::string::npos);
    EXPECT_NE(text.find("Филиалы  НомФил=\"14\""), std::string::npos);

    // With no directory set the list stays empty and the operator is told.
    test::writeFile(ini, "[BUV]\r\n");
    gFile g2;
    cExd440PBranchNotice none(*exd, ini, g2);
    none.open();
    // The new INI file has the section but no bnkseek key. The load then tells the operator,
    // returns -1 and leaves the list empty.
    ui.on("Филиалы не заведены", "Не задано путь к файлу bnkseek", BtnOk, 1);
    EXPECT_EQ(none.loadBranches(), -1);
    EXPECT_TRUE(none.branches.empty());
}

} // namespace
} // namespace tq
