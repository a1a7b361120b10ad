/*
 * Turns the bytes of one HTTP/1.x reply, arriving in pieces cut at any place, into a header group
 * and a stream of body bytes for the sink. feed gathers text up to the blank line; parseHeader and
 * parseField then fill the group and settle how the body ends, and feed delivers it by length, by
 * chunks or until the connection closes. Header text and chunk lines share buf_, while remaining_
 * is first the declared length and then what is left of the body or chunk. Call reset before each
 * reply, feed for each piece and feedEnd when the connection closes.
 */
#include "net/svk/http_reply_parser.h"

#include "platform/codepage.h"
#include "platform/text_trim.h"

#include <utility>

#include "net/svk/http_digest.h"

namespace tq {
namespace {

bool replyIsTchar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F &&
           std::string_view("\"(),/:;<=>?@[\\]{}").find(c) == std::string_view::npos;
}
// Whether a comma-separated list holds an item (without regard to case).
bool replyListHas(std::string_view list, std::string_view item, bool lastOnly = false) {
    // Remembers the last item that is not empty, for lastOnly: "gzip, chunked" and "chunked," both
    // end in chunked, while "chunked, gzip" does not.
    std::string_view last;
    std::size_t b = 0;
    while (b <= list.size()) {
        std::size_t e = list.find(',', b);
        if (e == std::string_view::npos)
            e = list.size();
        std::string_view one = trimLine(list.substr(b, e - b));
        if (!one.empty())
            last = one;
        if (!lastOnly && equalNoCase1251(one, item))
            return true;
        b = e + 1;
    }
    return lastOnly && equalNoCase1251(last, item);
}

} // namespace

cHttpReplyParser::cHttpReplyParser(BodySink sink, UnknownField unknown, int64_t maxBody)
    : sink_(std::move(sink)), unknown_(std::move(unknown)), maxBody_(maxBody) {}

// Forgets the previous reply altogether, including rest_, so bytes that arrived behind a complete
// reply must be fetched before this call. headRequest has to be right: a reply to HEAD may declare
// a length although no body follows.
void cHttpReplyParser::reset(bool headRequest) {
    head_ = headRequest;
    state_ = Idle;
    error_.clear();
    header_ = gHTTP_HeaderResponse{};
    buf_.clear();
    rest_.clear();
    framing_ = Framing::None;
    step_ = ChunkStep::SizeLine;
    remaining_ = bodySize_ = 0;
    sawLength_ = chunked_ = close_ = sawDigest_ = false;
    fields_ = 0;
}

// Returns the new state so that feed can return it directly. The bool functions write "fail(...),
// false": the comma operator records the error first and then yields false.
cHttpReplyParser::State cHttpReplyParser::fail(std::string why) {
    error_ = std::move(why);
    state_ = Failed;
    return state_;
}

bool cHttpReplyParser::body(const char* p, std::size_t n) {
    if (!n)
        return true;
    // The limit is tested before the sink sees the piece. A piece that would cross it is refused
    // whole, so the sink gets at most maxBody_ bytes in total.
    if (bodySize_ + static_cast<int64_t>(n) > maxBody_) {
        fail("body larger than allowed");
        return false;
    }
    bodySize_ += static_cast<int64_t>(n);
    // Without a sink the bytes are counted and dropped.
    if (sink_ && !sink_(p, n)) {
        fail("body could not be kept");
        return false;
    }
    return true;
}

bool cHttpReplyParser::parseField(std::string_view name, std::string_view value) {
    auto& h = header_;
    if (equalNoCase1251(name, "Content-Length")) {
        // Eighteen digits stay below the int64_t maximum of about 9.2e18, so the sum in the loop
        // cannot overflow.
        if (value.empty() || value.size() > 18)
            return fail("bad Content-Length"), false;
        int64_t n = 0;
        for (char c : value) {
            if (c < '0' || c > '9')
                return fail("bad Content-Length"), false;
            n = n * 10 + (c - '0');
        }
        // A repeated line is accepted when it gives the same number, so "5" and "05" agree. Two
        // different lengths would leave the end of the body undecided.
        if (sawLength_ && n != remaining_)
            return fail("conflicting Content-Length"), false;
        sawLength_ = true;
        remaining_ = n;
        h.SZCONTENT_LENGTH = value;
        // The header group has room for 32 bits and gets a capped figure; the body is counted with
        // the full value in remaining_.
        h.LCONTENT_LENGTH = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    } else if (equalNoCase1251(name, "Transfer-Encoding")) {
        h.SZTRANSFER_ENCODING = value;
        if (equalNoCase1251(value, "identity"))
            return true; // no coding: the Content-Length rule reads the body
        // The coding applied last decides how the body is delimited, so chunked has to be the
        // final item.
        if (!replyListHas(value, "chunked", true))
            return fail("unsupported Transfer-Encoding"), false;
        chunked_ = true;
    } else if (equalNoCase1251(name, "Connection")) {
        h.SZCONNECTION = value;
        close_ = replyListHas(value, "close");
    } else if (equalNoCase1251(name, "WWW-Authenticate")) {
        // A Digest challenge is the one the client answers: a later line of another scheme
        // does not replace it.
        gHTTP_WWW_AUTH ch;
        bool digest = mHTTP_ParseWWWAuth(value, ch) == 0;
        // Of several Digest lines the last one stays. Until one has been seen, each line of
        // another scheme replaces the one before.
        if (digest || !sawDigest_)
            h.GHTTP_WWW_AUTH = ch;
        sawDigest_ = sawDigest_ || digest;
    } else if (equalNoCase1251(name, "Content-Type")) {
        h.SZCONTENT_TYPE = value;
    } else if (equalNoCase1251(name, "Server")) {
        h.SZSERVER = value;
    } else if (equalNoCase1251(name, "X-Powered-By")) {
        h.SZX_POWERED_BY = value;
    } else if (equalNoCase1251(name, "Date")) {
        h.SZDATE = value;
    } else if (equalNoCase1251(name, "X-AspNet-Version")) {
        h.SZX_ASPNET_VERSION = value;
    } else if (equalNoCase1251(name, "Set-Cookie")) {
        h.SZSET_COOKIE = value;
    } else if (equalNoCase1251(name, "Cache-Control")) {
        h.SZCACHE_CONTROL = value;
    } else if (unknown_) {
        unknown_(name);
    }
    return true;
}

bool cHttpReplyParser::parseHeader(std::string_view text) {
    // The text must contain a line feed, or lineEnd + 1 would wrap to 0. feed ensures this by
    // passing the header together with the line feed that ends its last line.
    std::size_t lineEnd = text.find('\n');
    std::string_view status = text.substr(0, lineEnd);
    if (!status.empty() && status.back() == '\r')
        status.remove_suffix(1);
    // HTTP/1.x SP 3DIGIT SP reason
    if (status.size() < 12 || status.substr(0, 7) != "HTTP/1." || status[7] < '0' ||
        status[7] > '9' || status[8] != ' ' || (status.size() > 12 && status[12] != ' '))
        return fail("bad status line"), false;
    // In "HTTP/1.1 200 OK" the version fills positions 0 to 7, the code 9 to 11 and the reason
    // starts at 13. A line that ends right after the code is accepted as well.
    int code = 0;
    for (std::size_t i = 9; i < 12; ++i) {
        if (status[i] < '0' || status[i] > '9')
            return fail("bad status line"), false;
        code = code * 10 + (status[i] - '0');
    }
    if (code < 100)
        return fail("bad status line"), false;
    header_.SZVER = status.substr(0, 8);
    header_.SZRETCODE = status.substr(9, 3);
    header_.LRETCODE = code;
    // substr(13) on a line of 12 characters would throw, hence the test of the size.
    header_.SZRETDESCR = status.size() > 13 ? status.substr(13) : std::string_view();

    std::size_t at = lineEnd + 1;
    while (at < text.size()) {
        std::size_t e = text.find('\n', at);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view line = text.substr(at, e - at);
        at = e + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            break;
        // A leading blank marks the continuation of the previous line, a form that is refused
        // rather than joined.
        if (line.front() == ' ' || line.front() == '\t')
            return fail("folded header line"), false;
        if (++fields_ > kMaxFields)
            return fail("too many header fields"), false;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return fail("bad header line"), false;
        std::string_view name = line.substr(0, colon);
        // A blank is not a name character, so "Server : x" fails here.
        for (char c : name)
            if (!replyIsTchar(c))
                return fail("bad header name"), false;
        std::string_view value = trimLine(line.substr(colon + 1));
        // The line ending is already gone, so a carriage return found now stands inside the value.
        for (char c : value)
            if (c == '\0' || c == '\r')
                return fail("bad header value"), false;
        if (!parseField(name, value))
            return false;
    }

    // These replies end with the header whatever their fields say, so this test comes before those
    // of chunked coding and length.
    bool noBody = head_ || code / 100 == 1 || code == 204 || code == 304;
    if (noBody)
        framing_ = Framing::None;
    else if (chunked_)
        framing_ = Framing::Chunked; // a Content-Length beside chunked coding is ignored
    else if (sawLength_)
        framing_ = remaining_ > 0 ? Framing::Length : Framing::None;
    else if (close_ || status[7] == '0')
        framing_ = Framing::UntilClose; // an HTTP/1.0 reply without a length ends at the close
    else
        framing_ = Framing::None; // neither a length nor a closing connection: no body
    // A declared length over the limit fails here, before the sink has received a byte. The other
    // framings reach the limit later, in feed and body.
    if (framing_ == Framing::Length && remaining_ > maxBody_)
        return fail("body larger than allowed"), false;
    return true;
}

cHttpReplyParser::State cHttpReplyParser::feed(const char* data, std::size_t size) {
    std::size_t i = 0;
    if (state_ == Idle && size)
        state_ = Header;
    while (i < size) {
        // Bytes behind a complete reply are kept in rest_, as they may belong to the next one;
        // after a failure they are dropped.
        if (state_ == Complete || state_ == Failed) {
            if (state_ == Complete)
                rest_.append(data + i, size - i);
            return state_;
        }
        if (state_ == Header) {
            // The blank line may be split between two pieces, so the search starts up to three
            // bytes back in what was already stored.
            std::size_t from = buf_.size() > 3 ? buf_.size() - 3 : 0;
            // Storing stops a few bytes past the limit, so a peer that never sends the blank line
            // cannot make buf_ grow. The subtraction cannot go below zero, because a buffer longer
            // than kMaxHeader has already failed.
            std::size_t take = std::min(size - i, kMaxHeader + 4 - buf_.size());
            buf_.append(data + i, take);
            std::size_t end = std::string::npos, len = 0;
            for (std::size_t k = from; k < buf_.size(); ++k) {
                if (buf_[k] != '\n')
                    continue;
                if (k + 1 < buf_.size() && buf_[k + 1] == '\n') {
                    end = k, len = 2;
                    break;
                }
                if (k + 2 < buf_.size() && buf_[k + 1] == '\r' && buf_[k + 2] == '\n') {
                    end = k, len = 3;
                    break;
                }
            }
            if (end == std::string::npos) {
                if (buf_.size() > kMaxHeader)
                    return fail("response header too long");
                i += take;
                continue;
            }
            // The bytes stored by earlier calls are subtracted. With 40 stored bytes ending in CR
            // LF and a piece of CR LF and BODY, end is 39, len 3 and buf_ has 46 bytes: 39 + 3 -
            // (46 - 6) = 2, so reading goes on at BODY.
            std::size_t used = end + len - (buf_.size() - take); // bytes of this piece
            i += used;
            std::string text = buf_.substr(0, end + 1);
            buf_.clear();
            if (text.size() > kMaxHeader)
                return fail("response header too long");
            if (!parseHeader(text))
                return state_;
            switch (framing_) {
            case Framing::None:
                // Remaining bytes of the piece go to rest_ in the next round of the loop.
                state_ = Complete;
                break;
            case Framing::Length:
            case Framing::UntilClose:
                state_ = ReceivingChunk;
                break;
            case Framing::Chunked:
                state_ = WaitingChunk;
                step_ = ChunkStep::SizeLine;
                break;
            }
            continue;
        }
        if (framing_ == Framing::Length || framing_ == Framing::UntilClose) {
            std::size_t n = size - i;
            // A piece may reach past the body; what lies behind the declared length is left for
            // rest_.
            if (framing_ == Framing::Length && static_cast<int64_t>(n) > remaining_)
                n = static_cast<std::size_t>(remaining_);
            if (!body(data + i, n))
                return state_;
            i += n;
            if (framing_ == Framing::Length) {
                remaining_ -= static_cast<int64_t>(n);
                if (remaining_ == 0)
                    state_ = Complete;
            }
            continue;
        }
        // Chunked coding.
        if (step_ == ChunkStep::Data) {
            std::size_t n = size - i;
            if (static_cast<int64_t>(n) > remaining_)
                n = static_cast<std::size_t>(remaining_);
            if (!body(data + i, n))
                return state_;
            i += n;
            remaining_ -= static_cast<int64_t>(n);
            // The data is complete but its closing line ending is still due, so the parser reads a
            // line before the next size. For "5", "hello", "0" and a blank line the steps are
            // SizeLine, Data, DataEnd, SizeLine, Trailer and then Complete.
            if (remaining_ == 0) {
                step_ = ChunkStep::DataEnd;
                state_ = WaitingChunk;
            }
            continue;
        }
        // A line: the chunk size, the CR LF closing a chunk's data, or a trailer line.
        std::size_t nl = std::string_view(data + i, size - i).find('\n');
        std::size_t take = nl == std::string_view::npos ? size - i : nl + 1;
        // Tested before appending, so an endless line without a line feed cannot fill memory. The
        // limit includes the line ending.
        if (buf_.size() + take > kMaxChunkLine)
            return fail("chunk line too long");
        buf_.append(data + i, take);
        i += take;
        // No line feed yet: the part stays in buf_ and the next call continues it.
        if (buf_.back() != '\n')
            continue;
        std::string_view line(buf_);
        line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (step_ == ChunkStep::DataEnd) {
            // Only a bare line ending may follow the counted bytes; other text means that size and
            // data do not match.
            if (!line.empty())
                return fail("chunk data longer than its size");
            step_ = ChunkStep::SizeLine;
        } else if (step_ == ChunkStep::SizeLine) {
            // An extension after the semicolon is ignored: "1A;x=y" gives 1A, that is 1 * 16 + 10
            // = 26 bytes.
            std::string_view hex = line.substr(0, line.find(';'));
            hex = trimLine(hex);
            // Fifteen hexadecimal digits stay below 2 to the power of 60, so n cannot overflow.
            if (hex.empty() || hex.size() > 15)
                return fail("bad chunk size");
            int64_t n = 0;
            for (char c : hex) {
                int d = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
                if (d < 0)
                    return fail("bad chunk size");
                n = n * 16 + d;
            }
            // The announced size is checked at once, before the data of the chunk arrives.
            if (bodySize_ + n > maxBody_)
                return fail("body larger than allowed");
            if (n == 0) {
                step_ = ChunkStep::Trailer;
                // Trailer lines get a count of their own, apart from the header fields. They are
                // counted and discarded, never stored in the header group.
                fields_ = 0;
            } else {
                remaining_ = n;
                step_ = ChunkStep::Data;
                state_ = ReceivingChunk;
            }
        } else { // trailer
            if (line.empty()) {
                state_ = Complete;
            } else if (++fields_ > kMaxFields) {
                return fail("too many trailer fields");
            }
        }
        // line and hex are views into buf_, so it is emptied only after their last use.
        buf_.clear();
    }
    return state_;
}

cHttpReplyParser::State cHttpReplyParser::feedEnd() {
    if (state_ == Complete || state_ == Failed)
        return state_;
    // For a body without a length the close is the regular end, even when no body byte came.
    if (state_ == ReceivingChunk && framing_ == Framing::UntilClose) {
        state_ = Complete;
        return state_;
    }
    // This also covers a connection that closed before the first byte, with the state still Idle.
    return fail("connection closed before the reply was complete");
}

} // namespace tq
