// SvList: "Поступления/Списания" as the day tree keeps it.
//
// A day may confirm tens of thousands of documents, and the list holds a row for each: the
// row keeps what the build found for it (the document, its amount, run and trip, and the group
// row's total and count) in a few dozen bytes, and takes the payment's texts (accounts, names,
// purpose) from the day's payment list it points at when a full row is asked for. The window
// and the print read full rows (row(), rows()).
#pragma once

#include "platform/compact_text.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/workplace/workplace_rows.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tq {

class cUFEBC;

class SvList {
public:
    // One row: a group row (1 "Поступления", 2 "Списания") with its total and count, or a
    // document of its group.
    struct Entry {
        edsum RSUM;
        int32_t EDNO = 0;
        int32_t EDDATE = 0;
        int32_t LDATE = 0;
        int32_t LSESSIONID = 0;
        int32_t EDPTR = 0; // the payment (PQED1__) the document is, 0 none
        int32_t COUNT = 0; // the documents under a group row
        cstring<11> EDAUTHOR;
        cstring<12> STR; // the document's number
        uint8_t STAT = 0;
        uint8_t DC = 0;
        bool group = false;
        ctext<31> SZTRIP;
    };

    std::size_t records() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void free() { std::vector<Entry>().swap(rows_); }
    std::vector<Entry>& entries() { return rows_; }
    const std::vector<Entry>& entries() const { return rows_; }

    // The row at a 1-based position as the window shows it (an empty row outside the list).
    tqURow row(const cUFEBC& u, std::size_t pos) const;
    // Every row so, in order.
    Queue<tqURow> rows(const cUFEBC& u) const;

private:
    std::vector<Entry> rows_;
};

} // namespace tq
