// The Astra SVK client's connections, read from its own settings file "AstraC.INI" (read only:
// the client owns it). Password values are never read: a password key that is present shows
// as a fixed mask, so no secret of the client passes through this program.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

struct tqAstraConnection {
    cstring<64> SZSTR; // the connection name
    cstring<64> SZCHANNELTYPE;
    cstring<64> SZSVK_DIALUP_CONNECT;
    cstring<31> SZSVK_SERVER_IP;
    cstring<255> SZSVK_DIALUP_PHONES;
    cstring<31> SZSVK_DIALUP_LOGIN;
    cstring<31> SZSVK_DIALUP_PASSWORD; // the mask when set, else empty
    cstring<31> SZSVK_SERVER_LOGIN;
    cstring<31> SZSVK_SERVER_PASSWORD; // the mask when set, else empty
};
TQ_RECORD(tqAstraConnection, TQ_FIELD(SZSTR), TQ_FIELD(SZCHANNELTYPE),
          TQ_FIELD(SZSVK_DIALUP_CONNECT), TQ_FIELD(SZSVK_SERVER_IP), TQ_FIELD(SZSVK_DIALUP_PHONES),
          TQ_FIELD(SZSVK_DIALUP_LOGIN), TQ_FIELD(SZSVK_DIALUP_PASSWORD),
          TQ_FIELD(SZSVK_SERVER_LOGIN), TQ_FIELD(SZSVK_SERVER_PASSWORD))

class AstraConnections {
public:
    static constexpr std::string_view kPasswordMask = "********";
    // A settings file larger than this is not read.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // The connection names of the "[Connects\name]" header lines, in file order.
    static std::vector<std::string> names(std::string_view iniFile);
    // The connections whose channel type begins with "SVK" (the selection list).
    static std::vector<tqAstraConnection> list(std::string_view iniFile);
    // The first connection whose channel type is "SVK" exactly; empty when there is none.
    static std::string defaultName(std::string_view iniFile);
    // A connection name that may go to the client as an argument: letters, digits, "_", "."
    // and "-", not starting with "-".
    static bool isSafeName(std::string_view name);
    // "Проба": starts the transport client of a circuit's folder (the program of setting
    // SZTRS3PROGRAM, else the folder's "AstraC.exe") with the connection name, from that
    // folder and without waiting. False when the name is refused (and logged) or the client
    // could not be started.
    static bool tryConnection(cUFEBC& u, std::string_view folder, std::string_view name);
};

} // namespace tq
