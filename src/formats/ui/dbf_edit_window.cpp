/*
 * Turns one row of the browser's file into editable controls and the controls back into a row. The
 * constructor copies the row into row_ and fills controls_, where slot i belongs to structure
 * column i + 1. save() starts from that copy, sets each cell from controlText() and hands the
 * result to the file's saveRow(); it closes the window only when the row was taken.
 */
#include "formats/ui/dbf_edit_window.h"
#include "platform/text_trim.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace tq {

namespace {

// Characters an entry of the column takes, as the list shows the column.
int entryLength(const tqDBFStruct& c) {
    // These lengths limit what can be typed. Eleven characters, for example, hold "-2147483648"
    // with its sign; types not named here use the column's own LENGTH.
    switch (dbfTypeOf(c)) {
    case 'D':
        return 10;
    case 'I':
        return 11;
    case '0':
        return 3;
    case 'T':
        return c.NAME.view().ends_with("_d") ? 10 : 8;
    default:
        return c.LENGTH;
    }
}

bool narrowEntry(const tqDBFStruct& c) {
    // N and F columns count as narrow only without decimals (P of 0); with decimals they get the
    // wide entry.
    char t = dbfTypeOf(c);
    return t == 'D' || t == 'I' || ((t == 'N' || t == 'F') && c.P == 0);
}

} // namespace

DbfEditWindow::DbfEditWindow(DbfBrowseFile& file, std::size_t index, QWidget* parent)
    : kit::Window("Update Rec № " +
                      std::to_string(index < file.rows().size() ? file.rows()[index].RecN : 0),
                  parent),
      file_(file), index_(index) {
    // An index past the list leaves row_ in its default state; save() tests the index again and
    // then refuses.
    if (index_ < file_.rows().size())
        row_ = file_.rows()[index_];
    const bool ro = file_.readOnly();
    const std::size_t n = file_.structure().records();
    controls_.assign(n, nullptr);
    QGridLayout* grid = nullptr;
    int gridRow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A new page starts at columns 0, 15, 30 and so on: i = 15 opens "Tab 2" and starts again
        // at grid row 0.
        if (i % kColumnsPerTab == 0) {
            kit::Form& page = tab("Tab " + std::to_string(i / kColumnsPerTab + 1));
            auto* panel = new QWidget(page.host());
            grid = new QGridLayout(panel);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setVerticalSpacing(3);
            grid->setColumnStretch(2, 1);
            page.add(panel);
            gridRow = 0;
        }
        // The structure counts its columns from 1 while i counts from 0.
        const tqDBFStruct& c = *file_.structure().get(i + 1);
        const int column = static_cast<int>(i) + 1;
        const std::string value = file_.cellText(row_, column);
        grid->addWidget(new QLabel(qs(c.NAME.view()), grid->parentWidget()), gridRow, 0);
        QWidget* w;
        char t = dbfTypeOf(c);
        if (t == '*' || t == 'L') {
            auto* box = new QComboBox(grid->parentWidget());
            std::vector<std::string> items = t == '*' ? std::vector<std::string>{" ", "*"}
                                                      : std::vector<std::string>{" ", "T", "F"};
            // A value the list does not offer stays what it is.
            if (std::find(items.begin(), items.end(), value) == items.end())
                items.push_back(value);
            for (const std::string& it : items)
                box->addItem(qs(it));
            box->setCurrentIndex(
                static_cast<int>(std::find(items.begin(), items.end(), value) - items.begin()));
            box->setEnabled(!ro);
            w = box;
        } else {
            auto* e = new QLineEdit(grid->parentWidget());
            // The floor of 1 leaves room to type even where the column's length is 0.
            e->setMaxLength(std::max(entryLength(c), 1));
            // Trailing blanks count towards the length limit, so they go from C and M texts: "ABC"
            // padded to 10 would otherwise leave no room to type at the end.
            e->setText(qs(t == 'C' || t == 'M' ? std::string(trimRight(value)) : value));
            e->setReadOnly(ro);
            e->setFixedWidth(kit::dialogUnitsX(e, narrowEntry(c) ? 80 : 300));
            if (c.ALIGN.view().starts_with("R"))
                e->setAlignment(Qt::AlignRight);
            w = e;
        }
        grid->addWidget(w, gridRow, 1, Qt::AlignLeft);
        controls_[i] = w;
        ++gridRow;
    }
    // The last page's rows stay at the top.
    if (grid)
        grid->setRowStretch(gridRow, 1);
    yes_ = button("Yes", [this] { save(); });
    button("Cancel", [this] { closeWith(0); });
    if (ro) {
        yes_->setEnabled(false);
        yes_->hide();
    }
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // The cursor starts in the first column's control.
    for (QWidget* w : controls_)
        if (w) {
            w->setFocus();
            break;
        }
}

QWidget* DbfEditWindow::control(int column) const {
    return column >= 1 && static_cast<std::size_t>(column) <= controls_.size()
               ? controls_[static_cast<std::size_t>(column - 1)]
               : nullptr;
}

QString DbfEditWindow::controlText(int column) const {
    QWidget* w = control(column);
    // A column out of range gives a null control; qobject_cast passes null through, so the answer
    // is an empty string.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QComboBox*>(w))
        return b->currentText();
    return {};
}

bool DbfEditWindow::save() {
    if (file_.readOnly() || index_ >= file_.rows().size())
        return false;
    // The edits go into a copy, so a refused save leaves row_ as it was loaded and the next try
    // starts from it again.
    DbfRow edited = row_;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        int column = static_cast<int>(i) + 1;
        file_.setCell(edited, column, fromQs(controlText(column)));
    }
    if (!file_.saveRow(index_, std::move(edited))) {
        ui().beep();
        return false;
    }
    closeWith(1);
    return true;
}

} // namespace tq
