/*
 * Edits the settings of a run that sends tax messages without the journal, lists the files for a
 * date and starts the run on a worker. The constructor copies the folders of nb_ and the keys of
 * the exchange object into v_, which the entries edit. take() carries v_ back, and listing,
 * running, making samples and saving all go through it first. Jobs on workers_ work on nb_, so
 * refresh(), setDate(), start() and samples() return at once while one is under way.
 */
#include "regulators/tax_accounts/ui/f311_nobase_window.h"

#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/ui/qt_date.h"
#include "platform/ui_port.h"
#include "regulators/tax_accounts/f311_nobase_windows.h"

#include <QDateEdit>
#include <QLabel>
#include <QPointer>

namespace tq::modules::tax_accounts {

namespace {

// The order must match the indices of nb_.paths, because the constructor's loop uses one i for the
// prompt, the field and the title: index 2 is SZPATH5 here and in the list take() assigns.
constexpr const char* kNoBasePathFields[] = {"SZPATH1", "SZPATH2", "SZPATH5", "SZPATHOUT",
                                             "SZPATHARH"};

} // namespace

F311NoBaseWindow::F311NoBaseWindow(cEXD& exd, QWidget* parent)
    : kit::Window("311П без базы", parent), nb_(exd) {
    opened_ = nb_.open();
    v_.SZPATH1 = nb_.paths[cF311NoBase::Path1];
    v_.SZPATH2 = nb_.paths[cF311NoBase::Path2];
    v_.SZPATH5 = nb_.paths[cF311NoBase::Path5];
    v_.SZPATHOUT = nb_.paths[cF311NoBase::PathOut];
    v_.SZPATHARH = nb_.paths[cF311NoBase::PathArh];
    v_.SZMASK = nb_.mask;
    v_.SZBASEDIRFNS = exd.SZBASEDIRFNS.str();
    v_.SZVERBASIGNFNS = exd.SZVERBASIGNFNS.str();
    v_.SZFNSPATH = exd.SZFNSPATH.str();
    v_.SZFNSCODEBY = exd.SZFNSCODEBY.str();
    v_.SZFNSCODEFOR = exd.SZFNSCODEFOR.str();
    // The exchange object keeps this flag as text. Only an exact "1" ticks the box; an empty or
    // different text gives 0, and take() writes back "1" or "0".
    v_.FCODEASFILE = exd.SZFNSCODEASFILE.str() == "1" ? 1 : 0;

    kit::Form& run = tab("Выполнение");
    date_ = new QDateEdit(qDate(nb_.date), this);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    run.text("Дата");
    run.add(date_, true);
    weekday_ = new QLabel(this);
    run.add(weekday_, true);
    // Connected after the edit has its first date, so setting that date cannot reach setDate()
    // while tree_ is still null.
    QObject::connect(date_, &QDateEdit::dateChanged, this,
                     [this](const QDate& d) { setDate(fromQDate(d)); });
    tree_ = &run.tree(nb_.tree(), "LLEVEL")
                 .column("SZFN", "Файл", "", 130)
                 .column("DATE", "дата", "@d6.", 44)
                 .column("TIME", "время", "@t4", 30)
                 .column("SIZE", "размер", "", 40)
                 .column("SZFULLFN", "Полный путь", "", 200);
    run.button("Обновить", [this] { refresh(); });
    run.button("Запуск", [this] { start(); });

    kit::Form& set = tab("Установки");
    const char* prompts[] = {"Путь к сообщениям вида 1", "Путь к сообщениям вида 2",
                             "Путь к сообщениям вида 5", "Выходной путь", "Путь архива"};
    const char* titles[] = {
        "Выберите путь к сообщениям вида 1", "Выберите путь к сообщениям вида 2",
        "Выберите путь к сообщениям вида 5", "Выберите выходной путь", "Выберите путь архива"};
    for (int i = 0; i < cF311NoBase::PathCount; ++i) {
        set.entry(prompts[i], kit::field(v_, kNoBasePathFields[i]));
        // Everything is captured by value: the titles array and i end with the constructor, while
        // the string literal t points to stays valid.
        set.lookup([this, i, t = titles[i]] { choosePath(i, kNoBasePathFields[i], t); });
    }
    set.entry("Маска файлов:", kit::field(v_, "SZMASK"));
    set.entry("Путь к ключам ЖД", kit::field(v_, "SZBASEDIRFNS"));
    set.entry("Подписывать ключом", kit::field(v_, "SZVERBASIGNFNS"));
    signAlias_ = new QLabel(this);
    set.add(signAlias_, true);
    set.text("Шифрование");
    set.entry("Путь к дискете", kit::field(v_, "SZFNSPATH"));
    set.entry("Шифровать ключом", kit::field(v_, "SZFNSCODEBY"));
    byAlias_ = new QLabel(this);
    set.add(byAlias_, true);
    set.entry("Шифровать для", kit::field(v_, "SZFNSCODEFOR"));
    forAlias_ = new QLabel(this);
    set.add(forAlias_, true);
    set.check("Шифровать как файл", kit::field(v_, "FCODEASFILE"));
    set.button("Сохранить", [this] { save(); });
    set.button(
        "Test", [this] { samples(); },
        "Для теста - создать в папках файлы - пустышки по маске \nдля последующего тестирования");

    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 300));
    // Needs the three alias labels, so it comes after both tabs are built. The first listing is
    // skipped when nb_ did not open, as the caller then deletes the window.
    showAliases();
    if (opened_)
        refresh();
}

F311NoBaseWindow::~F311NoBaseWindow() {
    // A running job holds this and uses nb_, so the wait must end before the members are
    // destroyed.
    workers_.waitAll();
}

QString F311NoBaseWindow::weekdayText() const {
    return weekday_->text();
}

void F311NoBaseWindow::showAliases() {
    signAlias_->setText(qs(nb_.signAlias(v_.SZVERBASIGNFNS.view())));
    byAlias_->setText(qs(nb_.cryptAlias(v_.SZFNSCODEBY.view())));
    forAlias_->setText(qs(nb_.cryptAlias(v_.SZFNSCODEFOR.view())));
}

// Nothing is copied when storeAll() refuses, so nb_ and the exchange object keep their former
// values and the caller gives up. On success the alias labels follow the new keys.
bool F311NoBaseWindow::take() {
    if (!storeAll())
        return false;
    nb_.paths = {v_.SZPATH1.str(), v_.SZPATH2.str(), v_.SZPATH5.str(), v_.SZPATHOUT.str(),
                 v_.SZPATHARH.str()};
    nb_.mask = v_.SZMASK.str();
    // The key settings change the running exchange object only.
    cEXD& exd = nb_.exd();
    exd.SZBASEDIRFNS = v_.SZBASEDIRFNS.str();
    exd.SZVERBASIGNFNS = v_.SZVERBASIGNFNS.str();
    exd.SZFNSPATH = v_.SZFNSPATH.str();
    exd.SZFNSCODEBY = v_.SZFNSCODEBY.str();
    exd.SZFNSCODEFOR = v_.SZFNSCODEFOR.str();
    exd.SZFNSCODEASFILE = v_.FCODEASFILE ? "1" : "0";
    showAliases();
    return true;
}

void F311NoBaseWindow::choosePath(int index, const char* field, const char* title) {
    // Stores what is typed in the other entries first; loadAll() below shows v_ again and would
    // otherwise drop it. The chosen folder goes into v_ only and reaches nb_.paths with the next
    // take().
    if (!storeAll())
        return;
    std::string chosen = ui().pickFolder(title, nb_.paths[index]);
    if (chosen.empty())
        return;
    chosen = fs::withBackslash(chosen);
    kit::field(v_, field).set(chosen);
    loadAll();
}

void F311NoBaseWindow::refresh() {
    if (workers_.busy() || !take())
        return;
    weekday_->setText(qs(nb_.weekday()));
    nb_.refresh();
    tree_->refresh();
}

void F311NoBaseWindow::setDate(int32_t date) {
    if (workers_.busy() || date == nb_.date)
        return;
    nb_.date = date;
    QDate q = qDate(date);
    // Differs only when the call comes from code and not from the date edit. The blocker keeps
    // dateChanged from calling back into this method.
    if (date_->date() != q) {
        QSignalBlocker quiet(date_);
        date_->setDate(q);
    }
    refresh();
}

// The trace of a run, "Обработка": open until the operator closes it; the folders are listed
// again then.
void F311NoBaseWindow::showTrace() {
    auto* w = new kit::Window("Обработка", this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->list(nb_.trace())
        .column("DATE", "Дата", "@d6.", 44)
        .column("TIME", "Время", "@t4", 30)
        .column("LSORT", "Шаг", "", 20)
        .column("SZSTR", "Отчет", "", 300);
    w->button("Выход", [w] { w->closeWith(0); });
    kit::setListStyle(w, 10);
    w->resize(kit::dialogUnitsX(w, 460), kit::dialogUnitsY(w, 260));
    // The window deletes itself on closing, so the pointer is cleared before the folders are
    // listed again.
    QObject::connect(w, &QDialog::finished, this, [this] {
        trace_ = nullptr;
        refresh();
    });
    trace_ = w;
    w->show();
}

void F311NoBaseWindow::start() {
    // Closing the old trace runs its finished handler, which refreshes from nb_; that has to come
    // before the new job takes nb_ over.
    if (trace_)
        trace_->close();
    if (workers_.busy() || !take())
        return;
    workers_.run<int>(
        "311П без базы", [this] { return nb_.run(); },
        [this](int rc) {
            // A result of 1 lists the folders at once. Any other, 0 for example, opens the trace,
            // and the listing waits until that window is closed.
            if (rc != 1)
                showTrace();
            else
                refresh();
        });
}

void F311NoBaseWindow::samples() {
    if (workers_.busy() || !take())
        return;
    // The result is ignored: the folders are listed again whatever samples() returns.
    workers_.run<int>("311П без базы", [this] { return nb_.samples(); },
                      [this](int) { refresh(); });
}

void F311NoBaseWindow::save() {
    if (!take())
        return;
    // Zero means written. After any other result the window stays open and the values already
    // taken remain in force.
    if (nb_.save() != 0)
        message("311П без базы", "Файл настроек не записан", Icon::Error);
}

namespace {

struct NoBaseWindows : F311NoBaseWindows {
    void open(cEXD& exd) override {
        auto* w = new F311NoBaseWindow(exd);
        // A window that did not open is deleted by hand, since WA_DeleteOnClose is set only
        // further down and it is never shown.
        if (!w->opened()) {
            delete w;
            return;
        }
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->open();
    }
};

} // namespace

void bindF311NoBaseWindow() {
    // Static, because bind() gets its address and the object must outlive this call.
    static NoBaseWindows windows;
    F311NoBaseWindows::bind(&windows);
}

} // namespace tq::modules::tax_accounts
