/*
 * Shows one loaded day as a window of tabs with read-only tables. fill() builds them once, under
 * the owner's lock, by turning the day's lists into rows of text; the parser table alone is filled
 * when its tab is first shown. A row is opened either by a key copied along with the rows or by
 * the row number plus one, the position in the day's list, so the rows must keep the order in
 * which they were built. The file tab sends its double click, popup and keys through fileEntry(),
 * which finds the path in filePaths_ by the row.
 */
#include "ufebs/workplace/ui/day_base_window.h"

#include "common/tcio.h"
#include "common/tqxml.h"
#include "platform/number_text.h"
#include "platform/picture.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/envelope.h"
#include "ufebs/incoming/epd_pick.h"
#include "ufebs/incoming/packet_views.h"
#include "ufebs/incoming/transport_files.h"
#include "ufebs/incoming/ui/type_tabs_qt.h"
#include "ufebs/incoming/workplace_services.h"
#include "ufebs/workplace/workplace_actions.h"
#include "ufebs/workplace/workplace_tools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>

#include <cstdio>
#include <memory>
#include <mutex>

namespace tq {

namespace {

// The time counts hundredths of a second from midnight, starting at 1, so 0 is free to mean "no
// time" and gives an empty text. For example, 4530001 becomes 45300 seconds and reads "12:35:00",
// while 1 reads "00:00:00".
std::string hms(int32_t t) {
    if (t <= 0)
        return {};
    const int32_t s = (t - 1) / 100;
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return b;
}

// Enter and a double click on a row alike open it (the row's number from 0).
void onEnter(QTableWidget* t, std::function<void(int)> open) {
    // The table is also the context of the connection, so the handler ends with the table. It owns
    // `open` and everything that function captured.
    QObject::connect(t, &QAbstractItemView::activated, t,
                     [open = std::move(open)](const QModelIndex& i) {
                         if (i.isValid())
                             open(i.row());
                     });
}

// The cells of a row drawn in their style numbers: 1 green, 2 blue, 3 red.
void styleRow(QTableWidget* t, int row, const std::vector<int32_t>& styles) {
    // Stops at the shorter of the two counts, so columns beyond the style list keep their usual
    // colour.
    for (int c = 0; c < t->columnCount() && c < static_cast<int>(styles.size()); ++c) {
        QTableWidgetItem* item = t->item(row, c);
        const int32_t s = styles[static_cast<std::size_t>(c)];
        // A cell that was never given an item, or a style outside 1 to 3, is left as it is.
        if (!item || s < 1 || s > 3)
            continue;
        item->setForeground(s == 1 ? QColor(0, 128, 0) : s == 2 ? QColor(Qt::blue) : QColor(Qt::red));
    }
}

} // namespace

DayBaseWindow::DayBaseWindow(cUFEBC& u, int errors, QWidget* parent)
    : kit::Window("База УФЭБС", parent), u_(u) {
    moveOnWithEnter();
    tabs_ = tabs();
    // Has to come first: it makes the tabs that the two TypeTabsQt calls work on, and sets debug_,
    // which is used below.
    fill();
    // The type names on the controls take their descriptions; each type's tab shows the day's
    // count of the type, or is hidden when the day holds none.
    TypeTabsQt::names(u_, this);
    TypeTabsQt::apply(u_, this);
    if (errors) {
        // The tab is looked up by its title, so this text and the one in fill() must stay the
        // same.
        for (int i = 0; i < tabs_->count(); ++i)
            if (fromQs(tabs_->tabText(i)) == "Отладка")
                tabs_->setCurrentIndex(i);
        // Page 1 is "Ошибки", the second entry of the log table in fill(); a change of that order
        // has to be followed here.
        debug_->setCurrentIndex(1);
    }
    endRows();
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(1000, 560);
}

// Builds one list inside `f` and returns the table, so that the caller can attach its handlers.
// The values arrive as finished text. A row shorter than the headings leaves its last cells
// without an item, and values beyond the headings are dropped.
QTableWidget* DayBaseWindow::table(kit::Form& f, const std::vector<const char*>& heads,
                                   const std::vector<Row>& rows) {
    auto* t =
        new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(heads.size()), f.host());
    QStringList h;
    // A two-level heading ("EDRef|EDNo") shows its group over its column.
    for (const char* s : heads)
        h << qs(s).replace(QLatin1Char('|'), QLatin1Char('\n'));
    t->setHorizontalHeaderLabels(h);
    // With editing off, a double click opens the row instead of starting to edit the cell.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows, one at a time: the handlers work with a row number and take no notice of the
    // column.
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(heads.size()) &&
                        c < static_cast<int>(rows[static_cast<std::size_t>(r)].size());
             ++c)
            t->setItem(r, c,
                       new QTableWidgetItem(
                           qs(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
    t->resizeColumnsToContents();
    // Makes the first row current, so the keys and popups that ask for currentRow() have a row
    // from the start. In an empty table currentRow() stays -1, and they must cope with that.
    if (t->rowCount() > 0)
        t->selectRow(0);
    f.add(t);
    return t;
}

void DayBaseWindow::fill() {
    // Held until the last tab is built, so that rows and keys come from one state of the day. The
    // mutex is recursive, so code called from here may lock it again on the same thread. The
    // handlers connected below run after it is released and are not covered by it.
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    // "Список ED": the day's types, their counts and whether they were skipped.
    {
        std::vector<Row> rows;
        // A null list is no error: the tab is still made, with its headings and no rows. The other
        // day lists below are treated the same way.
        if (u_.PQLISTED)
            for (const tqListED& l : *u_.PQLISTED)
                rows.push_back({l.SZED.str(), std::to_string(l.COUNT),
                                l.ISSKIPPED ? "пропущен" : "", l.SZDESC.str()});
        table(tab("Список ED"), {"Тип", "Кол-во", "Пропущен", "Описание"}, rows);
    }
    // Payments ("ED10*") and ED11x ("ED11*").
    auto payments = [&](const char* title, Queue<tqED1__>* q, bool eleven) {
        // Both vectors grow by one entry per payment, so a row's number is also the index of its
        // key.
        std::vector<Row> rows;
        std::vector<gEDRef> keys;
        if (q)
            for (const tqED1__& p : *q) {
                rows.push_back({"ED" + std::to_string(p.ED_TYPE), std::to_string(p.EDNO),
                                dateText(p.EDDATE), p.EDAUTHOR.str(), wholeOrBlank(p.ACCDOCNO),
                                dateText(p.ACCDOCDATE), p.SUM.text(), p.MCI_SZSTATUS.str(),
                                std::string(p.PAYEEPERSONALACC.view()),
                                std::string(p.PAYEENAME.view()), std::string(p.PAYERNAME.view()),
                                std::string(p.PURPOSE.view()), wholeOrBlank(p.GFILEPOS.ID),
                                wholeOrBlank(p.GFILEPOS.POS1), wholeOrBlank(p.GFILEPOS.POS2),
                                std::string(p.GFILEPOS.SZFN.view())});
                // Number, date and author are enough for the views to look the document up again,
                // so no pointer into the day's list is kept.
                gEDRef k;
                k.EDNO = p.EDNO;
                k.EDDATE = p.EDDATE;
                k.EDAUTHOR = p.EDAUTHOR.view();
                keys.push_back(k);
            }
        kit::Form& f = tab(title);
        QTableWidget* t =
            table(f,
                  {"Тип", "EDRef|EDNo", "EDRef|EDDate", "EDRef|EDAuthor", "№", "Дата", "Сумма",
                   "МЦИ", "Счет клиента", "Получатель", "Плательщик", "Назначение", "Файл|ID",
                   "Файл|Pos1", "Файл|Pos2", "Файл|Имя"},
                  rows);
        // The handler carries its own copy of the keys, since the local vector ends with this
        // call. Row r matches keys[r] only while the table stays unsorted. `eleven` selects the
        // view that belongs to the list the row came from.
        onEnter(t, [this, keys, eleven](int r) {
            const gEDRef& k = keys.at(static_cast<std::size_t>(r));
            if (eleven)
                u_.mViewED11x_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
            else
                u_.mViewEPD_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
        });
        return t;
    };
    ed10_ = payments("ED10*", u_.PQED1__.get(), false);
    ed10_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ed10_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
        // The point comes in the viewport's coordinates, so the viewport has to map it to the
        // screen. Separators are not counted in the result: "Поиск в АБС" is 2, though it stands
        // third in the text.
        const int n = kit::popup("Поиск|-|Поиск в АБС\tF4|-|~Выгрузка в Excel", this,
                                 ed10_->viewport()->mapToGlobal(p));
        const int r = ed10_->currentRow();
        if (n == 1) {
            // The picker starts from a fresh key, and the key is dropped afterwards: this entry
            // does not move the table to the payment found.
            gEDRef k;
            EpdPick::mPickEPD(u_, u_.PQED1__.get(), k, 0);
        } else if (n == 2 && r >= 0) {
            findInABS();
        }
    });
    // WidgetShortcut limits F4 to the time when this table has the focus, so the key does nothing
    // here while another tab is in use.
    auto* f4 =
        new QShortcut(QKeySequence(Qt::Key_F4), ed10_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f4, &QShortcut::activated, this, [this] { findInABS(); });
    ed11_ = payments("ED11*", u_.PQED11_.get(), true);
    {
        kit::Form& f = tab("ED2**");
        // This family has no table in the window. The action is looked up at the click, not when
        // the tab is built.
        f.button("Просмотр ED2**", [this] {
            WorkplaceActions::run(workplaceActions().mViewED2xxList, u_, "Просмотр ED2**");
        });
    }
    // Packets.
    {
        std::vector<Row> rows;
        // Whole packet heads are copied, because the handler needs the packet's type besides its
        // reference to choose the view.
        std::vector<gPacket> heads;
        if (u_.PQPEPD)
            for (const gPacket& p : *u_.PQPEPD) {
                rows.push_back({p.ED_TYPE.str(), std::to_string(p.EDNO), dateText(p.EDDATE),
                                p.EDAUTHOR.str(), hms(p.EDCREATIONTIME), p.EDRECEIVER.str(),
                                std::to_string(p.EDQUANTITY), p.SUM.text(), p.SIGVALUE.str(),
                                p.GINITIALPACKETED.EDNO ? std::to_string(p.GINITIALPACKETED.EDNO)
                                                        : std::string(),
                                p.SESSIONID.str(), p.SYSTEMCODE.str() + " " + p.SZSYSTEMCODE.str(),
                                p.XMLNS.str(), p.CTRLCODE.str(), hms(p.CTRLTIME),
                                p.ANNOTATION.str(), p.ERRORDIAGNOSTIC.str(),
                                p.GFILEPOS.SZFN.str()});
                heads.push_back(p);
            }
        QTableWidget* t =
            table(tab("PEPD"),
                  {"ED_Type", "EDNo", "EDDate", "EDAuthor", "CreatTime", "EDReceiver", "EDQuantity",
                   "Sum", "SigValue", "InitialPacketED", "SessionID", "SystemCode", "XMLNS",
                   "Ответ МЦИ|CtrlCode", "Ответ МЦИ|CtrlTime", "Ответ МЦИ|Annotation",
                   "Ответ МЦИ|ErrorDiagnostic", "Файл"},
                  rows);
        onEnter(t, [this, heads](int r) {
            const gPacket& p = heads.at(static_cast<std::size_t>(r));
            // A cash packet has no view.
            if (p.ED_TYPE.view() == "PacketCash")
                return;
            PacketViews::viewByRef(u_, p.ED_TYPE.view(), p.EDAUTHOR.view(), p.EDDATE, p.EDNO);
        });
    }
    // The messages of the other families: a sub-tab per type with the day's count and name.
    static const std::pair<const char*, std::vector<int>> kFamilies[] = {
        {"ED3**", {318, 319, 330, 333, 373, 374}},
        {"ED4**", {408, 421, 422, 431, 432, 462, 463, 464, 465, 499}},
        {"ED5**", {501, 503, 508, 510, 511, 512, 530, 540, 541, 542, 573, 574, 599}},
        {"ED7**", {799}},
        {"ED9**", {999}}};
    // Each family becomes a tab and each number a sub-tab. The type and its records are both found
    // by the name made from the number, for example 318 gives "ED318", so registry and day lists
    // must know the type under that name.
    for (const auto& [family, numbers] : kFamilies) {
        kit::Form& f = tab(family);
        QTabWidget* sub = f.tabs();
        for (const int n : numbers) {
            const std::string name = "ED" + std::to_string(n);
            const EdType* t = edRegistry().find(name);
            EdDayList* l = u_.PQ(name);
            std::vector<Row> rows;
            const std::size_t count = l ? l->records() : 0;
            // Positions in a day list start at 1. Without a registry entry the fields of a record
            // can't be read, so no rows are made, while the count still comes from the list.
            for (std::size_t i = 1; t && i <= count; ++i)
                if (const void* rec = l->at(i))
                    rows.push_back({std::to_string(edNo(*t, rec)), dateText(edDate(*t, rec)),
                                    std::string(edAuthor(*t, rec)),
                                    wholeOrBlank(edFileId(*t, rec))});
            // "Кол-во", the count and the type's name: the type tabs fill the count from the
            // day's type list and show the tab only for a type the day holds.
            kit::Form& s = f.tab(std::to_string(n));
            auto* line = new QWidget(s.host());
            auto* h = new QHBoxLayout(line);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(new QLabel(qs("Кол-во:"), line));
            h->addWidget(new QLabel(qs(std::to_string(count)), line));
            h->addWidget(new QLabel(qs(name), line));
            h->addStretch(1);
            s.add(line);
            QTableWidget* tw = table(s, {"EDNo", "EDDate", "EDAuthor", "ID_File"}, rows);
            // The sub-tab just added is the last one, hence count() - 1. An empty type is only
            // hidden; its page and table exist all the same.
            sub->setTabVisible(sub->count() - 1, count > 0);
            onEnter(tw, [this, name](int r) {
                // The table counts from 0 and the day list from 1.
                viewOfType(name, static_cast<std::size_t>(r) + 1);
            });
        }
    }
    // Envelopes.
    {
        std::vector<Row> rows;
        if (u_.PQENVELOPE)
            for (const gEnvelope& e : *u_.PQENVELOPE) {
                const gEnvelopeHeader& h = e.GHEADER;
                rows.push_back({e.SZFN.str(), dateText(h.LDATE), hms(h.LTIME), h.GMESSAGEINFO.SZTO.str(),
                                h.GMESSAGEINFO.SZFROM.str(), h.GMESSAGEINFO.MESSAGETYPE.str(),
                                h.GMESSAGEINFO.SZMESSAGETYPE.str(), h.GDOCINFO.DOCTYPE.str(),
                                h.GACKNOWLEDGEMENTINFO.ACKNOWLEDGEMENTTYPE.str() + " " +
                                    h.GACKNOWLEDGEMENTINFO.SZACKNOWLEDGEMENTTYPE.str(),
                                h.GACKNOWLEDGEMENTINFO.RESULTCODE.str(),
                                h.GACKNOWLEDGEMENTINFO.RESULTTEXT.str()});
            }
        QTableWidget* t = table(tab("Envelope"),
                                {"Имя файла", "Дата", "Время", "Кому", "От", "Код", "Текст",
                                 "Тип эл.сообщения", "Квитанция", "Код", "Ответ"},
                                rows);
        onEnter(t, [this](int r) {
            gEnvelope g;
            {
                // The lock covers only the copying, and the view then works on `g` without it. The
                // day's list is asked again at this moment, so a position that no longer has an
                // envelope ends the handler without a view.
                std::lock_guard<std::recursive_mutex> lock(u_.ownerLock());
                const gEnvelope* e =
                    u_.PQENVELOPE ? u_.PQENVELOPE->get(static_cast<std::size_t>(r) + 1) : nullptr;
                if (!e)
                    return;
                g = *e;
            }
            EnvelopeReader::mViewEnvelope(u_, g, 0);
        });
    }
    // The day's files.
    {
        std::vector<Row> rows;
        std::vector<std::vector<int32_t>> styles;
        // Row r of the table and filePaths_[r] mean the same file. Both are filled in the one loop
        // below, so an entry must never be added to one without the other.
        filePaths_.clear();
        if (u_.PQFILES)
            for (const tqDayFile& f : *u_.PQFILES) {
                // Seven styles stand against eight columns: "ID" to "Files" can be coloured, "Sec"
                // keeps the usual colour.
                styles.push_back({f.LSTYLE01, f.LSTYLE02, f.LSTYLE03, f.LSTYLE04, f.LSTYLE05,
                                  f.LSTYLE06, f.LSTYLE07});
                rows.push_back({std::to_string(f.ID), f.SZFN.str(), f.SZDESC.str(), dateText(f.DATE),
                                hms(f.TIME), std::to_string(f.SIZE), f.SZFILE.str(),
                                std::to_string(f.SECS)});
                filePaths_.push_back(f.SZFILE.str());
            }
        files_ = table(tab("Файлы"),
                       {"ID", "Файл", "Описание", "Date", "Time", "Size", "Files", "Sec"}, rows);
        // The colours come after table(), because the items they are set on are created there.
        for (int r = 0; r < static_cast<int>(styles.size()); ++r)
            styleRow(files_, r, styles[static_cast<std::size_t>(r)]);
        // The row passed in is ignored, as fileEntry() reads the current row itself.
        onEnter(files_, [this](int) { fileEntry(1); });
        files_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(files_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
            const int r = files_->currentRow();
            // The path only completes the popup's caption; without a current row the brackets stay
            // empty.
            const std::string name = r >= 0 && static_cast<std::size_t>(r) < filePaths_.size()
                                         ? filePaths_[static_cast<std::size_t>(r)]
                                         : std::string();
            const int n = kit::popup(
                "Просмотр XML|Просмотр TXT|-|Test ID_File|-||Загрузить в АБС (" + name + ")\tF9",
                this, files_->viewport()->mapToGlobal(p));
            // The number goes on unchanged, so the order of the popup's entries and the cases in
            // fileEntry() must be changed together. A result below 1 does nothing.
            if (n >= 1)
                fileEntry(n);
        });
        // Like F4 above, F9 and F5 work only while this table has the focus. F9 repeats a popup
        // entry; F5 sends 5, which the popup does not offer.
        auto* f9 =
            new QShortcut(QKeySequence(Qt::Key_F9), files_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(f9, &QShortcut::activated, this, [this] { fileEntry(4); });
        auto* f5 =
            new QShortcut(QKeySequence(Qt::Key_F5), files_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(f5, &QShortcut::activated, this, [this] { fileEntry(5); });
    }
    // "Отладка": the trace and error lists of the day and of the XML reader.
    {
        kit::Form& d = tab("Отладка");
        debug_ = d.tabs();
        using L = cUFEBC::LogList;
        const std::pair<const char*, L> logs[] = {{"Лог", L::Trace},
                                                  {"Ошибки", L::Errors},
                                                  {"XML Лог", L::XmlTrace},
                                                  {"XML Ошибки", L::XmlErrors}};
        for (const auto& [title, which] : logs) {
            std::vector<Row> rows;
            // A copy: a worker may be adding lines meanwhile.
            for (const tqUfebsLog& l : u_.logLines(which))
                rows.push_back({dateText(l.DATE), hms(l.TIME), std::to_string(l.ERROR), l.SZDESC.str()});
            table(d.tab(title), {"Date", "Time", "Error", "Desc"}, rows);
        }
    }
    // "Все документы": the day registry.
    {
        std::vector<Row> rows;
        std::vector<gEDRef> keys;
        // Rows and keys both follow ordered(), so the handler's index belongs to that sequence and
        // must not be used as a position in PQED itself.
        if (u_.PQED)
            for (const tqEDDay* e : u_.PQED->ordered()) {
                rows.push_back({std::to_string(e->EDNO), dateText(e->EDDATE), e->EDAUTHOR.str(),
                                e->SZTYPE.str(), e->FCOPY ? "1" : "", e->GFILEPOS.SZFN.str()});
                gEDRef k;
                k.EDNO = e->EDNO;
                k.EDDATE = e->EDDATE;
                k.EDAUTHOR = e->EDAUTHOR.view();
                keys.push_back(k);
            }
        QTableWidget* t = table(tab("Все документы"),
                                {"EDNo", "EDDate", "EDAuthor", "Тип", "Копия", "Файл"}, rows);
        onEnter(t, [this, keys](int r) {
            const gEDRef& k = keys.at(static_cast<std::size_t>(r));
            u_.mViewED_ByRef(k.EDAUTHOR.view(), k.EDDATE, k.EDNO);
        });
    }
    // "Парсер": the day's parsed tags, filled when the tab is first shown (a day holds many).
    {
        kit::Form& f = tab("Парсер");
        // Starts without rows; fillParser() sets their number later.
        parser_ = table(f, {"Поле", "Префикс", "Значение"}, {});
        QFont bold = parser_->font();
        bold.setBold(true);
        parser_->setFont(bold);
        // "Парсер" is the last tab at this moment and its index is remembered by the handler. A
        // tab inserted before it later would make the handler react to the wrong page.
        const int at = tabs_->count() - 1;
        connect(tabs_, &QTabWidget::currentChanged, this, [this, at](int i) {
            if (i == at)
                fillParser();
        });
    }
}

void DayBaseWindow::fillParser() {
    // The table is filled once in the window's life; coming back to the tab keeps the rows already
    // there.
    if (parserFilled_)
        return;
    parserFilled_ = true;
    std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
    const tqXML* q = u_.PQXML.get();
    // A day without parsed tags gives zero rows, and the loop below does not run.
    const std::size_t n = q ? q->records() : 0;
    // The rows must exist before setItem() can place anything in them.
    parser_->setRowCount(static_cast<int>(n));
    for (std::size_t i = 1; i <= n; ++i) {
        const int r = static_cast<int>(i) - 1;
        // Each level below the first moves the name two spaces to the right: level 1 has none,
        // level 3 has four. A level of 0 counts as 1, so the number of spaces can't become
        // negative.
        const int level = q->level(i);
        parser_->setItem(
            r, 0,
            new QTableWidgetItem(
                qs(std::string(static_cast<std::size_t>(level > 0 ? level - 1 : 0) * 2, ' ') +
                   std::string(q->name(i)))));
        parser_->setItem(r, 1, new QTableWidgetItem(qs(q->prefix(i))));
        parser_->setItem(r, 2, new QTableWidgetItem(qs(q->data(i))));
    }
    parser_->resizeColumnsToContents();
}

// Serves both F4 and the popup. The key is copied under the lock and the search is called after
// its release, so the lock taken here is not held while the core system answers. Without a current
// row, or when the list has no payment there, nothing happens.
void DayBaseWindow::findInABS() {
    const int r = ed10_->currentRow();
    gEDRef k;
    {
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        const tqED1__* e =
            u_.PQED1__ ? u_.PQED1__->get(static_cast<std::size_t>(r) + 1) : nullptr;
        if (r < 0 || !e)
            return;
        k.EDAUTHOR = e->EDAUTHOR.view();
        k.EDNO = e->EDNO;
        k.EDDATE = e->EDDATE;
    }
    WorkplaceServices::mABS_FindED(u_, k.EDAUTHOR.view(), k.EDNO, k.EDDATE);
}

// `pos` counts from 1. An unknown type name, a missing list or an empty position ends the call
// without a view.
void DayBaseWindow::viewOfType(const std::string& name, std::size_t pos) {
    const EdType* t = edRegistry().find(name);
    EdDayList* l = u_.PQ(name);
    void* rec = l ? l->at(pos) : nullptr;
    if (!t || !rec)
        return;
    // EdRecord takes a shared pointer, so the raw one is wrapped with a deleter that does nothing.
    // A deleter that really freed the record would destroy it at the end of this call while the
    // list still holds it.
    EdAny a;
    a.type = t;
    // The view reads the day's record in place; the list keeps it.
    a.rec = EdRecord(std::shared_ptr<void>(rec, [](void*) {}));
    edRegistry().view(u_, a, 0);
}

// Every entry needs a current row with a path, whichever way it was called; otherwise the call
// ends at once. This includes entry 3, though it does not use the path.
void DayBaseWindow::fileEntry(int n) {
    const int r = files_->currentRow();
    if (r < 0 || static_cast<std::size_t>(r) >= filePaths_.size())
        return;
    const std::string& file = filePaths_[static_cast<std::size_t>(r)];
    switch (n) {
    case 1:
    case 5: {
        // The XML logs then hold what this parse said, not what the day's load said before.
        TransportFiles(u_).mViewFileTags(file);
        break;
    }
    case 2: {
        tcIO io;
        io.mViewTxtFile(file, 0);
        break;
    }
    case 3: {
        // Every message of the day's lists carries the number of its file.
        std::lock_guard<std::recursive_mutex> g(u_.ownerLock());
        // Goes through both payment lists and shows one message for each document whose file
        // number is 0. When all of them have a number, nothing appears.
        for (Queue<tqED1__>* q : {u_.PQED1__.get(), u_.PQED11_.get()})
            if (q)
                for (const tqED1__& p : *q)
                    if (p.GFILEPOS.ID == 0)
                        message("", "У документа дня не задан файл, из которого он загружен.||Подробности: "
                                    "p_ID_File = 0");
        break;
    }
    case 4:
        WorkplaceTools::mMakeXML2ABSCmd(u_, file, 0, u_.LDATE);
        break;
    default:
        break;
    }
}

} // namespace tq
