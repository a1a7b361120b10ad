// "Проверка" of the day masks: the date, the folder mask and the file masks (editable for the
// check only; the settings keep theirs), what they expand to, and the files they find.
#pragma once

#include "platform/ui/kit.h"

#include <QLabel>

namespace tq {

class MaskCheck;

class MaskCheckWindow : public kit::Window {
    Q_OBJECT
public:
    explicit MaskCheckWindow(MaskCheck& c, QWidget* parent = nullptr);
    kit::ListView* fileList() const { return list_; }
    // "Проверить": the fields taken and the files found again.
    void check();

private:
    void showExpanded();

    MaskCheck& c_;
    QLabel* folders_ = nullptr;
    QLabel* masks_ = nullptr;
    QLabel* count_ = nullptr;
    kit::ListView* list_ = nullptr;
};

} // namespace tq
