/*
 * Loads one group-file record and its sent records by ID and shows them with the values cut from
 * the record's reserve text. gf_ is the window's working copy: showFields() redraws the fields
 * from it, so a change to gf_ shows only after that call. The name reaches the journal through
 * saveName(), which updates gf_ once the write has succeeded.
 */
#include "exchange/core/ui/gf_view_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/ui/sent_columns.h"
#include "platform/picture.h"
#include "platform/ui/qt_ui.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tq {

namespace {

// One of the ten customs values of the reserve text, read from its fixed place (dates and times
// are stored as dd.mm.yyyy and hh:mm:ss, blank when 0), without its filling blanks.
std::string gfCustomsCell(std::string_view dummy, std::size_t at, std::size_t width) {
    // substr() throws when the start lies beyond the end, so a short text gives an empty cell
    // here. A text that ends inside the cell gives the part that is there.
    if (at >= dummy.size())
        return {};
    std::string_view cell = dummy.substr(at, width);
    while (!cell.empty() && cell.front() == ' ')
        cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ')
        cell.remove_suffix(1);
    return std::string(cell);
}

} // namespace

std::string gfCustomsText(std::string_view dummy) {
    // The cells lie one character apart: the date at 0 takes 10, so the next starts at 11, its
    // time at 22, and so on to the single character at 95. They are shown in a different order
    // from the stored one, so each offset must stay with its label.
    auto cell = [&](std::size_t at, std::size_t width) { return gfCustomsCell(dummy, at, width); };
    auto dateTime = [&](std::size_t date, std::size_t time) {
        std::string d = cell(date, 10), t = cell(time, 8);
        return t.empty() ? d : d + " " + t;
    };
    return "Кол-во: " + cell(43, 11) + "\nДата отчета: " + cell(0, 10) +
           "\nДата архива: " + dateTime(11, 22) + "\nПолучен в ТУ: " + dateTime(55, 66) +
           "\nУведомление от: " + dateTime(75, 86) + "\nРезультат: " + cell(95, 1) +
           "\nРазмер: " + cell(31, 11);
}

GfViewWindow::GfViewWindow(cEXD& exd, int32_t idGF, QWidget* parent)
    : kit::Window("mView_GF Просмотр записи", parent), exd_(exd), id_(idGF) {
    moveOnWithEnter();
    Queue<ZN_EXDGF> one;
    exd_.journal().mFill_qGF_ByID(idGF, one);
    // Queue entries count from 1. When the ID finds nothing, gf_ keeps its initial values and the
    // window still opens.
    if (!one.empty())
        gf_ = one[1];
    exd_.journal().mFill_qSent_By_ID_GF(idGF, sent_);

    fields_ = text("");
    name_ = new QLineEdit(this);
    name_->setMaxLength(63);
    name_->setReadOnly(true);
    text("Файл:");
    add(name_, true);
    // The qualifier is needed: this class's own list() takes no arguments and hides the base one
    // that builds a list.
    list_ = &Form::list(sent_);
    addSentColumns(*list_, true);
    list_->onChoose([this](std::size_t pos) {
        if (const ZN_EXDSent* s = sent_.get(pos))
            exd_.mViewSent(s->ID);
    });
    customs_ = new QGroupBox(qs("Для архивов по 406ФЗ"), this);
    customsText_ = new QLabel(customs_);
    (new QVBoxLayout(customs_))->addWidget(customsText_);
    add(customs_);
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 260));
    // Must come last: it writes into the label, entry and group box made above and counts the rows
    // of sent_.
    showFields();
}

void GfViewWindow::showFields() {
    std::string typeName;
    // Stays blank when the type table is null or has no entry for this type.
    if (exd_.PQTYPEGF)
        for (const tqCode& c : *exd_.PQTYPEGF)
            if (c.ID == gf_.lType)
                typeName = c.SZDESC.str();
    fields_->setText(qs(
        "ID " + std::to_string(gf_.ID) + "   Тип: " + std::to_string(gf_.lType) + " " + typeName +
        "   Год: " + std::to_string(gf_.lYear) + "   Месяц: " + std::to_string(gf_.lMonth) +
        "   Отправок: " + std::to_string(sent_.records()) + "\nDummy: " + gf_.szDummy.str()));
    // Replaces whatever the entry holds with the name in gf_, including text typed but not yet
    // saved.
    name_->setText(qs(gf_.szFN.view()));
    customsText_->setText(qs(gfCustomsText(gf_.szDummy.view())));
    bool customs = gf_.lType == 1 || gf_.lType == 6;
    customs_->setVisible(customs);
    customs_->setEnabled(customs);
}

void GfViewWindow::unlockName() {
    name_->setReadOnly(false);
}

void GfViewWindow::saveName() {
    std::string name = fromQs(name_->text());
    // Zero means the name was stored; any other result leaves gf_ with the old name.
    if (exd_.journal().mUpdate_GF_Name(id_, name) != 0)
        return;
    gf_.szFN = name;
    message("Групповой файл сохранен",
            "Имя группового файла сохранено: " + name + "||Подробности: Saved " + name,
            Icon::Information);
}

// Changes the type in gf_ only, nothing is written to the journal. As 9 is neither 1 nor 6,
// showFields() also hides the customs box.
void GfViewWindow::showType9() {
    gf_.lType = 9;
    showFields();
}

void GfViewWindow::keyPressEvent(QKeyEvent* e) {
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_E)
        unlockName();
    else if (e->key() == Qt::Key_F2)
        saveName();
    else if (ctrl && e->key() == Qt::Key_L)
        showType9();
    else {
        kit::Window::keyPressEvent(e);
        return;
    }
    e->accept();
}

int gfViewWindow(cEXD& exd, int32_t idGF) {
    kit::runModal<GfViewWindow>(exd, idGF);
    return 0;
}

} // namespace tq
