// The 390-P form and the 4498-U form in their own windows: the listing of archives and files as
// the operator sees it (tree, styles, warning line), a new report date listing anew, the popup
// of the 390-P listing, the windows opened from the module's form types, and "Дальше" over an
// empty folder.
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/journal_fixture.h"
#include "exchange/core/ui/exchange_main_window.h"
#include "platform/clock.h"
#include "regulators/customs/common/customs_form_windows.h"
#include "regulators/customs/currency_violations/vf_form.h"
#include "regulators/customs/customs_form_fixture.h"
#include "regulators/customs/fts390/fts390_form.h"
#include "regulators/customs/fts390/fts390_handler.h"
#include "regulators/customs/fts390/fts390_notice.h"
#include "regulators/customs/ui/fts390_form_window.h"
#include "regulators/customs/ui/ukvbk_form_window.h"
#include "regulators/customs/ui/vf_form_window.h"
#include "shell/program.h"
#include "support/press_shortcut.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <gtest/gtest.h>

namespace tq {
namespace {

using namespace modules::customs;
namespace sfs = std::filesystem;

struct CustomsFormWindowTest : test::JournalFixture {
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

// The files of a date under their archive: the archive's row blue and bold, a file's green; a
// new date in the date field lists the folder under that date's archive name.
TEST_F(CustomsFormWindowTest, Fts390FormShowsItsArchivesAndFilesAndFollowsTheDate) {
    exd->SZBANKBIC = "044525001";
    exd->SZFTS_390P_SAVEPATH = (dir / "arch").string() + "/";
    for (int i = 1; i <= 3; ++i)
        test::writeFile(
            dir / "in" / ("PB1_TPOA0001_1234201903050_0000" + std::to_string(i) + ".xml"), "<a/>");
    test::writeFile(dir / "in" / "ЗАЯВКА.XML", "<a/>");
    cExdFts390Form model(*exd, addForm(24, {{1, 67, "*.xml"}, {2, 68, (dir / "out").string()}}),
                         dateFromYmd(2019, 3, 5));
    ASSERT_TRUE(model.load());
    Fts390FormWindow w(model);
    kit::RecordModel& m = *w.files().model();
    ASSERT_EQ(m.rowCount(), 1);
    const QModelIndex archive = m.index(0, 0);
    EXPECT_EQ(m.data(archive, Qt::DisplayRole).toString().toStdString(),
              "AFT_4525001_FTS0000_20190305_001");
    EXPECT_EQ(m.rowCount(archive), 4);
    EXPECT_EQ(m.data(archive, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_TRUE(m.data(archive, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m.data(m.index(0, 0, archive), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::darkGreen));
    EXPECT_EQ(w.warning().text().toStdString(), test::utf8(u8"Отправляем сначала файл ЗАЯВКА.XML"));
    shot(w, "fts390_form.png");

    w.changeDate(dateFromYmd(2019, 3, 6));
    EXPECT_EQ(model.date(), dateFromYmd(2019, 3, 6));
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString().toStdString(),
              "AFT_4525001_FTS0000_20190306_001");
    EXPECT_FALSE(w.weekday().text().isEmpty());
}

TEST_F(CustomsFormWindowTest, VfFormOverAnEmptyFolderSaysSoAndSendsNothing) {
    cExdVfForm model(*exd, addForm(16, {{1, 42, (dir / "send").string()}}),
                     dateFromYmd(2019, 3, 5));
    ASSERT_TRUE(model.load());
    VfFormWindow w(model);
    EXPECT_EQ(w.reports().model()->rowCount(), 0);
    bool notFound = false;
    for (const tqRunMsg& m : model.runLog())
        notFound = notFound || m.SZSTR.str().starts_with("Файл OS не найден по маске: ");
    EXPECT_TRUE(notFound);
    EXPECT_GT(w.trace().model()->rowCount(), 0);
    shot(w, "vf_form.png");
}

// The module's form types 24, 16 and 31 open their own windows over the form read and listed; with
// no window bound (a run without a display) the form is read and nothing is shown.
TEST_F(CustomsFormWindowTest, FormTypesOpenTheirOwnWindows) {
    struct Record : CustomsFormWindows {
        std::vector<std::string> opened;
        int fts390FormWindow(cExdFts390Form& f) override {
            opened.push_back("24 " + f.formName());
            return 0;
        }
        int vfFormWindow(cExdVfForm& f) override {
            opened.push_back("16 " + f.formName());
            return 0;
        }
        int ukvbkFormWindow(cExdUkvbkForm& f) override {
            opened.push_back("31 " + f.formName());
            return 0;
        }
    } windows;
    assembleFts390Form(*exd);
    assembleVfForm(*exd);
    assembleUkvbkForm(*exd);
    const int32_t fts = addForm(24, {{1, 67, "*.xml"}, {2, 68, (dir / "out").string()}});
    const int32_t vf = addForm(16, {{1, 42, (dir / "send").string()}});
    const int32_t ukvbk = addForm(31, {{1, 69, "UKVBK*.xml"}, {2, 70, (dir / "out").string()}});
    CustomsFormWindows* before = CustomsFormWindows::bind(nullptr);
    EXPECT_EQ(exd->modules().formWindow(24)(*exd, fts), 0);
    EXPECT_TRUE(windows.opened.empty());
    CustomsFormWindows::bind(&windows);
    EXPECT_EQ(exd->modules().formWindow(24)(*exd, fts), 0);
    EXPECT_EQ(exd->modules().formWindow(16)(*exd, vf), 0);
    EXPECT_EQ(exd->modules().formWindow(31)(*exd, ukvbk), 0);
    EXPECT_EQ(windows.opened,
              (std::vector<std::string>{"24 Форма 24", "16 Форма 16", "31 Форма 31"}));
    CustomsFormWindows::bind(before);
}

// Ctrl+F4 on a 390-P form of the exchange main window, in the program as it is assembled, is the
// form type's extension sending: the handler's stub says so and the form's own window (which
// the form run and Ctrl+R open) stays closed.
TEST_F(CustomsFormWindowTest, CtrlF4OnA390PFormIsItsExtensionSending) {
    struct Record : CustomsFormWindows {
        int opened = 0;
        int fts390FormWindow(cExdFts390Form&) override { return ++opened, 0; }
        int vfFormWindow(cExdVfForm&) override { return 0; }
        int ukvbkFormWindow(cExdUkvbkForm&) override { return 0; }
    } windows;
    CustomsFormWindows* before = CustomsFormWindows::bind(&windows);
    // The program's exchange object: its form types come from the assembly.
    exd = std::make_unique<cEXD>();
    assemble(*exd);
    exd->INIFILE = (dir / "TQ_EXD.ini").string();
    exd->mInit();
    ASSERT_EQ(exd->journal().mOpenFiles(), 1);
    const int32_t fts = addForm(24, {{1, 67, "*.xml"}, {2, 68, (dir / "out").string()}});
    {
        ExchangeMainWindow w(*exd);
        ExdMainLocals& l = w.locals();
        l.ONLYACTIVE = 0;
        l.loadForms();
        w.setDisplayMode(1);
        w.formList()->refresh();
        const std::size_t at = l.formPos(fts);
        ASSERT_NE(at, 0u);
        w.formList()->select(at);
        ui.on("Отправка по форме 390-П", "Заглушка cEXD_FTS390p.mSentExt", BtnOk, 1);
        test::pressShortcut(w, QKeySequence(Qt::CTRL | Qt::Key_F4));
        ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
        EXPECT_EQ(ui.boxes()[0].text, "Заглушка cEXD_FTS390p.mSentExt");
    }
    EXPECT_EQ(windows.opened, 0);
    EXPECT_EQ(exd->modules().formWindow(24)(*exd, fts), 0);
    EXPECT_EQ(windows.opened, 1);
    CustomsFormWindows::bind(before);
}

// "Создать UV" of the listing's popup: the notice confirmed in the notice window is written into
// the search folder and the listing then holds it alone, with the warning to send it first; a
// notice not confirmed writes nothing.
TEST_F(CustomsFormWindowTest, Fts390NoticeFromThePopupGoesIntoTheFolderFirst) {
    struct Answer : Fts390Windows {
        int answer = 0, opened = 0;
        void errorWindow(const Fts390Errors&) override {}
        int noticeWindow(cExdFts390Notice&) override {
            ++opened;
            return answer;
        }
    } windows;
    Fts390Windows* before = Fts390Windows::bind(&windows);
    exd->SZBANKBIC = "044525001";
    exd->SZFTS_390P_SAVEPATH = (dir / "arch").string() + "/";
    test::writeFile(dir / "in" / "PB1_TPOA0001_1234201903050_00001.xml", "<a/>");
    cExdFts390Form model(*exd, addForm(24, {{1, 67, "*.xml"}, {2, 68, (dir / "out").string()}}),
                         dateFromYmd(2019, 3, 5));
    ASSERT_TRUE(model.load());
    Fts390FormWindow w(model);
    kit::RecordModel& m = *w.files().model();
    EXPECT_EQ(model.popupMenu(), "Создать Заявку|Создать UV");
    w.popupItem(2);
    EXPECT_EQ(windows.opened, 1);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 1);
    EXPECT_TRUE(w.warning().text().isEmpty());

    windows.answer = 1;
    w.popupItem(2);
    ASSERT_EQ(m.rowCount(), 1);
    const QModelIndex archive = m.index(0, 0);
    ASSERT_EQ(m.rowCount(archive), 1);
    EXPECT_TRUE(
        m.data(m.index(0, 0, archive), Qt::DisplayRole).toString().contains(u"UV14525001_"));
    EXPECT_EQ(model.warning(), "Отправляем сначала Уведомление UV");
    EXPECT_EQ(w.warning().text().toStdString(), test::utf8(u8"Отправляем сначала Уведомление UV"));
    Fts390Windows::bind(before);
}

} // namespace
} // namespace tq
