// The form window of the bank's outgoing 349-P receipts and 4077-U refusal messages (twins):
// the archives and their files in a tree, the run log, and "Дальше" for the outgoing run; all
// the work is the form model's.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/finmon/rfm349_form.h"

class QLabel;

namespace tq::modules::finmon {

// The values the window edits: the report date and the Komita flag.
struct tqRfm349Edit {
    int32_t LDATE = 0;
    int32_t FKOMITA = 0;
};
TQ_RECORD(tqRfm349Edit, TQ_FIELD(LDATE), TQ_FIELD(FKOMITA))

class Rfm349FormWindow : public kit::Window {
    Q_OBJECT
public:
    explicit Rfm349FormWindow(cRfm349FormModel& model, QWidget* parent = nullptr);
    ~Rfm349FormWindow() override;

    // "Обновить", "Дальше", "Печать".
    void refresh();
    void next();
    void print();
    kit::TreeView& tree() const { return *tree_; }
    // The 550-P list's popup: an item (1-based) on the current row.
    static constexpr const char* kPopup550 =
        "Просмотр\tEnter|Просмотр (XML)|Просмотр (Shell)|-|Заявка";
    void popup550(int item);

private:
    void shown();
    void dateChanged();
    void komitaChanged();
    void request550();

    cRfm349FormModel& model_;
    tqRfm349Edit edit_;
    kit::TreeView* tree_ = nullptr;
    kit::ListView* trace_ = nullptr;
    kit::Entry* dateEntry_ = nullptr;
    kit::CheckBox* komita_ = nullptr;
    QLabel* weekday_ = nullptr;
};

} // namespace tq::modules::finmon
