// The page model of reports and print forms: pages of positioned text, lines, boxes and
// images, every measure in thousandths of an inch (as the report layouts of the program are
// drawn). Reports are built here without any window; the window kit renders the pages to the
// preview, a printer, PDF and PNG.
//
//   tq::report::Report r;
//   tq::report::Page& p = r.addPage();                 // A4 portrait
//   p.text(500, 500, 7000, 250, "Реестр", {"Arial", 12, true}, tq::report::Align::Center);
//   p.line(500, 800, 7500, 800);
//   p.box(500, 900, 7000, 2000);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tq::report {

struct Font {
    std::string face = "Arial"; // CP1251
    int points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class Align { Left, Center, Right };

struct Text {
    int x = 0, y = 0, w = 0, h = 0; // the text's box; w 0: as wide as the text
    std::string text;               // CP1251; "\n" breaks lines inside the box
    Font font;
    Align align = Align::Left;
    uint32_t colour = 0x000000; // 0xRRGGBB
};

struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 10; // pen width
    uint32_t colour = 0x000000;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int width = 10; // pen width; 0 for no frame
    bool filled = false;
    uint32_t fill = 0xFFFFFF;
    uint32_t colour = 0x000000;
};

struct Image {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<unsigned char> bytes; // an encoded image (PNG, JPEG, BMP)
};

using Item = std::variant<Text, Line, Box, Image>;

struct Page {
    int width = 8268;        // A4: 210 mm
    int height = 11693;      // 297 mm
    std::vector<Item> items; // in drawing order

    Page& text(int x, int y, int w, int h, std::string_view s, const Font& f = {},
               Align a = Align::Left) {
        items.emplace_back(Text{x, y, w, h, std::string(s), f, a});
        return *this;
    }
    Page& line(int x1, int y1, int x2, int y2, int width = 10) {
        items.emplace_back(Line{x1, y1, x2, y2, width});
        return *this;
    }
    Page& box(int x, int y, int w, int h, int width = 10) {
        items.emplace_back(Box{x, y, w, h, width});
        return *this;
    }
    Page& image(int x, int y, int w, int h, std::vector<unsigned char> bytes) {
        items.emplace_back(Image{x, y, w, h, std::move(bytes)});
        return *this;
    }
};

struct Report {
    std::string title; // CP1251; names print jobs
    std::vector<Page> pages;

    Page& addPage(int width = 8268, int height = 11693) {
        pages.push_back(Page{width, height, {}});
        return pages.back();
    }
    bool landscape(std::size_t i) const {
        return i < pages.size() && pages[i].width > pages[i].height;
    }
};

} // namespace tq::report
