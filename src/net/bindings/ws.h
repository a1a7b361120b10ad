// cWS: the program's door to Windows Sockets, loaded at run time ("wsock32.dll" by
// default; the platform's name table says what stands behind the name). Every socket user
// holds one; a user handed another's instance leaves it alone.
#pragma once

#include "net/bindings/ws_button_frame.h"
#include "platform/dyn.h"
#include "platform/fixed_text.h"
#include "platform/winsock.h"

#include <array>
#include <cstdint>
#include <string>

namespace tq {

class cWS {
public:
    static constexpr int kEntries = 46;
    // Slot order of FA.
    static const char* const kEntryNames[kEntries];

    cWS() = default;
    ~cWS();
    cWS(const cWS&) = delete;
    cWS& operator=(const cWS&) = delete;

    // 0 loaded (now or before); -1 library not loaded; -2 an entry point missing (released).
    int mInit();
    // 0 started; -1 mInit failed; -2 WSAStartup failed (after its message).
    int mStartUp();
    // Ends Windows Sockets and releases the library unless INUSE is set. Returns 0.
    int mKill();
    // The text of a Windows Sockets error code; empty for a code the table does not hold.
    static std::string mGetErrorText(int code);

    // Wrappers: the entry point's own result; -99 (after the message) when the slot is
    // empty; htons and ntohs then 65437, inet_ntoa an empty text without a message.
    int WSAStartup(int version, winsock::WSADATA* data);
    int WSACleanup();
    int WSAGetLastError();
    int WSAIsBlocking();
    int WSACancelBlockingCall();
    int WSACancelAsyncRequest(intptr_t task);
    intptr_t WSAAsyncGetHostByName(intptr_t hwnd, uint32_t msg, const char* name, char* buf,
                                   int buflen);
    int WSAAsyncSelect(intptr_t s, intptr_t hwnd, uint32_t msg, long events);
    intptr_t socket(int af, int type, int protocol);
    int setsockopt(intptr_t s, int level, int name, const void* value, int len);
    int send(intptr_t s, const void* buf, int len, int flags);
    int recv(intptr_t s, void* buf, int len, int flags);
    int connect(intptr_t s, const void* addr, int len);
    int bind(intptr_t s, const void* addr, int len);
    int listen(intptr_t s, int backlog);
    intptr_t accept(intptr_t s, void* addr, int* len);
    int closesocket(intptr_t s);
    int getsockname(intptr_t s, void* addr, int* len);
    int getpeername(intptr_t s, void* addr, int* len);
    uint16_t htons(uint16_t v);
    uint16_t ntohs(uint16_t v);
    uint32_t inet_addr(const char* text);
    std::string inet_ntoa(uint32_t addr);

    cstring<255> FILENAME;
    uint8_t FILEOPENED = 0;
    uint8_t INITED = 0;
    std::array<void*, kEntries> FA{};
    cstring<255> DLLNAME; // "wsock32.dll" when empty
    uint8_t DLLLOADED = 0;
    dyn::Handle DLLHANDLE = nullptr;
    cstring<255> INIFILE;
    int32_t INUSE = 0;
    int32_t LVERSION = 0;
    cstring<21> VERSION; // "1.1" when empty
    winsock::WSADATA GWSADATA;
    int32_t LOADED = 0;
    int32_t DNSWHANDLE = 0;
    // An optional button that shows the binding's state ("Выгрузить WinSock" while started,
    // "Загрузить WinSock" after mKill): its number (0 none) and the window holding it.
    int32_t EWINSOCK = 0;
    WsButtonFrame* APPFRAME = nullptr;

private:
    void showState(std::string_view text);
    const void* slot(int index, const char* name, bool quiet = false);
};

} // namespace tq
