// Every window the frame's menus open, opened as the operator opens it from a fresh start
// folder. The layout check every window test runs (support/layout_check.h) looks at each one as
// it comes up, at its own size and on every tab page, and fails this test for a control that is
// cut or lies on another. The walk follows the menus as the program builds them, so an entry a
// later section adds is walked without a change here. Each window opens no larger than a
// 1280x1024 screen (the offscreen one of the window tests), grows nothing as its "Обновить" is pressed again and again, and closes
// whole with its own "Выход".
#include "platform/ui/qt_text.h"
#include "shell/program.h"
#include "shell/ui/frame.h"
#include "shell/ui/program_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QAbstractScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tq::test {
namespace {

// Entries that open no window of the program: leaving it, Qt's own printer dialog, the edit
// commands of the focused control, the arrangement of the frame's windows, and the bank's
// extension libraries, which bring windows of their own.
bool opensNoWindowOfOurs(QMenu* menu, QAction* a) {
    const std::string m = fromQs(menu->objectName());
    const std::string t = fromQs(a->objectName());
    return t == "&Выход" || t == "&Принтер..." || m == "&Правка" || m == "&Окна" || m == "НБКИ" ||
           m == "iBank" || t == "ТБСВК (MSSQL)";
}

void serve(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The window's title as the log shows it (UTF-8).
std::string titleOf(QWidget* w) {
    if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s->widget())
        return s->widget()->windowTitle().toStdString();
    return w->windowTitle().toStdString();
}

// A window opens within the room it has, its title bar included (the screen, or the frame's
// window area for a window in the frame), and every button it shows lies in sight: inside the
// window and inside what scrolls around it, without scrolling.
void fitsTheScreen(QWidget* w, const std::string& title) {
    const QSize size = w->frameGeometry().size();
    QSize room = w->screen() ? w->screen()->availableGeometry().size() : QSize(1280, 1024);
    if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s->mdiArea())
        room = s->mdiArea()->viewport()->size();
    EXPECT_TRUE(size.width() <= room.width() && size.height() <= room.height())
        << "window \"" << title << "\" opens at " << size.width() << "x" << size.height()
        << ", larger than its room " << room.width() << "x" << room.height();
    std::printf("size %dx%d %s\n", size.width(), size.height(), title.c_str());
    // Each window as it opened, for review.
    static int shots = 0;
    w->grab().save(QString::fromStdString(binaryDir() + "/walk_" + std::to_string(++shots) +
                                          ".png"));
    std::printf("shot walk_%d.png %s\n", shots, title.c_str());
    QApplication::processEvents();
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(w) || b->window() != w->window())
            continue;
        QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        bool inSight = w->rect().contains(r);
        for (QWidget* p = b->parentWidget(); p && p != w && inSight; p = p->parentWidget())
            if (auto* sa = qobject_cast<QAbstractScrollArea*>(p))
                inSight = QRect(sa->viewport()->mapTo(w, QPoint(0, 0)), sa->viewport()->size())
                              .contains(r);
        // A button on a page that is not shown is looked at as its page comes up.
        if (!b->isVisible())
            continue;
        EXPECT_TRUE(inSight) << "window \"" << title << "\": button \""
                             << b->text().toStdString() << "\" out of sight at " << r.x() << ","
                             << r.y() << " in " << w->width() << "x" << w->height();
    }
}

// The window's own shown and enabled button with `text`.
QPushButton* buttonOf(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        QString t = b->text();
        t.remove(QLatin1Char('&'));
        if (t == text && b->isVisibleTo(w) && b->isEnabled())
            return b;
    }
    return nullptr;
}

TEST(WindowWalk, EveryWindowOfTheMenusOpensWithoutLayoutFaults) {
    setupProgram();
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // Folders the windows make for themselves stay in the test's folder.
    QDir::setCurrent(dir.path());
    ScriptedUi ui;
    ui.allowAll();
    {
        shell::MainFrame frame({dir.path().toStdString() + "/TQ_EXD.ini"},
                               dir.path().toStdString());
        frame.showMaximized();
        serve(50);

        std::set<std::string> opened;
        // A modal window is closed once it is up: the layout check has looked at it by then.
        QTimer closer;
        closer.setInterval(40);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                opened.insert(titleOf(m));
                fitsTheScreen(m, titleOf(m));
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
            }
        });
        closer.start();

        std::vector<std::pair<QMenu*, QAction*>> entries;
        std::vector<QMenu*> menus;
        for (QAction* a : frame.menuBar()->actions())
            if (a->menu() && a->isVisible())
                menus.push_back(a->menu());
        for (std::size_t i = 0; i < menus.size(); ++i)
            for (QAction* a : menus[i]->actions()) {
                if (!a->isVisible() || a->isSeparator())
                    continue;
                if (a->menu())
                    menus.push_back(a->menu());
                else if (!opensNoWindowOfOurs(menus[i], a))
                    entries.emplace_back(menus[i], a);
            }
        ASSERT_GT(entries.size(), 10u);

        for (auto [menu, a] : entries) {
            SCOPED_TRACE((menu->objectName() + u" / "_qs + a->objectName()).toStdString());
            a->trigger();
            serve(100);
            for (QMdiSubWindow* s : frame.area()->subWindowList()) {
                opened.insert(titleOf(s));
                const std::string title = titleOf(s);
                fitsTheScreen(s, title);
                if (QPushButton* refresh = buttonOf(s, u"Обновить"_qs)) {
                    // The first press may fill the window; the next ten add nothing to it.
                    refresh->click();
                    serve(20);
                    const auto before = s->findChildren<QWidget*>().size();
                    for (int i = 0; i < 10 && refresh && refresh->isEnabled(); ++i) {
                        refresh->click();
                        serve(20);
                    }
                    EXPECT_EQ(s->findChildren<QWidget*>().size(), before)
                        << "window \"" << title << "\" grows as \"Обновить\" is pressed";
                }
                if (QPushButton* exit = buttonOf(s, u"Выход"_qs)) {
                    QPointer<QMdiSubWindow> frameOf(s);
                    exit->click();
                    serve(30);
                    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_TRUE(frameOf.isNull() || !frameOf->isVisible())
                        << "window \"" << title << "\" leaves its frame behind on \"Выход\"";
                    if (frameOf.isNull())
                        continue;
                }
                s->close();
            }
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != &frame && t->isVisible() && t->windowType() != Qt::Popup &&
                    t->windowType() != Qt::ToolTip) {
                    opened.insert(titleOf(t));
                    fitsTheScreen(t, titleOf(t));
                    t->close();
                }
            serve(50);
        }
        closer.stop();
        std::string list;
        for (const std::string& t : opened)
            list += t + "\n";
        EXPECT_GE(opened.size(), 5u) << list;
        std::printf("windows opened from the menus:\n%s", list.c_str());
        frame.area()->closeAllSubWindows();
        serve(50);
    }
    QDir::setCurrent(before);
}

// "Участники БЭСПа" -> "Excel" -> "Запрос в Excel!" -> "Сохранить" from the frame's menu, as
// the operator goes: the workbook is data/ListBESP.xls under the start folder, the window
// names that file, and xlrd reads its sheet. Each step is pressed from the event loop of the
// window before it (a timer's own slot is not entered again while a window it opened runs).
TEST(WindowWalk, TheBespListIsSavedAsAWorkbookFromTheWorkplace) {
    setupProgram();
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    ScriptedUi ui;
    ui.allowAll();
    std::vector<std::string> seen;
    std::string written;
    {
        shell::MainFrame frame({dir.path().toStdString() + "/TQ_EXD.ini"},
                               dir.path().toStdString());
        frame.show();
        serve(50);
        const char16_t* const presses[] = {u"Участники БЭСПа", u"Excel", u"Сохранить"};
        std::size_t step = 0;
        QTimer t;
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible())
                return;
            const std::string title = titleOf(m);
            if (seen.empty() || seen.back() != title)
                seen.push_back(title);
            if (step < std::size(presses)) {
                if (QPushButton* b = buttonOf(m, QString::fromUtf16(presses[step]))) {
                    ++step;
                    QTimer::singleShot(0, b, &QPushButton::click);
                }
                return;
            }
            for (QLabel* l : m->findChildren<QLabel*>())
                if (l->text().startsWith(u"Файл записан: "_qs))
                    written = l->text().toStdString();
            if (auto* d = qobject_cast<QDialog*>(m))
                QTimer::singleShot(0, d, &QDialog::reject);
        });
        t.start();
        for (QAction* a : frame.findChildren<QAction*>())
            if (a->text() == u"Просмотр XML файлов МЦИ"_qs && a->isVisible()) {
                a->trigger();
                break;
            }
        serve(100);
        t.stop();
        frame.area()->closeAllSubWindows();
        serve(50);
    }
    QDir::setCurrent(before);
    const std::string book = dir.path().toStdString() + "/data/ListBESP.xls";
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[1], utf8(u8"Список банков участников БЭСПа"));
    EXPECT_EQ(seen[2], utf8(u8"Запрос в Excel!"));
    EXPECT_EQ(written, utf8(u8"Файл записан: ") + book);
    const std::string out = python("import sys, xlrd\n"
                                   "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                   "print(s.name)\n",
                                   {book});
    EXPECT_EQ(out, utf8(u8"Список БЭСП\n"));
}

} // namespace
} // namespace tq::test
