/*
 * Lists the message files that match a mask for one date and sends them singly or together.
 * prepare() sets the mask and date that fill() reads, so it has to succeed first; mSelectED keeps
 * this order and then passes the object to the bound window. Both ways of sending end by reading
 * the folder again, so row numbers taken before a send may point to other files after it.
 */
#include "ufebs/incoming/select_ed.h"

#include "common/tcio.h"
#include "common/xml.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/send_ed.h"
#include "ufebs/incoming/send_windows.h"
#include "ufebs/incoming/transport_out.h"

#include <vector>

namespace tq {

SelectED::SelectED(cUFEBC& owner) : u(owner) {}

int SelectED::mSelectED(cUFEBC& u, int32_t date) {
    if (u.mInit() != 0)
        return 0;
    SelectED s(u);
    if (s.prepare(date) != 0)
        return -4;
    s.fill();
    if (SendWindows* w = SendWindows::bound())
        w->selectED(u, s);
    return 0;
}

int SelectED::prepare(int32_t date) {
    FNOACK = TransportOut(u).mSVK_GetNoAckRequest();
    // A negative result is stored as 0, so the flag starts as off.
    if (FNOACK < 0)
        FNOACK = 0;
    VZ = u.mGetProfileVZ();
    FPREVIEW = 1;
    const std::string_view app = u.SZCBR_APP.view();
    if (app == "2" || app == "3")
        SZMASK = u.FSVK_TEST ? u.SZMASKFILEED_TEST.str() : u.SZMASKFILEED.str();
    else if (app == "4")
        SZMASK.clear();
    else
        return -4;
    LDATE = date ? date : today();
    SZWEEKDAY = tcIO().mDate2Words(LDATE, 0);
    return 0;
}

void SelectED::setDate(int32_t date) {
    LDATE = date;
    SZWEEKDAY = tcIO().mDate2Words(LDATE, 0);
    fill();
}

void SelectED::fill() {
    QFILES.free();
    if (SZMASK.empty())
        return; // no mask, no files
    std::string mask;
    u.mMaskPathAnyRace(SZMASK, LDATE, mask);
    // Splits at the last separator of either kind and keeps it in the folder: "C:\out\*.xml" gives
    // "C:\out\" and "*.xml", so folder plus name is a full path. A mask without a separator is
    // searched in the current directory.
    const std::size_t s = mask.find_last_of("\\/");
    const std::string folder = s == std::string::npos ? std::string() : mask.substr(0, s + 1);
    const std::string pattern = s == std::string::npos ? mask : mask.substr(s + 1);
    std::vector<fs::Entry> entries;
    if (!fs::list(folder.empty() ? std::string(".") : folder, entries, pattern))
        return; // a folder that is not there lists nothing
    SendED scanner(u);
    for (const fs::Entry& e : entries) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        tqSelectFile r;
        r.NAME = e.name;
        r.SHORTNAME = e.name.substr(0, 12);
        r.DATE = e.info.date;
        r.TIME = e.info.time;
        // Capped at 2147483647, as a larger size would not fit the signed field.
        r.SIZE = static_cast<int32_t>(e.info.size > 0x7fffffffu ? 0x7fffffffu : e.info.size);
        r.ATTRIB = static_cast<uint8_t>(e.info.attrib & 0xff);
        r.SZFNFULL = folder + std::string(trimRight(e.name));
        int32_t no = 0, date = 0;
        std::string text, type;
        scanner.mGetFileEDInfo(r.SZFNFULL.view(), no, text, type, date);
        r.EDNO = no;
        r.EDDATE = date;
        r.EDTYPE = type;
        r.SZEDTYPE = text;
        // Marks a file whose message date differs from the list's date; sendAll() skips such
        // files.
        r.LSTYLEEDDATE = date != LDATE ? 1 : 0;
        QFILES.add(r);
    }
}

int SelectED::sendCurrent(std::size_t row) {
    const tqSelectFile* r = QFILES.get(row);
    if (!r)
        return 0;
    // Copied out of the row, because fill() below frees the list that r points into.
    const std::string path(r->SZFNFULL.view());
    const int result = SendED(u).mSendEDFile(path, FPREVIEW);
    fill();
    return result;
}

int SelectED::sendAll() {
    // The paths are gathered before the first send, and the list is refilled once at the end.
    // Files go without preview, and each nonzero result adds to the count.
    std::vector<std::string> paths;
    for (const tqSelectFile& r : QFILES)
        if (r.EDDATE == LDATE)
            paths.emplace_back(r.SZFNFULL.view());
    int sent = 0;
    for (const std::string& p : paths)
        if (SendED(u).mSendEDFile(p, 0) != 0)
            ++sent;
    fill();
    return sent;
}

void SelectED::setNoAck(int32_t value) {
    FNOACK = value;
    TransportOut(u).mSVK_SetNoAckRequest(value);
}

void SelectED::showTags(std::size_t row) {
    const tqSelectFile* r = QFILES.get(row);
    if (!r)
        return;
    // The XML logs then hold what this parse said alone.
    u.mXML_ClearLog();
    DayBase(u).mXML_LoadFile(TAGS, r->SZFNFULL.view());
    u.PCXML->mViewXMLQueue(TAGS);
    // Emptied after viewing, so the next call does not start with these tags still queued.
    u.PCXML->mFreeQueue(TAGS);
}

} // namespace tq
