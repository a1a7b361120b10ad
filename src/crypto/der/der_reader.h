// DerReader: the DER reader both cDER and the CryptoAPI binding carry. It turns one
// DER-encoded element into a tree of QDER entries: name, position, contents length and the
// value as text, object identifiers named from an OID table.
//
// Input is hostile: every element is bounded by the buffer and by the element holding it,
// nesting deeper than kMaxDepth ends the decode with a message (each level costs stack),
// and the list of unknown identifiers goes to the clipboard only when FCLIPBOARD is set.
#pragma once

#include "crypto/der/qder.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>

namespace tq {

class DerReader {
public:
    static constexpr int kMaxDepth = 64;

    // `unknownTypeName`: the name of an element of a type the reader does not know
    // ("Неизвестный тип " or "Неизвестный тип: ").
    explicit DerReader(const char* unknownTypeName);

    // Fills the tree from the element at the start of the buffer (after a title row when
    // the title is not blank). Returns 0.
    int mDER2Queue(Queue<QDER>& tree, std::string_view title, const uint8_t* buffer,
                   std::size_t size);
    // Sets the buffer for direct calls of mDERNext.
    void setBuffer(const uint8_t* buffer, std::size_t size);
    // Decodes the element at `p` (inside the buffer set); its total size, 0 on a null
    // address or when the decode stopped.
    int mDERNext(Queue<QDER>& tree, int level, const uint8_t* p);
    // Length octets: 0, or -1 for the indefinite form or more than four octets.
    static int mDERGetLen(const uint8_t* p, std::size_t avail, uint32_t& length, int& count);
    // True when the last decode ended early: a length it cannot read, an element running past
    // the buffer or past the element holding it, or nesting deeper than kMaxDepth.
    bool stopped() const { return stop_; }
    // "00 1A FF": upper-case hex with blanks, cut to capacity - 1.
    static std::string mBuff2Hex(const uint8_t* p, std::size_t n, std::size_t capacity);

    // The table the reader names identifiers from (sorted by SZOID).
    Queue<QOID>* PQOID = nullptr;
    uintptr_t LBASE = 0;
    cstring<64> SZOIDLAST;
    cstring<128> SZOBJECTIDENTIFIERLAST;
    int32_t FBMPSTRING = 0;
    int32_t FCLIPBOARD = 0; // 1: put the unknown-identifier list on the clipboard (debugging)
    // The unknown-identifier list (at most 4,095 characters).
    std::string unknownList;

private:
    int decode(Queue<QDER>& tree, int level, const uint8_t* p, const uint8_t* end, int depth);
    void series(Queue<QDER>& tree, int level, const uint8_t* p, std::size_t length, int depth);
    std::size_t add(Queue<QDER>& tree, const QDER& e);
    void objectIdentifier(QDER& e, const uint8_t* c, std::size_t n);
    void bitString(Queue<QDER>& tree, QDER& e, const uint8_t* c, std::size_t n, int depth);
    void octetString(Queue<QDER>& tree, QDER& e, const uint8_t* c, std::size_t n, int depth);
    void contextSpecific(Queue<QDER>& tree, QDER& e, uint8_t id, const uint8_t* c, std::size_t n,
                         int depth);
    std::string oidName(const std::string& dotted);
    // True when the n bytes at p are whole elements, one after another, to the last byte,
    // and so are the contents of every constructed one among them.
    static bool wellFormed(const uint8_t* p, std::size_t n, int depth);

    const char* unknownTypeName_;
    const uint8_t* end_ = nullptr;
    bool stop_ = false;
};

} // namespace tq
