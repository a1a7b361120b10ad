/*
 * Lets the tree read a compact tag queue through one reused row buffer: the tree asks the access
 * for a count and a position, and the entry there is copied into the buffer.
 */
#include "common/ui/xml_rows.h"

#include "platform/ui/tree_view.h"

#include <memory>

namespace tq {

kit::QueueAccess xmlRowAccess(const tqXML& q) {
    kit::QueueAccess a;
    a.desc = &descriptor<tqXMLRow>();
    a.count = [&q] { return q.records(); };
    // Shared by copies of the access and freed with the last one; fetching position 2 overwrites
    // what was returned for position 1.
    auto row = std::make_shared<tqXMLRow>();
    a.at = [&q, row](std::size_t pos) -> const void* {
        // A position outside the queue yields null and leaves the buffer untouched.
        if (!q.has(pos))
            return nullptr;
        const tqXMLEntry e = q[pos];
        row->STR = e.STR();
        row->LEVEL = e.LEVEL();
        row->LSTYLE1 = e.LSTYLE1();
        row->SZPREFIX = e.SZPREFIX();
        row->DATA = e.DATA();
        row->LSTYLE2 = e.LSTYLE2();
        return row.get();
    };
    return a;
}

kit::TreeView* xmlTagTree(QWidget* host, const tqXML& q) {
    auto* tree = new kit::TreeView(host);
    tree->column("STR", "Поле", "", 150, "LSTYLE1")
        .column("SZPREFIX", "Префикс", "", 40)
        .column("DATA", "Значение", "", 300, "LSTYLE2");
    kit::CellStyle element;
    element.bold = true;
    tree->defineStyle(1, element);
    tree->model()->bind(xmlRowAccess(q), "LEVEL");
    tree->applyWidths();
    return tree;
}

} // namespace tq
