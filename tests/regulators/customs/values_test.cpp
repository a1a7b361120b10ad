// The fixed code tables of the customs exchanges, row by row: the check-result codes of a
// 390-P message and the statuses of a 390-P line by its notice and receipt. A wrong text names
// its code and both texts.
#include "exchange/core/exd_receipt_queues.h"
#include "platform/codepage.h"
#include "regulators/customs/fts390/fts390_filing.h"
#include "regulators/customs/fts390/fts390_handler.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;

std::string customsU8(std::string_view s) {
    return cp1251ToUtf8(s);
}

TEST(CustomsValues, The390PCheckResultCodesReadAsListed) {
    static const std::pair<const char*, const char*> kCodes[] = {
        {"01", "Положительный результат проверки"},
        {"02", "Наименование файла не уникально"},
        {"03", "Отрицательный результат проверки КА"},
        {"04", "Структура наименования файла, электронного сообщения не соответствует "
               "установленным требованиям"},
        {"05", "Отрицательный результат разархивирования файла"},
        {"06", "Код учреждения Банка России, указанный в наименовании файла, отсутствует в "
               "перечне кодов учреждений Банка России, осуществляющих обмен сообщениями по "
               "Положению № 390-П"},
        {"07", "Банк (филиал банка) исключен из состава участников обмена электронными "
               "документами (сообщениями), согласно Справочнику БИК России;"},
        {"08", "Отсутствует возможность обмена сообщениями с банком (филиалом банка), "
               "подразделением Банка России, учреждением Банка России вследствие действия "
               "обстоятельств непреодолимой силы"},
        {"09", "Отсутствует возможность обмена сообщениями с банком (филиалом банка), "
               "учреждением Банка России, подразделением Банка России вследствие возникновения "
               "технических неисправностей"},
        {"11", "Отрицательный результат расшифрования зашифрованного файла"},
        {"12", "Дата в имени архивного файла не соответствует текущей"},
        {"13", "Формат электронного сообщения не соответствуют установленным требованиям"},
        {"21", "Электронный документ ошибочно направлен таможенным органом не в тот банк "
               "(филиал банка), подразделение Банка России"},
        {"22", "В банке (филиале банка), подразделении Банка России отсутствует номер счета, "
               "указанный в электронном документе, сформированном таможенным органом"},
        {"23", "Наименование клиента не соответствует номеру счета клиента, указанному в "
               "электронном документе, сформированном таможенным органом"},
        {"24", "В банке (филиале банка), подразделении Банка России отсутствует клиент с "
               "указанным ИНН/КПП"},
        {"31", "В других случаях"},
    };
    cEXD_FTS390p h;
    for (const auto& [code, want] : kCodes) {
        std::string text = "прежний";
        EXPECT_EQ(h.mRezProverkiText(code, text), 0);
        EXPECT_EQ(text, want) << "code " << code << ": " << customsU8(text) << " / "
                              << customsU8(want);
    }
    // Codes 10, 14 to 20 and 25 to 30 are not in the table: the buffer stays as it was.
    for (const char* other : {"10", "14", "15", "16", "17", "18", "19", "20", "25", "26", "27",
                              "28", "29", "30", "00", "32", "", "1"}) {
        std::string text = "прежний";
        h.mRezProverkiText(other, text);
        EXPECT_EQ(text, "прежний") << "code \"" << other << "\"";
    }
}

// The line of a bank message: its status text and the styles of its three column groups by
// the territorial office's notice (FOK1) and customs' receipt (FOK2).
TEST(CustomsValues, The390PLineStatusesReadAsListed) {
    struct Row {
        int32_t fok1, fok2;
        const char* status;
        int32_t s1, s5, s7;
    };
    static const Row kRows[] = {
        {0, -1, "ФТС отказ (нет квитанции от ТУ)", 3, 1, 3},
        {0, 1, "Нет квитанции от ТУ", 2, 0, 1},
        {1, -1, "ФТС отказ", 3, 1, 3},
        {1, 0, "Ожидает извещ. от ФТС", 2, 1, 0},
        {1, 1, "Выполнено", 1, 1, 1},
        {-1, 0, "Ошибка от ТУ", 3, 3, 0},
    };
    for (const Row& r : kRows) {
        QKVT e;
        e.FOK1 = r.fok1;
        e.FOK2 = r.fok2;
        fts390LineStatus(e);
        const std::string pair = std::to_string(r.fok1) + "|" + std::to_string(r.fok2);
        EXPECT_EQ(e.SZSTATUS.str(), r.status) << pair << ": " << customsU8(e.SZSTATUS.str())
                                              << " / " << customsU8(r.status);
        EXPECT_EQ(e.LSTYLE01, r.s1) << pair;
        EXPECT_EQ(e.LSTYLE04, r.s1) << pair;
        EXPECT_EQ(e.LSTYLE05, r.s5) << pair;
        EXPECT_EQ(e.LSTYLE06, r.s5) << pair;
        EXPECT_EQ(e.LSTYLE07, r.s7) << pair;
        EXPECT_EQ(e.LSTYLE08, r.s7) << pair;
    }
    // No answers yet: "????" and the styles as they were; a refused notice with customs'
    // answer keeps the whole line.
    QKVT none;
    none.FOK1 = none.FOK2 = 0;
    none.LSTYLE01 = 7;
    fts390LineStatus(none);
    EXPECT_EQ(none.SZSTATUS.str(), "????");
    EXPECT_EQ(none.LSTYLE01, 7);
    for (int32_t fok2 : {-1, 1}) {
        QKVT kept;
        kept.FOK1 = -1;
        kept.FOK2 = fok2;
        kept.SZSTATUS = "прежний";
        kept.LSTYLE01 = kept.LSTYLE05 = kept.LSTYLE07 = 7;
        fts390LineStatus(kept);
        EXPECT_EQ(kept.SZSTATUS.str(), "прежний") << fok2;
        EXPECT_EQ(kept.LSTYLE01 + kept.LSTYLE05 + kept.LSTYLE07, 21) << fok2;
    }
}

} // namespace
} // namespace tq
