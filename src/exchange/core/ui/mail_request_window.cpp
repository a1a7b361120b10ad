#include "exchange/core/ui/mail_request_window.h"
#include "exchange/core/exd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace tq {

namespace {

QLineEdit* line(kit::Form& f, std::string_view prompt, const std::string& value, int max) {
    auto* e = new QLineEdit(f.host());
    e->setMaxLength(max);
    e->setText(qs(value));
    f.text(prompt);
    f.add(e, true);
    return e;
}

} // namespace

MailRequestWindow::MailRequestWindow(cEXD& exd, int32_t kind, std::string_view folder,
                                     std::string_view phone, std::string_view person,
                                     QWidget* parent)
    : kit::Window("Создание Заявки", parent), exd_(exd), kind_(kind) {
    moveOnWithEnter();
    exd_.mMailRegRequest_Init(kind, folder, phone, person, data_, folder_, archive_);
    const tqMailRequestKind* k = cEXD::mMailRegRequest_Kind(kind);
    kit::Form& page = tab(k ? k->tab : "Заявка");
    regn_ = line(page, "Рег. номер:", std::to_string(data_.REGN), 11);
    bank_ = line(page, "Банк:", data_.SZBANK, 63);
    std::vector<std::string> persons;
    std::string all = exd_.SZPERSONS.str();
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t comma = all.find(',', from);
        std::string name =
            all.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!name.empty())
            persons.push_back(name.substr(0, 63));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    person_ = page.drop("Ответственный:", persons);
    person_->setEditable(true);
    person_->setCurrentText(qs(data_.SZFIO));
    phone_ = line(page, "Телефон:", data_.SZTEL, 63);
    task_ = line(page, "Задача:", data_.SZTASK, 63);
    text_ = line(page, "Текст:", data_.SZTEXT, 254);
    folderEntry_ = line(page, "Папка архива:", folder_, 254);
    page.text("Архив: " + archive_ + ".arj");
    button(
        "Создать", [this] { create(); }, "Записать файл Заявки и выйти");
    button("Отмена", [this] { closeWith(0); });
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 180));
}

int MailRequestWindow::create() {
    data_.REGN = int32_t(detail::textToInt(fromQs(regn_->text())));
    data_.SZBANK = fromQs(bank_->text());
    data_.SZFIO = fromQs(person_->currentText());
    data_.SZTEL = fromQs(phone_->text());
    data_.SZTASK = fromQs(task_->text());
    data_.SZTEXT = fromQs(text_->text());
    folder_ = fromQs(folderEntry_->text());
    result_ = exd_.mMailRegRequest_Write(data_, kind_, folder_, archive_);
    if (result_ == 1)
        closeWith(1);
    return result_;
}

int mailRequestWindow(cEXD& exd, int32_t kind, std::string_view folder, std::string_view phone,
                      std::string_view person) {
    MailRequestWindow w(exd, kind, folder, phone, person);
    w.run();
    return w.result();
}

} // namespace tq
