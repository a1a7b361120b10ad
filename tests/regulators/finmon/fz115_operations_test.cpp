// The 321-P operations browse over archived tables (written by a few lines of python3) and the
// reference workbook (written by python3's xlwt): the days and files found through the archive
// mask, each record classified by its codes, and the certificates of a file's records.
#include "platform/codepage.h"
#include "regulators/finmon/fz115_operations.h"
#include "rfm349_form_fixture.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::finmon;
using test::Rfm349Form;

struct Fz115Operations : Rfm349Form {
    void SetUp() override {
        Rfm349Form::SetUp();
        exd->FFSFM_NEW = 1;
        exd->SZMASKSAVEDIRFSFM = win(dir / "fsfm") + "\\~y4~\\";
        addForm(4, "fz115", "1", {}, "Росфинмониторинг");
    }
    // An operations table in the year's archive folder, written by a few lines of python3:
    // each record "NUMB_P|DATE_P|DATA|DATE_S|VO|DOP_V|PRIZ6001|DESCR_1|PRIM_1", texts padded
    // with blanks to their field's width as tables hold them.
    void table(const std::string& name, const std::vector<std::string>& recs) {
        const sfs::path folder = dir / "fsfm" / "2024";
        sfs::create_directories(folder);
        std::vector<std::string> args{(folder / name).string()};
        for (const std::string& r : recs)
            args.push_back(cp1251ToUtf8(r));
        test::python(R"(
import sys, struct
def field(n, t, l): return struct.pack('<11sc4xBB14x', n.encode(), t.encode(), l, 0)
fields = [('NUMB_P','N',6), ('DATE_P','D',8), ('DATA','D',8), ('DATE_S','D',8), ('VO','C',4),
          ('DOP_V','C',4), ('PRIZ6001','C',4), ('DESCR_1','C',30), ('PRIM_1','C',30)]
recs = [r.split('|') for r in sys.argv[2:]]
rl = 1 + sum(f[2] for f in fields)
out = struct.pack('<BBBBIHH20x', 3, 124, 1, 16, len(recs), 32 + 32 * len(fields) + 1, rl)
out += b''.join(field(*f) for f in fields) + b'\r'
for r in recs:
    out += b' ' + b''.join((v.encode('cp866').rjust(f[2]) if f[1] == 'N' else v.encode('cp866').ljust(f[2]))[:f[2]] for f, v in zip(fields, r))
open(sys.argv[1], 'wb').write(out + b'\x1a')
)",
                     args);
        ASSERT_TRUE(sfs::exists(folder / name));
    }
    void workbook() {
        cFz115Operations m(*exd);
        const std::string path = fs::toPosix(m.workbookPath());
        sfs::create_directories(sfs::path(path).parent_path());
        test::python(cp1251ToUtf8(R"(
import sys, xlwt
w = xlwt.Workbook(encoding='utf-8')
s1 = w.add_sheet('1')
for i, (c, d) in enumerate([('4005', 'Снятие наличных'), ('1001', 'Наличные'),
                            ('6001', 'Необычная сделка'), ('1008', 'Зачисление')]):
    s1.write(i, 0, c); s1.write(i, 1, d)
s2 = w.add_sheet('2')
for i, (c, d) in enumerate([('1850', 'Валютная схема'), ('1450', 'Запутанная схема')]):
    s2.write(i, 0, c); s2.write(i, 1, d)
s3 = w.add_sheet('3')
for i, (c, a, b) in enumerate([('Val', 'Иванов', 'Петров'), ('OZ', 'Сидоров', 'Кузнецов'),
                               ('Cash', 'Кассир', 'Старший'), ('FSFM', 'Контролер', 'Начальник')]):
    s3.write(i, 0, c); s3.write(i, 1, a); s3.write(i, 2, b)
w.save(sys.argv[1])
)"),
                     {path});
        ASSERT_TRUE(sfs::exists(path));
    }
};

TEST_F(Fz115Operations, RecordsAreClassifiedByTheirCodes) {
    workbook();
    cFz115Operations m(*exd);
    ASSERT_TRUE(m.open());
    struct Case {
        const char *vo, *dop, *priz;
        int32_t control, suspicion;
        const char* employee;
        const char* control11; // the start of SZPRINTSTR11
    } cases[] = {
        {"1001", "0", "0", 1, 0, "Кассир", "1001 Наличные"},
        {"6001", "0", "1450", 0, 1, "Сидоров", ""},
        {"4005", "6001", "1850", 1, 1, "Иванов", "4005 Снятие наличных"},
        {"4005", "6001", "1600", 0, 0, "", ""},
        {"4005", "1008", "0", 1, 0, "Контролер", "4005 Снятие наличных\r\n1008 Зачисление"},
        {"8001", "0", "0", 1, 0, "", "8001 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vo) + "/" + c.dop + "/" + c.priz);
        tqFz115OpRow r;
        r.VO = c.vo;
        r.DOP_V = c.dop;
        r.PRIZ6001 = c.priz;
        r.DESCR_1 = "описание";
        r.DATA = dateFromYmd(2024, 1, 10);
        r.DATE_S = dateFromYmd(2024, 1, 12);
        m.classify(r);
        EXPECT_EQ(r.CHECK_1_1, c.control);
        EXPECT_EQ(r.CHECK_1_3, c.suspicion);
        EXPECT_EQ(r.SZFIO1.str(), c.employee);
        EXPECT_EQ(r.SZPRINTSTR11.str().substr(0, std::string(c.control11).size()), c.control11);
        // 8001 and 6001 are dated by DATE_S.
        const bool s = std::string(c.vo) == "8001" || std::string(c.vo) == "6001";
        EXPECT_EQ(r.SZDATE.str(), s ? "12.01.2024" : "10.01.2024");
    }
    tqFz115OpRow r;
    r.VO = "6001";
    r.PRIZ6001 = "1450";
    r.DESCR_1 = "описание";
    m.classify(r);
    EXPECT_EQ(r.SZPRINTSTR13.str(), "1450 Запутанная схема\r\nописание");
    EXPECT_EQ(m.unclassified, 0u);
    r.VO = "7777";
    r.DOP_V = "0";
    m.classify(r);
    EXPECT_EQ(m.unclassified, 1u);
}

TEST_F(Fz115Operations, DaysOfTheArchiveAreLoadedAndAFilesCertificatesPrinted) {
    workbook();
    table("25000016.dbf", {"1|20240116|20240110|20240112|1001|0|0|a|b",
                           "2|20240116|20240110|20240112|4005|6001|1850|схема|b"});
    table("25000015.dbf", {"3|20240115|20240110|20240112|1001|0|0|a|b"});
    cFz115Operations m(*exd);
    ASSERT_TRUE(m.open());
    m.dateFrom = dateFromYmd(2024, 1, 14);
    m.dateTo = dateFromYmd(2024, 1, 16);
    m.load();
    // Two days, each a file with its records.
    ASSERT_EQ(m.rows.records(), 7u);
    EXPECT_EQ(m.rows[1].LLEVEL, 1);
    EXPECT_EQ(m.rows[1].SZSTR.str().substr(0, 10), "15.01.2024");
    EXPECT_EQ(m.rows[5].SZSTR.str(), "25000016.dbf");
    EXPECT_EQ(m.rows[7].NUMB_P, 2);
    EXPECT_EQ(m.rows[7].CHECK_1_3, 1);
    EXPECT_EQ(m.rows[7].SZFIO1.str(), "Иванов");

    // "Печать текущего файла" on the second file row: its two records only.
    EXPECT_EQ(m.mark(cFz115Operations::Choice::File, 5), 2u);
    EXPECT_EQ(m.rows[3].F2PRINT, 0);
    const report::Report r = m.certificates();
    ASSERT_EQ(r.pages.size(), 2u);
    std::string page;
    for (const report::Item& i : r.pages[1].items)
        if (const auto* t = std::get_if<report::Text>(&i))
            page += t->text + "\n";
    for (const char* want : {"Сведения об операции", "1850 Валютная схема", "Иванов", "Петров",
                             "10.01.2024", "Направить сведения в уполномоченний орган"})
        EXPECT_NE(page.find(want), std::string::npos) << want << "\n" << page;
    EXPECT_EQ(m.mark(cFz115Operations::Choice::Day, 1), 1u);
    EXPECT_EQ(m.mark(cFz115Operations::Choice::All, 0), 3u);
    EXPECT_EQ(m.mark(cFz115Operations::Choice::Current, 4), 0u);
}

// A table of 70 records, every other one of codes no rule knows: two kinds are worked out,
// each record is counted, one box tells the count, and every row read (past the rows kept made,
// and back again) is the record as the table holds it, without its padding.
TEST_F(Fz115Operations, RowsAreTheRecordsReadAndEachSetOfCodesIsClassifiedOnce) {
    workbook();
    std::vector<std::string> recs;
    for (int n = 1; n <= 70; ++n)
        recs.push_back(std::to_string(n) + "|20240116|20240110|20240112|" +
                       (n % 2 ? "1001|0|0" : "7777|0|0") + "|запись " + std::to_string(n) +
                       "|прим");
    table("25000016.dbf", recs);
    test::ScriptedUi ui;
    ui.on("", "Записей без классификации", BtnOk);
    cFz115Operations m(*exd);
    ASSERT_TRUE(m.open());
    m.dateFrom = m.dateTo = dateFromYmd(2024, 1, 16);
    m.load();
    ASSERT_EQ(m.rows.records(), 72u);
    EXPECT_EQ(m.rows.kinds(), 2u);
    EXPECT_EQ(m.unclassified, 35u);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find("35"), std::string::npos);
    EXPECT_EQ(m.mark(cFz115Operations::Choice::All, 0), 70u);
    for (int round = 0; round < 2; ++round)
        for (std::size_t pos = 72; pos >= 3; --pos) {
            const int n = int(pos) - 2;
            SCOPED_TRACE(n);
            const tqFz115OpRow& r = m.rows[pos];
            EXPECT_EQ(r.LLEVEL, 3);
            EXPECT_EQ(r.SZSTR.str(), std::to_string(n));
            EXPECT_EQ(r.NUMB_P, n);
            EXPECT_EQ(r.VO.str(), n % 2 ? "1001" : "7777");
            EXPECT_EQ(r.DESCR_1.str(), "запись " + std::to_string(n));
            EXPECT_EQ(r.PRIM_1.str(), "прим");
            EXPECT_EQ(r.CHECK_1_1, n % 2);
            EXPECT_EQ(r.SZFIO1.str(), n % 2 ? "Кассир" : "");
            EXPECT_EQ(r.SZDATE.str(), "10.01.2024");
            EXPECT_EQ(r.F2PRINT, 1);
        }
    EXPECT_EQ(m.rows[2].SZFN.str(), win(dir / "fsfm") + "\\2024\\25000016.dbf");
    // Marks change on rows already made.
    EXPECT_EQ(m.mark(cFz115Operations::Choice::Current, 3), 1u);
    EXPECT_EQ(m.rows[4].F2PRINT, 0);
    EXPECT_EQ(m.rows[3].F2PRINT, 1);
}

TEST_F(Fz115Operations, MissingWorkbookIsToldAndNamesStayEmpty) {
    test::ScriptedUi ui;
    ui.on("Сведения об операции", "Не найден файл-справочник PNS_375P.xls в папке ", BtnOk);
    cFz115Operations m(*exd);
    ASSERT_TRUE(m.open());
    ASSERT_EQ(ui.boxes().size(), 1u);
    // The box names the folder to put the file in and what to do; the path follows as detail.
    const std::string text = ui.boxes()[0].text;
    const std::string folder = fs::folderOf(m.workbookPath());
    EXPECT_NE(text.find("в папке " + folder + "|"), std::string::npos) << text;
    EXPECT_NE(text.find("Перезагрузить справочники"), std::string::npos) << text;
    EXPECT_NE(text.find("||Подробности: "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - m.workbookPath().size()), m.workbookPath());
    tqFz115OpRow r;
    r.VO = "1001";
    r.DOP_V = "0";
    m.classify(r);
    EXPECT_EQ(r.CHECK_1_1, 1);
    EXPECT_EQ(r.SZFIO1.str(), "");
}

} // namespace
} // namespace tq
