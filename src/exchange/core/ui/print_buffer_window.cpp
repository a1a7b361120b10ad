/*
 * Shows the collected texts one at a time and prints the buffer with the chosen options. Selecting
 * a row runs showRow, which keeps the displayed text in shown_ so that the DOS switch can convert
 * it in place. The options start from locals_.kvt and go back there only in print, so closing
 * without printing drops changes made in the window.
 */
#include "exchange/core/ui/print_buffer_window.h"
#include "exchange/core/ui/print_setup_window.h"

#include "platform/codepage.h"
#include "platform/printers.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSpinBox>

namespace tq {

PrintBufferWindow::PrintBufferWindow(ExdMainLocals& locals, QWidget* parent)
    : kit::Window("Просмотр", parent), locals_(locals) {
    moveOnWithEnter();
    text("");
    kit::ListView& rows = list(locals_.qPrintBuff);
    rows.column("STR", "Текст", "@s80", 300);
    rows.setMaximumHeight(100);
    rows.onSelect([this](std::size_t pos) { showRow(pos); });
    text_ = new QPlainTextEdit(host());
    text_->setReadOnly(true);
    text_->setFont(QFont(u"Courier New"_qs));
    add(text_);
    if (locals_.kvt.printer.empty())
        locals_.kvt.printer = printers::defaultPrinter();
    printer_ = new QComboBox(host());
    printer_->setObjectName(u"?PRINTER2"_qs);
    for (const printers::Printer& p : printers::list())
        printer_->addItem(qs(p.name));
    // A stored printer missing from the list leaves the combo box on its first entry.
    if (int i = printer_->findText(qs(locals_.kvt.printer)); i >= 0)
        printer_->setCurrentIndex(i);
    add(printer_);
    copies_ = spin("Копий", 1, 99, locals_.kvt.printCopies);
    preview_ = new QCheckBox(qs("Предпросмотр"), host());
    preview_->setChecked(locals_.kvt.preview != 0);
    add(preview_);
    dos_ = new QCheckBox(qs("DOS"), host());
    add(dos_);
    connect(dos_, &QCheckBox::toggled, this, [this](bool on) {
        shown_ = on ? cp866ToCp1251(shown_) : cp1251ToCp866(shown_);
        text_->setPlainText(qs(shown_.substr(0, 8024)));
    });
    button("Печать", [this] { print(); });
    button("Закрыть", [this] { closeWith(0); });
    if (!locals_.qPrintBuff.empty()) {
        rows.select(1);
        // showRow reads dos_ and writes text_, so the first row is shown only after both exist.
        showRow(1);
    }
    kit::setListStyle(this, 10);
}

void PrintBufferWindow::showRow(std::size_t pos) {
    // A position without a row gives null, which clears the text.
    const tqPrintBuff* b = locals_.qPrintBuff.get(pos);
    shown_ = b ? b->STR.str() : std::string();
    if (dos_->isChecked())
        shown_ = cp866ToCp1251(shown_);
    text_->setPlainText(qs(shown_));
}

void PrintBufferWindow::print() {
    locals_.kvt.printer = fromQs(printer_->currentText());
    locals_.kvt.printCopies = copies_->value();
    locals_.kvt.preview = preview_->isChecked();
    // The report is built from locals_, so the DOS switch, which changes only shown_, has no
    // effect on the printed pages.
    report::Report r = locals_.printBufferReport();
    if (r.pages.empty())
        return;
    printWithChoice(r, locals_.kvt.printer, locals_.kvt.printCopies, locals_.kvt.preview != 0, this);
}

} // namespace tq
