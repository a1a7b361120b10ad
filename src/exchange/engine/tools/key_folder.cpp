/*
 * Finds out whose keys a key folder holds by reading three files in turn. mOwnKey gets the bank's
 * key identifier, and mFindOwnAndFTSKey builds the paths of the two public-key directories from
 * parts of it, so it has to come first. Both directories are walked as arrays of kRecord-byte
 * records, one searched by identifier and the other by owner name. Nothing is kept between calls.
 */
#include "exchange/engine/tools/key_folder.h"

#include "platform/fs.h"
#include "platform/fs_file.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

// The first bytes of a file (up to `limit`); false when it cannot be read.
bool folderReadHead(const std::string& path, std::size_t limit, std::string& out) {
    fs::Info info;
    if (!fs::stat(path, info))
        return false;
    fs::File f;
    if (!f.open(path, fs::Mode::Read))
        return false;
    out.assign(std::min<std::size_t>(std::size_t(info.size), limit), '\0');
    std::size_t got = 0;
    if (!f.read(out.data(), out.size(), got))
        return false;
    out.resize(got);
    return true;
}

// Returns the text of a fixed-width field up to its first NUL, trimmed. The offset must lie inside
// the record, because substr throws beyond its end; the callers pass full records.
std::string field(std::string_view rec, std::size_t at, std::size_t n) {
    std::string_view v = rec.substr(at, n);
    if (std::size_t z = v.find('\0'); z != std::string_view::npos)
        v = v.substr(0, z);
    return std::string(trim(v));
}

// The constant result lets a caller report the path and return in one statement.
bool missing(const std::string& path) {
    message("", "Не найден файл " + path);
    return false;
}

} // namespace

bool cExdKeyFolder::mOwnKey(std::string_view folderIn, std::string& own) {
    own.clear();
    std::string text;
    if (!folderReadHead(fs::withBackslash(trimRight(folderIn), fs::kBackslash) + "DB1\\num", 255,
                        text))
        return false;
    // The identifier is the text before the first blank, or the first 10 bytes when there is none.
    // A file that starts with a blank therefore gives an empty identifier and false.
    const std::size_t blank = text.find(' ');
    own =
        std::string(trim(blank != std::string::npos ? text.substr(0, blank) : text.substr(0, 10)));
    return !own.empty();
}

int cExdKeyFolder::mFindOwnAndFTSKey(std::string_view folderIn, std::string& own,
                                     std::string& ownName, std::string& regulator,
                                     std::string& regulatorName) {
    own.clear();
    ownName.clear();
    regulator.clear();
    regulatorName.clear();
    const std::string folder = fs::withBackslash(trimRight(folderIn), fs::kBackslash);
    std::string text;
    if (!mOwnKey(folder, own))
        return missing(folder + "DB1\\num"), -1;

    // Identifier "1234567890" leads to "HD1\1234.pub" here and to "OpenKey\567890\lpub.spr" below.
    const std::string pub = folder + "HD1\\" + own.substr(0, 4) + ".pub";
    if (!folderReadHead(pub, kMaxDirectory, text))
        return missing(pub), -1;
    // Whole records are visited and a cut one at the end is ignored. The read limit of 15999 bytes
    // leaves room for 52 records of 304.
    for (std::size_t at = 0; at + kRecord <= text.size(); at += kRecord) {
        std::string_view rec(text.data() + at, kRecord);
        // A record whose byte 13 is neither 1 nor 2 ends the walk; it is not skipped, so later
        // records are not looked at.
        if (rec[13] != 1 && rec[13] != 2)
            break;
        if (field(rec, 0, 13) == own) {
            // The owner's name is cut to 64 bytes. If no record matches, it stays empty and the
            // search for the regulator still goes on.
            ownName = field(rec, 14, 120).substr(0, 64);
            break;
        }
    }

    const std::string spr =
        folder + "OpenKey\\" + (own.size() > 4 ? own.substr(4, 6) : std::string()) + "\\lpub.spr";
    if (!folderReadHead(spr, kMaxDirectory, text))
        return missing(spr), -1;
    for (std::size_t at = 0; at + kRecord <= text.size(); at += kRecord) {
        std::string_view rec(text.data() + at, kRecord);
        if (rec[13] != 1 && rec[13] != 2)
            break;
        const std::string name = field(rec, 14, 120);
        // The first record whose name contains one of these texts wins.
        if (name.find("ФС России") != std::string::npos ||
            name.find("ФТС 2013") != std::string::npos || name.find("ФС 20") != std::string::npos) {
            regulator = field(rec, 0, 13);
            regulatorName = name;
            break;
        }
    }
    return 0;
}

} // namespace tq
