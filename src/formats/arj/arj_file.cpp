#include "formats/arj/arj_file.h"

#include "common/crc32.h"
#include "common/misc.h"
#include "formats/arj/arj_decode.h"
#include "formats/arj/unarj.h"
#include "platform/fs.h"
#include "formats/unpack_limits.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tq {

namespace {

// Headers are read with what follows them: a piece holds the largest header and, in archives
// of small files, dozens of members.
constexpr uint32_t kPiece = 128u << 10;
// Stored data are copied a piece of this size at a time, each piece read into a buffer, checked
// for the CRC-32 and written: small enough to stay in the processor's cache from the read to the
// write. The kernel's copy between files is slower for them (a member's data start anywhere in
// the archive, out of step with the pages of its file), and so is a check beside the copy on
// another thread, which reads every byte again or waits for each piece.
constexpr std::size_t kCopy = 512u << 10;

// A member's packed data read in order from the archive, its output written to a file with
// its CRC-32 taken on the way.
class FileStream final : public ArjStream {
public:
    FileStream(ArjFile& arj, uint64_t at, fs::File& out) : arj_(arj), at_(at), out_(out) {}

    std::size_t read(void* buf, std::size_t n) override {
        // The packed data of a small member are mostly in the piece its header was read with.
        if (const unsigned char* inPiece = arj_.pieceBytes(at_, n))
            std::memcpy(buf, inPiece, n);
        else if (!arj_.readAt(at_, buf, n))
            return 0;
        at_ += n;
        return n;
    }
    bool write(const void* data, std::size_t n) override {
        crc_ = Crc32Update(crc_, data, static_cast<uint32_t>(n));
        if (!out_.writeAll(data, n)) {
            refused_ = true;
            return false;
        }
        return true;
    }
    uint32_t crc() const { return crc_; }
    bool refused() const { return refused_; }

private:
    ArjFile& arj_;
    uint64_t at_;
    fs::File& out_;
    uint32_t crc_ = 0;
    bool refused_ = false;
};

// The file layer's failure as the program words it.
} // namespace

ArjFile::ArjFile() : piece_(new unsigned char[kPiece]) {}

ArjFile::~ArjFile() = default;

// A file that cannot be opened is told as the file utility tells it when it reads one whole.
bool ArjFile::open(std::string_view fileName) {
    pieceLen_ = 0;
    if (Status st = file_.open(fileName, fs::Mode::Read); !st) {
        message("Ошибка чтения файла",
                fs::openFailureWords(fileName, st) +
                    "||Подробности: tcIO.ReadFile|Error CreateFile " + std::string(fileName) + "|" +
                    failureText(st),
                Icon::Error);
        return false;
    }
    if (Status st = file_.size(size_); !st) {
        message("Ошибка чтения файла",
                "Размер файла " + std::string(fileName) +
                    " не получен: файл не прочитан.||Подробности: Error read all file " +
                    std::string(fileName) + "|" + failureText(st),
                Icon::Error);
        return false;
    }
    if (size_ >= 0xFFFFFFFFu) {
        message("Файл не добавлен в архив ARJ",
                "Файл слишком велик для архива ARJ: " + std::string(fileName), Icon::Error);
        return false;
    }
    return true;
}

int ArjFile::list(Queue<qArjList>& list, bool checkStored) {
    return walkArj(*this, list, checkStored);
}

bool ArjFile::readAt(uint64_t pos, void* buf, std::size_t n) {
    std::size_t got = 0;
    return pos <= size_ && n <= size_ - pos &&
           file_.readAt(static_cast<int64_t>(pos), buf, n, got) && got == n;
}

const unsigned char* ArjFile::bytes(uint64_t pos, uint32_t want, uint32_t& got) {
    got = 0;
    if (pos >= size_)
        return piece_.get();
    const uint64_t there = std::min<uint64_t>(want, size_ - pos);
    if (there > kPiece)
        return nullptr; // larger than any header
    if (pos < pieceAt_ || pos + there > pieceAt_ + pieceLen_) {
        const auto n = static_cast<uint32_t>(std::min<uint64_t>(kPiece, size_ - pos));
        pieceLen_ = 0;
        if (!readAt(pos, piece_.get(), n))
            return nullptr;
        pieceAt_ = pos;
        pieceLen_ = n;
    }
    got = static_cast<uint32_t>(there);
    return piece_.get() + (pos - pieceAt_);
}

const unsigned char* ArjFile::pieceBytes(uint64_t pos, std::size_t n) {
    uint32_t got = 0;
    const unsigned char* p = n <= kPiece ? bytes(pos, static_cast<uint32_t>(n), got) : nullptr;
    return p && got == n ? p : nullptr;
}

bool ArjFile::crc(uint64_t pos, uint32_t n, uint32_t& out) {
    if (!copy_)
        copy_.reset(new char[kCopy]);
    return crcThrough(copy_.get(), pos, n, out);
}

bool ArjFile::crcThrough(char* buf, uint64_t pos, uint32_t n, uint32_t& out) {
    out = 0;
    while (n) {
        const auto k = static_cast<uint32_t>(std::min<std::size_t>(n, kCopy));
        if (!readAt(pos, buf, k))
            return false;
        out = Crc32Update(out, buf, k);
        pos += k;
        n -= k;
    }
    return true;
}

int ArjFile::unpack(const qArjList& r, fs::File& out) {
    const uint32_t packed = r.COMPRESSED_SIZE, original = r.ORIGINAL_SIZE;
    if (original > cUnArj::kMaxMemberSize) {
        message("Архив ARJ не распакован",
                "Размер файла в архиве слишком велик: " + std::to_string(original), Icon::Error);
        return -5;
    }
    if (r.METHOD >= 0 && r.METHOD <= 4 && original > ArjMostProduced(r.METHOD, packed)) {
        message("Архив ARJ не распакован",
                "Архив ARJ повреждён: " + std::to_string(packed) + " байт данных не дают файла в " +
                    std::to_string(original) + " байт",
                Icon::Error);
        return -1;
    }
    if (const UnpackLimits l = unpackLimits();
        r.METHOD >= 1 && r.METHOD <= 4 && unpacksTooTight(original, packed, l.maxRatio)) {
        message("Распаковка архива ARJ", ratioRefusal(r.SZFN.view(), original, packed, l.maxRatio),
                Icon::Error);
        return -5;
    }
    if (r.METHOD < 0 || r.METHOD > 4)
        return judgeArjUnpack(-3, r.METHOD, 0, r.LCRC);
    if (r.LDATAOFFSET > size_ || packed > size_ - r.LDATAOFFSET)
        return -2;
    FileStream s(*this, r.LDATAOFFSET, out);
    uint64_t produced = 0;
    if (r.METHOD == 0) {
        // A stored member larger than its stated size has no room (a smaller one was refused
        // above: its data cannot make its size).
        if (original < packed)
            return judgeArjUnpack(-4, 0, 0, r.LCRC);
        // A small member is mostly in the piece its header was read with: it is written
        // from there.
        if (const unsigned char* inPiece = packed ? pieceBytes(r.LDATAOFFSET, packed) : nullptr) {
            if (s.write(inPiece, packed))
                produced = packed;
        } else {
            if (!copy_)
                copy_.reset(new char[kCopy]);
            for (uint32_t left = packed; left;) {
                const auto k = static_cast<uint32_t>(std::min<std::size_t>(left, kCopy));
                const uint64_t at = r.LDATAOFFSET + produced;
                if (!readAt(at, copy_.get(), k))
                    return -2;
                if (!s.write(copy_.get(), k))
                    break;
                left -= k;
                produced += k;
            }
        }
    } else {
        produced = ArjDecodeStream(s, packed, original, r.METHOD);
    }
    if (s.refused())
        return -6;
    // A stream that ends short of the member's size fails whatever its CRC-32 says.
    const int rc = judgeArjUnpack(0, r.METHOD, s.crc(), r.LCRC);
    return rc == 0 && produced != original ? -1 : rc;
}

} // namespace tq
