// cEXD_BG: the bank-guarantee handler - the guarantee record's file form, its defaults and the
// rules that decide which sections a guarantee carries.
#pragma once

#include "regulators/guarantees/bg_lists.h"
#include "regulators/guarantees/garant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::modules::guarantees {

class cEXD_BG {
public:
    // Guarantee files are small; a larger file is refused before it is parsed.
    static constexpr std::size_t kMaxFile = 16u << 20;

    // Fills a cleared record with the defaults of a new guarantee. Returns 0.
    int mNew_gGarant(gGarant& g);
    // Writes the record's file (a temporary file renamed over the path, missing folders made).
    // 1 when the file exists afterwards, else 0.
    int mSave_gGarant(gGarant& g, std::string_view path);
    // Reads a file into a cleared record. 0 when the file was read whole; -1 when it could not
    // be read or parsed or holds no guarantee: the record is then not to be saved. Names the
    // readers do not know are passed over and listed in UNKNOWN.
    int mLoad_gGarant(gGarant& g, std::string_view path);
    // Releases both lists. Returns 0.
    int mFree_gGarant(gGarant& g);
    // 1 when the goods section applies to the type and obligation kind.
    static int mIsTovar(std::string_view tipGarant, std::string_view vidObyazt);
    // 1 when the excise-stamp section applies to the obligation kind.
    static int mIsMarki(std::string_view vidObyazt);

    // The document text of a record, as mSave_gGarant writes it.
    static std::string documentText(gGarant& g);

    // Where a new guarantee takes the guarantor (and, when `signers`, the signers) from: the
    // guarantor defaults; unset, the group stays empty.
    std::function<void(gGarant&, bool signers)> GUARANTOR;
    // The reference lists.
    cBgLists LISTS;

    // The names the last read passed over, each as the message the reader gives.
    std::vector<std::string> UNKNOWN;
};

} // namespace tq::modules::guarantees
