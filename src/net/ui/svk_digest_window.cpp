/*
 * Works out a Digest answer from the fields of d_, which the entries are bound to. Each action
 * follows one path: d_ is filled from the entries or from a loader, mTest_WWWAuth_Response
 * computes on it, and loadAll() shows the outcome. The message list read by listFile() is separate
 * and does not touch d_.
 */
#include "net/ui/svk_digest_window.h"

#include <QLineEdit>

namespace tq {

SvkDigestWindow::SvkDigestWindow(std::string iniFile, std::string secretsFile, std::string listPath,
                                 std::function<void()> md5Window, QWidget* parent)
    : kit::Window("Проверка WWW-Auth", parent), ini_(std::move(iniFile)),
      secrets_(std::move(secretsFile)), list_(std::move(listPath)), md5_(std::move(md5Window)) {
    for (const char* f :
         {"Challenge", "RealM", "QOP", "CNonce", "Algorithm", "URI", "Nonce", "UserName"})
        entry(f, kit::field(d_, f));
    entry("Password", kit::field(d_, "Password"))->setEchoMode(QLineEdit::Password);
    entry("NonceCount", kit::field(d_, "NonceCount"));
    entry("", kit::field(d_, "NonceDecoded"))->setReadOnly(true);
    entry("Method", kit::field(d_, "Method"));
    button("Test NC", [this] { listFile(); });
    entry("CharSet", kit::field(d_, "CharSet"));
    button("Response", [this] { response(); });
    entry("Response", kit::field(d_, "Response"))->setReadOnly(true);
    entry("exp Response", kit::field(d_, "EXPRESPONSE"));
    entry("HA1", kit::field(d_, "HA1"))->setReadOnly(true);
    // The callback may be empty, and calling an empty std::function throws, hence the test.
    button("MD5", [this] {
        if (md5_)
            md5_();
    });
    button("INI_rfc2617", [this] { loadRfc2617(); });
    button("INI", [this] { loadServer(); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    // The window opens with the server exchange loaded and computed; the response step reads d_,
    // so it must follow the loader.
    mTest_WWWAuth_Server(d_, ini_, secrets_);
    mTest_WWWAuth_Response(d_);
    loadAll();
}

// Typed values reach d_ only through storeAll(); without it the computation would run on the
// previous ones.
void SvkDigestWindow::response() {
    if (!storeAll())
        return;
    mTest_WWWAuth_Response(d_);
    loadAll();
}

// There is no storeAll() here: the loader is the source, and storing the entries first would serve
// nothing.
void SvkDigestWindow::loadServer() {
    mTest_WWWAuth_Server(d_, ini_, secrets_);
    mTest_WWWAuth_Response(d_);
    loadAll();
}

void SvkDigestWindow::loadRfc2617() {
    mTest_WWWAuth_RFC2617(d_);
    mTest_WWWAuth_Response(d_);
    loadAll();
}

// The list is on the heap because the window opened here is not modal and outlives this call. On
// failure it is freed at once; otherwise the window's destroyed signal frees it.
int SvkDigestWindow::listFile() {
    auto* list = new gMessageList;
    if (mTest_WWWAuth_List(list_, *list) != 0) {
        delete list;
        error("Проверка дайджеста", "Файл не прочитан: " + list_ + "||Подробности: Test NC");
        return -1;
    }
    // The window keeps the items while it is open and releases them when it closes.
    auto* w = new kit::Window("MessageList", this);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda holds only the pointer, so it does not depend on this digest window.
    connect(w, &QObject::destroyed, [list] { delete list; });
    w->text("Всего: " + std::to_string(list->PQMESSAGEITEM.records()));
    w->list(list->PQMESSAGEITEM)
        .column("INSTANCEID", "InstanceID", "", 120)
        .column("RECEIVETIME", "ReceiveTime", "", 80)
        .column("MESSAGEFORMAT", "MessageFormat", "", 60)
        .column("PRIORITY", "Priority", "", 30)
        .column("LEGACYTRANSPORTFILENAME", "LegacyTransportFileName", "", 160);
    w->button("Закрыть", [w] { w->closeWith(0); });
    w->setObjectName("MessageList");
    w->show();
    return static_cast<int>(list->PQMESSAGEITEM.records());
}

} // namespace tq
