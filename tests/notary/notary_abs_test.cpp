// The import from the core banking system: the VIN check, the property arrays, the
// notifications built from open and closed contracts, the check pass against the folders,
// and the core system's procedure name refused unless it is an identifier.
#include "notary/notarius.h"
#include "platform/clock.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tq {
namespace {

TEST(NotaryAbs, TheVinCheckNamesEveryBadCharacterAndTheLength) {
    struct Case {
        const char* vin;
        bool ok;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"ABCDEFGH123456789", true, {}},
        {"ABCDEFGH1234O6789", false, {"VIN: \"ABCDEFGH1234O6789\" недопустимый символ \"O\" позиция 13"}},
        {"ABCDEFGH1234", false, {"VIN д.б. длиной 17 или 11 символов, у \"ABCDEFGH1234\" длина 12"}},
        {"ABCDEFGHI12", true, {}},
        {"abQDEFGH123456789", false,
         {"VIN: \"abQDEFGH123456789\" недопустимый символ \"a\" позиция 1",
          "VIN: \"abQDEFGH123456789\" недопустимый символ \"b\" позиция 2",
          "VIN: \"abQDEFGH123456789\" недопустимый символ \"Q\" позиция 3"}},
    };
    for (const Case& c : cases) {
        test::ScriptedUi ui;
        ui.allowAll();
        EXPECT_EQ(cNotarius::mCheckVIN(c.vin), c.ok) << c.vin;
        std::vector<std::string> said;
        for (const auto& b : ui.boxes())
            said.push_back(b.text);
        EXPECT_EQ(said, c.messages) << c.vin;
    }
}

TEST(NotaryAbs, ArrayCellsBecomePropertyRowsInRowOrder) {
    test::ScriptedUi ui;
    auto cell = [](int row, int col, const char* v) {
        tqABSArrCell c;
        c.INDEX_ROW = row;
        c.INDEX_COLUMN = col;
        c.FIELD_STRING = v;
        return c;
    };
    Queue<tqABSArrCell> cells;
    cells.add(cell(0, 0, "XTA21099043456789"));
    cells.add(cell(0, 2, "ВАЗ 21099"));
    cells.add(cell(1, 0, "ID-7"));
    cells.add(cell(1, 1, "Станок"));
    cells.add(cell(1, 2, "   "));
    Queue<tqABSProperty> rows;
    EXPECT_EQ(cNotarius::mABS_Arr_2_ListProperty(cells, rows), 0);
    ASSERT_EQ(rows.records(), 2u);
    EXPECT_EQ(rows[1].LTYPE, 1);
    EXPECT_EQ(rows[1].SZTYPE.str(), "Тр. средство");
    EXPECT_EQ(rows[1].SZID.str(), "XTA21099043456789");
    EXPECT_EQ(rows[2].LTYPE, 2);
    EXPECT_EQ(rows[2].SZDESC.str(), "Станок");

    Queue<tqABSArrCell> late;
    late.add(cell(1, 0, "X"));
    ui.on("Имущество из АБС",
          "Строки имущества договора пришли из АБС не по порядку: имущество не прочитано."
          "||Подробности: Строка 2 не найдена (mABS_Arr_2_ListProperty)",
          BtnOk);
    EXPECT_EQ(cNotarius::mABS_Arr_2_ListProperty(late, rows), -1);
    EXPECT_TRUE(rows.empty());
}

struct AbsFixture {
    test::ScriptedUi ui;
    test::TempDir dir;
    cNotarius n;
    explicit AbsFixture(const std::string& extra = "NotariusSample=1\r\n") {
        n.INIFILE = dir.str() + "/ZN_Notarius.ini";
        for (const char* f : {"in", "out", "arh"})
            std::filesystem::create_directories(dir / f);
        test::writeFile(n.INIFILE.str(), "[Notarius]\r\nNotariusPathIn=" + dir.str() + "/in/\r\n"
                                         "NotariusPathOut=" + dir.str() + "/out/\r\n"
                                         "NotariusPathArh=" + dir.str() + "/arh/\r\n"
                                         "Pledgee_RO_NameFull=АО Банк\r\nNAA_Skip=1\r\n" + extra);
        n.mInit();
    }
};

// The sample contract (a test installation's stand-in for the core system) becomes a marked
// FormUZ1 notification; once its file is in the archive the check pass leaves it out and logs
// where it is.
TEST(NotaryAbs, AnOpenContractBecomesAMarkedNotificationUntilItsFileExists) {
    AbsFixture f;
    Queue<tqABSContract> list;
    ASSERT_EQ(f.n.mLoadOpenContracts(list), 1);
    f.n.mBuildOpenNotary(list[1]);
    const tqABSContract& r = list[1];
    EXPECT_EQ(r.M.str(), "*") << r.SZERR.str();
    const gFormUZ1& uz = r.GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1;
    ASSERT_EQ(uz.PQPERSONALPROPERTY->records(), 1u);
    EXPECT_EQ((*uz.PQPERSONALPROPERTY)[1].LTYPE, 2);
    EXPECT_EQ((*uz.PQPERSONALPROPERTY)[1].GVEHICLEPROPERTY.SZVIN.str(), "XTA219070L0000001");
    const tqParty& p = (*uz.PQPLEDGOR)[1];
    EXPECT_EQ(p.LTYPE, 2);
    EXPECT_EQ(p.GPRIVATEPERSON.GNAME.SZLAST.str(), "Иванов");
    EXPECT_EQ(p.GPRIVATEPERSON.SZBIRTHDATE.str(), "1980-05-20");
    EXPECT_EQ(p.GPRIVATEPERSON.GPERSONADDRESS.GADDRESSRF.SZREGISTRATION.str(), "true");
    EXPECT_EQ(uz.GPLEDGECONTRACT.SZDATE.str(), "2026-01-15");
    EXPECT_EQ((*uz.PQPLEDGEE)[1].SZNAME.str(), "АО Банк");
    EXPECT_EQ(r.SZFN.str(), cNotarius::mMakeFileName(r.GNOTARY));

    Queue<tqABSLog> log;
    EXPECT_EQ(f.n.mCheckABSList(list, log), 1);
    EXPECT_TRUE(log.empty());

    f.n.SZPATHSAVE = f.dir.str() + "/arh/";
    ASSERT_EQ(f.n.mNotary2XML(list[1].GNOTARY), 1) << f.ui.transcript();
    EXPECT_EQ(f.n.mCheckABSList(list, log), 0);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(log.records(), 1u);
    EXPECT_NE(log[1].SZSTR.str().find(" уже есть в архиве: "), std::string::npos) << log[1].SZSTR.str();
}

// Rows the notification cannot go out for stay in the list unmarked with their reason, and
// the check pass neither marks nor counts them again.
TEST(NotaryAbs, ContractsWithMissingDataStayUnmarkedWithTheirReason) {
    AbsFixture f;
    Queue<tqABSContract> list;
    f.n.mLoadOpenContracts(list);
    tqABSContract noRegion = list[1];
    noRegion.ADCODE = "";
    tqABSContract foreign = list[1];
    foreign.IS_REZIDENT = 0;
    foreign.NUM_CONTRACT = "ЗЛ-2";
    tqABSContract shortVin = list[1];
    shortVin.IDZ = "XTA2190";
    shortVin.NUM_CONTRACT = "ЗЛ-3";
    list.free();
    list.add(noRegion);
    list.add(foreign);
    list.add(shortVin);
    f.ui.on("Ошибка", "Не заполнено поле Код Региона (Поле Индекс в адресе)", BtnOk);
    f.ui.on("Ошибка", "Нерезидент", BtnOk);
    for (tqABSContract& r : list)
        f.n.mBuildOpenNotary(r);
    Queue<tqABSLog> log;
    EXPECT_EQ(f.n.mCheckABSList(list, log), 0) << f.ui.transcript();
    ASSERT_EQ(list.records(), 3u);
    EXPECT_EQ(list[1].M.str(), "");
    EXPECT_EQ(list[1].SZERR.str(), "Не заполнено поле Код Региона (Поле Индекс в адресе)");
    EXPECT_EQ(list[2].M.str(), "");
    EXPECT_EQ(list[2].SZERR.str(), "Залогожатель - Нерезидент. Заглущка");
    EXPECT_EQ(list[3].M.str(), "");
    EXPECT_EQ(list[3].SZERR.str(), "VIN авто должен содержать 17 символов");

    // A vehicle pledge whose notification lost its property list is named in words and left.
    list.free();
    f.n.mLoadOpenContracts(list);
    f.n.mBuildOpenNotary(list[1]);
    list[1].GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA.GFORMUZ1.PQPERSONALPROPERTY.reset();
    list[1].TYPE_ZALOG = 1;
    f.ui.on("", "нет списка имущества", BtnOk);
    f.n.mCheckABSList(list, log);
    ASSERT_FALSE(f.ui.boxes().empty());
    EXPECT_EQ(f.ui.boxes().back().text, "Договор " + list[1].NUM_CONTRACT.str() +
                                            ": в уведомлении о залоге транспортного средства нет "
                                            "списка имущества||Подробности: Bad pointer pqPersonalProperty");
}

// A closed contract gives the FormUP1 notification of the pledge's end.
TEST(NotaryAbs, AClosedContractBecomesTheNotificationOfThePledgesEnd) {
    AbsFixture f;
    tqABSContractClosed c;
    c.UVN = "2026-001-000777-123";
    c.SHORT_NAME = "  Иванов И.И. ";
    c.NUM_CONTRACT = " ЗЛ-0001 ";
    f.n.mBuildClosedNotary(c);
    EXPECT_EQ(c.M.str(), "*");
    const gNotificationData& d = c.GNOTARY.GPLEDGENOTIFICATIONTONOTARY.GNOTIFICATIONDATA;
    EXPECT_EQ(d.LTYPE, 2);
    EXPECT_EQ(d.GFORMUP1.SZCREATIONREFERENCENUMBER.str(), "2026-001-000777-123");
    EXPECT_EQ(d.GFORMUP1.SZCLIENT.str(), "Иванов И.И.");
    EXPECT_EQ(d.GFORMUP1.SZCONTRACT.str(), "ЗЛ-0001");
    EXPECT_FALSE(c.SZFN.empty());
}

// The core system's procedure is named by a setting: a name that is not an identifier never
// reaches the data source, and nothing is loaded, stored or made there.
TEST(NotaryAbs, AProcedureNameThatIsNoIdentifierIsRefused) {
    AbsFixture f("NotariusSP=ZN_spNotarius; drop table Contracts\r\n");
    f.ui.on("", "NotariusSP", BtnOk, 3);
    Queue<tqABSContract> list;
    EXPECT_EQ(f.n.mLoadOpenContracts(list), 0);
    gNotary cert;
    cert.LTYPE = 2;
    cert.GREGISTRATIONCERTIFICATE.GREGISTRATIONCERTIFICATEDATA.GNOTIFICATIONDATA.LTYPE = 2;
    EXPECT_EQ(f.n.mSaveRegistrationToABS("ЗЛ-1", cert), -1);
    gNotary doc = f.n.mNewNotary(1);
    cNotarius::mFillSampleNotary(doc);
    tqFeeEntry fee;
    EXPECT_EQ(f.n.mExport2ABS(doc, today(), false, fee), -1);
    EXPECT_EQ(f.ui.boxes().size(), 3u) << f.ui.transcript();
    // Only a notification of the bank makes a fee entry.
    f.ui.on("Выгрузка в АБС", "В распоряжении перчатется только сообщения от Банка", BtnOk);
    EXPECT_EQ(f.n.mExport2ABS(cert, today(), false, fee), -1);
    EXPECT_EQ(f.ui.boxes().size(), 4u) << f.ui.transcript();
}

// Tab "АБС" shows each open contract with its pledged property's description in the column
// of its kind.
TEST(NotaryAbs, TheContractsOfTabAbsCarryTheirPropertyByKind) {
    AbsFixture f;
    Queue<tqABSPledge> l;
    ASSERT_EQ(f.n.mLoadABSPledges(l), 1);
    EXPECT_EQ(l[1].NUM_CONTRACT.str(), "ЗЛ-0001");
    EXPECT_EQ(l[1].SZIDZ.str(), "XTA219070L0000001");
    EXPECT_NE(l[1].SZZDESC_AUTO.str().find("LADA"), std::string::npos);
    EXPECT_TRUE(l[1].SZZDESC_OTHER.empty());
    EXPECT_TRUE(l[1].SZUVN.empty());
}

} // namespace
} // namespace tq
