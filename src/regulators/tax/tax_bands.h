// The bands the tax module's prints are laid out with: labelled lines, captions, table rows
// and rules down the pages of the report model, a new page when one is full; and the picture
// copy of a print's last page.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "platform/report.h"
#include "regulators/tax/fns_util.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::tax {

// Bands printed down the pages: lines of labelled values, captions of boxes, table rows.
class Bands {
public:
    explicit Bands(report::Report& r) : r_(r) {}

    void right(std::string_view s) {
        room(kLine);
        page_->text(kLeft, y_, kWidth, kLine, s, {"Arial", 9}, report::Align::Right);
        y_ += kLine;
    }
    void title(std::string_view s) {
        room(300);
        page_->text(kLeft, y_, kWidth, 300, s, {"Arial", 12, true});
        y_ += 300;
    }
    void caption(std::string_view s) {
        gap();
        room(kLine);
        page_->text(kLeft, y_, kWidth, kLine, s, {"Arial", 10, true});
        y_ += kLine;
        page_->line(kLeft, y_, kLeft + kWidth, y_, 5);
    }
    void line(std::string_view s) {
        room(kLine);
        page_->text(kLeft, y_, kWidth, kLine, s, {"Arial", 10});
        y_ += kLine;
    }
    // Labelled values on one line, each pair in its own share of the line.
    void fields(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
        std::string s;
        for (const auto& [label, value] : pairs) {
            if (!s.empty())
                s += "   ";
            s += std::string(label);
            if (!label.empty() && !value.empty())
                s += " ";
            s += trimmedRight(value);
        }
        line(s);
    }
    void field(std::string_view label, std::string_view value) { fields({{label, value}}); }
    // A value of several lines under its label.
    void multi(std::string_view label, std::string_view value) {
        line(label);
        std::size_t at = 0;
        while (at < value.size()) {
            std::size_t end = value.find('\n', at);
            if (end == std::string_view::npos)
                end = value.size();
            std::string_view ln = value.substr(at, end - at);
            if (!ln.empty() && ln.back() == '\r')
                ln.remove_suffix(1);
            line("    " + std::string(ln));
            at = end + 1;
        }
    }
    void row(const std::vector<int>& widths, const std::vector<std::string>& cells,
             bool bold = false) {
        room(kLine);
        int x = kLeft;
        for (std::size_t c = 0; c < widths.size() && c < cells.size(); ++c) {
            page_->text(x, y_, widths[c] - 40, kLine, cells[c], {"Arial", 8, bold});
            x += widths[c];
        }
        y_ += kLine;
    }
    void rule() {
        room(120);
        page_->line(kLeft, y_ + 60, kLeft + kWidth, y_ + 60, 10);
        y_ += 120;
    }
    void gap() { y_ += 100; }

private:
    static constexpr int kLeft = 600, kWidth = 7200, kLine = 210, kBottom = 11100;
    void room(int h) {
        if (!page_ || y_ + h > kBottom) {
            page_ = &r_.addPage();
            y_ = 500;
        }
    }
    report::Report& r_;
    report::Page* page_ = nullptr;
    int y_ = 0;
};

// yyyymmdd as yyyy.mm.dd; yyyymmddhhmmss with its time as well.
std::string date8(std::string_view d);
std::string moment14(std::string_view d);

// The head of a received message's print: its sent record, the title, the transport and
// archive files, the message file, its dates and the check result.
void messageHeader(Bands& b, const QKVT& e, std::string_view title);

// With the exchange's page-copy flag on, the last page of a print (pages from `first` on) as a
// picture in the page-copy folder, named after the received file (`name` + ".png"); a name
// that is no tax-service file name (or that `nameOk` refuses) is refused and logged under
// `logTag`.
void savePageCopy(cEXD& exd, std::string_view name, const report::Report& pages, std::size_t first,
                  std::string_view logTag);
void savePageCopy(cEXD& exd, std::string_view name, const report::Report& pages, std::size_t first,
                  std::string_view logTag, bool (*nameOk)(std::string_view));

} // namespace tq::modules::tax
