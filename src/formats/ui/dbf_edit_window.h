// The record editor of the DBF browser: one prompt and one control per column of the
// table, fifteen columns to a tab, built when it opens. "Yes" writes the record into the
// mapped file and the browser's list; a read-only browser only shows it.
#pragma once

#include "formats/dbf_browse.h"
#include "platform/ui/kit.h"

#include <vector>

class QPushButton;

namespace tq {

class DbfEditWindow : public kit::Window {
    Q_OBJECT
public:
    // Edits row `index` (from 0) of the browser's file.
    DbfEditWindow(DbfBrowseFile& file, std::size_t index, QWidget* parent = nullptr);

    static constexpr int kColumnsPerTab = 15;

    // The control of structure column `column` (from 1): a QLineEdit or a QComboBox.
    QWidget* control(int column) const;
    QString controlText(int column) const;
    QPushButton* yesButton() const { return yes_; }
    // "Yes": the record into the file and the list, and the window closes with 1. False
    // (the window stays) when the file would not take it.
    bool save();

private:
    DbfBrowseFile& file_;
    std::size_t index_;
    DbfRow row_;
    std::vector<QWidget*> controls_;
    QPushButton* yes_ = nullptr;
};

} // namespace tq
