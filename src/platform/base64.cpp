/*
 * Encodes three bytes at a time into four characters, passing each through one helper that also
 * breaks the lines.
 */
#include "platform/base64.h"

namespace tq {

std::string encodeBase64(std::string_view bytes, std::size_t lineWidth, std::string_view eol) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t length = base64Length(bytes.size());
    std::string out;
    // Exact size, counting a part line as a line: 100 bytes at width 76 give 136 characters in 2
    // lines, so 140 with a two-byte eol.
    out.reserve(length + (lineWidth ? (length + lineWidth - 1) / lineWidth * eol.size() : 0));
    std::size_t column = 0;
    auto put = [&](char c) {
        out += c;
        if (lineWidth && ++column == lineWidth) {
            out += eol;
            column = 0;
        }
    };
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2)
            v |= static_cast<unsigned char>(bytes[i + 2]);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        // A missing byte left zero bits in v, and "=" marks its place: the single byte "M" gives
        // "TQ==".
        put(left > 1 ? kAlphabet[(v >> 6) & 63] : '=');
        put(left > 2 ? kAlphabet[v & 63] : '=');
    }
    // Ends a part line only: a full line already got its eol in put, and without a line width
    // column stays 0.
    if (column > 0)
        out += eol;
    return out;
}

} // namespace tq
