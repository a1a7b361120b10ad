// The window kit on real windows (offscreen): keyboard, list style, lists and trees over
// queues, bound entries, popups and the Qt message port.
#include "platform/clock.h"
#include "platform/ui/kit.h"
#include "platform/ui/number_form.h"
#include "platform/ui/open_help.h"
#include "platform/ui/platform_windows.h"
#include "platform/ui_port.h"
#include "platform/ui/qt_date.h"
#include "support/layout_check.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kt {

struct Row {
    int32_t DATE = 0;
    tq::decimal<15, 2> SUM;
    tq::cstring<41> NAME;
    int32_t LSTYLE = 0;
    int32_t LEVEL = 1;
};
TQ_RECORD(Row, TQ_FIELD(DATE).picture("@d06."), TQ_FIELD(SUM).picture("@n15.2"), TQ_FIELD(NAME),
          TQ_FIELD(LSTYLE), TQ_FIELD(LEVEL))

} // namespace kt

namespace {

using namespace tq::kit;

void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Enter and Esc go to the widget with the focus, as the operator's keys do.
void press(QWidget* w, int key) {
    QWidget* f = w->focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, static_cast<Qt::Key>(key));
}

struct FormFixture : ::testing::Test {
    kt::Row rec;
    std::unique_ptr<Window> w;
    Entry *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    QPushButton *lookA = nullptr, *lookB = nullptr, *dropB = nullptr;

    void SetUp() override {
        rec.NAME = "Иванов";
        rec.SUM.setText("10");
        w = std::make_unique<Window>("Проба");
        a = w->entry("Имя", field(rec, "NAME"));
        lookA = w->lookup([] {}, "Выбрать");
        b = w->entry("Сумма", field(rec, "SUM"));
        lookB = w->lookup([] {});
        dropB = w->lookup([] {}, {}, "V");
        c = w->entry("Дата", field(rec, "DATE"));
        d = w->entry("Уровень", field(rec, "LEVEL"));
        w->button("Выход", [this] { w->closeWith(2); });
        enter2Tab(w.get());
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
        settle();
    }
};

// A window that asks for the usual keys before it has its controls gets them when it shows:
// Enter moves on from a field instead of pressing a button, and its lists take the common
// style, unless the window styled a list itself.
TEST(WindowKeys, TheUsualKeysReachTheControlsTheWindowHasWhenItShows) {
    kt::Row rec;
    Window w("Проба");
    w.moveOnWithEnter();
    int pressed = 0;
    Entry* first = w.entry("Имя", field(rec, "NAME"));
    Entry* second = w.entry("Сумма", field(rec, "SUM"));
    // A button of the dialog's own kind, which Enter in a field would press.
    auto* button = new QPushButton(QStringLiteral("Создать"), w.host());
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    auto* list = new QTableWidget(2, 1, w.host());
    w.host()->layout()->addWidget(button);
    w.host()->layout()->addWidget(list);
    w.resize(400, 300);
    w.show();
    QApplication::setActiveWindow(&w);
    (void)QTest::qWaitForWindowActive(&w);
    first->setFocus();
    settle();
    QTest::keyClick(first, Qt::Key_Return);
    settle();
    EXPECT_EQ(w.focusWidget(), second);
    EXPECT_EQ(pressed, 0) << "Enter in a field presses no button";
    // A field that answers Enter itself (a search) still gets it, once, before the focus
    // moves on; an answer that takes the focus elsewhere keeps it there.
    int searched = 0;
    QObject::connect(second, &QLineEdit::returnPressed, [&] {
        ++searched;
        first->setFocus();
    });
    QTest::keyClick(second, Qt::Key_Return);
    settle();
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(w.focusWidget(), first);
    EXPECT_TRUE(list->property("tqRowHeight").isValid());

    Window styled("Проба");
    styled.moveOnWithEnter();
    auto* own = new QTableWidget(2, 1, styled.host());
    styled.host()->layout()->addWidget(own);
    styled.resize(400, 300);
    setListStyle(&styled, -12);
    styled.show();
    settle();
    EXPECT_EQ(own->property("tqRowHeight").toInt(), 12) << "the window's own style stays";
}

TEST_F(FormFixture, EnterStepsOverLookupButtonsAndEscStepsBack) {
    a->setFocus();
    settle();
    press(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), b) << "past the '...' of the first entry";
    press(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), c) << "past '...' and 'V'";
    press(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), d);
    press(w.get(), Qt::Key_Return);
    // After the last entry comes the button row: Enter selects the next control there.
    EXPECT_TRUE(qobject_cast<QPushButton*>(w->focusWidget()))
        << (w->focusWidget() ? w->focusWidget()->metaObject()->className() : "none");

    b->setFocus();
    settle();
    press(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->focusWidget(), a) << "Esc steps back over the lookup button";
    EXPECT_TRUE(w->isVisible()) << "Esc moves the focus, it does not close the window";

    a->setFocus();
    settle();
    press(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FormFixture, EntriesShowAndStoreFieldsThroughPictures) {
    EXPECT_EQ(a->text(), u"Иванов"_qs);
    EXPECT_EQ(b->text(), u"10,00"_qs);
    EXPECT_EQ(a->maxLength(), 40);

    b->setFocus();
    settle();
    b->selectAll();
    QTest::keyClicks(b, u"1 234,5"_qs);
    press(w.get(), Qt::Key_Return);
    EXPECT_EQ(rec.SUM.v, 123450);

    c->setFocus();
    settle();
    QTest::keyClicks(c, u"31.12.2024"_qs);
    press(w.get(), Qt::Key_Return);
    EXPECT_EQ(rec.DATE, tq::dateFromYmd(2024, 12, 31));

    rec.NAME = "Петров";
    w->loadAll();
    EXPECT_EQ(a->text(), u"Петров"_qs);
}

// Letters in a number entry or a day that is not in the calendar are refused where they are
// typed: the field keeps its value, the window's action stops with a box that says why, and
// the entry (on its tab, brought forward) has the cursor with the operator's text still in it.
TEST(Kit, EntryRefusesWhatDoesNotFitAndKeepsTheWindow) {
    tq::test::ScriptedUi ui;
    ui.on("Рег.номер", "Неверное число \"abc12\"", tq::BtnOk, 1);
    ui.on("Дата", "Неверная дата \"31.02.2026\"", tq::BtnOk, 1);
    kt::Row rec;
    rec.LEVEL = 7;
    rec.DATE = tq::dateFromYmd(2026, 1, 15);
    Window w("Проба");
    Form& first = w.tab("Первая");
    Entry* regn = first.entry("Рег.номер*", field(rec, "LEVEL"), "@n04");
    Form& second = w.tab("Вторая");
    Entry* date = second.entry("Дата:", field(rec, "DATE"), "@d6.");
    int saved = 0;
    w.button("Сохранить", [&] {
        if (w.storeAll())
            ++saved;
    });
    w.show();
    settle();

    regn->setFocus();
    regn->selectAll();
    QTest::keyClicks(regn, u"abc12"_qs);
    date->setFocus(); // leaving the entry does not take the text
    settle();
    EXPECT_EQ(rec.LEVEL, 7);
    w.findChild<QPushButton*>()->click();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(rec.LEVEL, 7);
    EXPECT_EQ(regn->text(), u"abc12"_qs);
    EXPECT_EQ(w.focusWidget(), regn);
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();

    regn->setText(u"12"_qs);
    date->setText(u"31.02.2026"_qs);
    QTabWidget* tabs = w.findChild<QTabWidget*>();
    tabs->setCurrentIndex(0);
    w.findChild<QPushButton*>()->click();
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(rec.DATE, tq::dateFromYmd(2026, 1, 15));
    EXPECT_EQ(tabs->currentIndex(), 1) << "the page of the refused entry comes forward";
    EXPECT_EQ(w.focusWidget(), date);
    ASSERT_EQ(ui.boxes().size(), 2u) << ui.transcript();

    date->setText(u"28.02.2026"_qs);
    w.findChild<QPushButton*>()->click();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(rec.LEVEL, 12);
    EXPECT_EQ(rec.DATE, tq::dateFromYmd(2026, 2, 28));
    EXPECT_EQ(ui.boxes().size(), 2u) << ui.transcript();
}

// Left, Right, Ctrl+Tab and the wheel pass over tabs the window hides.
// An entry of a long text (a path) given a width takes the window's width, that width being
// its least, with its lookup button beside it; a short field keeps the width it was given.
TEST(Kit, LongTextEntriesTakeTheWindowsWidth) {
    kt::Row rec;
    Window w("Проба");
    Entry* path = w.entry("Папка:", field(rec, "NAME"), "@s255", 100);
    QPushButton* look = w.lookup([] {}, "Выбрать");
    Entry* code = w.entry("Код:", field(rec, "LEVEL"), "@n6", 30);
    w.button("Закрыть", [&w] { w.closeWith(0); });
    w.resize(900, 300);
    w.show();
    settle();
    EXPECT_GT(path->width(), dialogUnitsX(path, 100) + 100);
    EXPECT_LE(look->x() - (path->x() + path->width()), 20) << "the button stays beside it";
    EXPECT_EQ(code->width(), dialogUnitsX(code, 30));
    // Narrowed, it keeps its least width.
    w.resize(200, 300);
    settle();
    EXPECT_GE(path->width(), dialogUnitsX(path, 100));
    w.close();
}

// A date or a time shows whole in the width its window gives it, however narrow, read-only
// (the operator cannot scroll it) or not; other fields keep the width asked for.
TEST(Kit, DatesAndTimesShowWholeInTheWidthTheirWindowGives) {
    struct Case {
        const char* picture;
        int width;
    } const cases[] = {{"@d06.", 50}, {"@d06.b", 30}, {"@d6.", 40}, {"@d06", 10},
                       {"@t4.", 40}, {"@t4.b", 20},  {"@t1.", 10}, {"@t4", 30}};
    for (bool readOnly : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.width) +
                         (readOnly ? " read-only" : ""));
            kt::Row rec;
            const bool date = c.picture[1] == 'd';
            rec.DATE = date ? tq::dateFromYmd(2026, 12, 28) : tq::clockFromHms(23, 58, 48);
            Window w("Проба");
            Entry* e = w.entry("Когда", field(rec, "DATE"), c.picture, c.width);
            e->load();
            e->setReadOnly(readOnly);
            Entry* code = w.entry("Код:", field(rec, "LEVEL"), "@n6", 30);
            w.button("Закрыть", [&w] { w.closeWith(0); });
            w.show();
            settle();
            EXPECT_EQ(e->text().size(), date ? 10 : (c.picture[2] == '1' ? 5 : 8))
                << e->text().toStdString();
            EXPECT_EQ(tq::test::textCut(e), 0) << e->text().toStdString() << " in " << e->width();
            EXPECT_EQ(code->width(), dialogUnitsX(code, 30));
            w.close();
        }
}

TEST(Kit, DateFieldsCrossBetweenDayNumbersAndQtDates) {
    // A day number and the date a date field shows, both ways; no date is a null QDate.
    struct Case {
        int32_t day;
        QDate date;
    } const cases[] = {
        {tq::dateFromYmd(1801, 1, 1), QDate(1801, 1, 1)},
        {tq::dateFromYmd(2024, 2, 29), QDate(2024, 2, 29)},
        {tq::dateFromYmd(2026, 12, 31), QDate(2026, 12, 31)},
        {tq::dateFromYmd(9999, 12, 31), QDate(9999, 12, 31)},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.day, 0);
        EXPECT_EQ(tq::qDate(c.day), c.date) << c.day;
        EXPECT_EQ(tq::fromQDate(c.date), c.day) << c.day;
    }
    EXPECT_TRUE(tq::qDate(0).isNull());
    EXPECT_TRUE(tq::qDate(3).isNull()); // before the first day of the calendar
    EXPECT_EQ(tq::fromQDate(QDate()), 0);
    EXPECT_EQ(tq::fromQDate(QDate(1800, 12, 31)), 0); // before 1801: no day number
}

TEST(Kit, TabKeysPassOverHiddenTabs) {
    Window w("Проба");
    for (const char* t : {"A", "B", "C", "D"})
        w.tab(t).text(t);
    QTabWidget* tabs = w.findChild<QTabWidget*>();
    tabs->setTabVisible(1, false);
    tabs->setTabVisible(2, false);
    w.show();
    settle();
    QTabBar* bar = tabs->tabBar();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 3);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(tabs->currentIndex(), 3);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 3);
    QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QWheelEvent down(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &down);
    EXPECT_EQ(tabs->currentIndex(), 3);
}

TEST(Kit, ControlsAreCountedInCreationOrder) {
    kt::Row rec;
    Window w("Проба");
    w.text("Заголовок");
    w.entry("Имя", field(rec, "NAME"));
    w.lookup([] {});
    w.button("OK", [] {});
    std::vector<QWidget*> c = controlsOf(&w);
    ASSERT_EQ(c.size(), 5u); // text, prompt, entry, "...", OK
    EXPECT_TRUE(isDisplayOnly(c[0]));
    EXPECT_TRUE(isDisplayOnly(c[1]));
    EXPECT_TRUE(qobject_cast<Entry*>(c[2]));
    EXPECT_EQ(qobject_cast<QPushButton*>(c[3])->text(), u"..."_qs);
}

tq::Queue<kt::Row> sampleQueue() {
    tq::Queue<kt::Row> q;
    const struct {
        int y, m, d;
        const char* sum;
        const char* name;
        int style, level;
    } rows[] = {
        {2024, 1, 5, "1234.5", "Первый", 0, 1}, {2024, 2, 6, "-7", "Второй", 2, 2},
        {2024, 3, 7, "0", "Третий", 0, 2},      {2024, 4, 8, "1", "Четвертый", 0, -1},
        {2024, 5, 9, "2", "Пятый", 0, 2},
    };
    for (const auto& r : rows) {
        kt::Row x;
        x.DATE = tq::dateFromYmd(r.y, r.m, r.d);
        x.SUM.setText(r.sum);
        x.NAME = r.name;
        x.LSTYLE = r.style;
        x.LEVEL = r.level;
        q.add(x);
    }
    return q;
}

TEST(Kit, ListShowsQueueThroughPicturesStylesAndChoice) {
    tq::Queue<kt::Row> q = sampleQueue();
    Window w("Список");
    std::size_t chosen = 0;
    ListView& l = w.list(q)
                      .column("DATE", "Дата")
                      .column("SUM", "Сумма", "", 60, "LSTYLE")
                      .column("NAME", "Имя")
                      .defineStyle(2, {QColor(Qt::red), QColor(Qt::yellow)})
                      .onChoose([&](std::size_t pos) { chosen = pos; });
    RecordModel* m = l.model();
    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->cellText(1, 0), u"05.01.2024"_qs) << "the field's own picture";
    EXPECT_EQ(m->cellText(1, 1), u"       1 234,50"_qs);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), u"Имя"_qs);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::ForegroundRole).isValid()) << "style of one column";

    w.show();
    l.setFocus();
    l.select(3);
    EXPECT_EQ(l.current(), 3u);
    QTest::keyClick(&l, Qt::Key_Return);
    EXPECT_EQ(chosen, 3u);

    q.del(1);
    q.del(1);
    l.refresh();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(l.current(), 3u) << "the position is kept while it exists";
}

TEST(Kit, TreeFollowsLevelsAndTheirCollapsedMarks) {
    tq::Queue<kt::Row> q = sampleQueue();
    Window w("Дерево");
    TreeView& t = w.tree(q, "LEVEL").column("NAME", "Имя");
    RecordModel* m = t.model();
    ASSERT_EQ(m->rowCount(), 2) << "two top rows: 1 and 4";
    QModelIndex first = m->index(0, 0), fourth = m->index(1, 0);
    EXPECT_EQ(m->rowCount(first), 2);
    EXPECT_EQ(m->rowCount(fourth), 1);
    EXPECT_EQ(m->positionOf(m->index(0, 0, fourth)), 5u);
    EXPECT_EQ(m->positionOf(m->parent(m->index(1, 0, first))), 1u);
    EXPECT_TRUE(t.isExpanded(first));
    EXPECT_FALSE(t.isExpanded(fourth)) << "a negative level is a collapsed branch";
}

TEST(Kit, ListStyleSetsRowHeightGridAndHeadings) {
    tq::Queue<kt::Row> q = sampleQueue();
    struct Case {
        int style, height;
        QColor bg, fg;
    } cases[] = {
        {-1, 8, QColor(240, 240, 240), QColor(0, 0, 0)},
        {-5, 5, QColor(255, 255, 255), QColor()},
        {10, 10, QColor(240, 240, 240), QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Window w("Список");
        ListView& l = w.list(q).column("NAME", "Имя").column("SUM", "Сумма");
        setListStyle(&w, c.style);
        EXPECT_EQ(l.property("tqRowHeight").toInt(), c.height) << c.style;
        EXPECT_EQ(l.verticalHeader()->defaultSectionSize(), dialogUnitsY(&l, c.height));
        EXPECT_TRUE(l.styleSheet().contains(u"gridline-color: rgb(128,128,128)"_qs));
        for (int col = 0; col < 2; ++col) {
            EXPECT_EQ(
                l.model()->headerData(col, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                c.bg);
            QVariant fg = l.model()->headerData(col, Qt::Horizontal, Qt::ForegroundRole);
            EXPECT_EQ(fg.isValid() ? fg.value<QColor>() : QColor(), c.fg) << c.style;
        }
    }

    // Only the first 255 headings of a wide list are styled.
    Window w("Широкий");
    ListView& wide = w.list(q);
    for (int i = 0; i < 300; ++i)
        wide.column("NAME", "Имя");
    setListStyle(&w, 10);
    EXPECT_TRUE(wide.model()->headerData(254, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(wide.model()->headerData(255, Qt::Horizontal, Qt::BackgroundRole).isValid());
}

TEST(Kit, HintsBecomeTooltipsWithLineBreaks) {
    Window w("Подсказки");
    QPushButton* one = w.button(
        "Один", [] {}, "Первая  строка");
    QPushButton* two = w.button("Два", [] {});
    two->setToolTip(u"своя"_qs);
    std::vector<QWidget*> c = controlsOf(&w);
    msg2Tip(&w, 1, static_cast<int>(c.size()));
    EXPECT_EQ(one->toolTip(), u"Первая\r\nстрока"_qs);
    EXPECT_EQ(two->toolTip(), u"своя"_qs) << "a control without a hint keeps its tooltip";
}

TEST(Kit, PopupTextBecomesNumberedItems) {
    std::vector<PopupItem> items = parsePopup("-No Zoom|-|+Page Width|~50%|-75%");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].number, 1);
    EXPECT_TRUE(items[0].checkable && !items[0].checked);
    EXPECT_EQ(items[1].number, 0) << "separator";
    EXPECT_EQ(items[2].text, u"Page Width"_qs);
    EXPECT_TRUE(items[2].checked);
    EXPECT_FALSE(items[3].enabled);
    EXPECT_EQ(items[4].number, 4);

    QMenu* m = buildPopup("Открыть|-|Удалить", nullptr);
    ASSERT_EQ(m->actions().size(), 3);
    EXPECT_EQ(m->actions()[2]->data().toInt(), 2);
    delete m;
}

// A submenu is written as its title and its items in braces; its items are numbered on with
// the menu's own, and no brace shows.
TEST(Kit, PopupSubmenusNumberOnAndShowNoBraces) {
    const char* text = "Один|-|Еще{Два|-|~Три}|Четыре";
    std::vector<PopupItem> items = parsePopup(text);
    ASSERT_EQ(items.size(), 6u);
    std::vector<int> numbers;
    for (const PopupItem& i : items) {
        numbers.push_back(i.number);
        EXPECT_FALSE(i.text.contains(u'{') || i.text.contains(u'}')) << i.text.toStdString();
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 0, 2, 0, 3, 4}));
    EXPECT_FALSE(items[4].enabled);

    QMenu* m = buildPopup(text, nullptr);
    ASSERT_EQ(m->actions().size(), 4);
    QMenu* sub = m->actions()[2]->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(m->actions()[2]->text(), u"Еще"_qs);
    ASSERT_EQ(sub->actions().size(), 3);
    EXPECT_EQ(sub->actions()[0]->data().toInt(), 2);
    EXPECT_TRUE(sub->actions()[1]->isSeparator());
    EXPECT_EQ(sub->actions()[2]->data().toInt(), 3);
    EXPECT_EQ(m->actions()[3]->data().toInt(), 4);
    delete m;
    // An unclosed brace ends with the text; a stray closing one is plain text at the top.
    EXPECT_EQ(parsePopup("А{Б|В").size(), 2u);
    EXPECT_EQ(parsePopup("А}|Б").size(), 2u);
}

// "Помощь" never does nothing: a help file that is not there is named, with where help lives;
// one that is there goes to the desktop.
TEST(Kit, HelpSaysWhereItLivesWhenItCannotBeOpened) {
    tq::test::ScriptedUi ui;
    ui.on("Помощь", "Файл справки не найден: help\\нет.htm", tq::BtnOk, 1);
    EXPECT_FALSE(openHelp("help\\нет.htm"));
    ASSERT_EQ(ui.boxes().size(), 1u) << ui.transcript();
    EXPECT_NE(ui.boxes()[0].text.find("README.md"), std::string::npos);
    EXPECT_TRUE(ui.opened.empty());
    EXPECT_TRUE(openHelp("https://www.cbr.ru/"));
    EXPECT_EQ(ui.opened, (std::vector<std::string>{"https://www.cbr.ru/"}));
}

// The program starts with Qt's Russian texts and the Russian locale: the calendar of a date
// entry names its months in Russian, a button box reads "Отмена".
TEST(Kit, StartUpGivesQtsOwnTextsAndTheCalendarInRussian) {
    tq::setupPlatformWindows();
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Russian);
    EXPECT_EQ(calendar.locale().standaloneMonthName(3), u"март"_qs);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_TRUE(box.button(QDialogButtonBox::Cancel)->text().contains(u"Отмена"_qs))
        << box.button(QDialogButtonBox::Cancel)->text().toStdString();
    // What the start-up set goes back for the tests that follow.
    QLocale::setDefault(QLocale::c());
    tq::setUi(nullptr);
}

TEST(Kit, MessagePortAsksOnTheGuiThreadWithRussianButtons) {
    installRussianTexts(*qApp);
    QtUi port;
    std::atomic<unsigned> answer{0};
    QStringList buttons;
    QString shownText;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownText = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::No)->click();
    });
    timer.start(20);
    std::thread worker([&] {
        answer = port.message("Вопрос", "Первая|Вторая", tq::Icon::Question, tq::BtnYes | tq::BtnNo,
                              tq::BtnYes);
    });
    QTRY_VERIFY_WITH_TIMEOUT(answer.load() != 0, 5000);
    worker.join();
    EXPECT_EQ(answer.load(), tq::BtnNo);
    EXPECT_EQ(shownText, u"Первая\nВторая"_qs);
    EXPECT_TRUE(buttons.join(u","_qs).contains(u"Да"_qs)) << buttons.join(u","_qs).toStdString();
    EXPECT_TRUE(buttons.join(u","_qs).contains(u"Нет"_qs));
}

TEST(Kit, PortFiltersBecomeQtFilters) {
    EXPECT_EQ(qtFilter("Files xml|*.xml|All files|*.*"), u"Files xml (*.xml);;All files (*.*)"_qs);
    EXPECT_EQ(qtFilter("Таблицы|*.xls;*.xlsx|"), u"Таблицы (*.xls *.xlsx)"_qs);
}

// Work on the GUI thread lets no event through until it ends: the status window must be
// readable and wholly on the screen from the moment it opens.
TEST(Kit, StatusWindowOpensOnTheScreenWithItsLinesInPlace) {
    QWidget owner;
    owner.setWindowTitle(u"Владелец"_qs);
    QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    owner.setGeometry(avail.right() - 200, avail.bottom() - 100, 180, 80);
    owner.show();
    QApplication::setActiveWindow(&owner);
    settle();
    QtUi port;
    std::unique_ptr<tq::StatusWindow> s = port.openStatus("Kliko Test");
    s->setText(1, "Шаг 1");
    QWidget* win = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowTitle() == u"Kliko Test"_qs)
            win = t;
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(avail.contains(win->frameGeometry()))
        << "status window off the screen: " << win->frameGeometry().x() << ","
        << win->frameGeometry().y() << " " << win->frameGeometry().width() << "x"
        << win->frameGeometry().height() << " in " << avail.width() << "x" << avail.height();
    EXPECT_TRUE(win->frameGeometry().intersects(owner.frameGeometry()))
        << "the status window comes up over the window the operator works in";
    QLabel* line = win->findChildren<QLabel*>().first();
    EXPECT_EQ(line->text(), u"Шаг 1"_qs);
    EXPECT_GT(line->height(), 0);
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));
    s.reset();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Kit, StatusWindowFollowsAWorker) {
    QtUi port;
    std::unique_ptr<tq::StatusWindow> s = port.openStatus("");
    std::thread worker([&] {
        s->setText(1, "Обработка");
        s->setProgress(1, 3, 5);
    });
    worker.join();
    settle();
    QWidget* win = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowTitle() == u"В работе"_qs)
            win = t;
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->findChildren<QLabel*>().first()->text() == u"Обработка"_qs);
    s.reset();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The status window's cancel: hidden until work offers it; "Отмена" then tells the work (on
// its thread) and is shown as heard; closing the window asks the same and the window stays
// until the work ends; taken away, it is hidden, and a press before a new offer is forgotten.
TEST(Kit, StatusWindowCancelIsOfferedPressedAndWithdrawn) {
    QtUi port;
    std::unique_ptr<tq::StatusWindow> s = port.openStatus("Отмена работы");
    settle();
    QWidget* win = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowTitle() == u"Отмена работы"_qs)
            win = t;
    ASSERT_NE(win, nullptr);
    QPushButton* cancel = nullptr;
    for (QPushButton* b : win->findChildren<QPushButton*>())
        if (b->text() == u"Отмена"_qs)
            cancel = b;
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible()) << "work that never looks offers no cancel";
    EXPECT_FALSE(s->cancelled());

    std::thread([&] { s->setCancellable(true); }).join();
    settle();
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_TRUE(win->rect().contains(cancel->mapTo(win, cancel->rect().bottomRight())));
    std::atomic<bool> seen{false};
    cancel->click();
    std::thread([&] { seen = s->cancelled(); }).join();
    EXPECT_TRUE(seen.load());
    EXPECT_FALSE(cancel->isEnabled());

    // Offered anew: the earlier press is forgotten; closing the window asks to stop.
    s->setCancellable(true);
    settle();
    EXPECT_FALSE(s->cancelled());
    EXPECT_TRUE(cancel->isEnabled());
    win->close();
    settle();
    EXPECT_TRUE(s->cancelled());
    EXPECT_TRUE(win->isVisible());

    s->setCancellable(false);
    settle();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(s->cancelled());
    s.reset();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Work that runs under a modal window (a workplace with its own event loop) opens its status
// window over that window, and the operator can press its "Отмена" there.
TEST(Kit, TheStatusWindowsCancelCanBePressedUnderAModalWindow) {
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.resize(400, 300);
    modal.show();
    settle();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    QtUi port;
    std::unique_ptr<tq::StatusWindow> s = port.openStatus("Загрузка под окном");
    s->setCancellable(true);
    settle();
    QPushButton* cancel = nullptr;
    for (QPushButton* b : modal.findChildren<QPushButton*>())
        if (b->text() == u"Отмена"_qs && b->window()->windowTitle() == u"Загрузка под окном"_qs)
            cancel = b;
    ASSERT_NE(cancel, nullptr) << "the status window is not owned by the modal window";
    ASSERT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    settle();
    EXPECT_TRUE(s->cancelled()) << "the modal window keeps the press from the status window";
    s.reset();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modal.close();
}

// A window shown in the frame closes whole: with its own "Выход", with Esc and when it is
// closed and deleted, its frame goes with it; the other windows stay.
TEST(Kit, WindowInTheFrameClosesWithItsFrame) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    setMdiArea(&area);
    auto open = [&] {
        auto* w = new Window("Проба");
        w->button("Выход", [w] { w->closeWith(0); });
        w->open();
        settle();
        return w;
    };
    Window* stays = open();
    const struct {
        const char* how;
        std::function<void(Window*)> close;
    } cases[] = {
        {"Выход", [](Window* w) { w->findChild<QPushButton*>()->click(); }},
        {"Esc", [](Window* w) { QTest::keyClick(w->findChild<QPushButton*>(), Qt::Key_Escape); }},
        {"close", [](Window* w) { w->close(); }},
        {"delete", [](Window* w) { delete w; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Window* w = open();
        ASSERT_EQ(area.subWindowList().size(), 2);
        c.close(w);
        settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        ASSERT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(area.subWindowList().front()->widget(), stays);
    }
    area.closeAllSubWindows();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMdiArea(nullptr);
}

// A child of the frame opens whole inside the frame's area: the frame's own placement next to
// the children already open, or a size larger than the area, never leaves its title or its
// buttons outside, to be reached by scrolling.
TEST(Kit, FrameChildrenOpenWholeInsideTheFrame) {
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    setMdiArea(&area);
    const QSize sizes[] = {{600, 400}, {600, 400}, {600, 400}, {500, 300}, {1200, 900}};
    for (const QSize& s : sizes) {
        SCOPED_TRACE(s.width());
        auto* w = new Window("Проба");
        w->button("Выход", [w] { w->closeWith(0); });
        w->resize(s);
        w->open();
        settle();
        QMdiSubWindow* sub = area.subWindowList().back();
        EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(sub->geometry()))
            << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
            << sub->height();
    }
    area.closeAllSubWindows();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMdiArea(nullptr);
}

// Numbers of pictures that leave their separators to the runtime show and are typed in the
// Russian form; a picture with its own separators keeps them; a list shows a date and time never
// set as nothing; a two-level heading shows its group over its column.
TEST(Kit, NumbersShowInTheRussianFormAndEmptyDatesBlank) {
    const struct {
        const char* picture;
        const char* formatted;
        const char* shown;
    } cases[] = {
        {"@n15.2", "   1,500,000.00", "   1 500 000,00"},
        {"@n-15.2", "     -12,345.60", "     -12 345,60"},
        {"@n13", "    1,500,000", "    1 500 000"},
        {"@n_15.2", "     1500000.00", "     1500000,00"},
        {"@n15_.2", "   1 500 000.00", "   1 500 000.00"},
        {"@n-15`2", "   1.500.000,00", "   1.500.000,00"},
        {"@n15..2", "   1.500.000.00", "   1.500.000.00"},
        {"@d06.", "28.12.2026", "28.12.2026"},
        {"@d6", "28/12/2026", "28.12.2026"},
        {"@d06", "05/03/2026", "05.03.2026"},
        {"@d5", "28/12/26", "28.12.26"},
        {"@d2", "12/28/2026", "12/28/2026"},
        {"@d6-", "28-12-2026", "28-12-2026"},
        {"@d6.b", " 1.11.2017", "01.11.2017"},
        {"@d6", " 5/03/2026", "05.03.2026"},
        {"@d6-", " 5-03-2026", "05-03-2026"},
        {"@d8", " 5 мар 2026", "05 мар 2026"},
        {"@d2", " 3/28/2026", " 3/28/2026"},
        {"@t4.", " 7.49.31", "07.49.31"},
        {"@t1", " 7:05", "07:05"},
        {"@t4", "17:49:31", "17:49:31"},
        {"@t3", " 7:05AM", " 7:05AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(shownForm(c.picture, c.formatted), c.shown);
    }
    EXPECT_EQ(typedNumber("@n15.2", "1 500 000,25"), "1500000.25");
    EXPECT_EQ(typedNumber("@n15.2", "1500000.25"), "1500000.25");
    EXPECT_EQ(typedNumber("@n-15`2", "1.500,25"), "1.500,25");

    // An entry shows the Russian form and stores what is typed in it.
    kt::Row rec;
    rec.SUM.setText("1500000");
    Window w("Проба");
    Entry* sum = w.entry("Сумма", field(rec, "SUM"));
    EXPECT_EQ(sum->text(), u"1 500 000,00"_qs);
    sum->setText(u"2 345 678,91"_qs);
    ASSERT_TRUE(w.storeAll());
    EXPECT_EQ(rec.SUM.text(), "2345678.91");

    tq::Queue<kt::Row> rows;
    kt::Row r;
    r.SUM.setText("1234.5");
    r.NAME = "0000.00.00 00:00:00";
    rows.add(r);
    r.NAME = "0.00";
    rows.add(r);
    ListView& l = w.list(rows);
    l.column("SUM", "Сумма", "@n15.2", 40).column("NAME", "Дата создания|День", "", 60);
    l.refresh();
    QAbstractItemModel* m = l.model();
    EXPECT_EQ(m->index(0, 0).data().toString().trimmed(), u"1 234,50"_qs);
    EXPECT_EQ(m->index(0, 1).data().toString(), QString());
    EXPECT_EQ(m->index(1, 1).data().toString(), u"0.00"_qs);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"Дата создания\nДень"_qs);
}

// A window opens within the screen it opens on: a form too tall for it scrolls inside the window
// (also when the window's code sized it itself), and a list's columns are shown whole.
TEST(Kit, WindowOpensWithinTheScreenAndShowsItsListsColumns) {
    kt::Row rec;
    for (const bool sizedByItself : {false, true}) {
        SCOPED_TRACE(sizedByItself);
        Window tall("Высокое окно");
        for (int i = 0; i < 60; ++i)
            tall.entry("Поле " + std::to_string(i), field(rec, "NAME"));
        tall.button("Выход", [&] { tall.closeWith(0); });
        if (sizedByItself)
            tall.resize(700, 500);
        tall.show();
        settle();
        const QSize size = tall.frameGeometry().size();
        EXPECT_LE(size.width(), windowRoom(&tall).width());
        EXPECT_LE(size.height(), windowRoom(&tall).height());
        auto* scroll = tall.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Its "Выход" stays below what scrolls, in sight whatever is scrolled to.
        QPushButton* exit = tall.findChild<QPushButton*>();
        EXPECT_TRUE(exit->isVisible());
        EXPECT_FALSE(scroll->isAncestorOf(exit));
        EXPECT_GE(exit->mapTo(&tall, QPoint(0, 0)).y(),
                  scroll->geometry().bottom() - 1);
        EXPECT_LE(exit->mapTo(&tall, QPoint(0, exit->height())).y(), tall.height());
        exit->click();
        EXPECT_FALSE(tall.isVisible());
    }

    tq::Queue<kt::Row> rows;
    kt::Row r;
    r.NAME = "Общество с ограниченной ответственностью";
    rows.add(r);
    Window wide("Список");
    ListView& l = wide.list(rows);
    l.column("NAME", "Наименование", "", 200).column("SUM", "Сумма", "@n15.2", 60)
        .column("DATE", "Дата", "@d06.", 50).column("LEVEL", "Уровень", "", 40);
    l.refresh();
    wide.show();
    settle();
    int columns = 0;
    for (int c = 0; c < 3; ++c)
        columns += l.horizontalHeader()->sectionSize(c);
    EXPECT_GE(l.viewport()->width(), columns + l.horizontalHeader()->sectionSizeHint(3));
    EXPECT_EQ(wide.findChild<QScrollArea*>(), nullptr) << "a window that fits does not scroll";

    // A last column given more room than its rows need keeps it: the window opens wide
    // enough for the whole heading line, without a horizontal scroll.
    Window log("Лог");
    ListView& events = log.list(rows);
    events.column("DATE", "Дата", "@d06.", 40).column("NAME", "Код операции", "", 300);
    events.refresh();
    log.show();
    settle();
    EXPECT_LE(events.horizontalHeader()->length(), events.viewport()->width());
    EXPECT_LE(log.frameGeometry().width(), windowRoom(&log).width());
}

} // namespace
