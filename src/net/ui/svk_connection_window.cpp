/*
 * Edits one connection record on a private copy. The constructor binds the text inputs to fields
 * of work_ and fills three drop-downs from it; confirm() gathers both kinds of input and copies
 * work_ over rec_. Until that copy the caller's record is untouched, so "Отмена" needs no undo.
 * rec_ is a reference, so the record must outlive the window.
 */
#include "net/ui/svk_connection_window.h"

#include "platform/field_checks.h"

#include <QComboBox>
#include <QLineEdit>

namespace tq {

namespace {
// Mode 4 and any unknown mode fall to the viewing caption.
const char* caption(int32_t mode) {
    switch (mode) {
    case 1:
        return "Добавить запись";
    case 2:
        return "Изменить запись";
    case 3:
        return "Удалить запись";
    default:
        return "Просмотр записи";
    }
}
} // namespace

SvkConnectionWindow::SvkConnectionWindow(gConnection& rec, int32_t mode,
                                         const std::vector<std::string>& interfaces,
                                         QWidget* parent)
    : kit::Window(caption(mode), parent), rec_(rec), work_(rec), mode_(mode) {
    entry("ID:", kit::field(work_, "ID_CONNECTION"))->setReadOnly(true);
    std::vector<kit::Entry*> inputs;
    inputs.push_back(entry("Название", kit::field(work_, "szName")));
    // The status is the item index itself: 2 selects "По умолчанию", while a value outside 0 to 3,
    // such as 7, shows as index 0.
    status_ = drop("Статус", {"Не активно", "Активно", "По умолчанию", "Тестовое"},
                   work_.LSTATUS >= 0 && work_.LSTATUS <= 3 ? work_.LSTATUS : 0);
    prot_ = drop("Протокол", {"HTTP", "SMTP\\POP3"}, work_.SZPROT.view() == "SMTP\\POP3" ? 1 : 0);
    inputs.push_back(entry("Адрес", kit::field(work_, "szAddr")));
    inputs.back()->setCheck([](std::string_view v) { return checks::required("Адрес", v); });
    inputs.push_back(entry("Порт", kit::field(work_, "lPort")));
    inputs.back()->setCheck([](std::string_view v) { return checks::port("Порт", v); });
    std::vector<std::string> ifs = interfaces;
    int current = 0;
    for (std::size_t i = 0; i < ifs.size(); ++i)
        if (ifs[i] == work_.SZIF.view())
            current = static_cast<int>(i);
    // A stored interface missing from the list is appended so that it can stay selected: with two
    // names offered and a third one stored, current is still 0, the names differ, and current
    // becomes 2. The empty test comes first because ifs[0] must not be read from an empty vector.
    if (!work_.SZIF.empty() &&
        (ifs.empty() || ifs[static_cast<std::size_t>(current)] != work_.SZIF.view())) {
        ifs.push_back(work_.SZIF.str());
        current = static_cast<int>(ifs.size() - 1);
    }
    iface_ = drop("Интерфейс", ifs, current);
    inputs.push_back(entry("Доп.тел.", kit::field(work_, "szPhones")));
    inputs.push_back(entry("Описание", kit::field(work_, "szDesc")));
    text("Аутентификация на уровне канала");
    inputs.push_back(entry("Рег.Имя:", kit::field(work_, "szCUser")));
    kit::Entry* cpass = entry("Пароль:", kit::field(work_, "szCPass"));
    inputs.push_back(cpass);
    text("Аутентификация на прикладном уровне HTTP-Auth");
    inputs.push_back(entry("Рег.Имя:", kit::field(work_, "szHUser")));
    hpass_ = entry("Пароль:", kit::field(work_, "szHPass"));
    inputs.push_back(hpass_);
    // Passwords are never shown.
    cpass->setEchoMode(QLineEdit::Password);
    hpass_->setEchoMode(QLineEdit::Password);
    if (mode == 3) {
        for (auto* e : inputs)
            e->setEnabled(false);
        status_->setEnabled(false);
        prot_->setEnabled(false);
        iface_->setEnabled(false);
    } else if (mode == 4)
        hpass_->setEnabled(false);
    button("Да", [this] { confirm(); });
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    loadAll();
}

// Modes 3 and 4 store nothing but still close with 1, so the caller learns only that "Да" was
// pressed. When storeAll() refuses, the window stays open and rec_ keeps its old values.
void SvkConnectionWindow::confirm() {
    if (mode_ != 3 && mode_ != 4) {
        if (!storeAll())
            return;
        // The drop-downs are not bound to fields of work_, so they are read by hand before the
        // copy to rec_.
        work_.LSTATUS = status_->currentIndex();
        work_.SZPROT = prot_->currentIndex() == 1 ? "SMTP\\POP3" : "HTTP";
        work_.SZIF = fromQs(iface_->currentText());
        rec_ = work_;
    }
    closeWith(1);
}

} // namespace tq
