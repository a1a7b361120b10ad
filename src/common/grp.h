// Record-layout introspection: the fields of any record type at run time.
//
// cGRP reads the old runtime's binary type descriptor (a header and one entry per field, see
// encodeDescriptor below) into a queue of field descriptions. Our record types carry their layout
// in their TQ_RECORD declaration; `encodeDescriptor` writes it in that binary form, so every
// layout question goes through the one scanner.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class tcIO;

// One field description (462 bytes in the runtime).
struct tqGRPField {
    int32_t ID = 0;
    int32_t TYPE = 0;
    cstring<31> TYPESTR;
    int32_t SIZE = 0;
    int32_t PLACES = 0;
    int32_t TOTSIZE = 0;
    int32_t OFFSET = 0;
    cstring<31> FIELD;
    cstring<81> NAME;
    cstring<255> PICTURE;
    int32_t GRFIELDS = 0;
    int32_t GRLEVEL = 0;
    int32_t DIMS = 0;
    int32_t DIM1 = 0, DIM2 = 0, DIM3 = 0, DIM4 = 0, DIM5 = 0, DIM6 = 0;
    int32_t FLAGS = 0;
};
TQ_RECORD(tqGRPField, TQ_FIELD(ID), TQ_FIELD(TYPE), TQ_FIELD(TYPESTR), TQ_FIELD(SIZE),
          TQ_FIELD(PLACES), TQ_FIELD(TOTSIZE), TQ_FIELD(OFFSET), TQ_FIELD(FIELD), TQ_FIELD(NAME),
          TQ_FIELD(PICTURE), TQ_FIELD(GRFIELDS), TQ_FIELD(GRLEVEL), TQ_FIELD(DIMS),
          TQ_FIELD(DIM1), TQ_FIELD(DIM2), TQ_FIELD(DIM3), TQ_FIELD(DIM4), TQ_FIELD(DIM5),
          TQ_FIELD(DIM6), TQ_FIELD(FLAGS))

// Attribute bits of a descriptor entry.
enum DescAttr : uint8_t {
    kDescExtName = 1,
    kDescLabel = 2,
    kDescPicture = 4,
    kDescAdjust = 8,
    kDescDims = 16,
};

// The runtime's binary type descriptor of a record: a 14-byte header, then the field entries.
std::vector<uint8_t> encodeDescriptor(const RecordDesc& desc);
// The packed-number form used inside descriptors.
void appendPacked(std::vector<uint8_t>& out, int32_t value);

class cGRP {
public:
    cGRP();
    ~cGRP();
    cGRP(const cGRP&) = delete;
    cGRP& operator=(const cGRP&) = delete;

    int mInit();
    int mKill();

    // Describes `entries` field entries starting at `entries`; `end` bounds the bytes that
    // may be read (an entry running past it ends the scan as a malformed descriptor).
    int mScan_Ptr(const uint8_t* entries, const uint8_t* end, int count, Queue<tqGRPField>& q);
    // The fields of a record type; −1 for an empty reference.
    int mScanGroup(const RecordDesc* desc, Queue<tqGRPField>& q);
    int mFieldCount(const RecordDesc* desc);
    int mScan2Array(const RecordDesc* desc, std::vector<tqGRPField>& out, int& count);
    // Replaces apostrophes by double quotation marks in every text field of a record.
    int mApos2QuoteFields(const RecordDesc* desc, void* record);

    // Splits a text into an array of texts (as tcIO.mStr2Array).
    int mStr2Array(std::string_view text, int n, std::string_view delim, int first, char* array,
                   std::size_t elemSize);
    // Reads a delimited text file into a queue: one entry per line, piece i of the line into
    // field i (at most 16 fields; a record with more gets nothing and a message). Lines end
    // with LF alone when the line delimiter is one character, with CR LF otherwise. Returns 0.
    template <class T>
    int mFile2QueFields(std::string_view file, Queue<T>& q, std::string_view fieldDelim,
                        std::string_view lineDelim) {
        q.free();
        std::vector<std::vector<std::string>> rows;
        const RecordDesc& d = descriptor<T>();
        if (mFile2QueFieldsRows(file, d, fieldDelim, lineDelim, rows) != 0)
            return 0;
        for (const auto& row : rows) {
            T rec{};
            for (std::size_t i = 0; i < row.size(); ++i)
                d.set(&rec, static_cast<int>(i + 1), row[i]);
            q.add(rec);
        }
        return 0;
    }
    // The pieces of every line for mFile2QueFields; −1 when the record has too many fields.
    int mFile2QueFieldsRows(std::string_view file, const RecordDesc& desc,
                            std::string_view fieldDelim, std::string_view lineDelim,
                            std::vector<std::vector<std::string>>& rows);

    template <class T>
    int mScanGroup(const T* rec, Queue<tqGRPField>& q) {
        return mScanGroup(rec ? &descriptor<T>() : nullptr, q);
    }
    template <class T>
    int mScanGroup(const Queue<T>* queue, Queue<tqGRPField>& q) {
        return mScanGroup(queue ? &descriptor<T>() : nullptr, q);
    }
    template <class T>
    int mFieldCount(const T* rec) {
        return mFieldCount(rec ? &descriptor<T>() : nullptr);
    }
    template <class T>
    int mApos2QuoteFields(T* rec) {
        return mApos2QuoteFields(rec ? &descriptor<T>() : nullptr, rec);
    }

    bool INITED = false;
    tcIO* PCIO = nullptr;
};

} // namespace tq
