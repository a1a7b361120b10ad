/*
 * Draws report pages, measured in thousandths of an inch, onto images, PDF files and printers. One
 * routine, renderPage, does the drawing for all of them: each caller sets up its device, then
 * passes the resolution that turns page units into pixels. Saved files are first built whole in
 * memory and reach the disk only when rendering has succeeded.
 */
#include "platform/ui/report_render.h"

#include "platform/fs.h"
#include "platform/ui/qt_text.h"

#include <QBuffer>

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>

#include <mutex>

namespace tq::kit {

namespace {

// Takes 0xRRGGBB and ignores the top byte, so the colour is always opaque: 0xFF8000 gives 255,
// 128, 0.
QColor colour(uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QPageSize paperOf(const report::Page& page) {
    return QPageSize(QSizeF(page.width / 1000.0, page.height / 1000.0), QPageSize::Inch);
}

} // namespace

void renderPage(QPainter& p, const report::Page& page, double dpi) {
    // Pixels per page unit: at 600 dpi k is 0.6, so x = 1500 (an inch and a half) lands on pixel
    // 900.
    const double k = dpi / 1000.0;
    auto px = [k](int v) { return v * k; };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Items are painted in stored order, so a later one covers an earlier one; a filled box must
    // come before the text that stands on it.
    for (const report::Item& item : page.items) {
        if (const auto* t = std::get_if<report::Text>(&item)) {
            QFont f(qs(t->font.face));
            // Points to device pixels at this resolution (independent of the device's own).
            f.setPixelSize(std::max(1, static_cast<int>(t->font.points * dpi / 72.0 + 0.5)));
            f.setBold(t->font.bold);
            f.setItalic(t->font.italic);
            f.setUnderline(t->font.underline);
            p.setFont(f);
            p.setPen(colour(t->colour));
            int flags = Qt::TextDontClip |
                        (t->align == report::Align::Center  ? Qt::AlignHCenter
                         : t->align == report::Align::Right ? Qt::AlignRight
                                                            : Qt::AlignLeft) |
                        Qt::AlignTop;
            // A width or height of 0 means "no limit" and becomes a huge box. Centred and
            // right-aligned text needs a real width, because it is placed relative to the box
            // edges.
            QRectF box(px(t->x), px(t->y), t->w > 0 ? px(t->w) : 1e6, t->h > 0 ? px(t->h) : 1e6);
            p.drawText(box, flags, qs(t->text));
        } else if (const auto* l = std::get_if<report::Line>(&item)) {
            // At least one pixel wide, so thin rules stay visible: width 5 at 96 dpi would be only
            // 0.48 pixel.
            p.setPen(QPen(colour(l->colour), std::max(1.0, px(l->width))));
            p.drawLine(QPointF(px(l->x1), px(l->y1)), QPointF(px(l->x2), px(l->y2)));
        } else if (const auto* b = std::get_if<report::Box>(&item)) {
            // Pen and brush are both set for each box, since the painter keeps those of the
            // previous item. Width 0 means no outline.
            p.setPen(b->width > 0 ? QPen(colour(b->colour), std::max(1.0, px(b->width)))
                                  : QPen(Qt::NoPen));
            p.setBrush(b->filled ? QBrush(colour(b->fill)) : QBrush(Qt::NoBrush));
            p.drawRect(QRectF(px(b->x), px(b->y), px(b->w), px(b->h)));
        } else if (const auto* im = std::get_if<report::Image>(&item)) {
            QImage img;
            // Bytes that Qt cannot decode leave the picture out; the rest of the page is still
            // drawn.
            if (img.loadFromData(im->bytes.data(), static_cast<int>(im->bytes.size())))
                p.drawImage(QRectF(px(im->x), px(im->y), px(im->w), px(im->h)), img);
        }
    }
    p.restore();
}

QImage pageImage(const report::Page& page, double dpi) {
    // Rounded to the nearest pixel: width 8268 at 150 dpi is 1240.2, so 1240. The minimum of 1
    // avoids a null image, which cannot be painted on.
    QSize size(std::max(1, static_cast<int>(page.width * dpi / 1000.0 + 0.5)),
               std::max(1, static_cast<int>(page.height * dpi / 1000.0 + 0.5)));
    QImage img(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be filled before drawing.
    img.fill(Qt::white);
    // Qt wants dots per metre, and an inch is 0.0254 m: 150 dpi is stored as 5906.
    img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    QPainter p(&img);
    renderPage(p, page, dpi);
    return img;
}

QSize pageScreenSize(const report::Page& page) {
    double dpi = 96;
    if (QScreen* s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInch();
    return QSize(static_cast<int>(page.width * dpi / 1000.0 + 0.5),
                 static_cast<int>(page.height * dpi / 1000.0 + 0.5));
}

namespace {

// Pages are rendered in memory and written through the file layer in one atomic replace, so
// a failed save never leaves half a file under the chosen name.
bool writeBytes(std::string_view path, const QByteArray& bytes) {
    std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // An empty result counts as a failure and leaves the existing file untouched.
    return !bytes.isEmpty() && fs::writeAtomic(path, data);
}

} // namespace

bool savePng(const report::Page& page, std::string_view path, double dpi) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return pageImage(page, dpi).save(&buffer, "PNG") && writeBytes(path, bytes);
}

bool savePdf(const report::Report& r, std::string_view path, int first, int last) {
    if (r.pages.empty())
        return false;
    // Out-of-range limits are pulled in: with 5 pages, 0..0 becomes 1..5 and 4..9 becomes 4..5,
    // while 6..0 becomes 6..5 and is refused.
    if (first <= 0)
        first = 1;
    if (last <= 0 || last > static_cast<int>(r.pages.size()))
        last = static_cast<int>(r.pages.size());
    if (first > last)
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(qs(r.title));
    pdf.setCreator(u"TQ_EXD"_qs);
    pdf.setResolution(600);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page opens at begin(), so its size must be set before that; later sizes are set
    // just before newPage().
    pdf.setPageSize(paperOf(r.pages[static_cast<std::size_t>(first - 1)]));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    for (int i = first; i <= last; ++i) {
        const report::Page& page = r.pages[static_cast<std::size_t>(i - 1)];
        if (i > first) {
            pdf.setPageSize(paperOf(page));
            pdf.newPage();
        }
        renderPage(p, page, pdf.resolution());
    }
    // end() must run first: it completes the PDF in the buffer that writeBytes then stores.
    return p.end() && writeBytes(path, bytes);
}

// Created on first use and never deleted, so no destructor runs at exit after the application
// object is gone.
QPrinter& programPrinter() {
    static QPrinter* printer = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { printer = new QPrinter(QPrinter::HighResolution); });
    return *printer;
}

bool printReport(const report::Report& r, QPrinter* printer) {
    if (r.pages.empty())
        return false;
    QPrinter& pr = printer ? *printer : programPrinter();
    pr.setDocName(qs(r.title.empty() ? std::string("TQ_EXD") : r.title));
    // Puts the origin at the corner of the sheet instead of the printable area, which page
    // coordinates rely on.
    pr.setFullPage(true);
    pr.setPageSize(paperOf(r.pages.front()));
    QPainter p;
    if (!p.begin(&pr))
        return false;
    for (std::size_t i = 0; i < r.pages.size(); ++i) {
        if (i > 0) {
            pr.setPageSize(paperOf(r.pages[i]));
            pr.newPage();
        }
        renderPage(p, r.pages[i], pr.resolution());
    }
    return p.end();
}

} // namespace tq::kit
