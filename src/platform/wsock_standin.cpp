// "wsock32.dll" on this platform: the Windows Sockets 1.1 entry points over POSIX sockets.
//
// A SOCKET is the POSIX descriptor. Errors are kept per thread as Windows Sockets codes
// (WSAGetLastError), so the texts the users show for a code stay true. Asynchronous
// events go to a SocketWindow (WSAAsyncSelect); a host lookup for a window is answered at
// once by a message queued to it. What the layer cannot do fails with WSAEOPNOTSUPP.
#include "platform/dyn.h"
#include "platform/dyn_standins.h"
#include "platform/socket_window.h"
#include "platform/winsock.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tq::winsock {

// Callers pass errno from a POSIX call that has just failed. A value not listed becomes WSAEINVAL,
// so a failure is never reported as 0.
int wsaFromErrno(int err) {
    switch (err) {
    case EINTR:
        return WSAEINTR;
    // fdOf turns an impossible SOCKET value into -1, which the kernel rejects with EBADF. The
    // caller then reads that the handle is no socket.
    case EBADF:
        return WSAENOTSOCK;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    // EWOULDBLOCK has the same number as EAGAIN on Linux, so a second case label for it would not
    // compile.
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEWOULDBLOCK; // a non-blocking connect under way
    case EALREADY:
        return WSAEALREADY;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EDESTADDRREQ:
        return WSAEDESTADDRREQ;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case EPROTOTYPE:
        return WSAEPROTOTYPE;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EPROTONOSUPPORT:
        return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT:
        return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP:
        return WSAEOPNOTSUPP;
    case EPFNOSUPPORT:
        return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    // A send on a connection the peer has closed ends here as EPIPE, because posixFlags suppresses
    // the signal. Windows has no such code and reports a reset.
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case ELOOP:
        return WSAELOOP;
    case ENAMETOOLONG:
        return WSAENAMETOOLONG;
    case EHOSTDOWN:
        return WSAEHOSTDOWN;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

// getaddrinfo returns its own error numbers, which overlap neither errno nor the Windows codes in
// meaning, so they need a separate table.
int wsaFromGai(int gaiError) {
    switch (gaiError) {
    case EAI_NONAME:
        return WSAHOST_NOT_FOUND;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return WSANO_DATA;
#endif
    case EAI_AGAIN:
        return WSATRY_AGAIN;
    // Here the real cause is in errno, so this has to run before another call can overwrite it.
    case EAI_SYSTEM:
        return wsaFromErrno(errno);
    default:
        return WSANO_RECOVERY;
    }
}

} // namespace tq::winsock

namespace tq::dyn::standins {

using namespace tq::winsock;

namespace {

using A = intptr_t;

// A call that succeeds leaves this untouched, so the value means something only right after a
// failure on the same thread.
thread_local int tlsLastError = 0;
// Successful wsStartup calls not yet matched by wsCleanup. Only wsSocket asks for it, through
// started().
std::atomic<int> startups{0};

// Which window each selected socket reports to, and the pending host lookups.
std::mutex stateMutex;
// Descriptor to window handle, guarded by stateMutex. An entry must go before its descriptor is
// closed, because the kernel hands the same number out again.
std::map<int, intptr_t> selectedTo;
struct Lookup {
    intptr_t hwnd;
    uint32_t msg;
};
// Task number to the window and message its answer was posted with; wsCancelAsyncRequest needs
// both to find that message. Guarded by stateMutex.
std::map<intptr_t, Lookup> lookups;
// Starts at 1 because a task number of 0 tells the caller that the lookup was refused.
std::atomic<intptr_t> nextLookup{1};

// Records the code and returns SOCKET_ERROR, so a caller can fail in one expression. It also
// serves wsSocket and wsAccept, whose INVALID_SOCKET has the same bits. Calls that fail with 0 set
// tlsLastError themselves.
A fail(int code) {
    tlsLastError = code;
    return SOCKET_ERROR;
}
A failErrno() {
    return fail(wsaFromErrno(errno));
}

bool started() {
    return startups.load() > 0;
}

// The range check keeps a wide value from being cut down to some other live descriptor:
// 0x100000003 would become 3 by a plain cast. INVALID_SOCKET gives -1 whether it arrives as -1 or
// as 0xFFFFFFFF.
int fdOf(A s) {
    return s >= 0 && s <= 0x7FFFFFFF ? static_cast<int>(s) : -1;
}

// Null means that the socket is not selected or that its handle yields no window. It takes
// stateMutex, which is not recursive, so code already holding that lock must search selectedTo
// itself, as wsAsyncSelect and wsClosesocket do.
SocketWindow* windowOf(int fd) {
    std::lock_guard lock(stateMutex);
    auto it = selectedTo.find(fd);
    return it == selectedTo.end() ? nullptr : SocketWindow::fromHandle(it->second);
}

// Windows Sockets posts an event once and repeats it only after the program makes the call that
// answers it. The calls below use this to tell the window that such a call was made.
void rearm(int fd, long event) {
    if (SocketWindow* w = windowOf(fd))
        w->rearm(fd, event);
}

// Windows option numbers to POSIX ones; false for an option this layer does not know.
bool mapOption(A level, A name, int& plevel, int& pname) {
    // The Windows numbers cannot be passed through. On Linux 4, which is SO_REUSEADDR there, means
    // SO_ERROR, and SOL_SOCKET itself is 1.
    if (level == 0xFFFF) {
        plevel = SOL_SOCKET;
        switch (name) {
        case 0x0004:
            pname = SO_REUSEADDR;
            return true;
        case 0x0008:
            pname = SO_KEEPALIVE;
            return true;
        case 0x0020:
            pname = SO_BROADCAST;
            return true;
        case 0x0080:
            pname = SO_LINGER;
            return true;
        case 0x1001:
            pname = SO_SNDBUF;
            return true;
        case 0x1002:
            pname = SO_RCVBUF;
            return true;
        case 0x1005:
            pname = SO_SNDTIMEO;
            return true;
        case 0x1006:
            pname = SO_RCVTIMEO;
            return true;
        case 0x1007:
            pname = SO_ERROR;
            return true;
        case 0x1008:
            pname = SO_TYPE;
            return true;
        default:
            return false;
        }
    }
    // The level and TCP_NODELAY have the same numbers on both sides.
    if (level == IPPROTO_TCP && name == 1) {
        plevel = IPPROTO_TCP;
        pname = TCP_NODELAY;
        return true;
    }
    return false;
}

// Only IPv4 addresses of the full size travel through this layer.
bool validAddress(A name, A len) {
    // A longer length passes, since the callers hand the kernel sizeof(sockaddr_in) and not the
    // caller's figure. The length is tested before the family is read, so a short buffer is not
    // read past its end.
    if (!name || len < static_cast<A>(sizeof(sockaddr_in)))
        return false;
    return reinterpret_cast<const sockaddr*>(name)->sa_family == AF_INET;
}

A wsAccept(A s, A addr, A addrlen) {
    // The length goes in as the room in the buffer and comes back as the size of the address. It
    // travels through a socklen_t of its own because the caller's variable is an int.
    socklen_t len = addrlen ? static_cast<socklen_t>(*reinterpret_cast<int*>(addrlen)) : 0;
    int fd = ::accept4(fdOf(s), addr ? reinterpret_cast<sockaddr*>(addr) : nullptr,
                       addr ? &len : nullptr, SOCK_CLOEXEC);
    // This stands before the failure check, so FD_ACCEPT can come again even after an accept that
    // brought no connection.
    rearm(fdOf(s), FD_ACCEPT);
    if (fd < 0)
        return failErrno();
    if (addrlen)
        *reinterpret_cast<int*>(addrlen) = static_cast<int>(len);
    return fd;
}

A wsBind(A s, A name, A len) {
    if (!validAddress(name, len))
        return fail(WSAEFAULT);
    if (::bind(fdOf(s), reinterpret_cast<const sockaddr*>(name), sizeof(sockaddr_in)) != 0)
        return failErrno();
    return 0;
}

// The selection is dropped before the descriptor is closed. In the other order another thread
// could open a socket with the same number in between, and its fresh selection would be the one
// erased.
A wsClosesocket(A s) {
    int fd = fdOf(s);
    {
        std::lock_guard lock(stateMutex);
        auto it = selectedTo.find(fd);
        if (it != selectedTo.end()) {
            if (SocketWindow* w = SocketWindow::fromHandle(it->second))
                w->forget(fd);
            selectedTo.erase(it);
        }
    }
    if (::close(fd) != 0)
        return failErrno();
    return 0;
}

A wsConnect(A s, A name, A len) {
    if (!validAddress(name, len))
        return fail(WSAEFAULT);
    // On a non-blocking socket a connect under way also lands in the failure branch: EINPROGRESS
    // becomes WSAEWOULDBLOCK, which the caller has to read as started, not as failed.
    if (::connect(fdOf(s), reinterpret_cast<const sockaddr*>(name), sizeof(sockaddr_in)) != 0)
        return failErrno();
    return 0;
}

A wsGetName(bool peer, A s, A name, A namelen) {
    if (!name || !namelen)
        return fail(WSAEFAULT);
    // The caller's variable holds the room in the buffer on entry and the size of the address on
    // return; it is left alone when the call fails.
    socklen_t len = static_cast<socklen_t>(*reinterpret_cast<int*>(namelen));
    int rc = peer ? ::getpeername(fdOf(s), reinterpret_cast<sockaddr*>(name), &len)
                  : ::getsockname(fdOf(s), reinterpret_cast<sockaddr*>(name), &len);
    if (rc != 0)
        return failErrno();
    *reinterpret_cast<int*>(namelen) = static_cast<int>(len);
    return 0;
}
A wsGetpeername(A s, A name, A namelen) {
    return wsGetName(true, s, name, namelen);
}
A wsGetsockname(A s, A name, A namelen) {
    return wsGetName(false, s, name, namelen);
}

A wsGetsockopt(A s, A level, A name, A val, A lenp) {
    int pl = 0, pn = 0;
    if (!mapOption(level, name, pl, pn))
        return fail(WSAENOPROTOOPT);
    if (!val || !lenp)
        return fail(WSAEFAULT);
    int v = 0;
    socklen_t len = sizeof v;
    if (::getsockopt(fdOf(s), pl, pn, &v, &len) != 0)
        return failErrno();
    // The pending error is an errno value and needs translating like any other: ECONNREFUSED is
    // 111 on Linux and 10061 in Windows Sockets. Zero is skipped, because wsaFromErrno would turn
    // "no error" into WSAEINVAL.
    if (pn == SO_ERROR && v)
        v = wsaFromErrno(v);
    std::memcpy(reinterpret_cast<void*>(val), &v, sizeof v);
    *reinterpret_cast<int*>(lenp) = sizeof v;
    return 0;
}

A wsSetsockopt(A s, A level, A name, A val, A len) {
    int pl = 0, pn = 0;
    // SO_ERROR and SO_TYPE can only be read, so setting them is refused in the same way as an
    // unknown option.
    if (!mapOption(level, name, pl, pn) || pn == SO_ERROR || pn == SO_TYPE)
        return fail(WSAENOPROTOOPT);
    // Each branch below copies exactly four bytes from the caller, so fewer cannot be accepted.
    if (!val || len < 4)
        return fail(WSAEFAULT);
    int rc;
    if (pn == SO_SNDTIMEO || pn == SO_RCVTIMEO) { // milliseconds there, a timeval here
        uint32_t ms;
        std::memcpy(&ms, reinterpret_cast<const void*>(val), 4);
        // 2500 ms becomes 2 s and 500000 us. A value of 0 gives a zero timeval, which means no
        // time limit on both sides.
        timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        rc = ::setsockopt(fdOf(s), pl, pn, &tv, sizeof tv);
    } else if (pn == SO_LINGER) { // two unsigned shorts there
        // The POSIX struct has two ints, so the caller's four bytes cannot be passed as they are.
        // The shorts 1 and 5 become "on" and five seconds.
        uint16_t l[2];
        std::memcpy(l, reinterpret_cast<const void*>(val), 4);
        linger lg{l[0], l[1]};
        rc = ::setsockopt(fdOf(s), pl, pn, &lg, sizeof lg);
    } else {
        int v = 0;
        // Copied and not read through an int pointer, because the caller's buffer need not be
        // aligned.
        std::memcpy(&v, reinterpret_cast<const void*>(val), 4);
        rc = ::setsockopt(fdOf(s), pl, pn, &v, sizeof v);
    }
    return rc == 0 ? 0 : failErrno();
}

// The 32-bit result is widened with its sign. On a little-endian machine 0xFF becomes 0xFF000000,
// a negative A whose low 32 bits are the answer.
A wsHtonl(A v) {
    return static_cast<int32_t>(htonl(static_cast<uint32_t>(v)));
}
// The 16-bit result is widened with zeros, unlike the 32-bit one: port 80 becomes 0x5000 (20480)
// on a little-endian machine.
A wsHtons(A v) {
    return htons(static_cast<uint16_t>(v));
}
A wsNtohl(A v) {
    return static_cast<int32_t>(ntohl(static_cast<uint32_t>(v)));
}
A wsNtohs(A v) {
    return ntohs(static_cast<uint16_t>(v));
}

A wsInetAddr(A text) {
    in_addr a{};
    if (!text || ::inet_pton(AF_INET, reinterpret_cast<const char*>(text), &a) != 1)
        return static_cast<int32_t>(INADDR_NONE);
    return static_cast<int32_t>(a.s_addr);
}

A wsInetNtoa(A addr) {
    // The result points into this buffer. It belongs to the thread and holds until the thread's
    // next call, so the caller copies the text if it needs it longer and never frees it.
    thread_local char buf[INET_ADDRSTRLEN];
    in_addr a{};
    a.s_addr = static_cast<uint32_t>(addr);
    if (!::inet_ntop(AF_INET, &a, buf, sizeof buf))
        return 0;
    return reinterpret_cast<A>(buf);
}

A wsIoctlsocket(A s, A cmd, A argp) {
    if (!argp)
        return fail(WSAEFAULT);
    auto* arg = reinterpret_cast<uint32_t*>(argp);
    int fd = fdOf(s);
    // The comparison is made on 32 bits because the top bit of this command is set: passed as a
    // signed 32-bit value it arrives in A as a negative number.
    if (static_cast<uint32_t>(cmd) == 0x8004667EU) { // FIONBIO
        int fl = ::fcntl(fd, F_GETFL);
        // Only the one flag changes; the other status flags read above are written back as they
        // were.
        if (fl < 0 || ::fcntl(fd, F_SETFL, *arg ? fl | O_NONBLOCK : fl & ~O_NONBLOCK) != 0)
            return failErrno();
        return 0;
    }
    if (static_cast<uint32_t>(cmd) == 0x4004667FU) { // FIONREAD
        int n = 0;
        if (::ioctl(fd, FIONREAD, &n) != 0)
            return failErrno();
        *arg = static_cast<uint32_t>(n);
        return 0;
    }
    return fail(WSAEINVAL);
}

A wsListen(A s, A backlog) {
    return ::listen(fdOf(s), static_cast<int>(backlog)) == 0 ? 0 : failErrno();
}

int posixFlags(A flags) {
    // Without this flag, writing to a connection the peer has closed would raise SIGPIPE, which
    // ends the process by default.
    int f = MSG_NOSIGNAL;
    // Flags 1 and 2 are translated and the other bits are dropped without an error: 3 gives both
    // MSG_OOB and MSG_PEEK, 4 gives neither.
    if (flags & 1)
        f |= MSG_OOB;
    if (flags & 2)
        f |= MSG_PEEK;
    return f;
}

A wsRecv(A s, A buf, A len, A flags) {
    if (!buf || len < 0)
        return fail(WSAEFAULT);
    ssize_t n =
        ::recv(fdOf(s), reinterpret_cast<void*>(buf), static_cast<size_t>(len), posixFlags(flags));
    // Done after the read, so FD_READ can come again when the caller took only part of what had
    // arrived. A result of 0 is the peer's orderly close, not a failure.
    rearm(fdOf(s), FD_READ);
    return n < 0 ? failErrno() : static_cast<A>(n);
}

A wsRecvfrom(A s, A buf, A len, A flags, A from, A fromlen) {
    if (!buf || len < 0)
        return fail(WSAEFAULT);
    // Without a length pointer the room counts as 0. The sender's address is asked for only when
    // `from` is given.
    socklen_t fl = fromlen ? static_cast<socklen_t>(*reinterpret_cast<int*>(fromlen)) : 0;
    ssize_t n = ::recvfrom(fdOf(s), reinterpret_cast<void*>(buf), static_cast<size_t>(len),
                           posixFlags(flags), from ? reinterpret_cast<sockaddr*>(from) : nullptr,
                           from ? &fl : nullptr);
    rearm(fdOf(s), FD_READ);
    if (n < 0)
        return failErrno();
    if (fromlen)
        *reinterpret_cast<int*>(fromlen) = static_cast<int>(fl);
    return n;
}

// On a non-blocking socket the count returned may be smaller than `len`; the caller sends the rest
// itself.
A wsSend(A s, A buf, A len, A flags) {
    if (!buf || len < 0)
        return fail(WSAEFAULT);
    ssize_t n = ::send(fdOf(s), reinterpret_cast<const void*>(buf), static_cast<size_t>(len),
                       posixFlags(flags));
    if (n < 0) {
        // Only a refused write asks for the event. After a write that went through the socket is
        // still considered writable, and no new FD_WRITE is due.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            rearm(fdOf(s), FD_WRITE); // FD_WRITE follows when the socket takes writes again
        return failErrno();
    }
    return n;
}

A wsSendto(A s, A buf, A len, A flags, A to, A tolen) {
    // A null `to` is allowed for a socket that is already connected. The kernel then gets no
    // address and a length of 0.
    if (!buf || len < 0 || (to && !validAddress(to, tolen)))
        return fail(WSAEFAULT);
    ssize_t n = ::sendto(fdOf(s), reinterpret_cast<const void*>(buf), static_cast<size_t>(len),
                         posixFlags(flags), to ? reinterpret_cast<const sockaddr*>(to) : nullptr,
                         to ? sizeof(sockaddr_in) : 0);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            rearm(fdOf(s), FD_WRITE);
        return failErrno();
    }
    return n;
}

// The set of the caller's select: a count and up to 64 sockets.
struct FdSet {
    // This layout is laid directly over the caller's memory, so the order, types and array size
    // must stay those of the Windows fd_set.
    uint32_t count;
    uintptr_t sockets[64];
};

// Runs the caller's select through poll: the three sets are flattened into one list, polled, and
// rebuilt with only the ready sockets. poll has no limit on the descriptor number, which the POSIX
// select has.
A wsSelect(A /*nfds*/, A readfds, A writefds, A exceptfds, A timeout) {
    FdSet* sets[3] = {reinterpret_cast<FdSet*>(readfds), reinterpret_cast<FdSet*>(writefds),
                      reinterpret_cast<FdSet*>(exceptfds)};
    const short kinds[3] = {POLLIN, POLLOUT, POLLPRI};
    std::vector<pollfd> fds;
    // Runs parallel to `fds`: entry i tells which set and which place in it the polled descriptor
    // came from.
    std::vector<std::pair<int, int>> owner; // (set, index in set)
    for (int k = 0; k < 3; ++k) {
        if (!sets[k])
            continue;
        // The count comes from the caller and bounds the loop below, so it must be checked against
        // the array size first.
        if (sets[k]->count > 64)
            return fail(WSAEINVAL);
        for (uint32_t i = 0; i < sets[k]->count; ++i) {
            fds.push_back({fdOf(static_cast<A>(sets[k]->sockets[i])), kinds[k], 0});
            owner.emplace_back(k, static_cast<int>(i));
        }
    }
    // Three absent or empty sets are an error, as in Windows Sockets, so the call cannot serve as
    // a plain sleep.
    if (fds.empty())
        return fail(WSAEINVAL);
    // For poll -1 means waiting without limit, which is what a missing timeout asks for.
    int wait = -1;
    if (timeout) {
        const auto* tv = reinterpret_cast<const int32_t*>(timeout); // two longs: sec, usec
        // 2 s and 500000 us give 2500 ms. Less than a millisecond is cut to 0, so poll looks once
        // and returns.
        wait = tv[0] * 1000 + tv[1] / 1000;
    }
    int n = ::poll(fds.data(), fds.size(), wait);
    if (n < 0)
        return failErrno();
    // The results are gathered apart because the caller's sets are still read in the loop below.
    // They are overwritten only when all is done.
    FdSet out[3] = {};
    int ready = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        short want = fds[i].events;
        short got = fds[i].revents;
        // poll reports a hang-up or an error without being asked. Both count as readable, since a
        // read then returns at once with the end of the stream or the error.
        bool hit = (got & want) || (want == POLLIN && (got & (POLLHUP | POLLERR)));
        if (hit) {
            FdSet& o = out[owner[i].first];
            o.sockets[o.count++] = sets[owner[i].first]->sockets[owner[i].second];
            // Counts entries, not sockets: one that is ready in both the read and the write set
            // adds 2.
            ++ready;
        }
    }
    // Sockets that are not ready vanish from the caller's sets, so the caller must fill them again
    // before the next call. After a timeout they come back empty.
    for (int k = 0; k < 3; ++k)
        if (sets[k])
            *sets[k] = out[k];
    return ready;
}

A wsShutdown(A s, A how) {
    // The values for `how` (0 receive, 1 send, 2 both) are the same on both sides and need no
    // mapping.
    return ::shutdown(fdOf(s), static_cast<int>(how)) == 0 ? 0 : failErrno();
}

A wsSocket(A af, A type, A protocol) {
    // The one place where a missing WSAStartup is noticed; the other calls work on a socket that
    // had to pass here or come from accept.
    if (!started())
        return fail(WSANOTINITIALISED);
    if (af != AF_INET)
        return fail(WSAEAFNOSUPPORT);
    if (type != SOCK_STREAM && type != SOCK_DGRAM)
        return fail(WSAESOCKTNOSUPPORT);
    // SOCK_CLOEXEC keeps a program started from this one from inheriting the socket and holding
    // the connection open after closesocket.
    int fd = ::socket(AF_INET, static_cast<int>(type) | SOCK_CLOEXEC, static_cast<int>(protocol));
    return fd < 0 ? failErrno() : fd;
}

// Fills a host entry for the name into `buf` (pointers into the same buffer); the Windows
// Sockets code of a failure, or 0.
int resolveInto(const char* name, char* buf, std::size_t size) {
    if (!name || !buf)
        return WSAEFAULT;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // With no socket type given, getaddrinfo would list each address once per type, and the host
    // entry would hold duplicates.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int rc = ::getaddrinfo(name, nullptr, &hints, &res);
    if (rc != 0)
        return wsaFromGai(rc);
    // The addresses are copied out because the list is freed before the host entry is built. More
    // than 16 are left out.
    std::vector<in_addr> addrs;
    for (addrinfo* p = res; p && addrs.size() < 16; p = p->ai_next)
        addrs.push_back(reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr);
    ::freeaddrinfo(res);
    std::size_t nameLen = std::strlen(name) + 1;
    // Counts the address pointers with their closing null, one null for the aliases, the
    // addresses, the name and some slack. With 8-byte pointers, two addresses and the name "abc"
    // that is sizeof(HOSTENT) + 32 + 8 + 4 + 8.
    std::size_t need = sizeof(HOSTENT) + sizeof(char*) * (addrs.size() + 2) + 4 * addrs.size() +
                       nameLen + alignof(char*);
    if (need > size)
        return WSAENOBUFS;
    // The zeros are needed: nothing below writes the alias slot, and its null pointer is what
    // makes the alias list empty.
    std::memset(buf, 0, size);
    auto* h = reinterpret_cast<HOSTENT*>(buf);
    auto** list = reinterpret_cast<char**>(buf + sizeof(HOSTENT));
    char* aliases = reinterpret_cast<char*>(list + addrs.size() + 1); // one null pointer
    char* data = aliases + sizeof(char*);
    for (std::size_t i = 0; i < addrs.size(); ++i) {
        std::memcpy(data + 4 * i, &addrs[i], 4);
        list[i] = data + 4 * i;
    }
    list[addrs.size()] = nullptr;
    // The name goes last because its length varies and it needs no alignment. It is the name as
    // asked for, not a canonical one.
    char* hostName = data + 4 * addrs.size();
    std::memcpy(hostName, name, nameLen);
    h->h_name = hostName;
    h->h_aliases = reinterpret_cast<char**>(aliases);
    h->h_addrtype = AF_INET;
    h->h_length = 4;
    h->h_addr_list = list;
    return 0;
}

A wsGethostbyname(A name) {
    // One buffer per thread, so the entry holds until the thread's next lookup by this call.
    // Sixteen addresses take 216 bytes besides HOSTENT with 8-byte pointers, leaving ample room
    // for a host name.
    thread_local char buf[1024];
    int rc = resolveInto(reinterpret_cast<const char*>(name), buf, sizeof buf);
    if (rc) {
        // This call fails with a null pointer and not with SOCKET_ERROR, so fail() cannot be used.
        tlsLastError = rc;
        return 0;
    }
    return reinterpret_cast<A>(buf);
}

A wsGethostname(A name, A len) {
    if (!name || len <= 0)
        return fail(WSAEFAULT);
    return ::gethostname(reinterpret_cast<char*>(name), static_cast<size_t>(len)) == 0
               ? 0
               : fail(WSAEFAULT);
}

// Lookups that no user of this program makes: refused, never pretended.
A wsNoLookup() {
    // The 0 returned below reads as a null pointer or as "no task", the failure value of the calls
    // answered this way. The wrappers that follow differ only in their number of parameters, which
    // matches the call each is listed for.
    tlsLastError = WSAEOPNOTSUPP;
    return 0;
}
A wsNoLookup1(A) {
    return wsNoLookup();
}
A wsNoLookup2(A, A) {
    return wsNoLookup();
}
A wsNoLookup3(A, A, A) {
    return wsNoLookup();
}
A wsNoAsync5(A, A, A, A, A) {
    return wsNoLookup();
}
A wsNoAsync6(A, A, A, A, A, A) {
    return wsNoLookup();
}
A wsNoAsync7(A, A, A, A, A, A, A) {
    return wsNoLookup();
}

A wsAsyncSelect(A s, A hwnd, A msg, A events) {
    int fd = fdOf(s);
    SocketWindow* w = SocketWindow::fromHandle(hwnd);
    // A handle that gives no window is accepted only when events and message are both 0, that is,
    // to end a selection.
    if (!w && (events || msg))
        return fail(WSAEINVAL);
    // The socket becomes non-blocking for good, as the call makes it there.
    int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0)
        return failErrno();
    if (!(fl & O_NONBLOCK) && ::fcntl(fd, F_SETFL, fl | O_NONBLOCK) != 0)
        return failErrno();
    // Held to the end, so the map and the windows change together and no other thread sees a
    // socket in one but not the other.
    std::lock_guard lock(stateMutex);
    auto it = selectedTo.find(fd);
    // A socket reports to one window at a time. The former one has to forget it, or both would get
    // its events.
    if (it != selectedTo.end() && it->second != hwnd)
        if (SocketWindow* old = SocketWindow::fromHandle(it->second))
            old->forget(fd);
    if (!w || events == 0 || msg == 0) {
        if (w)
            w->forget(fd);
        selectedTo.erase(fd);
        return 0;
    }
    selectedTo[fd] = hwnd;
    w->select(fd, static_cast<uint32_t>(msg), static_cast<long>(events));
    return 0;
}

// The name is resolved here on the caller's thread, so the call takes as long as the lookup does.
// A name that is not found still returns a task; its error arrives with the message. Only bad
// arguments return 0.
A wsAsyncGetHostByName(A hwnd, A msg, A name, A buf, A buflen) {
    SocketWindow* w = SocketWindow::fromHandle(hwnd);
    if (!w || !name || !buf || buflen <= 0) {
        tlsLastError = WSAEINVAL;
        return 0;
    }
    int rc = resolveInto(reinterpret_cast<const char*>(name), reinterpret_cast<char*>(buf),
                         static_cast<std::size_t>(buflen));
    intptr_t task = nextLookup++;
    {
        // Recorded before the message is posted, so a window that receives it at once can already
        // find the task.
        std::lock_guard lock(stateMutex);
        lookups[task] = {hwnd, static_cast<uint32_t>(msg)};
    }
    // The buffer is complete by now, so the window may read it as soon as the message arrives. The
    // reply carries the buffer length on success, or 0 and the error code.
    w->post(static_cast<uint32_t>(msg), task, selectReply(rc ? 0 : buflen, rc));
    return task;
}

A wsCancelAsyncRequest(A task) {
    std::lock_guard lock(stateMutex);
    auto it = lookups.find(task);
    // An unknown task, or one already cancelled, ends here, since the first cancel erases the
    // entry whatever its outcome.
    if (it == lookups.end())
        return fail(WSAEINVAL);
    SocketWindow* w = SocketWindow::fromHandle(it->second.hwnd);
    bool dropped = w && w->unpost(it->second.msg, task);
    lookups.erase(it);
    // An answer already taken from the window's queue cannot be called back.
    return dropped ? 0 : fail(WSAEALREADY);
}

A wsSetBlockingHook(A) {
    return wsNoLookup();
}
A wsUnhookBlockingHook() {
    return 0;
}
A wsGetLastError() {
    return tlsLastError;
}
A wsSetLastError(A code) {
    // A program may set any number here; it stays until the next failure on this thread.
    tlsLastError = static_cast<int>(code);
    return 0;
}
A wsCancelBlockingCall() {
    return fail(WSAEINVAL);
} // no call ever blocks in this layer
A wsIsBlocking() {
    return 0;
}

// Returns the error code itself and not SOCKET_ERROR, because WSAGetLastError is not to be relied
// on before a successful start.
A wsStartup(A version, A data) {
    if (!data)
        return WSAEFAULT;
    // The major version is in the low byte: 0x0101 is 1.1 and 0x0002 is 2.0.
    unsigned major = static_cast<unsigned>(version) & 0xFF;
    unsigned minor = (static_cast<unsigned>(version) >> 8) & 0xFF;
    auto* d = reinterpret_cast<WSADATA*>(data);
    *d = WSADATA{};
    // Filled in before the version check, so a caller refused for too old a version still learns
    // what is supported.
    d->wHighVersion = 0x0202;
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    // A request above 2.2 is answered with 2.2 and others with what was asked: 0x0302 (2.3) gives
    // 0x0202, while 0x0101 stays.
    d->wVersion = major > 2 || (major == 2 && minor > 2) ? 0x0202 : static_cast<uint16_t>(version);
    std::strcpy(d->szDescription, "Windows Sockets over POSIX sockets");
    std::strcpy(d->szSystemStatus, "Running");
    d->iMaxSockets = 32767;
    d->iMaxUdpDg = 65467;
    // Counted only on success, so a refused start needs no cleanup.
    ++startups;
    return 0;
}

A wsCleanup() {
    int n = startups.load();
    // A failed exchange reloads n, so the loop tries again with the current count or stops at 0. A
    // plain decrement could go below 0, and a later start would then not count as started.
    while (n > 0 && !startups.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0 ? 0 : fail(WSANOTINITIALISED);
}

} // namespace

// The functions above have internal linkage, so a call is reachable from outside only through its
// entry here.
Entries wsock32() {
    return {standInEntry("accept", wsAccept),
            standInEntry("bind", wsBind),
            standInEntry("closesocket", wsClosesocket),
            standInEntry("connect", wsConnect),
            standInEntry("getpeername", wsGetpeername),
            standInEntry("getsockname", wsGetsockname),
            standInEntry("getsockopt", wsGetsockopt),
            standInEntry("htonl", wsHtonl),
            standInEntry("htons", wsHtons),
            standInEntry("inet_addr", wsInetAddr),
            standInEntry("inet_ntoa", wsInetNtoa),
            standInEntry("ioctlsocket", wsIoctlsocket),
            standInEntry("listen", wsListen),
            standInEntry("ntohl", wsNtohl),
            standInEntry("ntohs", wsNtohs),
            standInEntry("recv", wsRecv),
            standInEntry("recvfrom", wsRecvfrom),
            standInEntry("select", wsSelect),
            standInEntry("send", wsSend),
            standInEntry("sendto", wsSendto),
            standInEntry("setsockopt", wsSetsockopt),
            standInEntry("shutdown", wsShutdown),
            standInEntry("socket", wsSocket),
            standInEntry("gethostbyaddr", wsNoLookup3),
            standInEntry("gethostbyname", wsGethostbyname),
            standInEntry("getprotobyname", wsNoLookup1),
            standInEntry("getprotobynumber", wsNoLookup1),
            standInEntry("getservbyname", wsNoLookup2),
            standInEntry("getservbyport", wsNoLookup2),
            standInEntry("gethostname", wsGethostname),
            standInEntry("WSAAsyncSelect", wsAsyncSelect),
            standInEntry("WSAAsyncGetHostByAddr", wsNoAsync7),
            standInEntry("WSAAsyncGetHostByName", wsAsyncGetHostByName),
            standInEntry("WSAAsyncGetProtoByNumber", wsNoAsync5),
            standInEntry("WSAAsyncGetProtoByName", wsNoAsync5),
            standInEntry("WSAAsyncGetServByPort", wsNoAsync6),
            standInEntry("WSAAsyncGetServByName", wsNoAsync6),
            standInEntry("WSACancelAsyncRequest", wsCancelAsyncRequest),
            standInEntry("WSASetBlockingHook", wsSetBlockingHook),
            standInEntry("WSAUnhookBlockingHook", wsUnhookBlockingHook),
            standInEntry("WSAGetLastError", wsGetLastError),
            standInEntry("WSASetLastError", wsSetLastError),
            standInEntry("WSACancelBlockingCall", wsCancelBlockingCall),
            standInEntry("WSAIsBlocking", wsIsBlocking),
            standInEntry("WSAStartup", wsStartup),
            standInEntry("WSACleanup", wsCleanup)};
}

} // namespace tq::dyn::standins
