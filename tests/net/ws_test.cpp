/*
 * Checks the WinSock binding from two sides: the fixed texts for socket error codes, and the life
 * of a cWS object from loading through socket calls to unloading. The text tests call
 * mGetErrorText on the class and need no loaded library. The others load through mStartUp or
 * mInit, and what a later call returns depends on state held in the object, such as LOADED and
 * INUSE. Failures are read back as Windows Sockets codes, the same numbers the text table is keyed
 * by.
 */
#include "net/bindings/ws.h"
#include "platform/dyn.h"
#include "platform/dyn_standins.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

namespace tq {
namespace {

// Codes without a row, here 0 and 10100, must give an empty text, not a generic message. The
// vertical bars belong to the expected text and are compared like any other character.
TEST(WinSockBinding, ErrorTextsOfTheTable) {
    struct Case {
        int code;
        std::string text;
    } cases[] = {
        {0, ""},
        {10100, ""},
        {10061, "WSAECONNREFUSED:|Попытка соединения отвергнута."},
        {10038, "WSAENOTSOCK:|Описатель не является сокетом.||Возможна блокировка "
                "антивирусной программой.||Обратитесь к администратору."},
        {11004, "WSANO_DATA:|Valid name, no data record of requested type."},
    };
    // The code streamed after the check names the failing row, since all rows share one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(cWS::mGetErrorText(c.code), c.text) << c.code;
}

// Every row of the table: the code's name and text, with the hint after 10038 and 10057.
TEST(WinSockBinding, EveryErrorText) {
    const std::pair<int, const char*> rows[] = {
        {10004, "WSAEINTR:|The (blocking) call was canceled using Cancel Blocking Call"},
        {10009, "WSAEBADF:|Badf"},
        {10013, "WSAEACCES:|The requested address is a broadcast address, but the appropriate flag "
                "was not set."},
        {10014, "WSAEFAULT:|The buf or to parameters are not part of the user address space,|| the "
                "to argument is too small (less than the size of a socket address structure)||The "
                "optlen argument was invalid."},
        {10022,
         "WSAEINVAL:|The socket has not been bound with bind| or is already connected.||Or:The "
         "level parameter is not valid,| or the information in optval is not valid."},
        {10024, "WSAEMFILE:|No more file descriptors are available."},
        {10035, "WSAEWOULDBLOCK:|The socket is marked as nonblocking and the requested operation "
                "would block."},
        {10036, "WSAEINPROGRESS:|A blocking Windows Sockets operation is in progress."},
        {10037, "WSAEALREADY:|The asynchronous routine being canceled has already completed."},
        {10038, "WSAENOTSOCK:|Описатель не является сокетом.||Возможна блокировка антивирусной "
                "программой.||Обратитесь к администратору."},
        {10039, "WSAEDESTADDRREQ:|A destination address is required."},
        {10040, "WSAEMSGSIZE:|The socket is of type SOCK_DGRAM, and the datagram is larger than "
                "the maximum supported by the Windows Sockets implementation."},
        {10041, "WSAEPROTOTYPE:|The specified protocol is the wrong type for this socket."},
        {10042,
         "WSAENOPROTOOPT:|The option is unknown or unsupported.|In particular, SO_BROADCAST is not "
         "supported on sockets of type SOCK_STREAM,|while SO_DONTLINGER,  SO_KEEPALIVE,  SO_LINGER "
         " and  SO_OOBINLINE  are  not  supported  on  sockets  of  type SOCK_DGRAM."},
        {10043, "WSAEPROTONOSUPPORT:|The specified protocol is not supported."},
        {10044,
         "WSAESOCKTNOSUPPORT:|The specified socket type is not supported in this address family."},
        {10045, "WSAEOPNOTSUPP:|MSG_OOB was specified, but the socket is not of type SOCK_STREAM."},
        {10046,
         "WSAEPFNOSUPPORT:|Addresses in the specified family cannot be used with this socket."},
        {10047, "WSAEAFNOSUPPORT:|Addresses in the specified family cannot be used with this "
                "socket.||Возможная причина - неустановлен стек протоколов TCP/IP"},
        {10048, "WSAEADDRINUSE:|The specified address is already in use."},
        {10049,
         "WSAEADDRNOTAVAIL:|The specified address is not available from the local computer."},
        {10050, "WSAENETDOWN:|The Windows Sockets implementation has detected that the network "
                "subsystem has failed"},
        {10051, "WSAENETUNREACH:|The network can't be reached from this host at this time."},
        {10052, "WSAENETRESET:|The connection must be reset because the Windows Sockets "
                "implementation dropped it."},
        {10053,
         "WSAECONNABORTED:|The virtual circuit was aborted due to timeout or other failure."},
        {10054, "WSAECONNRESET:|The virtual circuit was reset by the remote side."},
        {10055, "WSAENOBUFS:|The Windows Sockets implementation reports a buffer deadlock."},
        {10056, "WSAEISCONN:|The socket is already connected."},
        {10057,
         "WSAENOTCONN:|У Сокета не установлено соединение. (только для потоковых "
         "сокетов).||Возможна блокировка антивирусной программой.||Обратитесь к администратору."},
        {10058, "WSAESHUTDOWN:|The socket has been shut down; it is not possible to sendto on a "
                "socket after shutdown has been invoked with how set to 1 or 2."},
        {10059, "WSAETOOMANYREFS:|Too many refs"},
        {10060, "WSAETIMEDOUT:|Соединение не установлено: время вышло (timed out)."},
        {10061, "WSAECONNREFUSED:|Попытка соединения отвергнута."},
        {10062, "WSAELOOP:|Loop"},
        {10063, "WSAENAMETOOLONG:|Name Too Long"},
        {10064, "WSAEHOSTDOWN:|Host Down"},
        {10065, "WSAEHOSTUNREACH:|Хост недоступен."},
        {10066, "WSAENOTEMPTY:|Not Empty"},
        {10067, "WSAEPROCLIM:|Proclim"},
        {10068, "WSAEUSERS:|Users"},
        {10069, "WSAEDQUOT:|DQuot"},
        {10070, "WSAESTALE:|Stale"},
        {10071, "WSAEREMOTE:|Remote"},
        {10091, "WSASYSNOTREADY:|Sys not ready"},
        {10092, "WSAVERNOTSUPPORTED:|Ver not supported"},
        {10093,
         "WSANOTINITIALISED:|A successful WSAStartup must occur before using this function."},
        {11001, "WSAHOST_NOT_FOUND:|Authoritative Answer Host not found."},
        {11002, "WSATRY_AGAIN:|Non-Authoritative Host not found, or SERVERFAIL.||Хост не найден."},
        {11003, "WSANO_RECOVERY:|Nonrecoverable errors: FORMERR, REFUSED, NOTIMP."},
        {11004, "WSANO_DATA:|Valid name, no data record of requested type."},
    };
    for (const auto& [code, text] : rows)
        EXPECT_EQ(cWS::mGetErrorText(code), text) << code;
}

// The state button of the window holding it follows the binding.
struct StateButton : WsButtonFrame {
    // Puts the control number in front of the text, so one string shows both which button was
    // written and what it says: control 7 gives "7 Загрузить WinSock".
    void setButtonText(int32_t control, std::string_view text) override {
        texts.push_back(std::to_string(control) + " " + std::string(text));
    }
    // Kept in call order and compared as a whole, so a missing, extra or swapped update fails the
    // test.
    std::vector<std::string> texts;
};

TEST(WinSockBinding, StartsOnceLoadedAndRefusesCallsAfterKill) {
    StateButton frame; // outlives the binding, which shows its state to the end
    cWS ws;
    // The control number and the frame are set before mStartUp because loading already writes the
    // button; attached later, the first expected text would be missing.
    ws.EWINSOCK = 7;
    ws.APPFRAME = &frame;
    ASSERT_EQ(ws.mStartUp(), 0);
    EXPECT_EQ(ws.DLLNAME.str(), "wsock32.dll");
    // 257 is 0x0101, version 1.1 with the major and minor number in one byte each.
    EXPECT_EQ(ws.LVERSION, 257);
    EXPECT_EQ(ws.LOADED, 1);
    // A repeated mInit reports success and leaves the button alone: the list compared below has no
    // entry for it.
    EXPECT_EQ(ws.mInit(), 0); // already loaded
    // The parentheses keep a function-like htons macro from the system header from replacing the
    // member call. The two bytes swap, 12 34 becoming 34 12.
    EXPECT_EQ((ws.htons)(0x1234), 0x3412);
    EXPECT_EQ(ws.inet_ntoa(ws.inet_addr("127.0.0.1")), "127.0.0.1");
    EXPECT_EQ(ws.inet_addr("1.2.3"), 0xFFFFFFFFu); // no guessing of short forms
    // A non-zero INUSE makes mKill return without unloading, so it has to go back to 0 before the
    // second mKill can take effect.
    ws.INUSE = 1;
    ws.mKill(); // in use: stays
    EXPECT_EQ(ws.LOADED, 1);
    ws.INUSE = 0;
    ws.mKill();
    EXPECT_EQ(ws.LOADED, 0);
    // The label offers the next action: "Выгрузить" once loaded, "Загрузить" once unloaded. The
    // refused mKill adds no entry.
    EXPECT_EQ(frame.texts,
              (std::vector<std::string>{"7 Выгрузить WinSock", "7 Загрузить WinSock"}));
    // After unloading, calls return a marker instead of reaching the library. It is -99, which in
    // an unsigned 16-bit result reads 65536 - 99 = 65437.
    EXPECT_EQ((ws.htons)(1), 65437);
    EXPECT_EQ(ws.send(1, "x", 1, 0), -99);
    EXPECT_EQ(ws.inet_ntoa(0x0100007F), "");
}

TEST(WinSockBinding, LibraryMissingOneEntryFailsInit) {
    auto entries = dyn::standins::wsock32();
    std::erase_if(entries, [](const auto& e) { return e.first == "WSAAsyncGetProtoByName"; });
    dyn::registerStandIn("wsock_partial.dll", entries);
    cWS ws;
    ws.DLLNAME = "wsock_partial.dll";
    // The two failures differ: -2 when the library is found but an entry is missing, -1 when the
    // library itself is not found. After -2 the handle is null, so no half-loaded library stays
    // behind.
    EXPECT_EQ(ws.mInit(), -2);
    EXPECT_EQ(ws.DLLHANDLE, nullptr);
    cWS none;
    none.DLLNAME = "no_such_wsock.dll";
    EXPECT_EQ(none.mInit(), -1);
}

TEST(WinSockBinding, ErrorsOfTheSystemBecomeWindowsSocketsCodes) {
    cWS ws;
    ASSERT_EQ(ws.mStartUp(), 0);
    intptr_t s = ws.socket(2, 1, 0);
    ASSERT_GE(s, 0);
    // A port nobody listens on: the connection is refused with the code the texts know.
    intptr_t l = ws.socket(2, 1, 0);
    // Zero-initialised, so the port is 0 and bind lets the system choose a free one.
    sockaddr_in a{};
    a.sin_family = 2;
    a.sin_addr.s_addr = ws.inet_addr("127.0.0.1");
    ASSERT_EQ(ws.bind(l, &a, sizeof a), 0);
    int len = sizeof a;
    // Writes the chosen port back into the address, which connect then uses. The length goes in as
    // the buffer size, hence a variable and not a constant.
    ASSERT_EQ(ws.getsockname(l, &a, &len), 0);
    ws.closesocket(l); // the port is free again, and closed
    EXPECT_NE(ws.connect(s, &a, sizeof a), 0);
    // Read straight after the failed call, before another socket call can replace the stored
    // error.
    EXPECT_EQ(ws.WSAGetLastError(), 10061);
    // A number far above any descriptor this test opens, so closing it fails as "not a socket".
    EXPECT_NE(ws.closesocket(999999), 0);
    EXPECT_EQ(ws.WSAGetLastError(), 10038);
    ws.closesocket(s);
}

} // namespace
} // namespace tq
