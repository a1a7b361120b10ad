// The one Base64 encoder and the one decoder (RFC 4648 alphabet). The encoder writes "=" padding
// and, when asked, lines of a fixed width. The decoder's callers differ in what they make of text
// that is not Base64, and say so through the rules: characters passed over, what a character
// outside the alphabet means, and what "=" means. Bits left over at the end (a part group) are
// dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// The length of the Base64 text of `count` bytes: four characters for every three bytes begun.
constexpr std::size_t base64Length(std::size_t count) {
    return (count + 2) / 3 * 4;
}

// The Base64 text of the bytes, "=" padding the last group. A lineWidth above 0 cuts the text
// into lines of that many characters, each one, the last too, ending with `eol`; no bytes give
// no line.
std::string encodeBase64(std::string_view bytes, std::size_t lineWidth = 0,
                         std::string_view eol = "\r\n");

struct Base64Rules {
    enum class Pad {
        Zero, // "=" is read as zero bits, like a foreign character read as zero
        Stop, // the text ends at the first "="; what follows is not read
        End,  // the data ends at "="; only more "=" and skipped characters may follow
    };
    std::string_view skip;      // characters passed over wherever they stand
    bool foreignAsZero = false; // a character outside the alphabet reads as "A"; else it fails
    Pad pad = Pad::End;
};

// The six bits of an alphabet character, -1 for any other.
inline int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Appends the bytes of `text` to `out`. False when the text breaks the rules; `out` then holds
// what was decoded before that point.
inline bool decodeBase64(std::string_view text, std::string& out, const Base64Rules& rules = {}) {
    uint32_t acc = 0;
    int bits = 0;
    bool ended = false;
    for (char ch : text) {
        if (rules.skip.find(ch) != std::string_view::npos)
            continue;
        int v = base64Value(static_cast<unsigned char>(ch));
        if (ch == '=') {
            if (rules.pad == Base64Rules::Pad::Stop)
                break;
            if (rules.pad == Base64Rules::Pad::End) {
                ended = true;
                continue;
            }
            v = 0;
        } else if (v < 0) {
            if (!rules.foreignAsZero)
                return false;
            v = 0;
        }
        if (ended)
            return false; // data after the padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return true;
}

// Whether a text is Base64 whole: alphabet characters in groups of four, "=" only as the
// padding of the last group (one or two), characters of `skip` (line breaks) anywhere. A text
// cut short or damaged anywhere is not: what it decodes to is not what was sent.
inline bool wholeBase64(std::string_view text, std::string_view skip = " \t\r\n") {
    std::size_t count = 0, pad = 0;
    for (char ch : text) {
        if (skip.find(ch) != std::string_view::npos)
            continue;
        if (ch == '=') {
            ++pad;
        } else if (pad || base64Value(static_cast<unsigned char>(ch)) < 0) {
            return false;
        }
        ++count;
    }
    return count % 4 == 0 && pad <= 2;
}

} // namespace tq
