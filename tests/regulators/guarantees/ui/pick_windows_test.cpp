// The reference list pickers: the obligation tree picks codes only; a list sorted by name in its
// picker is sorted by code again when the picker closes.
#include "regulators/guarantees/ui/bg_code_pick_window.h"
#include "regulators/guarantees/ui/list_pick_window.h"
#include "support/test_env.h"
#include "support/when_modal.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace tq::modules::guarantees {
namespace {

TEST(CodePickWindow, OnlyCodesArePicked) {
    cBgLists l;
    CodePickWindow w(l.PQLISTCODEBG, "080100");
    w.resize(700, 420);
    w.grab().save(QString::fromStdString(test::binaryDir() + "/bg_code_pick.png"));
    ASSERT_GT(w.tree()->current(), 0u);
    EXPECT_EQ(l.PQLISTCODEBG[w.tree()->current()].SZCODE.str(), "080100");
    EXPECT_TRUE(w.chooseButton()->isEnabled());
    w.tree()->select(1); // the heading
    EXPECT_FALSE(w.chooseButton()->isEnabled());
}

TEST(ListPickWindow, SortedByNameReturnsToCodeOrder) {
    Queue<tqLang> q;
    for (auto [c, n] : {std::pair{"de", "Немецкий"}, {"en", "Английский"}, {"ru", "Русский"}}) {
        tqLang r;
        r.CODE = c;
        r.NAME = n;
        q.add(r);
    }
    {
        ListPickWindow<tqLang> w(q,
                                 {"Список языков",
                                  {{"CODE", "lat2", "", 20}, {"NAME", "Название", "", 160}},
                                  "Выбрать|-|Сортировать по Коду|Сортировать по Наименованию",
                                  [](const tqLang& r) { return r.CODE.view(); },
                                  [](const tqLang& r) { return r.NAME.view(); },
                                  "spr\\langs.dbf",
                                  [] {}},
                                 "ru");
        EXPECT_EQ(w.rows()->current(), 3u);
        w.menuItem(3);
        EXPECT_EQ(q[1].CODE.str(), "en");
        w.resize(400, 200);
        w.grab().save(QString::fromStdString(test::binaryDir() + "/bg_lang_pick.png"));
    }
    EXPECT_EQ(q[1].CODE.str(), "de");

    // A row picked while the list is sorted by name is the row handed back, in code order.
    ListPickWindow<tqLang> w(q,
                             {"Список языков",
                              {{"CODE", "lat2", "", 20}, {"NAME", "Название", "", 160}},
                              "Выбрать|-|Сортировать по Коду|Сортировать по Наименованию",
                              [](const tqLang& r) { return r.CODE.view(); },
                              [](const tqLang& r) { return r.NAME.view(); },
                              "",
                              {}},
                             "");
    test::whenModal<kit::Window>([&w](kit::Window*) {
        w.menuItem(3);           // by name: Английский, Немецкий, Русский
        w.rows()->select(1);     // Английский
        w.menuItem(1);           // "Выбрать"
    });
    const std::size_t picked = w.pick();
    ASSERT_TRUE(q.get(picked));
    EXPECT_EQ(q[picked].CODE.str(), "en");
    EXPECT_EQ(q[1].CODE.str(), "de") << "back in code order";
}

} // namespace
} // namespace tq::modules::guarantees
