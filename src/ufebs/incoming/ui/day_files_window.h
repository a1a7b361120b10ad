// DayFilesWindow: the files of a day's incoming folders, each parsed on demand into the tag
// window, or all at once with "XML".
#pragma once

#include "platform/ui/window.h"
#include "platform/ui/workers.h"

class QLabel;
class QLineEdit;
class QPushButton;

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
    // "XML": the files parsed on a worker with the status window, then the tag window.
    void parseAll();
    // Returns once the parse of "XML" ended and its tag window closed.
    void waitWork() { work_.waitAll(); }

private:
    void showState();
    DayFiles& d_;
    QLineEdit* date_;
    QLabel *weekday_, *folderMask_, *fileMasks_;
    kit::ListView* list_;
    QPushButton* xml_ = nullptr;
    kit::Workers work_{1};
};

} // namespace tq
