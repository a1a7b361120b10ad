#include "net/bindings/ws.h"
#include "platform/dyn.h"
#include "platform/dyn_standins.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

namespace tq {
namespace {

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
    for (const auto& c : cases)
        EXPECT_EQ(cWS::mGetErrorText(c.code), c.text) << c.code;
}

// The state button of the window holding it follows the binding.
struct StateButton : WsButtonFrame {
    void setButtonText(int32_t control, std::string_view text) override {
        texts.push_back(std::to_string(control) + " " + std::string(text));
    }
    std::vector<std::string> texts;
};

TEST(WinSockBinding, StartsOnceLoadedAndRefusesCallsAfterKill) {
    StateButton frame; // outlives the binding, which shows its state to the end
    cWS ws;
    ws.EWINSOCK = 7;
    ws.APPFRAME = &frame;
    ASSERT_EQ(ws.mStartUp(), 0);
    EXPECT_EQ(ws.DLLNAME.str(), "wsock32.dll");
    EXPECT_EQ(ws.LVERSION, 257);
    EXPECT_EQ(ws.LOADED, 1);
    EXPECT_EQ(ws.mInit(), 0); // already loaded
    EXPECT_EQ((ws.htons)(0x1234), 0x3412);
    EXPECT_EQ(ws.inet_ntoa(ws.inet_addr("127.0.0.1")), "127.0.0.1");
    EXPECT_EQ(ws.inet_addr("1.2.3"), 0xFFFFFFFFu); // no guessing of short forms
    ws.INUSE = 1;
    ws.mKill(); // in use: stays
    EXPECT_EQ(ws.LOADED, 1);
    ws.INUSE = 0;
    ws.mKill();
    EXPECT_EQ(ws.LOADED, 0);
    EXPECT_EQ(frame.texts,
              (std::vector<std::string>{"7 Выгрузить WinSock", "7 Загрузить WinSock"}));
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
    sockaddr_in a{};
    a.sin_family = 2;
    a.sin_addr.s_addr = ws.inet_addr("127.0.0.1");
    ASSERT_EQ(ws.bind(l, &a, sizeof a), 0);
    int len = sizeof a;
    ASSERT_EQ(ws.getsockname(l, &a, &len), 0);
    ws.closesocket(l); // the port is free again, and closed
    EXPECT_NE(ws.connect(s, &a, sizeof a), 0);
    EXPECT_EQ(ws.WSAGetLastError(), 10061);
    EXPECT_NE(ws.closesocket(999999), 0);
    EXPECT_EQ(ws.WSAGetLastError(), 10038);
    ws.closesocket(s);
}

} // namespace
} // namespace tq
