// Text printed line by line down the pages of a report, a new page when one is full: the
// plain prints of single messages (notices, letters, statements) share it.
#pragma once

#include "platform/report.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq::report {

class Lines {
public:
    explicit Lines(Report& r) : r_(r) {}
    Lines(Report& r, std::string title) : r_(r) { r_.title = std::move(title); }
    void title(std::string_view s) { put(s, {"Arial", 12, true}, 300); }
    void line(std::string_view s, int points = 10, bool bold = false) {
        put(s, {"Arial", points, bold}, points * 20 + 40);
    }
    void mono(std::string_view s) { put(s, {"Courier New", 8}, 150); }
    void mono(std::string_view s, int points) { put(s, {"Courier New", points}, points * 18 + 6); }
    void field(std::string_view label, std::string_view value) {
        line(std::string(label) + " " + std::string(value));
    }
    // A text of several lines in the fixed font, each line kept whole (long lines wrap).
    void block(std::string_view text) {
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view ln = text.substr(at, end - at);
            if (!ln.empty() && ln.back() == '\r')
                ln.remove_suffix(1);
            do {
                mono(ln.substr(0, 110));
                ln = ln.size() > 110 ? ln.substr(110) : std::string_view();
            } while (!ln.empty());
            at = end + 1;
        }
    }
    // A boxed table: the header row and the rows, each cell in its column.
    void table(const std::vector<int>& widths, const std::vector<std::vector<std::string>>& rows) {
        const int h = 220;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            room(h);
            int x = 600;
            for (std::size_t c = 0; c < widths.size() && c < rows[r].size(); ++c) {
                page_->box(x, y_, widths[c], h, 5);
                page_->text(x + 30, y_ + 20, widths[c] - 60, h - 40, rows[r][c],
                            {"Arial", 8, r == 0});
                x += widths[c];
            }
            y_ += h;
        }
    }
    void gap() { y_ += 120; }
    void newPage() { page_ = nullptr; }

private:
    void room(int h) {
        if (!page_ || y_ + h > 11100) {
            page_ = &r_.addPage();
            y_ = 500;
        }
    }
    void put(std::string_view s, const Font& f, int h) {
        room(h);
        page_->text(600, y_, 7200, h, s, f);
        y_ += h;
    }
    Report& r_;
    Page* page_ = nullptr;
    int y_ = 0;
};

} // namespace tq::report
