// SvkMessages: the transport server's messages for the bank as the exchange tab lists them
// for the HTTP transport (kind "2"). The source is the list the transport-server client saved,
// "Temp\UFEBS_List100.XML" under the start folder (the one "getList" reads); each message's
// file is the one the client downloads beside that list, under the message's transport file
// name, and its state follows that file: 1 not downloaded yet, 3 downloaded (the file carries
// the archive attribute), 2 marked (the operator cleared its attributes).
#pragma once

#include "common/files_queue.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/svk_link_observer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
struct tqMessageItem;

// A row of the message list: a style number before each shown field.
struct tqSvkMessage {
    int32_t LSTYLE1 = 0;
    cstring<41> INSTANCEID;
    int32_t LSTYLE2 = 0;
    int32_t DATE = 0;
    int32_t LSTYLE3 = 0;
    int32_t TIME = 0;
    int32_t LSTYLE4 = 0;
    cstring<9> MESSAGEFORMAT;
    int32_t LSTYLE5 = 0;
    cstring<2> PRIORITY;
    int32_t LSTYLE6 = 0;
    cstring<256> LEGACYTRANSPORTFILENAME;
    int32_t LSTYLE7 = 0;
    cstring<255> SZSTATUS;
    int32_t LSTYLE8 = 0;
    int32_t LSIZE = 0;
    int32_t LSTYLE9 = 0;
    cstring<255> SZFULLNAME;
    int32_t LSTATUS = 0;
    cstring<31> RECEIVETIME;
    uint32_t ATTRIB = 0;
};
TQ_RECORD(tqSvkMessage, TQ_FIELD(LSTYLE1), TQ_FIELD(INSTANCEID), TQ_FIELD(LSTYLE2),
          TQ_FIELD(DATE).asKind(Kind::Date), TQ_FIELD(LSTYLE3), TQ_FIELD(TIME).asKind(Kind::Time),
          TQ_FIELD(LSTYLE4), TQ_FIELD(MESSAGEFORMAT), TQ_FIELD(LSTYLE5), TQ_FIELD(PRIORITY),
          TQ_FIELD(LSTYLE6), TQ_FIELD(LEGACYTRANSPORTFILENAME), TQ_FIELD(LSTYLE7),
          TQ_FIELD(SZSTATUS), TQ_FIELD(LSTYLE8), TQ_FIELD(LSIZE), TQ_FIELD(LSTYLE9),
          TQ_FIELD(SZFULLNAME), TQ_FIELD(LSTATUS), TQ_FIELD(RECEIVETIME), TQ_FIELD(ATTRIB))

class SvkMessages {
public:
    // More messages than this make the saved list damaged (the server lists a hundred).
    static constexpr std::size_t kMaxMessages = 10000;

    explicit SvkMessages(cUFEBC& u) : u_(u) {}

    // The saved list read again into `rows` (emptied first); with `received`, "getList"'s rows
    // are appended to it (name, full name "format priority id time", the id as description,
    // the receive time). 0 read, also when there is no list file (nothing to show then); -2
    // when the file is there but cannot be taken (unreadable, too large, damaged, too many
    // messages): `rows` empty, `received` as it was, and `error` says why.
    int mRead(Queue<tqSvkMessage>& rows, Queue<tqFiles>* received, std::string& error,
              std::string_view path = {});
    // Enter on a row, by its state: 1 the message "Скачать!" (nothing changes); 2 the file gets
    // the archive attribute; 3 the file's attributes are cleared (a failure is traced). 1 after
    // 2 or 3 (the caller reads the lists again), else 0.
    int mChoose(const tqSvkMessage& row);
    // The state of a row from its file (SZFULLNAME empty: not downloaded).
    static void setState(tqSvkMessage& row);
    // The rows of the list the transport server answered after connecting (emptied first);
    // none of its messages is downloaded yet. 0, or -2 for a list past the limit (no rows).
    int mFromServer(const std::vector<SvkListedMessage>& items, Queue<tqSvkMessage>& rows);
    // The row of a file sent to the server: its transport name, the server's identifier and
    // time (now when the server gave none), the state the answer gave, the file at `path`.
    // Enter does nothing on it (state 0).
    tqSvkMessage mSentRow(const SvkSentMessage& sent, std::string_view path);

private:
    // One message of a list: its row, its file in `folder` (none when empty).
    tqSvkMessage rowOf(const tqMessageItem& m, const std::string& folder);
    cUFEBC& u_;
};

} // namespace tq
