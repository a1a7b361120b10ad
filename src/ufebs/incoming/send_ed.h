// Single outgoing messages: a message file of the day's outgoing folder read back, recognised
// by its root, checked against the loaded day, given or checked its protection code, shown in
// its type's window in send mode, written afresh and handed to the transport; on success its
// key goes into the day list and the file moves to the day folder as name + ".origin". A file
// whose root is a signature envelope is sent when its authentication code verifies.
//
// A message is handed over only when every step succeeded: a protection code that could not be
// made stops the send, a key already in the day list is not sent again, and an envelope inside
// an envelope is refused. Types without a reader and a writer in the type registry are refused
// and logged.
//
// The scanner tells which message a file holds (type, number, date), looking into a signature
// envelope when the file holds one.
#pragma once

#include "ufebs/core/ufebs_blocks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;

// Which message a text or file holds.
struct EdInfo {
    std::string TYPE; // the root element's name
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    std::string EDAUTHOR;
    bool FSIGVALUE = false; // it carries a protection code
};

class SendED {
public:
    explicit SendED(cUFEBC& u);

    // The message of a file sent; nonzero when it was handed to the transport (the file then
    // moved to the day folder).
    int mSendEDFile(std::string_view path, int show);
    // The message of a loaded file dispatched and handed over; nonzero when handed over.
    int mXML_SendED(tqXML& q, std::string_view ka, int show);
    // yyyy-mm-ddThh:mm:ssZ: the date as given, the time less the shift from UTC.
    static int mFormatUTCDateTime(cUFEBC& u, int32_t date, int32_t time, std::size_t cap,
                                  std::string& out);

    // ---- Scanner ----------------------------------------------------------------------------
    int mGetFileEDInfo(std::string_view path, int32_t& edNo, std::string& typeText,
                       std::string& typeName, int32_t& edDate);
    int mXML_GetEDInfo(tqXML& q, int32_t& edNo, std::string& typeText, std::string& typeName,
                       int32_t& edDate);
    // The message a text holds; false when the text does not parse or holds no element.
    static bool readInfo(cUFEBC& u, std::string_view text, EdInfo& info);

    // The 26 types sent one by one, in the order they are compared.
    static const std::vector<std::string>& sendableTypes();

    // What the last send did, for the caller's report.
    std::vector<std::string> written; // transport files written
    std::string SZORIGIN;             // where the sent file went
    gEDRef KEY;                       // the key registered in the day list

private:
    int dispatch(tqXML& q, std::string_view ka, int show, int depth);
    int sendEnvelope(tqXML& q, std::size_t& pos, int show, int depth);
    int sendType(tqXML& q, std::size_t& pos, const std::string& type, std::string_view ka,
                 int show);
    int scan(tqXML& q, EdInfo& info, int depth);
    cUFEBC& u_;
};

} // namespace tq
