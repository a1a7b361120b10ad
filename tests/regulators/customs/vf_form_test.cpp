// The 4498-U form with the Verba-OW stand-in: the OS archive of the report date found in the
// decade folder and read down to its violations, an ARH archive beside it, both sent as
// "rosfinad." transport files the arj tool reads with a member whose signature the stand-in
// checks, and recorded; a misnamed archive is shown and held back; a second run is refused
// while the transport files wait; the key rule of the file names.
#include "exchange/core/exd_journal.h"
#include "regulators/customs/currency_violations/vf_form.h"
#include "regulators/form_tabs_fixture.h"
#include "support/refused_journal.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using namespace modules::customs;
using test::FormTabsTest;

const std::string kViolation =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?><СообщВалютНарушения>"
    "<СлужЧасть><ДатаСообщения>04.03.2019</ДатаСообщения><КодОтчетПериод>0103</КодОтчетПериод>"
    "</СлужЧасть>"
    "<ИнфЧасть><ТипКлиента>2</ТипКлиента><СведФЛИП><ФИОФЛИП><Фам>Петров</Фам><Имя>Иван</Имя>"
    "<Отч>Ильич</Отч></ФИОФЛИП><ИННФЛИП>770100000079</ИННФЛИП></СведФЛИП>"
    "<СведВыявНаруш><НомерЗаписи>7</НомерЗаписи><ДатаНарушения>01.03.2019</ДатаНарушения>"
    "<КодВал>840</КодВал><СумОперации>1500.50</СумОперации><НормативныйАкт>"
    "<НаимНормАкт>Закон 173-ФЗ</НаимНормАкт><Пункт>2</Пункт></НормативныйАкт></СведВыявНаруш>"
    "</ИнфЧасть></СообщВалютНарушения>";

TEST(VfKeys, FileNamesGiveTheKeysAndTransportNames) {
    const Vf4498Keys os = mKeysFromFileName("ARHOS190301_1234_0000_20190305_001.arj");
    EXPECT_EQ(os.okud, "OS190301001");
    EXPECT_EQ(os.rnko, "12340000");
    EXPECT_EQ(os.dtmo, "20190305");
    const Vf4498Keys msg = mKeysFromFileName("OS190301_1234_0000_20190305_001.xml");
    EXPECT_EQ(msg.okud, os.okud) << "a message named like its archive has its keys";
    EXPECT_EQ(mKeysFromFileName("kvitOS190301_1234_0000_20190305_001.xml").okud, os.okud);
    EXPECT_EQ(mKeysFromFileName("X").okud, "X");
    EXPECT_EQ(vfTransportName("ARHOS190301_1234_0000_20190305_001.arj", false),
              "rosfinad.OS190301001");
    EXPECT_EQ(vfTransportName("ARHVBK190301_1234_0000_20190305_002.arj", true),
              "rosfinad.VBK190301002");
}

TEST_F(FormTabsTest, CurrencyViolationArchivesGoOutAndAreRecorded) {
    const int32_t date = dateFromYmd(2019, 3, 5);
    // The decade folder of 5 March: the third decade of February.
    const sfs::path folder = dir / "vf" / "03_20190228";
    const sfs::path build = dir / "build";
    sfs::create_directories(folder / "sub");
    sfs::create_directories(build);
    auto pack = [&](const sfs::path& archive, const std::string& member, const std::string& body) {
        test::writeFile(build / member, body);
        auto r = test::run({"arj", "a", "-e", "-y", archive.string(), (build / member).string()});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        sfs::remove(build / member);
    };
    const std::string os = "ARHOS190301_1234_0000_20190305_001.arj";
    pack(folder / "sub" / os, "OS190301_1234_0000_20190305_001.xml", kViolation);
    // A message whose decade code is "99": its archive is listed and held back.
    pack(folder / "ARHOS190399_1234_0000_20190305_002.arj", "OS190399_1234_0000_20190305_002.xml",
         kViolation);
    const std::string arh = "ARHVBK190301_1234_0000_20190305_003.arj";
    pack(folder / arh, "VBK1.txt", "справка");

    const int32_t id =
        addForm(16, "F", "1",
                {step(41, "OS", "ARH?????????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.arj"),
                 step(42, win(dir / "send"))});
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, id);
    f.szFN = win(dir / "vf") + "\\~kk~_~y4~~m2~~d2~\\";
    std::string error;
    exd->journal().mPut_EXDList(f, error);

    cExdVfForm form(*exd, id, date);
    ASSERT_TRUE(form.load());
    std::vector<std::string> rows;
    for (const tq4498Row& r : form.rows())
        rows.push_back(std::to_string(r.LLEVEL) + " " + r.SZSTR.str() + " " +
                       std::to_string(r.LACTION) + " " + std::to_string(r.RSUM.v / 100));
    const std::vector<std::string> expected = {
        "1 ARHOS190399_1234_0000_20190305_002.arj 0 1",
        "2 OS190399_1234_0000_20190305_002.xml 0 1",
        "3 Петров Иван Ильич  0 1",
        "4 7 0 1500",
        "1 " + os + " 1 1",
        "2 OS190301_1234_0000_20190305_001.xml 2 1",
        "3 Петров Иван Ильич  0 1",
        "4 7 0 1500",
        "1 " + arh + " 3 0",
        "2 VBK1.txt 0 0",
    };
    EXPECT_EQ(rows, expected) << shown(form.runLog());
    const tq4498Row& violation = form.rows()[8];
    EXPECT_EQ(violation.LDATE, dateFromYmd(2019, 3, 1));
    EXPECT_EQ(violation.RSUM.v, 150050);
    EXPECT_EQ(violation.SZLAWBROKEN.str(), "Закон 173-ФЗ");
    EXPECT_EQ(form.rows()[3].SZINN.str(), "770100000079");
    EXPECT_EQ(form.rows()[2].SZPUNKT.str(),
              "Ошибка в именм файла: kk - код отчетной декады, принимает значение 01, 02 или 03. "
              "Найдено: 99");
    EXPECT_EQ(form.rows()[6].SZOKUD.str(), "OS190301001");

    // A journal that refuses the records first: no transport file is placed, nothing stays
    // journaled, and the run that follows sends as if it had not been.
    {
        cExdVfForm refusedRun(*exd, id, date);
        ASSERT_TRUE(refusedRun.load());
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        ui.on("", "", BtnOk);
        EXPECT_NE(refusedRun.next(), ExdStepEnd::Finish);
        EXPECT_TRUE(!sfs::exists(dir / "send") || sfs::is_empty(dir / "send"))
            << shown(refusedRun.runLog());
    }
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type_Short(upper1251(os), 20), 0);

    ASSERT_EQ(form.next(), ExdStepEnd::Finish) << shown(form.runLog());
    const sfs::path sent = dir / "send" / "rosfinad.OS190301001";
    ASSERT_TRUE(sfs::exists(sent));
    EXPECT_TRUE(sfs::exists(dir / "send" / "rosfinad.VBK190301003"));
    EXPECT_FALSE(sfs::exists(dir / "send" / "rosfinad.OS190399002"));
    const std::string list = test::run({"arj", "l", sent.string()}).out;
    EXPECT_NE(list.find(os), std::string::npos) << list;
    const sfs::path x = dir / "x";
    sfs::create_directories(x);
    ASSERT_EQ(test::run({"arj", "e", "-y", sent.string(), x.string() + "/", os}).exitCode, 0);
    EXPECT_NE(test::readFile(x / os), test::readFile(folder / "sub" / os));
    auto check = test::tqtool({"verba-check", (dir / "base").string(), (x / os).string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;

    // The OS archive is a group file of kind 20 holding its message; the ARH archive is
    // recorded under it.
    const int32_t gf = exd->journal().mGet_ID_GF_szGF_Type_Short(upper1251(os), 20);
    Queue<ZN_EXDSent> records;
    exd->journal().mFill_qSent_ByList_inDateRange(id, 0, INT32_MAX, records);
    std::vector<std::string> okuds;
    for (const ZN_EXDSent& s : records) {
        okuds.push_back(s.OKUD.str());
        EXPECT_EQ(s.ID_GF, gf);
    }
    std::sort(okuds.begin(), okuds.end());
    EXPECT_EQ(okuds, (std::vector<std::string>{"OS190301001", "VBK190301003"}));

    // Again while the transport files wait: refused before anything is read.
    ui.on("", "В выходной папке уже есть такой файл", BtnOk, 1);
    cExdVfForm again(*exd, id, date);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.mRunMake(), 0);
}

} // namespace
} // namespace tq
