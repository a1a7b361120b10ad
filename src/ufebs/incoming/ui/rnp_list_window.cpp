/*
 * Shows the register files of one day and sends, deletes or moves the chosen one. Table row i
 * stands for QFILES[i] of the RnpRegisterList, and the actions find their file by that index, so
 * the table has to be refilled whenever QFILES changes. That takes two steps in a fixed order: the
 * list's own refresh(), then the window's refresh(), which copies QFILES into the table. The date
 * and both switches are written straight into the list, which is held by reference and must
 * outlive the window.
 */
#include "ufebs/incoming/ui/rnp_list_window.h"

#include "common/tcio.h"
#include "platform/clock.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/incoming/rnp_register_list.h"
#include "ufebs/incoming/rnp_windows.h"
#include "ufebs/incoming/ui/rnp_table.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace tq {

namespace {
std::string weekdayOf(int32_t d) {
    return tcIO().mDate2Words(d, 0);
}
} // namespace

RnpListWindow::RnpListWindow(RnpRegisterList& list, QWidget* parent)
    : kit::Window(list.V2 ? "v2 Выбор реестра на отправку" : "Выбор реестра на отправку", parent),
      l_(list) {
    moveOnWithEnter();
    auto* row = new QWidget(host());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs("Дата"), row));
    date_ = new QDateEdit(qDate(l_.LDATE), row);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    h->addWidget(date_);
    weekday_ = new QLabel(qs(weekdayOf(l_.LDATE)), row);
    h->addWidget(weekday_, 1);
    v_->addWidget(row);
    // The file's day and time stand under their group's title.
    table_ = new RnpTable({"Имя", "Дата создания\nДень", "Дата создания\nВремя", "Размер", "Флаги",
                           "Полное имя"},
                          host());
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    v_->addWidget(table_, 1);
    auto* sent = new QCheckBox(
        qs("РНП был уже успешно отправлен. Запустить только ожидание ответа"), host());
    auto* noAck = new QCheckBox(qs("НЕ запрашивать транспортную квитанцию"), host());
    // The boxes get their state before toggled is connected, so opening the window does not write
    // back to the list or call setNoAckRequest.
    sent->setChecked(l_.FUBF_WASSENT != 0);
    noAck->setChecked(l_.FNOREQUESTACK != 0);
    v_->addWidget(sent);
    v_->addWidget(noAck);
    v_->addWidget(new QLabel(qs("Текущий вариант защиты: " + std::to_string(l_.LVZ)), host()));
    v_->addWidget(new QLabel(qs(l_.SZMASKFILE), host()));
    connect(sent, &QCheckBox::toggled, this, [this](bool on) { l_.FUBF_WASSENT = on; });
    connect(noAck, &QCheckBox::toggled, this, [this](bool on) { l_.setNoAckRequest(on); });
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        l_.setDate(dateFromYmd(d.year(), d.month(), d.day()));
        // The weekday is taken from LDATE after setDate, so the label follows the date the list
        // holds and not the one typed.
        weekday_->setText(qs(weekdayOf(l_.LDATE)));
        refresh();
    });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { sendSelected(); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction(qs("Отправить реестр"), this, [this] { sendSelected(); });
        m.addSeparator();
        m.addAction(qs("Удалить файл"), this, [this] { removeSelected(); });
        m.addSeparator();
        m.addAction(qs("Переместить в папку для БЭСПа (т.е. отправить как БЭСП)"), this,
                    [this] { moveSelected(); });
        // For a table the signal's point is in viewport coordinates, hence the mapping through
        // viewport(). exec() blocks until the menu closes, which lets the menu live on the stack.
        m.exec(table_->viewport()->mapToGlobal(p));
    });
    button(
        "Запуск!", [this] { sendSelected(); }, {}, QKeySequence(Qt::Key_Return));
    button("Обновить", [this] {
        l_.refresh();
        refresh();
    });
    button("Отмена", [this] { closeWith(0); });
    l_.refresh();
    refresh();
    resize(760, 480);
}

// Refilling drops the user's place: the first file becomes current whenever there is one. After
// the third of five files is deleted, the next action therefore applies to the first file unless
// another row is chosen. With no files currentRow() is -1 and the actions return at once.
void RnpListWindow::refresh() {
    std::vector<std::vector<std::string>> rows;
    for (const tqRnpFile& f : l_.QFILES)
        rows.push_back({f.NAME.str(), edDateText(f.DATE), edTimeText(f.TIME),
                        std::to_string(f.SIZE), std::to_string(f.ATTRIB), f.SZFNFULL.str()});
    table_->fill(rows);
    if (!rows.empty())
        table_->selectRow(0);
}

std::string RnpListWindow::selected() const {
    const int r = table_->currentRow();
    return r >= 0 && r < static_cast<int>(l_.QFILES.size())
               ? l_.QFILES[static_cast<std::size_t>(r)].SZFNFULL.str()
               : std::string();
}

// The name is a copy, so it stays valid if QFILES is rebuilt during the sending. V2 picks the
// route, and the "already sent" switch is read at this moment. The list is reread afterwards
// whatever the outcome was.
void RnpListWindow::sendSelected() {
    const std::string f = selected();
    if (f.empty())
        return;
    if (l_.V2)
        mSendRNPFile2(l_.u, f, l_.FUBF_WASSENT);
    else
        mSendRNPFile(l_.u, f, l_.FUBF_WASSENT);
    l_.refresh();
    refresh();
}

void RnpListWindow::removeSelected() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(l_.QFILES.size()))
        return;
    // remove gets a reference into QFILES, so the list may be reread only after it has finished;
    // moveSelected keeps the same order.
    l_.remove(l_.QFILES[static_cast<std::size_t>(r)]);
    l_.refresh();
    refresh();
}

void RnpListWindow::moveSelected() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(l_.QFILES.size()))
        return;
    l_.moveToBesp(l_.QFILES[static_cast<std::size_t>(r)]);
    l_.refresh();
    refresh();
}

} // namespace tq
