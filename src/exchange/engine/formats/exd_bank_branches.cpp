/*
 * Builds a bank's branch list from the bnkseek directory. loadBankBranches() sorts the directory
 * by registration number, finds the bank's own entry and walks on from it while the number stays
 * the same; bankBranchNumbers() prepares the sorted list it marks rows from.
 */
#include "exchange/engine/formats/exd_bank_branches.h"

#include "exchange/core/exd.h"
#include "formats/dbf.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tq {

namespace {

// The registration part and the branch part of a directory number "N" or "N/F".
std::pair<std::string_view, std::string_view> splitRegn(std::string_view regn) {
    const std::size_t slash = regn.find('/');
    if (slash == std::string_view::npos)
        return {regn, "0"};
    return {regn.substr(0, slash), regn.substr(slash + 1)};
}

} // namespace

long bankNumberValue(std::string_view s) {
    // The copy gives atol() the terminating null a view lacks.
    return std::atol(std::string(trim(s)).c_str());
}

std::vector<std::string> bankBranchNumbers(std::string_view list) {
    std::vector<std::string> numbers;
    // "5, 1" gives "5" at 0 and "1" at 2, then `at` is 5 and the loop ends. After a closing comma
    // `at` equals the size, and the empty piece is dropped.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        if (const std::string_view f = trim(list.substr(at, end - at)); !f.empty())
            numbers.emplace_back(f);
        at = end + 1;
    }
    // Text order, so "10" comes before "2"; the binary search in loadBankBranches() needs this
    // same order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int loadBankBranches(cEXD& exd, std::string_view path, long leftOut,
                     const std::vector<std::string>& marked, Queue<tqBnkSeek>& directory,
                     Queue<tqBankBranchRow>& rows) {
    const std::string file(trim(path));
    if (file.empty()) {
        message("Филиалы не заведены", "Не задано путь к файлу bnkseek");
        return -1;
    }
    directory.free();
    cDBF dbf;
    dbf.mInit();
    dbf.mDBF2Queue(file, directory, cDBF::kOem2Ansi | cDBF::kUpperNames, 0,
                   "REAL,NAMEP,NEWNUM,REGN");
    // As text "/" sorts before the digits: "148", "148/1", "148/2", "1481". A bank's branches thus
    // directly follow its own entry, which the walk below depends on.
    directory.sortBy(
        [](const tqBnkSeek& a, const tqBnkSeek& b) { return a.SZREGN.view() < b.SZREGN.view(); });
    if (directory.empty())
        return -1;
    const long regn = bankNumberValue(exd.SZBANKREGN.view());
    const std::size_t first = directory.findIf([&](const tqBnkSeek& e) {
        const std::string_view t = trim(e.SZREGN.view());
        return t.find('/') == std::string_view::npos && bankNumberValue(t) == regn;
    });
    // Positions count from 1, so 0 means not found. A bank number of 0 is refused too, as it would
    // match entries without a number.
    if (first == 0 || regn == 0) {
        message("Филиалы не заведены", "не найден " + std::string(trim(exd.SZBANKREGN.view())));
        return -1;
    }
    // Earlier failures leave the old rows in place, though `directory` may already be replaced.
    rows.free();
    for (std::size_t i = first; i <= directory.records(); ++i) {
        const tqBnkSeek& e = directory[i];
        const auto [r, f] = splitRegn(trim(e.SZREGN.view()));
        if (bankNumberValue(r) != regn)
            break;
        // The bank's own entry counts as branch "0", so leftOut 0 passes it over.
        if (bankNumberValue(f) == leftOut || !trim(e.SZREAL.view()).empty())
            continue;
        tqBankBranchRow row;
        row.SZNOMFIL = f;
        row.SZBIK = trimRight(e.SZBIC.view());
        row.SZNAIMFIL = trimRight(e.SZNAME.view());
        // Compared as text: "05" in the settings does not mark branch "5".
        if (std::binary_search(marked.begin(), marked.end(), std::string(f)))
            row.M = "*";
        rows.add(row);
    }
    return 0;
}

// Any text in M counts as a mark and is cleared.
void toggleBankBranch(Queue<tqBankBranchRow>& rows, std::size_t row) {
    if (tqBankBranchRow* r = rows.get(row))
        r->M = r->M.empty() ? "*" : "";
}

void markBankBranches(Queue<tqBankBranchRow>& rows, bool marked) {
    for (tqBankBranchRow& r : rows)
        r.M = marked ? "*" : "";
}

} // namespace tq
