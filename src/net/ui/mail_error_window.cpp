#include "net/ui/mail_error_window.h"

#include <QFont>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStandardItemModel>

namespace tq {

MailErrorWindow::MailErrorWindow(const Queue<ErrorReportRow>& rows, QWidget* parent)
    : kit::Window("Ошибки почтового агента", parent), rows_(rows) {
    // The group headings sit over their columns and follow their widths.
    groups_ = new QHeaderView(Qt::Horizontal, this);
    auto* groupModel = new QStandardItemModel(0, 2, groups_);
    groupModel->setHorizontalHeaderLabels({qs("Строка задания"), qs("Ошибка")});
    groups_->setModel(groupModel);
    groups_->setSectionResizeMode(QHeaderView::Fixed);
    add(groups_);

    list_ = &Form::list(rows_)
                 .column("LINE", "Строка", "", 30)
                 .column("LINESTR", "Задание", "", 160)
                 .column("CODE", "Код", "", 32)
                 .column("CODESTR", "Описание", "", 220)
                 .onSelect([this](std::size_t pos) { showRow(pos); });
    QFont courier(u"Courier New"_qs);
    courier.setStyleHint(QFont::TypeWriter);
    list_->setFont(courier);
    connect(list_->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { fitGroups(); });

    description_ = new QPlainTextEdit(this);
    description_->setReadOnly(true);
    description_->setMaximumHeight(kit::dialogUnitsY(this, 40));
    add(description_);

    Form::button(
        "Закрыть", [this] { closeWith(0); }, "Закрыть окно");

    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 460), kit::dialogUnitsY(this, 200));
    fitGroups();
    if (rows_.records()) {
        list_->select(1);
        showRow(1);
    }
}

QString MailErrorWindow::description() const {
    return description_->toPlainText();
}

void MailErrorWindow::showRow(std::size_t pos) {
    const ErrorReportRow* r = rows_.get(pos);
    // "|" breaks the line in the operator's texts.
    QString text = r ? qs(r->CODESTR.view()) : QString();
    description_->setPlainText(text.replace(u'|', u'\n'));
}

void MailErrorWindow::fitGroups() {
    QHeaderView* h = list_->horizontalHeader();
    int lead = list_->verticalHeader()->isVisible() ? list_->verticalHeader()->width() : 0;
    groups_->setFixedWidth(list_->width());
    groups_->setOffset(-lead - list_->frameWidth());
    groups_->resizeSection(0, h->sectionSize(0) + h->sectionSize(1));
    groups_->resizeSection(1, h->sectionSize(2) + h->sectionSize(3));
}

} // namespace tq
