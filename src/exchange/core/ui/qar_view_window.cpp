/*
 * Shows one archive entry on a set of tabs that depends on what the entry holds. The constructor
 * copies the content, then adds the field dump, the text or the archive listing, and one tab for
 * each handler list that is present. Choosing a list row goes through a typed lookup to a viewer
 * here or, by way of action, to the modules. Printing takes the copied content, asks for the
 * options and lays the text out in pages itself. Lists are bound by reference and not copied, so
 * they must stay alive and in place while the window is open.
 */
#include "exchange/core/ui/qar_view_window.h"
#include "exchange/core/ui/print_setup_window.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_intake_rows.h"
#include "exchange/core/exd_module.h"
#include "platform/picture.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/report_render.h"

#include <QPrinter>
#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tq {

namespace {

QPlainTextEdit* textBox(QWidget* parent, const std::string& text) {
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    t->setFont(courier);
    t->setPlainText(qs(text));
    return t;
}

// The casts matter: where char is signed, the byte 0xEA reads as a negative number and would never
// equal 0xEA. A text shorter than two bytes is not an archive.
bool isArj(std::string_view s) {
    return s.size() >= 2 && (unsigned char)s[0] == 0x60 && (unsigned char)s[1] == 0xEA;
}

// A handler's list as the kit's views read it; null when its rows declare no layout.
const ExdList* shown(const ExdList* l) {
    return l && l->desc() ? l : nullptr;
}

// The lambdas keep a reference to the list and ask it for its count and records on demand, so the
// list must outlive the view bound to it.
kit::QueueAccess accessOf(const ExdList& l) {
    kit::QueueAccess a;
    a.desc = l.desc();
    a.count = [&l] { return l.records(); };
    a.at = [&l](std::size_t pos) { return l.record(pos); };
    return a;
}

kit::ListView& listOf(kit::Form& f, const ExdList& l) {
    auto* v = new kit::ListView(f.host());
    v->model()->bind(accessOf(l));
    f.add(v);
    return *v;
}

kit::TreeView& treeOf(kit::Form& f, const ExdList& l) {
    auto* v = new kit::TreeView(f.host());
    // The tree takes the depth of a row from its LEVEL field, so a list shown this way must have
    // one.
    v->model()->bind(accessOf(l), "LEVEL");
    f.add(v);
    return *v;
}

// The cast checks the real row type at run time. A null list, a list of other rows and a position
// without a row all give null, so callers need a single test.
template <class Row> const Row* rowAt(const ExdList* l, std::size_t pos) {
    auto* rows = dynamic_cast<const ExdRowList<Row>*>(l);
    return rows ? rows->rows.get(pos) : nullptr;
}

} // namespace

tqArjRow arjRowOf(const tqArjMember& m) {
    // Sizes are unsigned in the archive and signed in the row: 3000000000 becomes 2147483647
    // instead of a negative number.
    auto whole = [](uint32_t v) { return int32_t(std::min<uint32_t>(v, 0x7fffffff)); };
    tqArjRow r;
    r.NAME = m.name;
    r.SIZE = whole(m.size);
    r.DATE = m.date;
    r.TIME = m.time;
    r.METHOD = m.method;
    r.PACKED = whole(m.packed);
    // Packed size as a percentage of the original: 250 of 1000 gives 25. The product is taken in
    // 64 bits because 50000000 * 100 already exceeds 32 bits, and an empty member gives 0 instead
    // of dividing by zero.
    r.RATIO = m.size ? int32_t(uint64_t(m.packed) * 100 / m.size) : 0;
    r.FILETYPE = m.fileType;
    r.SZCRC = m.crc;
    r.OFFSET = whole(m.offset);
    r.SZDESC = m.comment;
    return r;
}

QArViewWindow::QArViewWindow(cEXD& exd, const QAR& entry, QWidget* parent)
    : kit::Window("mView_qAR Запись", parent), exd_(exd), entry_(entry) {
    moveOnWithEnter();
    // The length comes from LSIZE, not from a terminator, so content with zero bytes is copied
    // whole. Without a pointer or a positive size content_ stays empty.
    if (entry.PTR && entry.LSIZE > 0)
        content_.assign(entry.PTR, std::size_t(entry.LSIZE));
    sheet_ = tabs();

    // Every field of the entry with its name, and the name of the entry's type.
    std::string typeName;
    // An unknown type, or no type queue, leaves the name empty, and the dump then shows empty
    // brackets under LTYPE.
    if (exd_.PQTYPE)
        for (const tqFormType& t : *exd_.PQTYPE)
            if (t.ID == entry.LTYPE)
                typeName = t.SZDESC.str();
    std::string fields;
    const RecordDesc& d = descriptor<QAR>();
    // Descriptor positions run from 1 to count inclusive.
    for (int i = 1; i <= int(d.count()); ++i) {
        const FlatField* f = d.at(i);
        if (f->f->kind == Kind::Group)
            continue;
        std::string v = d.get(&entry, i);
        // A value of 500 characters is shown as its first 200 and three dots; one of exactly 200
        // is left whole.
        if (v.size() > 200)
            v = v.substr(0, 200) + "...";
        fields += f->f->label + ": " + v + "\n";
        if (f->f->label == "LTYPE")
            fields += "  (" + typeName + ")\n";
    }
    kit::Form& general = tab("Общее");
    general.add(textBox(general.host(), fields));

    if (!content_.empty() && !isArj(content_)) {
        kit::Form& text = tab("Текст");
        text.text("Размер: " + std::to_string(content_.size()));
        text.add(textBox(text.host(), content_));
        text.button("Печать", [this] { print(); });
        text.text(entry.SZUV.str());
        // The archive's record in the bank's ТБСВК database is the customs module's to make.
        tbsvk_ = text.button("Создать запись об архиве в ТБСВК",
                             [this] { action("Создать запись об архиве в ТБСВК", 0); });
        text.text("(только для MSSQL версии ТБСВК)");
        // The button is built for every entry with a text tab and only hidden where the form type
        // does not declare the trait.
        tbsvk_->setVisible(exd_.modules().formTypeTraits(entry.LTYPE).archiveTbsvkRecord);
    }
    kit::Form& org = tab("Org");
    org.add(textBox(org.host(), entry.SZORIGINBUFF.str()));
    // The signature is tested on content_, but the members are read from the separate ARJPTR
    // buffer, so both must be present. mArjWriter comes last and is called only for such an entry;
    // PCARJ is used only after it succeeds.
    if (isArj(content_) && entry.ARJPTR && entry.ARJSIZE > 0 && exd_.mArjWriter()) {
        std::string arj(entry.ARJPTR, std::size_t(entry.ARJSIZE));
        std::vector<tqArjMember> rows;
        exd_.PCARJ->mListMembers(arj, rows);
        for (const tqArjMember& m : rows)
            members_.add(arjRowOf(m));
        // The list reads members_, which belongs to the window; the local vector is gone when this
        // block ends.
        tab("ARJ")
            .list(members_)
            .column("NAME", "Файл", "", 160)
            .column("METHOD", "mtd", "@n2", 16)
            .column("SIZE", "Размер исходный", "@n12", 50)
            .column("PACKED", "упакованный", "@n12", 50)
            .column("RATIO", "%", "@n4", 20)
            .column("FILETYPE", "Тип", "@n2", 16)
            .column("DATE", "Дата", "@d6.", 44)
            .column("TIME", "Время", "@t4", 30)
            .column("SZCRC", "CRC", "@s10", 40)
            .column("OFFSET", "Смещ.данных", "@n10", 40)
            .column("SZDESC", "Описание", "@s60", 100);
    }
    // The lists the regulator handlers attached to the entry, each on its own tab.
    if (const ExdList* fns = shown(entry.PQFNS)) {
        kit::Form& f = tab("ФНС и др.");
        listOf(f, *fns)
            .column("STR", "Сообщение", "@s60", 120, "LSTYLE01")
            .column("STR1", "Файл", "@s60", 80, "LSTYLE02")
            .column("SZDATE", "Дата/Код", "@s30", 50, "LSTYLE03")
            .column("SZSTR2", "Пояснения", "@s80", 100, "LSTYLE04")
            .column("CODE", "code", "@n6", 24)
            .column("SZFN", "szFN", "@s60", 60)
            .column("SZORIGINMESS", "szOriginMess", "@s60", 60)
            .column("SZORIGINFILE", "szOriginFile", "@s80", 60)
            .column("SZTEMPFILE", "szTempFile", "@s80", 60)
            .column("SZBUFF", "szBuff", "@s80", 80)
            .column("SZFNTR", "szFNTr", "@s60", 60)
            .column("FLAG", "Flag", "@n3", 16)
            .column("SZRESULT", "szResult", "@s80", 80)
            .column("SZOKUD", "szOKUD", "@s30", 40)
            .column("SZRNKO", "szRNKO", "@s12", 30)
            .column("ID_SENT", "ID_Sent", "@n8", 30)
            .column("FOK", "fOK", "@n3", 16)
            .defineStyle(1, {QColor(Qt::darkGreen)})
            .defineStyle(2, {QColor(Qt::blue)})
            .defineStyle(3, {QColor(Qt::red)})
            .onChoose([this](std::size_t pos) { chooseFns(pos); });
    }
    if (const ExdList* forList = shown(entry.PQFOR_LIST)) {
        kit::Form& f = tab("ФОР");
        listOf(f, *forList)
            .column("STR", "Сообщение", "@s60", 120, "LSTYLE01")
            .column("SZFN", "Файл", "@s60", 80, "LSTYLE02")
            .column("SZFN_FULL", "Пояснения", "@s80", 100, "LSTYLE03")
            .column("SZRESULT", "Проверка", "@s80", 100);
    }
    if (const ExdList* p365 = shown(entry.PQFNS_365P_IN)) {
        kit::Form& f = tab("ФНС 365П");
        f.text("AFN: " + entry.SZ365P_AFN.str());
        treeOf(f, *p365)
            .column("STR", "Сообщение", "@s60", 120, "LSTYLE01")
            .column("SZRNKO", "szRNKO", "@s12", 30, "LSTYLE02")
            .column("SZDATE", "Дата", "@s30", 50, "LSTYLE03")
            .column("SZOKUD", "szOKUD", "@s30", 40, "LSTYLE04")
            .column("ID_SENT", "ID_Sent", "@n8", 30)
            .column("SZFN", "Файл", "@s60", 80)
            .column("SZRESULT", "szResult", "@s80", 80)
            .onChoose([this](std::size_t pos) { choose365p(pos); });
    }
    if (const ExdList* gtd = shown(entry.PQFTS_GTD_IN)) {
        kit::Form& f = tab("ФТС 406 ФЗ");
        f.text("ESDT: " + entry.SZGTD_ESDT.str());
        f.text("Архив: размер " + std::to_string(entry.ARJSIZE) + ", дата " +
               formatPicture("@d6.", std::to_string(entry.ARJDATE)) + ", время " +
               formatPicture("@t4", std::to_string(entry.ARJTIME)) + ", файлов " +
               std::to_string(entry.ARJCOUNT));
        treeOf(f, *gtd)
            .column("STR", "Сообщение", "@s60", 120, "LSTYLE01")
            .column("SZRNKO", "szRNKO", "@s12", 30, "LSTYLE02")
            .column("SZDATE", "Дата", "@s30", 50, "LSTYLE03")
            .column("SZOKUD", "szOKUD", "@s30", 40, "LSTYLE04")
            .column("SIZE", "Size", "@n10", 30)
            .column("DDATE", "Date", "@d6.b", 40)
            .column("TTIME", "Time", "@t4b", 30)
            .column("SZFN", "Файл", "@s60", 80)
            .column("SZRESULT", "szResult", "@s80", 80)
            .onChoose([this](std::size_t pos) { chooseCustoms(pos); });
    }
    // The territorial office's notice on the archive, when a handler read one.
    if (entry.PQARJLISTOFFILE) {
        // The notice's fields appear whenever the file list pointer is set, even if that list has
        // no layout and cannot be shown below them.
        const tqTxtUvOnArj& u = entry.GTXT_UVONARJ;
        kit::Form& uv = tab("Уведомление ТУ");
        auto row = [&](std::string_view label, const std::string& value) {
            uv.text(std::string(label) + " " + value);
        };
        row("Дата получения архивного файла уполномоченного банка:",
            formatPicture("@d6.", std::to_string(u.LDATEARJ)));
        row("Время получения архивного файла уполномоченного банка:",
            formatPicture("@t4", std::to_string(u.LTIMEARJ)));
        row("Регистрационный номер уполномоченного банка (порядковый номер филиала):",
            u.SZBANKREG.str());
        row("ARJ Файл:", u.SZFNARJ.str());
        row("Размер:", std::to_string(u.LFILESIZE));
        row("содержит файлов:", std::to_string(u.NREC));
        row("Результат:", u.SZRESULT.str());
        row("Дата направления уведомления:", formatPicture("@d6.", std::to_string(u.LDATEUV)));
        row("Время направления уведомления:", formatPicture("@t4", std::to_string(u.LTIMEUV)));
        row("Обработчик:", u.SZOPER.str());
        row("Телефон:", u.SZPHONES.str());
        if (const ExdList* files = shown(entry.PQARJLISTOFFILE))
            listOf(uv, *files)
                .column("OKUD", "OKUD", "@s30", 50)
                .column("SZFN", "Файл", "@s60", 120);
    }
    button("Закрыть", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 460), kit::dialogUnitsY(this, 300));
}

// A missing tab and a hidden one both give false; if two tabs share a title, the first decides.
bool QArViewWindow::tabShown(std::string_view title) const {
    for (int i = 0; i < sheet_->count(); ++i)
        if (sheet_->tabText(i) == qs(title))
            return sheet_->isTabVisible(i);
    return false;
}

void QArViewWindow::fillTags(std::string_view text, Queue<tqTagRow>& rows) {
    // Old rows go first, so an empty text leaves the queue empty and not with the tags of an
    // earlier call.
    rows.free();
    if (text.empty())
        return;
    cXML xml;
    xml.mInit();
    tqXML q;
    xml.mBuff2XML(q, "Запись", text, "");
    for (std::size_t i = 1; i <= q.records(); ++i) {
        tqTagRow r;
        int level = q[i].level();
        std::string name(q[i].STR());
        if (!q[i].SZPREFIX().empty())
            name = std::string(q[i].SZPREFIX()) + ":" + name;
        // Nesting is shown by leading spaces: level 1 gets none, level 3 gets two. The lower bound
        // of 0 keeps level 0 from turning -1 into a huge length.
        r.SZFIELD = std::string(std::size_t(std::max(0, level - 1)), ' ') + name;
        r.SZVALUE = q[i].value();
        rows.add(r);
    }
    // The queue is released only after the rows have taken their names and values from it.
    xml.mFreeQueue(q);
}

void QArViewWindow::chooseFns(std::size_t pos) {
    const tqFnsRow* r = rowAt<tqFnsRow>(entry_.PQFNS, pos);
    if (!r)
        return;
    // A row that holds binary data is a DER structure (a signature or a certificate).
    if (r->FLAG == 2 && !r->SZBUFF.empty()) {
        // No crypto object and a viewer that reports itself unavailable lead to the same message;
        // any other result of the viewer is passed over silently.
        if (!exd_.PCCRYPTO ||
            exd_.PCCRYPTO->mDERView(r->SZFN.view(), r->SZBUFF.view()) == EXD_NOT_AVAILABLE)
            cEXD::mNotAvailable("Просмотр DER");
        return;
    }
    // Declared before the window so that it is destroyed after it, since the window's list shows
    // these rows.
    Queue<tqTagRow> tags;
    fillTags(r->SZBUFF.view(), tags);
    kit::Window w("Запись РФМ 349", this);
    QTabWidget* pages = w.tabs();
    (void)pages;
    kit::Form& origin = w.tab("XML исходный");
    origin.add(textBox(origin.host(), r->SZORIGINBUFF.str()));
    kit::Form& read = w.tab("XML считанный");
    read.add(textBox(read.host(), r->SZBUFF.str()));
    w.list(tags).column("SZFIELD", "Поле", "@s60", 120).column("SZVALUE", "Значение", "@s120", 200);
    kit::setListStyle(&w, 10);
    w.resize(kit::dialogUnitsX(&w, 400), kit::dialogUnitsY(&w, 280));
    w.run();
}

void QArViewWindow::choose365p(std::size_t pos) {
    const tq365pRow* r = rowAt<tq365pRow>(entry_.PQFNS_365P_IN, pos);
    // Heading rows (level 1 or -1) open nothing.
    if (!r || r->LEVEL == 1 || r->LEVEL == -1)
        return;
    // Only the position is passed on, so the action has to find the row again through the entry in
    // its context.
    action("Просмотр сообщения 365-П", pos);
}

void QArViewWindow::chooseCustoms(std::size_t pos) {
    const tqFtsGtdRow* r = rowAt<tqFtsGtdRow>(entry_.PQFTS_GTD_IN, pos);
    if (!r || r->LEVEL == 1 || r->LEVEL == -1)
        return;
    action("Просмотр сообщения ФТС", pos);
}

// Packs what a module action may need about this entry. Row is a 1-based list position, or 0 for a
// command that concerns the whole entry, as the ТБСВК button does. The context points at this
// window and at entry_, so it is meant for the length of the call.
void QArViewWindow::action(std::string_view name, std::size_t row) {
    ExdActionContext c{exd_};
    c.window = this;
    c.id = entry_.ID_SENT;
    c.formType = entry_.LTYPE;
    c.row = row;
    c.text = content_;
    c.archive = &entry_;
    exd_.modules().runAction(ExdWindow::ArchiveView, name, c);
}

void QArViewWindow::print() {
    std::string printer;
    int32_t copies = 1, preview = 1;
    // A cancelled setup ends here, before the report is built. The printer goes in empty and is
    // filled in by the setup; one copy and preview are the starting choices.
    if (exd_.mPrintSetupWindow("Печать отчета", printer, copies, preview) == 0)
        return;
    report::Report r = textReport();
    printWithChoice(r, printer, copies, preview != 0, this);
}

report::Report QArViewWindow::textReport() const {
    report::Report r;
    r.title = "Печать отчета";
    const report::Font courier{"Courier New", 9};
    // The first page is added before the loop, so empty content still gives one blank page.
    report::Page* page = &r.addPage();
    int y = 600;
    std::size_t pos = 0;
    while (pos < content_.size()) {
        std::size_t end = content_.find('\n', pos);
        std::string line =
            content_.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // Lines may end in CR LF or in LF alone; the CR is dropped so that it is not printed.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Lines start at 600 and step by 170, so a page holds 62: the last is at 10970, and the
        // next, at 11140, starts a new page. The pointer is replaced along with the page, so
        // earlier page addresses are not used again.
        if (y > 11000) {
            page = &r.addPage();
            y = 600;
        }
        page->text(600, y, 7100, 170, line, courier);
        y += 170;
        if (end == std::string::npos)
            break;
        // A line break at the very end adds no empty line, because pos then equals the size and
        // the loop stops. Empty lines inside the text are kept.
        pos = end + 1;
    }
    return r;
}

void QArViewWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_O && (e->modifiers() & Qt::ControlModifier)) {
        // The text is cut to 128000 bytes before it is shown, and the count in the title is that
        // of the cut text.
        std::string text = entry_.SZORIGINBUFF.str().substr(0, 128000);
        message("Исходный текст (" + std::to_string(text.size()) + " байт)", text, Icon::Information);
        e->accept();
        return;
    }
    // Every key but Ctrl+O goes on to the base window, which the usual dialog keys depend on.
    kit::Window::keyPressEvent(e);
}

int qArViewWindow(cEXD& exd, const QAR& entry) {
    // Returns only after the window has closed, so the entry must stay valid until then. The
    // result is always 0 and tells nothing about what was done in the window.
    kit::runModal<QArViewWindow>(exd, entry);
    return 0;
}

} // namespace tq
