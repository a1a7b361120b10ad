/*
 * Shows customs declarations in windows that run until they are closed, and offers them, with the
 * deal-passport notice window, to the module through the GtdWindows interface. The declaration
 * view works on its own copy of the record, while the comparison and summary windows hold
 * references to the caller's objects and leave the real work to them. The lists read the queues of
 * those objects directly, so an action that changes a queue is followed by a refresh of its list.
 * bindGtdWindows makes the connection through which the module reaches the windows.
 */
#include "regulators/customs/ui/gtd_windows_kit.h"

#include "exchange/engine/intake/intake_records.h"
#include "regulators/customs/declarations/gtd_report.h"
#include "regulators/customs/ui/ps_notice_window.h"

#include <QCursor>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tq::modules::customs {

namespace {

// The edit is read-only rather than disabled, so its text can still be selected and copied. The
// form's host is its Qt parent and deletes it; the pointer is returned so that a caller can name
// the widget.
QLineEdit* shown(kit::Form& f, std::string_view value) {
    auto* e = new QLineEdit(qs(value), f.host());
    e->setReadOnly(true);
    f.add(e, true);
    return e;
}

// The second field depends on the flag two, not on b being filled: a bank with a number but no
// branch still shows two boxes, the second one empty.
void row(kit::Form& f, std::string_view caption, std::string_view a, std::string_view b = {},
         bool two = false) {
    f.text(caption);
    shown(f, a);
    if (two)
        shown(f, b);
}

} // namespace

// The caller's record is copied into g_ before anything is read, so the window does not depend on
// g after construction.
EsdtViewWindow::EsdtViewWindow(const GFTS_GTD_DT& g, QWidget* parent)
    : kit::Window("Просмотр записи", parent), g_(g) {
    setObjectName(u"EsdtViewWindow"_qs);
    // The values are views into g_, not copies, so they need g_ unchanged while the rows are
    // built; each edit then takes its own QString.
    struct Row {
        const char* caption;
        std::string_view a, b;
        bool two = false;
    };
    const Row rows[] = {
        {"Порядковый помер ЭС:", g_.N_ESDT.view()},
        {"Дата формирования ЭС:", g_.D_ESDT.view()},
        {"Время формирования ЭС:", g_.TIME_ESDT.view()},
        {"Банк:", g_.RCP_ESDT_REGN_B.view(), g_.RCP_ESDT_FIL_B.view(), true},
        {"Файл ЭС:", g_.NFILE_ESDT.view()},
        {"Рег.Номер декл.:", g_.ND.view()},
        {"Номер ПС:", g_.N_PC.view()},
        {"Направлениеи перемещения:", g_.G011.view()},
        {"Код заявляемой таможенной процедуры:", g_.G0121.view()},
        {"Код особенностй таможенного декларирования товаров:", g_.G07.view()},
        {"ОГРН:", g_.G090.view()},
        {"ИНН:", g_.G091.view()},
        {"КПП:", g_.G097.view()},
        {"Организация:", g_.G092.view()},
        {"Код валюты и стоимость:", g_.G221.view(), g_.G222.view(), true},
        {"Код характериститки сделки:", g_.G28221.view()},
        {"Код особенностей в\\э сделки:", g_.G28212.view()},
        {"Принятое решение:", g_.GD0.view()},
        {"Дата выпуска товара:", g_.GD1.view()},
        {"Признак удаления ДТ:", g_.DEL_ND.view()},
        {"Дата корректировки ДТ:", g_.DMODIFY.view(), g_.TMODIFY.view(), true},
        {"Оператор:", g_.OPER.view(), g_.TEL_OPER.view(), true},
    };
    for (const Row& r : rows)
        row(*this, r.caption, r.a, r.b, r.two);
    // The receipt's file name and text have no captions; their object names are what tells them
    // apart from the captioned fields.
    shown(*this, g_.SZFN_KVT.view())->setObjectName(u"SZFN_KVT"_qs);
    auto* kvit = new QPlainTextEdit(qs(g_.SZBUFF_KVT.view()), host());
    kvit->setObjectName(u"SZBUFF_KVT"_qs);
    kvit->setReadOnly(true);
    // A fixed-pitch font keeps any column layout made with spaces in the receipt's text.
    kvit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    add(kvit);
    button("Закрыть", [this] { closeWith(0); });
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 360), kit::dialogUnitsY(this, 330));
}

// Only a reference to sync is kept, and the lists are bound to its queues, so it must outlive the
// window.
TbsvkSyncWindow::TbsvkSyncWindow(cExdTbsvkSync& sync, QWidget* parent)
    : kit::Window("Синхронизация с ТБСВК \"Контракты\"", parent), s_(sync) {
    setObjectName(u"TbsvkSyncWindow"_qs);
    // Both archive lists take their columns from here, so a column added or moved changes both,
    // and the hidden index below must follow it.
    auto archiveColumns = [](kit::ListView& l) {
        l.column("ID_GF", "ID", "", 24)
            .column("LYEAR", "Год", "", 0)
            .column("SZSTATUS", "Статус", "", 50, "LSTYLE_SZSTATUS")
            .column("SZARJ", "Имя", "", 120, "LSTYLE_SZARJ")
            .column("LDATEREPORT", "от", "@d06.", 40)
            .column("LDATEARJ", "Архив|Дата", "@d06.", 40, "LSTYLE_LDATEARJ")
            .column("LTIMEARJ", "Архив|Время", "@t04", 32, "LSTYLE_LTIMEARJ")
            .column("LSIZEARJ", "Архив|Размер", "", 36, "LSTYLE_LSIZEARJ")
            .column("LCOUNT", "Архив|Записей", "", 30, "LSTYLE_LCOUNT")
            .column("LDATEIN", "Получен в ТУ|Дата", "@d06.", 40, "LSTYLE_LDATEIN")
            .column("LTIMEIN", "Получен в ТУ|Время", "@t04", 32, "LSTYLE_LTIMEIN")
            .column("LDATE3", "Уведомление|Дата", "@d06.", 40, "LSTYLE_LDATE3")
            .column("LTIME3", "Уведомление|Время", "@t04", 32, "LSTYLE_LTIME3")
            .column("SZRESULT", "Результат", "", 40, "LSTYLE_SZRESULT");
        l.setColumnHidden(1, true); // the year is kept for the line, not shown
    };
    // Shared by the outgoing and incoming message lists. The hidden columns are addressed by
    // position, so inserting a column before them shifts which ones disappear.
    auto sentColumns = [](kit::ListView& l) {
        l.column("ID", "ID", "", 24)
            .column("ID_List", "List", "", 24)
            .column("lCtrlSum", "К/С", "", 40)
            .column("OKUD", "Форма", "", 60)
            .column("RNKO", "RNKO", "", 40)
            .column("DTMO", "Дата|отчета", "", 36)
            .column("DTMF", "Дата|формирования", "", 56)
            .column("DTMR", "Дата|регистрации", "", 56)
            .column("DTMG", "Дата|приема", "", 56)
            .column("szSignBy", "Подписан", "", 60)
            .column("szTIED1", "Результат1", "", 60)
            .column("szTIED2", "Результат2", "", 60)
            .column("szKVT1_FN", "KVT1", "", 60)
            .column("szKVT2_FN", "KVT2", "", 60)
            .column("szKVT3_FN", "KVT3", "", 60)
            .column("lStatus", "lStatus", "", 24)
            .column("szSentBy", "szSentBy", "", 50)
            .column("szStr", "szStr", "", 80)
            .column("ID_GF", "ID_GF", "", 24);
        // The form and the signer are kept for the line, not shown.
        l.setColumnHidden(1, true);
        // Positions count from zero: ID is 0, ID_List is 1, and szSignBy is 9.
        l.setColumnHidden(9, true);
    };
    archives_ = &tab("Архивы исходящие").list(s_.QGF);
    archives_->setObjectName(u"QGF"_qs);
    archiveColumns(*archives_);
    // Rows pick these by number through the LSTYLE fields named in the columns: 1 is blue, 2 red,
    // 3 bold red.
    archives_->defineStyle(1, {QColor(Qt::blue)});
    archives_->defineStyle(2, {QColor(Qt::red)});
    kit::CellStyle bold{QColor(Qt::red)};
    bold.bold = true;
    archives_->defineStyle(3, bold);
    // Choosing a line takes the same path as the popup's second item, so it prints the archive and
    // never starts its action.
    archives_->onChoose([this](std::size_t pos) { popupItem(2, pos); });
    archives_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(archives_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // Rows count from 1 and 0 means no current line, in which case no menu is opened. The row
        // is taken before the menu runs, so the answer applies to the line the menu was built for.
        const std::size_t pos = archives_->current();
        if (pos)
            popupItem(kit::popup(s_.popupMenu(pos), this, QCursor::pos()), pos);
    });
    sentColumns(tab("Исходящие").list(s_.outgoing));
    incomingArchives_ = &tab("Архивы входящие").list(s_.QGF_IN);
    archiveColumns(*incomingArchives_);
    // The incoming archives can only be printed, so the row is looked up in QGF_IN here instead of
    // going through popupItem, which reads the outgoing queue.
    incomingArchives_->onChoose([this](std::size_t pos) {
        if (const tqTbsvkArchive* l = s_.QGF_IN.get(pos))
            (void)mPrintGF(s_.exd(), l->ID_GF);
    });
    sentColumns(tab("Входящие").list(s_.incoming));
    button(
        "ТБСВК", [this] { compare(); }, "Запросить данный из ТБСВК и сравнить с базой EXD");
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 560), kit::dialogUnitsY(this, 260));
}

// The view does not follow the queue by itself, so the outgoing archives are redrawn once the
// comparison has returned.
void TbsvkSyncWindow::compare() {
    s_.compare();
    archives_->refresh();
}

// A row outside the queue is ignored, and so is any item other than 1 and 2, such as the answer of
// a popup closed without a choice. Only item 1 can change the line, so only it redraws the list.
void TbsvkSyncWindow::popupItem(int item, std::size_t row) {
    const tqTbsvkArchive* l = s_.QGF.get(row);
    if (!l)
        return;
    if (item == 1) {
        s_.act(row);
        archives_->refresh();
    } else if (item == 2) {
        (void)mPrintGF(s_.exd(), l->ID_GF);
    }
}

// The two date entries are bound to the fields of s_.period, so query() passes no dates: the
// summary reads its own period. The summary must therefore outlive the window.
GtdSummaryWindow::GtdSummaryWindow(cExdGtdSummary& summary, QWidget* parent)
    : kit::Window("Сводный отчет по ГТД", parent), s_(summary) {
    setObjectName(u"GtdSummaryWindow"_qs);
    kit::Entry* from = entry("с", kit::field(s_.period, "FROMDATE"), "@d06.");
    // Created empty at this point to stand right after its date entry; showDays() fills it later.
    fromDay_ = text("");
    kit::Entry* to = entry("по", kit::field(s_.period, "TODATE"), "@d06.");
    toDay_ = text("");
    connect(from, &QLineEdit::editingFinished, this, [this] { showDays(); });
    connect(to, &QLineEdit::editingFinished, this, [this] { showDays(); });
    count_ = text("");
    list_ = &list(s_.list);
    // The pattern pictures put the stored digits into the # places: 20240131 reads as 2024-01-31.
    list_->column("ID", "ID", "", 24)
        .column("SZDATEREP", "Дата отчета", "@P####-##-##PB", 40)
        .column("SZOKUD", "Код Сообщения", "", 60, "LSTYLE")
        .column("SZMADE", "Создано", "@P####-##-## ##:##:##PB", 64)
        .column("SZRECEIVED", "Принято", "@P####-##-## ##:##:##PB", 64)
        .column("SZPROCESSED", "Обработано", "@P####-##-## ##:##:##PB", 64)
        .column("SZARJ", "Архивный файл", "", 80)
        .column("ID_KVT", "ID", "", 24)
        .column("SZKVT", "Отбойка", "", 60, "LSTYLE2")
        .column("SZKVTMADE", "Создано", "@P####-##-## ##:##:##PB", 64)
        .column("SZKVTSENT", "Отправлено", "@P####-##-## ##:##:##PB", 64)
        .column("SZKVTRECEIVED", "Принято", "@P####-##-## ##:##:##PB", 64)
        .column("SZKVTARJ", "Архивный файл", "", 80)
        .column("ID_KVTSENT", "ID", "", 24)
        .column("SZTD", "ТД", "", 60)
        .column("SZPS", "ПС", "", 60)
        .column("SZCLIENT", "Клиент", "", 120);
    list_->defineStyle(1, {QColor(Qt::red)});
    list_->onChoose([this](std::size_t pos) { s_.view(pos); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        // The separator takes no number, so "Excel" answers 2, as popupItem expects.
        popupItem(kit::popup("Заполнить поля ПС, ТД, Клиент|-|Excel", this, QCursor::pos()));
    });
    button("Запрос", [this] { query(); });
    button("Выход", [this] { closeWith(0); });
    // Gives the labels their first text; it must come after both labels exist, as it writes
    // through their pointers.
    showDays();
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 560), kit::dialogUnitsY(this, 260));
}

// The texts come from the summary and not from the entries, so they describe the period that a
// query will use.
void GtdSummaryWindow::showDays() {
    fromDay_->setText(qs(s_.fromDay()));
    toDay_->setText(qs(s_.toDay()));
}

// The count and the list are read only after the query, because both show what it left in the
// summary.
void GtdSummaryWindow::query() {
    s_.query();
    count_->setText(QString::number(s_.rows));
    list_->refresh();
}

void GtdSummaryWindow::popupItem(int item) {
    if (item == 1)
        s_.fillClients();
    else if (item == 2)
        (void)s_.excel(0);
}

namespace {

// The module passes parents as void* to stay free of Qt. Each must have been a QWidget* when it
// was converted, since static_cast restores the pointer without any check. Every window is a
// temporary that lives until run() returns, so the references given to it need to last only for
// the call.
class GtdKitWindows : public GtdWindows {
public:
    void esdtView(const GFTS_GTD_DT& g, void* parent) override {
        EsdtViewWindow(g, static_cast<QWidget*>(parent)).run();
    }
    void syncWindow(cEXD&, cExdTbsvkSync& sync, void* parent) override {
        TbsvkSyncWindow(sync, static_cast<QWidget*>(parent)).run();
    }
    void summaryWindow(cExdGtdSummary& summary, void* parent) override {
        GtdSummaryWindow(summary, static_cast<QWidget*>(parent)).run();
    }
    // True only when the window was closed with 1, its "TBSVK" button; any other way of closing
    // counts as no.
    bool psNoticeView(const GPS_UV& g, bool offerExport, void* parent) override {
        return PsNoticeWindow(g, offerExport, static_cast<QWidget*>(parent)).run() == 1;
    }
};

} // namespace

// The static object lives to the end of the program, so the bound pointer stays valid. A second
// call binds the same object again.
void bindGtdWindows() {
    static GtdKitWindows windows;
    GtdWindows::bind(&windows);
}

} // namespace tq::modules::customs
