/*
 * Asks for a data source, login name and password and lets the ODBC object connect with them. The
 * constructor builds the controls over list_ and f_, then refresh() fills the list and
 * selectSource() marks the object's current source. connectNow() moves the entries into odbc_,
 * clears its own copy of the password and closes with the outcome. USERS on the object is raised
 * while the window exists.
 */
#include "formats/ui/odbc_login_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include <cstring>

namespace tq {

namespace {

// Clears a secret so that no copy of it stays behind in the buffer.
template <std::size_t N> void wipe(cstring<N>& s) {
    // Writing through a volatile pointer keeps the compiler from dropping stores to a buffer that
    // is not read afterwards.
    volatile char* p = s.data();
    for (std::size_t i = 0; i < N; ++i)
        p[i] = 0;
}

} // namespace

OdbcLoginWindow::OdbcLoginWindow(cODBC& odbc, QWidget* parent)
    : kit::Window("Подключение к Ресурсу", parent), odbc_(odbc) {
    ++odbc_.USERS;
    // A password left from an earlier login is cleared before the window opens; the name is kept
    // and offered again.
    wipe(odbc_.PASS);
    f_.USERNAME = odbc_.USERNAME.view();

    sources_ = drop("Ресурс", {});
    sources_->setToolTip(qs("Выберите ресерс для соединение"));
    sources_->setStatusTip(sources_->toolTip());
    sourceView_ = new kit::ListView;
    sourceView_->bind(list_)
        .column("SOURCE", "Источник", "", 4 * 30)
        .column("DRIVER", "Драйвер", "", 4 * 120);
    // The combo box shares the list view's model, so its row i is record i + 1 of list_;
    // selectSource() and connectNow() rely on this.
    sources_->setModel(sourceView_->model());
    sources_->setView(sourceView_);
    sources_->setModelColumn(0);
    sourceView_->horizontalHeader()->show();
    sourceView_->setMinimumWidth(kit::dialogUnitsX(sourceView_, 4 * 150) + 24);
    auto* again = new QPushButton(qs("Обновить"), host());
    // Without this, Enter in the dialog could press the refresh button.
    again->setAutoDefault(false);
    connect(again, &QPushButton::clicked, this, [this] { refresh(); });
    add(again, true);

    auto* group = new QGroupBox(qs("Пользователь"), host());
    users_ = std::make_unique<kit::Form>(group);
    user_ = users_->entry("Пользователь", kit::field(f_, "USERNAME"));
    user_->setToolTip(qs("Ваше Имя (login id)"));
    user_->setStatusTip(user_->toolTip());
    pass_ = users_->entry("Пароль", kit::field(f_, "PASS"));
    pass_->setEchoMode(QLineEdit::Password);
    pass_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    pass_->setToolTip(qs("Пароль для входа"));
    pass_->setStatusTip(pass_->toolTip());
    add(group);

    connect_ = button(
        "Связь", [this] { connectNow(); }, "Попытка связи");
    cancel_ = button(
        "Отмена", [this] { closeWith(0); }, "Выход без связи");

    refresh();
    setMinimumWidth(kit::dialogUnitsX(this, 200));
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // Installed after the kit's Enter handling, so it sees the key first.
    pass_->installEventFilter(this);
}

OdbcLoginWindow::~OdbcLoginWindow() {
    wipePassword();
    --odbc_.USERS;
}

void OdbcLoginWindow::wipePassword() {
    wipe(f_.PASS);
    if (pass_)
        pass_->clear();
}

void OdbcLoginWindow::refresh() {
    // The list is filled before the view is refreshed, and a source is selected only after both.
    odbc_.mListSources(list_);
    sourceView_->refresh();
    // An object without a source gets the first one of the list.
    if (odbc_.SOURCENAME.empty() && list_.records() > 0)
        odbc_.SOURCENAME = list_[1].SOURCE.view();
    selectSource();
}

void OdbcLoginWindow::selectSource() {
    for (std::size_t i = 1; i <= list_.records(); ++i)
        if (list_[i].SOURCE == odbc_.SOURCENAME.view()) {
            sources_->setCurrentIndex(static_cast<int>(i) - 1);
            return;
        }
    // When the list lacks the object's source nothing is selected, and connectNow() then leaves
    // SOURCENAME alone.
    sources_->setCurrentIndex(-1);
}

void OdbcLoginWindow::connectNow() {
    // storeAll() brings the entries into f_; if it fails, the window stays open and nothing
    // reaches odbc_.
    if (!users_->storeAll())
        return;
    if (int i = sources_->currentIndex(); i >= 0 && static_cast<std::size_t>(i) < list_.records())
        odbc_.SOURCENAME = list_[static_cast<std::size_t>(i) + 1].SOURCE.view();
    odbc_.USERNAME = f_.USERNAME.view();
    odbc_.PASS = f_.PASS.view();
    // The wipe must follow the copy into odbc_ and comes before the connection attempt, which may
    // take a while.
    wipePassword();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int rc = odbc_.mConnect();
    QApplication::restoreOverrideCursor();
    // mConnect() answers 1 for success, while the window answers 0 for it, so the value is turned
    // round.
    closeWith(rc == 1 ? 0 : 1);
}

void OdbcLoginWindow::showEvent(QShowEvent* e) {
    kit::Window::showEvent(e);
    pass_->setFocus();
}

bool OdbcLoginWindow::eventFilter(QObject* obj, QEvent* e) {
    if (obj == pass_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad's Enter counts too, as its keypad modifier is not among those tested.
        // Returning true uses up the key, so the Enter-to-Tab handling does not also move the
        // focus.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            connect_->click();
            return true;
        }
    }
    return kit::Window::eventFilter(obj, e);
}

} // namespace tq
