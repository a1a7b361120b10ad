// "Экспорт в TSP" of the exchange main window: the forms list and the queues of steps and sent
// records written into the journal files with their identifiers, each table stopping at its
// first failure.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_main_locals.h"
#include "journal_fixture.h"

namespace tq {
namespace {

struct ExportToJournal : test::JournalFixture {
    ExdMainLocals l{*exd};
    void SetUp() override {
        JournalFixture::SetUp();
        tqFormType t;
        t.ID = 1;
        t.SZDESC = "Отчетность ЦБ";
        exd->PQTYPE->add(t);
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
        auto form = [&](int32_t id, const char* name) {
            ZN_EXDList f;
            f.ID = id;
            f.szNumForm = name;
            f.szName = name;
            f.lType = 1;
            f.lStatus = 1;
            l.qZN_EXDList.add(f);
        };
        form(7, "Седьмая");
        form(3, "Третья");
        ZN_EXDStep s;
        s.ID = 5;
        s.ID_List = 7;
        s.lStep = 4;
        s.szStep = "Записать память в файл";
        l.qdbEXDSteps.add(s);
        ZN_EXDSent r;
        r.ID = 9;
        r.ID_List = 3;
        r.OKUD = "0409101";
        r.DTMO = "20240101";
        l.qdbEXDSent.add(r);
    }
};

TEST_F(ExportToJournal, EveryTableIsWrittenWithItsIdentifiers) {
    ui.on("Внимание!", "Экспорт в TSP завершен. Ошибок нет!", BtnOk, 1);
    EXPECT_EQ(l.exportToJournal(), 0);
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, 7);
    EXPECT_EQ(f.szName, "Седьмая");
    exd->journal().mGet_EXDList_rec(f, 3);
    EXPECT_EQ(f.szName, "Третья");
    Queue<ZN_EXDStep> steps;
    exd->journal().mGetSteps(steps, 7);
    ASSERT_EQ(steps.records(), 1u);
    EXPECT_EQ(steps[1].ID, 5);
    ZN_EXDSent s;
    exd->journal().mGet_EXDSent_ByID(s, 9);
    EXPECT_EQ(s.OKUD, "0409101");
    // The forms are read back from the journal.
    ASSERT_EQ(l.qZN_EXDList.records(), 2u);
    EXPECT_NE(l.formPos(7), 0u);
}

TEST_F(ExportToJournal, ATableStopsAtItsFirstFailureAndTheFailuresAreCounted) {
    ui.on("Внимание!", "Ошибок нет!", BtnOk, 1);
    ASSERT_EQ(l.exportToJournal(), 0);
    // The same records again: every table meets an identifier it already holds.
    ZN_EXDList extra;
    extra.ID = 1000;
    extra.szName = "После ошибки";
    l.qZN_EXDList.add(extra);
    ui.on("Ошибка экспорта в TSP", "||Подробности: add(dbEXDList) error = ", BtnOk, 1);
    ui.on("Ошибка экспорта в TSP", "||Подробности: add(qdbEXDSteps) error = ", BtnOk, 1);
    ui.on("Ошибка экспорта в TSP", "||Подробности: add(qdbEXDSent) error = ", BtnOk, 1);
    ui.on("Внимание!", "Экспорт в TSP завершен. Ошибок 3", BtnOk, 1);
    ui.clear();
    EXPECT_EQ(l.exportToJournal(), 3);
    // Each table's box names in Russian what was not carried over, the file's text following.
    const std::vector<std::string> heads = {
        "Форма не записана в файл форм: перенос форм остановлен.||Подробности: add(dbEXDList) "
        "error = ",
        "Шаг не записан в файл шагов: перенос шагов остановлен.||Подробности: add(qdbEXDSteps) "
        "error = ",
        "Отправленный документ не записан в файл отправленных документов: перенос отправленных "
        "документов остановлен.||Подробности: add(qdbEXDSent) error = "};
    ASSERT_EQ(ui.boxes().size(), heads.size() + 1) << ui.transcript();
    for (std::size_t i = 0; i < heads.size(); ++i) {
        EXPECT_EQ(ui.boxes()[i].caption, "Ошибка экспорта в TSP");
        EXPECT_EQ(ui.boxes()[i].text.rfind(heads[i], 0), 0u) << ui.boxes()[i].text;
        EXPECT_GT(ui.boxes()[i].text.size(), heads[i].size()) << "the file's own text follows";
    }
    ZN_EXDList f;
    exd->journal().mGet_EXDList_rec(f, 1000);
    EXPECT_EQ(f.ID, 0) << "the forms table stopped at its first failure";
}

} // namespace
} // namespace tq
