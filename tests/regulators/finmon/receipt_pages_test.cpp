// The receipt report's pages of the regulators' form types, each over a receipt entry as the
// intake fills it: the customs' receipt and message on guarantees, the tax service's answer to
// an account query, an account message's receipt and the territorial office's notice on a
// 349-P archive print the lines of their own sections.
#include "exchange/core/exd_journal.h"
#include "exchange/engine/intake/exd_intake.h"
#include "regulators/form_tabs_fixture.h"

#include <variant>

namespace tq {
namespace {

// Reduces a receipt's pages to plain text, so that a test can look for a line without knowing its
// page or its place there.
struct ReceiptPages : test::FormTabsTest {
    // The lines the pages of one entry show.
    std::string printed(const QKVT& e) {
        ExdReceiptLists lists;
        ExdIntake intake(*exd, lists);
        Queue<QKVT> q;
        // Queue counts from 1, so the entry just added is q[1]. The print mark goes on the queued
        // element because e is const.
        q.add(e);
        q[1].FTOPRINT = 1;
        // Only text items are collected, each ended by a line break; other kinds of report items
        // on a page are passed over.
        std::string out;
        for (const report::Page& p : intake.mReportKVT_Pages(q, 1).pages)
            for (const report::Item& it : p.items)
                if (auto* t = std::get_if<report::Text>(&it))
                    out += t->text + "\n";
        return out;
    }
};

TEST_F(ReceiptPages, EachTypePrintsItsSections) {
    ui.allowAll();
    // The request as it was sent: one "key:value" pair a line between the "@@@" and "===" lines.
    // The bank's code and its name stand on two lines here, but the page is expected to join them
    // after "Банк: ".
    const std::string fns211Request = "@@@\r\nФИОНП:Иванов Иван Иванович\r\nНомСч:12345678\r\n"
                                      "КодОКСМ:276\r\nКОДИБ:DEUTDEFF\r\nНаимИБ:Deutsche Bank\r\n"
                                      "===\r\n";
    struct Case {
        const char* what;
        // The type alone does not choose the layout: both guarantee cases have type 27, and only
        // typeRec, 1 or 2, tells the receipt from the message.
        int32_t type, subType, typeRec;
        // Goes into the journal's sent record, not into the entry, so a page can show it only by
        // way of ID_SENT.
        std::string sentText;
        std::function<void(QKVT&)> fill;
        // Substrings that must occur somewhere in the text; their order and their number are not
        // checked.
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"guarantee receipt", 27, 0, 1, "",
         [](QKVT& e) {
             // Dates are stored as digits and printed in day-first form: 20240305 becomes
             // 05.03.2024, and 20240305101500 becomes 05.03.2024 10:15:00.
             e.SZDTMO = "20240305";
             e.SZDTMF = "20240305101500";
             e.SZDTMR = "20240305111600";
             // The receipt takes its result, file and transport file from SZRESULTAT2, SZFILE2 and
             // SZKVT5; the message in the next case takes them from SZRESULTAT1, SZFILE1 and
             // SZKVT4.
             e.SZRESULTAT2 = "Принято";
             e.SZFILE2 = "KVIT_1.xml";
             e.SZAFN = "BG_001.xml";
             e.SZKVT5 = "FTCBG_0001.arj";
             e.SZBUFF1 = "текст первой";
         },
         {"Квитанция таможенного органа", "Дата: 05.03.2024",
          "Время формирования: 05.03.2024 10:15:00", "Время получения: 05.03.2024 11:16:00",
          "Результат проверки: Принято", "Квитанция: KVIT_1.xml", "Архивный файл: BG_001.xml",
          "Транспортный файл: FTCBG_0001.arj", "Исполнитель:"}},
        {"guarantee message", 27, 0, 2, "",
         [](QKVT& e) {
             e.SZDTMO = "20240305";
             e.SZDTMF = "20240305101500";
             e.SZDTMR = "20240305111600";
             e.SZRESULTAT1 = "Подпись верна";
             e.SZFILE1 = "ES_1.xml";
             e.SZAFN = "BG_001.xml";
             e.SZKVT4 = "FTCBG_0002.arj";
             // The page has two "Результат проверки" lines, one from SZRESULTAT1 and one from
             // here. The two values differ, so neither line can satisfy the check meant for the
             // other.
             e.SZCHECKSIGN = "Верна";
             e.SZSIGNEDBY = "Таможня";
             e.SZFILESIGN = "ES_1.sig";
         },
         {"Электронное сообщение таможенного органа", "Дата: 05.03.2024",
          "Время формирования: 05.03.2024 10:15:00", "Время получения: 05.03.2024 11:16:00",
          "Результат проверки: Подпись верна", "Файл с ЭС: ES_1.xml", "Архивный файл: BG_001.xml",
          "Транспортный файл: FTCBG_0002.arj", "УКЭП", "Результат проверки: Верна",
          "Подписано: Таможня", "Файл с УКЭП: ES_1.sig"}},
        {"account-query answer", 20, 0, 0, "",
         [&](QKVT& e) {
             // The resident, account, country and bank expected below all come from this buffer,
             // not from the receipt text in SZBUFF1.
             e.SZBUFF3 = fns211Request;
             e.SZBUFF1 = "квитанция";
         },
         {"Отчет об отправке ОЭС", "Резидент: Иванов Иван Иванович", "Счет: 12345678",
          "Код страны: 276", "Банк: DEUTDEFF Deutsche Bank", "Исполнитель:"}},
        {"account message", 6, 1, 0, "ООО Ромашка|40702810900000012345|||",
         [](QKVT& e) {
             // Names the one file whose line is printed out of the two that SZBUFF1 lists.
             e.SZFILE3 = "SBC01_0001.txt";
             e.SZBUFF1 = "SBC01_0001.txt\r\nSBC01_0002.txt\r\n";
         },
         {"Отчет об отправке ОЭС", "ФНС", "Счет: 40702.810.9.000000.12345",
          "Название: ООО Ромашка", "Операция: Открытие (первичное сообщение)"}},
        {"349-P archive notice", 26, 2, 0, "",
         [](QKVT& e) {
             e.SZDTMO = "20240305";
             e.SZDTMF = "20240305101500";
             e.SZDTMR = "20240305111600";
             e.SZRESULTAT1 = "Принят";
             e.SZFILE1 = "UVARHKRFM_044525000_20240305.xml";
             // The bank's own archive, which the notice answers; SZFILE1 is the notice itself and
             // SZFILE2 the receipt sent with it.
             e.SZFNTR = "ARHKRFM_0001.arj";
             e.SZFILE2 = "KVIT_KO.xml";
             e.SZBUFF1 = "уведомление";
         },
         {"Уведомление ТУ на архивный файл КО (349-П)", "Сформирован: 05.03.2024 10:15:00",
          "Получен: 05.03.2024 11:16:00", "Результат обработки: Принят",
          "Уведомление ТУ: UVARHKRFM_044525000_20240305.xml", "на архив КО: ARHKRFM_0001.arj",
          "с квитанцией КО: KVIT_KO.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one journal, so each adds its own form and sent record and reaches them
        // by the ids returned.
        const int32_t form = addForm(c.type, "F", "1", {}, "Форма");
        const int32_t id = exd->journal().mAdd_EXDSent(form, 1, "SBC01_0001.txt", "", 0, "Петров",
                                                       "20240305101500", "20240305", "1234", "O");
        // For the account message this text holds the holder and the account, parted by bars. The
        // page splits the 20 digits into groups of 5, 3, 1, 6 and 5: 40702810900000012345 becomes
        // 40702.810.9.000000.12345.
        exd->journal().mUpdate_EXDSent_Str(id, "", 0, c.sentText, "", "", "", "SBC01_0001.txt",
                                           "");
        QKVT e;
        e.ID_SENT = id;
        e.LTYPE = c.type;
        e.LSUBTYPE = c.subType;
        e.LTYPEREC = c.typeRec;
        // Runs after the common fields are set, so a case could still override them.
        c.fill(e);
        const std::string text = printed(e);
        // A missing line does not end the loop, so one run reports them all; both texts are
        // converted from code page 1251 to be readable in the output.
        for (const std::string& w : c.want)
            EXPECT_NE(text.find(w), std::string::npos) << cp1251ToUtf8(w) << "\n"
                                                       << cp1251ToUtf8(text);
        if (c.type == 6) { // of the files the receipt lists, only the printed one's line
            EXPECT_EQ(text.find("SBC01_0002.txt"), std::string::npos) << cp1251ToUtf8(text);
        }
    }
}

} // namespace
} // namespace tq
