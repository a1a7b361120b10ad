// Formula cells: a list of BIFF8 tokens with their texts becomes the token string of a
// FORMULA record.
#include "formats/xls/xlrun.h"

#include "platform/bytes.h"
#include "platform/codepage.h"
#include "platform/ui_port.h"

#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

// Appends the low 16 bits of v in little-endian order, as BIFF stores its words.
void u16(std::vector<uint8_t>& t, unsigned v) {
    appendLe16(t, static_cast<uint16_t>(v));
}

// Reads a decimal number up to the first character that does not fit; text without digits gives 0.
long wholeNumber(const char* s) { return std::strtol(s, nullptr, 10); }

} // namespace

bool xlRun::mParseArea(std::string_view text, uint16_t& row1, uint16_t& col1, uint16_t& row2,
                       uint16_t& col2, bool& isArea) {
    // Upper-casing first lets lower-case references through the A to Z test.
    std::string s = upper1251(text);
    std::size_t i = 0;
    // Parses one corner at the shared index i and leaves i just behind it, so the same code serves
    // both sides of the colon.
    auto part = [&](uint16_t& row, uint16_t& col) {
        bool colAbs = false, rowAbs = false;
        if (i < s.size() && s[i] == '$') {
            colAbs = true;
            ++i;
        }
        long c = 0;
        std::size_t letters = 0;
        while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') {
            // Letters are base-26 digits running from 1 to 26: AB gives 1 * 26 + 2 = 28, and IV
            // gives 9 * 26 + 22 = 256, the last column allowed.
            c = c * 26 + (s[i] - 'A' + 1);
            ++i;
            // The limits on letters and digits stop a long run before c or r can overflow.
            if (++letters > 3)
                return false;
        }
        if (i < s.size() && s[i] == '$') {
            rowAbs = true;
            ++i;
        }
        long r = 0;
        std::size_t digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            r = r * 10 + (s[i] - '0');
            ++i;
            if (++digits > 6)
                return false;
        }
        // A BIFF8 reference holds 65,536 rows and 256 columns.
        if (letters == 0 || digits == 0 || c < 1 || c > 256 || r < 1 || r > 65536)
            return false;
        row = static_cast<uint16_t>(r - 1);
        // The column word also carries the flags: 0x8000 for a relative row, 0x4000 for a relative
        // column. $B3 gives row 2 and column word 0x8001; B$3 gives 0x4001.
        col = static_cast<uint16_t>((c - 1) | (rowAbs ? 0 : 0x8000) | (colAbs ? 0 : 0x4000));
        return true;
    };
    if (!part(row1, col1))
        return false;
    isArea = false;
    // A single cell is returned as an area whose two corners are equal.
    row2 = row1;
    col2 = col1;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!part(row2, col2))
            return false;
        isArea = true;
    }
    // Anything left over makes the reference invalid, so A1:B2:C3 fails. The outputs may already
    // be filled by then and count only when the result is true.
    return i == s.size();
}

int32_t xlRun::mFormulaRecord(const XlsFormulaItem* items, int32_t count,
                              std::vector<uint8_t>& t) {
    t.clear();
    // A null items pointer is treated as an empty list: the result is 0 with no tokens.
    for (int32_t k = 0; k < count && items; ++k) {
        const XlsFormulaItem& it = items[k];
        const char* text = it.text.c_str();
        int32_t type = it.type;
        // Empties the token string as well, so a caller never gets the first half of a formula
        // along with the -1.
        auto unsupported = [&] {
            message("Ошибка формулы книги Excel", "Формула содержит неподдерживаемый элемент: формула не записана.||Подробности: Not "
                    "Supported " +
                        std::to_string(type), Icon::Error);
            t.clear();
            return -1;
        };
        // These tokens are a single byte with no operand, so the item's text is ignored.
        if (type >= 3 && type <= 22) {
            t.push_back(static_cast<uint8_t>(type));
        } else if (type == 23) {
            std::u16string s = cp1251ToUtf16(it.text.view());
            // The length is stored in one byte, so longer text is cut to 255 units.
            if (s.size() > 255)
                s.resize(255);
            t.push_back(23);
            t.push_back(static_cast<uint8_t>(s.size()));
            // Flag byte: 1 says the characters follow as 16-bit units.
            t.push_back(1);
            for (char16_t c : s)
                u16(t, c);
        } else if (type == 28 || type == 29) {
            t.push_back(static_cast<uint8_t>(type));
            t.push_back(static_cast<uint8_t>(wholeNumber(text)));
        } else if (type == 30) {
            t.push_back(30);
            // Only the low 16 bits are kept, so 70000 would be stored as 4464.
            u16(t, static_cast<unsigned>(wholeNumber(text)));
        } else if (type == 31) {
            double d = std::strtod(text, nullptr);
            t.push_back(31);
            uint8_t b[8];
            // Copies the bytes as they lie in memory, which matches the file's order on a
            // little-endian machine.
            std::memcpy(b, &d, 8);
            t.insert(t.end(), b, b + 8);
        } else if (type == 34) {
            long v = wholeNumber(text);
            // The text packs the function number above the low byte and the argument count in the
            // low seven bits. 1026 is 4 * 256 + 2: function 4 with two arguments, written as 34,
            // 2, 4, 0. 1025 has one argument and becomes 25, 16, 0, 0.
            unsigned func = static_cast<unsigned>(v >> 8) & 0x7FF;
            unsigned argc = static_cast<unsigned>(v) & 0x7F;
            if (func == 4 && argc == 1) {
                // SUM of one argument is written as the attribute token.
                t.push_back(25);
                t.push_back(16);
                u16(t, 0);
            } else {
                t.push_back(34);
                t.push_back(static_cast<uint8_t>(argc));
                u16(t, func);
            }
        } else if (type == 36 || type == 68 || type == 37 || type == 69) {
            uint16_t r1, c1, r2, c2;
            bool area = false;
            // The form must agree with the token: 36 and 68 take one cell, 37 and 69 an area, so
            // A1 under 37 is refused.
            if (!mParseArea(it.text.view(), r1, c1, r2, c2, area) || area != (type == 37 || type == 69)) {
                message("Ошибка формулы книги Excel", "Неверная ссылка на ячейку в формуле: формула не записана.||Подробности: Bad "
                        "reference " +
                            it.text.str(), Icon::Error);
                t.clear();
                return -1;
            }
            t.push_back(static_cast<uint8_t>(type));
            if (area) {
                // An area stores both rows first and then both column words, not corner by corner.
                u16(t, r1);
                u16(t, r2);
                u16(t, c1);
                u16(t, c2);
            } else {
                u16(t, r1);
                u16(t, c1);
            }
        } else {
            return unsupported();
        }
    }
    return 0;
}

} // namespace tq
