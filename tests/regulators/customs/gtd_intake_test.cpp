// The customs declaration archives that come in, over archives made by the arj tool and files
// signed and encrypted by the Verba-OW tools: the declarations of a type-10 archive become lines
// of the entry (an unsigned one is kept aside, never read), and the territorial office's notice
// of type 11 completes the group file of the bank's archive it names. Also the folders of the
// currency-control software.
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_journal.h"
#include "exchange/engine/engine_fixture.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/received_files.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/declarations/esdt_message.h"
#include "regulators/customs/declarations/gtd_folders.h"
#include "regulators/customs/declarations/gtd_intake.h"
#include "regulators/customs/gtd_group_dummy.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

using namespace modules::customs;

std::string declaration(const char* n, const char* file) {
    return std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<ESDT_BNK>"
                       "<N_ESDT>") +
           n +
           "</N_ESDT><D_ESDT>07/03/2019</D_ESDT><TIME_ESDT>10:05:00</TIME_ESDT>"
           "<RCP_ESDT_REGN_B>1234</RCP_ESDT_REGN_B><RCP_ESDT_FIL_B>0000</RCP_ESDT_FIL_B>"
           "<NFILE_ESDT>" +
           file + "</NFILE_ESDT><G092>ООО &quot;Ромашка&quot;</G092></ESDT_BNK>\r\n";
}

struct GtdIntake : test::EngineFixture {
    void SetUp() override {
        test::EngineFixture::SetUp();
        // Customs' files are checked and decrypted with the bank's own keys.
        const std::string bank = keys("0001ABCDEF");
        for (auto [k, v] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"szTransportType", "0"},
                 {"szCryPath", bank},
                 {"szFTSPath", bank},
                 {"szFTSCodeBy", "0001ABCDEF"},
                 {"szBankRegn", "1234"},
                 {"szNumFil", "0000"}})
            exd->mPutIniValue(k, v);
        loadRunSettings(*exd);
        exd->moduleSettings.set(customs_keys::szFTS_406FZ_SavePath,
                                fs::fromPosix((dir / "gtd").string()) + "\\");
    }
    void TearDown() override {
        exd->mFree_qAr_Main(qAr);
        test::EngineFixture::TearDown();
    }
    // A file of customs: signed when asked, encrypted for the bank when asked.
    std::string file(const std::string& name, const std::string& body, bool sign, bool encrypt) {
        const auto path = dir / "files" / std::to_string(++count) / name;
        if (sign)
            return test::verbaSigned(dir / "base", path, body, "0002ABCDEF01",
                                     encrypt ? "0001ABCDEF" : nullptr);
        std::filesystem::create_directories(path.parent_path());
        test::writeFile(path, body);
        EXPECT_EQ(test::tqtool({"verba-encrypt", (dir / "base").string(), "0002ABCDEF01",
                                "0001ABCDEF", path.string()})
                      .exitCode,
                  0);
        return test::readFile(path);
    }
    QAR& scan(const std::string& member, const std::string& bytes, int32_t type) {
        const std::string envelope =
            test::arjArchive(dir / ("env_" + std::to_string(++count)), "IN.ARJ", {{member, bytes}});
        QAR& e = test::receivedEntry(*exd, qAr, "IN.ARJ", envelope);
        cExdIntake in(*exd);
        Queue<qArjList> list;
        EXPECT_EQ(in.arj().mARJ_ListBuff(e.PTR, uint32_t(e.LSIZE), list), 0);
        EXPECT_EQ(type == 10 ? mScanKVT_ARJ_onType_FTS_GTD(in, e, list)
                             : mScanKVT_ARJ_onType_FTS_GTD_UVKESDT(in, e, list),
                  0);
        return e;
    }
    // The log lines written so far, one a line.
    std::string log() const {
        std::string all;
        for (const tqLog& l : exd->logLines())
            all += l.SZSTR.str() + "\n";
        return all;
    }

    Queue<QAR> qAr;
    int count = 0;
};

const char* kDt1 = "DT_1234_0000_20190307_1_10702000_0000001";
const char* kDt2 = "DT_1234_0000_20190307_2_10702000_0000002";

// The declarations of the nested archive become level-2 lines read from their messages; the
// archive's list and a file of another kind get no line; the member's data stay on the entry.
TEST_F(GtdIntake, DeclarationsOfTheNestedArchiveBecomeLines) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string nested =
        test::arjArchive(dir / "nested", "ESDT.ARJ",
                         {{"RESDT_1234_0000_20190307_001", "list"},
                          {kDt1, file(kDt1, declaration("1", kDt1), true, true)},
                          {"DU_1234_0000_20190307_001", "other"},
                          {kDt2, file(kDt2, declaration("2", kDt2), true, true)}});
    const std::string member = "ESDT_1234_0000_20190307_001.ARJ";
    QAR& e = scan(member, file(member, nested, true, false), 10);
    EXPECT_EQ(e.LTYPE, 17);
    EXPECT_EQ(e.LSUBTYPE, 1);
    EXPECT_EQ(e.LDATE_GF, dateFromYmd(2019, 3, 7));
    EXPECT_EQ(e.SZGTD_ESDT.str(), "ESDT_1234_0000_20190307_001");
    EXPECT_EQ(e.ARJCOUNT, 2);
    ASSERT_NE(e.ARJPTR, nullptr);
    EXPECT_EQ(std::string(e.ARJPTR, std::size_t(e.ARJSIZE)), nested);
    Queue<tqFtsGtdRow>* rows = rowsOf<tqFtsGtdRow>(e.PQFTS_GTD_IN);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 3u);
    EXPECT_EQ((*rows)[1].LEVEL, 1);
    EXPECT_EQ((*rows)[1].STR.str(), member);
    for (std::size_t i = 2; i <= 3; ++i) {
        const tqFtsGtdRow& r = (*rows)[i];
        SCOPED_TRACE(r.SZFN.str());
        EXPECT_EQ(r.LEVEL, 2);
        EXPECT_EQ(r.SZRNKO.str(), "12340000");
        EXPECT_EQ(r.SZDATE.str(), "20190307");
        EXPECT_EQ(r.LSTATUS, 1);
        EXPECT_EQ(r.SZBUFF.str(), declaration(i == 2 ? "1" : "2", i == 2 ? kDt1 : kDt2));
        EXPECT_EQ(r.SIZE, int32_t(r.SZBUFF.str().size()));
    }
    EXPECT_EQ((*rows)[2].SZOKUD.str(), "DT0000001");
    EXPECT_EQ((*rows)[3].SZOKUD.str(), "DT0000002");
    EXPECT_TRUE(e.SZRESULTAT.str().ends_with("Записей 4")) << e.SZRESULTAT.str();
    EXPECT_NE(log().find(" файл со списком пропускаем RESDT_"), std::string::npos);
    EXPECT_NE(log().find(" файл не распознан DU_"), std::string::npos);
}

// A declaration whose signature does not check out is not read: it gets no line and is kept
// aside; a nested archive that is no archive is logged and its member kept on the entry.
TEST_F(GtdIntake, AnUnsignedDeclarationIsKeptAsideAndNotRead) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string nested =
        test::arjArchive(dir / "nested", "ESDT.ARJ",
                         {{kDt1, file(kDt1, declaration("1", kDt1), false, true)},
                          {kDt2, file(kDt2, declaration("2", kDt2), true, true)}});
    const std::string member = "ESDT_1234_0000_20190307_002.ARJ";
    QAR& e = scan(member, file(member, nested, true, false), 10);
    Queue<tqFtsGtdRow>* rows = rowsOf<tqFtsGtdRow>(e.PQFTS_GTD_IN);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 2u);
    EXPECT_EQ((*rows)[2].SZFN.str(), kDt2);
    EXPECT_EQ(e.ARJCOUNT, 1);
    EXPECT_TRUE(
        std::filesystem::exists(dir / "gtd" / "Quarantine" / "ESDT_1234_0000_20190307_002" / kDt1));

    const std::string plain = "ESDT_1234_0000_20190307_003.ARJ";
    QAR& bad = scan(plain, file(plain, "not an archive", true, false), 10);
    EXPECT_EQ(bad.PQFTS_GTD_IN, nullptr);
    ASSERT_NE(bad.ARJPTR, nullptr);
    EXPECT_EQ(std::string(bad.ARJPTR, std::size_t(bad.ARJSIZE)), "not an archive");
    EXPECT_NE(log().find("данные в архиве должны содержать вложенный архив(arj): " + plain),
              std::string::npos);
}

// A declaration archive whose own signature fails, and a declaration too long for its line, are
// told to the operator in words (the intake's own texts after "Подробности:").
TEST_F(GtdIntake, ForgedArchiveAndOversizedDeclarationAreToldInWords) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    const std::string nested =
        test::arjArchive(dir / "nested", "ESDT.ARJ",
                         {{kDt1, file(kDt1, declaration("1", kDt1), true, true)}});
    const std::string forged = "ESDT_1234_0000_20190307_004.ARJ";
    ui.on("Подпись архива ГТД не подтверждена",
          "Архив " + forged + " не принят: подпись не подтверждена.||Подробности: ", BtnOk, 1);
    QAR& e = scan(forged, nested, 10);
    EXPECT_EQ(e.PQFTS_GTD_IN, nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    std::string long1 = declaration("1", kDt1);
    long1.insert(long1.rfind('<'), "<!--" + std::string(96000, 'x') + "-->");
    const std::string big = test::arjArchive(dir / "nested_big", "ESDT.ARJ",
                                             {{kDt1, file(kDt1, long1, true, true)}});
    const std::string member = "ESDT_1234_0000_20190307_005.ARJ";
    ui.on("Декларация не сохранена",
          std::string("Текст декларации ") + kDt1 +
              " длиннее 95999 байт: строка принята без текста.||Подробности: Резмер буффера "
              "слишком мал|pqAR.pqFTS_GTD_In.szBUFF|Необходимо ",
          BtnOk, 1);
    QAR& b = scan(member, file(member, big, true, false), 10);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    Queue<tqFtsGtdRow>* rows = rowsOf<tqFtsGtdRow>(b.PQFTS_GTD_IN);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->records(), 2u);
    EXPECT_TRUE((*rows)[2].SZBUFF.empty());
}

std::string noticeText(const std::string& arj, int nrec, const char* result) {
    std::string t = "Уведомление\r\nо приеме архива\r\n\r\n044525000\r\n"
                    "Дата получения архива в ТУ: 07.03.2019\r\n"
                    "Время получения архива в ТУ : 11:12:13\r\n"
                    "Регистрационный номер КО (филиала) в ТУ : 1234/0000\r\n"
                    "Файл " +
                    arj + ", размер 4321, записей " + std::to_string(nrec) + "\r\n";
    for (int i = 1; i <= nrec; ++i) {
        // The receipt's key stands in characters 1 to 2 and 39 to 50 of its line.
        std::string line = "FT_1234_0000_20190307_1_10702000_00000";
        line.resize(38, ' ');
        t += line + "00000000000" + std::to_string(i) + "\r\n";
    }
    t +=
        std::string(result) +
        "\r\nДата уведомления : 08.03.2019\r\nВремя уведомления : 09:10:11\r\nОператор Сидоров\r\n";
    return t;
}

// A notice on an archive the group files know completes its figures; one on an archive they do
// not know, whose file lies in the dated archive folder, makes its group file and ties the
// receipts it lists to it.
TEST_F(GtdIntake, NoticeCompletesOrMakesTheGroupFileOfTheBanksArchive) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    GGTD_DUMMY made;
    made.LDATEREPORT = dateFromYmd(2019, 3, 7);
    made.LDATEARJ = dateFromYmd(2019, 3, 7);
    made.LSIZEARJ = 999;
    made.LCOUNT = 2;
    const std::string known = "KESDT_1234_0000_20190307_001.ARJ";
    const int32_t gf =
        exd->journal().mAdd_EXDGF_Group(known, made.LDATEREPORT, mGF_Group2Dummy(made), 8);
    ASSERT_GT(gf, 0);
    const std::string member = "UVKESDT_1234_0000_20190308_001.txt";
    QAR& e = scan(member, file(member, noticeText(known, 2, "Принят"), true, false), 11);
    EXPECT_EQ(e.LSUBTYPE, 2);
    EXPECT_EQ(e.ID_GF, gf);
    EXPECT_EQ(e.GTXT_UVONARJ.NREC, 2);
    std::string reserve;
    exd->journal().mGet_ID_GF_szGF_Type(known, 8, reserve);
    const GGTD_DUMMY g = mGF_Dummy2Group(reserve);
    EXPECT_EQ(g.LSIZEARJ, 4321);
    EXPECT_EQ(g.LCOUNT, 2);
    EXPECT_EQ(g.LDATEIN, dateFromYmd(2019, 3, 7));
    EXPECT_EQ(g.LDATE3, dateFromYmd(2019, 3, 8));
    EXPECT_EQ(g.LRESULT, 1);

    // The unknown archive: its form, its file in the archive folder, its two sent receipts.
    const int32_t form = addForm(17, "GTD", "GTD", {});
    const std::string unknown = "KESDT_1234_0000_20190307_002.ARJ";
    const auto folder = dir / "gtd" / "2019" / "03" / "07" / "KESDT_1234_0000_20190307_002";
    std::filesystem::create_directories(folder);
    test::writeFile(folder / unknown, "archive");
    const int32_t s1 = exd->journal().mAdd_EXDSent_Short(form, 1, 0, "", "20190307101010",
                                                         "20190307", "12340000", "FT000000000001");
    const int32_t s2 = exd->journal().mAdd_EXDSent_Short(form, 2, 0, "", "20190307101010",
                                                         "20190307", "12340000", "FT000000000002");
    const std::string member2 = "UVKESDT_1234_0000_20190308_002.txt";
    // The operator is told where the bank's archive was looked for and what was found there.
    ui.on("", "Исправленя - надо искать ARJ файл в архивной папке", BtnOk, 1);
    ui.on("", "Существует ", BtnOk, 1);
    QAR& n = scan(member2, file(member2, noticeText(unknown, 2, "Не принят"), true, false), 11);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();
    EXPECT_EQ(ui.boxes()[1].text.substr(0, 11), "Существует ");
    EXPECT_NE(ui.boxes()[1].text.find("KESDT_1234_0000_20190307_002.ARJ|"), std::string::npos)
        << ui.transcript();
    EXPECT_EQ(ui.boxes()[1].text.substr(ui.boxes()[1].text.size() - 13), "|Размер|-91|2")
        << ui.transcript();
    ASSERT_GT(n.ID_GF, 0);
    EXPECT_NE(n.ID_GF, gf);
    Queue<tqArjFileRow>* listed = rowsOf<tqArjFileRow>(n.PQARJLISTOFFILE);
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->records(), 2u);
    EXPECT_EQ((*listed)[1].OKUD.str(), "FT000000000001");
    for (int32_t id : {s1, s2}) {
        ZN_EXDSent s;
        exd->journal().mGet_EXDSent_ByID(s, id);
        EXPECT_EQ(s.ID_GF, n.ID_GF);
    }
    exd->journal().mGet_ID_GF_szGF_Type(unknown, 8, reserve);
    const GGTD_DUMMY u = mGF_Dummy2Group(reserve);
    EXPECT_EQ(u.LDATEREPORT, dateFromYmd(2019, 3, 7));
    EXPECT_EQ(u.LCOUNT, 2);
    EXPECT_EQ(u.LRESULT, 0);
    EXPECT_EQ(ui.boxes().size(), 2u);
}

// A notice whose signature fails changes no group file.
TEST_F(GtdIntake, AnUnverifiedNoticeChangesNothing) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    test::ScriptedUi ui;
    GGTD_DUMMY made;
    made.LSIZEARJ = 999;
    const std::string known = "KESDT_1234_0000_20190307_003.ARJ";
    const int32_t gf = exd->journal().mAdd_EXDGF_Group(known, 1, mGF_Group2Dummy(made), 8);
    const std::string member = "UVKESDT_1234_0000_20190308_003.txt";
    QAR& e = scan(member, noticeText(known, 1, "Принят"), 11);
    EXPECT_EQ(e.ID_GF, 0);
    EXPECT_EQ(e.FOK, -1);
    std::string reserve;
    EXPECT_EQ(exd->journal().mGet_ID_GF_szGF_Type(known, 8, reserve), gf);
    EXPECT_EQ(mGF_Dummy2Group(reserve).LSIZEARJ, 999);
}

// A member for another bank or branch, its numbers compared as texts, is shown in a box and
// ends the walk: nothing of it is read.
TEST_F(GtdIntake, AMemberForAnotherBankOrBranchIsShownAndNotRead) {
    if (!test::haveProgram("arj"))
        GTEST_SKIP() << "arj missing";
    struct Case {
        const char* member;
        int32_t type;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {"ESDT_4321_0000_20190307_001.ARJ", 10, "Отладка 16590",
         "|Рег № банка в имени файла 4321 не совпадает в устанвкой 1234"},
        // The same number written otherwise is another text.
        {"ESDT_01234_0000_20190307_001.ARJ", 10, "Отладка 16590",
         "|Рег № банка в имени файла 01234 не совпадает в устанвкой 1234"},
        {"ESDT_1234_0001_20190307_001.ARJ", 10, "Отладка",
         "|Номер филиала банка в имени файла 0001 не совпадает в устанвкой 0000"},
        {"UVKESDT_4321_0000_20190308_003.txt", 11, "Отладка",
         "|Рег № банка в имени файла 4321 не совпадает в устанвкой 1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        test::ScriptedUi ui;
        ui.on(c.caption, std::string("Архивный файл \"") + c.member + "\" не для вас" + c.text,
              BtnOk, 1);
        QAR& e = scan(c.member, file(c.member, "x", true, false), c.type);
        EXPECT_EQ(e.FOK, -1);
        EXPECT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(e.ARJPTR, nullptr);
        EXPECT_EQ(log().find("Файл разархивирован: " + std::string(c.member)), std::string::npos);
    }
}

TEST_F(GtdIntake, FoldersOfTheCurrencyControlSoftware) {
    const int32_t day = dateFromYmd(2019, 3, 7);
    struct Case {
        int32_t type;
        GtdFolder kind;
        const char* path;
    };
    const Case cases[] = {
        {1, GtdFolder::DT, "IZ_FTS\\406FZ\\DT\\2019\\03\\07\\"},
        {1, GtdFolder::KESDT, "B_FTS\\406FZ\\KESDT\\2019\\03\\07\\"},
        {1, GtdFolder::UVKESDT, "IZ_FTS\\406FZ\\UVKESDT\\2019\\03\\07\\"},
        {2, GtdFolder::DT, "2ESBezKA\\"},
        {2, GtdFolder::FDT_KA, "4KvitSKA\\"},
        {2, GtdFolder::ESDT, "1ArcESBezKA\\"},
        {0, GtdFolder::DT, "2019\\03\\07\\"},
    };
    for (const Case& c : cases) {
        exd->moduleSettings.set(customs_keys::lTypePOVK, std::to_string(c.type));
        EXPECT_EQ(mFTS_GetPath(*exd, c.kind, day), c.path) << c.type;
    }
    // A key without its closing separator still gets the day as folders of its own.
    exd->mPutIniValue("TBSVK_DT_SubPath", "DT");
    exd->moduleSettings.set(customs_keys::lTypePOVK, "1");
    EXPECT_EQ(mFTS_GetPath_DT(*exd, day), "DT\\2019\\03\\07\\");
}

} // namespace
} // namespace tq
