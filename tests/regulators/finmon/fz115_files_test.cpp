// The 115-FZ files over tables written by an independent DBF writer (a few lines of python3):
// the listing of two folders with the kinds and record counts, the refusal and check rows, and
// the sending of the marked files as signed transport archives that arj and the Verba-OW test
// tool open; files sharing a transport name, or changed since the listing, send nothing.
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/form/form_runner.h"
#include "f407p_form_fixture.h"
#include "platform/clock.h"
#include "platform/fixed_clock.h"
#include "regulators/finmon/fsfm_order.h"
#include "regulators/finmon/fz115_files.h"
#include "support/scripted_ui.h"

#include <functional>

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::finmon;
using test::Rfm349Form;

// A dBASE III table: fields (name, type C/N/D, length, decimals) and records of texts, written
// in CP866 as the core system writes them.
const char* kDbfWriter = R"(
import sys, struct, json
table = json.load(open(sys.argv[2], encoding='utf-8'))
fields, records = table['fields'], table['records']
rec_len = 1 + sum(f[2] for f in fields)
head = struct.pack('<BBBBIHH20x', 3, 124, 1, 16, len(records), 32 + 32 * len(fields) + 1, rec_len)
desc = b''.join(struct.pack('<11sc4xBB14x', f[0].encode(), f[1].encode(), f[2], f[3]) for f in fields)
body = b''
for r in records:
    body += b' '
    for f, v in zip(fields, r):
        b = v.encode('cp866')
        body += (b.rjust(f[2]) if f[1] == 'N' else b.ljust(f[2]))[:f[2]]
open(sys.argv[1], 'wb').write(head + desc + b'\r' + body + b'\x1a')
)";

// The tests share one path: dbf() writes tables into folders under `dir`, mFZ115_ListFiles fills
// `list` from those folders, and mMake_qDBF_FZ115 takes the same list and writes the marked files
// into dir/out as transport archives.
struct Fz115Files : Rfm349Form {
    void SetUp() override {
        Rfm349Form::SetUp();
        exd->FFSFM_NEW = 1;
        // Sent tables are moved here: after a sending, 25000a16.dbf is found as
        // arh115/25000a16.dbf, and the order of a sent file is printed from that copy.
        exd->SZMASKSAVEDIRFSFM = win(dir / "arh115") + "\\";
        test::writeFile(dir / "dbf.py", kDbfWriter);
    }
    // Writes one table at `path`: the JSON goes to table.json, which the script reads as its
    // second argument and turns into the DBF named by its first. A new call overwrites table.json.
    // If the script fails, the ASSERT leaves just this helper and the calling test runs on.
    void dbf(const sfs::path& path, const std::string& json) {
        sfs::create_directories(path.parent_path());
        test::writeFile(dir / "table.json", json);
        auto r = test::run(
            {"python3", (dir / "dbf.py").string(), path.string(), (dir / "table.json").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // Two refusal rows, the second with an empty date and empty texts. The literals are in code
    // page 1251 while the script opens its JSON as UTF-8, hence the conversion. Ten fields give a
    // header of 32 + 32 * 10 + 1 = 353 bytes and records of 158 bytes with the leading delete
    // mark, so the file has 353 + 2 * 158 + 1 = 670 bytes. The damage cases further down rest on
    // this layout.
    std::string refusals() const {
        return cp1251ToUtf8(
            R"({"fields": [["VERSION","C",4,0],["ACTION","N",1,0],["NUMB_P","N",6,0],)"
            R"(["DATE_P","C",8,0],["SUM","N",14,2],["CURREN","N",3,0],["PART","N",1,0],)"
            R"(["PRIM","C",40,0],["DESCR","C",40,0],["NAMEU","C",40,0]],)"
            R"("records": [["1.0","1","7","20240116","1500.25","643","8","прим","опис","ООО Ромашка"],)"
            R"(["1.0","4","8","","0","840","6","","",""]]})");
    }
    // One check row. Its three counts (12, 5, 7) and its three dates all differ, so reading a
    // neighbouring column by mistake gives a wrong value instead of passing unnoticed.
    std::string checks() const {
        return cp1251ToUtf8(
            R"({"fields": [["VERSION","C",4,0],["ACTION","N",1,0],["NUMB_P","N",6,0],)"
            R"(["DATE_P","C",8,0],["TIPINF","C",2,0],["DATE_PP","C",8,0],["DATE_TP","C",8,0],)"
            R"(["KOL10","N",20,0],["KOL11","N",20,0],["KOL12","N",20,0],["DESCR","C",40,0]],)"
            R"("records": [["1.0","3","1","20240116","1","20231231","20240115","12","5","7","проверка"]]})");
    }
    std::vector<std::string> log;
    // The returned function appends to `log` through `this`, so it must not be kept beyond the
    // life of the fixture.
    Fz115Log logger() {
        return [this](const std::string& t) { log.push_back(t); };
    }
    // Records count from 1. A new listing replaces the old content: the test that lists once a
    // round still finds two records each time.
    Queue<tqFz115File> list;
};

TEST_F(Fz115Files, FoldersAreListedWithKindsAndRows) {
    dbf(dir / "a" / "25000A16.dbf", refusals());
    dbf(dir / "b" / "25000k16.dbf", checks());
    test::writeFile(dir / "a" / "25000c16.dbf", "not a table");
    // Several folders are passed as one string joined by "|". The expected order below is folder a
    // first, then folder b.
    ASSERT_EQ(mFZ115_ListFiles(*exd, logger(), list, date, "25000?16.*",
                               win(dir / "a") + "|" + win(dir / "b")),
              0);
    ASSERT_EQ(list.records(), 3u);
    struct Case {
        std::string name, folder, type, trn, mark;
        int32_t ltype, recs;
    } cases[] = {
        {"25000A16.dbf", "a", "Отказ первичное 3041-У", "fz115.dbfA", "*", 4, 2},
        {"25000c16.dbf", "a", "-- нераспознанно", "fz115.dbfc", "", 0, -3},
        {"25000k16.dbf", "b", "Проверка первичное 3063-У п.3", "fz115.dbfk", "*", 8, 1},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const tqFz115File& f = list[i + 1];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.NAME.str(), c.name);
        EXPECT_EQ(f.SZFULLNAME.str(), win(dir / c.folder) + "\\" + c.name);
        EXPECT_EQ(f.SZTYPE.str(), c.type);
        EXPECT_EQ(f.SZTRNFN.str(), c.trn);
        EXPECT_EQ(f.M.str(), c.mark);
        EXPECT_EQ(f.LTYPE, c.ltype);
        EXPECT_EQ(f.LRECS, c.recs);
    }

    Queue<tqFz115Refuse> r;
    // The row readers open the file by the full name the listing stored, so a wrong SZFULLNAME
    // would fail here too.
    ASSERT_EQ(mFZ115_ReadRefuse(r, list[1].SZFULLNAME.view()), 0);
    ASSERT_EQ(r.records(), 2u);
    EXPECT_EQ(r[1].NUMB_P, 7);
    EXPECT_EQ(r[1].DATE_P, dateFromYmd(2024, 1, 16));
    EXPECT_EQ(r[1].SZACTION.str(), "добавление");
    // The texts take one byte a character, so 36 bytes are 36 whole characters; just the start of
    // the long wording is pinned.
    EXPECT_EQ(r[1].SZPART.str().substr(0, 36), "в результате реализации правил внутр");
    // Sums are held in hundredths: 1500.25 in the table reads as 150025.
    EXPECT_EQ(r[1].SUM.v, 150025);
    EXPECT_EQ(r[1].CURREN.str(), "643");
    EXPECT_EQ(r[1].NAMEU.str(), "ООО Ромашка");
    // The second row covers the blanks: an empty DATE_P reads as 0 and does not fail the reading,
    // and PART 6 yields an empty text where PART 8 above has a wording.
    EXPECT_EQ(r[2].DATE_P, 0);
    EXPECT_EQ(r[2].SZACTION.str(), "удаление");
    EXPECT_EQ(r[2].SZPART.str(), "");
    Queue<tqFz115Check> c;
    ASSERT_EQ(mFZ115_ReadCheck(c, list[3].SZFULLNAME.view()), 0);
    ASSERT_EQ(c.records(), 1u);
    EXPECT_EQ(c[1].SZACTION.str(), "заменить/дополнить");
    EXPECT_EQ(c[1].LDATE_PP, dateFromYmd(2023, 12, 31));
    EXPECT_EQ(c[1].KOL11, 5);
    EXPECT_EQ(c[1].DESCR.str(), "проверка");
}

TEST_F(Fz115Files, MarkedFilesGoOutAsSignedTransportArchives) {
    dbf(dir / "a" / "25000a16.dbf", refusals());
    dbf(dir / "a" / "25000k16.dbf", checks());
    // The bytes are taken before the sending, which moves the file out of folder a.
    const std::string source = test::readFile(dir / "a" / "25000a16.dbf");
    ASSERT_EQ(mFZ115_ListFiles(*exd, logger(), list, date, "*.dbf", win(dir / "a")), 0);
    // The last argument is the form number the sent records are filed under; the journal is asked
    // for the same 4 below. The two tables are of different kinds, so their transport names differ
    // and both can go in one call.
    ASSERT_EQ(mMake_qDBF_FZ115(*exd, logger(), list, date, win(dir / "out"), 4), 0);
    const sfs::path out = dir / "out" / "fz115.dbfa";
    ASSERT_TRUE(sfs::exists(out));
    EXPECT_TRUE(sfs::exists(dir / "out" / "fz115.dbfk"));
    // The transport archive is signed; inside, the table signed and encrypted.
    EXPECT_EQ(test::tqtool({"verba-check", (dir / "base").string(), out.string()}).exitCode, 0);
    // The outer signature comes off in memory first; the archive without it is written to t.arj
    // for arj to open.
    std::string t = test::readFile(out);
    ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(t), 0);
    test::writeFile(dir / "t.arj", t);
    sfs::create_directories(dir / "x");
    auto x = test::run({"arj", "x", "-y", (dir / "t.arj").string(), (dir / "x").string() + "/"});
    ASSERT_EQ(x.exitCode, 0) << x.out;
    const sfs::path member = dir / "x" / "25000a16.dbf";
    auto d =
        test::tqtool({"verba-decrypt", (dir / "base").string(), "0002ABCDEF01", member.string()});
    ASSERT_EQ(d.exitCode, 0) << d.out;
    // The tool has decrypted the member in place. The signature is still on it at this point, so
    // the table was signed first and encrypted after, and the layers have to come off in this
    // order.
    std::string plain = test::readFile(member);
    ASSERT_EQ(exd->PCCRYPTO->mDelSignMem(plain), 0);
    EXPECT_TRUE(plain == source);
    // Journaled and moved into the FSFM archive folder.
    EXPECT_FALSE(sfs::exists(dir / "a" / "25000a16.dbf"));
    // The archive folder keeps the table as it was before the sending, byte for byte, without
    // signature or encryption.
    EXPECT_TRUE(test::readFile(dir / "arh115" / "25000a16.dbf") == source);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(4, sent);
    ASSERT_EQ(sent.records(), 2u);
    // For these files the OKUD field of the sent record carries the file name, and DTMO the date
    // as yyyymmdd text.
    EXPECT_EQ(sent[1].OKUD.str(), "25000a16.dbf");
    EXPECT_EQ(sent[1].RNKO.str(), "1234");
    EXPECT_EQ(sent[1].DTMO.str(), "20240116");
}

// Run without its window, the sending step finds nothing marked: it says so once and the run
// ends there, where only an operator could go on.
TEST_F(Fz115Files, AHeadlessRunWithNothingMarkedEndsWithItsMessageOnce) {
    ui.allowAll();
    // These locals hide the fixture's `list`. Step 49 does the listing and step 50 the sending;
    // this test writes no table, so step 50 has nothing marked to send.
    ZN_EXDStep list, send;
    list.lStep = 49;
    list.lStatus = 1;
    send.lStep = 50;
    send.szParam1 = win(dir / "out") + "\\";
    send.lStatus = 1;
    const int32_t id = addForm(4, "FZ115", "1", {list, send}, "115-ФЗ");
    Queue<tqRunMsg> trace;
    EXPECT_EQ(FormRunner::mRunFormAuto(*exd, id, date, &trace), 1) << shown(trace);
    int said = 0;
    // Each box with exactly this text adds 1. Other boxes of the run do not count, while a
    // repeated message would give 2 and fail.
    for (const test::Box& b : ui.boxes())
        said += b.text == "Нет выбранных файлов на отправку!";
    EXPECT_EQ(said, 1) << ui.transcript();
}

// In both cases the call returns 255 after one box, with no transport file written and the source
// still in its folder.
TEST_F(Fz115Files, SharedTransportNameOrChangedFileSendsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool change;
        const char* box;
    } cases[] = {
        {"two of one kind", {"a", "b"}, false, "одно имя транспортного файла"},
        {"changed", {"a"}, true, "не совпадает с ожидаемым"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sfs::remove_all(dir / "a");
        sfs::remove_all(dir / "b");
        // The same file name goes into each folder of the case. With {a, b} both files map to
        // fz115.dbfa, and the output folder has room for one file of that name.
        for (const std::string& f : c.files)
            dbf(dir / f / "25000a16.dbf", refusals());
        std::string folders;
        for (const std::string& f : c.files)
            folders += (folders.empty() ? "" : "|") + win(dir / f);
        ASSERT_EQ(mFZ115_ListFiles(*exd, logger(), list, date, "*.dbf", folders), 0);
        // The change has to follow the listing, which holds the file as it was then: a table of
        // 670 bytes turns into 7 bytes of text.
        if (c.change)
            test::writeFile(dir / "a" / "25000a16.dbf", "changed");
        test::ScriptedUi ui;
        ui.on("Файлы 115-ФЗ не отправлены", c.box, BtnOk);
        EXPECT_EQ(mMake_qDBF_FZ115(*exd, logger(), list, date, win(dir / "out"), 4), 255);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_FALSE(sfs::exists(dir / "out" / "fz115.dbfa"));
        EXPECT_TRUE(sfs::exists(dir / "a" / "25000a16.dbf"));
    }
}

// A table whose header counts more than the file holds is damage: listed with its code, never
// marked, and refused when marked all the same; the sound table beside it goes on as ever.
TEST_F(Fz115Files, ADamagedTableIsListedButNeverMarkedNorSent) {
    // Each case edits the 670-byte refusal table. Bytes 4 and 5 are the low half of the record
    // count: E8 03 is 1000, which would need 353 + 1000 * 158 = 158353 bytes. Cutting 30 bytes
    // leaves 640, while the header and two records take 669. Bytes 8 and 9 are the header length:
    // 60 EA is 60000.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"record count beyond the file", [](std::string& t) { t[4] = char(0xE8); t[5] = 3; }},
        {"records cut short", [](std::string& t) { t.resize(t.size() - 30); }},
        {"header longer than the file", [](std::string& t) { t[8] = char(0x60); t[9] = char(0xEA); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sfs::remove_all(dir / "a");
        // The output folder is cleared each round, so a transport file found below can come from
        // this round alone.
        sfs::remove_all(dir / "out");
        dbf(dir / "a" / "25000a16.dbf", refusals());
        dbf(dir / "a" / "25000k16.dbf", checks());
        std::string table = test::readFile(dir / "a" / "25000a16.dbf");
        c.damage(table);
        test::writeFile(dir / "a" / "25000a16.dbf", table);
        ASSERT_EQ(mFZ115_ListFiles(*exd, logger(), list, date, "*.dbf", win(dir / "a")), 0);
        ASSERT_EQ(list.records(), 2u);
        // The damaged record is picked by name, so the test does not depend on the order of the
        // listing; the other of the two is the sound one.
        const tqFz115File& bad = list[1].NAME.view() == "25000a16.dbf" ? list[1] : list[2];
        const tqFz115File& good = &bad == &list[1] ? list[2] : list[1];
        EXPECT_EQ(bad.LRECS, -3);
        EXPECT_EQ(bad.M.str(), "");
        EXPECT_NE(bad.LERROR, 0);
        EXPECT_NE(bad.SZERROR.str().find("повреждена"), std::string::npos) << bad.SZERROR.str();
        EXPECT_EQ(good.M.str(), "*");
        EXPECT_EQ(good.LRECS, 1);
        // Marked by hand: the sending refuses it before anything is signed or moved.
        for (tqFz115File& f : list)
            f.M = "*";
        test::ScriptedUi ui;
        ui.on("Файлы 115-ФЗ не отправлены", "повреждена", BtnOk);
        EXPECT_EQ(mMake_qDBF_FZ115(*exd, logger(), list, date, win(dir / "out"), 4), 255);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_FALSE(sfs::exists(dir / "out" / "fz115.dbfa"));
        // The refusal covers the whole call: the check table is sound and marked, yet it is not
        // written either.
        EXPECT_FALSE(sfs::exists(dir / "out" / "fz115.dbfk"));
        EXPECT_TRUE(sfs::exists(dir / "a" / "25000a16.dbf"));
    }
}

// The sending order of a file: its rows under the header, the time of printing (not the
// file's), and the signature bands the settings leave set.
TEST_F(Fz115Files, OrderListsTheRowsUnderTheTimeOfPrinting) {
    dbf(dir / "a" / "25000a16.dbf", refusals());
    dbf(dir / "a" / "25000k16.dbf", checks());
    FixedClock fixed(1741183629); // 2025-03-05 14:07:09 UTC
    setClock(&fixed);
    // The expected time is formed while the clock is fixed and by the same date functions, so the
    // test does not depend on the local time zone.
    const std::string printed = dateText(today(), "@d06.") + " " + dateText(clockNow(), "@t04");
    // Prints the order of one file and joins the text items of all its pages, one a line; items of
    // other types are passed over.
    auto texts = [&](const std::string& name) {
        report::Report r;
        EXPECT_EQ(fsfmOrderOfFile(*exd, win(dir / "a" / name), date, r), 0);
        std::string all;
        for (const report::Page& p : r.pages)
            for (const report::Item& i : p.items)
                if (const auto* t = std::get_if<report::Text>(&i))
                    all += t->text + "\n";
        return all;
    };
    std::string refuse = texts("25000a16.dbf");
    // `fixed` lives on this test's stack, so it is unset before any check below can end the test.
    // The time of printing is checked on this first order alone.
    setClock(nullptr);
    for (const std::string& want :
         {std::string("Отчет ответственного сотрудника"),
          std::string("об направлении сведений в уполномоченный орган согласно 3041-У"),
          "Распечатано: " + printed, std::string("Записей: 2"), std::string("добавление"),
          std::string("ООО Ромашка"), std::string("1500.25"), std::string("Президент"),
          std::string("Отчет отправил")})
        EXPECT_NE(refuse.find(want), std::string::npos) << want << "\n" << refuse;
    const std::string check = texts("25000k16.dbf");
    EXPECT_NE(check.find("согласно 3063-У"), std::string::npos) << check;
    // This is DATE_PP of the check row, 20231231, as the order prints it.
    EXPECT_NE(check.find("31.12.2023"), std::string::npos) << check;
    // The second signer's band prints with its first line empty; no band without its lines.
    for (const char* k : {"RaspFSFM_FIO1_1", "RaspFSFM_FIO1_2", "RaspFSFM_FIO3", "RaspFSFM_FIO4"})
        exd->mPutIniValue(k, "");
    // The same `exd` prints the second time, so a changed setting takes effect at the next
    // printing.
    const std::string bands = texts("25000k16.dbf");
    EXPECT_EQ(bands.find("Президент"), std::string::npos);
    EXPECT_EQ(bands.find("Отчет отправил"), std::string::npos);
    EXPECT_NE(bands.find("Начальник УФМ"), std::string::npos);

    // No order is printed for a blocking file, and the box says so in words; nor for a file
    // that is not there.
    test::ScriptedUi ui;
    ui.allowAll();
    report::Report r;
    // 25000d16.dbf was never written, yet the answer is -2 and not the -1 of a missing file: the
    // kind is judged from the name before the file is looked for.
    EXPECT_EQ(fsfmOrderOfFile(*exd, win(dir / "a" / "25000d16.dbf"), date, r), -2);
    EXPECT_EQ(fsfmOrderOfFile(*exd, win(dir / "a" / "25000a99.dbf"), date, r), -1);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    for (const test::Box& b : ui.boxes())
        EXPECT_EQ(b.caption, "Распоряжение не напечатано");
    EXPECT_EQ(ui.boxes()[0].text, "Для файлов блокировки средств 3063-У распоряжение не печатается: " +
                                      win(dir / "a" / "25000d16.dbf") +
                                      "||Подробности: В разработке...|Печать Block_3063U");
    EXPECT_EQ(ui.boxes()[1].text, "DBF Файл не найден: " + win(dir / "a" / "25000a99.dbf"));
}

// A sent 115-FZ file's order from the sent list: its file found in the FSFM archive folder.
TEST_F(Fz115Files, SentFileOrderIsPrintedFromTheArchiveFolder) {
    dbf(dir / "a" / "25000a16.dbf", refusals());
    const int32_t id = addForm(4, "fz115", "1", {}, "ФСФМ");
    ASSERT_EQ(mFZ115_ListFiles(*exd, logger(), list, date, "*.dbf", win(dir / "a")), 0);
    // The sending moves the table out of folder a, so the order below cannot be printed from the
    // place it was listed in.
    ASSERT_EQ(mMake_qDBF_FZ115(*exd, logger(), list, date, win(dir / "out"), id), 0);
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 1u);
    test::OrderPreview preview;
    // bind() hands back the windows bound before. They are restored ahead of the ASSERT, which
    // could otherwise leave the test with the local `preview` still bound.
    ExdSentWindows* before = ExdSentWindows::bind(&preview);
    EXPECT_EQ(exd->mPrintRaspByID(sent[1].ID), 0);
    ExdSentWindows::bind(before);
    ASSERT_EQ(preview.titles.size(), 1u);
    EXPECT_EQ(preview.titles[0], "Распоряжение об отправки ФСФМ 3041-У");
    EXPECT_NE(preview.texts.find("Записей: 2"), std::string::npos) << preview.texts;
}

// The test tool on the same journal: the form's files with their kinds, and the order of a
// file as PDF pages that pdftotext reads back.
TEST_F(Fz115Files, TestToolListsTheFormAndWritesTheOrderPdf) {
    dbf(dir / "a" / "25000a16.dbf", refusals());
    test::writeFile(dir / "a" / "25000c16.dbf", "x");
    const int32_t id = addForm(4, "fz115", "1", {step(49, "*.dbf"), step(50, "OUT\\")}, "ФСФМ");
    // The folder to list is kept in the form's szFN and the mask in step 49, so the tool needs
    // just the form number and the date.
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, id);
    f.szFN = win(dir / "a");
    std::string error;
    exd->journal().mPut_EXDList(f, error);
    // The tool runs as a program of its own on the same journal, so the test closes its files
    // before starting it.
    exd->journal().mCloseFiles();
    const std::string ini = (dir / "TQ_EXD.ini").string();
    auto r = test::tqtool(
        {"fz115-list", "--ini", ini, "--form", std::to_string(id), "--date", "2024-01-16"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The columns are name, kind, record count, transport name and mark, split by tabs. With no
    // mark the line ends in a tab, as for 25000c16.dbf below.
    EXPECT_NE(r.out.find("25000a16.dbf\tОтказ первичное 3041-У\t2\tfz115.dbfa\t*\n"),
              std::string::npos)
        << cp1251ToUtf8(r.out);
    EXPECT_NE(r.out.find("25000c16.dbf\t-- нераспознанно\t-3\tfz115.dbfc\t\n"), std::string::npos)
        << cp1251ToUtf8(r.out);
    EXPECT_NE(test::tqtool({"fz115-list", "--ini", ini, "--form", "9999"}).exitCode, 0);

    // The listing checks have run by now; without pdftotext just the PDF part is skipped.
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const std::string pdf = (dir / "order.pdf").string();
    r = test::tqtool({"fsfm-order", "--ini", ini, "--date", "2024-01-16",
                      (dir / "a" / "25000a16.dbf").string(), pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto t = test::run({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(t.exitCode, 0) << t.err;
    // pdftotext writes UTF-8, so the wanted texts are converted before the search, unlike the
    // tool's listing above, which is compared as it comes.
    for (const char* want : {"Отчет ответственного сотрудника", "согласно 3041-У", "Записей: 2",
                             "ООО Ромашка", "Распечатано:"})
        EXPECT_NE(t.out.find(cp1251ToUtf8(want)), std::string::npos) << want << "\n" << t.out;
    // A file of no known kind has no order to print, and the tool reports that by its exit code.
    EXPECT_NE(test::tqtool({"fsfm-order", "--ini", ini, (dir / "a" / "25000c16.dbf").string(), pdf})
                  .exitCode,
              0);
}

} // namespace
} // namespace tq
