// The data parts of a transport container, as a received container holds them by the ten
// thousand: each part's values packed one after another in one block (only the values given,
// each with a byte that names its field), its long texts kept as places in the texts they were
// read from (a short text of its own is packed with the values). A part is made whole again (a
// gDataTK) when it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tq::modules::cbr_reports {

struct gDataTK;

class TkParts {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = gDataTK;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = gDataTK;

        const_iterator() = default;
        const_iterator(const TkParts* parts, std::size_t at) : parts_(parts), at_(at) {}
        gDataTK operator*() const;
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }

    private:
        const TkParts* parts_ = nullptr;
        std::size_t at_ = 0;
    };

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Room for n parts made once, read from a text of `textBytes` (their values never take
    // more than the text they were read from).
    void reserve(std::size_t n, std::size_t textBytes = 0);
    // Every part let go of, with the texts only they held.
    void clear();
    void push_back(const gDataTK& part);
    // The part at i (i < size()), whole.
    gDataTK operator[](std::size_t i) const;
    gDataTK back() const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // The bytes of every part's long texts together (the Base64 and the signatures).
    std::size_t longBytes() const { return longBytes_; }

private:
    std::string bytes_;            // the parts' values, one part after another
    std::vector<uint32_t> starts_; // where each part's values begin in bytes_
    // The texts the long values stand in; most of them stand in one, the file's text.
    std::vector<std::shared_ptr<const std::string>> buffers_;
    std::size_t longBytes_ = 0;
};

} // namespace tq::modules::cbr_reports
