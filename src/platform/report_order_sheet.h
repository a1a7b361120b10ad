// The pages of printed sending orders: each order under a centred bold heading, its lines in
// Courier New one under another, a new page when a line or an order's first lines do not fit.
#pragma once

#include "platform/report.h"

#include <string_view>

namespace tq::report {

class OrderSheet {
public:
    static constexpr int kLine = 190;

    explicit OrderSheet(Report& r) : r_(r) {}

    // A new order's heading, on a new page unless `keep` more units fit below its top.
    void heading(std::string_view s, int keep) {
        room(keep);
        page_->text(kLeft, y_, kWidth, 300, s, {"Courier New", 12, true}, Align::Center);
        y_ += 400;
    }
    // Each line of the text (LF or CR LF ends a line).
    void lines(std::string_view text) {
        for (std::size_t pos = 0; pos <= text.size();) {
            const std::size_t end = text.find('\n', pos);
            std::string_view l =
                text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
            if (!l.empty() && l.back() == '\r')
                l.remove_suffix(1);
            room(kLine);
            page_->text(kLeft, y_, kWidth, kLine, l, {"Courier New", 10});
            y_ += kLine;
            if (end == std::string_view::npos)
                break;
            pos = end + 1;
        }
    }
    void skip(int units) { y_ += units; }

private:
    static constexpr int kLeft = 700, kWidth = 6900, kTop = 700, kBottom = 11000;

    void room(int need) {
        if (!page_ || y_ + need > kBottom) {
            page_ = &r_.addPage();
            y_ = kTop;
        }
    }

    Report& r_;
    Page* page_ = nullptr;
    int y_ = 0;
};

} // namespace tq::report
