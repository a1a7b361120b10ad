// The 407-P message window's model over real folders: the tree with its checks (a missing
// attachment, a size that differs, the statement's first line, the client type of a
// beneficiary's file), folders without exactly one message file left out, a folder sending
// attachments again; "Дальше" on an attachment line sending the whole message through the
// transport run, whose journaled order text reads back; the printed order.
#include "support/refused_journal.h"
#include "f407p_form_fixture.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using modules::finmon::cF407PFormModel;
using modules::finmon::tqF407PRow;
using test::F407PForm;
using test::inc;
using test::kId;
using test::kKey;

TEST_F(F407PForm, TreeChecksEveryAttachmentAgainstItsFile) {
    message(folder1);
    // Two message files: the folder is left out.
    message("DIFM_044525000_20240116_02_000");
    file("DIFM_044525000_20240116_02_000",
         "DI_" + std::string(26, 'Z') + "_" + kKey.substr(27) + ".xml", "<Файл/>");
    // Attachments sent again: no message file belongs there.
    const std::string again = "DIFM_044525000_20240116_03_201";
    file(again, diName, "<Файл/>");
    file(again, inc("09", "001", "xml"), "<Файл/>");

    test::ScriptedUi ui;
    ui.on("", "но не найден!", BtnOk);
    ui.on("Проверка ИдФайл", "", BtnOk);
    ui.on("Внимание!", "ТипКлиент", BtnOk);
    ui.on("", "быть не должно!", BtnOk);
    cF407PFormModel m(*exd, id, date);
    ASSERT_TRUE(m.load());
    std::vector<std::string> captions;
    for (const auto& b : ui.boxes())
        captions.push_back(b.caption);
    ASSERT_EQ(ui.boxes().size(), 4u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find(inc("04", "001", "txt")), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].caption, "Проверка ИдФайл");
    EXPECT_NE(ui.boxes()[1].text.find(inc("12", "003", "pdf")), std::string::npos);
    EXPECT_EQ(ui.boxes()[2].caption, "Внимание!");
    EXPECT_NE(ui.boxes()[3].text.find(diName), std::string::npos);
    EXPECT_TRUE(traced(m, "Файл DI_*.xml должен быть один по маске|"));
    EXPECT_TRUE(traced(m, "|Найдено:2"));

    // Folder 01 with its message and four attachments, folder 03 with its one file.
    ASSERT_EQ(m.rows.records(), 8u) << testing::PrintToString(m.listing());
    EXPECT_EQ(row(m, "DIFM_044525000_20240116_02_000"), nullptr);
    const tqF407PRow* msg = row(m, diName);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->LLEVEL, 2);
    EXPECT_EQ(msg->SZOKUD.str(), "D" + kId);
    EXPECT_EQ(msg->SZDTMO.str(), "20240116");
    EXPECT_EQ(msg->SZRNKO.str(), "1234");
    EXPECT_EQ(msg->SZDESC.str(), "Ромашка");
    EXPECT_EQ(msg->DI.SZDIFM.str(), folder1);
    EXPECT_EQ(msg->DI.LINCCOUNT, 4);
    struct Case {
        std::string name;
        int32_t line, size, date, time;
    } cases[] = {
        {inc("04", "001", "txt"), 3, 3, 3, 3},
        {inc("01", "002", "pdf"), 3, 5, 3, 3}, // only the size cell differs
        {inc("12", "003", "pdf"), 5, 5, 5, 5}, // not on disk
        {inc("91", "004", "xml"), 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tqF407PRow* r = row(m, c.name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->LLEVEL, 3);
        EXPECT_EQ(r->LSTYLE01, c.line);
        EXPECT_EQ(r->LSTYLE04, c.size);
        EXPECT_EQ(r->LSTYLE02, c.date);
        EXPECT_EQ(r->LSTYLE03, c.time);
        EXPECT_EQ(r->SZOKUD.str(), "I" + kId + c.name.substr(52, 3));
        EXPECT_EQ(r->SZDTMF.str(), "20240116101500");
    }
    const tqF407PRow* resent = row(m, inc("09", "001", "xml"));
    ASSERT_NE(resent, nullptr);
    EXPECT_EQ(resent->LLEVEL, 2);
    EXPECT_EQ(resent->FXML, 1);
    EXPECT_EQ(resent->SZDESC.str(), "досье клиента");
    EXPECT_EQ(m.lineMenu(m.rows.records()), "Просмотр TXT|Просмотр XML|-|Печать текущей");
    EXPECT_EQ(m.lineMenu(2), "~Просмотр TXT|Просмотр XML|-|~Печать текущей");
    EXPECT_EQ(m.lineMenu(1), "");
}

TEST_F(F407PForm, StatementWithAnotherNameWarnsAndOneWithoutTheLinePasses) {
    struct Case {
        std::string first;
        std::size_t boxes;
    } cases[] = {{"ИдФайл:" + inc("04", "009", "txt"), 1}, {"Выписка по счету", 0}};
    for (const Case& c : cases) {
        sfs::remove_all(dir / "req");
        const std::string again = "DIFM_044525000_20240116_04_201";
        file(again, inc("04", "001", "txt"), cp1251ToCp866(c.first) + "\r\n1\r\n");
        test::ScriptedUi ui;
        ui.on("", "Первая строка в TXT", BtnOk);
        cF407PFormModel m(*exd, id, date);
        ASSERT_TRUE(m.load());
        EXPECT_EQ(ui.boxes().size(), c.boxes) << ui.transcript();
        EXPECT_EQ(m.rows.records(), 2u);
    }
}

TEST_F(F407PForm, NextOnAnAttachmentSendsTheWholeMessage) {
    message(folder1);
    test::writeFile(dir / "req" / folder1 / inc("12", "003", "pdf"), "0123456789");
    test::ScriptedUi ui;
    ui.allowAll();
    cF407PFormModel m(*exd, id, date);
    ASSERT_TRUE(m.load());
    ASSERT_EQ(m.rows.records(), 6u);

    Queue<tqF407PRow> lines;
    EXPECT_FALSE(m.toSend(0, lines));
    ASSERT_TRUE(m.toSend(4, lines));
    EXPECT_EQ(lines.records(), 6u);
    EXPECT_EQ(lines[1].SZSTR.str(), folder1);

    m.choose(3); // the fourth line, an attachment
    // A journal that refuses the records first: no volume is placed for the transport and the
    // message stays whole in its folder.
    {
        cF407PFormModel refusedRun(*exd, id, date);
        ASSERT_TRUE(refusedRun.load());
        refusedRun.choose(3);
        test::RefusedJournal refused(exd->journal(), "px_EXDSent");
        EXPECT_NE(refusedRun.next(), ExdStepEnd::Finish);
        EXPECT_TRUE(!sfs::exists(dir / "out") || sfs::is_empty(dir / "out"));
        EXPECT_TRUE(sfs::exists(dir / "req" / folder1 / diName));
    }
    EXPECT_EQ(m.next(), ExdStepEnd::Finish) << ui.transcript();
    std::string log;
    for (const tqRunMsg& t : m.QTRACE)
        log += t.SZSTR.str() + "\n";
    EXPECT_TRUE(sfs::exists(dir / "out" / "fsfm407p.01000arj")) << log << ui.transcript();
    // The sources moved: the tree is empty now.
    EXPECT_TRUE(m.rows.empty());
    EXPECT_FALSE(sfs::exists(dir / "req" / folder1 / diName));

    // The message's record carries its order text, which reads back into the message.
    Queue<ZN_EXDSent> sent;
    exd->journal().mFill_qSent_OfForm(id, sent);
    ASSERT_EQ(sent.records(), 5u);
    const ZN_EXDSent* di = nullptr;
    for (const ZN_EXDSent& s : sent)
        if (s.OKUD.str() == "D" + kId)
            di = &s;
    ASSERT_NE(di, nullptr);
    EXPECT_EQ(di->RNKO.str(), "1234");
    std::string text, name;
    ASSERT_GT(exd->journal().mGetKVTFileFromDB_Short(di->ID, 14, text, name), 0);
    G407P_DI back;
    cEXD_407P h;
    h.PCEXD = exd.get();
    h.mF407P_ParseOrderText(text, back);
    EXPECT_EQ(back.SZDIFM.str(), folder1);
    EXPECT_EQ(back.LINCCOUNT, 4);
    EXPECT_EQ(back.GINC[2].IMFILEVLOJ.str(), inc("12", "003", "pdf"));
    EXPECT_EQ(back.SZFIOOTVSOTRUDN.str(), "Петров Петр Петрович");

    // "Тест 407" of the receipt view prints that order from its text as the view shows it.
    std::string shown = text;
    for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;)
        shown.erase(at, 1);
    ExdActionContext c{*exd};
    c.id = di->ID;
    c.formType = 14;
    c.text = shown;
    EXPECT_EQ(exd->modules().runAction(ExdWindow::ReceiptView, "Тест 407", c), 0);
    EXPECT_NE(preview.texts.find("Петров Петр Петрович"), std::string::npos) << preview.texts;
    EXPECT_NE(preview.texts.find(inc("12", "003", "pdf")), std::string::npos);
}

TEST_F(F407PForm, OrderPrintsTheMessageWithItsDirectionAndTheTimeOfPrinting) {
    message(folder1);
    test::ScriptedUi ui;
    ui.allowAll();
    cF407PFormModel m(*exd, id, date);
    ASSERT_TRUE(m.load());
    m.print(0);
    EXPECT_EQ(ui.boxes().back().text, "Сообщение не выбрано!");
    m.print(5); // an attachment: its message's order
    ASSERT_EQ(preview.titles.size(), 1u);
    EXPECT_EQ(preview.titles[0], "Распоряжение об отправки ФСФМ 407П");
    for (const char* want : {"Банк \"Тест\"", "№ запроса:                    77",
                             "Первичное направление", "Записей:                      4",
                             "\"Ромашка\" (Юридическое лицо, резидент", "1 вся", "Контролер"})
        EXPECT_NE(preview.texts.find(want), std::string::npos) << want << "\n" << preview.texts;
    // The order ends with the officer's telephone: it carries no signature line.
    EXPECT_EQ(preview.texts.find("Подпись"), std::string::npos) << preview.texts;

    struct Case {
        const char* folder;
        const char* direction;
    } cases[] = {{"DIFM_044525000_20240116_01_101", "После непринятия ЭС (NI)"},
                 {"DIFM_044525000_20240116_01_201", "После непринятия вложений"},
                 {"DIFM_044525000_20240116_01_999", "?? 999"}};
    for (const Case& c : cases)
        EXPECT_EQ(cEXD_407P::mF407P_Direction(c.folder), c.direction);

    // The time printed is the time of printing.
    G407P_DI g;
    const report::Report r =
        cEXD_407P::mF407P_OrderReport(g, dateFromYmd(2026, 3, 5), clockFromHms(14, 7, 9));
    std::string all;
    for (const report::Page& p : r.pages)
        for (const report::Item& i : p.items)
            if (const auto* t = std::get_if<report::Text>(&i))
                all += t->text + "\n";
    EXPECT_NE(all.find("Распечатано:                  05.03.2026 14:07:09"), std::string::npos)
        << all;
    EXPECT_NE(all.find("Записей:                      0"), std::string::npos);
}

} // namespace
} // namespace tq
