// "Выбор принтера": the installed printers, from which the operator picks one by name.
#pragma once

#include "common/printer_queue.h"
#include "platform/ui/kit.h"

#include <string>

namespace tq {

class cEXD;

class PrinterChoiceWindow : public kit::Window {
    Q_OBJECT
public:
    // `current` is shown in the name field; an empty one shows the default printer.
    PrinterChoiceWindow(const Queue<tqPrinters>& printers, std::string_view current,
                        std::string_view defaultPrinter, QWidget* parent = nullptr);
    // Takes the selected printer and closes; with none selected the window stays.
    void choose();
    const std::string& chosen() const { return chosen_; }
    const std::string& shownName() const { return shown_; }
    kit::ListView& list() const { return *list_; }
    QPushButton* chooseButton() const { return choose_; }

private:
    // "Выбрать" is offered with a printer marked in the list; otherwise its tip says why not.
    void showChoice();

    Queue<tqPrinters> printers_;
    std::string shown_;
    std::string chosen_;
    kit::ListView* list_ = nullptr;
    QPushButton* choose_ = nullptr;
};

// cEXD.mChoosePrinter: 1 when a printer was chosen (its name replaces `name`, cut to
// `size` - 1 characters), 0 otherwise with `name` as it was.
int choosePrinter(cEXD& exd, std::size_t size, std::string& name);

} // namespace tq
