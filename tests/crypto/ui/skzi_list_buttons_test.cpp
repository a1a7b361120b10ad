// The register's list windows say why "Изменить" and "Удалить" cannot act on an empty list,
// and stop saying it once a record is listed.
#include "crypto/skzi/skzi_windows.h"
#include "crypto/skzi_fixture.h"
#include "crypto/ui/crypto_windows.h"
#include "crypto/ui/skzi_list_window.h"
#include "crypto/ui/skzi_product_window.h"
#include "formats/ui/window_steps.h"

namespace tq {
namespace {

// Opens the product list through mProductsWindow and reads the state and tooltips of its two
// record buttons before and after one product is added. The checks run in whenOpen callbacks,
// while the call that opened the window is still waiting. SetUp registers the windows once the
// base fixture is ready, and TearDown unbinds them.
class SkziListButtonsTest : public test::SkziFixture {
protected:
    void SetUp() override {
        SkziFixture::SetUp();
        setupCryptoWindows();
    }
    void TearDown() override { SkziWindows::bind(nullptr); }
};

TEST_F(SkziListButtonsTest, AnEmptyListSaysWhyItsRecordsCannotBeChangedOrDeleted) {
    test::whenOpen<SkziListWindow>([&](SkziListWindow* list) {
        for (auto [button, why] : {std::pair{"Изменить", u"Список пуст: изменять нечего"_qs},
                                   std::pair{"Удалить", u"Список пуст: удалять нечего"_qs}}) {
            EXPECT_FALSE(test::buttonOf(list, button)->isEnabled()) << button;
            EXPECT_EQ(test::buttonOf(list, button)->toolTip(), why) << button;
        }
        // Armed before the click on "Вставить", because that click opens the product window and
        // comes back once "Да" has closed it. The row count checked afterwards relies on this
        // order.
        test::whenOpen<SkziProductWindow>([&](SkziProductWindow* w) {
            w->entryOf("szName")->setText(u"Token-X"_qs);
            test::buttonOf(w, "Да")->click();
        });
        test::buttonOf(list, "Вставить")->click();
        ASSERT_EQ(list->listView().model()->rowCount(), 1);
        for (const char* button : {"Изменить", "Удалить"}) {
            EXPECT_TRUE(test::buttonOf(list, button)->isEnabled()) << button;
            EXPECT_TRUE(test::buttonOf(list, button)->toolTip().isEmpty()) << button;
        }
        test::buttonOf(list, "Выход")->click();
    });
    EXPECT_EQ(db->mProductsWindow(0, 0), 0);
}

} // namespace
} // namespace tq
