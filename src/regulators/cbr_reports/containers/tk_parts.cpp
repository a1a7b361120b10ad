/*
 * Packs each gDataTK into one growing byte block and rebuilds it on request. push_back writes a
 * count, then for each non-empty short field its byte, a length and the text, and closes the part
 * with an end byte; operator[] starts at the part's recorded offset and reads the same sequence
 * back. Long texts are either packed the same way or noted as buffer number, offset and length,
 * with the buffer shared. Writer and reader take their field bytes from the same two lists, so a
 * field added to a list is handled by both.
 */
#include "regulators/cbr_reports/containers/tk_parts.h"

#include "regulators/cbr_reports/containers/transport_doc.h"

#include <algorithm>

#include <string_view>

namespace tq::modules::cbr_reports {

namespace {

// The short fields of a part, each with the byte that names it in the packed block.
template <class Part, class F> void eachText(Part& d, F&& f) {
    // A byte here must be unique and below 32, since operator[] tells the kinds apart by range:
    // short values below 32, places from 32, packed long texts from 64.
    f(0, d.SZIDDATATK);
    f(1, d.GES.SZCONTENT);
    f(2, d.GES.SZVIDORG);
    f(3, d.GES.SZCODEORG);
    f(4, d.GES.SZCODEES);
    f(5, d.GES.SZFORMATES);
    f(6, d.GES.SZENCODEES);
    f(7, d.GES.SZFILENAMEES);
    f(8, d.GES.SZUNIQIDES);
    for (int k = 0; k < 2; ++k) {
        // For k = 0 the bytes are 9 and 10, for k = 1 they are 11 and 12, so the list goes on at
        // 13.
        f(9 + 2 * k, d.GKA[k].SZSETKA);
        f(10 + 2 * k, d.GKA[k].SZDATA);
    }
    f(13, d.GREGISTRATION.SZPREDSTAVLENB);
    f(14, d.GREGISTRATION.SZSENDERISHTK);
    f(15, d.GREGISTRATION.SZDATATIMEREGISTRISHTK);
    f(16, d.GREGISTRATION.SZSPOSOBPREDSTAVLENIA);
    f(17, d.GREGISTRATION.SZUNIQIDISHTK);
    f(18, d.GREGISTRATION.SZIDDATAISHTK);
}

// The long ones.
template <class Part, class F> void eachLong(Part& d, F&& f) {
    f(32, d.GES.GDATABASE64);
    f(33, d.GKA[0].GSIGN);
    f(34, d.GKA[1].GSIGN);
}

constexpr unsigned char kEnd = 0xFF;
// The byte of a long text packed with the values: its field's byte plus kPacked.
constexpr int kPacked = 64;
constexpr std::size_t kOwnPacked = 4096;

// Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes AC 02, and 0 is
// one zero byte.
void putNumber(std::string& out, std::size_t n) {
    while (n >= 0x80) {
        out += char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    out += char(n);
}

std::size_t takeNumber(const std::string& in, std::size_t& at) {
    std::size_t n = 0;
    for (int shift = 0; at < in.size(); shift += 7) {
        const unsigned char c = static_cast<unsigned char>(in[at++]);
        n |= std::size_t(c & 0x7F) << shift;
        if (!(c & 0x80))
            break;
    }
    return n;
}

} // namespace

gDataTK TkParts::const_iterator::operator*() const {
    return (*parts_)[at_];
}

void TkParts::reserve(std::size_t n, std::size_t textBytes) {
    starts_.reserve(n);
    // Room a text's parts never outgrow costs only what they write of it.
    bytes_.reserve(std::max(textBytes, n * 24));
}

void TkParts::clear() {
    // Swapped with empties because clear() would keep the capacity.
    std::string().swap(bytes_);
    std::vector<uint32_t>().swap(starts_);
    std::vector<std::shared_ptr<const std::string>>().swap(buffers_);
    longBytes_ = 0;
}

void TkParts::push_back(const gDataTK& d) {
    // Offsets are 32-bit, so the block has to stay under 4 GiB.
    starts_.push_back(uint32_t(bytes_.size()));
    putNumber(bytes_, std::size_t(std::max(d.LCOUNTKA, 0)));
    eachText(d, [&](int id, const auto& t) {
        // An empty field is left out and comes back as a fresh gDataTK has it.
        if (t.empty())
            return;
        bytes_ += char(id);
        putNumber(bytes_, t.size());
        bytes_ += t.view();
    });
    eachLong(d, [&](int id, const SharedText& t) {
        if (t.empty())
            return;
        // A short text of its own is packed with the values.
        if (t.offset() == 0 && t.size() == t.buffer()->size() && t.size() <= kOwnPacked) {
            bytes_ += char(id + kPacked);
            putNumber(bytes_, t.size());
            bytes_ += t.view();
            longBytes_ += t.size();
            return;
        }
        // The buffer the text stands in: the one the part before used, as a rule.
        std::size_t b = buffers_.size();
        // Looks at the last two buffers, and after them at the first: with five, indexes 4, 3 and
        // 0. A buffer missed elsewhere is added again, which costs one more pointer and changes no
        // text.
        for (std::size_t k = buffers_.size(); k > 0 && k + 2 > buffers_.size(); --k)
            if (buffers_[k - 1] == t.buffer())
                b = k - 1;
        if (b == buffers_.size() && !buffers_.empty() && buffers_.front() == t.buffer())
            b = 0;
        if (b == buffers_.size())
            buffers_.push_back(t.buffer());
        bytes_ += char(id);
        putNumber(bytes_, b);
        putNumber(bytes_, t.offset());
        putNumber(bytes_, t.size());
        longBytes_ += t.size();
    });
    bytes_ += char(kEnd);
}

gDataTK TkParts::operator[](std::size_t i) const {
    gDataTK d;
    std::size_t at = starts_[i];
    d.LCOUNTKA = int32_t(takeNumber(bytes_, at));
    while (at < bytes_.size()) {
        const int id = static_cast<unsigned char>(bytes_[at++]);
        if (id == kEnd)
            break;
        if (id < 32) {
            const std::size_t n = takeNumber(bytes_, at);
            const std::string_view v = std::string_view(bytes_).substr(at, n);
            at += n;
            eachText(d, [&](int k, auto& t) {
                if (k == id)
                    t = v;
            });
        } else if (id >= kPacked) {
            const std::size_t n = takeNumber(bytes_, at);
            std::string v = bytes_.substr(at, n);
            at += n;
            eachLong(d, [&](int k, SharedText& t) {
                if (k + kPacked == id)
                    t = std::move(v);
            });
        } else {
            const std::size_t b = takeNumber(bytes_, at);
            const std::size_t off = takeNumber(bytes_, at);
            const std::size_t n = takeNumber(bytes_, at);
            eachLong(d, [&](int k, SharedText& t) {
                if (k == id)
                    t = SharedText(buffers_[b], off, n);
            });
        }
    }
    return d;
}

// Needs at least one part: with none, size() - 1 wraps round.
gDataTK TkParts::back() const {
    return (*this)[size() - 1];
}

} // namespace tq::modules::cbr_reports
