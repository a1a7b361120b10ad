// Pages of the report model drawn by Qt: on screen, on a printer, into PDF and PNG files.
// Files are named by program paths and written through the file layer.
#pragma once

#include "platform/report.h"

#include <QImage>
#include <QString>

#include <string_view>

class QPainter;
class QPrinter;

namespace tq::kit {

// Draws a page with `dotsPerInch` device pixels per inch, from the painter's origin.
void renderPage(QPainter& p, const report::Page& page, double dotsPerInch);
// The page as an image (white paper) at a resolution.
QImage pageImage(const report::Page& page, double dotsPerInch);
// Pixel size of a page on screen at 100 %.
QSize pageScreenSize(const report::Page& page);

bool savePng(const report::Page& page, std::string_view path, double dotsPerInch = 150);
// One PDF holding the pages first..last (1-based; 0, 0 for all).
bool savePdf(const report::Report& r, std::string_view path, int first = 0, int last = 0);
// Sends the pages to a printer (the program's printer when none is given).
bool printReport(const report::Report& r, QPrinter* printer = nullptr);
// The program's printer: chosen in the frame's printer setup, used by every print.
QPrinter& programPrinter();

} // namespace tq::kit
