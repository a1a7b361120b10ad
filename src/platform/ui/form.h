// Windows built as their tables of controls read: rows of prompts and entries bound to record
// fields, lookup buttons, check boxes, spins, lists, trees and tabs, a row of buttons with keys
// and tips, a menu bar and a status bar. See kit.h for the guide.
#pragma once

#include "platform/record.h"
#include "platform/ui/record_list.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;

namespace tq::kit {

// A field of a record: what an entry or check box shows and updates.
struct FieldRef {
    void* rec = nullptr;
    const RecordDesc* desc = nullptr;
    int index = 0;

    bool valid() const { return rec && desc && index > 0; }
    std::string get() const { return valid() ? desc->get(rec, index) : std::string(); }
    void set(std::string_view text) const {
        if (valid())
            desc->set(rec, index, text);
    }
    // The field's own picture.
    std::string picture() const;
    // Characters the field holds (0 when not a text field).
    int textCapacity() const;
};

template <class T> FieldRef field(T& rec, std::string_view label) {
    const RecordDesc& d = descriptor<T>();
    return FieldRef{&rec, &d, d.indexOf(label)};
}

// An entry bound to a field: load() shows the field through the picture, store() reads the
// operator's text back (done by itself when editing finishes).
class Entry : public QLineEdit {
    Q_OBJECT
public:
    Entry(FieldRef f, std::string picture, QWidget* parent = nullptr);
    void load();
    void store();
    const FieldRef& ref() const { return ref_; }

private:
    FieldRef ref_;
    std::string picture_;
};

// A check box bound to a whole-number field (1 checked, 0 not).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(std::string_view text, FieldRef f, QWidget* parent = nullptr);
    void load();
    void store();

private:
    FieldRef ref_;
};

// Builds controls into a host widget, top to bottom.
class Form {
public:
    explicit Form(QWidget* host);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    QWidget* host() const { return host_; }

    // ---- Rows of prompts and fields ---------------------------------------------------------
    // "Prompt [entry]" on a new row. Width in dialog units (0: from the picture or field).
    Entry* entry(std::string_view prompt, FieldRef f, std::string_view picture = {}, int width = 0);
    // A "..." lookup button beside the last row (`text` "V" for a drop-down button).
    QPushButton* lookup(std::function<void()> fn, std::string_view tip = {},
                        std::string_view text = "...");
    CheckBox* check(std::string_view text, FieldRef f);
    // A text line (a display, or a prompt when it precedes a control).
    QLabel* text(std::string_view s);
    QSpinBox* spin(std::string_view prompt, int lo, int hi, int value, std::string_view tip = {});
    QComboBox* drop(std::string_view prompt, const std::vector<std::string>& items,
                    int current = 0);
    // Any widget on a row of its own (or beside the last row).
    void add(QWidget* w, bool besideLast = false);

    // ---- Lists, trees, tabs -----------------------------------------------------------------
    template <class T> ListView& list(const Queue<T>& q) {
        ListView* v = newList();
        v->bind(q);
        return *v;
    }
    template <class T> TreeView& tree(const Queue<T>& q, std::string levelField) {
        TreeView* v = newTree();
        v->bind(q, std::move(levelField));
        return *v;
    }
    QTabWidget* tabs();
    // A new page of the last tabs, built like the window itself.
    Form& tab(std::string_view title);

    // ---- Buttons ----------------------------------------------------------------------------
    // A button in the row at the bottom, with its key and tip.
    QPushButton* button(std::string_view text, std::function<void()> fn, std::string_view tip = {},
                        QKeySequence key = {});

    // ---- Values -----------------------------------------------------------------------------
    // Shows every bound field again (after the record changed) / takes every entry back.
    void loadAll();
    void storeAll();

protected:
    ListView* newList();
    TreeView* newTree();
    QGridLayout* rows();
    QHBoxLayout* buttonRow();
    void endRows() { grid_ = nullptr; }

    QWidget* host_;
    QVBoxLayout* v_;
    QGridLayout* grid_ = nullptr;
    int gridRow_ = -1;
    int gridCol_ = 0;
    QHBoxLayout* buttons_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<Entry*> entries_;
    std::vector<CheckBox*> checks_;
    std::vector<std::unique_ptr<Form>> pages_;
};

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
    // Closes the window with an answer for run().
    void closeWith(int answer) { done(answer); }

private:
    QVBoxLayout* outer_;
    QMenuBar* menuBar_ = nullptr;
    QStatusBar* status_ = nullptr;
    std::vector<QLabel*> statusFields_;
};

} // namespace tq::kit
