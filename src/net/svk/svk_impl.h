// The private state of cSVK that its header does not show: open files, the reply parser and
// the answer of the last rejected request.
#pragma once

#include "net/svk/http_auth_groups.h"
#include "net/svk/http_reply_parser.h"
#include "net/svk/svk.h"
#include "platform/fs_file.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace tq {

struct cSVK::Impl {
    // The trace is written from the client's thread and from the test server's connections.
    std::mutex traceMutex;
    fs::File traceFile; // "SVK_Trace.txt", one per object
    fs::File bodyFile;
    // Without a body folder of the caller's the bodies go to a private temporary folder of
    // this object and each is removed once complete: nothing reads them after the reply.
    std::string bodyTemp;
    std::unique_ptr<cHttpReplyParser> parser;
    // The Authorization the request in flight carried (empty group: none); a 401 for the
    // same nonce is not answered again.
    gHTTP_AUTHORIZATION sentAnswer;
    std::string versionText; // the body of a version reply, up to 1023 bytes
    std::string listText;    // the body of a list reply, up to kMaxListBody
    std::string uploadText;  // the body of an upload reply, up to kMaxUploadReply
    std::string uploadBody;  // the bytes of the file being sent (task 4)
    std::string sending;     // a request with a body as it goes out (qHTTP2Send LTYPE 1)
    // The test server numbers the files it takes, so that two in one second never meet.
    std::atomic<uint32_t> uploadCount{0};
    static constexpr std::size_t kMaxUploadReply = 64 * 1024;
    bool versionTooLong = false, listTooLong = false;
    int64_t bodyFileBytes = 0;
    // Nonces the test server gave out, each with the peer it went to (address and port: one
    // connection) and the highest nonce count let in so far (an answer without a count uses its
    // nonce up). Each peer keeps its newest kNoncesPerPeer, so a peer that asks for challenge
    // after challenge only ever pushes out its own; the whole list keeps the newest
    // kNoncesKept. The test server's connections run on workers of their own, so the list is
    // reached under its lock, and so are the refused answers in a row and the time before which
    // no further answer is looked at.
    struct IssuedNonce {
        std::string nonce;
        uint64_t peer = 0;
        uint32_t lastCount = 0;
        bool usedUp = false;
    };
    static constexpr std::size_t kNoncesPerPeer = 16;
    static constexpr std::size_t kNoncesKept = 16384;
    std::mutex nonceMutex;
    std::deque<IssuedNonce> issuedNonces;
    // The back-off of wrong answers, per client address: guessers slow themselves down, not
    // the others. Addresses beyond the bound share one entry.
    struct AuthBackoff {
        int refusals = 0;
        std::chrono::steady_clock::time_point notBefore{};
    };
    static constexpr std::size_t kBackoffAddresses = 4096;
    std::map<uint32_t, AuthBackoff> authBackoff;
    AuthBackoff authBackoffRest;
    static constexpr std::size_t kMaxListBody = 16 * 1024 * 1024;
};

} // namespace tq
