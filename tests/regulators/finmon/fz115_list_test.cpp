// The 115-FZ DBF list of a form run: the marks decide what is sent.
#include "regulators/finmon/fz115_list.h"
#include "regulators/form_tabs_fixture.h"

namespace tq {
namespace {

namespace sfs = std::filesystem;
using test::FormTabsTest;

TEST_F(FormTabsTest, Fz115MarksDecideWhatIsSent) {
    std::vector<std::string> sent;
    auto run = open(4, {step(49, ""), step(50, "OUT\\")}, 0);
    // The financial-monitoring code that fills the list and sends the marked files.
    run->part<cExdFz115List>().handler = {
        [](cExdFormRun&, Queue<tqFz115File>& list) {
            for (const char* n : {"a.dbf", "b.dbf", "c.dbf"}) {
                tqFz115File f;
                f.NAME = n;
                f.M = "*";
                list.add(f);
            }
            return 0;
        },
        [&](cExdFormRun&, Queue<tqFz115File>& list, std::string_view folder) {
            for (const tqFz115File& f : list)
                if (f.M.view() == "*")
                    sent.push_back(std::string(folder) + f.NAME.str());
            return 0;
        }};
    run->mRunSteps();
    ASSERT_EQ(run->shownTab, "DBF файлы на отправку fz115");
    cExdFz115List& l = run->part<cExdFz115List>();
    EXPECT_EQ(l.LTOT_DBF_FZ115, 3);
    EXPECT_EQ(l.LCOUNT_DBF_FZ115, 3);
    EXPECT_EQ(l.QLISTDBF_FZ115[1].LSTYLE01, 1);
    // Marking and unmarking twice leaves the count as it was.
    l.toggle(2);
    EXPECT_EQ(l.QLISTDBF_FZ115[2].LSTYLE04, 2);
    l.toggle(2);
    EXPECT_EQ(l.LCOUNT_DBF_FZ115, 3);
    for (std::size_t i = 1; i <= 3; ++i)
        l.toggle(i);
    // Nothing marked: the run waits in the window and asks again at the next "Дальше".
    ui.on("", "Нет выбранных файлов на отправку!", BtnOk, 1);
    EXPECT_EQ(run->mRunSteps(), cExdFormRun::State::Paused);
    EXPECT_TRUE(sent.empty());
    l.toggle(3);
    ui.on("Внимание!", "Отправляем 1 из 3?", BtnNo, 1);
    EXPECT_EQ(run->mRunSteps(), cExdFormRun::State::Paused);
    EXPECT_TRUE(sent.empty());
    ui.on("Внимание!", "Отправляем 1 из 3?", BtnYes, 1);
    run->mRunSteps();
    EXPECT_EQ(sent, std::vector<std::string>{"OUT\\c.dbf"});
}

// A file listed as damaged is not marked by the operator either: a box says why.
TEST_F(FormTabsTest, Fz115ADamagedFileIsNotMarked) {
    auto run = open(4, {step(49, ""), step(50, "OUT\\")}, 0);
    run->part<cExdFz115List>().handler = {
        [](cExdFormRun&, Queue<tqFz115File>& list) {
            tqFz115File f;
            f.NAME = "a.dbf";
            f.LRECS = -3;
            f.LERROR = -3;
            f.SZERROR = "Таблица DBF повреждена или не открывается (код -3): a.dbf";
            list.add(f);
            return 0;
        },
        [](cExdFormRun&, Queue<tqFz115File>&, std::string_view) { return 0; }};
    run->mRunSteps();
    cExdFz115List& l = run->part<cExdFz115List>();
    EXPECT_EQ(l.LCOUNT_DBF_FZ115, 0);
    ui.on("", "Файл не может быть отправлен. Таблица DBF повреждена", BtnOk, 1);
    l.toggle(1);
    EXPECT_EQ(l.QLISTDBF_FZ115[1].M.str(), "");
    EXPECT_EQ(l.LCOUNT_DBF_FZ115, 0);
    EXPECT_EQ(l.QLISTDBF_FZ115[1].LSTYLE01, 2);
}

} // namespace
} // namespace tq
