// DayFilesWindow: the files of a day's incoming folders, each parsed on demand into the tag
// window, or all at once with "XML".
#pragma once

#include "platform/ui/window.h"

class QLabel;
class QLineEdit;

namespace tq {

class DayFiles;
namespace kit {
class ListView;
}

class DayFilesWindow : public kit::Window {
    Q_OBJECT
public:
    explicit DayFilesWindow(DayFiles& d, QWidget* parent = nullptr);
    kit::ListView* list() const { return list_; }
    QLineEdit* dateEdit() const { return date_; }
    QLabel* folderMask() const { return folderMask_; }
    QLabel* fileMasks() const { return fileMasks_; }
    // "Загрузить" (the date taken from its control).
    void reload();
    // Enter or a double click (1-based row).
    void parseRow(std::size_t row);
    // "XML".
    void parseAll();

private:
    void showState();
    DayFiles& d_;
    QLineEdit* date_;
    QLabel *weekday_, *folderMask_, *fileMasks_;
    kit::ListView* list_;
};

} // namespace tq
