/*
 * Splits one text into named files and shows them in a list with a text box. The constructor fills
 * two parallel stores, rows_ with the cells of the list and data_ with the full contents, and show
 * reads data_ by the position selected in the list. Both are filled in the same loop and must keep
 * the same order.
 */
#include "exchange/core/ui/packed_files_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_receipt_readers.h"
#include "platform/text_trim.h"
#include "platform/ui/qt_ui.h"

#include <QFont>
#include <QPlainTextEdit>

namespace tq {

PackedFilesWindow::PackedFilesWindow(std::string_view text, QWidget* parent)
    : kit::Window("тест 407П", parent) {
    moveOnWithEnter();
    setObjectName(u"PackedFilesWindow"_qs);
    Queue<tqMarkedValue> parts;
    mParseMarkedValues(text, parts);
    for (const tqMarkedValue& p : parts) {
        tqPackedFileRow r;
        r.SZFN = p.SZFN.view();
        r.SZDATA = std::string_view(p.SZBUFF).substr(0, 255);
        rows_.add(r);
        data_.push_back(p.SZBUFF);
    }
    list_ = &Form::list(rows_).column("SZFN", "Файл", "", 100).column("SZDATA", "Данные", "", 200);
    list_->onSelect([this](std::size_t pos) { show(pos); });
    box_ = new QPlainTextEdit(this);
    box_->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    box_->setFont(courier);
    add(box_);
    // The length is that of the whole packed text without its trailing blanks, not of the selected
    // file.
    Form::text("Длина: " + std::to_string(trimRight(text).size()));
    button("Отмена", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 260));
    if (!rows_.empty()) {
        list_->select(1);
        show(1);
    }
}

void PackedFilesWindow::show(std::size_t pos) {
    // Positions start at 1, so file 1 is data_[0]; position 0 or one past the end empties the box.
    box_->setPlainText(pos >= 1 && pos <= data_.size() ? qs(data_[pos - 1]) : QString());
}

QString PackedFilesWindow::shownData() const {
    return box_->toPlainText();
}

int viewPackedFiles(std::string_view text) {
    kit::runModal<PackedFilesWindow>(text);
    return 0;
}

} // namespace tq
