/*
 * Edits the date and session of an AbsLoad and shows the command line built from them. Both fields
 * go through take() when editing ends; it writes them to the object, has the line rebuilt and
 * shows the result. The object is held by reference and has to outlive the window.
 */
#include "ufebs/incoming/ui/abs_load_window.h"

#include "platform/picture.h"
#include "platform/ui/kit.h"
#include "ufebs/incoming/abs_load.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tq {

AbsLoadWindow::AbsLoadWindow(AbsLoad& l, QWidget* parent)
    : kit::Window("Запуск импорта XML в АБС", parent), l_(l) {
    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs("Дата"), row));
    date_ = new QLineEdit(qs(formatPicture("@d06.", std::to_string(l.DATE))), row);
    date_->setMaximumWidth(120);
    h->addWidget(date_);
    h->addWidget(new QLabel(qs("Рейс"), row));
    // Two digits with a leading zero: session 3 shows as 03, and toInt() in take() reads it back
    // as 3.
    session_ = new QLineEdit(QString::asprintf("%02d", l.SESSION), row);
    session_->setMaxLength(2);
    session_->setMaximumWidth(40);
    h->addWidget(session_);
    h->addStretch(1);
    v_->addWidget(row);
    command_ = new QLabel(qs(l.SZCOMMAND), host());
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v_->addWidget(command_);
    connect(date_, &QLineEdit::editingFinished, this, [this] { take(); });
    connect(session_, &QLineEdit::editingFinished, this, [this] { take(); });
    button("Запуск", [this] { start(); });
    button("Выход", [this] { closeWith(0); });
    kit::enter2Tab(this);
    resize(520, 160);
}

void AbsLoadWindow::take() {
    const int32_t date =
        static_cast<int32_t>(std::atol(deformatPicture("@d06.", fromQs(date_->text())).c_str()));
    // Text that gives no positive number leaves the object's former date in place.
    if (date > 0)
        l_.DATE = date;
    l_.SESSION = session_->text().toInt();
    l_.rebuild();
    command_->setText(qs(l_.SZCOMMAND));
}

void AbsLoadWindow::start() {
    // Takes the fields once more, so the start does not depend on editingFinished having fired.
    take();
    l_.start();
}

} // namespace tq
