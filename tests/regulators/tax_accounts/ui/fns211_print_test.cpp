// The printed list of account requests rendered to PDF and read back by pdftotext: every
// marked request, or the one the operator's menu entry names, with its warning under its
// heading.
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/report.h"
#include "platform/ui/report_render.h"
#include "regulators/tax_accounts/fns211_list.h"
#include "regulators/tax_accounts/fns211_requests.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::tax_accounts;

std::string pdfText(const report::Report& r, const test::TempDir& dir) {
    const std::string pdf = (dir / "fns211.pdf").string();
    EXPECT_TRUE(kit::savePdf(r, fs::fromPosix(pdf)));
    test::RunResult t = test::run({"pdftotext", "-layout", pdf, "-"});
    EXPECT_EQ(t.exitCode, 0) << t.err;
    return t.out;
}

TEST(Fns211Print, MarkedRequestsOrTheCurrentOnePrintToPdf) {
    if (!test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    test::TempDir dir;
    Queue<tqFns211> list;
    tqFns211 a, b, c;
    a.M = "*";
    a.SZNAME = "ООО Ромашка";
    a.SZACC = "DE89370400440532013000";
    a.SZCOUNTRYCODE = "276";
    a.SZSWIFT = "DEUTDEFF";
    a.SZBANK = "Deutsche Bank";
    a.SZFN = "ZAV14534567_996520190305_000001.txt";
    a.SZBUFF = "НаимНП:ООО Ромашка\r\nНомСч:DE89370400440532013000\r\n";
    a.LSTYLE01 = 3;
    b = a;
    b.M = "";
    b.SZNAME = "Петров Петр";
    b.SZFN = "ZAV14534567_996520190305_000002.txt";
    b.SZBUFF = "ФИОНП:Петров Петр\r\n";
    b.SZERROR = " Файл уже отправлен.";
    b.LSTYLE01 = 2;
    c = a;
    c.SZNAME = "Сидоров Сидор";
    c.SZERROR = "Проверьте код страны";
    list.add(a);
    list.add(b);
    list.add(c);

    const std::string all = pdfText(mFNS211_ReportPages(list, 0, 0), dir);
    for (const char* want :
         {"Запрос ФНС об открытии счета резидента в иностранном банке", "Резидент:",
          "ООО Ромашка", "Сидоров Сидор", "Код страны:", "276", "DEUTDEFF Deutsche Bank",
          "ZAV14534567_996520190305_000001.txt", "НомСч:DE89370400440532013000",
          "Предупреждения:", "Проверьте код страны", "Исполнитель:"}) {
        const std::string w = cp1251ToUtf8(want);
        EXPECT_NE(all.find(w), std::string::npos) << want << "\n" << all;
    }
    // The unmarked request is not printed with the marked ones.
    EXPECT_EQ(all.find(cp1251ToUtf8("Петров Петр")), std::string::npos) << all;

    // The menu entry prints the current request, marked or not, with its error heading.
    const std::string one = pdfText(mFNS211_ReportPages(list, 1, 2), dir);
    for (const char* want : {"Петров Петр", "Ошибки:", "Файл уже отправлен."})
        EXPECT_NE(one.find(cp1251ToUtf8(want)), std::string::npos) << want << "\n" << one;
    EXPECT_EQ(one.find(cp1251ToUtf8("ООО Ромашка")), std::string::npos) << one;
}

} // namespace
} // namespace tq
