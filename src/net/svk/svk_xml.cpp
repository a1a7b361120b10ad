// cSVK: the readers of the transport server's reply documents (ResponseInfo, MessageList).
#include "common/tqxml.h"
#include "common/xml.h"
#include "net/svk/svk.h"
#include "platform/text_trim.h"

namespace tq {

namespace {

// Reads the children of the element at `index` (its name must be `name`); leaves `index` on
// the last entry read. 0, -1 past the end, -2 another entry.
template <class OnChild>
int readElement(const tqXML& q, std::size_t& index, std::string_view name, OnChild onChild) {
    if (index < 1 || index > q.records())
        return -1;
    tqXMLEntry e = q[index];
    if (e.STR() != name)
        return -2;
    const int depth = e.level();
    while (index + 1 <= q.records() && q[index + 1].level() > depth) {
        ++index;
        onChild(q[index], index, depth);
    }
    return 0;
}

int readMessageItem(const tqXML& q, std::size_t& index, qMessageItem& item) {
    return readElement(q, index, "MessageItem", [&](tqXMLEntry c, std::size_t&, int depth) {
        if (c.level() != depth + 1)
            return;
        std::string_view n = c.STR(), v = c.value();
        if (n == "InstanceID")
            item.INSTANCEID = v;
        else if (n == "ReceiveTime")
            item.RECEIVETIME = v;
        else if (n == "MessageFormat")
            item.MESSAGEFORMAT = v;
        else if (n == "Priority")
            item.PRIORITY = v;
        else if (n == "LegacyTransportFileName")
            item.LEGACYTRANSPORTFILENAME = trimRight(v);
    });
}

// `dropped`: the items without an InstanceID, which nothing could fetch.
int readMessageList(const tqXML& q, std::size_t& index, gMessageList& out, int& dropped) {
    return readElement(q, index, "MessageList", [&](tqXMLEntry c, std::size_t& i, int depth) {
        if (c.level() != depth + 1)
            return;
        if (c.STR() == "xmlns")
            out.XMLNS = c.value();
        else if (c.STR() == "MessageItem" && c.isElement()) {
            qMessageItem item;
            readMessageItem(q, i, item);
            if (!trimRight(item.INSTANCEID.view()).empty())
                out.PQMESSAGEITEM.add(item);
            else
                ++dropped;
        }
    });
}

int readResponseInfo(const tqXML& q, std::size_t& index, gResponseInfo& out) {
    return readElement(q, index, "ResponseInfo", [&](tqXMLEntry c, std::size_t&, int depth) {
        if (c.level() != depth + 1)
            return;
        if (c.STR() == "xmlns")
            out.XMLNS = c.value();
        else if (c.STR() == "Description")
            out.DESCRIPTION = c.value();
    });
}

std::size_t findElement(const tqXML& q, std::string_view name) {
    for (std::size_t i = 1; i <= q.records(); ++i)
        if (q[i].isElement() && q[i].STR() == name)
            return i;
    return 0;
}

} // namespace

int cSVK::mXML_ParseVersion(std::string_view text, cstring<31>& out) {
    cXML xml;
    xml.FSTRICT = 1; // the server's answer: well-formed or refused
    tqXML q;
    if (xml.mBuff2XML(q, "Версия", text, "") < 0) {
        xml.mFreeQueue(q);
        return -1;
    }
    std::size_t i = findElement(q, "ResponseInfo");
    gResponseInfo info;
    int r = i ? readResponseInfo(q, i, info) : -1;
    xml.mFreeQueue(q);
    if (r == 0)
        out = info.DESCRIPTION.view().substr(0, 30);
    return r;
}

int cSVK::mXML_ParseList(std::string_view text, gMessageList& out) {
    cXML xml;
    xml.FSTRICT = 1; // the server's answer: well-formed or refused
    tqXML q;
    if (xml.mBuff2XML(q, "Список", text, "") < 0) {
        xml.mFreeQueue(q);
        return -1;
    }
    std::size_t i = findElement(q, "MessageList");
    int dropped = 0;
    int r = i ? readMessageList(q, i, out, dropped) : -1;
    xml.mFreeQueue(q);
    out.LDROPPED = dropped;
    return r;
}

} // namespace tq
