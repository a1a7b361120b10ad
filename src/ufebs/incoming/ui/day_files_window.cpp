/*
 * Lists the files of a day and sends one or all of them to the XML parser. The list is bound to
 * the files of the DayFiles object, so a refresh of that object has to be followed by showState(),
 * which brings the list and the labels in step. A single file is parsed directly, the whole list
 * through work_, and both ways lead to showTags(). The object has to outlive the window.
 */
#include "ufebs/incoming/ui/day_files_window.h"

#include "platform/picture.h"
#include "platform/ui/kit.h"
#include "ufebs/incoming/day_files.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tq {

DayFilesWindow::DayFilesWindow(DayFiles& d, QWidget* parent)
    : kit::Window("Файлы дня", parent), d_(d) {
    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs("Дата:"), row));
    date_ = new QLineEdit(row);
    date_->setMaximumWidth(120);
    h->addWidget(date_);
    weekday_ = new QLabel(row);
    h->addWidget(weekday_, 1);
    v_->addWidget(row);
    text("Маска пути");
    folderMask_ = text("");
    text("Маски файлов");
    fileMasks_ = text("");
    endRows();
    list_ = &kit::Form::list(d.files)
                 .column("NAME", "Имя", "", 160)
                 .column("SHORTNAME", "Короткое имя", "", 60)
                 .column("DATE", "Дата", "@d06.", 50)
                 .column("TIME", "Время", "@t04", 40)
                 .column("SIZE", "Размер", "", 40)
                 .column("ATTRIB", "Атрибуты", "", 30)
                 .column("RECS", "Записей", "", 30)
                 .column("SZFULLNAME", "Полное имя", "", 300);
    list_->onChoose([this](std::size_t pos) { parseRow(pos); });
    connect(date_, &QLineEdit::editingFinished, this, [this] { reload(); });
    button("Загрузить", [this] { reload(); });
    xml_ = button(
        "XML", [this] { parseAll(); }, "Все файлы на разбор в XML");
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // Writes to the fields, the labels and the list, so it comes after all of them are made.
    showState();
    resize(900, 560);
}

void DayFilesWindow::showState() {
    // A date of 0 shows as an empty field.
    date_->setText(qs(d_.DATE ? formatPicture("@d06.", std::to_string(d_.DATE)) : std::string()));
    weekday_->setText(qs(d_.weekday));
    folderMask_->setText(qs(d_.SZPATHMASK));
    fileMasks_->setText(qs(d_.SZFILEMASK));
    list_->refresh();
}

void DayFilesWindow::reload() {
    const int32_t date =
        static_cast<int32_t>(std::atol(deformatPicture("@d06.", fromQs(date_->text())).c_str()));
    // An emptied field gives 0 and keeps the former date, which showState() then writes back into
    // the field.
    if (date > 0)
        d_.DATE = date;
    d_.refresh();
    showState();
}

void DayFilesWindow::parseRow(std::size_t row) {
    // The tags open only when the parse reports a nonzero result.
    if (d_.parseOne(row))
        d_.showTags();
}

void DayFilesWindow::parseAll() {
    // An empty list has nothing to parse, and a second run must not start while one is under way.
    if (d_.files.empty() || work_.busy())
        return;
    // The list stays as it is while the worker reads it.
    xml_->setEnabled(false);
    // A disabled list also keeps a chosen row from calling parseRow() on the same object during
    // the run.
    list_->setEnabled(false);
    work_.run<int>(
        "Все файлы на разбор в XML",
        [this] {
            d_.parseAll(&work_.status());
            return 0;
        },
        [this](int) {
            xml_->setEnabled(true);
            list_->setEnabled(true);
            // Runs whatever the parse gave: the 0 passed on by the work function carries no
            // result.
            d_.showTags();
        });
}

} // namespace tq
