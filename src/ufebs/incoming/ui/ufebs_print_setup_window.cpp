#include "ufebs/incoming/ui/ufebs_print_setup_window.h"

#include "platform/printers.h"
#include "platform/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tq {

UfebsPrintSetupWindow::UfebsPrintSetupWindow(std::string_view title, const std::string& printer,
                                             int copies, int preview, QWidget* parent)
    : kit::Window("Печать", parent) {
    moveOnWithEnter();
    text(title);
    // Whatever the print system offers; without one (no lpstat) the list stays empty.
    std::vector<std::string> names, labels;
    int current = 0;
    const std::string wanted = printer.empty() ? printers::defaultPrinter() : printer;
    for (const printers::Printer& p : printers::list()) {
        if (p.name == wanted)
            current = static_cast<int>(names.size());
        names.push_back(p.name);
        labels.push_back(p.name + (p.description.empty() ? "" : " - " + p.description) +
                         (p.comment.empty() ? "" : " (" + p.comment + ")"));
    }
    printers_ = drop("Принтер", labels, current);
    for (int i = 0; i < printers_->count(); ++i)
        printers_->setItemData(i, qs(names[static_cast<std::size_t>(i)]));
    copies_ = spin("Копий", 1, 999, copies < 1 ? 1 : copies);
    preview_ = new QCheckBox(qs("Предварительный просмотр"), host());
    preview_->setChecked(preview != 0);
    add(preview_);
    endRows();
    QPushButton* print = button("Печать", [this] { closeWith(1); });
    button("Выход", [this] { closeWith(0); });
    print->setDefault(true);
    print->setFocus();
}

std::string UfebsPrintSetupWindow::printer() const {
    return printers_->currentIndex() < 0 ? std::string()
                                         : fromQs(printers_->currentData().toString());
}
int UfebsPrintSetupWindow::copies() const {
    return copies_->value();
}
int UfebsPrintSetupWindow::preview() const {
    return preview_->isChecked() ? 1 : 0;
}

} // namespace tq
