/*
 * Turns message lists, saved in a file or just answered by the server, into display rows whose
 * state is derived from the file on disk. Both sources pass through rowOf, which fills the texts,
 * splits the receive time, works out the file path and leaves the state to setState. Rows of sent
 * files are built apart and keep state 0. Choosing a row changes only the file's attributes, so
 * the lists must be read again before the new state shows.
 */
#include "ufebs/workplace/svk_messages.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/message_list.h"
#include "ufebs/incoming/svk_link.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tq {

void SvkMessages::setState(tqSvkMessage& row) {
    fs::Info info;
    // An empty path, a failed stat and a directory under that name all count as not downloaded.
    const bool there = !row.SZFULLNAME.empty() && fs::stat(row.SZFULLNAME.view(), info) &&
                       !(info.attrib & fs::AttrDirectory);
    if (!there) {
        row.LSTATUS = 1;
        row.SZSTATUS = "Не скачано";
        row.LSIZE = 0;
        row.ATTRIB = 0;
    } else {
        row.ATTRIB = info.attrib;
        // LSIZE is a signed 32-bit number, so the size is capped before the cast: a file of
        // 3000000000 bytes shows 2147483647 instead of a negative number.
        row.LSIZE =
            static_cast<int32_t>(std::min<uint64_t>(info.size, static_cast<uint64_t>(INT32_MAX)));
        row.LSTATUS = (info.attrib & fs::AttrArchive) ? 3 : 2;
        row.SZSTATUS = row.LSTATUS == 3 ? "Скачано" : "Отмечено";
    }
    // The styles follow the state just set, so a state changed without this loop would keep the
    // old look.
    for (int32_t* s : {&row.LSTYLE1, &row.LSTYLE2, &row.LSTYLE3, &row.LSTYLE4, &row.LSTYLE5,
                       &row.LSTYLE6, &row.LSTYLE7, &row.LSTYLE8, &row.LSTYLE9})
        *s = row.LSTATUS;
}

int SvkMessages::mRead(Queue<tqSvkMessage>& rows, Queue<tqFiles>* received, std::string& error,
                       std::string_view path) {
    rows.free();
    error.clear();
    const std::string file = path.empty() ? cUXML::listFile() : std::string(path);
    // No saved list is no message: nothing to show.
    if (!fs::exists(file))
        return 0;
    cUXML x;
    x.mInit(&u_);
    gUMessageList list;
    const int r = x.mReadMessageList(list, file);
    const std::size_t n = list.PQU_MESSAGEITEM ? list.PQU_MESSAGEITEM->size() : 0;
    // Exactly kMaxMessages items still pass, 10001 do not. The check comes before the first row is
    // added, which keeps `rows` empty on failure.
    if (r != 0 || n > kMaxMessages) {
        error = r == -2 ? "Список сообщений сервера поврежден: " + file
                : r != 0 ? "Список сообщений сервера не прочитан: " + file
                         : "Список сообщений сервера слишком велик: " + file;
        x.mFreeMessageList(list);
        return -2;
    }
    // The messages' files lie beside the list.
    const std::string folder = fs::withSeparator(fs::folderOf(file));
    // Collected apart and appended at the very end, so `received` is touched only once the whole
    // list has been read.
    std::vector<tqFiles> got;
    for (std::size_t i = 0; i < n; ++i) {
        const tqMessageItem& m = (*list.PQU_MESSAGEITEM)[i];
        const tqSvkMessage row = rowOf(m, folder);
        const int32_t date = row.DATE, time = row.TIME;
        rows.add(row);
        if (received) {
            tqFiles f;
            f.NAME = m.U_LEGACYTRANSPORTFILENAME.view();
            f.SZFULLNAME = m.U_MESSAGEFORMAT.str() + " " + m.U_PRIORITY.str() + " " +
                           m.U_INSTANCEID.str() + " " + m.U_RECEIVETIME.str();
            f.SZDESC = m.U_INSTANCEID.view();
            f.DATE = date;
            f.TIME = time;
            got.push_back(f);
        }
    }
    // `m` refers into this list, so it may be freed only after the loop has taken its texts; the
    // failure branch above frees it as well.
    x.mFreeMessageList(list);
    if (received)
        for (const tqFiles& f : got)
            received->add(f);
    return 0;
}

// Shared by both sources. An empty folder, a name that is not plain or a path too long for
// SZFULLNAME leaves that field empty, and the row then gets state 1; a path cut short could name a
// different file.
tqSvkMessage SvkMessages::rowOf(const tqMessageItem& m, const std::string& folder) {
    tqSvkMessage row;
    row.INSTANCEID = m.U_INSTANCEID.view();
    row.RECEIVETIME = m.U_RECEIVETIME.view();
    row.MESSAGEFORMAT = m.U_MESSAGEFORMAT.view();
    row.PRIORITY = m.U_PRIORITY.view();
    row.LEGACYTRANSPORTFILENAME = m.U_LEGACYTRANSPORTFILENAME.view();
    int32_t date = 0, time = 0;
    if (!m.U_RECEIVETIME.empty())
        u_.mXML_DeformatDateTime(m.U_RECEIVETIME.view(), date, time);
    row.DATE = date;
    row.TIME = time;
    // A name from the server names a file of that folder only, never a path elsewhere.
    const std::string name(m.U_LEGACYTRANSPORTFILENAME.view());
    if (!folder.empty() && fs::isPlainName(name) &&
        folder.size() + name.size() < decltype(row.SZFULLNAME)::capacity)
        row.SZFULLNAME = folder + name;
    // Must come after SZFULLNAME is settled, since the state is read from that path.
    setState(row);
    return row;
}

int SvkMessages::mFromServer(const std::vector<SvkListedMessage>& items,
                             Queue<tqSvkMessage>& rows) {
    rows.free();
    // The server's answer is as hostile as any file: a list past the limit is not shown.
    if (items.size() > kMaxMessages)
        return -2;
    for (const SvkListedMessage& i : items) {
        tqMessageItem m;
        m.U_INSTANCEID = i.INSTANCEID;
        m.U_RECEIVETIME = i.RECEIVETIME;
        m.U_MESSAGEFORMAT = i.MESSAGEFORMAT;
        m.U_PRIORITY = i.PRIORITY;
        m.U_LEGACYTRANSPORTFILENAME = i.LEGACYTRANSPORTFILENAME;
        // Nothing of them is downloaded yet: no file stands behind the rows.
        rows.add(rowOf(m, {}));
    }
    return 0;
}

tqSvkMessage SvkMessages::mSentRow(const SvkSentMessage& sent, std::string_view path) {
    tqSvkMessage row;
    row.INSTANCEID = sent.INSTANCEID;
    row.RECEIVETIME = sent.RECEIVETIME;
    row.LEGACYTRANSPORTFILENAME = fs::nameOf(sent.SZFILE);
    row.SZSTATUS = sent.SZSTATUS;
    row.LSIZE = sent.LSIZE;
    row.SZFULLNAME = path;
    int32_t date = 0, time = 0;
    if (!sent.RECEIVETIME.empty())
        u_.mXML_DeformatDateTime(sent.RECEIVETIME, date, time);
    // Date and time are replaced together, and the date decides: a server time of midnight is a
    // valid 0 and must stay when its date is known.
    row.DATE = date ? date : today();
    row.TIME = date ? time : clockNow();
    row.LSTATUS = 0;
    return row;
}

// States 2 and 3 toggle: setting the archive attribute makes setState answer 3 next time, clearing
// it makes it answer 2. The row itself is not updated, and 1 is returned whatever came of the
// attribute change.
int SvkMessages::mChoose(const tqSvkMessage& row) {
    SvkLink l(u_);
    switch (row.LSTATUS) {
    case 1:
        message("", "Сообщение еще не получено с сервера: сначала получите его.||Подробности: "
                    "Скачать!");
        return 0;
    case 2:
        l.mSetArchiveAttribute(row.SZFULLNAME.view());
        return 1;
    case 3:
        l.mClearFileAttributes(row.SZFULLNAME.view());
        return 1;
    default:
        return 0;
    }
}

} // namespace tq
