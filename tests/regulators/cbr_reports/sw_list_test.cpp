// "SW_List": the reporting program's list files found under the folder and its subfolders,
// deleted with and without a question.
#include "../../exchange/core/journal_fixture.h"
#include "platform/fs.h"
#include "platform/ui/qt_text.h"
#include "regulators/cbr_reports/ui/sw_list_window.h"
#include "support/button_of.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace tq::modules::cbr_reports {
namespace {

namespace sfs = std::filesystem;

struct SWListTest : test::JournalFixture {};

TEST_F(SWListTest, FindsInSubfoldersAndDeletesOneByOne) {
    const sfs::path k = dir / "kliko";
    sfs::create_directories(k / "sub");
    test::writeFile(k / "a_INN_1.txt", "12");
    test::writeFile(k / "sub" / "b_INN_2.txt", "1234");
    test::writeFile(k / "other.txt", "x");
    ASSERT_EQ(exd->mPutIniValue("SW_List_Path", fs::fromPosix(k.string())), 0);
    cSWList s(*exd);
    EXPECT_EQ(s.SZPATH, fs::fromPosix(k.string()));
    SWListWindow w(s);
    // "Выполнить" can do nothing: it is disabled and says where deleting is done.
    ASSERT_TRUE(test::buttonOf(w, "Выполнить"));
    EXPECT_FALSE(test::buttonOf(w, "Выполнить")->isEnabled());
    EXPECT_FALSE(test::buttonOf(w, "Выполнить")->toolTip().isEmpty());
    w.maskList()->setCurrentIndex(1); // "*INN*.*"
    w.search();
    w.resize(700, 300);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/sw_list.png"));
    ASSERT_EQ(w.files()->model()->rowCount(), 2);
    EXPECT_EQ(s.TOTAL, 6);

    ui.on("Внимание!", "Удалить файл ", BtnNo, 1);
    w.files()->select(1);
    w.remove(true);
    EXPECT_EQ(s.TOTAL, 6);
    const std::string first = s.Q[1].SZFULLNAME.str();
    ui.on("Внимание!", "Удалить файл ", BtnYes, 1);
    w.remove(true);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(s.Q[1].SZFULLNAME.str(), "+ Удален " + first);
    EXPECT_EQ(w.files()->current(), 2u); // on to the next
    // The last entry, at once; the selection stays on it.
    w.remove(false);
    EXPECT_EQ(s.TOTAL, 0);
    EXPECT_EQ(w.files()->current(), 2u);
    EXPECT_EQ(fromQs(w.total()->text()), "Размер: 0");
    // A second delete of a deleted entry does nothing.
    EXPECT_EQ(s.mDelete(1, false), 0);
    EXPECT_TRUE(fs::exists(fs::fromPosix((k / "other.txt").string())));
}

} // namespace
} // namespace tq::modules::cbr_reports
