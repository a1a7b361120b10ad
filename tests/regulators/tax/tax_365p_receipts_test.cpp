// The 365-P receipts, notices and registration confirmations as the workstation reads them,
// the notice and receipt texts written in CP866 by iconv and converted back as the intake does.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "regulators/tax/tax_365p_receipts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax;

// A text as the tax service sends it: written in CP866 by iconv, read back into CP1251.
std::string fromDos(const char8_t* utf8) {
    // The bytes come from iconv rather than from the program's own tables, so an error in
    // cp866ToCp1251 cannot cancel itself out.
    auto r = test::run({"iconv", "-f", "UTF-8", "-t", "CP866"}, test::utf8(utf8));
    EXPECT_EQ(r.exitCode, 0);
    return cp866ToCp1251(r.out);
}

TEST(Receipts365, ReceiptCodesDatesAndSummaries) {
    G365P_KWT k;
    m365P_Buff2gKWT(fromDos(u8"PB1_F.TXT###x\r\n01\r\n@@@\r\n2019-03-01@@@\r\n10:15:00@@@\r\n==="),
                    k);
    EXPECT_EQ(k.SZFN.view(), "PB1_F.TXT");
    EXPECT_EQ(k.LCOUNT, 1);
    EXPECT_EQ(k.GCODE[0].SZDESCR.view(), "архив получен ТУ БР");
    EXPECT_EQ(k.FOK, 1);
    EXPECT_EQ(k.SZDESCR.view(), "01: архив получен ТУ БР");
    EXPECT_EQ(k.LDATE, dateFromYmd(2019, 3, 1));
    EXPECT_EQ(k.LTIME, clockFromHms(10, 15, 0));

    // The same k is filled again, so the old positive flag must be overwritten. Each code is
    // followed by ", ", the last one too, because the summary covers both errors.
    m365P_Buff2gKWT(fromDos(u8"F\r\n11;Ошибка в имени\r\n12;Неверная дата@@@\r\n2019-03-01"), k);
    EXPECT_EQ(k.FOK, 0);
    EXPECT_EQ(k.SZDESCR.view(), "11:Ошибка в имени, 12:Неверная дата, ");
    EXPECT_EQ(k.SZDATE.view(), "2019-03-01");

    // Code 10 counts as positive just like 01, even with nothing after its semicolon.
    m365P_Buff2gKWT("F\r\n10;\r\n", k);
    EXPECT_EQ(k.GCODE[0].SZCODE.view(), "10");
    EXPECT_EQ(k.FOK, 1);

    std::string many = "F\r\n";
    // The codes run from 30 to 39 four times over. Row 31 therefore holds "31", which shows that
    // rows keep their order and repeated codes are all counted.
    for (int i = 0; i < 40; ++i)
        many += "3" + std::to_string(i % 10) + ";x\r\n";
    m365P_Buff2gKWT(many, k);
    EXPECT_EQ(k.LCOUNT, 40);
    EXPECT_EQ(k.GCODE[31].SZCODE.view(), "31");
}

TEST(Receipts365, NoticeAndRegistration) {
    tq365pIzv n;
    m365P_Buff2gIZV(fromDos(u8"AFN_F.ARJ\r\n01@@@\r\n2019-03-01\r\n10:15:00"), n);
    EXPECT_EQ(n.SZCODE.view(), "01");
    EXPECT_EQ(n.SZDESCR.view(), "принято");
    EXPECT_EQ(n.LDATE, dateFromYmd(2019, 3, 1));
    // An explanation in the file is taken as it stands, whereas the bare "01" above got its text
    // "принято" from the reader.
    m365P_Buff2gIZV("AFN_F.ARJ\r\n05;Ошибка расшифрования\r\n", n);
    EXPECT_EQ(n.SZCODE.view(), "05");
    EXPECT_EQ(n.SZDESCR.view(), "Ошибка расшифрования");
    // This notice has no date line, and n still held 1 March from the previous read, so zero means
    // the old date was cleared.
    EXPECT_EQ(n.LDATE, 0);

    G365P_ZAYAVKA z;
    // The entities in the bank's name must come back as plain quotes, and the mailbox is read from
    // an attribute while the other values are element texts.
    m365P_XML2gZAYAVKA("<Подтверждение><Заявка><НомерРегистрацииМГТУ>77/1</НомерРегистрацииМГТУ>"
                       "<ДатаРегистрации>01.02.2019</ДатаРегистрации></Заявка><Банк>"
                       "<Наименование>Банк &quot;Тест&quot;</Наименование></Банк>"
                       "<АСЭВ ПочтовыйЯщик=\"box1\"/></Подтверждение>",
                       z);
    EXPECT_EQ(z.GCLAIM.SZDR.view(), "01.02.2019");
    EXPECT_EQ(z.LDATE, dateFromYmd(2019, 2, 1));
    EXPECT_EQ(z.GBANK.SZNAME.view(), "Банк \"Тест\"");
    EXPECT_EQ(z.GASEV.SZBOX.view(), "box1");
    EXPECT_TRUE(mGetOKUD365("not a tax name").empty());
}

} // namespace
} // namespace tq
