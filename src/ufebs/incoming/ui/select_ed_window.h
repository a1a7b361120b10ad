// SelectEdWindow: "Выбор одиночного ED на отправку" - the outgoing files of a
// date with the message each holds; sends the current file or every file of the date.
#pragma once

#include "platform/ui/window.h"

class QCheckBox;
class QDateEdit;
class QLabel;

namespace tq {

class SelectED;

class SelectEdWindow : public kit::Window {
    Q_OBJECT
public:
    SelectEdWindow(SelectED& s, QWidget* parent = nullptr);
    kit::ListView* files() const { return list_; }
    QDateEdit* date() const { return date_; }
    QCheckBox* preview() const { return preview_; }
    QCheckBox* noAck() const { return noAck_; }
    // The popup's items: 1 send the current file, 2 send all, 3 the file's tags.
    void popupItem(int item);

private:
    void refresh();
    SelectED& s_;
    kit::ListView* list_;
    QDateEdit* date_;
    QLabel* weekday_;
    QCheckBox* preview_;
    QCheckBox* noAck_;
};

} // namespace tq
