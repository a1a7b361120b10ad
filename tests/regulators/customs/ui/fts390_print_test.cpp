// The reports of a received 390-P decision (P39 suspension, P41 cancellation) rendered to PDF
// and read back with pdftotext: the short description, the parts of the decision, the payer and
// the accounts in their grouping; the receipt report's page of a 390-P line with the copy of
// its last page.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/receipt_page.h"
#include "platform/codepage.h"
#include "platform/field_checks.h"
#include "regulators/customs/customs_form_fixture.h"
#include "regulators/customs/customs_setting_keys.h"
#include "regulators/customs/fts390/fts390_message.h"
#include "regulators/customs/fts390/fts390_print.h"
#include "regulators/modules.h"
#include "regulators/tax/tax_setting_keys.h"
#include "regulators/tax/ui/tax_pdf.h"
#include "support/test_env.h"

#include <QByteArray>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace tq {
namespace modules::tax {
void setupWindows();
}
namespace {

using namespace modules::customs;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

std::string decision(const std::string& root, const std::string& attrs,
                     const std::string& accounts) {
    return kHead + "<" + root + " ИдРеш=\"ID-7\"><Решение " + attrs +
           "><СведТО КодТО=\"10702000\" НаимТО=\"Центральная таможня\"/>"
           "<Банк БИК=\"044525000\" НаимБ=\"Банк\" НомФ=\"0\"/>"
           "<СведПл><ПлатЮЛ ИННЮЛ=\"7701000001\" НаимЮЛ=\"ООО &quot;Ромашка&quot;\" "
           "КППЮЛ=\"770101001\"/></СведПл>" +
           accounts + "</Решение></" + root + ">";
}

struct Fts390Print : test::JournalFixture {
    std::string print(const std::string& text) {
        cEXD_FTS390p handler(exd.get());
        gFTS390p_File g;
        mParseXML(handler, text, g);
        QKVT e;
        e.ID_SENT = 12;
        e.LSUBTYPE = 1;
        e.SZFILE1 = "TPOA0001_1234202401310_00001";
        e.SZDTMO = "20240131";
        e.SZDTMR = "20240131101112";
        report::Report r;
        ExdReceiptPage p(*exd, r);
        drawn = mPrintDecision(p, g, e);
        mFree_gFile(g);
        first.clear();
        if (!r.pages.empty())
            for (const report::Item& i : r.pages[0].items)
                if (const auto* t = std::get_if<report::Text>(&i); t && first.empty())
                    first = t->text;
        return r.pages.empty() ? std::string() : utf8ToCp1251(test::pdfText(r, dir.path()));
    }
    std::string logText() const {
        std::string t;
        for (const tqLog& l : exd->logLines())
            t += l.SZSTR.str() + "\n";
        return t;
    }
    bool drawn = false;
    std::string first; // the report's first line as drawn
};

TEST_F(Fts390Print, SuspensionAndCancellationReports) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const std::string account = "<Счет НомСч=\"40702810000000000001\" ВидСч=\"1\"/>";
    std::string out = print(decision(
        "РешПриост", "НомРешПр=\"5\" ДатаРешПр=\"31.01.2024\" Обстоят=\"Неуплата\"", account));
    EXPECT_TRUE(drawn);
    // No amount: two blanks before the payer, whose name is the one in quotes.
    EXPECT_EQ(first, "Приостановление  Ромашка");
    EXPECT_NE(out.find("Приостановление Ромашка"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("Решение о приостановлении операций по счетам"), std::string::npos);
    EXPECT_NE(out.find("Номер решения о приостановлении: 5"), std::string::npos);
    EXPECT_NE(out.find("Плательщик - юридическое лицо"), std::string::npos);
    EXPECT_NE(out.find("40702.810.0.00000.000001"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("Время получения: 2024.01.31 10:11.12"), std::string::npos);

    out = print(decision("РешОтмена",
                         "НомРешОт=\"9\" ДатаРешОт=\"01.02.2024\" НомРешПр=\"5\" "
                         "ДатаРешПр=\"31.01.2024\"",
                         ""));
    EXPECT_TRUE(drawn);
    EXPECT_EQ(first, "Отмена Ромашка");
    EXPECT_NE(out.find("Отмена Ромашка"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("Решение об отмене приостановления операций по счетам"), std::string::npos);
    EXPECT_NE(out.find("Номер решения ТО о приостановлении: 5"), std::string::npos);
    // No account list: no header.
    EXPECT_EQ(out.find("Список счетов"), std::string::npos);

    out = print(kHead + "<Квитанция ИдКвит=\"K1\" ИмяФайла=\"a.xml\" КодРезПроверки=\"01\"/>");
    EXPECT_FALSE(drawn);
    EXPECT_TRUE(out.empty());
}

QByteArray fileBytes(const std::filesystem::path& p) {
    QFile f(QString::fromStdString(p.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The receipt report reaches a 390-P line through the module. A decision prints as its report;
// with page copies on (as the receipt run and the sent list's print to file set them) the
// decision's last page is kept as a picture in the folder the setting names, under the message
// file's name, the same picture as that page; a received name that would leave the folder writes
// nothing and the print goes on. The receipts of the bank's own messages go to the extension
// print, which prints nothing, and so does a line of another subtype.
TEST_F(Fts390Print, ReceiptReportPrintsTheDecisionAndKeepsItsLastPage) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    assembleModules(*exd);
    exd->modules().initHandlers();
    modules::tax::setupWindows(); // the program's page-copy writer
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    const int32_t form = test::addCustomsForm(*exd, 24, (dir / "in").string() + "/", 0, {});
    const int32_t sent = exd->journal().mAdd_EXDSent(form, 0, "", "", 0, "", "20240131101112",
                                                     "20240131", "1234", "__TPO");
    ASSERT_GT(sent, 0);
    std::string accounts;
    for (int i = 0; i < 120; ++i) {
        // Each account with its key at the decision's BIK.
        std::string no = "40702810000000000" + std::to_string(100 + i);
        no[8] = static_cast<char>('0' + checks::accountKey(no, "044525000"));
        accounts += "<Счет НомСч=\"" + no + "\" ВидСч=\"1\"/>";
    }
    // The line of a decision as the hand-over leaves it.
    QKVT e;
    e.SZFILE1 = "TPOA0001_1234202401310_00001";
    e.SZBUFF1 = decision("РешПриост", "НомРешПр=\"5\" ДатаРешПр=\"31.01.2024\"", accounts);
    e.ID_SENT = sent;
    e.LTYPE = 24;
    e.LSUBTYPE = 1;
    e.FTOPRINT = 1;
    const std::filesystem::path pages = dir / "pages";
    std::filesystem::create_directories(pages);
    exd->moduleSettings.set(tax_keys::szPrintWMFPath, fs::fromPosix(pages.string()) + "\\");
    exd->FPRINTWMFNOW = 1;
    ExdReceiptLists lists;
    ExdIntake intake(*exd, lists);
    auto report = [&](const QKVT& k) {
        Queue<QKVT> q;
        q.add(k);
        return intake.mReportKVT_Pages(q, 1);
    };

    report::Report r = report(e);
    ASSERT_GE(r.pages.size(), 2u) << "the accounts run over the first page";
    const std::string out = utf8ToCp1251(test::pdfText(r, dir.path()));
    EXPECT_NE(out.find("Приостановление Ромашка"), std::string::npos) << cp1251ToUtf8(out);
    EXPECT_NE(out.find("40702.810." +
                       std::to_string(checks::accountKey("40702810000000000219", "044525000")) +
                       ".00000.000219"), std::string::npos) << cp1251ToUtf8(out);
    const std::filesystem::path copy = pages / "TPOA0001_1234202401310_00001.png";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_FALSE(QImage(QString::fromStdString(copy.string())).isNull());
    const std::filesystem::path last = dir / "last.png";
    ASSERT_TRUE(kit::savePng(r.pages.back(), fs::fromPosix(last.string())));
    EXPECT_EQ(fileBytes(copy), fileBytes(last)) << "the copy holds the last page";
    EXPECT_EQ(logText().find("не подключен"), std::string::npos) << cp1251ToUtf8(logText());

    // Received names that would leave the folder: the report, and no picture anywhere.
    for (const char* name : {"..\\x", "..\\..\\x", "C:x", "a/../../x"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(copy);
        QKVT bad = e;
        bad.SZFILE1 = name;
        EXPECT_FALSE(report(bad).pages.empty());
        EXPECT_TRUE(std::filesystem::is_empty(pages));
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
        EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "x.png"));
        EXPECT_NE(logText().find("копия страницы не сохранена"), std::string::npos);
    }

    // The receipts of the bank's own messages, whatever the setting; another subtype.
    for (int32_t only : {0, 1}) {
        exd->moduleSettings.set(customs_keys::f390P_PrintOnlyOriginMessage, std::to_string(only));
        for (int32_t sub : {2, 3, 4}) {
            QKVT k = e;
            k.LSUBTYPE = sub;
            k.SZBUFF1 =
                kHead + "<Квитанция ИдКвит=\"K1\" ИмяФайла=\"a.xml\" КодРезПроверки=\"01\"/>";
            EXPECT_TRUE(report(k).pages.empty()) << only << " " << sub;
        }
    }
    exd->moduleSettings.set(customs_keys::f390P_PrintOnlyOriginMessage, "0");
    exd->FPRINTWMFNOW = 0;
}

} // namespace
} // namespace tq
