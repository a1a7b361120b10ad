// An HTTP/1.1 response read as it arrives, in pieces of any size: the status line, header
// fields (names without regard to case), and a body framed by Content-Length, chunked
// coding, or the end of the connection. Body bytes go to a sink as they come, zero bytes
// and all. Everything the server sends is capped before it is kept: the header, each
// chunk-size line, the trailer and the body as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "net/svk/http_header_response.h"

namespace tq {

class cHttpReplyParser {
public:
    enum State {
        Idle = 0,
        Header = 1,
        WaitingChunk = 2,
        ReceivingChunk = 3,
        Complete = 4,
        Failed = 5
    };

    static constexpr std::size_t kMaxHeader = 64 * 1024;
    static constexpr std::size_t kMaxChunkLine = 4096;
    static constexpr int kMaxFields = 256;

    // Body bytes as they arrive; false stops the reply (the sink could not keep them).
    using BodySink = std::function<bool(const char* data, std::size_t size)>;
    // Header fields the client does not keep, by name.
    using UnknownField = std::function<void(std::string_view name)>;

    explicit cHttpReplyParser(BodySink sink = {}, UnknownField unknown = {},
                              int64_t maxBody = 256ll * 1024 * 1024);

    // A new reply; `headRequest` when the request was HEAD (no body follows).
    void reset(bool headRequest = false);
    // Reads a piece of the connection's bytes. Bytes past the end of the reply are kept in
    // rest(). Returns the state after the piece.
    State feed(const char* data, std::size_t size);
    // The connection closed: completes a body read to the end of the connection, fails any
    // other reply still in progress.
    State feedEnd();

    State state() const { return state_; }
    const std::string& error() const { return error_; }
    const gHTTP_HeaderResponse& header() const { return header_; }
    int64_t bodySize() const { return bodySize_; }
    const std::string& rest() const { return rest_; }

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStep { SizeLine, Data, DataEnd, Trailer };

    State fail(std::string why);
    bool parseHeader(std::string_view text);
    bool parseField(std::string_view name, std::string_view value);
    bool body(const char* p, std::size_t n);

    BodySink sink_;
    UnknownField unknown_;
    int64_t maxBody_;
    bool head_ = false;
    State state_ = Idle;
    std::string error_;
    gHTTP_HeaderResponse header_;
    std::string buf_; // header text, or a pending chunk-size or trailer line
    std::string rest_;
    Framing framing_ = Framing::None;
    ChunkStep step_ = ChunkStep::SizeLine;
    int64_t remaining_ = 0;
    int64_t bodySize_ = 0;
    bool sawLength_ = false, chunked_ = false, close_ = false, sawDigest_ = false;
    int fields_ = 0;
};

} // namespace tq
