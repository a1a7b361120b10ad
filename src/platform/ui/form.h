// Windows built as their tables of controls read: rows of prompts and entries bound to record
// fields, lookup buttons, check boxes, spins, lists, trees and tabs, and a row of buttons with
// keys and tips. See kit.h for the guide.
#pragma once

#include "platform/ui/check_box.h"
#include "platform/ui/entry.h"
#include "platform/ui/field_ref.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tree_view.h"

#include <QKeySequence>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tq::kit {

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
    // Shows every bound field again (after the record changed) / takes every entry back. An
    // entry whose text does not fit its picture stops storeAll: it says so, the cursor goes
    // back into it and the answer is false (the window's action then does nothing).
    void loadAll();
    [[nodiscard]] bool storeAll();

protected:
    ListView* newList();
    TreeView* newTree();
    QGridLayout* rows();
    QHBoxLayout* buttonRow();
    void endRows() { grid_ = nullptr; }

    QWidget* host_;
    QVBoxLayout* v_;
    // Rows: the prompt in column 0, the field in column 1 (it takes the width), and what
    // stands beside the field in one box in column 2. A row without a field of that kind (a
    // text, a group, a check box, a spin) is one box of its own, so nothing placed beside it
    // can land on it.
    QGridLayout* grid_ = nullptr;
    int gridRow_ = -1;
    QHBoxLayout* beside_ = nullptr; // the last row's box for what stands beside its field
    int besideAt_ = 0;              // where the next one goes in that box
    bool besideInGrid_ = false;     // the box is made in column 2 when first needed

    QHBoxLayout* buttons_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<Entry*> entries_;
    std::vector<CheckBox*> checks_;
    std::vector<std::unique_ptr<Form>> pages_;

private:
    void newRow();
    // A row that is one box from column `from` on, led by `w` (`grow`: w takes the width).
    void boxRow(QWidget* w, int from, bool grow);
    void addBeside(QWidget* w);
};

} // namespace tq::kit
