// DayIndex: the day index "ED_" + yyyymmdd + ".lst" in the day folder, one fixed-column line
// per message of the day with the file that holds it, and the reading of one message of
// another day through that day's index.
//
// The file is replaced in one step (written beside it, then renamed): a failed write leaves
// the old index as it was, with a trace line. An index read is kept by date and read again
// when the file's name, size or time changed.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class DayIndex {
public:
    // The largest index file read; a larger one counts as unreadable.
    static constexpr uint64_t kMaxIndexBytes = 64u << 20;

    explicit DayIndex(cUFEBC& u) : u_(u) {}
    // The index file of a day for the object's circuit ("" when there is no day folder).
    std::string mDayIndexFileName(int32_t date);
    // Writes the index of the loaded day (unless "Не создавать индекс"): 0, -1 when it cannot be
    // written (the old file stays).
    int mSaveDayIndex();
    // The index lines as the file holds them (the writer's text).
    std::string indexText();
    // 0 loaded (sorted by author, date, number); -2 no index file (list emptied); -9 the file
    // exists but cannot be read.
    int mLoadDayIndex(int32_t date, std::vector<tqEDDay>& out);
    // A payment of another day read from the file its index names: 0 listed (`out` filled when
    // the file holds it, else left as it was), -1 not listed or no index, -9 unreadable index.
    int mFindEDInDayIndex(std::string_view author, int32_t date, int32_t no, tqED1__& out);
    // The file another day's index names for a message, read the way the day reads its files
    // into `day` (a fresh object of the same bank, dated that day): 0 read (`day` holds what the
    // file carried, nothing when it cannot be read), -1 not listed or no index, -9 unreadable
    // index.
    int mReadIndexedFile(std::string_view author, int32_t date, int32_t no, cUFEBC& day);

    // Reads one day file of `date` into `day` (an object of its own, set up like this one) the
    // way the day load reads its files; false when the file is missing or too large.
    bool mReadDayFile(int32_t date, const std::string& path, cUFEBC& day);
    // One index line parsed (exposed for the tests).
    static tqEDDay parseLine(std::string_view line);
    static std::string formatLine(const tqEDDay& r, std::string_view file);

private:
    cUFEBC& u_;
};

} // namespace tq
