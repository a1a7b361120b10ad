/*
 * Reads the list of waiting messages from an XML file into a gUMessageList. mReadMessageList
 * checks and loads the file, parses it into a flat queue of entries with levels, finds the list
 * element and passes its position to readList, which calls readItem for each message. Both readers
 * move one shared cursor, pos, and on success leave it on the last entry they consumed. Names they
 * do not know are reported through PCUFEBC when it is set.
 */
#include "ufebs/incoming/message_list.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"

#include <cstdlib>

namespace tq {

namespace {

int depth(const tqXML& q, std::size_t pos) {
    return std::abs(q.level(pos));
}

} // namespace

std::string cUXML::listFile() {
    std::string f = fs::startFolder();
    f = fs::withSlash(f);
    return f + "Temp/UFEBS_List100.XML";
}

int cUXML::mInit(cUFEBC* owner) {
    if (FINIT)
        return 0;
    if (!PCUFEBC)
        PCUFEBC = owner;
    FINIT = 1;
    return 1;
}

int cUXML::mReadMessageList(gUMessageList& list, std::string_view path) {
    try {
        const std::string file = path.empty() ? listFile() : std::string(path);
        fs::Info info;
        // The size is tested here, before readAll brings the whole file into memory.
        if (!fs::stat(file, info) || (info.attrib & fs::AttrDirectory) || info.size > kMaxFileBytes)
            return -1;
        std::string buf;
        if (!fs::readAll(file, buf))
            return -1;
        tqXML q;
        cXML reader;
        reader.mInit();
        if (reader.mBuff2XML(q, "Задание", buf, file) < 0)
            return -2; // a damaged list is no list
        buf.clear();
        // Position 0 means not found, since entries are numbered from 1.
        const std::size_t at = q.find("MessageList");
        if (!at)
            return -2;
        std::size_t pos = at;
        return readList(list, q, pos) == 0 ? 0 : -2;
    } catch (const std::exception&) {
        return -1;
    }
}

int cUXML::readList(gUMessageList& list, const tqXML& q, std::size_t& pos) {
    list.U_XMLNS = "";
    if (list.PQU_MESSAGEITEM)
        list.PQU_MESSAGEITEM->clear();
    if (!q.has(pos) || q.name(pos) != "MessageList") {
        message("Внимание!", "Ожидаем MessageList", Icon::Warning);
        return -2;
    }
    const int top = depth(q, pos);
    // Whatever lies deeper than the list belongs to it: with the list at depth 1, the walk ends at
    // the next entry of depth 1 or at the end of the queue.
    for (++pos; q.has(pos) && depth(q, pos) > top; ++pos) {
        const std::string_view n = q.name(pos);
        if (n == "xmlns") {
            list.U_XMLNS = q.data(pos);
        } else if (n == "MessageItem") {
            // Created at the first item, so a record that came without a vector still has none
            // after an empty list; users must test the pointer.
            if (!list.PQU_MESSAGEITEM)
                list.PQU_MESSAGEITEM = std::make_unique<std::vector<tqMessageItem>>();
            tqMessageItem item;
            readItem(item, q, pos);
            if (!item.U_INSTANCEID.empty())
                list.PQU_MESSAGEITEM->push_back(item);
            else if (PCUFEBC)
                // Nothing could fetch it: it is left out, and the log says so.
                PCUFEBC->mXML_Log(1, "MessageList: элемент MessageItem без InstanceID пропущен");
        } else if (PCUFEBC) {
            PCUFEBC->mXML_AddError("MessageList", 1, n);
        }
    }
    --pos;
    return 0;
}

int cUXML::readItem(tqMessageItem& item, const tqXML& q, std::size_t& pos) {
    item = tqMessageItem{};
    if (!q.has(pos) || q.name(pos) != "MessageItem") {
        message("Внимание!", "Ожидаем MessageItem", Icon::Warning);
        return -2;
    }
    const int top = depth(q, pos);
    for (++pos; q.has(pos) && depth(q, pos) > top; ++pos) {
        const std::string_view n = q.name(pos);
        const std::string_view v = q.data(pos);
        if (n == "InstanceID")
            item.U_INSTANCEID = v;
        else if (n == "ReceiveTime")
            item.U_RECEIVETIME = v;
        else if (n == "MessageFormat")
            item.U_MESSAGEFORMAT = v;
        else if (n == "Priority")
            item.U_PRIORITY = v;
        else if (n == "LegacyTransportFileName")
            item.U_LEGACYTRANSPORTFILENAME = v;
        else if (PCUFEBC)
            PCUFEBC->mXML_AddError("MessageItem", 1, n);
    }
    // Steps back because the caller's loop advances again: for an item at 5 with fields 6 to 8 the
    // walk stops at 9, pos returns to 8, and readList goes on at 9.
    --pos;
    return 0;
}

int cUXML::mFreeMessageList(gUMessageList& list) {
    list.PQU_MESSAGEITEM.reset();
    return 0;
}

} // namespace tq
