// What the customs form windows share: the form's name, the report date with its weekday (a new
// date lists anew), the warning line, the run log on its tab "Выполнение", and the buttons
// "Обновить", "Дальше" and "Прервать". The listing and every stage are the form's.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/customs/common/customs_form.h"
#include "regulators/customs/common/outgoing_make.h"

#include <functional>

class QLabel;

namespace tq::modules::customs {

// The value the window edits: the report date.
struct tqCustomsFormEdit {
    int32_t LDATE = 0;
};
TQ_RECORD(tqCustomsFormEdit, TQ_FIELD(LDATE))

class CustomsFormWindow : public kit::Window {
    Q_OBJECT
public:
    ~CustomsFormWindow() override;
    // "Обновить": the listing anew; the window ends (-1) when it cannot be made.
    void refresh();
    // "Дальше": the form's next stage; the window closes (0) when the work finished.
    void next();
    // A new report date: its weekday and the listing anew.
    void changeDate(int32_t date);
    kit::ListView& trace() const { return *trace_; }
    kit::Entry& dateEntry() const { return *dateEntry_; }
    QLabel& weekday() const { return *weekday_; }
    QLabel& warning() const { return *warning_; }

protected:
    // The head (form, date, warning) and the tabs that follow it.
    CustomsFormWindow(cExdCustomsForm& form, std::string_view datePicture, QWidget* parent);
    // The tab of the run log.
    void traceTab();
    // A tree of archives and their files on the page, with their styles; Enter or a double
    // click gives `choose` the row (0-based), the right button `popup` ("" none) and the item
    // chosen with the current row (0-based, -1 none).
    kit::TreeView& sendingTree(kit::Form& page, const Queue<tqCustomsSend>& files,
                               std::function<void(int row)> choose, const std::string& popup,
                               std::function<void(int item, int row)> popupItem);
    // The buttons, the styles and the first showing; called once the tabs are built.
    void finish();
    // Shows the listing (and whatever else the window shows of the form) again.
    virtual void showListing() = 0;
    // The focus after a listing.
    virtual void focusAfterListing() {}

private:
    void shown();
    void dateEdited();

    cExdCustomsForm& form_;
    tqCustomsFormEdit edit_;
    kit::Entry* dateEntry_ = nullptr;
    QLabel* weekday_ = nullptr;
    QLabel* warning_ = nullptr;
    kit::ListView* trace_ = nullptr;
};

} // namespace tq::modules::customs
