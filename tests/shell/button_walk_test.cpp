// Every menu entry of the frame, and every button and menu entry of every window they open (and
// of the windows those open in turn), pressed as an operator would from a fresh start folder:
// once with the forms list left empty and once filled with the default forms (a form of each
// type the program ships). No box may answer that a part of the program is not available or
// not connected: every window of the program is built. A window that closes before all its
// buttons were pressed is opened again from its menu entry and walked on from where it closed.
#include "exchange/core/exd.h"
#include "platform/codepage.h"
#include "platform/ui/qt_text.h"
#include "shell/ui/frame.h"
#include "shell/ui/program_windows.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace tq::test {
namespace {

void serve(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::string titleOf(QWidget* w) {
    if (auto* s = qobject_cast<QMdiSubWindow*>(w); s && s->widget())
        return fromQs(s->widget()->windowTitle());
    return fromQs(w->windowTitle());
}

// Entries that leave the program, run Qt's own printer dialog, edit the focused control or
// arrange the frame's windows, and the bank's extension libraries, which bring their own.
bool leftOut(QMenu* menu, QAction* a) {
    const std::string m = fromQs(menu->objectName());
    const std::string t = fromQs(a->objectName());
    return t == "&Выход" || t == "&Принтер..." || m == "&Правка" || m == "&Окна" || m == "НБКИ" ||
           m == "iBank" || t == "ТБСВК (MSSQL)";
}

// What a window offers to press: its shown, enabled buttons and the entries of its own menus.
std::vector<QObject*> pressables(QWidget* w) {
    std::vector<QObject*> out;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisibleTo(w) && b->isEnabled() && b->window() == w->window())
            out.push_back(b);
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        std::vector<QMenu*> menus;
        for (QAction* a : bar->actions())
            if (a->menu())
                menus.push_back(a->menu());
        for (std::size_t i = 0; i < menus.size(); ++i)
            for (QAction* a : menus[i]->actions()) {
                if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                    continue;
                if (a->menu())
                    menus.push_back(a->menu());
                else
                    out.push_back(a);
            }
    }
    return out;
}

std::string nameOf(QObject* o) {
    QString t;
    if (auto* b = qobject_cast<QPushButton*>(o))
        t = b->text();
    else if (auto* a = qobject_cast<QAction*>(o))
        t = a->text();
    t.remove(QLatin1Char('&'));
    return fromQs(t.isEmpty() ? o->objectName() : t);
}

// Buttons that close their window are pressed last, so that the others are reached first.
bool closesItsWindow(const std::string& name) {
    for (const char* c : {"Выход", "Отмена", "OK", "ОК", "Закрыть", "Cancel", "Выбрать"})
        if (name == c)
            return true;
    return false;
}

void press(QObject* o) {
    if (auto* b = qobject_cast<QPushButton*>(o))
        b->click();
    else if (auto* a = qobject_cast<QAction*>(o))
        a->trigger();
}

bool ours(QWidget* w) {
    return QByteArray(w->metaObject()->className()).startsWith("tq::") ||
           qobject_cast<QMdiSubWindow*>(w);
}

class Walker {
public:
    Walker(ScriptedUi& ui, shell::MainFrame& frame) : ui_(ui), frame_(frame) {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

    void run(const std::string& pass) {
        pass_ = pass;
        timer_.start();
        std::vector<std::pair<QMenu*, QAction*>> entries;
        std::vector<QMenu*> menus;
        for (QAction* a : frame_.menuBar()->actions())
            if (a->menu() && a->isVisible())
                menus.push_back(a->menu());
        for (std::size_t i = 0; i < menus.size(); ++i)
            for (QAction* a : menus[i]->actions()) {
                if (!a->isVisible() || a->isSeparator())
                    continue;
                if (a->menu())
                    menus.push_back(a->menu());
                else if (!leftOut(menus[i], a))
                    entries.emplace_back(menus[i], a);
            }
        ASSERT_GT(entries.size(), 10u);
        for (auto [menu, a] : entries) {
            const std::string entry = fromQs(menu->objectName() + u" / "_qs + a->objectName());
            // A window that closed before its last button is opened again, a few times at most.
            for (int round = 0; round < 12; ++round) {
                unfinished_ = false;
                where_ = entry;
                a->trigger();
                serve(60);
                look();
                walkOpenWindows(entry, 0);
                if (!unfinished_)
                    break;
            }
        }
        timer_.stop();
        frame_.area()->closeAllSubWindows();
        serve(50);
    }

    std::vector<std::string> faults;
    std::set<std::string> walked;
    int presses = 0;

private:
    struct State {
        std::size_t next = 0;
        std::size_t count = 0;
        bool started = false;
    };

    // The boxes shown since the last look: none may say a part of the program is missing.
    void look() {
        const std::vector<Box> boxes = ui_.boxes();
        for (std::size_t i = seen_; i < boxes.size(); ++i) {
            const std::string text = boxes[i].caption + " | " + boxes[i].text;
            for (const char* bad : {"недоступ", "Недоступ", "не подключен", "Не подключен",
                                    "not available", "Not available"})
                if (text.find(bad) != std::string::npos) {
                    faults.push_back(cp1251ToUtf8(pass_ + ": " + where_ + ": " + text));
                    break;
                }
        }
        seen_ = boxes.size();
    }

    std::vector<QObject*> ordered(QWidget* w) {
        std::vector<QObject*> all = pressables(w), last;
        std::vector<QObject*> out;
        for (QObject* o : all)
            (closesItsWindow(nameOf(o)) ? last : out).push_back(o);
        out.insert(out.end(), last.begin(), last.end());
        return out;
    }

    // The next of the window's pressables, or null when every one was pressed.
    QObject* nextOf(QWidget* w, const std::string& title) {
        State& s = states_[title];
        std::vector<QObject*> list = ordered(w);
        if (!s.started) {
            s.started = true;
            s.count = list.size();
            walked.insert(title);
        }
        if (s.next >= s.count || s.next >= list.size())
            return nullptr;
        return list[s.next++];
    }

    // The modal windows: each is walked from the event loop it runs, one press a tick.
    void tick() {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || clicking_)
            return;
        look();
        const std::string title = titleOf(m);
        if (!ours(m) || depth_ >= 3) {
            reject(m);
            return;
        }
        QObject* o = nextOf(m, title);
        if (!o) {
            reject(m);
            return;
        }
        where_ = title + " / " + nameOf(o);
        ++presses;
        QPointer<QObject> p(o);
        QPointer<QWidget> window(m);
        clicking_ = true;
        QTimer::singleShot(0, m, [this, p, window, title] {
            clicking_ = false;
            ++depth_;
            if (p)
                press(p);
            --depth_;
            look();
            // Closed before its last button: it is opened again by the entry that opened it.
            if (!window || !window->isVisible()) {
                const State& s = states_[title];
                if (s.next < s.count)
                    unfinished_ = true;
            }
        });
    }

    void reject(QWidget* m) {
        QPointer<QWidget> p(m);
        QTimer::singleShot(0, m, [p] {
            if (!p)
                return;
            if (auto* d = qobject_cast<QDialog*>(p.data()))
                d->reject();
            else
                p->close();
        });
    }

    // The frame's own windows and the free windows the entry or a press opened.
    void walkOpenWindows(const std::string& from, int depth) {
        for (int guard = 0; guard < 50; ++guard) {
            QMdiSubWindow* s = nullptr;
            for (QMdiSubWindow* w : frame_.area()->subWindowList())
                if (w->isVisible() && !busy_.count(w)) {
                    s = w;
                    break;
                }
            if (!s)
                break;
            walkMdi(s, depth);
        }
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != &frame_ && t->isVisible() && t->windowType() != Qt::Popup &&
                t->windowType() != Qt::ToolTip && !busy_.count(t))
                t->close();
        serve(20);
        look();
    }

    void walkMdi(QMdiSubWindow* s, int depth) {
        const std::string title = titleOf(s);
        QPointer<QMdiSubWindow> alive(s);
        busy_.insert(s);
        if (depth < 2)
            while (alive && alive->isVisible()) {
                QObject* o = nextOf(s, title);
                if (!o)
                    break;
                where_ = title + " / " + nameOf(o);
                ++presses;
                ++depth_;
                press(o);
                --depth_;
                serve(40);
                look();
                // Windows the press opened in the frame are walked in turn.
                for (QMdiSubWindow* w : frame_.area()->subWindowList())
                    if (w != s && w->isVisible() && !busy_.count(w))
                        walkMdi(w, depth + 1);
            }
        if (alive) {
            const State& st = states_[title];
            if (!alive->isVisible() && st.next < st.count)
                unfinished_ = true;
            busy_.erase(s);
            alive->close();
            serve(20);
        } else {
            busy_.erase(s);
            const State& st = states_[title];
            if (st.next < st.count)
                unfinished_ = true;
        }
    }

    ScriptedUi& ui_;
    shell::MainFrame& frame_;
    QTimer timer_;
    std::map<std::string, State> states_;
    std::set<QWidget*> busy_;
    std::string pass_, where_;
    std::size_t seen_ = 0;
    int depth_ = 0;
    bool clicking_ = false;
    bool unfinished_ = false;
};

void walkThrough(bool withForms) {
    setupProgram();
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // Folders the windows make for themselves stay in the test's folder.
    QDir::setCurrent(dir.path());
    ScriptedUi ui;
    ui.allowAll();
    // The exchange main window offers the default forms for an empty forms list.
    ui.on("", "База пуста", withForms ? BtnYes : BtnNo);
    {
        shell::MainFrame frame({dir.path().toStdString() + "/TQ_EXD.ini"},
                               dir.path().toStdString());
        frame.show();
        serve(50);
        // The bank's identity, without which the forms list does not open.
        gEXD.mPutIniValue("szBankRegn", "1234");
        gEXD.mPutIniValue("szBankBIC", "044525999");
        gEXD.mPutIniValue("szBankName", "Тестовый банк");
        if (withForms) {
            QAction* forms = frame.entry("EXD", "Список Форм");
            ASSERT_NE(forms, nullptr);
            QTimer closer;
            closer.setInterval(30);
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->reject();
            });
            closer.start();
            forms->trigger();
            serve(100);
            closer.stop();
            frame.area()->closeAllSubWindows();
            serve(50);
        }
        Walker walk(ui, frame);
        walk.run(withForms ? "with the default forms" : "without forms");
        std::string list;
        for (const std::string& t : walk.walked)
            list += "  " + cp1251ToUtf8(t) + "\n";
        std::printf("%d presses in %zu windows:\n%s", walk.presses, walk.walked.size(),
                    list.c_str());
        if (qEnvironmentVariableIsSet("TQ_WALK_TRANSCRIPT"))
            std::printf("%s", ui.transcript().c_str());
        EXPECT_GE(walk.walked.size(), 20u) << list;
        for (const std::string& f : walk.faults)
            ADD_FAILURE() << f;
    }
    QDir::setCurrent(before);
}

TEST(ButtonWalk, NoEntryOrButtonAnswersNotAvailableWithoutForms) {
    walkThrough(false);
}

TEST(ButtonWalk, NoEntryOrButtonAnswersNotAvailableWithTheDefaultForms) {
    walkThrough(true);
}

} // namespace
} // namespace tq::test
