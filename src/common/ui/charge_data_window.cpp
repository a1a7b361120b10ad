#include "common/ui/charge_data_window.h"

#include "common/tcio.h"
#include "common/ui/monospace.h"
#include "common/ui/xml_queue_window.h"
#include "platform/ui/qt_ui.h"

#include <QPlainTextEdit>

namespace tq {

ChargeDataWindow::ChargeDataWindow(cXML& xml, std::string_view base64, QWidget* parent)
    : kit::Window("ChargeData", parent), xml_(xml) {
    // Base64 takes four characters for three bytes, so twice the text's length holds the
    // decoded bytes and the NUL behind them with room to spare.
    buf_.assign(base64.size() * 2 + 1, 0);
    tcIO io;
    io.mBase64Decode(base64, buf_.data(), buf_.size());
    io.mUtf82Ansi(buf_.data(), buf_.size());

    text_ = new QPlainTextEdit(host());
    text_->setReadOnly(true);
    text_->setFont(monospaceFont());
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setPlainText(qs(decoded()));
    add(text_);

    button("XML", [this] { viewAsXml(); });
    kit::enter2Tab(this);
    resize(640, 420);
}

void ChargeDataWindow::viewAsXml() {
    tqXML q;
    xml_.mBuff2XML(q, "", decoded(), "");
    { kit::runModal<XmlQueueWindow>(xml_, q, this); }
    xml_.mFreeQueue(q);
}

} // namespace tq
