// "321-П Сведения об операции": the operation records of the archived 321-P files for a range
// of days, with their classification, and the certificates of the chosen records; all the
// work is the model's.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/finmon/fz115_operations.h"

class QComboBox;
class QLabel;

namespace tq::modules::finmon {

// The values the window edits: the range of days and the preview flag.
struct tqFz115OpEdit {
    int32_t LDATEFROM = 0, LDATETO = 0;
    int32_t FPREVIEW = 1;
};
TQ_RECORD(tqFz115OpEdit, TQ_FIELD(LDATEFROM), TQ_FIELD(LDATETO), TQ_FIELD(FPREVIEW))

class Fz115OperationsWindow : public kit::Window {
    Q_OBJECT
public:
    explicit Fz115OperationsWindow(cFz115Operations& model, QWidget* parent = nullptr);
    ~Fz115OperationsWindow() override;

    // "Загрузить"; an item (1-based) of the list's menu on the current row.
    void load();
    void menuItem(int item);
    kit::TreeView& tree() const { return *tree_; }
    QComboBox* printers() const { return printers_; }
    kit::CheckBox* preview() const { return preview_; }
    static constexpr const char* kMenuHead =
        "Печать текущей записи\tF4|Печать текущего файла\tF5|Печать текущего дня\tF6|Печать "
        "всего\tF8|-|Открыть файл справочник ";

private:
    void datesChanged();
    // The printer and the preview flag as chosen, for the model's print.
    void printChoice();

    cFz115Operations& model_;
    tqFz115OpEdit edit_;
    kit::TreeView* tree_ = nullptr;
    kit::Entry *from_ = nullptr, *to_ = nullptr;
    QLabel *fromWords_ = nullptr, *toWords_ = nullptr;
    QComboBox* printers_ = nullptr;
    kit::CheckBox* preview_ = nullptr;
};

// Prints pages on a printer (empty: the print system's default) as one PDF handed to the print
// system, after the preview when `preview` is set and only when the operator chose to print
// there; 1 when they were printed. A failure is told.
int printCertificates(const report::Report& r, std::string_view printer, int32_t preview);

} // namespace tq::modules::finmon
