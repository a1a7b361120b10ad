// cSVK: the test transport server - one connection's procedure, the reading of a request,
// the Digest challenge and the answer - and the client's test entry.
#include "common/tcio.h"
#include "common/xml.h"
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/signatura/spki1.h"
#include "net/bindings/wininet.h"
#include "net/bindings/ws.h"
#include "net/svk/http_digest.h"
#include "net/svk/ip_server.h"
#include "net/svk/md5.h"
#include "net/svk/svk.h"
#include "net/svk/svk_impl.h"
#include "net/svk/svk_test_server_records.h"
#include "net/svk/svk_windows.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/picture.h"
#include "platform/socket_window.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <random>
#include <thread>

namespace tq {

using namespace winsock;

namespace {

constexpr uint32_t kServerMsg = 1282;
constexpr std::size_t kMaxHeader = 8000;
// A body whose length the request does not state in a form the server reads.
constexpr std::size_t kUnknownLength = static_cast<std::size_t>(-1);
constexpr std::size_t kMaxLog = 1000;
// A connection that says nothing for this long is closed.
constexpr auto kIdleLimit = std::chrono::minutes(2);
// Refused answers in a row that are looked at without delay.
constexpr int kFreeRefusals = 3;

using SteadyClock = std::chrono::steady_clock;

std::chrono::milliseconds limitMs(int32_t ms) {
    return std::chrono::milliseconds(std::max<int32_t>(ms, 1));
}

const char* const kPage401 = "<HTML><BODY>У вас нет прав на просмотр этой станицы.</BODY></HTML>";

void logBlock(gSVKTCPServer& c, int dir, std::string_view data) {
    if (!c.PQTCP_DATA)
        return;
    struct Report {
        gSVKTCPServer& c;
        ~Report() {
            if (auto* w = SvkWindows::bound(); w && !c.PQTCP_DATA->empty())
                w->serverTraffic(c.SSOCKET, (*c.PQTCP_DATA)[c.PQTCP_DATA->records()]);
        }
    } report{c};
    if (c.PQTCP_DATA->records() >= kMaxLog)
        c.PQTCP_DATA->del(1);
    qTCPData r;
    r.LTIME = clockNow();
    r.LDIR = dir;
    r.SZDIR = dir == 1 ? "Прием" : "Отпр";
    r.LSIZE = static_cast<int32_t>(data.size());
    r.SZBUFF = data;
    int style = dir == 1 ? 1 : 2;
    r.LSTYLE01 = r.LSTYLE02 = r.LSTYLE03 = r.LSTYLE04 = r.LSTYLE05 = style;
    c.PQTCP_DATA->add(r);
}

std::string hexReversed(std::string_view bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += d[b >> 4];
        out += d[b & 15];
    }
    return out;
}

std::string xmlText(std::string_view s) {
    return cXML::escape(s, cXML::kEscText);
}

// The value of `name` in a query ("a=1&b=2"), %XX and "+" decoded; false when missing or
// badly encoded.
bool queryParam(std::string_view query, std::string_view name, std::string& out) {
    while (!query.empty()) {
        std::string_view pair = query.substr(0, query.find('&'));
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        if (pair.substr(0, pair.find('=')) != name || pair.find('=') == std::string_view::npos)
            continue;
        std::string_view v = pair.substr(pair.find('=') + 1);
        out.clear();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '+') {
                out += ' ';
            } else if (v[i] == '%') {
                auto hex = [](char h) {
                    return h >= '0' && h <= '9'   ? h - '0'
                           : h >= 'a' && h <= 'f' ? h - 'a' + 10
                           : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                  : -1;
                };
                if (i + 2 >= v.size())
                    return false;
                const int hi = hex(v[i + 1]), lo = hex(v[i + 2]);
                if (hi < 0 || lo < 0)
                    return false;
                out += static_cast<char>(hi << 4 | lo);
                i += 2;
            } else {
                out += v[i];
            }
        }
        return true;
    }
    return false;
}

// A transport file name as a peer gives it is data only: a plain name of at most 255 bytes
// with no control character and nothing a path is made of.
bool acceptableFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 || ch == '/' || ch == '\\' || ch == ':';
    });
}

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";

} // namespace

// ---- Settings of the test server -----------------------------------------------------------

void cSVK::mLoadTestServerSettings() {
    const std::string f = INIFILE.empty() ? std::string("zn_svk.ini") : INIFILE.str();
    if (SZTEST_USER.empty())
        SZTEST_USER = ini::getString(f, "SVK", "Test_HTTP_User", "");
    if (SZTEST_PASS.empty())
        SZTEST_PASS = ini::getString(mSecretsFile(), "SVK", "Test_HTTP_Pass", "");
    if (SZTEST_REALM.empty())
        SZTEST_REALM = ini::getString(f, "SVK", "Test_Realm", "svk-test");
    if (SZTEST_FOLDER.empty())
        SZTEST_FOLDER = ini::getString(f, "SVK", "Test_Folder", "");
    if (SZTEST_UPLOAD_FOLDER.empty())
        SZTEST_UPLOAD_FOLDER = ini::getString(f, "SVK", "Test_UploadFolder", "");
}

uint16_t cSVK::mStartTestServer(uint16_t port) {
    if (!PCIPSERVER)
        PCIPSERVER = std::make_unique<cIPServer>();
    mLoadTestServerSettings();
    // A user without a password would let in whoever names the user; a user longer than an
    // answer can carry could never come in.
    if (!SZTEST_USER.empty() && SZTEST_PASS.empty()) {
        mTrace(1, "Сервер СВК не запущен: не задан пароль пользователя " + SZTEST_USER);
        return 0;
    }
    if (SZTEST_USER.size() >= decltype(gHTTP_AUTHORIZATION::SZUSERNAME)::capacity) {
        mTrace(1, "Сервер СВК не запущен: слишком длинное имя пользователя");
        return 0;
    }
    return PCIPSERVER->mStartServer(
        port, [this](cIPServer& server, intptr_t s) { return mSVK_TCPServer(server, s); },
        "Сервер СВК");
}

// ---- One connection ---------------------------------------------------------------------------

int32_t cSVK::mSVK_TCPServer(cIPServer& server, intptr_t socket) {
    if ((socket & 0xFFFF) == 0)
        return 255;
    cWS* ws = server.PCWS;
    if (!ws)
        return 254;
    SocketWindow window;
    Queue<qTCPData> log;
    gSVKTCPServer c;
    c.SSOCKET = socket;
    c.HWND = window.handle();
    c.PQTCP_DATA = &log;
    c.FNEED_AUTH = 1;
    mSVK_TCPServer_GetNames(*ws, socket, c.GLOCALADDR, c.GREMOTEADDR);
    qIPConn rec;
    rec.SOCKET = socket;
    rec.SZLOCALIP = c.GLOCALADDR.SZIP;
    rec.SLOCALPORT = c.GLOCALADDR.SPORT;
    rec.SZREMOTEIP = c.GREMOTEADDR.SZIP;
    rec.SREMOTEPORT = c.GREMOTEADDR.SPORT;
    rec.HWND = window.handle();
    server.mConnectionOpened(c.GLOCALADDR.SPORT, rec);
    if (auto* w = SvkWindows::bound())
        w->serverConnectionOpened(*this, c.GLOCALADDR.SPORT, c);

    // Two deadlines bound what a peer holds: the request in progress (restarted after each
    // answer, so idle time between requests counts) and the connection as a whole. A peer
    // that drips its header a byte at a time is cut at the first, one that keeps asking at
    // the second.
    struct Ctx {
        cSVK* self;
        cWS* ws;
        gSVKTCPServer* c;
        cIPServer* server;
        SteadyClock::time_point requestDue, connectionDue;
        int32_t replies = 0;
        void arm(SocketWindow& w) {
            auto left = std::min(requestDue, connectionDue) - SteadyClock::now();
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
            w.setTimer(static_cast<int>(std::clamp<long long>((ms + 9) / 10, 1, 360000)));
        }
    } ctx{this, ws, &c, &server};
    const auto start = SteadyClock::now();
    ctx.requestDue = start + limitMs(LTEST_REQUEST_MS);
    ctx.connectionDue = start + limitMs(LTEST_CONNECTION_MS);
    ctx.arm(window);
    window.userData = reinterpret_cast<intptr_t>(&ctx);
    window.setProc([](intptr_t hwnd, uint32_t msg, intptr_t, intptr_t lParam) -> intptr_t {
        SocketWindow* w = SocketWindow::fromHandle(hwnd);
        auto* x = w ? reinterpret_cast<Ctx*>(w->userData) : nullptr;
        if (!x)
            return 0;
        if (msg == WM_CLOSE) {
            w->destroy();
            return 0;
        }
        if (msg == WM_TIMER) {
            if (SteadyClock::now() >= std::min(x->requestDue, x->connectionDue)) {
                x->self->mTrace(1, "Соединение закрыто по времени");
                w->destroy();
            } else
                x->arm(*w);
            return 0;
        }
        if (msg != kServerMsg)
            return 0;
        int e = static_cast<int>((lParam >> 16) & 0xFFFF);
        int ev = static_cast<int>(lParam & 0xFFFF);
        if (e || (ev & FD_CLOSE)) {
            w->destroy();
            return 0;
        }
        if (ev & FD_READ) {
            char buf[kMaxHeader + 1];
            int n = x->ws->recv(x->c->SSOCKET, buf, static_cast<int>(kMaxHeader), 0);
            if (n < 0) {
                if (x->ws->WSAGetLastError() == WSAEWOULDBLOCK)
                    return 0;
                x->self->mTrace(1, "Error Recv " + std::to_string(n));
                w->destroy();
                return 0;
            }
            if (n == 0) {
                w->destroy();
                return 0;
            }
            x->server->mConnectionHeard(x->c->GLOCALADDR.SPORT, x->c->SSOCKET);
            std::string_view block(buf, static_cast<std::size_t>(n));
            logBlock(*x->c, 1, block);
            x->self->mSVK_TCPServer_Receive(*x->ws, *x->c, block);
            if (x->c->FCLOSE)
                w->destroy();
            else if (x->c->LREPLIES != x->replies) {
                x->replies = x->c->LREPLIES;
                x->requestDue = SteadyClock::now() + limitMs(x->self->LTEST_REQUEST_MS);
                x->arm(*w);
            }
        }
        return 0;
    });
    if (ws->WSAAsyncSelect(socket, window.handle(), kServerMsg, FD_READ | FD_WRITE | FD_CLOSE) !=
        0) {
        int code = ws->WSAGetLastError();
        mTrace(1, "WSAAsyncSelect (FD_READ + FD_CLOSE) = " + std::to_string(code) + "|" +
                      cWS::mGetErrorText(code));
    } else {
        while (!window.closed())
            if (!window.run(kIdleLimit))
                break;
    }
    // The record goes before the window does, so that a stop never posts to a window that
    // is gone.
    server.mConnectionClosed(c.GLOCALADDR.SPORT, socket);
    if (auto* w = SvkWindows::bound())
        w->serverConnectionClosed(socket);
    window.killTimer();
    window.userData = 0;
    ws->WSAAsyncSelect(socket, window.handle(), kServerMsg, 0);
    ws->closesocket(socket);
    return 0;
}

void cSVK::mSVK_TCPServer_GetNames(cWS& ws, intptr_t socket, gSVKAddr& local, gSVKAddr& remote) {
    sockaddr_in a{};
    int len = sizeof a;
    if (ws.getsockname(socket, &a, &len) == 0) {
        local.LIP = a.sin_addr.s_addr;
        local.SZIP = ws.inet_ntoa(local.LIP);
        local.SPORT = (ws.ntohs)(a.sin_port);
    }
    len = sizeof a;
    if (ws.getpeername(socket, &a, &len) == 0) {
        remote.LIP = a.sin_addr.s_addr;
        remote.SZIP = ws.inet_ntoa(remote.LIP);
        remote.SPORT = (ws.ntohs)(a.sin_port);
    }
}

// ---- Reading a request --------------------------------------------------------------------------

int cSVK::mSVK_TCPServer_Receive(cWS& ws, gSVKTCPServer& c, std::string_view block) {
    if (c.LSTATUS == 0) {
        c.SZBUFFCOMMAND.clear();
        c.FNEED_AUTH = 1;
        c.LWWW_AUTH = 0;
    }
    // After each answer the connection is ready for the next request.
    auto next = [&c] {
        c.SZBUFFCOMMAND.clear();
        c.SZBODY.clear();
        c.SZBODY.shrink_to_fit();
        c.LBODYLEFT = 0;
        c.LSTATUS = 0;
        c.FNEED_AUTH = 1;
        c.LWWW_AUTH = 0;
    };
    while (!block.empty()) {
        if (c.LSTATUS == 3) {
            // The small body of a request refused before it: passed over unkept.
            const std::size_t take = std::min(block.size(), c.LBODYLEFT);
            c.LBODYLEFT -= take;
            block.remove_prefix(take);
            if (c.LBODYLEFT > 0)
                return 0;
            next();
            continue;
        }
        if (c.LSTATUS == 2) {
            // The body of a file sent: taken up to its announced length.
            const std::size_t take = std::min(block.size(), c.LBODYLEFT);
            c.SZBODY.append(block.substr(0, take));
            c.LBODYLEFT -= take;
            block.remove_prefix(take);
            if (c.LBODYLEFT > 0)
                return 0;
            c.LSTATUS = 0;
            mSVK_TCPServer_Reply(ws, c);
            if (c.FCLOSE)
                return 0;
            next();
            continue;
        }
        std::size_t had = c.SZBUFFCOMMAND.size();
        c.SZBUFFCOMMAND.append(block.substr(0, kMaxHeader + 4 - std::min(had, kMaxHeader + 4)));
        std::size_t end = c.SZBUFFCOMMAND.find("\r\n\r\n", had >= 3 ? had - 3 : 0);
        if (end == std::string::npos) {
            if (c.SZBUFFCOMMAND.size() > kMaxHeader) {
                mSVK_TCPServer_Send(ws, c,
                                    "HTTP/1.1 431 Request Header Fields Too Large\r\n"
                                    "Content-Length: 0\r\nConnection: close\r\n\r\n");
                c.FCLOSE = 1;
                return 0;
            }
            c.LSTATUS = 1;
            return 0;
        }
        std::size_t used = end + 4 - had; // bytes of this block that belong to the header
        c.SZBUFFCOMMAND.resize(end + 4);
        c.GHTTP_HEADER = gHTTP_Header{};
        std::size_t bodyLength = 0;
        mSVK_TCPServer_ParseRequest(c.SZBUFFCOMMAND, c.GHTTP_HEADER, bodyLength);
        c.LWWW_AUTH = c.GHTTP_HEADER.GHTTP_AUTHORIZATION.SZRESPONSE.empty() ? 0 : 1;
        c.LSTATUS = 0;
        block.remove_prefix(std::min(used, block.size()));
        if (c.GHTTP_HEADER.ISDATA || bodyLength) {
            // Only a file sent to the server has a body, and only one of a stated length that
            // the server takes; anything else is said and ends the connection unread.
            const char* refusal = nullptr;
            if (!mSVK_TCPServer_IsUpload(c.GHTTP_HEADER))
                refusal = "HTTP/1.1 405 Method Not Allowed\r\nAllow: GET\r\n";
            else if (bodyLength == kUnknownLength)
                refusal = "HTTP/1.1 411 Length Required\r\n";
            else if (bodyLength > static_cast<uint64_t>(std::max<int64_t>(LTEST_UPLOAD_MAX, 0)))
                refusal = "HTTP/1.1 413 Payload Too Large\r\n";
            if (refusal) {
                mSVK_TCPServer_Send(ws, c,
                                    std::string(refusal) +
                                        "Content-Length: 0\r\nConnection: close\r\n\r\n");
                c.FCLOSE = 1;
                return 0;
            }
            if (bodyLength > 0) {
                // A body is kept only from a client let in: the refusal goes out before it, and
                // the body is then passed over as it comes, nothing of it held (a client that
                // sends its first file before the challenge goes on on its connection).
                if (!mSVK_TCPServer_Authorized(c)) {
                    mSVK_TCPServer_Send(ws, c, mSVK_TCPServer_Reply401(c));
                    if (c.FCLOSE)
                        return 0;
                    c.LSTATUS = 3;
                    c.LBODYLEFT = bodyLength;
                    continue;
                }
                c.FNEED_AUTH = 0; // let in once, for this request
                c.LSTATUS = 2;
                c.LBODYLEFT = bodyLength;
                c.SZBODY.clear();
                continue;
            }
        }
        mSVK_TCPServer_Reply(ws, c);
        if (c.FCLOSE)
            return 0;
        next();
    }
    return 0;
}

int cSVK::mSVK_TCPServer_ParseRequest(std::string_view text, gHTTP_Header& h,
                                      std::size_t& bodyLength) {
    bodyLength = 0;
    std::size_t eol = text.find("\r\n");
    std::string_view line = text.substr(0, eol);
    std::size_t b1 = line.find(' ');
    std::size_t b2 = b1 == std::string_view::npos ? b1 : line.find(' ', b1 + 1);
    if (b2 == std::string_view::npos)
        mTrace(1, "Ошибка распознования RequestLine " + std::string(line.substr(0, 200)));
    else {
        h.SZMETHOD = line.substr(0, b1);
        h.SZREQUESTLINE = line.substr(b1 + 1, b2 - b1 - 1);
        h.SZVER = line.substr(b2 + 1);
    }
    std::size_t pos = eol == std::string_view::npos ? text.size() : eol + 2;
    while (pos < text.size()) {
        std::size_t e = text.find("\r\n", pos);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view l = text.substr(pos, e - pos);
        pos = e + 2;
        std::size_t colon = l.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        std::string_view name = trimRight(l.substr(0, colon));
        std::string_view value = trim(l.substr(colon + 1), " \t");
        if (equalNoCase1251(name, "Authorization"))
            mHTTP_ParseAuthorization(value, h.GHTTP_AUTHORIZATION, [&](std::string_view n) {
                mTrace(1, "Нераспознанный ярлык в HTTP Authorization " + std::string(n));
            });
        else if (equalNoCase1251(name, "Connection"))
            h.SZCONNECTION = value;
        else if (equalNoCase1251(name, "Host"))
            h.SZHOST = value;
        else if (equalNoCase1251(name, "Content-Length")) {
            h.SZCONTENT_LENGTH = value;
            // Digits only, and not past what a length can be; anything else is no length.
            std::size_t n = 0;
            bool ok = !value.empty() && value.size() <= 15;
            for (char ch : value)
                ok = ok && ch >= '0' && ch <= '9';
            for (char ch : value)
                n = ok ? n * 10 + static_cast<std::size_t>(ch - '0') : 0;
            if (bodyLength != kUnknownLength)
                bodyLength = ok ? n : kUnknownLength;
        } else if (equalNoCase1251(name, "Transfer-Encoding"))
            bodyLength = kUnknownLength; // a chunked body is not read
        else if (equalNoCase1251(name, "Content-Type"))
            h.SZCONTENT_TYPE = value;
        else
            mTrace(1, "Нераспознанный ярлык в HTTP заголовке " + std::string(name.substr(0, 63)));
    }
    h.ISDATA = h.SZMETHOD.view() == "POST" ? 1 : 0;
    return 0;
}

// ---- Answering -------------------------------------------------------------------------------

int cSVK::mSVK_TCPServer_Send(cWS& ws, gSVKTCPServer& c, std::string_view reply) {
    std::size_t sent = 0;
    // A peer that takes nothing for ten seconds is given up.
    for (int waits = 0; sent < reply.size() && waits < 200;) {
        int n = ws.send(c.SSOCKET, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
        if (n < 0) {
            if (ws.WSAGetLastError() != WSAEWOULDBLOCK) {
                c.FCLOSE = 1;
                return -1;
            }
            ++waits;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        sent += static_cast<std::size_t>(n);
    }
    if (sent < reply.size()) {
        c.FCLOSE = 1;
        return -1;
    }
    logBlock(c, 2, reply.substr(0, 7999));
    ++c.LREPLIES;
    return 0;
}

bool cSVK::mSVK_TCPServer_Authorized(const gSVKTCPServer& c) {
    if (c.FNEED_AUTH == 0)
        return true;
    if (c.LWWW_AUTH != 1 || SZTEST_USER.empty())
        return false;
    // Guessing is slowed down per client address: after a few refused answers in a row from
    // one address each further answer of it takes its turn, the turns spaced by a delay that
    // doubles with every refusal. An answer whose turn lies past the longest delay is refused
    // unread. Other clients are not held up.
    const uint32_t address = c.GREMOTEADDR.LIP;
    auto backoff = [&]() -> Impl::AuthBackoff& {
        auto& all = impl_->authBackoff;
        if (auto it = all.find(address); it != all.end())
            return it->second;
        if (all.size() >= Impl::kBackoffAddresses) {
            // Forget the addresses whose last refusal is past its delay.
            const auto now = SteadyClock::now();
            for (auto it = all.begin(); it != all.end();)
                it = it->second.notBefore < now ? all.erase(it) : std::next(it);
            if (all.size() >= Impl::kBackoffAddresses)
                return impl_->authBackoffRest;
        }
        return all[address];
    };
    {
        std::unique_lock lock(impl_->nonceMutex);
        Impl::AuthBackoff& b = backoff();
        if (b.refusals >= kFreeRefusals) {
            const auto now = SteadyClock::now();
            const auto turn = std::max(now, b.notBefore);
            const auto longest = limitMs(LTEST_AUTH_DELAY_MAX_MS);
            if (turn - now > longest) {
                mTrace(1, "Слишком много неверных ответов, ответ отклонен");
                return false;
            }
            int doublings = std::min(b.refusals - kFreeRefusals, 20);
            auto delay = std::min<std::chrono::milliseconds>(
                limitMs(LTEST_AUTH_DELAY_MS) * (1LL << doublings), longest);
            b.notBefore = turn + delay;
            lock.unlock();
            std::this_thread::sleep_until(turn);
        }
    }
    bool ok = mSVK_TCPServer_AnswerMatches(c);
    std::lock_guard lock(impl_->nonceMutex);
    Impl::AuthBackoff& b = backoff();
    if (ok)
        b = {};
    else if (b.refusals < 1000)
        ++b.refusals;
    return ok;
}

bool cSVK::mSVK_TCPServer_AnswerMatches(const gSVKTCPServer& c) {
    const gHTTP_AUTHORIZATION& a = c.GHTTP_HEADER.GHTTP_AUTHORIZATION;
    if (a.SZUSERNAME.view() != SZTEST_USER || a.SZREALM.view() != SZTEST_REALM.view())
        return false;
    // Only a nonce this server gave out is taken.
    {
        std::lock_guard lock(impl_->nonceMutex);
        bool known = false;
        for (const auto& n : impl_->issuedNonces)
            known = known || n.nonce == a.SZNONCE.view();
        if (!known)
            return false;
    }
    // The digest covers the request's own URI (a client may leave the query out).
    std::string_view target = c.GHTTP_HEADER.SZREQUESTLINE.view();
    std::string_view path = target.substr(0, target.find('?'));
    if (a.SZURI.view() != target && a.SZURI.view() != path)
        return false;
    cMD5 md5;
    if (!mHTTP_DigestAnswerMatches(md5, a, c.GHTTP_HEADER.SZMETHOD.view(), SZTEST_PASS))
        return false;
    // A right answer is taken once: with a nonce count the count must rise from one request
    // to the next, without one the nonce is used up. A copy of an answer is refused.
    uint32_t count = 0;
    std::string_view nc = a.SZNONCECOUNT.view();
    if (!a.SZQOP.empty()) {
        if (nc.size() != 8)
            return false;
        for (char ch : nc) {
            int v = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (v < 0)
                return false;
            count = count << 4 | static_cast<uint32_t>(v);
        }
    }
    std::lock_guard lock(impl_->nonceMutex);
    for (auto& n : impl_->issuedNonces) {
        if (n.nonce != a.SZNONCE.view())
            continue;
        if (n.usedUp || (a.SZQOP.empty() ? n.lastCount != 0 : count <= n.lastCount)) {
            mTrace(1, "Повторный ответ авторизации отклонен");
            return false;
        }
        if (a.SZQOP.empty())
            n.usedUp = true;
        else
            n.lastCount = count;
        return true;
    }
    return false; // the nonce went out of the list meanwhile
}

int cSVK::mSVK_TCPServer_Challenge(gSVKTCPServer& c) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> code(32, 120);
    std::string tail;
    for (int i = 0; i < 30; ++i)
        tail += static_cast<char>(code(rng));
    const std::string stamp =
        dateText(today(), "@d06.", true) + " " + dateText(clockNow(), "@t04", true);
    std::string nonce = hexReversed(stamp + ":Ruruduzo-Zovo:" + tail);
    {
        const uint64_t peer = uint64_t(c.GREMOTEADDR.LIP) << 16 | c.GREMOTEADDR.SPORT;
        std::lock_guard lock(impl_->nonceMutex);
        auto& list = impl_->issuedNonces;
        list.push_back({nonce, peer});
        std::size_t mine = 0;
        for (auto it = list.end(); it != list.begin();) {
            --it;
            if (it->peer == peer && ++mine > Impl::kNoncesPerPeer) {
                list.erase(it);
                break;
            }
        }
        while (list.size() > Impl::kNoncesKept)
            list.pop_front();
    }
    gHTTP_WWW_AUTH& w = c.GHTTP_HEADER.GHTTP_WWW_AUTH;
    w = gHTTP_WWW_AUTH{};
    w.SZNONCE = nonce;
    w.SZCHALLENGE = "Digest";
    w.SZQOP = "auth";
    w.SZALGORITHM = "MD5-sess";
    w.SZCHARSET = "utf-8";
    w.SZREALM = SZTEST_REALM;
    return 0;
}

std::string cSVK::mSVK_TCPServer_Reply401(gSVKTCPServer& c) {
    mSVK_TCPServer_Challenge(c);
    const gHTTP_WWW_AUTH& w = c.GHTTP_HEADER.GHTTP_WWW_AUTH;
    std::string page = kPage401;
    std::string r = "HTTP/1.1 401 Unauthorized \r\n";
    r += "Content-Length: " + std::to_string(page.size()) + "\r\n";
    r += "Content-Type: text/html\r\n";
    r += "Server: Korsal/1.0\r\n";
    r += "WWW-Authenticate: " + w.SZCHALLENGE.str() + " qop=\"" + w.SZQOP.str() +
         "\",algorithm=" + w.SZALGORITHM.str() + ",nonce=\"" + w.SZNONCE.str() +
         "\",charset=" + w.SZCHARSET.str() + ",realm=\"" + w.SZREALM.str() + "\"\r\n";
    r += "\r\n" + page;
    return r.substr(0, 2047);
}

std::string cSVK::mSVK_TCPServer_Page(const gHTTP_Header& h, int& code) {
    std::string_view target = h.SZREQUESTLINE.view();
    std::string_view path = target.substr(0, target.find('?'));
    std::string_view query =
        target.find('?') == std::string_view::npos ? "" : target.substr(target.find('?') + 1);
    const std::string head = kXmlHead;
    code = 200;
    if (equalNoCase1251(path, "/KbrInterface/System/Version.aspx"))
        return head + "<ResponseInfo><Description>Тестовый сервер СВК 1.0</Description>"
                      "</ResponseInfo>\r\n";
    if (equalNoCase1251(path, "/KbrInterface/System/Main.aspx") &&
        query.find("Method=List") != std::string_view::npos) {
        std::string body = head + "<MessageList>";
        std::vector<fs::Entry> files;
        if (!SZTEST_FOLDER.empty() && fs::list(SZTEST_FOLDER.view(), files))
            for (const fs::Entry& f : files) {
                if (f.info.attrib & fs::AttrDirectory)
                    continue;
                // A name holding a byte XML forbids would make the whole list unreadable: such
                // a file is left out of it, with a line in the trace.
                if (std::any_of(f.name.begin(), f.name.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x20; })) {
                    mTrace(1, "Файл с управляющими символами в имени не показан в списке");
                    continue;
                }
                char hex[33];
                cMD5().mMD5_Hex(f.name.data(), f.name.size(), hex);
                body += "<MessageItem><InstanceID>" + std::string(hex) + "</InstanceID>";
                // When the file came, as the server writes a time: yyyy-mm-ddThh:mm:ss.
                body += "<ReceiveTime>" + dateText(f.info.date, "@d10-", true) + "T" +
                        dateText(f.info.time, "@t04", true) + "</ReceiveTime>";
                body += "<MessageFormat>ED</MessageFormat><Priority>5</Priority>";
                body += "<LegacyTransportFileName>" + xmlText(f.name) +
                        "</LegacyTransportFileName></MessageItem>";
            }
        return body + "</MessageList>\r\n";
    }
    code = 404;
    return {};
}

bool cSVK::mSVK_TCPServer_IsUpload(const gHTTP_Header& h) {
    std::string_view target = h.SZREQUESTLINE.view();
    const std::size_t q = target.find('?');
    std::string method;
    return h.SZMETHOD.view() == "POST" && q != std::string_view::npos &&
           equalNoCase1251(target.substr(0, q), "/KbrInterface/System/Main.aspx") &&
           queryParam(target.substr(q + 1), "Method", method) && method == "Upload";
}

std::string cSVK::mSVK_TCPServer_Upload(gSVKTCPServer& c, int& code) {
    std::string_view target = c.GHTTP_HEADER.SZREQUESTLINE.view();
    std::string name;
    if (SZTEST_UPLOAD_FOLDER.empty()) {
        mTrace(1, "Прием файлов не настроен: файл отклонен");
        code = 403;
        return {};
    }
    if (!queryParam(target.substr(target.find('?') + 1), "FileName", name) ||
        !acceptableFileName(name)) {
        mTrace(1, "Недопустимое имя файла: файл отклонен");
        code = 400;
        return {};
    }
    // The file is kept under the server's own name: the message's identifier. The name the
    // peer gave only travels in the answer.
    const uint32_t number = ++impl_->uploadCount;
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    const std::string seed = name + "|" + std::to_string(clockNow()) + "|" +
                             std::to_string(today()) + "|" + std::to_string(number) + "|" +
                             std::to_string(rng());
    char hex[33];
    cMD5().mMD5_Hex(seed.data(), seed.size(), hex);
    const std::string id(hex);
    const std::string folder = fs::withSeparator(SZTEST_UPLOAD_FOLDER.str());
    fs::File out;
    if (!out.open(folder + id + ".bin", fs::Mode::CreateNew) || !out.writeAll(c.SZBODY.data(), c.SZBODY.size()) ||
        !out.close()) {
        (void)fs::removeFile(folder + id + ".bin");
        mTrace(1, "Файл не сохранен: " + name);
        code = 500;
        return {};
    }
    mTrace(0, "Принят файл " + name + " (" + std::to_string(c.SZBODY.size()) + " байт) как " + id);
    code = 200;
    const std::string when = dateText(today(), "@d10-", true) + "T" +
                             dateText(clockNow(), "@t04", true);
    return std::string(kXmlHead) + "<MessageList><MessageItem><InstanceID>" + id +
           "</InstanceID><ReceiveTime>" + when +
           "</ReceiveTime><MessageFormat>ED</MessageFormat><Priority>5</Priority>"
           "<LegacyTransportFileName>" +
           xmlText(name) + "</LegacyTransportFileName></MessageItem></MessageList>\r\n";
}

int cSVK::mSVK_TCPServer_Reply(cWS& ws, gSVKTCPServer& c) {
    if (!mSVK_TCPServer_Authorized(c))
        return mSVK_TCPServer_Send(ws, c, mSVK_TCPServer_Reply401(c));
    mTrace(0, "Авторизован!");
    int code = 200;
    std::string body = mSVK_TCPServer_IsUpload(c.GHTTP_HEADER)
                           ? mSVK_TCPServer_Upload(c, code)
                           : mSVK_TCPServer_Page(c.GHTTP_HEADER, code);
    const char* line = code == 200   ? "HTTP/1.1 200 OK\r\n"
                       : code == 400 ? "HTTP/1.1 400 Bad Request\r\n"
                       : code == 403 ? "HTTP/1.1 403 Forbidden\r\n"
                       : code == 500 ? "HTTP/1.1 500 Internal Server Error\r\n"
                                     : "HTTP/1.1 404 Not Found\r\n";
    std::string r = line;
    r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (code == 200)
        r += "Content-Type: text/xml; charset=windows-1251\r\n";
    r += "Server: Korsal/1.0\r\n\r\n";
    return mSVK_TCPServer_Send(ws, c, r + body);
}

// ---- The test entry
// ------------------------------------------------------------------------------

int cSVK::mTest(int32_t number) {
    SvkWindows* w = SvkWindows::bound();
    switch (number) {
    case 1:
        if (w)
            w->md5TestWindow();
        return 0;
    case 2:
        return mTestSignaturaContext();
    case 3:
        if (w)
            w->digestCheckWindow(*this);
        return 0;
    case 4:
        if (mInit() == 0 && w && PCWININET)
            w->winInetTestWindow(*this);
        return 0;
    case 5:
        if (mInit() == 0 && PCCRYPT32)
            PCCRYPT32->mTestHash();
        return 0;
    case 99999:
        if (PCIPSERVER)
            PCIPSERVER->mStopServer(0);
        return 0;
    default:
        if (number >= 1001 && number <= 65535) {
            // The caller says which step failed: the client (-2) or the port (-3).
            if (mInit() != 0)
                return -2;
            return mStartTestServer(static_cast<uint16_t>(number)) != 0 ? 0 : -3;
        }
        message("Проверка СВК", "Проверки СВК с номером " + std::to_string(number) +
                                    " нет.||Подробности: tcSVK.mTest " + std::to_string(number));
        return 0;
    }
}

int cSVK::mTestSignaturaContext() {
    if (mInit() != 0 || !PCSPKI1)
        return 0;
    if (testContext_) {
        int32_t r = PCSPKI1->mVCERT_Uninitialize(testContext_);
        if (r == 0) {
            testContext_ = 0;
            message("Проверка СВК", "Контекст СКЗИ освобожден.||Подробности: OK - free context");
        } else
            message("Проверка СВК", "Контекст СКЗИ не освобожден: код ошибки " +
                                        std::to_string(r) +
                                        ".||Подробности: Err - free context " + std::to_string(r));
        return 0;
    }
    const std::string f = INIFILE.str();
    std::string pse =
        ini::getString(f, "SVK", "Test_PSE", "amyABJ_kfuhgoD:\\PTG\\MWH_iobs\\jqmjw.bgq");
    std::string store =
        ini::getString(f, "SVK", "Test_LocalStore", "file://F:\\SVK\\SCS_test\\local.gdbm");
    spki::LocalParam p;
    p.SIZE = 24;
    p.FLAG = 0;
    p.PSE = pse.c_str();
    p.LOCALSTORE = store.c_str();
    int32_t ctx = 0;
    int32_t r = PCSPKI1->mVCERT_InitializeEx(1, &p, &ctx);
    if (r == 0) {
        testContext_ = ctx;
        message("Проверка СВК", "Контекст СКЗИ открыт.||Подробности: OK");
    } else
        message("Проверка СВК",
                "Контекст СКЗИ не открыт: проверьте ключевой носитель и пути к справочникам "
                "ключей в настройках СВК.||Подробности: Err - get context " +
                    std::to_string(r));
    return 0;
}

} // namespace tq
