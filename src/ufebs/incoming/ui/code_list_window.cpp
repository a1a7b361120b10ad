/*
 * Browses the code lists of the UFEBS object, with the full text of the selected code below. The
 * list is bound to PQLISTCODE itself, so that queue has to exist before the window is built and
 * stay alive as long as it.
 */
#include "ufebs/incoming/ui/code_list_window.h"

#include "platform/ui/kit.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/workplace_services.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace tq {

CodeListWindow::CodeListWindow(cUFEBC& u, QWidget* parent)
    : kit::Window("Список кодов", parent), u_(u) {
    moveOnWithEnter();
    list_ = &kit::Form::list(*u.PQLISTCODE)
                 .column("SZTYPE", "Тип", "", 80)
                 .column("SZCODE", "Код", "", 40)
                 .column("SZDESC", "Описание", "", 300);
    list_->onSelect([this](std::size_t pos) { showFull(pos); });
    full_ = new QPlainTextEdit(host());
    full_->setReadOnly(true);
    full_->setMaximumHeight(120);
    v_->addWidget(full_);
    auto* aid = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), list_, nullptr, nullptr,
                              Qt::WidgetShortcut);
    connect(aid, &QShortcut::activated, this, [this] { runAid(); });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    if (!u.PQLISTCODE->empty()) {
        list_->select(1);
        // Called directly too, so the first text does not depend on select() reporting the change.
        showFull(1);
    }
    resize(760, 560);
}

void CodeListWindow::showFull(std::size_t pos) {
    const tqListCode* c = u_.PQLISTCODE->get(pos);
    // Without a code at the position the text is cleared, so that of the former code does not
    // linger.
    full_->setPlainText(c ? qs(c->SZFULLDESC.view()) : QString());
}

void CodeListWindow::runAid() {
    std::string written;
    WorkplaceServices::mCodesAid(u_, WorkplaceServices::codesWorkbook(u_), written);
}

} // namespace tq
