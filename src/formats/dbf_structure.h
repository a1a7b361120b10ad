// The structure list of a DBF table as the browser shows it and the code generators read it:
// the deletion column first, then one entry per column ("T" fields as two entries).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct tqDBFStruct {
    int32_t NN = 0; // column number, the deletion column is 0
    cstring<12> NAME;
    cstring<2> TYPE; // "*" for the deletion column
    int32_t LENGTH = 0;
    int32_t P = 0;       // decimals
    int32_t OFFSET = 0;  // first byte in the record
    cstring<32> QFORMAT; // picture of the list column
    int32_t WIDTH = 0;   // list column width
    cstring<8> ALIGN;    // "L(2)" or "R(2)"
};
TQ_RECORD(tqDBFStruct, TQ_FIELD(NN).name("nn"), TQ_FIELD(NAME).name("Name"),
          TQ_FIELD(TYPE).name("Type"), TQ_FIELD(LENGTH).name("Length"), TQ_FIELD(P).name("p"),
          TQ_FIELD(OFFSET).name("Offset"), TQ_FIELD(QFORMAT).name("QFormat"), TQ_FIELD(WIDTH),
          TQ_FIELD(ALIGN))

// The column's type letter, a blank when it has none.
inline char dbfTypeOf(const tqDBFStruct& c) {
    return c.TYPE.empty() ? ' ' : c.TYPE.view()[0];
}

// The column types the browser knows how to show.
bool dbfKnownType(char type);

// Builds the structure list from the header and descriptor bytes of a table (`bytes` holds
// at least the header; descriptors are read while they lie inside it). `unknown` is asked
// about a descriptor of a type the browser does not know: true shows it as text, false
// abandons (result -1). Result: number of DBF columns, or -1.
int dbfBuildStructure(const unsigned char* bytes, std::size_t size, Queue<tqDBFStruct>& out,
                      bool (*unknown)(void* ctx, const tqDBFStruct& col), void* ctx);

// The structure of a table file (unknown types shown as text). -2 cannot be opened, -3
// damaged, otherwise the number of DBF columns.
int dbfReadStructure(std::string_view fileName, Queue<tqDBFStruct>& out);

} // namespace tq
