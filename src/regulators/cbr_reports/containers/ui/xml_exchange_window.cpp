/*
 * Runs the desk where reports in XML are sent, incoming and archived files are viewed, and the
 * paths and keys are set. The lists show the queues of the cXmlExchange object directly, while the
 * entries hold typed text that reaches it through take(). Actions that depend on the entries
 * therefore call take() first. mFill() is the desk's own step, and refill() then brings the lists
 * and tab captions up to date. The key entries go further than the desk, into the fields of the
 * exchange object.
 */
#include "regulators/cbr_reports/containers/ui/xml_exchange_window.h"

#include "common/xml.h"
#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/ui/kit.h"
#include "platform/ui/qt_date.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tq::modules::cbr_reports {

namespace {

// A path entry with its picker button on one row.
QLineEdit* pathRow(kit::Form& f, QWidget* host, std::string_view prompt, std::string_view value,
                   std::string_view title, bool folder) {
    auto* row = new QWidget(host);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs(prompt), row));
    auto* edit = new QLineEdit(qs(value), row);
    h->addWidget(edit, 1);
    auto* pick = new QPushButton(qs("..."), row);
    h->addWidget(pick);
    const QString caption = qs(title);
    // The picker changes the entry alone; the desk learns the new path at the next take(). The row
    // is the connection's context object, so the handler goes away with the row and its captured
    // pointers.
    QObject::connect(pick, &QPushButton::clicked, row, [edit, caption, folder, row] {
        const QString chosen = folder ? QFileDialog::getExistingDirectory(row, caption)
                                      : QFileDialog::getOpenFileName(row, caption);
        // A cancelled dialog returns an empty string, and the old path stays.
        if (chosen.isEmpty())
            return;
        // The program's own form of the chosen path; a folder ends with its separator.
        std::string path = fs::fromPosix(chosen.toStdString());
        // The separator follows the form of the path: "/data/out" begins with a slash and becomes
        // "/data/out/", while "C:\out" becomes "C:\out\". A path that already ends in either
        // separator is left alone.
        if (folder && !path.empty() && path.back() != '\\' && path.back() != '/')
            path += path.front() == '/' ? '/' : '\\';
        edit->setText(qs(path));
    });
    f.add(row);
    return edit;
}

} // namespace

XmlExchangeWindow::XmlExchangeWindow(cXmlExchange& x, QWidget* parent)
    : kit::Window("Очеты ЦБ в XML (ИмяЗадачи=\"МПСО\")", parent), x_(x) {
    kit::Form& reports = tab("Отчеты");
    date_ = new QDateEdit(qDate(x_.REPORTDATE), this);
    reports.add(date_);
    reports.add(new QLabel(qs(x_.SZWEEKDAY.view()), this), true);
    mask_ = new QLineEdit(qs(x_.SZMASK.view()), this);
    reports.text("Маска файлов:");
    reports.add(mask_, true);
    reports_ = &reports.tree(x_.QREPORTS, "LLEVEL")
                    .column("SZFN", "Файл", "@s60", 160)
                    .column("DATE", "дата", "@d06.", 60)
                    .column("TIME", "время", "@t04", 50)
                    .column("SIZE", "размер", "@n13", 60)
                    .column("SZFULLFN", "Полный путь", "@s255", 240);
    // Row numbers start at 1, so 0 from current() means that no row is selected and nothing is
    // sent. The lists are refreshed in either case.
    auto send = [this] {
        if (const std::size_t at = reports_->current())
            x_.mSendReport(at);
        refill();
    };
    reports_->onChoose([send](std::size_t) { send(); });
    reports_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        reports_, &QWidget::customContextMenuRequested, this, [this, send](const QPoint& at) {
            // popup() gives the number of the chosen entry counted from 1, in the order of the
            // text: 1 sends, 2 views. Changing the text means changing the tests below.
            const int n =
                kit::popup("Отправить Отчет|Просмотр xml", this, reports_->mapToGlobal(at));
            // The row may be null when nothing is selected, hence the test of r. Viewing is
            // limited to rows of level 2; sending has no such test here and leaves the choice to
            // mSendReport().
            const tqXmlReportRow* r = x_.QREPORTS.get(reports_->current());
            if (n == 1)
                send();
            else if (n == 2 && r && r->LLEVEL == 2)
                viewXml(r->SZFULLFN.view());
        });

    auto fileList = [this](std::string_view title, Queue<tqFiles>& q) {
        kit::Form& t = tab(title);
        return &t.list(q)
                    .column("NAME", "Файл", "@s60", 160)
                    .column("DATE", "дата", "@d06.", 60)
                    .column("TIME", "время", "@t04", 50)
                    .column("SIZE", "размер", "@n13", 60)
                    .column("SZFULLNAME", "Полный путь", "@s255", 240);
    };
    // The order of these calls fixes the tab numbers: the reports are tab 0, these three are 1, 2
    // and 3, and refill() sets captions by those numbers.
    to_ = fileList("В ТУ", x_.QTO);
    from_ = fileList("Из ТУ", x_.QFROM);
    arh_ = fileList("Архив", x_.QARH);
    for (auto [list, q] : {std::pair{to_, &x_.QTO}, std::pair{arh_, &x_.QARH}}) {
        // Plain copies of the pair's members, because structured bindings cannot be captured by a
        // lambda before C++20. The handlers run long after the loop, so they capture these
        // pointers by value.
        kit::ListView* l = list;
        Queue<tqFiles>* rows = q;
        auto view = [this, l, rows] {
            if (const tqFiles* r = rows->get(l->current()))
                viewXml(r->SZFULLNAME.view());
        };
        l->onChoose([view](std::size_t) { view(); });
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(l, &QWidget::customContextMenuRequested, this,
                         [this, l, view](const QPoint& at) {
                             if (kit::popup("Просмотр xml", this, l->mapToGlobal(at)) == 1)
                                 view();
                         });
    }
    // Incoming files open through mView() of the desk, unlike the other two lists, where choosing
    // a row shows the raw XML; here that is the second menu entry.
    from_->onChoose([this](std::size_t at) { x_.mView(at); });
    from_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(from_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int n =
            kit::popup("Просмотр|Просмотр xml|Перенести в Архив", this, from_->mapToGlobal(at));
        const std::size_t row = from_->current();
        if (n == 1)
            x_.mView(row);
        else if (const tqFiles* r = x_.QFROM.get(row); n == 2 && r)
            viewXml(r->SZFULLNAME.view());
        else if (n == 3) {
            x_.mMoveToArchive(row);
            refill();
        }
    });

    kit::Form& settings = tab("Установки");
    toTU_ = pathRow(settings, this, "в ТУ", x_.SZPATHTOTU.view(), "Выберите путь \"В ТУ\"", true);
    fromTU_ =
        pathRow(settings, this, "из ТУ", x_.SZPATHFROMTU.view(), "Выберите путь \"Из ТУ\"", true);
    arhPath_ =
        pathRow(settings, this, "Путь к архиву", x_.SZPATHARH.view(), "Выберите путь архива", true);
    reportPath_ = pathRow(settings, this, "Путь к отчетам", x_.SZPATHREPORT.view(),
                          "Выберите путь отчетов (для отправки)", true);
    svk_ = pathRow(settings, this, "Запуск транспорта", x_.SZRUNSVK.view(),
                   "Запуск SVK транспорта (для отправки)", false);
    tpsod_ = new QCheckBox(qs("Если AstraSVK, то добавлять к имени TK tpsod@"), this);
    tpsod_->setChecked(x_.FADDTPSOD == 1);
    settings.add(tpsod_);
    // The Bank of Russia keys of the exchange object itself: edits change its fields.
    cEXD& exd = x_.exd();
    // Both rows start from SZBASEDIR, and take() reads the first of them back.
    keyPath_ = keyRow(settings, "Путь к ключам ЖД", exd.SZBASEDIR.view());
    diskPath_ = keyRow(settings, "Путь к дискете", exd.SZBASEDIR.view());
    signKey_ = keyRow(settings, "Подписывать ключом", exd.SZVERBASIGN.view(), &signAlias_);
    codeKey_ = keyRow(settings, "Шифровать ключом", exd.SZVERBACODE.view(), &codeAlias_);
    codeFor_ = keyRow(settings, "Шифровать для", exd.SZVERBACODEFOR.view(), &codeForAlias_);
    // Both paths show the one folder.
    QObject::connect(keyPath_, &QLineEdit::textEdited, diskPath_, &QLineEdit::setText);
    // textEdited is sent for typing and not for setText(), so the two connections copy each
    // other's text without calling each other in a loop.
    QObject::connect(diskPath_, &QLineEdit::textEdited, keyPath_, &QLineEdit::setText);
    // Needs the three description labels, so it comes after the key rows that create them.
    showKeyDescriptions();
    // take() goes first, otherwise mSave() would work with the values from before the latest
    // typing.
    settings.button("Сохранить", [this] {
        take();
        x_.mSave();
    });

    // The button has nothing to do: greyed, its tip says so.
    button(
        "Test", [] {}, "Проверка в этом окне не предусмотрена")
        ->setEnabled(false);
    button("Обновить", [this] {
        take();
        x_.mFill();
        refill();
    });
    button("Запуск SVK", [this] {
        take();
        x_.mRunSvk();
    });
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    refill();
}

// The description label is made just for callers that pass a place for its pointer; the two folder
// rows pass none.
QLineEdit* XmlExchangeWindow::keyRow(kit::Form& f, std::string_view prompt, std::string_view value,
                                     QLabel** description) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(qs(prompt), row));
    auto* edit = new QLineEdit(qs(value), row);
    edit->setObjectName(qs(std::string("key:") + std::string(prompt)));
    h->addWidget(edit, 1);
    if (description) {
        // A key number is shown whole.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('0'))) +
                              12);
        *description = new QLabel(row);
        (*description)->setObjectName(qs(std::string("alias:") + std::string(prompt)));
        h->addWidget(*description, 1);
    }
    // Leaving a key entry applies it at once, without "Сохранить". take() copies the whole window,
    // so a date, mask or path typed earlier goes into the desk too.
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this] {
        take();
        showKeyDescriptions();
    });
    f.add(row);
    return edit;
}

// Reads the keys from the exchange object, not from the entries, so typed text must pass through
// take() before this call.
void XmlExchangeWindow::showKeyDescriptions() {
    cEXD& exd = x_.exd();
    signAlias_->setText(qs(x_.keyDescription(exd.SZVERBASIGN.view())));
    codeAlias_->setText(qs(x_.keyDescription(exd.SZVERBACODE.view())));
    codeForAlias_->setText(qs(x_.keyDescription(exd.SZVERBACODEFOR.view())));
}

// The values typed into the window, into the desk and the exchange object's key fields.
void XmlExchangeWindow::take() {
    x_.REPORTDATE = fromQDate(date_->date());
    x_.SZMASK = fromQs(mask_->text());
    x_.SZPATHTOTU = fromQs(toTU_->text());
    x_.SZPATHFROMTU = fromQs(fromTU_->text());
    x_.SZPATHARH = fromQs(arhPath_->text());
    x_.SZPATHREPORT = fromQs(reportPath_->text());
    x_.SZRUNSVK = fromQs(svk_->text());
    x_.FADDTPSOD = tpsod_->isChecked() ? 1 : 0;
    // The disk path is not read: typing in it has already been copied into keyPath_.
    if (keyPath_) {
        cEXD& exd = x_.exd();
        exd.SZBASEDIR = fromQs(keyPath_->text());
        exd.SZVERBASIGN = fromQs(signKey_->text());
        exd.SZVERBACODE = fromQs(codeKey_->text());
        exd.SZVERBACODEFOR = fromQs(codeFor_->text());
    }
}

void XmlExchangeWindow::changeEvent(QEvent* e) {
    kit::Window::changeEvent(e);
    // The event comes both when the window gains and when it loses activation; isActiveWindow()
    // lets the first through. take() is not called, so values typed but not yet taken have no
    // effect on this mFill(). The test of reports_ keeps out events that come before the lists are
    // built.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && reports_) {
        x_.mFill();
        refill();
    }
}

// Shows what the queues hold now and does not call mFill() itself, so callers that want the queues
// filled again do that first.
void XmlExchangeWindow::refill() {
    reports_->refresh();
    to_->refresh();
    from_->refresh();
    arh_->refresh();
    // The window's one set of tabs (tabs() would add another every time).
    if (QTabWidget* t = tabs_) {
        t->setTabText(1, qs(x_.caption(1)));
        t->setTabText(2, qs(x_.caption(2)));
        t->setTabText(3, qs(x_.caption(3)));
    }
}

void XmlExchangeWindow::viewXml(std::string_view path) {
    cXML xml;
    xml.mViewXMLFile(path);
}

} // namespace tq::modules::cbr_reports
