// Transport-server client subcommands: one page fetched through the client's own HTTP code
// (digest authentication when challenged), the test transport server, and the interface list.
#include "tool.h"

#include "net/bindings/mib.h"
#include "net/svk/md5.h"
#include "net/svk/svk.h"
#include "net/svk/svk_connection_view.h"
#include "platform/fs.h"
#include "platform/socket_window.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Cuts at the first CR or LF, so a password saved or typed with a line end compares equal to the
// bare one: "abc\r\n" gives "abc". Text without a line end is returned whole.
std::string firstLine(std::string s) {
    auto e = s.find_first_of("\r\n");
    if (e != std::string::npos)
        s.resize(e);
    return s;
}

// http-get URL [--user U] [--timeout S]   (the password on standard input)
int httpGet(const tqtool::Args& a) {
    std::string url, user;
    int timeout = 30;
    // An option that stands last without its value matches neither option branch. It is then taken
    // as the URL and fails the scheme check, or is refused as a second URL.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--user" && i + 1 < a.size())
            user = a[++i];
        else if (a[i] == "--timeout" && i + 1 < a.size()) {
            timeout = std::atoi(a[++i].c_str());
            // atoi gives 0 for text that is not a number, so this also rejects a timeout such as
            // "abc".
            if (timeout <= 0)
                return tqtool::usageError("http-get");
        } else if (url.empty())
            url = a[i];
        else
            return tqtool::usageError("http-get");
    }
    if (url.rfind("http://", 0) != 0)
        return tqtool::usageError("http-get");
    // 7 is the length of the scheme prefix checked above. If "host:8080/a/b" remains, hostPort is
    // "host:8080", path "/a/b", host "host" and port 8080; without a slash the path is "/",
    // without a colon the port is 80.
    std::string rest = url.substr(7);
    std::string hostPort = rest.substr(0, rest.find('/'));
    std::string path = rest.find('/') == std::string::npos ? "/" : rest.substr(rest.find('/'));
    std::string host = hostPort;
    int port = 80;
    if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        host = hostPort.substr(0, colon);
        port = std::atoi(hostPort.c_str() + colon + 1);
    }
    // A colon with nothing or no digits after it gives port 0 and is refused here.
    if (host.empty() || port <= 0 || port > 65535)
        return tqtool::usageError("http-get");
    // Standard input is read only when a user is named, so an anonymous request does not wait for
    // it.
    std::string password = user.empty() ? std::string() : firstLine(tqtool::readAll(stdin));
    // The connection entry holds a user and a password of at most 63 characters each.
    constexpr std::size_t kMax = decltype(tq::gConnection::SZHPASS)::capacity - 1;
    // One limit serves both fields, so the build stops if their capacities ever differ.
    static_assert(decltype(tq::gConnection::SZHUSER)::capacity - 1 == kMax);
    if (user.size() > kMax || password.size() > kMax) {
        std::fprintf(stderr, "http-get: the user or the password is longer than %zu characters\n",
                     kMax);
        return 1;
    }

    std::string bodyFolder;
    if (!tq::fs::createTempFolder(tq::fs::tempFolder(), "tqhttp", bodyFolder)) {
        std::fprintf(stderr, "http-get: no temporary folder\n");
        return 1;
    }
    // Failure is the default; a complete reply with a 2xx status is what changes it.
    int rc = 1;
    {
        // The client lives in this inner block so that it is destroyed before the body folder is
        // emptied and removed below.
        tq::cSVK svk;
        if (svk.mInit() != 0) {
            std::fprintf(stderr, "http-get: the client cannot start\n");
            return 1;
        }
        svk.SZBODYFOLDER = bodyFolder;
        tq::Queue<tq::gConnection> connections;
        tq::gConnection e;
        e.ID_CONNECTION = 1;
        e.SZPROT = "HTTP";
        e.SZADDR = host;
        e.LPORT = port;
        e.SZHUSER = user;
        e.SZHPASS = password;
        connections.add(e);
        int32_t id = 1, status = 0;
        tq::SocketWindow window;
        tq::GCB_SVK g;
        g.FINIT = 1;
        g.HCLIENTWND = g.HWND = window.handle();
        // g stores the addresses of id, status and connections. These locals must therefore
        // outlive the use of g, up to the second mSVKWindow call.
        g.PID_CONNECTION = &id;
        g.PLCONNECTSTATUS = &status;
        g.PQCONNECTIONS = &connections;
        tq::gMD5Context md5;
        tq::mMD5_Init(md5);
        int64_t size = 0;
        // A request may get more than one reply, for example a 401 challenge and then the page.
        // Starting the hash and the size afresh at each reply makes the printed values those of
        // the last one.
        svk.onReplyStart = [&] {
            tq::mMD5_Init(md5);
            size = 0;
        };
        svk.onBody = [&](const char* d, std::size_t n) {
            tq::mMD5_Update(md5, d, n);
            size += static_cast<int64_t>(n);
        };
        svk.mAddTask(3, 6, path);
        // Closing the window ends the run below. It waits for an empty task queue, so a task still
        // queued keeps the exchange going.
        svk.onTaskDone = [&] {
            if (svk.PQTASK->empty())
                window.close();
        };
        svk.mSVKWindow(g, 1);
        // One deadline for the whole exchange: a server that sends a byte now and then
        // does not hold the tool past it.
        bool late = false;
        // The loop is entered when mConnect returns 0 or has left a nonzero status. Otherwise
        // there is nothing to wait for: late stays false and the missing return code is reported
        // as no reply.
        if (svk.mConnect() == 0 || status != 0)
            late = !window.run(std::chrono::seconds(timeout),
                               std::chrono::steady_clock::now() + std::chrono::seconds(timeout));
        svk.mSVKWindow(g, 2);
        const tq::gHTTP_HeaderResponse& h = svk.GHTTP.GHEADERRESPONSE;
        unsigned char digest[16];
        // 16 digest bytes make 32 hex digits, plus the terminating zero.
        char hex[33];
        tq::mMD5_Final(md5, digest);
        tq::mDigest2Hex(digest, hex);
        // Checked first, because a reply cut off by the deadline may already have a status code,
        // while its size and hash would cover just a part of the body.
        if (late) {
            std::fprintf(stderr, "http-get: no complete reply within %d s\n", timeout);
        } else if (svk.LLASTRETCODE == 0) {
            std::fprintf(stderr, "http-get: no reply\n");
        } else {
            std::printf("%s %s %s\nsize %lld\nmd5 %s\n", h.SZVER.c_str(), h.SZRETCODE.c_str(),
                        h.SZRETDESCR.c_str(), static_cast<long long>(size), hex);
            if (svk.FAUTHFAILED)
                std::fprintf(stderr, "http-get: the server refused the credentials\n");
            // A reply such as 404 is still printed in full, but the exit status is 1, so scripts
            // can rely on it.
            rc = svk.LLASTRETCODE >= 200 && svk.LLASTRETCODE < 300 ? 0 : 1;
        }
    }
    std::vector<tq::fs::Entry> files;
    // Clean-up is best effort: its results are dropped, and rc keeps telling about the request
    // alone.
    if (tq::fs::list(bodyFolder, files))
        for (const auto& f : files)
            (void)tq::fs::removeFile(bodyFolder + "/" + f.name);
    (void)tq::fs::removeFolder(bodyFolder);
    return rc;
}

// test-server --port N [--user U --password-file F] [--realm R] [--folder D]
//             [--upload-folder D] [--upload-max BYTES]
//             [--request-ms MS] [--connection-ms MS] [--auth-delay-ms MS]
int testServer(const tqtool::Args& a) {
    // -1 marks a missing --port and is refused below. Port 0 is accepted, and the port really in
    // use is read from the READY line.
    int port = -1;
    std::string user, passwordFile, realm, folder, uploadFolder;
    // 0 stands for "not given" in these numbers, which is why a given value must be positive.
    // Those left at 0 do not touch the client's own settings.
    int requestMs = 0, connectionMs = 0, authDelayMs = 0;
    long long uploadMax = 0;
    // Arguments are taken in pairs. The loop stops before a lone last one, and the check for an
    // odd count after it refuses such a call.
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
        if (a[i] == "--upload-max") {
            uploadMax = std::atoll(a[i + 1].c_str());
            if (uploadMax <= 0)
                return tqtool::usageError("test-server");
            continue;
        }
        if (a[i] == "--request-ms" || a[i] == "--connection-ms" || a[i] == "--auth-delay-ms") {
            int v = std::atoi(a[i + 1].c_str());
            if (v <= 0)
                return tqtool::usageError("test-server");
            (a[i] == "--request-ms"      ? requestMs
             : a[i] == "--connection-ms" ? connectionMs
                                         : authDelayMs) = v;
            continue;
        }
        if (a[i] == "--port")
            port = std::atoi(a[i + 1].c_str());
        else if (a[i] == "--user")
            user = a[i + 1];
        else if (a[i] == "--password-file")
            passwordFile = a[i + 1];
        else if (a[i] == "--realm")
            realm = a[i + 1];
        else if (a[i] == "--folder")
            folder = a[i + 1];
        else if (a[i] == "--upload-folder")
            uploadFolder = a[i + 1];
        else
            return tqtool::usageError("test-server");
    }
    // The user and the password file are accepted only together, so neither a name without a
    // password nor a password without a name gets through.
    if (a.size() % 2 || port < 0 || port > 65535 || user.empty() != passwordFile.empty())
        return tqtool::usageError("test-server");
    std::string password;
    if (!passwordFile.empty()) {
        // A folder reads as nothing; an empty password would let in whoever names the user.
        if (std::filesystem::is_directory(passwordFile) ||
            !tqtool::readFileBytes(passwordFile, password)) {
            std::fprintf(stderr, "test-server: cannot read %s\n",
                         tqtool::shown(passwordFile).c_str());
            return 1;
        }
        // The password is the first line of the file; an empty first line is refused even if more
        // text follows.
        password = firstLine(password);
        if (password.empty()) {
            std::fprintf(stderr, "test-server: no password in %s\n",
                         tqtool::shown(passwordFile).c_str());
            return 1;
        }
    }
    tq::cSVK svk;
    if (svk.mInit() != 0) {
        std::fprintf(stderr, "test-server: the client cannot start\n");
        return 1;
    }
    svk.SZTEST_USER = user;
    svk.SZTEST_PASS = password;
    if (!realm.empty())
        svk.SZTEST_REALM = realm;
    if (!folder.empty())
        svk.SZTEST_FOLDER = folder;
    if (!uploadFolder.empty()) {
        if (!std::filesystem::is_directory(uploadFolder)) {
            std::fprintf(stderr, "test-server: no folder %s\n",
                         tqtool::shown(uploadFolder).c_str());
            return 1;
        }
        svk.SZTEST_UPLOAD_FOLDER = uploadFolder;
    }
    if (uploadMax)
        svk.LTEST_UPLOAD_MAX = uploadMax;
    if (requestMs)
        svk.LTEST_REQUEST_MS = requestMs;
    if (connectionMs)
        svk.LTEST_CONNECTION_MS = connectionMs;
    if (authDelayMs) {
        svk.LTEST_AUTH_DELAY_MS = authDelayMs;
        // The upper limit follows the base delay at 16 times its value: 250 ms gives 4000 ms.
        svk.LTEST_AUTH_DELAY_MAX_MS = 16 * authDelayMs;
    }
    // Returns the port in use, or 0 when the server could not start.
    uint16_t served = svk.mStartTestServer(static_cast<uint16_t>(port));
    if (!served) {
        std::fprintf(stderr, "test-server: cannot listen on port %d\n", port);
        return 1;
    }
    std::printf("READY %u\n", served);
    // Output to a pipe is buffered, so without the flush a program waiting for READY could hang.
    std::fflush(stdout);
    // Serves until standard input closes.
    char buf[256];
    // What arrives is thrown away; the read serves to block until the other side closes the pipe
    // or ends.
    while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
    }
    svk.mTest(99999);
    return 0;
}

int ifaces(const tqtool::Args& a) {
    if (!a.empty())
        return tqtool::usageError("ifaces");
    tq::cMIB mib;
    std::vector<std::string> list;
    // A nonzero code means failure and is shown; an empty list with code 0 prints nothing and
    // succeeds.
    if (int rc = mib.mGetInterfaces(list)) {
        std::fprintf(stderr, "ifaces: the interface table cannot be read (%d)\n", rc);
        return 1;
    }
    for (const auto& s : list)
        std::printf("%s\n", s.c_str());
    return 0;
}

tqtool::Register svkCmd1{
    "http-get", "http-get URL [--user U] [--timeout S]   (password on standard input)", httpGet};
tqtool::Register svkCmd2{
    "test-server",
    "test-server --port N [--user U --password-file F] [--realm R] [--folder D] "
    "[--upload-folder D] [--upload-max BYTES] [--request-ms MS] [--connection-ms MS] [--auth-delay-ms MS]",
    testServer};
tqtool::Register svkCmd3{"ifaces", "ifaces", ifaces};

} // namespace
