/*
 * Shows one server connection and logs its data blocks. The addresses and socket are turned into
 * text once, in the constructor, and the connection record is not kept. Ending works from both
 * sides through close_: closing the window calls it, while connectionEnded drops it first.
 */
#include "net/ui/svk_server_window.h"

#include <QFont>
#include <QPlainTextEdit>

namespace tq {

namespace {
// Bounds the memory of a long connection: the oldest block makes room for the newest.
constexpr std::size_t kMaxBlocks = 1000;
}

SvkServerWindow::SvkServerWindow(const gSVKTCPServer& c, std::function<void()> closeConnection,
                                 QWidget* parent)
    : kit::Window("Сервер СВК клиентский поток", parent), close_(std::move(closeConnection)) {
    text("лок. адрес " + c.GLOCALADDR.SZIP.str() + "   порт " + std::to_string(c.GLOCALADDR.SPORT));
    text("удал. адрес " + c.GREMOTEADDR.SZIP.str() + "   порт " +
         std::to_string(c.GREMOTEADDR.SPORT));
    text("Сокет " + std::to_string(c.SSOCKET));
    list_ = &list(log_)
                 .column("LTIME", "Время", "@t4", 40, "LSTYLE01")
                 .column("LDIR", "lDir", "", 20, "LSTYLE02")
                 .column("SZDIR", "Напр", "", 30, "LSTYLE03")
                 .column("LSIZE", "Размер", "", 30, "LSTYLE04")
                 .column("SZBUFF", "Буфф", "", 300, "LSTYLE05")
                 .onChoose([this](std::size_t pos) { showBlock(pos); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 220));
    // The operator closed the window: the connection ends too.
    connect(this, &QDialog::finished, this, [this] {
        // Taken out and cleared before the call, so that a callback leading back to
        // connectionEnded or to another finished signal cannot run it twice.
        auto fn = std::move(close_);
        close_ = nullptr;
        if (fn)
            fn();
    });
}

SvkServerWindow::~SvkServerWindow() = default;

void SvkServerWindow::connectionEnded() {
    // Must come before close(), whose finished signal would otherwise ask the ended connection to
    // end again.
    close_ = nullptr;
    close();
}

void SvkServerWindow::addBlock(const qTCPData& block) {
    // Queue positions start at 1, so with 1000 blocks held the first goes and the count stays at
    // 1000.
    if (log_.records() >= kMaxBlocks)
        log_.del(1);
    log_.add(block);
    list_->refresh();
}

kit::Window* SvkServerWindow::showBlock(std::size_t pos) {
    const qTCPData* b = log_.get(pos);
    if (!b)
        return nullptr;
    auto* w = new kit::Window("Данные", this);
    // The window deletes itself when closed, so a caller must not keep the returned pointer beyond
    // that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* view = new QPlainTextEdit(w);
    view->setReadOnly(true);
    QFont courier(u"Courier New"_qs);
    courier.setStyleHint(QFont::TypeWriter);
    view->setFont(courier);
    view->setPlainText(qs(b->SZBUFF.view()));
    w->add(view);
    w->setObjectName("Данные");
    w->show();
    return w;
}

} // namespace tq
