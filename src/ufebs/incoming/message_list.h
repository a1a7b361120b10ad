// cUXML: the transport server's list of messages waiting for the bank ("MessageList" with one
// "MessageItem" per message), read from "Temp\UFEBS_List100.XML" under the start folder.
#pragma once

#include "platform/fixed_text.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;

struct tqMessageItem {
    cstring<128> U_INSTANCEID;
    cstring<31> U_RECEIVETIME;
    cstring<31> U_MESSAGEFORMAT;
    cstring<31> U_PRIORITY;
    cstring<128> U_LEGACYTRANSPORTFILENAME;
};

// The list record (the SVK link reads the same document into its own gMessageList).
struct gUMessageList {
    cstring<31> U_XMLNS;
    // Created by the reader when missing; released by mFreeMessageList.
    std::unique_ptr<std::vector<tqMessageItem>> PQU_MESSAGEITEM;
};

class cUXML {
public:
    // A list file larger than this is not read (the server's lists are small).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // 1 when it initialised now, 0 when it was already initialised.
    int mInit(cUFEBC* owner);
    // 0 when the file was read and holds a "MessageList" (the record is filled); -1 when
    // there is no list file to read (missing, unreadable, a folder, larger than
    // kMaxFileBytes); -2 when the file is damaged (cut, not well-formed) or holds no
    // "MessageList". The record is left as it was unless 0. An empty path reads the list file
    // under the start folder.
    int mReadMessageList(gUMessageList& list, std::string_view path = {});
    int mFreeMessageList(gUMessageList& list);
    static std::string listFile();

    int FINIT = 0;
    cUFEBC* PCUFEBC = nullptr;

private:
    int readList(gUMessageList& list, const tqXML& q, std::size_t& pos);
    int readItem(tqMessageItem& item, const tqXML& q, std::size_t& pos);
};

} // namespace tq
