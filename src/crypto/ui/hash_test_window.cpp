/*
 * Puts a screen over a HashSelfTest, which does the computing and holds the data. The buttons pass
 * the file name to the test where it is needed, run it, and call show() to bring its results back.
 */
#include "crypto/ui/hash_test_window.h"

#include <QPlainTextEdit>

namespace tq {

HashTestWindow::HashTestWindow(HashSelfTest& t, QWidget* parent)
    : kit::Window("cCrypt32.mTest", parent), t_(t) {
    v_.SZFILE = t.fileName;
    v_.SZSAMPLE = t.sample;
    file_ = entry("Файл", kit::field(v_, "SZFILE"), "@s255", 200);
    text("Данные");
    data_ = new QPlainTextEdit;
    data_->setReadOnly(true);
    add(data_);
    sample_ = entry("HASh пример", kit::field(v_, "SZSAMPLE"), "@s128", 200);
    computed_ = entry("HASh расчитанный", kit::field(v_, "SZHASH"), "@s128", 200);
    button("Выполнить", [this] {
        if (!storeAll())
            return;
        // The name typed must reach the test before run(), which works from the test's own fields.
        t_.fileName = v_.SZFILE.str();
        t_.run();
        show();
    });
    button("SHA256", [this] {
        t_.sha256();
        show();
    });
    button("ГИС-ГМП", [this] { t_.viewXml(0); });
    button("Пример", [this] { t_.viewXml(2); });
    button("XML", [this] {
        if (!storeAll())
            return;
        t_.fileName = v_.SZFILE.str();
        t_.viewXml(1);
    });
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
}

void HashTestWindow::show() {
    data_->setPlainText(qs(t_.data));
    // The hash travels through v_, and loadAll() then moves it into the entry.
    v_.SZHASH = t_.computed;
    loadAll();
}

} // namespace tq
