// ArjFile: an ARJ archive read from its file a piece at a time. The listing reads the headers
// and skips the data between them; a member is unpacked into a file through buffers of a few
// megabytes. Memory stays the same whatever the archive's size.
#pragma once

#include "formats/arj/arj_source.h"
#include "platform/fs_file.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tq {

class ArjFile final : public ArjSource {
public:
    ArjFile();
    ~ArjFile() override;

    // Opens the archive; false (said in a box) when it cannot be read or passes 4 GB.
    bool open(std::string_view fileName);
    // The listing (walkArj).
    int list(Queue<qArjList>& list, bool checkStored);
    // Reads `n` bytes at `pos`; false when they are not all there.
    bool readAt(uint64_t pos, void* buf, std::size_t n);
    // The `n` bytes at `pos` in the piece (read into it when they are not there yet), or
    // nullptr when they do not fit in one piece or cannot be read.
    const unsigned char* pieceBytes(uint64_t pos, std::size_t n);
    // Unpacks the listed member into `out` as it reads it, checking it as cUnArj's unpacks do:
    // 0, -1 (damaged: its CRC-32 fails or its data do not make its size), -2 (the member does
    // not lie inside the archive or cannot be read), -3 (unknown method), -5 (larger than
    // cUnArj::kMaxMemberSize), -6 (`out` refused the bytes). Whatever the result, bytes may
    // have been written: the caller keeps them only on 0.
    int unpack(const qArjList& entry, fs::File& out);

    uint64_t size() const override { return size_; }
    const unsigned char* bytes(uint64_t pos, uint32_t want, uint32_t& got) override;
    bool crc(uint64_t pos, uint32_t n, uint32_t& out) override;

private:
    // The CRC-32 of `n` bytes at `pos`, read through `buf` (kCopy bytes).
    bool crcThrough(char* buf, uint64_t pos, uint32_t n, uint32_t& out);

    fs::File file_;
    uint64_t size_ = 0;
    // The piece read last: headers and the small members between them are mostly in it.
    std::unique_ptr<unsigned char[]> piece_;
    uint64_t pieceAt_ = 0;
    uint32_t pieceLen_ = 0;
    std::unique_ptr<char[]> copy_; // stored data on their way, made on first use
};

// The answer of an unpack whose result is known, with its message: rc -4 (stored member
// larger than its target), -3 (unknown method), otherwise the CRC-32 of the data against the
// stored one (0 or -1).
int judgeArjUnpack(int rc, int32_t method, uint32_t got, uint32_t crc);

} // namespace tq
