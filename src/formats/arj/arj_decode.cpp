#include "formats/arj/arj_decode.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace tq {

namespace {

constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
constexpr int NC = 255 + kMaxMatch + 2 - kThreshold; // 510 character/length codes
constexpr int NP = 17;                               // position codes (16 distance bits + 1)
constexpr int NT = 19;                               // pre-tree codes
constexpr int kCBits = 9;                            // width of the character-length count
constexpr int kPBits = 5;
constexpr int kTBits = 5;
constexpr int kCTableBits = 12;
constexpr int kPTableBits = 8;
constexpr int kNodes = 2 * NC - 1;

// Packed data read from a stream a buffer at a time. more() is asked when fewer than 8 bytes
// are left between p and end: it moves them to the front of its buffer and reads more behind
// them, never past the member's packed size.
class PackedFeed {
public:
    PackedFeed(ArjStream& io, uint32_t packedSize) : io_(io), left_(packedSize) {}

    void more(const uint8_t*& p, const uint8_t*& end) {
        if (left_ == 0 || failed_)
            return;
        const std::size_t kept = static_cast<std::size_t>(end - p);
        if (kept)
            std::memmove(buf_.get(), p, kept);
        const std::size_t want = left_ < kBuffer ? left_ : kBuffer;
        const std::size_t got = io_.read(buf_.get() + kept, want);
        if (got == 0 || got > want)
            failed_ = true; // the stream ended early: the rest reads as missing bits
        else
            left_ -= static_cast<uint32_t>(got);
        p = buf_.get();
        end = p + kept + (failed_ ? 0 : got);
    }
    bool failed() const { return failed_; }

private:
    static constexpr std::size_t kBuffer = 1u << 20;
    ArjStream& io_;
    uint32_t left_;
    bool failed_ = false;
    std::unique_ptr<uint8_t[]> buf_{new uint8_t[kBuffer + 8]};
};

struct Output;

// Where produced bytes go when a member is decoded a window at a time (see Output).
class OutputSink {
public:
    OutputSink(ArjStream& io, uint32_t originalSize) : io_(io), total_(originalSize) {}

    // The window: output is produced into it up to kWindow bytes, a match may run kSpare
    // bytes past that.
    static constexpr uint32_t kHistory = 1u << 16; // the farthest a match reaches back
    static constexpr uint32_t kWindow = 4u << 20;
    static constexpr uint32_t kSpare = 1024;
    uint8_t* window() { return window_.get(); }

    // Hands what the window holds to the stream, keeps the last kHistory bytes at its front
    // and sets how far the decoder may go next; false when the member is complete or the
    // stream refused the bytes.
    bool flush(Output& o);
    // Hands the rest to the stream at the end; the member's bytes produced in all.
    uint64_t finish(const Output& o);

private:
    ArjStream& io_;
    uint64_t total_;
    uint64_t base_ = 0;    // member offset of the window's first byte
    uint32_t written_ = 0; // window bytes handed to the stream
    bool failed_ = false;
    std::unique_ptr<uint8_t[]> window_{new uint8_t[kWindow + kSpare]};
};

// The bit stream, most significant bit first, read 64 bits at a time. Past the end of the
// packed data it reads zero bits, as the format's decoders always have, and counts them: a
// stream that has used bits it does not have has ended, and decoding stops there (zero bits
// would go on producing output up to whatever size the header declares).
class BitReader {
public:
    BitReader(const uint8_t* p, uint32_t size, PackedFeed* feed = nullptr)
        : p_(p), end_(p + size), feed_(feed) {
        refill();
    }

    void refill() {
        if (end_ - p_ < 8 && feed_)
            feed_->more(p_, end_);
        if (end_ - p_ >= 8) {
            uint64_t v;
            std::memcpy(&v, p_, 8);
            v = __builtin_bswap64(v);
            bits_ |= v >> n_;
            p_ += (63 - n_) >> 3;
            n_ |= 56;
        } else {
            while (n_ <= 56) {
                uint64_t b = 0;
                if (p_ < end_)
                    b = *p_++;
                else
                    phantom_ += 8;
                bits_ |= b << (56 - n_);
                n_ += 8;
            }
        }
    }
    // True once a bit past the end of the packed data has been used.
    bool overrun() const { return phantom_ > n_; }
    // Guarantees at least k (<= 56) valid bits.
    void need(int k) {
        if (n_ < k)
            refill();
    }
    uint32_t peek(int k) const { return static_cast<uint32_t>(bits_ >> (64 - k)); }
    void skip(int k) {
        bits_ <<= k;
        n_ -= k;
    }
    uint32_t get(int k) {
        if (k == 0)
            return 0;
        need(k);
        uint32_t v = peek(k);
        skip(k);
        return v;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    PackedFeed* feed_;
    uint64_t bits_ = 0; // valid bits at the top
    int n_ = 0;         // number of valid bits
    int phantom_ = 0;   // zero bits added past the end, the last of the valid bits
};

// Output into one block (the whole member), or into the window of an OutputSink: the
// decoder produces up to `limit` and then asks room() for more; a match is cut at `total`.
struct Output {
    uint8_t* out;
    uint32_t pos = 0;
    uint32_t total;
    uint32_t limit = total;
    OutputSink* sink = nullptr;

    bool room() { return pos < limit || (sink && sink->flush(*this)); }

    // Copies a match; false when it reaches before the first byte (a damaged stream).
    bool copy(uint32_t distance, uint32_t length) {
        if (distance >= pos)
            return false;
        uint32_t n = total - pos < length ? total - pos : length;
        uint8_t* d = out + pos;
        const uint8_t* s = d - distance - 1;
        pos += n;
        if (distance >= 7 && total - pos >= 8) {
            // Eight bytes at a time: the source of each chunk was written before it is read
            // (the distance is at least 8), and the chunk may run up to 7 bytes past the match
            // into room that later output overwrites.
            for (uint32_t i = 0; i < n; i += 8) {
                uint64_t v;
                std::memcpy(&v, s + i, 8);
                std::memcpy(d + i, &v, 8);
            }
        } else if (distance == 0) {
            std::memset(d, *s, n);
        } else {
            for (uint32_t i = 0; i < n; ++i)
                d[i] = s[i];
        }
        return true;
    }
};

// Methods 1 to 3.
class HuffmanDecoder {
public:
    HuffmanDecoder(BitReader& in) : in_(in) {}

    void run(Output& result) {
        // The bit reader and the output position live in locals: the output is written
        // through a byte pointer, which could otherwise alias them and force reloads.
        Output o = result;
        BitReader in = in_;
        uint16_t blockSize = 0;
        while (o.room()) {
            if (blockSize == 0) {
                in_ = in;
                blockSize = static_cast<uint16_t>(in_.get(16));
                if (!readPtLen(NT, kTBits, 3) || !readCLen() || !readPtLen(NP, kPBits, -1) ||
                    in_.overrun())
                    break;
                in = in_;
            }
            --blockSize; // a block size of 0 stands for 65,536 codes
            in.need(48);
            int c = decodeC(in);
            if (c < 0 || in.overrun())
                break;
            if (c < 256) {
                o.out[o.pos++] = static_cast<uint8_t>(c);
                continue;
            }
            uint32_t length = static_cast<uint32_t>(c) - (256 - kThreshold);
            int p = decodeP(in);
            if (p < 0 || in.overrun() || !o.copy(static_cast<uint32_t>(p), length))
                break;
        }
        result = o;
    }

private:
    // Walks the tree below a direct-lookup entry; -1 when the tree runs out (cannot happen
    // for a table that make() accepted, but a damaged stream must not loop).
    int walk(int j, int limit, uint32_t bits16, uint32_t mask) const {
        while (j >= limit) {
            if (mask == 0 || j >= kNodes)
                return -1;
            j = (bits16 & mask) ? right_[j] : left_[j];
            mask >>= 1;
        }
        return j;
    }

    int decodeC(BitReader& in) const {
        int j = cTable_[in.peek(kCTableBits)];
        if (j >= NC) {
            j = walk(j, NC, in.peek(16), 1u << (15 - kCTableBits));
            if (j < 0)
                return -1;
        }
        in.skip(cLen_[j]);
        return j;
    }

    int decodeP(BitReader& in) const {
        int j = ptTable_[in.peek(kPTableBits)];
        if (j >= NP) {
            j = walk(j, NP, in.peek(16), 1u << (15 - kPTableBits));
            if (j < 0)
                return -1;
        }
        in.skip(ptLen_[j]);
        if (j != 0) {
            --j;
            j = (1 << j) + static_cast<int>(in.get(j));
        }
        return j;
    }

    bool readPtLen(int nn, int nbit, int special) {
        int n = static_cast<int>(in_.get(nbit));
        if (n == 0) {
            int c = static_cast<int>(in_.get(nbit));
            if (c >= nn)
                return false;
            std::memset(ptLen_, 0, sizeof ptLen_);
            for (auto& t : ptTable_)
                t = static_cast<uint16_t>(c);
            return true;
        }
        if (n > nn)
            return false;
        int i = 0;
        while (i < n) {
            in_.need(32);
            int c = static_cast<int>(in_.peek(3));
            if (c == 7) {
                uint32_t b = in_.peek(16);
                for (uint32_t mask = 1u << 12; mask & b; mask >>= 1)
                    ++c;
            }
            in_.skip(c < 7 ? 3 : c - 3);
            ptLen_[i++] = static_cast<uint8_t>(c);
            if (i == special) {
                int zeros = static_cast<int>(in_.get(2));
                while (zeros-- > 0 && i < nn)
                    ptLen_[i++] = 0;
            }
        }
        while (i < nn)
            ptLen_[i++] = 0;
        return make(nn, ptLen_, kPTableBits, ptTable_);
    }

    bool readCLen() {
        int n = static_cast<int>(in_.get(kCBits));
        if (n == 0) {
            int c = static_cast<int>(in_.get(kCBits));
            if (c >= NC)
                return false;
            std::memset(cLen_, 0, sizeof cLen_);
            for (auto& t : cTable_)
                t = static_cast<uint16_t>(c);
            return true;
        }
        if (n > NC)
            return false;
        int i = 0;
        while (i < n) {
            in_.need(32);
            int c = ptTable_[in_.peek(kPTableBits)];
            if (c >= NT) {
                c = walk(c, NT, in_.peek(16), 1u << (15 - kPTableBits));
                if (c < 0)
                    return false;
            }
            in_.skip(ptLen_[c]);
            if (c <= 2) {
                int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(in_.get(4)) + 3
                                                : static_cast<int>(in_.get(kCBits)) + 20;
                if (i + zeros > NC)
                    return false;
                std::memset(cLen_ + i, 0, static_cast<std::size_t>(zeros));
                i += zeros;
            } else {
                cLen_[i++] = static_cast<uint8_t>(c - 2);
            }
        }
        std::memset(cLen_ + i, 0, static_cast<std::size_t>(NC - i));
        return make(NC, cLen_, kCTableBits, cTable_);
    }

    // The canonical table of a set of code lengths: direct lookup on `tableBits` bits and
    // left/right links for the longer codes. False when the lengths are not a complete
    // prefix code.
    bool make(int nchar, const uint8_t* bitLen, int tableBits, uint16_t* table) {
        uint32_t count[17] = {}, start[18] = {}, weight[17] = {};
        for (int i = 0; i < nchar; ++i) {
            if (bitLen[i] > 16)
                return false;
            count[bitLen[i]]++;
        }
        start[1] = 0;
        for (int i = 1; i <= 16; ++i)
            start[i + 1] = start[i] + (count[i] << (16 - i));
        if (start[17] != (1u << 16))
            return false;
        int jut = 16 - tableBits;
        int i = 1;
        for (; i <= tableBits; ++i) {
            start[i] >>= jut;
            weight[i] = 1u << (tableBits - i);
        }
        for (; i <= 16; ++i)
            weight[i] = 1u << (16 - i);
        uint32_t tableSize = 1u << tableBits;
        for (uint32_t k = start[tableBits + 1] >> jut; k < tableSize; ++k)
            table[k] = 0;
        int avail = nchar;
        uint32_t mask = 1u << (15 - tableBits);
        for (int ch = 0; ch < nchar; ++ch) {
            int len = bitLen[ch];
            if (len == 0)
                continue;
            uint32_t k = start[len];
            uint32_t next = k + weight[len];
            if (len <= tableBits) {
                if (next > tableSize)
                    return false;
                for (uint32_t t = k; t < next; ++t)
                    table[t] = static_cast<uint16_t>(ch);
            } else {
                if ((k >> jut) >= tableSize)
                    return false;
                uint16_t* p = &table[k >> jut];
                for (int n = len - tableBits; n != 0; --n) {
                    if (*p == 0) {
                        if (avail >= kNodes)
                            return false;
                        right_[avail] = left_[avail] = 0;
                        *p = static_cast<uint16_t>(avail++);
                    }
                    if (*p >= kNodes)
                        return false;
                    p = (k & mask) ? &right_[*p] : &left_[*p];
                    k <<= 1;
                }
                *p = static_cast<uint16_t>(ch);
            }
            start[len] = next;
        }
        return true;
    }

    BitReader& in_;
    uint8_t cLen_[NC] = {};
    uint8_t ptLen_[NT] = {};
    uint16_t cTable_[1 << kCTableBits] = {};
    uint16_t ptTable_[1 << kPTableBits] = {};
    uint16_t left_[kNodes] = {};
    uint16_t right_[kNodes] = {};
};

// Counts leading 1-bits among the top `limit` bits of the stream and takes them with the
// 0-bit that ends the run (no 0-bit when the run is `limit` long).
inline int takeOnes(BitReader& in, int limit) {
    uint32_t top = in.peek(limit);
    uint32_t inverted = ~(top << (32 - limit));
    int ones = inverted == 0 ? limit : __builtin_clz(inverted);
    if (ones > limit)
        ones = limit;
    in.skip(ones < limit ? ones + 1 : limit);
    return ones;
}

// Method 4.
void decodeFast(BitReader& reader, Output& result) {
    BitReader in = reader; // locals, as in the Huffman decoder
    Output o = result;
    while (o.room()) {
        in.need(32); // the longest code: 7 + 7 + 4 + 13 bits
        int width = takeOnes(in, 7);
        uint32_t c = (width ? in.peek(width) : 0) + (1u << width) - 1;
        if (width)
            in.skip(width);
        if (c == 0) {
            const uint8_t byte = static_cast<uint8_t>(in.peek(8));
            in.skip(8);
            if (in.overrun())
                break;
            o.out[o.pos++] = byte;
            continue;
        }
        uint32_t length = c - 1 + kThreshold;
        int pw = takeOnes(in, 4);
        uint32_t distance = in.peek(9 + pw) + 512u * ((1u << pw) - 1);
        in.skip(9 + pw);
        if (in.overrun() || !o.copy(distance, length))
            break;
    }
    result = o;
}

bool OutputSink::flush(Output& o) {
    if (failed_)
        return false;
    if (o.pos > written_ && !io_.write(window_.get() + written_, o.pos - written_)) {
        failed_ = true;
        return false;
    }
    written_ = o.pos;
    const uint64_t produced = base_ + o.pos;
    if (produced >= total_)
        return false;
    if (o.pos > kHistory) {
        const uint32_t drop = o.pos - kHistory;
        std::memmove(window_.get(), window_.get() + drop, kHistory);
        base_ += drop;
        o.pos = written_ = kHistory;
    }
    const uint64_t left = total_ - produced;
    const uint32_t room = kWindow + kSpare - o.pos;
    o.total = o.pos + static_cast<uint32_t>(left < room ? left : room);
    o.limit = o.total < kWindow ? o.total : kWindow;
    return o.pos < o.limit;
}

uint64_t OutputSink::finish(const Output& o) {
    if (!failed_ && o.pos > written_ && !io_.write(window_.get() + written_, o.pos - written_))
        failed_ = true;
    return failed_ ? 0 : base_ + o.pos;
}

void decode(BitReader& in, Output& o, int32_t method) {
    if (method == 4) {
        decodeFast(in, o);
    } else {
        // About 12 KB of tables: on the heap, so that small worker stacks stay safe.
        auto d = std::make_unique<HuffmanDecoder>(in);
        d->run(o);
    }
}

} // namespace

// Stored data produce themselves. A block of methods 1 to 3 costs at least 54 bits (its code
// count and three tables given as constants) and produces at most 65,536 codes of 256 bytes.
// A code of method 4 costs at least 9 bits and produces at most 256 bytes (a literal costs 9
// bits for 1 byte).
uint64_t ArjMostProduced(int32_t method, uint32_t packedSize) {
    const uint64_t bits = uint64_t(packedSize) * 8;
    if (method == 0)
        return packedSize;
    if (method == 4)
        return bits / 9 * 256;
    return bits / 54 * (uint64_t(65536) * 256);
}

uint64_t ArjDecodeStream(ArjStream& io, uint32_t packedSize, uint32_t originalSize,
                         int32_t method) {
    if (method < 1 || method > 4 || originalSize == 0)
        return 0;
    PackedFeed feed(io, packedSize);
    BitReader in(nullptr, 0, &feed);
    OutputSink sink(io, originalSize);
    Output o{sink.window(), 0, 0, 0, &sink};
    decode(in, o, method);
    const uint64_t produced = sink.finish(o);
    return feed.failed() ? 0 : produced;
}

int ArjDecode(const void* packed, uint32_t packedSize, void* target, uint32_t originalSize,
              int32_t method, uint32_t* produced) {
    if (produced)
        *produced = 0;
    if (method < 1 || method > 4 || originalSize == 0 || !target)
        return 0;
    if (!packed)
        packedSize = 0;
    BitReader in(static_cast<const uint8_t*>(packed), packedSize);
    Output o{static_cast<uint8_t*>(target), 0, originalSize};
    decode(in, o, method);
    if (produced)
        *produced = o.pos;
    return 0;
}

} // namespace tq
