/*
 * Reads the passport key and the bank number out of file names by fixed character positions, and
 * builds free names for outgoing archives. The readers take their pieces through nameChars, so a
 * name of another layout gives wrong or empty pieces, not an error.
 */
#include "regulators/customs/deal_passports/ps_names.h"

#include "exchange/core/exd.h"
#include "exchange/core/journal_records.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

#include <cstdio>

namespace tq::modules::customs {

// from must be at least 1, since from - 1 would wrap at 0. A short name gives what there is:
// characters 3 to 10 of "PS12" are "12".
std::string nameChars(std::string_view s, std::size_t from, std::size_t to) {
    if (from > s.size())
        return {};
    return std::string(s.substr(from - 1, to - from + 1));
}

int mFN2OKUD(std::string_view fileName, std::string& okud) {
    okud.clear();
    const std::string kind = upper1251(fileName.substr(0, 2));
    const std::string base = nameChars(fileName, 3, 10) + "_" + nameChars(fileName, 22, 22);
    if (kind == "PS" || kind == "FS" || kind == "ES") {
        okud = base;
    } else if (kind == "DC" || kind == "FC" || kind == "EC") {
        const std::size_t dot = fileName.rfind('.');
        const std::string ext =
            dot == std::string_view::npos ? std::string() : upper1251(fileName.substr(dot + 1));
        if (ext == "PDF" || ext == "ARJ" || ext == "TIFF" || ext == "TIF")
            okud = base + "_" + nameChars(fileName, 36, 39) + nameChars(fileName, 43, 48) +
                   nameChars(fileName, 50, 55);
    }
    return 0;
}

int mFN2RNKO(std::string_view name, std::string& rnko) {
    rnko = nameChars(name, 12, 15);
    const std::string branch = nameChars(name, 17, 20);
    // A branch "0002" after the number "0001" gives "00010002"; "0000" or a blank branch leaves
    // "0001".
    if (branch != "0000" && !trim(branch).empty())
        rnko += branch;
    return 1;
}

int mFN2RNKO_PS(std::string_view name, std::string& rnko) {
    // The prefix is put back so that the positions match.
    return mFN2RNKO("PS" + std::string(name), rnko);
}

int mGetNewArjName(cEXD& exd, std::string_view prefix, int32_t date, std::string_view folder,
                   std::string& name, int32_t& counter) {
    const std::string dir = fs::withBackslash(folder, fs::kBackslash);
    // The search starts at the caller's counter, so a counter of 1000 or more returns 0 and leaves
    // name untouched.
    for (; counter < 1000; ++counter) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", counter);
        name = std::string(prefix) + "_" + std::string(trim(exd.SZBANKREGN.view())) + "_" +
               std::string(trim(exd.SZNUMFIL.view())) + "_" + journalDate(date) + "_" + number;
        if (!fs::exists(dir + name + "\\" + name + ".arj"))
            return 1;
    }
    return 0;
}

} // namespace tq::modules::customs
