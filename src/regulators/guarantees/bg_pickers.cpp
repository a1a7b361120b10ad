// cEXD_BG: the pickers of the reference lists, and the lookups of their names.
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"

#include "platform/text_trim.h"

#include <cstring>

namespace tq::modules::guarantees {

namespace {

// Fills a caller's fixed buffer: the text is cut to cap - 1 bytes and the rest is zeroed, so the
// result ends in a zero even when cut. With cap 4, "ABCDE" becomes "ABC" and a zero. A null buffer
// or a zero cap is passed over.
void put(char* out, std::size_t cap, std::string_view v) {
    if (!out || !cap)
        return;
    const std::size_t n = std::min(v.size(), cap - 1);
    std::memcpy(out, v.data(), n);
    std::memset(out + n, 0, cap - n);
}

// strnlen stops at cap, so a full buffer with no terminator is not read past its end. The result
// is a view into that buffer, so it has to be used before put() writes there. s must not be null.
std::string_view text(const char* s, std::size_t cap) {
    return trimRight(std::string_view(s, strnlen(s, cap)));
}

// Gives the picked row counted from 1. No bound window gives 0, which the callers handle like a
// cancelled pick.
std::size_t pick(BgWindows::List list, cEXD_BG& bg, std::string_view code) {
    BgWindows* w = BgWindows::bound();
    return w ? w->pickCode(list, bg, code) : 0;
}

// A picker over a list whose rows give a code and a name.
template <class T, class Code, class Name>
int pickRow(BgWindows::List list, cEXD_BG& bg, const Queue<T>& q, char* code, std::size_t codeCap,
            int mode, char* name, std::size_t nameCap,
            std::string (cBgLists::*lookup)(std::string_view), Code c, Name n) {
    // Mode -1 fills the name for the code already in the buffer and opens no window. It returns 0
    // all the same: 1 is kept for a row really picked.
    if (mode == -1) {
        put(name, nameCap, (bg.LISTS.*lookup)(text(code, codeCap)));
        return 0;
    }
    (void)(bg.LISTS.*lookup)(""); // loads a file list when it is empty
    const std::size_t row = pick(list, bg, text(code, codeCap));
    // Rows count from 1, so a row equal to records() is the last valid one. On a refusal both
    // buffers keep their old contents.
    if (!row || row > q.records())
        return 0;
    put(code, codeCap, trimRight(c(q[row])));
    put(name, nameCap, trimRight(n(q[row])));
    return 1;
}

} // namespace

int cEXD_BG::mPick_CodeBG(char* code, std::size_t codeCap, int mode) {
    if (mode == -1)
        return 0;
    const std::size_t row = pick(BgWindows::List::CodeBG, *this, text(code, codeCap));
    // A row whose LFLAG is not 1 can be shown but is not accepted as a code.
    if (!row || row > LISTS.PQLISTCODEBG.records() || LISTS.PQLISTCODEBG[row].LFLAG != 1)
        return 0;
    put(code, codeCap, LISTS.PQLISTCODEBG[row].SZCODE.view());
    return 1;
}

int cEXD_BG::mPick_Doc(char* code, std::size_t codeCap, int mode, char* name, std::size_t nameCap) {
    if (mode == -1) {
        put(name, nameCap, LISTS.documentName(text(code, codeCap)));
        return 0;
    }
    const std::size_t row = pick(BgWindows::List::Doc, *this, text(code, codeCap));
    if (!row || row > LISTS.PQLISTDOC.records())
        return 0;
    put(code, codeCap, LISTS.PQLISTDOC[row].CODE.view());
    put(name, nameCap, LISTS.PQLISTDOC[row].NAME.view());
    return 1;
}

int cEXD_BG::mPick_KTAM(char* code, std::size_t codeCap, int mode, char* name,
                        std::size_t nameCap) {
    return pickRow(
        BgWindows::List::KTAM, *this, LISTS.PQKTAM, code, codeCap, mode, name, nameCap,
        &cBgLists::customsName, [](const tqKTAM& r) { return r.CODE.view(); },
        [](const tqKTAM& r) { return r.NAMT.view(); });
}

int cEXD_BG::mPick_Lang(char* code, std::size_t codeCap, int mode, char* name,
                        std::size_t nameCap) {
    return pickRow(
        BgWindows::List::Lang, *this, LISTS.PQLISTL, code, codeCap, mode, name, nameCap,
        &cBgLists::languageName, [](const tqLang& r) { return r.CODE.view(); },
        [](const tqLang& r) { return r.NAME.view(); });
}

int cEXD_BG::mPick_Country(char* code, std::size_t codeCap, int mode, char* name,
                           std::size_t nameCap) {
    return pickRow(
        BgWindows::List::Country, *this, LISTS.PQLISTC, code, codeCap, mode, name, nameCap,
        &cBgLists::countryName, [](const tqCountry& r) { return r.ISO_LAT2.view(); },
        [](const tqCountry& r) { return r.SHORT_NAME.view(); });
}

} // namespace tq::modules::guarantees
