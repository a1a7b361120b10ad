// The library behind "bszip.dll": zip archives over libzip.
//
// Like the library it stands in for, it keeps one current archive for the whole process
// (callers never interleave two zips); a mutex keeps concurrent calls from tearing its
// state. Member names with the UTF-8 flag, or written on a UNIX host as valid UTF-8, are
// UTF-8; the others are the DOS code page (CP866); all are handed out in CP1251. Names are
// stored in CP866. Extraction writes only below the folder it is given: a stored name with
// "..", an absolute path or a drive letter is refused.
// An archive is hostile input: one whose members' data overlap (many names for one packed
// stream) is not opened, and an extraction stops at a total size and a packing ratio
// (settings "Zip" MaxUnpackMB and MaxRatio) leaving nothing of the member it was writing.
// libzip reads the archive from its file through the file layer, a piece at a time, and writes
// a changed archive beside it, copying the members that did not change from the old file, in
// one atomic replace: a failed update never leaves half an archive, and an archive of any size
// is never held whole in memory. Files added are read from their files as they are packed.
#include "common/crc32.h"
#include "formats/member_path.h"
#include "formats/unpack_limits.h"
#include "formats/zip/bszip_api.h"
#include "platform/codepage.h"
#include "platform/dyn.h"
#include "platform/fs.h"
#include "platform/ini.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fnmatch.h>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tq::bszip {

namespace {

struct Ordered {
    std::string file;    // the file to add (a program path)
    std::string storeAs; // name in the archive, CP866 with "/" separators
    zip_uint64_t size = 0;
};

// A file as libzip reads it (and, for the archive, writes it): through the file layer, so that
// program paths and drives hold. What libzip writes goes to a file beside the target that
// replaces it on commit. Owned by the libzip source made over it, freed with it.
class FileSource {
public:
    FileSource(std::string path, bool writable) : path_(std::move(path)), writable_(writable) {
        zip_error_init(&error_);
    }
    ~FileSource() { zip_error_fini(&error_); }

    // Opens the file; false when it is there and cannot be read. A missing file is an empty
    // new archive where `mayBeMissing`. A file to add is closed again until libzip reads it,
    // so that many of them never hold as many open files.
    bool open(bool mayBeMissing) {
        if (in_.open(path_, fs::Mode::Read)) {
            exists_ = true;
            const bool sized = in_.size(size_).ok();
            if (!writable_)
                (void)in_.close(); // a file read from is closed without a loss
            return sized;
        }
        return mayBeMissing && !fs::exists(path_);
    }
    bool writeFailed() const { return writeFailed_; }

    // Made over a source, which owns it from then on; nullptr when libzip could not.
    zip_source_t* source(zip_error_t* e) {
        zip_source_t* src = zip_source_function_create(&FileSource::call, this, e);
        if (!src)
            delete this;
        return src;
    }

private:
    static zip_int64_t call(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        return static_cast<FileSource*>(self)->run(data, len, cmd);
    }
    zip_int64_t failed(int zipError, int sysError = 0) {
        zip_error_set(&error_, zipError, sysError);
        return -1;
    }
    // A seek libzip asks for (its arguments in data, len) in a file at `at` of `end` bytes.
    zip_int64_t seek(fs::File& f, zip_uint64_t& at, zip_uint64_t end, void* data,
                     zip_uint64_t len) {
        const zip_int64_t to = zip_source_seek_compute_offset(at, end, data, len, &error_);
        if (to < 0)
            return -1;
        if (!f.seek(to))
            return failed(ZIP_ER_SEEK, EIO);
        at = static_cast<zip_uint64_t>(to);
        return 0;
    }
    zip_int64_t run(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return writable_ ? ZIP_SOURCE_SUPPORTS_WRITABLE : ZIP_SOURCE_SUPPORTS_SEEKABLE;
        case ZIP_SOURCE_STAT: {
            // libzip takes a file it is told is missing for a new archive.
            if (!exists_)
                return failed(ZIP_ER_READ, ENOENT);
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &error_);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = size_;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_OPEN:
            pos_ = 0;
            if (exists_ && !in_.isOpen() && !in_.open(path_, fs::Mode::Read))
                return failed(ZIP_ER_OPEN, EIO);
            return exists_ && in_.seek(0) ? 0 : failed(ZIP_ER_OPEN, EIO);
        case ZIP_SOURCE_READ: {
            std::size_t got = 0;
            if (!in_.read(data, static_cast<std::size_t>(len), got))
                return failed(ZIP_ER_READ, EIO);
            pos_ += got;
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_CLOSE:
            if (!writable_)
                (void)in_.close(); // a file read from is closed without a loss
            return 0;
        case ZIP_SOURCE_SEEK:
            return seek(in_, pos_, size_, data, len);
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(pos_);
        case ZIP_SOURCE_BEGIN_WRITE:
            if (!out_.open(path_)) {
                writeFailed_ = true;
                return failed(ZIP_ER_TMPOPEN, EIO);
            }
            wpos_ = wend_ = 0;
            return 0;
        case ZIP_SOURCE_WRITE:
            if (!out_.file().writeAll(data, static_cast<std::size_t>(len))) {
                writeFailed_ = true;
                return failed(ZIP_ER_WRITE, EIO);
            }
            wpos_ += len;
            wend_ = std::max(wend_, wpos_);
            return static_cast<zip_int64_t>(len);
        case ZIP_SOURCE_SEEK_WRITE:
            return seek(out_.file(), wpos_, wend_, data, len);
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(wpos_);
        case ZIP_SOURCE_COMMIT_WRITE:
            if (!out_.commit()) {
                writeFailed_ = true;
                return failed(ZIP_ER_WRITE, EIO);
            }
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            out_.abort();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // Nothing left in the archive: like libzip on disk, no empty archive stays behind.
            if (fs::exists(path_) && !fs::removeFile(path_)) {
                writeFailed_ = true;
                return failed(ZIP_ER_REMOVE, EIO);
            }
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, len);
        case ZIP_SOURCE_FREE:
            delete this;
            return 0;
        default:
            return failed(ZIP_ER_OPNOTSUPP);
        }
    }

    std::string path_;
    bool writable_;
    bool exists_ = false;
    bool writeFailed_ = false;
    fs::File in_;
    fs::AtomicFile out_;
    zip_uint64_t size_ = 0, pos_ = 0, wpos_ = 0, wend_ = 0;
    zip_error_t error_;
};

struct State {
    std::mutex m;
    zip_t* za = nullptr;
    FileSource* file = nullptr; // the archive's file, while za is open
    std::string path;           // the archive's program path
    std::vector<Ordered> ordered;
    std::set<zip_int64_t> selected;
    std::string lastError;
    int lastResult = 0;
    int skipped = 0;
    uint64_t unpacked = 0; // bytes written by the extraction under way
    uint64_t maxUnpack = 0;
    uint64_t maxRatio = 0;
    std::string text; // the last text handed out (valid until the next call)
};

State& st() {
    static State s;
    return s;
}

int fail(State& s, std::string text, int code = -1) {
    s.lastError = std::move(text);
    s.lastResult = code;
    return code;
}
int done(State& s) {
    s.lastResult = 0;
    return 0;
}

void closeCurrent(State& s) {
    if (s.za)
        zip_discard(s.za); // frees the archive's source and the sources of members added
    s.za = nullptr;
    s.file = nullptr;
    s.path.clear();
    s.ordered.clear();
    s.selected.clear();
}

// Opens the archive at s.path; the error text on failure. A new archive (ZIP_CREATE) may be
// missing.
bool openArchive(State& s, int flags, std::string& why) {
    auto* file = new FileSource(s.path, true);
    if (!file->open(flags & ZIP_CREATE)) {
        delete file;
        why = "Не удалось прочитать архив " + s.path;
        return false;
    }
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* src = file->source(&e);
    if (src)
        s.za = zip_open_from_source(src, flags, &e);
    if (!s.za) {
        why = utf8ToCp1251(zip_error_strerror(&e));
        if (src)
            zip_source_free(src);
    } else {
        s.file = file;
    }
    zip_error_fini(&e);
    return s.za != nullptr;
}

// Closes the archive, writing what changed back to its file. A failure leaves the file as it
// was and the archive closed.
int writeBack(State& s) {
    if (zip_close(s.za) != 0) {
        std::string e = s.file && s.file->writeFailed() ? "Не удалось записать архив " + s.path
                                                        : utf8ToCp1251(zip_strerror(s.za));
        closeCurrent(s);
        return fail(s, e);
    }
    s.za = nullptr;
    closeCurrent(s);
    return done(s);
}

// Bytes of a file at any offset, read a window at a time: the central directory and the local
// headers of an archive are read without the archive.
class FileWindow {
public:
    explicit FileWindow(fs::File& f, uint64_t size) : f_(f), size_(size) {}
    uint64_t size() const { return size_; }
    // n bytes at `at` (n at most kWindow), nullptr past the end or on a read error.
    const unsigned char* at(uint64_t at, std::size_t n) {
        if (n > kWindow || at > size_ || n > size_ - at)
            return nullptr;
        if (at < from_ || at + n > from_ + buf_.size()) {
            buf_.resize(static_cast<std::size_t>(std::min<uint64_t>(kWindow, size_ - at)));
            std::size_t got = 0;
            while (got < buf_.size()) {
                std::size_t k = 0;
                if (!f_.readAt(static_cast<int64_t>(at + got), buf_.data() + got, buf_.size() - got,
                               k) ||
                    k == 0)
                    return nullptr;
                got += k;
            }
            from_ = at;
        }
        return buf_.data() + (at - from_);
    }

    static constexpr std::size_t kWindow = 256 * 1024;

private:
    fs::File& f_;
    uint64_t size_;
    uint64_t from_ = 0;
    std::vector<unsigned char> buf_;
};

uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t le64(const unsigned char* p) {
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}

// Whether the packed data of two members share bytes, read from the central directory and
// the local headers: libzip reads such an archive, and a few kilobytes naming one stream a
// thousand times would unpack a thousand times over. Damage that libzip itself reports is
// left to it.
bool membersOverlap(FileWindow& w) {
    const uint64_t n = w.size();
    if (n < 22)
        return false;
    // The end record: in the last 64 KB and 22 bytes.
    const uint64_t tailFrom = n - std::min<uint64_t>(n, 22 + 65535);
    const unsigned char* tail = w.at(tailFrom, static_cast<std::size_t>(n - tailFrom));
    if (!tail)
        return false;
    uint64_t eocd = UINT64_MAX;
    for (uint64_t i = n - 22 + 1; i-- > tailFrom;)
        if (le32(tail + (i - tailFrom)) == 0x06054B50u) {
            eocd = i;
            break;
        }
    if (eocd == UINT64_MAX)
        return false;
    const unsigned char* end = tail + (eocd - tailFrom);
    uint64_t count = le16(end + 10);
    uint64_t cd = le32(end + 16);
    if (eocd >= 20 && eocd - 20 >= tailFrom && le32(end - 20) == 0x07064B50u) {
        const uint64_t z64 = le64(end - 20 + 8);
        if (const unsigned char* z = w.at(z64, 56); z && le32(z) == 0x06064B50u) {
            count = le64(z + 32);
            cd = le64(z + 48);
        }
    }
    struct Range {
        uint64_t from, to;
    };
    std::vector<Range> ranges;
    uint64_t at = cd;
    for (uint64_t k = 0; k < count && at + 46 <= n; ++k) {
        const unsigned char* c = w.at(at, 46);
        if (!c || le32(c) != 0x02014B50u)
            return false;
        uint64_t comp = le32(c + 20);
        uint64_t orig = le32(c + 24);
        uint64_t local = le32(c + 42);
        const uint16_t nameLen = le16(c + 28);
        const uint16_t extraLen = le16(c + 30);
        const uint16_t commentLen = le16(c + 32);
        // Zip64 values stand in the extra field in this order, for the fields that overflow.
        if (const unsigned char* x = extraLen ? w.at(at + 46 + nameLen, extraLen) : nullptr) {
            for (std::size_t e = 0; e + 4 <= extraLen;) {
                const uint16_t id = le16(x + e), len = le16(x + e + 2);
                if (id == 1) {
                    std::size_t f = e + 4;
                    auto next = [&](uint64_t& v) {
                        if (v == 0xFFFFFFFFu && f + 8 <= e + 4 + len && f + 8 <= extraLen) {
                            v = le64(x + f);
                            f += 8;
                        }
                    };
                    next(orig);
                    next(comp);
                    next(local);
                }
                e += 4 + std::size_t(len);
            }
        }
        at += 46 + uint64_t(nameLen) + extraLen + commentLen;
        const unsigned char* l = w.at(local, 30);
        if (!l || le32(l) != 0x04034B50u)
            continue;
        const uint64_t data = local + 30 + le16(l + 26) + le16(l + 28);
        ranges.push_back({local, data + comp});
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& x, const Range& y) { return x.from < y.from; });
    for (std::size_t k = 1; k < ranges.size(); ++k)
        if (ranges[k].from < ranges[k - 1].to)
            return true;
    return false;
}

bool validIndex(State& s, zip_int64_t i) {
    return s.za && i >= 0 && i < zip_get_num_entries(s.za, 0);
}

bool isAscii(const std::string& t) {
    for (unsigned char c : t)
        if (c >= 0x80)
            return false;
    return true;
}

// The stored name in CP1251: UTF-8 when the entry carries the UTF-8 flag (libzip's strict
// reading differs from the raw bytes exactly when the flag is not set), or when a UNIX host
// wrote it and it is valid UTF-8 (the zip tools there store the names as the system has
// them, without the flag); CP866 otherwise.
std::string memberName(State& s, zip_int64_t i) {
    const char* rawp = zip_get_name(s.za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!rawp)
        return {};
    std::string raw = rawp;
    if (isAscii(raw))
        return raw;
    const char* strict = zip_get_name(s.za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_STRICT);
    if (strict && raw == strict)
        return utf8ToCp1251(raw);
    zip_uint8_t host = 0;
    if (zip_file_get_external_attributes(s.za, static_cast<zip_uint64_t>(i), 0, &host, nullptr) ==
            0 &&
        host == ZIP_OPSYS_UNIX && isValidUtf8(raw))
        return utf8ToCp1251(raw);
    return cp866ToCp1251(raw);
}

std::string lastPart(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool statIndex(State& s, zip_int64_t i, zip_stat_t& zs) {
    zip_stat_init(&zs);
    return validIndex(s, i) && zip_stat_index(s.za, static_cast<zip_uint64_t>(i), 0, &zs) == 0;
}

// A file (not a folder, not a device) at a program path; its size goes to `size`.
bool isFile(std::string_view path, uint64_t* size = nullptr) {
    fs::Info info;
    if (!fs::stat(path, info) || (info.attrib & (fs::AttrDirectory | fs::AttrSystem)))
        return false;
    if (size)
        *size = info.size;
    return true;
}

int clampInt(zip_uint64_t v) {
    return v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v);
}

// ---- Archive ---------------------------------------------------------------------------------

int zOpenZipFile(const char* zipName) {
    State& s = st();
    std::lock_guard lock(s.m);
    closeCurrent(s);
    if (!zipName)
        return fail(s, "Не задано имя архива");
    if (!isFile(zipName))
        return fail(s, "Файл не найден: " + std::string(zipName));
    {
        fs::File f;
        uint64_t size = 0;
        if (!f.open(zipName, fs::Mode::Read) || !f.size(size))
            return fail(s, "Не удалось прочитать архив " + std::string(zipName));
        FileWindow w(f, size);
        if (membersOverlap(w))
            return fail(s, "Архив поврежден: данные файлов в архиве пересекаются: " +
                               std::string(zipName));
    }
    s.path = zipName;
    std::string why;
    // Each local header is held against its entry of the central directory (name, method,
    // CRC and sizes), and the directory against the end record: an archive whose two
    // descriptions of a member differ is damaged, whichever of them is right.
    if (!openArchive(s, ZIP_CHECKCONS, why)) {
        closeCurrent(s);
        return fail(s, why);
    }
    return done(s);
}

int zCreateNewZip(const char* zipName) {
    State& s = st();
    std::lock_guard lock(s.m);
    closeCurrent(s);
    if (!zipName)
        return fail(s, "Не задано имя архива");
    // The file appears when the archive is closed with its members.
    s.path = zipName;
    std::string why;
    if (!openArchive(s, ZIP_CREATE | ZIP_TRUNCATE, why)) {
        closeCurrent(s);
        return fail(s, "Не удалось создать архив " + std::string(zipName));
    }
    return done(s);
}

int zCloseZipFile() {
    State& s = st();
    std::lock_guard lock(s.m);
    closeCurrent(s);
    return done(s);
}

int zIsSpanned() {
    return 0;
}

const char* zGetComment() {
    State& s = st();
    std::lock_guard lock(s.m);
    int len = 0;
    const char* c = s.za ? zip_get_archive_comment(s.za, &len, ZIP_FL_ENC_RAW) : nullptr;
    s.text = c ? cp866ToCp1251(std::string_view(c, static_cast<std::size_t>(len))) : "";
    return s.text.c_str();
}

int zGetTotalFiles() {
    State& s = st();
    std::lock_guard lock(s.m);
    return s.za ? clampInt(static_cast<zip_uint64_t>(zip_get_num_entries(s.za, 0))) : 0;
}

int zGetTotalBytes() {
    State& s = st();
    std::lock_guard lock(s.m);
    zip_uint64_t sum = 0;
    zip_stat_t zs;
    for (zip_int64_t i = 0; s.za && i < zip_get_num_entries(s.za, 0); ++i)
        if (statIndex(s, i, zs))
            sum += zs.size;
    return clampInt(sum);
}

const char* zGetLastErrorAsText() {
    State& s = st();
    std::lock_guard lock(s.m);
    s.text = s.lastError;
    return s.text.c_str();
}

int zGetLastOperResult() {
    State& s = st();
    std::lock_guard lock(s.m);
    return s.lastResult;
}

int zCancelOperation() {
    return 0;
}
int zGetRunTimeInfo() {
    return 0;
}

int zGetSkippedFiles() {
    State& s = st();
    std::lock_guard lock(s.m);
    return s.skipped;
}

// ---- Members ---------------------------------------------------------------------------------

const char* zGetFileName(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!validIndex(s, index))
        return nullptr;
    std::string name = memberName(s, index);
    name = fs::withoutBackslash(name, fs::kSeparators);
    s.text = lastPart(name);
    return s.text.c_str();
}

const char* zGetFilePath(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!validIndex(s, index))
        return nullptr;
    std::string name = memberName(s, index);
    std::size_t slash = name.find_last_of("/\\");
    s.text = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    for (char& c : s.text)
        if (c == '/')
            c = '\\';
    return s.text.c_str();
}

const char* zGetFileExt(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!validIndex(s, index))
        return nullptr;
    std::string name = lastPart(memberName(s, index));
    std::size_t dot = name.find_last_of('.');
    s.text = dot == std::string::npos ? "" : name.substr(dot + 1);
    return s.text.c_str();
}

int zGetFileSize(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    zip_stat_t zs;
    return statIndex(s, index, zs) ? clampInt(zs.size) : -1;
}

int zGetCompressedFileSize(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    zip_stat_t zs;
    return statIndex(s, index, zs) ? clampInt(zs.comp_size) : -1;
}

int zFileIsEncrypted(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    zip_stat_t zs;
    return statIndex(s, index, zs) && (zs.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                   zs.encryption_method != ZIP_EM_NONE
               ? 1
               : 0;
}

std::tm memberTime(State& s, int index) {
    std::tm tm{};
    zip_stat_t zs;
    if (statIndex(s, index, zs) && (zs.valid & ZIP_STAT_MTIME)) {
        std::time_t t = zs.mtime;
        localtime_r(&t, &tm);
    }
    return tm;
}

int zGetFileDate(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    std::tm tm = memberTime(s, index);
    if (tm.tm_year < 80)
        return 0;
    return ((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
}

int zGetFileTime(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    std::tm tm = memberTime(s, index);
    return (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
}

// ---- Selection -------------------------------------------------------------------------------

int zSelectFile(int index, int on) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!validIndex(s, index))
        return fail(s, "Неверный номер файла в архиве");
    if (on)
        s.selected.insert(index);
    else
        s.selected.erase(index);
    return done(s);
}

int zSelectByWildcards(const char* mask) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!s.za || !mask)
        return fail(s, "Архив не открыт");
    int n = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(s.za, 0); ++i)
        if (fnmatch(mask, lastPart(memberName(s, i)).c_str(), FNM_CASEFOLD) == 0) {
            s.selected.insert(i);
            ++n;
        }
    done(s);
    return n;
}

int zUnselectAll() {
    State& s = st();
    std::lock_guard lock(s.m);
    s.selected.clear();
    return done(s);
}

int zFileIsSelected(int index) {
    State& s = st();
    std::lock_guard lock(s.m);
    return s.selected.count(index) ? 1 : 0;
}

int zGetSelectedFiles() {
    State& s = st();
    std::lock_guard lock(s.m);
    return static_cast<int>(s.selected.size());
}

int zGetSelectedBytes() {
    State& s = st();
    std::lock_guard lock(s.m);
    zip_uint64_t sum = 0;
    zip_stat_t zs;
    for (zip_int64_t i : s.selected)
        if (statIndex(s, i, zs))
            sum += zs.size;
    return clampInt(sum);
}

int zDeleteFiles() {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!s.za)
        return fail(s, "Архив не открыт");
    for (zip_int64_t i : s.selected)
        if (zip_delete(s.za, static_cast<zip_uint64_t>(i)) != 0)
            return fail(s, utf8ToCp1251(zip_strerror(s.za)));
    s.selected.clear();
    return writeBack(s);
}

// ---- Extraction ------------------------------------------------------------------------------

int extractLocked(State& s, zip_int64_t index, const char* folder, const char* password,
                  int flatten) {
    if (!validIndex(s, index))
        return fail(s, "Неверный номер файла в архиве");
    if (!folder || !*folder)
        return fail(s, "Не задана папка для распаковки");
    std::string name = memberName(s, index);
    std::string rel;
    if (!safeMemberPath(name, rel, '/'))
        return fail(s, "Недопустимое имя файла в архиве: " + name);
    bool isDir = fs::endsWithSeparator(name);
    if (flatten) {
        if (isDir)
            return done(s);
        rel = lastPart(rel);
    }
    std::string progTarget = folder;
    while (progTarget.size() > 1 && (progTarget.back() == '/' || progTarget.back() == '\\'))
        progTarget.pop_back();
    progTarget += "/" + rel;
    std::string progDir = isDir ? progTarget : progTarget.substr(0, progTarget.find_last_of('/'));
    if (!fs::createFolders(progDir))
        return fail(s, "Не удалось создать папку " + progDir);
    if (isDir)
        return done(s);

    zip_stat_t zs;
    const uint64_t packed = statIndex(s, index, zs) && (zs.valid & ZIP_STAT_COMP_SIZE)
                                ? std::max<uint64_t>(zs.comp_size, 1)
                                : 1;
    // The declared size is checked first; the data are counted as they come, since it may lie.
    if (statIndex(s, index, zs) && (zs.valid & ZIP_STAT_SIZE) &&
        (zs.size > s.maxUnpack - std::min(s.unpacked, s.maxUnpack) ||
         unpacksTooTight(zs.size, packed, s.maxRatio)))
        return fail(s, "Распаковка не начата: файл " + name + " объявлен размером " +
                           std::to_string(zs.size) +
                           " байт (настройки Zip, MaxUnpackMB и MaxRatio)");
    zip_file_t* f =
        password && *password
            ? zip_fopen_index_encrypted(s.za, static_cast<zip_uint64_t>(index), 0, password)
            : zip_fopen_index(s.za, static_cast<zip_uint64_t>(index), 0);
    if (!f)
        return fail(s, utf8ToCp1251(zip_strerror(s.za)));
    // Written beside the target and renamed over it: a damaged member leaves nothing behind,
    // and a link planted under the member's name is replaced, never followed.
    fs::AtomicFile out;
    if (!out.open(progTarget)) {
        zip_fclose(f);
        return fail(s, "Не удалось создать файл " + progTarget);
    }
    std::vector<char> buf(1 << 20);
    bool ok = true;
    std::string why;
    uint64_t written = 0;
    uint32_t crc = 0;
    for (;;) {
        zip_int64_t n = zip_fread(f, buf.data(), buf.size());
        if (n < 0) {
            ok = false;
            why = utf8ToCp1251(zip_file_strerror(f));
            break;
        }
        if (n == 0)
            break;
        written += uint64_t(n);
        s.unpacked += uint64_t(n);
        crc = Crc32Update(crc, buf.data(), static_cast<uint32_t>(n));
        // Small members may pack tighter than any ratio: it counts from a megabyte on.
        if (s.unpacked > s.maxUnpack || unpacksTooTight(written, packed, s.maxRatio)) {
            ok = false;
            why = s.unpacked > s.maxUnpack
                      ? "Распаковка остановлена: больше " + std::to_string(s.maxUnpack >> 20) +
                            " МБ (настройка Zip, MaxUnpackMB): " + name
                      : "Распаковка остановлена: файл сжат больше чем в " +
                            std::to_string(s.maxRatio) + " раз (настройка Zip, MaxRatio): " + name;
            break;
        }
        if (!out.file().writeAll(buf.data(), static_cast<std::size_t>(n))) {
            ok = false;
            why = "Ошибка записи " + progTarget;
            break;
        }
    }
    zip_fclose(f);
    // libzip hands out what the packed data gave even when it is less than the member or
    // not the member at all (a packed size of 0 reads as an empty member): the size and CRC
    // the archive states are held against what was written.
    if (ok && (zs.valid & ZIP_STAT_SIZE) && written != zs.size) {
        ok = false;
        why = "Архив поврежден: файл " + name + " дал " + std::to_string(written) + " байт из " +
              std::to_string(zs.size);
    }
    if (ok && (zs.valid & ZIP_STAT_CRC) && crc != zs.crc) {
        ok = false;
        why = "Архив поврежден: ошибка CRC файла " + name;
    }
    if (ok && !out.commit()) {
        ok = false;
        why = "Не удалось записать " + progTarget;
    }
    if (!ok) {
        out.abort();
        return fail(s, why);
    }
    return done(s);
}

// The limits of one extraction, from the settings file.
void startExtraction(State& s) {
    const UnpackLimits l = unpackLimits();
    s.unpacked = 0;
    s.maxUnpack = l.maxUnpack;
    s.maxRatio = l.maxRatio;
}

int zExtractOne(int index, const char* folder, const char* password, int flatten, int, void*, int,
                int) {
    State& s = st();
    std::lock_guard lock(s.m);
    startExtraction(s);
    return extractLocked(s, index, folder, password, flatten);
}

int extractMany(bool onlySelected, const char* folder, const char* password, int flatten) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!s.za)
        return fail(s, "Архив не открыт");
    s.skipped = 0;
    startExtraction(s);
    int result = 0;
    std::string firstError;
    for (zip_int64_t i = 0; i < zip_get_num_entries(s.za, 0); ++i) {
        if (onlySelected && !s.selected.count(i))
            continue;
        if (extractLocked(s, i, folder, password, flatten) != 0) {
            ++s.skipped;
            result = -1;
            if (firstError.empty())
                firstError = s.lastError;
            if (s.unpacked > s.maxUnpack)
                break; // the whole extraction is over its size
        }
    }
    return result ? fail(s, firstError) : done(s);
}

int zExtractAll(const char* folder, const char* password, int flatten, int, void*, int, int) {
    return extractMany(false, folder, password, flatten);
}
int zExtractSelected(const char* folder, const char* password, int flatten, int, void*, int, int) {
    return extractMany(true, folder, password, flatten);
}

// ---- Creation --------------------------------------------------------------------------------

int zOrderFile(const char* file, const char* storeAs, int) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!s.za)
        return fail(s, "Архив не открыт");
    if (!file || !storeAs || !*storeAs)
        return fail(s, "Не задан файл для архивирования");
    Ordered o;
    uint64_t size = 0;
    if (!isFile(file, &size))
        return fail(s, "Файл не найден: " + std::string(file));
    o.file = file;
    o.size = static_cast<zip_uint64_t>(size);
    o.storeAs = cp1251ToCp866(storeAs);
    for (char& c : o.storeAs)
        if (c == '\\')
            c = '/';
    s.ordered.push_back(std::move(o));
    return done(s);
}

int zOrderByWildcards(const char*, const char*, int) {
    State& s = st();
    std::lock_guard lock(s.m);
    return fail(s, "Отбор файлов по маске не поддерживается");
}

int zGetOrderedFiles() {
    State& s = st();
    std::lock_guard lock(s.m);
    return static_cast<int>(s.ordered.size());
}

int zGetOrderedBytes() {
    State& s = st();
    std::lock_guard lock(s.m);
    zip_uint64_t sum = 0;
    for (const Ordered& o : s.ordered)
        sum += o.size;
    return clampInt(sum);
}

int zCompressFiles(const char*, const char*, int, int, int, const char*, int) {
    State& s = st();
    std::lock_guard lock(s.m);
    if (!s.za)
        return fail(s, "Архив не открыт");
    for (const Ordered& o : s.ordered) {
        // Read from its file when the archive is written.
        auto* file = new FileSource(o.file, false);
        if (!file->open(false)) {
            delete file;
            return fail(s, "Не удалось прочитать файл " + o.file);
        }
        zip_source_t* src = file->source(nullptr);
        if (!src)
            return fail(s, utf8ToCp1251(zip_strerror(s.za)));
        if (zip_file_add(s.za, o.storeAs.c_str(), src, ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            return fail(s, utf8ToCp1251(zip_strerror(s.za)));
        }
    }
    s.ordered.clear();
    return writeBack(s);
}

} // namespace

void registerStandIn() {
    static std::once_flag once;
    std::call_once(once, [] {
        dyn::registerStandIn("bszip.dll",
                             {dyn::standInEntry("zIsSpanned", zIsSpanned),
                              dyn::standInEntry("zGetComment", zGetComment),
                              dyn::standInEntry("zGetOrderedBytes", zGetOrderedBytes),
                              dyn::standInEntry("zGetOrderedFiles", zGetOrderedFiles),
                              dyn::standInEntry("zDeleteFiles", zDeleteFiles),
                              dyn::standInEntry("zCompressFiles", zCompressFiles),
                              dyn::standInEntry("zOrderByWildcards", zOrderByWildcards),
                              dyn::standInEntry("zOrderFile", zOrderFile),
                              dyn::standInEntry("zCreateNewZip", zCreateNewZip),
                              dyn::standInEntry("zSelectByWildcards", zSelectByWildcards),
                              dyn::standInEntry("zUnselectAll", zUnselectAll),
                              dyn::standInEntry("zSelectFile", zSelectFile),
                              dyn::standInEntry("zFileIsSelected", zFileIsSelected),
                              dyn::standInEntry("zGetLastOperResult", zGetLastOperResult),
                              dyn::standInEntry("zFileIsEncrypted", zFileIsEncrypted),
                              dyn::standInEntry("zGetCompressedFileSize", zGetCompressedFileSize),
                              dyn::standInEntry("zGetFileSize", zGetFileSize),
                              dyn::standInEntry("zGetFileTime", zGetFileTime),
                              dyn::standInEntry("zGetFileDate", zGetFileDate),
                              dyn::standInEntry("zGetFilePath", zGetFilePath),
                              dyn::standInEntry("zGetFileExt", zGetFileExt),
                              dyn::standInEntry("zGetFileName", zGetFileName),
                              dyn::standInEntry("zExtractAll", zExtractAll),
                              dyn::standInEntry("zExtractSelected", zExtractSelected),
                              dyn::standInEntry("zExtractOne", zExtractOne),
                              dyn::standInEntry("zCancelOperation", zCancelOperation),
                              dyn::standInEntry("zGetRunTimeInfo", zGetRunTimeInfo),
                              dyn::standInEntry("zGetSkippedFiles", zGetSkippedFiles),
                              dyn::standInEntry("zGetLastErrorAsText", zGetLastErrorAsText),
                              dyn::standInEntry("zGetSelectedBytes", zGetSelectedBytes),
                              dyn::standInEntry("zGetSelectedFiles", zGetSelectedFiles),
                              dyn::standInEntry("zGetTotalBytes", zGetTotalBytes),
                              dyn::standInEntry("zGetTotalFiles", zGetTotalFiles),
                              dyn::standInEntry("zCloseZipFile", zCloseZipFile),
                              dyn::standInEntry("zOpenZipFile", zOpenZipFile)});
    });
}

} // namespace tq::bszip
