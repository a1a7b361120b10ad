// Directory listings and text queues of tcIO.
#include "common/tcio.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"

#include <cstring>
#include <utility>

namespace tq {

namespace {

constexpr std::size_t kPieceMax = 2047;
constexpr std::size_t kArrayPieceMax = 254;
constexpr std::size_t kMaskMax = 60;
// Folder trees deeper than this are not followed: a listing must end.
constexpr int kMaxDepth = 64;

std::vector<std::string> splitMasks(std::string_view masks) {
    std::vector<std::string> out;
    std::size_t i = 0;
    for (;;) {
        std::size_t j = masks.find('|', i);
        std::string_view m =
            masks.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
        m = trim(m);
        if (!m.empty())
            out.emplace_back(m.substr(0, kMaskMax));
        if (j == std::string_view::npos)
            break;
        i = j + 1;
    }
    if (out.empty())
        out.emplace_back("*.*");
    return out;
}

// With `read`, the files' bytes the listing read go to `contents`, one element for each row
// appended to `q` (none for a row whose file it left unread).
struct Reading {
    fs::ReadAhead ahead;
    std::vector<std::optional<std::string>>& contents;
};

void listTree(Queue<tqFiles>& q, const std::string& folder, bool thisFolderOnly,
              const std::vector<std::string>& masks, int32_t tag, int depth,
              Reading* read = nullptr) {
    std::vector<fs::Entry> entries;
    // The files of one folder under one mask are matched as the folder is read: a file the
    // mask leaves out is not read either.
    const bool matched = thisFolderOnly && masks.size() == 1;
    if (!fs::list(folder, entries, matched ? std::string_view(masks.front()) : std::string_view(),
                  read ? read->ahead : fs::ReadAhead{}))
        return; // a folder that is not there or cannot be read gives nothing
    // A name on disk may hold what our paths read as a separator or a drive ("..\..\x" is a
    // legal file name here). Joined to its folder it would name something else, outside the
    // folder, and such a file cannot be opened by its name anyway: it is not listed.
    std::erase_if(entries, [](const fs::Entry& e) { return !fs::isPlainName(e.name); });
    if (!thisFolderOnly && depth < kMaxDepth) {
        for (const fs::Entry& e : entries) {
            // Links are not followed: a link back up the tree would never end.
            if ((e.info.attrib & fs::AttrDirectory) && !(e.info.attrib & fs::AttrLink))
                listTree(q, fs::withSeparator(folder + e.name), false, masks, tag, depth + 1, read);
        }
    }
    // Room for the folder's files at once: a folder of thousands is not copied over and over.
    q.items().reserve(q.records() + entries.size());
    std::string full; // each file's full name, in one room
    for (const std::string& mask : masks) {
        for (fs::Entry& e : entries) {
            if (e.info.attrib & (fs::AttrDirectory | fs::AttrHidden | fs::AttrSystem))
                continue;
            if (!matched && !fs::matchMask(e.name, mask))
                continue;
            // A full name cut to its field would name another file (or none): such a file
            // cannot be handed on by its full name and is not listed.
            full.assign(folder).append(e.name);
            if (full.size() >= decltype(tqFiles::SZFULLNAME)::capacity)
                continue;
            // Made where the list keeps it: a row is large.
            tqFiles& r = q.items().emplace_back();
            r.NAME = e.name;
            r.DATE = e.info.date;
            r.TIME = e.info.time;
            r.SIZE = static_cast<int32_t>(static_cast<uint32_t>(e.info.size));
            r.ATTRIB = static_cast<uint8_t>(e.info.attrib & 0xFF);
            r.SZFULLNAME = full;
            r.FLAG = tag;
            // A file listed under two masks hands its bytes to the first row.
            if (read)
                read->contents.push_back(std::exchange(e.bytes, std::nullopt));
        }
    }
}

} // namespace

int tcIO::mDir2Queue(Queue<tqFiles>& q, std::string_view folder, bool thisFolderOnly,
                     std::string_view masks, int32_t tag) {
    std::string f(trimRight(folder));
    // A folder without its closing separator still means that folder. Names below it are
    // joined with the folder's own separator: "/" below a POSIX folder, "\" below any other,
    // so a full name is a path as the caller wrote its folder (and one the disk has).
    f = fs::withSeparator(f);
    listTree(q, f, thisFolderOnly, splitMasks(masks), tag, 0);
    return 1;
}

int tcIO::mDir2QueueRead(Queue<tqFiles>& q, std::string_view folder, std::string_view masks,
                         const fs::ReadAhead& ahead,
                         std::vector<std::optional<std::string>>& contents) {
    contents.clear();
    Reading read{ahead, contents};
    listTree(q, fs::withSeparator(std::string(trimRight(folder))), true, splitMasks(masks), 0, 0,
             &read);
    return 1;
}

int tcIO::mDirs2Queue(Queue<tqFiles>& q, std::string_view folders, bool thisFolderOnly,
                      std::string_view masks, int32_t tag) {
    q.free();
    std::size_t i = 0;
    for (;;) {
        std::size_t j = folders.find('|', i);
        std::string_view f =
            folders.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
        if (!trimRight(f).empty())
            mDir2Queue(q, f, thisFolderOnly, masks, tag);
        if (j == std::string_view::npos)
            break;
        i = j + 1;
    }
    return 0;
}

void tcIO::splitPieces(std::string_view text, std::string_view delim,
                       const std::function<void(std::string_view)>& add) {
    text = trimRight(text);
    auto piece = [&](std::string_view p) { add(trimRight(p.substr(0, kPieceMax))); };
    if (delim.empty()) {
        if (!text.empty())
            piece(text);
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = text.find(delim, i);
        if (j == std::string_view::npos) {
            piece(text.substr(i));
            return;
        }
        piece(text.substr(i, j - i));
        i = j + delim.size();
    }
}

bool tcIO::fileText(std::string_view name, int options, std::string& text) {
    std::size_t size = 0;
    char* block = ReadFile(name, size, true);
    if (!block)
        return false;
    text.assign(block, size);
    mHeapFree(block);
    if (options & 1)
        text = cp866ToCp1251(text);
    return true;
}

int tcIO::mStr2Array(std::string_view text, int n, std::string_view delim, int first, char* array,
                     std::size_t elemSize) {
    if (n <= 0)
        return -1;
    int k = first > 0 ? first - 1 : 0;
    auto put = [&](int element, std::string_view piece) {
        if (array && elemSize > 0 && element >= 1)
            copyCut(array + static_cast<std::size_t>(element - 1) * elemSize, elemSize,
                    piece.substr(0, kArrayPieceMax));
    };
    text = trimRight(text);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = delim.empty() ? std::string_view::npos : text.find(delim, i);
        if (j == std::string_view::npos) {
            ++k;
            if (k <= n)
                put(k, trimRight(text.substr(i)));
            return k;
        }
        ++k;
        if (k <= n)
            put(k, trimRight(text.substr(i, j - i)));
        i = j + delim.size();
        if (k == n - 1) {
            put(n, text.substr(i));
            return n;
        }
    }
    return k;
}

} // namespace tq
