// The 390-P form and the 4498-U form in the module form window: the form's defaults and its
// listing of archives and files as the operator sees them, and "Дальше" over an empty folder.
#include "exchange/core/exd_journal.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/module_form_window.h"
#include "platform/clock.h"
#include "regulators/customs/currency_violations/vf_form.h"
#include "regulators/customs/customs_form_fixture.h"
#include "regulators/customs/fts390/fts390_form.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_notice.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;

struct CustomsFormWindows : test::JournalFixture {
    void SetUp() override {
        JournalFixture::SetUp();
        ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    }
    int32_t addForm(int32_t type, std::vector<std::tuple<int, int, std::string>> steps) {
        return test::addCustomsForm(*exd, type, (dir / "in").string() + "/", 0, steps);
    }
    void shot(QWidget& w, const std::string& name) {
        w.resize(760, 420);
        w.show();
        QApplication::processEvents();
        w.grab().save(QString::fromStdString(test::binaryDir() + "/" + name));
    }
};

TEST_F(CustomsFormWindows, Fts390FormShowsItsArchivesAndFiles) {
    exd->SZBANKBIC = "044525001";
    exd->SZFTS_390P_SAVEPATH = (dir / "arch").string() + "/";
    for (int i = 1; i <= 3; ++i)
        test::writeFile(
            dir / "in" / ("PB1_TPOA0001_1234201903050_0000" + std::to_string(i) + ".xml"), "<a/>");
    cExdFts390Form model(*exd, addForm(24, {{1, 67, "*.xml"}, {2, 68, (dir / "out").string()}}),
                         dateFromYmd(2019, 3, 5));
    ASSERT_TRUE(model.load());
    ModuleFormWindow w(model);
    ASSERT_EQ(w.listing()->count(), 4);
    EXPECT_TRUE(w.listing()->item(0)->text().startsWith(u"AFT_4525001_FTS0000_20190305_001"));
    shot(w, "fts390_form.png");
}

TEST_F(CustomsFormWindows, VfFormOverAnEmptyFolderSaysSoAndSendsNothing) {
    cExdVfForm model(*exd, addForm(16, {{1, 42, (dir / "send").string()}}),
                     dateFromYmd(2019, 3, 5));
    ASSERT_TRUE(model.load());
    ModuleFormWindow w(model);
    EXPECT_EQ(w.listing()->count(), 0);
    bool notFound = false;
    for (const tqRunMsg& m : model.runLog())
        notFound = notFound || m.SZSTR.str().starts_with("Файл OS не найден по маске: ");
    EXPECT_TRUE(notFound);
    shot(w, "vf_form.png");
}

// "Создать UV" of the listing's popup: the notice confirmed in the notice window is written into
// the search folder and the listing then holds it alone, with the warning to send it first; a
// notice not confirmed writes nothing.
TEST_F(CustomsFormWindows, Fts390NoticeFromThePopupGoesIntoTheFolderFirst) {
    struct Answer : Fts390Windows {
        int answer = 0, opened = 0;
        void errorWindow(const Fts390Errors&) override {}
        int noticeWindow(cExdFts390Notice&) override {
            ++opened;
            return answer;
        }
    } windows;
    Fts390Windows* before = cEXD_FTS390p::setFts390Windows(&windows);
    exd->SZBANKBIC = "044525001";
    exd->SZFTS_390P_SAVEPATH = (dir / "arch").string() + "/";
    test::writeFile(dir / "in" / "PB1_TPOA0001_1234201903050_00001.xml", "<a/>");
    cExdFts390Form model(*exd, addForm(24, {{1, 67, "*.xml"}, {2, 68, (dir / "out").string()}}),
                         dateFromYmd(2019, 3, 5));
    ASSERT_TRUE(model.load());
    ModuleFormWindow w(model);
    EXPECT_EQ(model.popupMenu(), "Создать Заявку|Создать UV");
    w.popupItem(2);
    EXPECT_EQ(windows.opened, 1);
    EXPECT_EQ(w.listing()->count(), 2);
    EXPECT_TRUE(model.warning().empty());

    windows.answer = 1;
    w.popupItem(2);
    ASSERT_EQ(w.listing()->count(), 2);
    EXPECT_TRUE(w.listing()->item(1)->text().contains(u"UV14525001_"));
    EXPECT_EQ(model.warning(), "Отправляем сначала Уведомление UV");
    cEXD_FTS390p::setFts390Windows(before);
}

} // namespace
} // namespace tq
