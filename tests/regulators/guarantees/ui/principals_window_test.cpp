// "Список Принципалов": the directory's rows, the one picked.
#include "platform/fs.h"
#include "regulators/guarantees/ui/principals_window.h"
#include "support/test_env.h"

#include <QAbstractItemModel>
#include <gtest/gtest.h>

namespace tq::modules::guarantees {
namespace {

TEST(PrincipalsWindow, ShowsTheDirectoryAndGivesThePickedRow) {
    test::TempDir dir;
    cEXD_BG bg;
    bg.LISTS.SPR = fs::fromPosix(dir.str()) + "\\";
    // "Ромашка" goes in first and "Астра" second, yet row 2 at the end must be "Ромашка": the rows
    // stand by name, not in order of entry.
    for (const char* name : {"Ромашка", "Астра"}) {
        gSvedeniaPrincipal p;
        p.SZTIPPRINCIPAL = "1";
        p.SZNAIMPRINCIPAL = std::string("ООО ") + name;
        p.SZNAIMPRINCIPALSOKR = name;
        p.SZPRIZNAKREZ = "1";
        p.GPRINCIPALREZ.SZPRINCIPALINN = "7702000000";
        ASSERT_EQ(bg.mPrincipals(p, 0), 1);
    }
    // The window is built after both records are in, since the test makes no later call to refresh
    // its rows.
    PrincipalsWindow w(bg);
    w.resize(900, 260);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/bg_principals.png"));
    ASSERT_EQ(w.principals()->model()->rowCount(), 2);
    EXPECT_EQ(w.principals()->model()->columnCount(), 29);
    EXPECT_EQ(w.principals()->current(), 1u);
    w.principals()->select(2);
    EXPECT_EQ(w.principals()->current(), 2u);
    // The directory's queue counts from 1 like the list's current(), so the same number 2 serves
    // both without a shift.
    EXPECT_EQ(bg.PQPRINCIPALS[2].SZNAIMPRINCIPALSOKR.str(), "Ромашка");
}

} // namespace
} // namespace tq::modules::guarantees
