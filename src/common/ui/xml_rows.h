// The tag queue as rows of the window kit's lists and trees.
//
// The queue is compact (tqxml.h) and holds no records, so the view reads each entry into one
// row buffer on demand instead of copying a packet's hundred thousand entries into a second
// queue. A row is valid until the next row is asked for, which is how the kit's model reads:
// one row at a time, on the GUI thread.
#pragma once

#include "common/tqxml.h"
#include "platform/fixed_text.h"
#include "platform/record.h"
#include "platform/ui/record_model.h"

#include <cstdint>

class QWidget;

namespace tq {

namespace kit {
class TreeView;
}

// The fields of an entry the view window shows.
struct tqXMLRow {
    cstring<128> STR;
    int32_t LEVEL = 0;
    int32_t LSTYLE1 = 0;
    cstring<31> SZPREFIX;
    cstring<255> DATA;
    int32_t LSTYLE2 = 0;
};
TQ_RECORD(tqXMLRow, TQ_FIELD(STR), TQ_FIELD(LEVEL), TQ_FIELD(LSTYLE1), TQ_FIELD(SZPREFIX),
          TQ_FIELD(DATA), TQ_FIELD(LSTYLE2))

// The queue seen through tqXMLRow. The queue must outlive the access.
kit::QueueAccess xmlRowAccess(const tqXML& q);

// The tag tree of the XML windows ("Поле", "Префикс", "Значение", elements in bold) over the
// queue, made in `host`. The queue must outlive the tree.
kit::TreeView* xmlTagTree(QWidget* host, const tqXML& q);

} // namespace tq
