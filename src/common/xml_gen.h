// cXMLGen: writes the reader source for a message type from a parsed sample document.
//
// A developer's tool behind the XML view window: every element with attributes or children
// becomes a record type with TQ_RECORD and a reader that walks the tag queue into it by the
// reading convention of the message readers (check the element's name, then take every
// deeper entry: text fields from DATA, nested elements through their own readers, anything
// else reported). Leaves become text fields. A repeated element is described once, by its
// first occurrence. The text is shown for copying; nothing is saved.
#pragma once

#include "common/tqxml.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <string>
#include <string_view>

namespace tq {

// A name of the document: its Latin form (transliterated) and the tag as written.
struct tqXMLGenName {
    cstring<65> LATIN;
    cstring<65> TAG;
};
TQ_RECORD(tqXMLGenName, TQ_FIELD(LATIN).name("Переменная"), TQ_FIELD(TAG).name("Значение"))

// A generated group: its type declaration and its reader.
struct tqXMLGenGroup {
    cstring<65> NAME;
    int32_t LEVEL = 0;
    cstring<255> DECL;  // the reader's declaration
    cstring<1048> TYPE; // the record type
    cstring<4048> CODE; // the reader
};
TQ_RECORD(tqXMLGenGroup, TQ_FIELD(NAME), TQ_FIELD(LEVEL), TQ_FIELD(DECL).name("Значение"),
          TQ_FIELD(TYPE), TQ_FIELD(CODE))

struct tqXMLGenGroupName {
    cstring<65> NAME;
};
TQ_RECORD(tqXMLGenGroupName, TQ_FIELD(NAME))

class cXMLGen {
public:
    static constexpr int kSlots = 18;
    static constexpr std::size_t kTextMax = 31999;

    // Generates from the entries of depth 3 and more; returns the whole text (also in TEXT).
    const std::string& mGenerate(const tqXML& q, std::string_view prefix,
                                 std::string_view className);

    Queue<tqXMLGenName> QNAMES;   // sorted by LATIN
    Queue<tqXMLGenGroup> QGROUPS; // sorted by LEVEL, then NAME
    Queue<tqXMLGenGroupName> QGROUPNAMES;
    std::string TEXT;

private:
    std::size_t findGroup(std::string_view name, int level) const;
    void addGroupSorted(const tqXMLGenGroup& g);
    std::string latin(std::string_view tag) const;
    std::string fill(std::size_t written) const;

    std::size_t width_ = 0;
    std::string prefix_, class_;
};

} // namespace tq
