// A window of the program: a form with a menu bar and a status bar, run modal or shown
// modeless in the frame. See kit.h for the guide.
#pragma once

#include "platform/ui/form.h"

#include <QDialog>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QVBoxLayout;

namespace tq::kit {

// A window of the program. run() shows it modal and returns when it closes (its answer);
// open() shows it modeless, as a child of the frame.
class Window : public QDialog, public Form {
    Q_OBJECT
public:
    explicit Window(std::string_view title, QWidget* parent = nullptr);

    QMenuBar* menuBar();
    QMenu* menu(std::string_view title, std::string_view hint = {});
    // A menu entry with its status-bar hint and key; returns the action.
    QAction* item(QMenu* m, std::string_view text, std::function<void()> fn,
                  std::string_view hint = {}, QKeySequence key = {});
    // The status bar with `fields` text fields; field(n) is 1-based.
    QStatusBar* statusBar(int fields = 1);
    void setStatusField(int n, std::string_view text);
    QString statusField(int n) const;

    int run();
    void open();
    // Opens at a size that shows its contents, its lists' columns and some of their rows, and
    // fits the room it opens in (the screen's available area, or the frame's window area for
    // a window shown in the frame), scrolling its contents where they need more; a window its
    // code sized itself keeps its size within that room. Runs once, before the window first
    // shows.
    void fitTheScreen();
    void setVisible(bool visible) override;
    // The program's usual keys for a window of fields: Enter moves to the next field (Esc
    // back, see enter2Tab) and the lists take the common style `listStyle` (setListStyle).
    // Both act on the controls the window has when it first shows.
    void moveOnWithEnter(int listStyle = 10) {
        enterMoves_ = true;
        listStyle_ = listStyle;
    }
    // Closes the window with an answer for run().
    void closeWith(int answer) { done(answer); }

private:
    QVBoxLayout* outer_;
    QMenuBar* menuBar_ = nullptr;
    QStatusBar* status_ = nullptr;
    std::vector<QLabel*> statusFields_;
    bool fitted_ = false;
    bool placed_ = false;
    bool inFrame_ = false;
    bool enterMoves_ = false, keysSet_ = false;
    int listStyle_ = 10;
};

// What a window's title bar and borders take of the room it opens in.
inline constexpr int kWindowFrameWidth = 16, kWindowFrameHeight = 40;

// The room a window opens in, its frame included: the available area of the screen `w` is on
// (the primary screen's when it is on none yet), or the frame's window area when windows open
// in the frame and `inFrame` is set.
QSize windowRoom(const QWidget* w, bool inFrame = false);

} // namespace tq::kit
