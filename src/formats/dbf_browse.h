// The DBF browser's file: a table mapped into memory, its structure list and the rows shown,
// and the record operations that write straight into the mapped file (delete, restore,
// save from the record editor). The window shows what this holds; nothing here needs one.
//
// The header and descriptors come from outside: the rows read are the records the header
// announces AND the file really holds, and descriptors are read only inside the header.
#pragma once

#include "formats/dbf_structure.h"
#include "platform/fs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct DbfBrowseOptions {
    int access = 2;  // 1 Read, 2 ReadWrite
    int share = 4;   // 1 Share No, 2 Share Read, 3 Share Write, 4 Share ReadWrite
    int convert = 2; // 1 No Convert, 2 to ANSI
    int deleted = 2; // 1 No Deleted, 2 Show Deleted
    bool structureOnly = false;
};

// One shown record: its bytes as in the file (text columns in CP1251 when converting), and
// its number in file order from 1.
struct DbfRow {
    std::string bytes;
    int32_t RecN = 0;
};

class DbfBrowseFile {
public:
    DbfBrowseFile() = default;
    ~DbfBrowseFile();
    DbfBrowseFile(const DbfBrowseFile&) = delete;
    DbfBrowseFile& operator=(const DbfBrowseFile&) = delete;

    // Loads anew. 0; -1 the file cannot be opened, mapped or is no table (a box said why);
    // -2 the operator stopped at a column of unknown type.
    int load(std::string_view fileName, const DbfBrowseOptions& options);
    void close();

    bool loaded() const { return base_ != nullptr; }
    bool readOnly() const { return readOnly_; }
    // "DBF via CreateFileMappingA", or "DBF via OpenFileMappingA" when another browser of
    // this program has the same file open.
    const std::string& title() const { return title_; }
    const std::string& fileName() const { return file_; }

    // The "DBF Format" tab.
    uint8_t type() const { return type_; }
    std::string lastUpdated() const; // dd.mm.yyyy from the header bytes
    int32_t headerSize() const { return headerLength_; }
    int32_t recordSize() const { return recordLength_; }
    uint32_t numRecords() const { return numRecords_; }
    int fieldCount() const { return fields_; }

    Queue<tqDBFStruct>& structure() { return structure_; }
    const Queue<tqDBFStruct>& structure() const { return structure_; }
    // Per column: width, "L(2)"/"R(2)", "M|~", the name in lower case, "~", picture, "@".
    std::string queueFormat() const;
    std::vector<DbfRow>& rows() { return rows_; }
    const std::vector<DbfRow>& rows() const { return rows_; }
    // Hundredths of a second the last load took.
    int32_t loadTime() const { return loadTime_; }

    // A cell as the list shows it (column = structure position from 1; 1 is "Deleted").
    std::string cellText(const DbfRow& row, int column) const;
    // Puts an edited cell into a row copy (the record editor's binding); a date-time cell
    // whose text did not change keeps its stored bytes.
    void setCell(DbfRow& row, int column, std::string_view text) const;

    bool isDeleted(const DbfRow& row) const { return !row.bytes.empty() && row.bytes[0] == '*'; }
    // Delete (blank -> "*") and restore ("*" -> blank) of row `index` (from 0), written into
    // the file. False when read-only or the row's state does not allow it. The row leaves
    // the list when it is now deleted and deleted rows are hidden.
    bool deleteRow(std::size_t index);
    bool restoreRow(std::size_t index);
    // The record editor's "Yes": the edited row written into the file and the list.
    bool saveRow(std::size_t index, DbfRow edited);

    // Sorts the rows by a column, ascending; "Original order" sorts by record number. Both
    // give the new index of the row that was at `current`.
    std::size_t sortByColumn(int column, std::size_t current);
    std::size_t originalOrder(std::size_t current);

private:
    bool textColumn(const tqDBFStruct& c) const;
    unsigned char* recordAt(int32_t recN) const;
    bool writeRow(const DbfRow& row);
    bool removeIfHidden(std::size_t index);

    std::string file_, mapName_, title_;
    DbfBrowseOptions opt_;
    fs::MappedFile map_;
    unsigned char* base_ = nullptr;
    std::size_t size_ = 0;
    bool readOnly_ = true;
    uint8_t type_ = 0, year_ = 0, month_ = 0, day_ = 0;
    uint32_t numRecords_ = 0;
    int32_t headerLength_ = 0, recordLength_ = 0;
    int fields_ = 0;
    Queue<tqDBFStruct> structure_;
    std::vector<DbfRow> rows_;
    int32_t loadTime_ = 0;
};

} // namespace tq
