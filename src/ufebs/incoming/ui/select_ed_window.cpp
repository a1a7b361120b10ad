#include "ufebs/incoming/ui/select_ed_window.h"

#include "platform/clock.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "ufebs/incoming/select_ed.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

namespace tq {

SelectEdWindow::SelectEdWindow(SelectED& s, QWidget* parent)
    : kit::Window("Выбор одиночного ED на отправку", parent), s_(s) {
    moveOnWithEnter();
    setObjectName(qs("cUFEBC.mSelectED"));
    date_ = new QDateEdit(qDate(s.LDATE), host());
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(qs("dd.MM.yyyy"));
    add(date_);
    weekday_ = new QLabel(qs(s.SZWEEKDAY), host());
    add(weekday_, true);
    noAck_ = new QCheckBox(qs("НЕ запрашивать транспортную квитанцию"), host());
    noAck_->setChecked(s.FNOACK != 0);
    add(noAck_);
    preview_ = new QCheckBox(qs("Предпросмотр"), host());
    preview_->setToolTip(qs("Перед отправкой - просмотреть ED"));
    preview_->setChecked(s.FPREVIEW != 0);
    add(preview_);
    Form::text("Текущий вариант защиты: " + std::to_string(s.VZ));
    list_ = &list(s.QFILES);
    list_->column("NAME", "Имя", "@s60", 100)
        .column("DATE", "Дата создания|День", "@d6", 40)
        .column("TIME", "Дата создания|Время", "@t4", 30)
        .column("SIZE", "Размер", "@n10", 36)
        .column("ATTRIB", "Флаги", "@n3", 20)
        .column("EDNO", "EDNo", "@n10", 40)
        .column("EDDATE", "EDDate", "@d6", 40, "LSTYLEEDDATE")
        .column("EDTYPE", "Тип|Код", "@s20", 30)
        .column("SZEDTYPE", "Тип|Описание", "@s100", 120)
        .column("SZFNFULL", "Полное имя", "@s255", 200)
        .defineStyle(1, kit::CellStyle{Qt::red, {}, Qt::red, {}, true})
        .onChoose([this](std::size_t pos) {
            s_.sendCurrent(pos);
            refresh();
        });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popupItem(kit::popup("Отправить текущий|Отправить все|Просмотр XML", list_,
                             list_->viewport()->mapToGlobal(at)));
    });
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        s_.setDate(dateFromYmd(d.year(), d.month(), d.day()));
        weekday_->setText(qs(s_.SZWEEKDAY));
        refresh();
    });
    connect(noAck_, &QCheckBox::toggled, this, [this](bool on) { s_.setNoAck(on ? 1 : 0); });
    connect(preview_, &QCheckBox::toggled, this, [this](bool on) { s_.FPREVIEW = on ? 1 : 0; });
    button("Отправить все", [this] { popupItem(2); });
    button("Обновить", [this] {
        s_.fill();
        refresh();
    });
    button("Отмена", [this] { closeWith(0); });
    refresh();
    resize(900, 520);
}

void SelectEdWindow::popupItem(int item) {
    const std::size_t row = list_->current();
    if (item == 1 && row) {
        s_.sendCurrent(row);
    } else if (item == 2) {
        s_.sendAll();
    } else if (item == 3 && row) {
        s_.showTags(row);
        return;
    } else {
        return;
    }
    refresh();
}

void SelectEdWindow::refresh() {
    list_->refresh();
    if (s_.QFILES.records() && !list_->current())
        list_->select(1);
}

} // namespace tq
