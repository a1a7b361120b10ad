/*
 * Lets the operator pick one printer and hands its name back to the caller. choosePrinter collects
 * the printers, runs the window and copies the choice out, while the window keeps its own queue
 * and records a name in chosen_ only through choose. The button and a choice in the list both end
 * there.
 */
#include "exchange/core/ui/printer_choice_window.h"

#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "platform/printers.h"

#include <QLineEdit>

namespace tq {

namespace {

// The name field of the window holds at most this many characters.
constexpr std::size_t kNameField = 127;

struct PrinterName {
    cstring<kNameField + 1> NAME;
};
TQ_RECORD(PrinterName, TQ_FIELD(NAME))

} // namespace

PrinterChoiceWindow::PrinterChoiceWindow(const Queue<tqPrinters>& printers,
                                         std::string_view current, std::string_view defaultPrinter,
                                         QWidget* parent)
    : kit::Window("Выбор принтера", parent), printers_(printers) {
    setObjectName(u"PrinterChoiceWindow"_qs);
    list_ = &Form::list(printers_)
                 .column("PPRINTERNAME", "Принтер", "@s255", 200)
                 .column("PSERVERNAME", "Описание", "@s255", 80)
                 .column("PCOMMENT", "Комментарии", "@s255", 80);
    list_->onChoose([this](std::size_t) { choose(); });
    shown_ = std::string(current.empty() ? defaultPrinter : current);
    // The name is cut before the search below, which compares it with the full names in the list.
    if (shown_.size() > kNameField)
        shown_.resize(kNameField);
    auto* name = new QLineEdit(this);
    name->setObjectName(u"PrinterName"_qs);
    name->setMaxLength(int(kNameField));
    name->setText(qs(shown_));
    name->setReadOnly(true);
    text("Принтер:");
    add(name, true);
    choose_ = button("Выбрать", [this] { choose(); });
    button("Отказ", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    list_->onSelect([this](std::size_t) { showChoice(); });
    for (std::size_t i = 1; i <= printers_.records(); ++i)
        if (printers_.get(i)->PPRINTERNAME.view() == shown_)
            list_->select(i);
    // Called directly as well, so the button and its tip are right even when no row matched the
    // current name.
    showChoice();
}

void PrinterChoiceWindow::showChoice() {
    const bool any = printers_.get(list_->current()) != nullptr;
    choose_->setEnabled(any);
    choose_->setToolTip(qs(any ? "Выбрать принтер, отмеченный в списке"
                               : printers_.empty() ? "Установленных принтеров нет"
                                                   : "Принтер в списке не отмечен"));
}

void PrinterChoiceWindow::choose() {
    // The row is looked up again because a choice can arrive from the list as well as from the
    // button.
    const tqPrinters* p = printers_.get(list_->current());
    if (!p)
        return;
    chosen_ = p->PPRINTERNAME.str();
    closeWith(1);
}

int choosePrinter(cEXD& exd, std::size_t size, std::string& name) {
    Queue<tqPrinters> printers;
    // Without PCIO the queue stays empty and the window opens with nothing to choose.
    if (exd.PCIO)
        exd.PCIO->mGetPrinters(printers);
    PrinterChoiceWindow w(printers, name, printers::defaultPrinter());
    if (w.run() != 1 || w.chosen().empty())
        return 0;
    name = w.chosen();
    // A size of 20 keeps at most 19 characters; a size of 0 means no limit, and testing it first
    // keeps size - 1 from wrapping around.
    if (size && name.size() > size - 1)
        name.resize(size - 1);
    return 1;
}

} // namespace tq
