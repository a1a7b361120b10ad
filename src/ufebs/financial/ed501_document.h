// Ed501Document: what a letter's document is and how its text is shown: the kind by the first
// bytes, the DOS and UTF-16 texts in the program's code page, and the plain text of an RTF
// document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

struct Ed501Kind {
    int number = 0;          // 0 none, 1 JPG, 2 GIF, 3 PDF, 4 ZIP, 5 RAR, 6 MS-Office, 7 BMP or RTF
    std::string description; // "JPG рисунок" ...
    std::string extension;   // ".jpg" ...; "" for kind 0
    bool picture = false;    // shown by the show button as a picture
    bool zip = false;        // shown by the show button as a member list
    bool rtf = false;        // shown as rich text
    std::string showHint;    // the show button's tooltip ("" no show button)
};

class Ed501Document {
public:
    // The kind of a document by its first bytes; a document shorter than 30 bytes is kind 0.
    static Ed501Kind kindOf(std::string_view doc);
    // DOS (866) bytes as the program's text (1251).
    static std::string fromDos(std::string_view bytes);
    // UTF-16 (little-endian) bytes as the program's text: half the size, rounded down, is the
    // number of units; a character the code page lacks becomes "?".
    static std::string fromUtf16(std::string_view bytes);
    // The plain text of an RTF document: paragraphs and line breaks as CR LF, tabs, hexadecimal
    // and Unicode characters in the program's code page, destinations (font and colour tables,
    // pictures, "\*" groups) left out. The text is never longer than the document; nesting
    // deeper than `maxDepth` groups ends the reading (the text read so far is returned).
    static std::string rtfText(std::string_view rtf, int maxDepth = 200);
    // A part of a file name made of the characters letters and digits only (others "_"), at most
    // `max` of them.
    static std::string safeName(std::string_view s, std::size_t max = 20);
};

} // namespace tq
