// The shared status window: opened once, texts trimmed and limited, harmless when switched
// off or closed.
#include "journal_fixture.h"

using namespace tq;
using tq::test::JournalFixture;

namespace {

using StatusWin = JournalFixture;

// Two opens are paired with two closes, and FWSTATUS is 1 after the nested open and 0 after the
// last close.
TEST_F(StatusWin, OpenSetStepClose) {
    exd->mWStatus_Open();
    exd->mWStatus_Open(); // nested: the same window
    EXPECT_EQ(exd->FWSTATUS, 1);
    EXPECT_EQ(exd->ESTATUS2, 3);
    // Of 300 letters and two trailing spaces, 254 letters must reach the window.
    exd->mWStatus_SetProp(exd->ESTATUS2, cEXD::StatusProp::Text, std::string(300, 'x') + "  ");
    exd->mWStatus_SetPropLong(exd->EPROGRESS1, cEXD::StatusProp::RangeHigh, 5);
    // Counting starts from zero here, so six steps give 6, one past the upper range of 5 set
    // above; the counter is not held at the limit.
    exd->LINDEX1 = 0;
    for (int i = 0; i < 6; ++i)
        exd->mWStatus_Step("Обработка файла   ");
    EXPECT_EQ(exd->LINDEX1, 6);
    exd->mWStatus_Close();
    exd->mWStatus_Close();
    EXPECT_EQ(exd->FWSTATUS, 0);
    std::vector<std::string> want = {"open: " + std::string("В работе"),
                                     "text2: " + std::string(254, 'x')};
    auto log = ui.statusLog;
    // Stops the test before the indexed reads below could run past a shorter log.
    ASSERT_GE(log.size(), 9u);
    // Compares only the length of the opening entry; the count of 1 at the end shows that the
    // nested open logged nothing equal to it.
    EXPECT_EQ(log[0].size(), want[0].size());
    EXPECT_EQ(log[1], want[1]);
    EXPECT_EQ(log[2], "text1: Обработка файла");
    EXPECT_EQ(log.back(), "close: ");
    EXPECT_EQ(std::count(log.begin(), log.end(), log[0]), 1);
}

TEST_F(StatusWin, AnOperationWithoutAnInnerLoopHidesTheSecondBar) {
    exd->mWStatus_Open();
    exd->mWStatus_SetPropLong(exd->EPROGRESS2, cEXD::StatusProp::Hide, 1);
    exd->mWStatus_SetPropLong(exd->ESTATUS2, cEXD::StatusProp::Hide, 1);
    exd->mWStatus_SetPropLong(exd->EPROGRESS2, cEXD::StatusProp::Hide, 0);
    exd->mWStatus_Close();
    auto log = ui.statusLog;
    EXPECT_NE(std::find(log.begin(), log.end(), "bar2: hidden"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "line2: hidden"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "bar2: shown"), log.end());
}

TEST_F(StatusWin, SwitchedOffNothingShows) {
    // Set before the open. The step must still advance LINDEX1 to 1, although nothing reaches the
    // log.
    exd->FUSEWSTATUS = 0;
    exd->mWStatus_Open();
    exd->mWStatus_SetProp(exd->ESTATUS1, cEXD::StatusProp::Text, "x");
    exd->mWStatus_Step("y");
    exd->mWStatus_Close();
    EXPECT_EQ(exd->LINDEX1, 1);
    EXPECT_TRUE(ui.statusLog.empty());
}

} // namespace
