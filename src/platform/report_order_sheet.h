// The pages of printed sending orders: each order under a centred bold heading, its lines in
// Courier New one under another, a new page when a line or an order's first lines do not fit.
// The sheet lays itself out for its widest line: A4 portrait at 10 points while every line
// fits, else A4 landscape with the font made smaller down to 7 points (the pages made so far
// are laid out again); a line wider still goes on in the next lines, so nothing is cut at the
// page's edge.
#pragma once

#include "platform/report.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tq::report {

class OrderSheet {
public:
    static constexpr int kLine = 190;

    explicit OrderSheet(Report& r) : r_(r), first_(r.pages.size()) {}

    // A new order's heading, on a new page unless `keep` more units fit below its top.
    void heading(std::string_view s, int keep) {
        steps_.push_back({Step::Heading, std::string(s), keep});
        putHeading(steps_.back());
    }
    // Each line of the text (LF or CR LF ends a line).
    void lines(std::string_view text) {
        for (std::size_t pos = 0; pos <= text.size();) {
            const std::size_t end = text.find('\n', pos);
            std::string_view l =
                text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
            if (!l.empty() && l.back() == '\r')
                l.remove_suffix(1);
            steps_.push_back({Step::Line, std::string(l), 0});
            if (l.size() > charsFit(width_, points_) && points_ > kLeastPoints)
                layOutFor(l.size());
            else
                putLine(steps_.back());
            if (end == std::string_view::npos)
                break;
            pos = end + 1;
        }
    }
    void skip(int units) {
        steps_.push_back({Step::Skip, {}, units});
        putSkip(steps_.back());
    }

    bool landscape() const { return landscape_; }
    int points() const { return points_; }
    // The characters of Courier New at `points` that a line `width` units wide holds (its
    // advance is 0.6 of the size, with a little to spare; a point is 1000/72 units).
    static std::size_t charsFit(int width, int points) {
        return static_cast<std::size_t>(width * 72 * 10 / (points * 1000 * 6 + points * 100));
    }

private:
    static constexpr int kLeft = 700, kTop = 700;
    static constexpr int kPortraitWidth = 6900, kLandscapeWidth = 11693 - 2 * kLeft;
    static constexpr int kPortraitBottom = 11000, kLandscapeBottom = 8268 - kTop;
    static constexpr int kPoints = 10, kLeastPoints = 7;

    struct Step {
        enum Kind { Heading, Line, Skip } kind;
        std::string text;
        int units;
    };

    // Landscape with the largest font that holds `chars`, and every page of the sheet again.
    void layOutFor(std::size_t chars) {
        landscape_ = true;
        width_ = kLandscapeWidth;
        points_ = kPoints;
        while (points_ > kLeastPoints && chars > charsFit(width_, points_))
            --points_;
        line_ = kLine * points_ / kPoints;
        r_.pages.resize(first_);
        page_ = nullptr;
        y_ = 0;
        for (const Step& s : steps_) {
            if (s.kind == Step::Heading)
                putHeading(s);
            else if (s.kind == Step::Line)
                putLine(s);
            else
                putSkip(s);
        }
    }

    void putHeading(const Step& s) {
        room(s.units);
        page_->text(kLeft, y_, width_, 300, s.text, {"Courier New", 12, true}, Align::Center);
        y_ += 400;
    }
    // A line wider than the page goes on in the next line, broken at a blank where it can be.
    void putLine(const Step& s) {
        const std::size_t fits = charsFit(width_, points_);
        std::string_view l = s.text;
        do {
            std::size_t take = l.size();
            if (take > fits) {
                take = fits;
                const std::size_t blank = l.substr(0, fits + 1).find_last_of(' ');
                if (blank != std::string_view::npos && blank >= fits / 2)
                    take = blank + 1;
            }
            room(line_);
            page_->text(kLeft, y_, width_, line_, l.substr(0, take), {"Courier New", points_});
            y_ += line_;
            l.remove_prefix(take);
        } while (!l.empty());
    }
    void putSkip(const Step& s) { y_ += s.units * line_ / kLine; }

    void room(int need) {
        const int bottom = landscape_ ? kLandscapeBottom : kPortraitBottom;
        if (!page_ || y_ + need > bottom) {
            page_ = landscape_ ? &r_.addPage(11693, 8268) : &r_.addPage();
            y_ = kTop;
        }
    }

    Report& r_;
    std::size_t first_; // the report's first page that is the sheet's
    std::vector<Step> steps_;
    Page* page_ = nullptr;
    int y_ = 0;
    bool landscape_ = false;
    int width_ = kPortraitWidth;
    int points_ = kPoints;
    int line_ = kLine;
};

} // namespace tq::report
