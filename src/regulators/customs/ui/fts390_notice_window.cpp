#include "regulators/customs/ui/fts390_notice_window.h"

#include <QCursor>
#include <QLineEdit>

namespace tq::modules::customs {

void Fts390NoticeWindow::textRow(Form& page, std::string_view prompt, std::string_view tip,
                                 std::string value, std::function<void(const std::string&)> store) {
    page.text(prompt);
    auto* e = new QLineEdit(qs(value), page.host());
    if (!tip.empty())
        e->setToolTip(qs(tip));
    page.add(e, true);
    texts_.emplace_back(e, std::move(store));
}

Fts390NoticeWindow::Fts390NoticeWindow(cExdFts390Notice& notice, QWidget* parent)
    : kit::Window("Создание BUV", parent), n_(notice) {
    moveOnWithEnter();
    setObjectName(u"Fts390NoticeWindow"_qs);
    tqUved& u = n_.notice();

    Form& service = tab("Служебная часть");
    service.list(n_.directory)
        .column("SZREAL", "REAL", "", 30)
        .column("SZNAME", "Name", "", 160)
        .column("SZBIC", "БИК", "", 50)
        .column("SZREGN", "Regn", "", 40);

    Form& page = tab("Уведомление банка");
    textRow(page, "ИдЭС:", "Уникальный идентификатор сообщения (GUID)", u.SZIDUVED.str(),
            [&u](const std::string& v) { u.SZIDUVED = v; });
    textRow(page, "БИК:", "", u.SZBIK.str(), [&u](const std::string& v) { u.SZBIK = v; });
    textRow(page, "НаимБанк:", "Сокращенное  наименование банка(филиала)", u.SZNAIMB.str(),
            [&u](const std::string& v) { u.SZNAIMB = v; });
    page.text("Филиалы");
    branches_ = &page.list(n_.branches)
                     .column("M", "M", "", 12)
                     .column("SZNOMFIL", "НомФил", "", 30)
                     .column("SZBIK", "БИК", "", 50)
                     .column("SZNAIMFIL", "НаимФил", "", 200);
    branches_->onChoose([this](std::size_t) { popupItem(1); });
    branches_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(branches_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        popupItem(kit::popup("Пометить\tEnter, MouseLeft2|Пометить все|Снять пометку у всех|-|"
                             "Завести филиалы из bnkseek.dbf",
                             this, QCursor::pos()));
    });

    button("Да", [this] {
        confirm();
        closeWith(1);
    });
    button("Отмена", [this] { closeWith(0); });
    button(
        "Печать", [] {}, "Печать уведомления не предусмотрена")
        ->setEnabled(false);
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 260));
}

void Fts390NoticeWindow::popupItem(int item) {
    switch (item) {
    case 1:
        n_.toggle(branches_->current());
        break;
    case 2:
        n_.markAll(true);
        break;
    case 3:
        n_.markAll(false);
        break;
    case 4:
        n_.loadBranches();
        break;
    default:
        return;
    }
    branches_->refresh();
}

void Fts390NoticeWindow::confirm() {
    for (auto& [edit, store] : texts_)
        store(fromQs(edit->text()));
    n_.confirm();
}

} // namespace tq::modules::customs
