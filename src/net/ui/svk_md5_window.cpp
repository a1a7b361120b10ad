/*
 * Runs the MD5 test suite on request and lists its rows; the list stays empty until runTest() is
 * first called.
 */
#include "net/ui/svk_md5_window.h"

#include <QFont>

namespace tq {

SvkMd5Window::SvkMd5Window(QWidget* parent) : kit::Window("MD5 test", parent) {
    moveOnWithEnter();
    text("Test from RFC1321");
    list_ = &list(rows_)
                 .column("SZBUFF", "Buffer", "", 200)
                 .column("SZMD5_EXPECTED", "MD5 expected", "", 140)
                 .column("SZMD5_CALCULATED", "MD5 calculated", "", 140)
                 .column("SZREZULT", "Rezult", "", 50);
    // A fixed-width font lines up the expected and calculated digests for comparison by eye.
    QFont courier(u"Courier New"_qs);
    courier.setStyleHint(QFont::TypeWriter);
    list_->setFont(courier);
    button("RunTest", [this] { runTest(); });
    button("Close", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
}

// The list displays rows_ itself, so refreshing is enough after the refill.
void SvkMd5Window::runTest() {
    mTestRFC1321(rows_);
    list_->refresh();
}

} // namespace tq
