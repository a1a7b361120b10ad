// The 407-P message window's model over real folders: the tree with its checks (a missing
// attachment, a size that differs, the statement's first line, the client type of a
// beneficiary's file), folders without exactly one message file left out, a folder sending
// attachments again; "Дальше" on an attachment line sending the whole message through the
// transport run, whose journaled order text reads back; the printed order.
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_sent_windows.h"
#include "platform/codepage.h"
#include "regulators/finmon/f407p.h"
#include "regulators/finmon/f407p_form.h"
#include "rfm349_form_fixture.h"
#include "support/scripted_ui.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using modules::finmon::cF407PFormModel;
using modules::finmon::tqF407PRow;
using test::Rfm349Form;

// The report the order print shows, its texts one per line.
struct OrderPreview : ExdSentWindows {
    int answer = 1;
    std::vector<std::string> titles;
    std::string texts;
    int mPrintSetupWindow(std::string_view title, std::string&, int32_t&, int32_t&) override {
        titles.emplace_back(title);
        return answer;
    }
    int mShowReport(const report::Report& r) override {
        for (const report::Page& p : r.pages)
            for (const report::Item& i : p.items)
                if (const auto* t = std::get_if<report::Text>(&i))
                    texts += t->text + "\n";
        return 0;
    }
    int mSentByForm(cEXD&, int32_t) override { return 0; }
    int mSent(cEXD&, int32_t, std::string_view) override { return 0; }
    int mSent_EI_Window(cEXD&) override { return 0; }
    int mViewSent(cEXD&, int32_t) override { return 0; }
    int mView_GF(cEXD&, int32_t) override { return 0; }
    int32_t mSelectSent(cEXD&, std::string_view, std::string_view, std::string_view) override {
        return 0;
    }
    int mManualAccept(cEXD&, tqSecondReceiptEntry&) override { return 0; }
    int mSelectKeyWindow(cEXD&, std::string&, int32_t, int32_t, std::string_view) override {
        return 0;
    }
    int mMailRegRequestWindow(cEXD&, int32_t, std::string_view, std::string_view,
                              std::string_view) override {
        return 0;
    }
    std::string mSelectFolderWindow(std::string_view, std::string_view,
                                    const std::vector<std::string>&, const std::vector<int32_t>&,
                                    const std::vector<int32_t>&) override {
        return {};
    }
};

const std::string kId = "ABCDEFGHIJ0123456789ABCDEF"; // 26 characters
const std::string kKey = kId + "_044525000" + "20240116";

std::string inc(const std::string& kind, const std::string& n, const std::string& ext) {
    return "INC_" + kind + "_" + kId + "_" + kKey.substr(27) + "_" + n + "." + ext;
}

struct F407PForm : Rfm349Form {
    void SetUp() override {
        Rfm349Form::SetUp();
        exd->SZSAVEPATHFSFM_407P_TO = win(dir / "arh407") + "\\";
        exd->FLOWREGISTERTRNFILE = 1;
        exd->SZTRANSPORTTYPE = "1";
        ZN_EXDStep folders, out;
        folders.lStep = 51;
        folders.szParam1 = "DIFM_~BankBIC~_~y4~~m2~~d2~_??_???";
        folders.lStatus = 1;
        out.lStep = 52;
        out.szParam1 = win(dir / "out");
        out.lStatus = 1;
        id = addForm(21, "FSFM407P", "1", {folders, out}, "407-П сообщения");
        ZN_EXDList f;
        exd->journal().mGet_EXDList_rec(f, id);
        f.szFN = win(dir / "req");
        std::string error;
        exd->journal().mPut_EXDList(f, error);
        before = cEXD::setSentWindows(&preview);
    }
    void TearDown() override {
        cEXD::setSentWindows(before);
        Rfm349Form::TearDown();
    }
    // A file of a message folder, dated 16.01.2024 10:15:00.
    sfs::path file(const std::string& folder, const std::string& name, const std::string& data) {
        const sfs::path p = dir / "req" / folder / name;
        test::writeFile(p, data);
        EXPECT_EQ(test::run({"touch", "-d", "2024-01-16 10:15:00", p.string()}).exitCode, 0);
        return p;
    }
    static std::string attachmentXml(const std::string& kind, const std::string& name,
                                     std::size_t size) {
        return "<Вложение><КодВидИнф>" + kind + "</КодВидИнф><ИмФайлВлож>" + name +
               "</ИмФайлВлож><РазмФайлВлож>" + std::to_string(size) +
               "</РазмФайлВлож><ДатФайлВлож>16.01.2024</ДатФайлВлож><ВремФайлВлож>10:15:00"
               "</ВремФайлВлож></Вложение>";
    }
    // The message of folder 01: a statement, a scan whose size is stated wrongly, a
    // beneficiary's file with another client type, and a file that is not there.
    void message(const std::string& folder) {
        const std::string statement = cp1251ToCp866("ИдФайл:" + inc("04", "001", "txt")) +
                                      "\r\nОстаток 100\r\n";
        file(folder, inc("04", "001", "txt"), statement);
        file(folder, inc("01", "002", "pdf"), "%PDF-1.4 scan");
        const std::string dossier = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл>"
                                    "<Бенефициар><ТипКлиент>1</ТипКлиент></Бенефициар></Файл>";
        file(folder, inc("91", "004", "xml"), dossier);
        const std::string di =
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><ДатаСооб>16.01.2024"
            "</ДатаСооб><НомЗапр>77</НомЗапр><НаимКО>Банк &quot;Тест&quot;</НаимКО>"
            "<Клиент><ТипКлиент>1</ТипКлиент><ПризнРез>1</ПризнРез><НаимЮЛ>Общество с "
            "ограниченной ответственностью &quot;Ромашка&quot;</НаимЮЛ><ИННЮЛ>7701000001</ИННЮЛ></Клиент>"
            "<НалЗапрИнф>1</НалЗапрИнф>" +
            attachmentXml("04", inc("04", "001", "txt"), statement.size()) +
            attachmentXml("01", inc("01", "002", "pdf"), 999) +
            attachmentXml("12", inc("12", "003", "pdf"), 10) +
            attachmentXml("91", inc("91", "004", "xml"), dossier.size()) +
            "<ОтвСотрудн>Контролер</ОтвСотрудн><ФИООтвСотрудн><Фам>Петров</Фам><Имя>Петр</Имя>"
            "<Отч>Петрович</Отч></ФИООтвСотрудн></Файл>";
        file(folder, "DI_" + kKey.substr(0, 26) + "_" + kKey.substr(27) + ".xml", di);
    }
    const tqF407PRow* row(const cF407PFormModel& m, const std::string& name) {
        for (const tqF407PRow& r : m.rows)
            if (r.SZSTR.str() == name)
                return &r;
        return nullptr;
    }
    bool traced(const cF407PFormModel& m, const std::string& text) {
        for (const tqRunMsg& t : m.QTRACE)
            if (t.SZSTR.str().find(text) != std::string::npos)
                return true;
        return false;
    }
    OrderPreview preview;
    ExdSentWindows* before = nullptr;
    int32_t id = 0;
    const std::string folder1 = "DIFM_044525000_20240116_01_000";
    const std::string diName = "DI_" + kKey.substr(0, 26) + "_" + kKey.substr(27) + ".xml";
};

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
    ui.on("OK", "", BtnOk);
    ui.on("Внимание!", "ТипКлиент", BtnOk);
    ui.on("", "быть не должно!", BtnOk);
    cF407PFormModel m(*exd, id, date);
    ASSERT_TRUE(m.load());
    std::vector<std::string> captions;
    for (const auto& b : ui.boxes())
        captions.push_back(b.caption);
    ASSERT_EQ(ui.boxes().size(), 4u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find(inc("04", "001", "txt")), std::string::npos);
    EXPECT_EQ(ui.boxes()[0].caption, "OK");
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
