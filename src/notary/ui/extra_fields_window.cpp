/*
 * Edits a working copy of one pledge row beside a list of the contract's further items. The check
 * box decides which of the two descriptions can be typed; confirm() clears the other one, runs the
 * checks and only then copies the fields back to the caller's row. Menu, keys, double click and
 * buttons lead to editProperty(), which hands a copy of the item to a modal window and touches the
 * list only after that window returns 1.
 */
#include "notary/ui/extra_fields_window.h"
#include "notary/ui/abs_property_window.h"
#include "notary/ui/notary_fields.h"
#include "notary/ui/vin_entry.h"

#include "platform/text_trim.h"
#include "platform/ui/popup.h"

#include <QCheckBox>
#include <QCursor>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

namespace tq {

ExtraFieldsWindow::ExtraFieldsWindow(cNotarius& n, tqABSPledge& row, QWidget* parent)
    : kit::Window("Изменение доп. полей", parent), n_(n), row_(row), f_(row) {
    n_.mLoadABSArrays(props_, f_.ID_CONTRACT);
    // A vehicle is also assumed when neither description is filled; only an empty SZZDESC_AUTO
    // with a filled SZZDESC_OTHER opens the window as other property.
    const bool vehicle = !f_.SZZDESC_AUTO.empty() || f_.SZZDESC_OTHER.empty();
    vehicle_ = notary_fields::toggle(*this, "Траснпортное средство", vehicle,
                                     [this](bool on) { setVehicle(on); });
    auto_ = entry("Транспортное средство:", kit::field(f_, "SZZDESC_AUTO"));
    other_ = entry("Иное движимое имущество:", kit::field(f_, "SZZDESC_OTHER"));
    id_ = entry("Идентификатор имущества (VIN для авто):", kit::field(f_, "SZIDZ"));
    checkVinOnLeave(id_, [this] { return vehicle_->isChecked(); });
    text("Если залогов  больше одного, то в список добавляйте, начиная со второго");
    list_ = &list(props_)
                 .column("SZTYPE", "Тип", "", 70)
                 .column("SZDESC", "Описание", "", 160)
                 .column("SZID", "ID", "", 90);
    list_->onChoose([this](std::size_t) { editProperty(2); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // The popup's item numbers 1 to 3 are the action numbers of editProperty(); 0 does
        // nothing.
        if (const int c = kit::popup("Добавить\tInsert|Изменить\tEnter|Удалить\tDel", this, QCursor::pos()))
            editProperty(c);
    });
    auto key = [this](QKeySequence k, int action) {
        auto* s = new QShortcut(k, list_, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(s, &QShortcut::activated, this, [this, action] { editProperty(action); });
    };
    key(QKeySequence(Qt::Key_Insert), 1);
    key(QKeySequence(Qt::Key_Delete), 3);
    lookup([this] { editProperty(1); }, "Добавить", "+");
    lookup([this] { editProperty(2); }, "Изменить", "*");
    lookup([this] { editProperty(3); }, "Удалить", "-");
    yes_ = button("Да", [this] {
        if (confirm())
            closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    if (!f_.SZUVN.empty()) {
        yes_->setEnabled(false);
        text("Менять нельзя - Успешно отправлен в Нотариат");
    }
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // Comes last because setVehicle() uses auto_ and other_, which are null until their entries
    // are made.
    setVehicle(vehicle);
}

void ExtraFieldsWindow::setVehicle(bool on) {
    {
        // Without the blocker a changed state would emit toggled and enter setVehicle() a second
        // time.
        QSignalBlocker quiet(vehicle_);
        vehicle_->setChecked(on);
    }
    auto_->setEnabled(on);
    other_->setEnabled(!on);
}

bool ExtraFieldsWindow::confirm() {
    // SZUVN is tested here too, since confirm() is public and can be called without the button.
    if (!f_.SZUVN.empty() || !storeAll())
        return false;
    const bool vehicle = vehicle_->isChecked();
    if (vehicle) {
        if (!cNotarius::mCheckVIN(f_.SZIDZ.view())) {
            id_->setFocus();
            return false;
        }
        f_.SZZDESC_OTHER = "";
    } else {
        f_.SZZDESC_AUTO = "";
    }
    const auto& desc = vehicle ? f_.SZZDESC_AUTO : f_.SZZDESC_OTHER;
    if (trimRight(desc.view(), " \t").empty()) {
        message("", "Поле должно быть заполнено!");
        (vehicle ? auto_ : other_)->setFocus();
        return false;
    }
    row_ = f_;
    return true;
}

bool ExtraFieldsWindow::editProperty(int action) {
    const std::size_t at = list_->current();
    // Adding needs no current row; changing and deleting do, and props_[at] below relies on this
    // test.
    if (action != 1 && !props_.get(at))
        return false;
    static const char* const kTitles[] = {"Добавить", "Изменить", "Удалить"};
    if (action < 1 || action > 3)
        return false;
    tqABSProperty p = action == 1 ? tqABSProperty{} : props_[at];
    if (action == 1)
        p.LTYPE = 1;
    if (AbsPropertyWindow(p, kTitles[action - 1], this).run() != 1)
        return false;
    std::size_t now = at;
    if (action == 1)
        now = props_.add(p);
    else if (action == 2)
        props_.put(at, p);
    else
        props_.del(at);
    list_->refresh();
    // After deleting row 2 of 3 the former row 3 stands at 2 and is selected; after deleting the
    // last row nothing is selected here.
    if (props_.get(now))
        list_->select(now);
    return true;
}

} // namespace tq
