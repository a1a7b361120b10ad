// The form window of a module that declares a form model: the model's defaults and listing,
// "Дальше" for its next stage and "Отмена". The window holds no logic of its own: every stage
// is the model's, which the test tool drives in the same way without a display.
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>

class QListWidget;
class QPushButton;

namespace tq {

class cEXD;
class ExdFormModel;
enum class ExdStepEnd;

class ModuleFormWindow : public kit::Window {
    Q_OBJECT
public:
    ModuleFormWindow(ExdFormModel& model, QWidget* parent = nullptr);

    // "Дальше": the model's next stage; the window closes when the work ends or fails.
    void next();
    // The model's popup item on the current row of the listing.
    void popupItem(int item);
    QListWidget* listing() const { return listing_; }
    QPushButton* nextButton() const { return next_; }

private:
    void showListing();
    void ended(ExdStepEnd end);

    ExdFormModel& model_;
    QListWidget* listing_ = nullptr;
    QPushButton* next_ = nullptr;
};

// Opens the window for the form (cEXD's module form window), modal; the model's load failing
// leaves it unopened. 0 when the work finished, -1 otherwise.
int moduleFormWindow(cEXD& exd, int32_t formId, ExdFormModel& model);

} // namespace tq
