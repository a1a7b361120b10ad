// SvkLink: the workplace's links to its transport clients - the choice of an Astra client
// connection from the client's own settings file, the default connection, the connection to
// the transport server through the program's transport-server client, the client's
// connection list, and the file attributes that mark the server's messages.
//
// Connection names come from a file the program does not own: one goes to the client as an
// argument only when it is a plain name (AstraConnections::isSafeName). Passwords of that file
// are never read.
#pragma once

#include "ufebs/core/isvk_connection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;

class SvkLink {
public:
    // The columns of the connection list, as the list's descriptor names them.
    static constexpr std::string_view kConnectionColumns =
        "ID,szName,lStatus,szProt,szAddr,lPort,szIF,szPhones,szDesc,szCUser,szCPass,szHUser,"
        "szHPass,szDummy";

    // The transport server's mailbox under the start folder: files waiting to go to the server
    // (the sent list of the exchange tab with transport "2") and the files it took.
    static constexpr std::string_view kOutbox = "SVK\\Send\\";
    static constexpr std::string_view kSentBox = "SVK\\Sent\\";

    explicit SvkLink(cUFEBC& u);

    // "Выбор соединения Астра СВК" over the connections of the circuit's client (test 1: the
    // test circuit, 0 production); the chosen name goes into `field` (64 characters). "Проба"
    // starts that circuit's client. 0 (also without a folder, when no window opens).
    int mSVK_SelectConnection(std::string& field, int test);
    // The first connection whose channel type is "SVK" exactly, into `target`, when the
    // object has no connection name (`clear` empties it first). 0.
    int mSVK_DefaultConnection(std::string& target, int clear);
    // Connects to the transport server, or disconnects when connected. -1 without the
    // workplace's observer (PWINDOW); 0.
    int mSVK_Connect();
    // The files waiting in kOutbox go to the transport server, the server's list is asked for
    // after them; connects first when not connected. The number of files handed over (a file
    // still on its way is not handed over twice); -1 without the client or the workplace's
    // observer.
    int mSVK_SendOutbox();
    // A file the server took goes from kOutbox to kSentBox (under a name of its own when the
    // name is taken there); its new path, or empty when it could not be moved (traced).
    std::string mSVK_MoveSent(std::string_view path, std::string_view instanceId);
    // The client's connection window over the list (mode 1 add, 2 change, 3 delete, 4 view):
    // its answer (1 when the list changed); 0 without the client.
    int mSVK_EditConnection(Queue<tqSvkConnection>& list, tqSvkConnection& current, int mode);
    // The list lives in the client: nothing is stored. 0.
    int mSVK_SaveConnections(int flag);
    // A server message's file: every attribute cleared / the archive attribute alone.
    void mClearFileAttributes(std::string_view path);
    void mSetArchiveAttribute(std::string_view path);

private:
    cUFEBC& u_;
};

} // namespace tq
