#include "ufebs/incoming/ui/xml_tags_window.h"

#include "common/tqxml.h"
#include "common/ui/xml_rows.h"
#include "common/xml.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/transport_files.h"

#include <QEvent>
#include <QKeyEvent>

namespace tq {

XmlTagsWindow::XmlTagsWindow(cUFEBC& u, tqXML& q, QWidget* parent)
    : kit::Window("XML", parent), u_(u), q_(q) {
    using namespace kit;
    Form& all = tab("Все документы");
    tree_ = xmlTagTree(all.host(), q_);
    tree_->onChoose([this](std::size_t pos) { choose(pos); });
    all.add(tree_);

    auto logColumns = [](ListView& l) {
        l.column("DATE", "Date", "@d06.", 44)
            .column("TIME", "Time", "@t4", 36)
            .column("ERROR", "Error", "", 30)
            .column("SZDESC", "Desc", "", 300);
    };
    traceCopy_.items() = u.logLines(cUFEBC::LogList::XmlTrace);
    errorsCopy_.items() = u.logLines(cUFEBC::LogList::XmlErrors);
    trace_ = &tab("Лог").list(traceCopy_);
    logColumns(*trace_);
    errors_ = &tab("Ошибки").list(errorsCopy_);
    logColumns(*errors_);
    const Queue<tqXMLTag>* tags = u.PCXML && u.PCXML->PQTAGS ? u.PCXML->PQTAGS.get() : &noTags_;
    tab("Метки").list(*tags).column("TAG", "Tags", "", 200);

    button("Выход", [this] { closeWith(0); });
    button(
        "Excel", [this] { exportTags(); }, "Сохранить первую колонку в Excel");
    setListStyle(this, 10);
    enter2Tab(this);
    // After enter2Tab: Esc on the tree closes the window instead of stepping back.
    tree_->installEventFilter(this);
    tree_->refresh();
    if (q_.records())
        tree_->select(1);
    resize(780, 540);
}

void XmlTagsWindow::choose(std::size_t pos) {
    if (!q_.has(pos) || !q_.has(2))
        return;
    const tqXMLEntry e = q_[pos];
    const std::string_view name = e.STR();
    if (name != "Object" && name != "sen:Object")
        return;
    // The file of the queue is the DATA of its second entry.
    TransportFiles(u_).mSVK_ViewObject(q_.data(2), e.POS1(), e.POS2());
}

void XmlTagsWindow::exportTags() {
    std::string name;
    TransportFiles::mExportXMLTags(q_, name, 0);
}

bool XmlTagsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape && !(k->modifiers() & Qt::ControlModifier)) {
            reject();
            return true;
        }
    }
    return kit::Window::eventFilter(watched, event);
}

} // namespace tq
