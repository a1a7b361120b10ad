/*
 * Shows a report in a modal window, as a grid of page thumbnails or as one zoomed page, and lets
 * the operator print it or save its pages as PNG or PDF. Menus, buttons, spins, keys and clicks
 * change a small shared state (current page, grid size, zoom mode) and then call draw(), which
 * brings the pages, status texts and controls in line with that state. A flag held during drawing
 * stops the signals and resizes that drawing causes from starting it again. The window answers 1
 * for print and 2 for leaving; the functions at the end turn that into a result for callers.
 */
#include "platform/ui/report_preview.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/printers.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/popup.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/report_render.h"
#include "platform/ui_port.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tq::kit {

namespace {

// A page drawn at whatever size the widget has; a click reports itself.
class PageView : public QWidget {
public:
    // paintEvent() fills the whole widget with white, so Qt need not clear the background first.
    PageView(QWidget* parent, bool framed) : QWidget(parent), framed_(framed) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Takes the place of QWidget::show() for this class: a null page hides the widget. The page is
    // kept by pointer and must outlive its display here.
    void show(const report::Page* page) {
        page_ = page;
        setVisible(page != nullptr);
        update();
    }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The last argument is 1000 times the pixels per page unit: a page 2000 wide in a widget
        // 500 pixels wide gives 250. The page thus fills the width at whatever size the widget
        // has; max() avoids dividing by a zero width.
        if (page_)
            renderPage(p, *page_, width() * 1000.0 / std::max(1, page_->width));
        if (framed_) {
            // drawRect() with a one-pixel pen reaches one pixel past the rectangle's right and
            // bottom, so it is shrunk by one to keep the frame inside the widget.
            p.setPen(QColor(128, 128, 128));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && clicked)
            clicked();
    }

private:
    const report::Page* page_ = nullptr;
    bool framed_;
};

// The status texts of the zoom modes, Russian as every text the operator reads.
const char* const kZoomTexts[] = {"Без наезда",    "Наезд (по ширине страницы)", "Наезд (50%)",
                                  "Наезд (75%)",   "Наезд (100%)",               "Наезд (200%)",
                                  "Наезд (300%)"};
// Indexed by the number of the Zoom value, like the texts above, the zoom menu and the popup; a
// new mode needs its entry at the same place in all of them. The two leading zeros are modes
// without a fixed factor: the grid, and page width, which zoomFactor() works out.
const double kZoomFactors[] = {0, 0, 0.5, 0.75, 1.0, 2.0, 3.0};

QToolButton* toolButton(QWidget* parent, QStyle::StandardPixmap icon, const char* tip,
                        std::function<void()> fn) {
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(qs(tip));
    b->setStatusTip(qs(tip));
    // The button is also the connection's context, so the connection ends with the button, which
    // its parent owns.
    QObject::connect(b, &QToolButton::clicked, b, [fn] { fn(); });
    return b;
}

QSpinBox* labelledSpin(QWidget* parent, QHBoxLayout* row, const char* label, const char* hint) {
    auto* l = new QLabel(qs(label), parent);
    auto* s = new QSpinBox(parent);
    // The buddy lets the "&" letter of the label move the focus to the spin.
    l->setBuddy(s);
    if (hint)
        s->setStatusTip(qs(hint));
    row->addWidget(l);
    row->addWidget(s);
    return s;
}

} // namespace

// Builds the controls first, then sets the ranges, then connects the spins, and draws last,
// because draw() uses the menus, buttons and spins made here.
ReportPreviewWindow::ReportPreviewWindow(const report::Report& r, QWidget* parent)
    : Window("Просмотр отчета", parent), report_(r) {
    // Menus.
    QMenu* file = menu("&Файл");
    item(
        file, "&Печать", [this] { print(); }, "Печать отчета");
    item(file, "Сохранить текущую страницу в файл", [this] { askSave(false); });
    saveAll_ = item(file, "Сохранить все страницы по файлам", [this] { askSave(true); });
    item(
        file, "&Выход", [this] { closeWith(2); }, "Выход без печати");
    QMenu* view = menu("&Вид");
    next_ = item(view, "&Следующая страница", [this] { next(); });
    prev_ = item(view, "&Предыдущая страница", [this] { previous(); });
    item(view, "&Перейти к странице ...", [this] { jump(); });
    item(view, "&Изменить просмотр", [this] { changeDisplay(); });
    QMenu* zoomMenu = menu("&Наезд");
    const char* const zoomItems[] = {"Нет &наезда",   "В широну страницы", "&50 процентов",
                                     "&75 процентов", "&100 процентов",    "&200 процентов",
                                     "&300 процентов"};
    // The loop number doubles as the Zoom value, and the action's place in zoomActions_ is what
    // draw() uses to tick the current mode.
    for (int z = 0; z < 7; ++z) {
        QAction* a = item(zoomMenu, zoomItems[z], [this, z] { setZoom(static_cast<Zoom>(z)); });
        a->setCheckable(true);
        zoomActions_.push_back(a);
    }

    // Buttons and spins.
    auto* bar = new QWidget(host_);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        toolButton(bar, QStyle::SP_DialogSaveButton, "Печать отчета", [this] { print(); }));
    row->addWidget(toolButton(bar, QStyle::SP_DialogCloseButton, "Выход без печати",
                              [this] { closeWith(2); }));
    row->addWidget(
        toolButton(bar, QStyle::SP_FileDialogContentsView, "Наезд", [this] { zoomPopup(); }));
    prevBtn_ = toolButton(bar, QStyle::SP_ArrowLeft, "Предыдущая страница", [this] { previous(); });
    nextBtn_ = toolButton(bar, QStyle::SP_ArrowRight, "Следующая страница", [this] { next(); });
    row->addWidget(prevBtn_);
    row->addWidget(nextBtn_);
    pageSpin_ = labelledSpin(bar, row, "&Стр.:", nullptr);
    acrossSpin_ = labelledSpin(bar, row, "&Вширь", "Выберите количество страниц в ряду");
    downSpin_ = labelledSpin(bar, row, "&Вниз:", "Выберите количество страниц в столбце");
    row->addStretch(1);
    add(bar);

    stack_ = new QStackedWidget(host_);
    thumbs_ = new QWidget(stack_);
    thumbs_->setAutoFillBackground(true);
    thumbs_->setBackgroundRole(QPalette::Dark);
    scroll_ = new QScrollArea(stack_);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    // Made without a parent because setWidget() below hands it over to the scroll area.
    auto* zv = new PageView(nullptr, false);
    zv->clicked = [this] { clickZoomed(); };
    zoomed_ = zv;
    scroll_->setWidget(zoomed_);
    stack_->addWidget(thumbs_);
    stack_->addWidget(scroll_);
    // The places are sized from the area the layout gives the pages, which it gives only
    // once the window is shown: draw again whenever that area changes size.
    stack_->installEventFilter(this);
    endRows();
    v_->addWidget(stack_, 1);

    statusBar(2);

    // A shortcut of the window works whichever control in it has the focus, so paging does not
    // depend on where the operator last clicked.
    auto* pgDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pgDown, &QShortcut::activated, this, [this] { next(); });
    auto* pgUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pgUp, &QShortcut::activated, this, [this] { previous(); });

    // Opening: the first page fixes the proportions of every place.
    if (!report_.pages.empty()) {
        const report::Page& first = report_.pages.front();
        // Height over width: a page 2100 by 2970 gives about 1.41. A first page without a width
        // counts as square.
        factor_ = first.width > 0 ? static_cast<double>(first.height) / first.width : 1.0;
    }
    int n = total();
    // Set before the signals are connected below: a range starting at 1 moves a spin off its
    // initial 0, which would otherwise call back into this window while it is still being built.
    acrossSpin_->setRange(1, 10);
    downSpin_->setRange(1, 10);
    pageSpin_->setRange(1, std::max(1, n));
    // With one page or none there is nothing to choose, so the page and grid spins and the "save
    // all" item are switched off.
    if (n <= 1) {
        pageSpin_->setEnabled(false);
        acrossSpin_->setEnabled(false);
        downSpin_->setEnabled(false);
        saveAll_->setEnabled(false);
    } else {
        pageSpin_->setStatusTip(qs("Введите номер страницы от 1 до " + std::to_string(n)));
    }
    connect(pageSpin_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!drawing_)
            setPage(v);
    });
    // Without the drawing_ test a change of both numbers would be lost halfway. Going from 1 by 1
    // to 3 by 2, draw() first puts 3 into the across spin; its signal would call setLayout(3, 1),
    // as the down spin still holds 1, and down_ would go back to 1.
    auto layoutChanged = [this] {
        if (!drawing_)
            setLayout(acrossSpin_->value(), downSpin_->value());
    };
    connect(acrossSpin_, &QSpinBox::valueChanged, this, layoutChanged);
    connect(downSpin_, &QSpinBox::valueChanged, this, layoutChanged);
    resize(760, 860);
    draw();
}

namespace {

// A print that did not go to the printer, said with the printer it was meant for.
void sayNotPrinted(const report::Report& r) {
    const QPrinter& p = programPrinter();
    // When the output is a PDF, the file name is what the operator can recognise; otherwise it is
    // the printer's name. If that is empty, the message speaks of the printer in general.
    std::string printer = p.outputFormat() == QPrinter::PdfFormat ? fromQs(p.outputFileName())
                                                                  : fromQs(p.printerName());
    message("Отчет не напечатан",
            "Печать не выполнена: " +
                (printer.empty() ? std::string("принтер не принял страницы")
                                 : "принтер \"" + printer + "\" не принял страницы") +
                " (" + std::to_string(r.pages.size()) +
                " стр.).|Проверьте принтер (\"Файл\" -> \"Принтер...\") и напечатайте снова "
                "или сохраните страницы в файл PDF.",
            Icon::Warning);
}

} // namespace

void ReportPreviewWindow::print() {
    // Without a printer the pages would go nowhere: the preview stays, and says so. A printer
    // object is valid by itself when the system has none, so the system's list decides.
    QPrinter& p = programPrinter();
    // With no printer at all Qt turns the printer into a PDF writer with no file to write.
    if (printers::list().empty() &&
        (p.outputFormat() != QPrinter::PdfFormat || p.outputFileName().isEmpty())) {
        message("Печать",
                "Принтер не найден: в системе не установлен ни один принтер.|Отчет не "
                "напечатан. Установите принтер или сохраните страницы в файл PDF (\"Файл\" -> "
                "\"Сохранить все страницы по файлам\", имя файла с расширением .pdf).",
                Icon::Warning);
        return;
    }
    // The pages are printed while the preview is still open, so after a failure the operator can
    // choose another printer or save to a file. If no print function was set, the window just
    // closes with 1 and printing is left to the caller.
    if (print_ && !print_()) {
        sayNotPrinted(report_);
        return;
    }
    closeWith(1);
}

// The grid moves by a full screen, so the first page of the next screen must exist. With 10 pages
// and 4 places, page 5 can go on to 9, but 9 cannot go on to 13. A zoomed view moves by one page.
bool ReportPreviewWindow::canNext() const {
    if (total() <= 1)
        return false;
    if (zoom_ == Zoom::None)
        return current_ + places() <= total();
    return current_ < total();
}

bool ReportPreviewWindow::canPrevious() const {
    return total() > 1 && current_ > 1;
}

int ReportPreviewWindow::shownPlaces() const {
    if (zoom_ != Zoom::None)
        return 0;
    int shown = 0;
    // isVisibleTo() asks whether the place would show if thumbs_ did, so the count also holds
    // before the window is on screen.
    for (QWidget* p : places_)
        shown += p->isVisibleTo(thumbs_) ? 1 : 0;
    return shown;
}

// Places count from 1. A zoomed view or a place outside the grid gives an invalid size.
QSize ReportPreviewWindow::placeSize(int place) const {
    if (zoom_ != Zoom::None || place < 1 || place > static_cast<int>(places_.size()))
        return {};
    return places_[static_cast<std::size_t>(place - 1)]->size();
}

double ReportPreviewWindow::zoomFactor() const {
    if (zoom_ == Zoom::PageWidth) {
        // Fits the first page's width to the visible area: 1000 pixels of natural width in an
        // 800-pixel viewport give 0.8. The same factor then serves the other pages, even if their
        // widths differ.
        int natural = report_.pages.empty() ? 1 : pageScreenSize(report_.pages.front()).width();
        return static_cast<double>(scroll_->viewport()->width()) / std::max(1, natural);
    }
    return kZoomFactors[static_cast<int>(zoom_)];
}

void ReportPreviewWindow::next() {
    if (zoom_ == Zoom::None) {
        if (current_ + places() <= total())
            current_ += places();
    } else if (current_ < total()) {
        ++current_;
    }
    draw();
}

void ReportPreviewWindow::previous() {
    // Stops at page 1 when less than a full screen lies before: from page 3 with 4 places the
    // result is 1, not -1.
    if (zoom_ == Zoom::None)
        current_ = std::max(1, current_ - places());
    else if (current_ > 1)
        --current_;
    draw();
}

void ReportPreviewWindow::setPage(int page) {
    // The inner max() keeps the upper bound at 1 for an empty report, since std::clamp() needs
    // bounds in order. In the grid the chosen page becomes the first one shown.
    current_ = std::clamp(page, 1, std::max(1, total()));
    draw();
}

// Choosing a grid also leaves the zoomed view; the current page stays and takes the first place.
void ReportPreviewWindow::setLayout(int across, int down) {
    across_ = std::clamp(across, 1, 10);
    down_ = std::clamp(down, 1, 10);
    zoom_ = Zoom::None;
    draw();
}

void ReportPreviewWindow::setZoom(Zoom z) {
    zoom_ = z;
    draw();
}

// Turns a place into a page, counting from the first one shown: with current_ at 5, place 3 opens
// page 7. This runs inside the thumbnail's own mouse handler, so the thumbnail must survive the
// call; it does, because draw() deletes places in its grid branch and this call takes the zoomed
// one.
void ReportPreviewWindow::clickThumbnail(int place) {
    int page = current_ + place - 1;
    if (place < 1 || page > total())
        return;
    current_ = page;
    zoom_ = Zoom::PageWidth;
    draw();
}

// The page just viewed stays current, so the grid comes back with it in the first place: after a
// look at page 7 it starts at 7.
void ReportPreviewWindow::clickZoomed() {
    zoom_ = Zoom::None;
    draw();
}

void ReportPreviewWindow::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    draw();
}

bool ReportPreviewWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == stack_ && e->type() == QEvent::Resize)
        draw();
    // The event is watched, not consumed: passing it on lets stack_ lay out its own contents.
    return Window::eventFilter(watched, e);
}

void ReportPreviewWindow::draw() {
    // Switching the stack, resizing or filling the spins below can lead back here; the flag ends
    // such a nested call at once. The stack_ test covers a resize that comes before the pages'
    // area exists.
    if (drawing_ || !stack_)
        return;
    drawing_ = true;
    int n = total();
    if (zoom_ == Zoom::None) {
        stack_->setCurrentWidget(thumbs_);
        int want = places();
        // Thumbnails are made anew when their number changes. Going from 2 by 3 to 3 by 2 keeps
        // the same six, as their geometry is set again below.
        if (static_cast<int>(places_.size()) != want) {
            for (QWidget* p : places_)
                delete p;
            places_.clear();
            for (int k = 1; k <= want; ++k) {
                auto* pv = new PageView(thumbs_, true);
                // Captures the number of the place, not a page: the same thumbnail shows different
                // pages as the operator moves on, and clickThumbnail() works out the page at the
                // time of the click.
                pv->clicked = [this, k] { clickThumbnail(k); };
                places_.push_back(pv);
            }
        }
        // Places share the area less 3 pixels between them, shrunk to the page's proportions.
        QSize area = stack_->size();
        // The places start one pixel in, with 3 pixels between them. An area 604 wide with 2
        // across gives (604 - 5) / 2 = 299, placed at 1 and 303 and ending at 602.
        int w = std::max(1, (area.width() - (3 * across_ - 1)) / across_);
        int h = std::max(1, (area.height() - (3 * down_ - 1)) / down_);
        // The tighter side decides. A place of 299 by 400 has a ratio of about 1.34; a page of
        // 1.41 is taller than that, so the height stays 400 and the width shrinks to about 283.
        if (factor_ > static_cast<double>(h) / w)
            w = std::max(1, static_cast<int>(h / factor_));
        else
            h = std::max(1, static_cast<int>(w * factor_));
        for (int k = 0; k < want; ++k) {
            auto* pv = static_cast<PageView*>(places_[static_cast<std::size_t>(k)]);
            // Fills row by row: with 3 across, k = 4 falls into the second column of the second
            // row.
            int col = k % across_, rowN = k / across_;
            pv->setGeometry(1 + col * (w + 3), 1 + rowN * (h + 3), w, h);
            int page = current_ + k;
            // Places past the last page get null and hide, so a last screen that is not full shows
            // fewer pages.
            pv->show(page <= n ? &report_.pages[static_cast<std::size_t>(page - 1)] : nullptr);
        }
        // Cuts the range at the last page: 10 pages, 4 places and page 9 first give "9-10". When a
        // single page is left, the text names it alone.
        int last = std::min(n, current_ + want - 1);
        std::string text;
        if (want == 1 || current_ == last)
            text = "Страница " + std::to_string(current_) + " из " + std::to_string(n);
        else
            text = "Страницы " + std::to_string(current_) + "-" + std::to_string(last) + " из " +
                   std::to_string(n);
        setStatusField(1, text);
    } else {
        stack_->setCurrentWidget(scroll_);
        auto* pv = static_cast<PageView*>(zoomed_);
        // An empty report has no page to index, so the zoomed view is left untouched.
        if (n > 0) {
            const report::Page& page = report_.pages[static_cast<std::size_t>(current_ - 1)];
            QSize natural = pageScreenSize(page);
            double f = zoomFactor();
            // The scroll area shows its widget at the widget's own size, so the size set here is
            // what makes the scroll bars appear. It is kept at 1 pixel or more.
            pv->resize(std::max(1, static_cast<int>(natural.width() * f)),
                       std::max(1, static_cast<int>(natural.height() * f)));
            pv->show(&page);
        }
        setStatusField(1, "Страница " + std::to_string(current_) + " из " + std::to_string(n));
    }
    setStatusField(2, kZoomTexts[static_cast<int>(zoom_)]);
    bool more = n > 1;
    next_->setEnabled(!more || canNext());
    nextBtn_->setEnabled(!more || canNext());
    prev_->setEnabled(!more || canPrevious());
    prevBtn_->setEnabled(!more || canPrevious());
    // Ticks the current mode and clears the others, which also undoes the tick that a click on a
    // checkable item sets by itself.
    for (std::size_t z = 0; z < zoomActions_.size(); ++z)
        zoomActions_[z]->setChecked(static_cast<int>(z) == static_cast<int>(zoom_));
    pageSpin_->setValue(current_);
    acrossSpin_->setValue(across_);
    downSpin_->setValue(down_);
    // Cleared after the spins are filled: their signals must still find the flag set, or they
    // would be taken for the operator's input.
    drawing_ = false;
}

void ReportPreviewWindow::zoomPopup() {
    std::string menuText;
    const char* const names[] = {"Без наезда", "По ширине страницы", "50%", "75%",
                                 "100%",       "200%",               "300%"};
    for (int z = 0; z < 7; ++z) {
        // The current mode is marked "+" and the others "-"; the lone "-" entry after the first
        // name separates the grid from the zoom modes.
        menuText += (z == static_cast<int>(zoom_) ? "+" : "-") + std::string(names[z]);
        if (z < 6)
            menuText += z == 0 ? "|-|" : "|";
    }
    int chosen = popup(menuText, this, QCursor::pos());
    // The answer counts from 1, and 0 or less changes nothing. It is turned straight into a Zoom
    // value, which counts on the separator taking no number: 3 has to mean 50%.
    if (chosen > 0)
        setZoom(static_cast<Zoom>(chosen - 1));
}

void ReportPreviewWindow::jump() {
    Window w("Переход к странице отчета", this);
    QSpinBox* s =
        w.spin("&Страница:", 1, std::max(1, total()), current_, "Выберите страницу отчета");
    w.button(
        "OK", [&] { w.closeWith(1); }, "Перейти к выбранной странице");
    w.button(
        "Отмена", [&] { w.closeWith(0); }, "Отменить выбор");
    // The spin belongs to the window `w`, so its value is read while `w` still exists, and used
    // after OK alone.
    if (w.run() == 1)
        setPage(s->value());
}

void ReportPreviewWindow::changeDisplay() {
    Window w("Изменение просмотра отчета", this);
    auto* group = new QGroupBox(qs("Показывать страниц"), w.host());
    auto* gl = new QHBoxLayout(group);
    auto* acrossLabel = new QLabel(qs("Вширь"), group);
    auto* across = new QSpinBox(group);
    auto* downLabel = new QLabel(qs("Вниз"), group);
    auto* down = new QSpinBox(group);
    across->setRange(1, 10);
    down->setRange(1, 10);
    across->setValue(across_);
    down->setValue(down_);
    gl->addWidget(acrossLabel);
    gl->addWidget(across);
    gl->addWidget(downLabel);
    gl->addWidget(down);
    w.add(group);
    w.button("OK", [&] { w.closeWith(1); });
    w.run();
    // The numbers are applied whichever way the window was closed. Even unchanged ones bring a
    // zoomed view back to the grid, because setLayout() resets the zoom.
    setLayout(across->value(), down->value());
}

// Asks for a name and passes it on; saveAllPages() and saveCurrentPage() do the writing. For one
// page the name is a file. For the whole report it is the beginning of the file names, or a single
// file if it ends in ".pdf".
void ReportPreviewWindow::askSave(bool allPages) {
    std::string proposed =
        allPages ? std::string("d:\\") : "d:\\TLB_SF_p" + std::to_string(current_) + ".png";
    // The save window: a name, a picker beside it, save or leave.
    Window w(allPages ? "Все страницы по файлам" : "Текущую страницу в файл", this);
    w.text(allPages ? "Укажите путь:" : "Укажите файл:");
    auto* entry = new QLineEdit(qs(proposed), w.host());
    entry->setMaxLength(255);
    w.add(entry);
    // The picker just fills the entry, so the operator can still edit the name before saving. A
    // cancelled pick returns nothing and leaves the text as it was.
    w.lookup([&] {
        if (allPages) {
            std::string d = tq::ui().pickFolder("Укажите путь", fromQs(entry->text()));
            if (!d.empty())
                entry->setText(qs(d));
        } else {
            FilePick pick;
            pick.title = "Укажите файл";
            pick.filter = "PNG|*.png|PDF|*.pdf";
            std::string cur = fromQs(entry->text());
            // Splits the typed name so that the picker opens at it: "d:\rep\a.png" gives the
            // folder "d:\rep\" and the name "a.png". Without a backslash the whole text is the
            // name.
            std::size_t slash = cur.find_last_of('\\');
            pick.folder = slash == std::string::npos ? std::string() : cur.substr(0, slash + 1);
            pick.name = slash == std::string::npos ? cur : cur.substr(slash + 1);
            pick.save = true;
            std::vector<std::string> f = tq::ui().pickFiles(pick);
            if (!f.empty())
                entry->setText(qs(f.front()));
        }
    });
    std::string chosen;
    w.button("Сохранить", [&] {
        // A blank name keeps the window open with the cursor back in the entry, so `chosen` is
        // filled with non-blank text before the window answers 1.
        if (entry->text().trimmed().isEmpty()) {
            tq::ui().beep();
            entry->setFocus();
            return;
        }
        chosen = fromQs(entry->text());
        w.closeWith(1);
    });
    w.button("Выход", [&] { w.closeWith(0); });
    if (w.run() != 1)
        return;
    if (allPages)
        saveAllPages(chosen);
    else
        saveCurrentPage(chosen);
}

namespace {

// Case does not matter, so ".PDF" counts too. The length test comes first because size() - 4 would
// wrap around for a shorter name.
bool endsWithPdf(const std::string& name) {
    return name.size() >= 4 &&
           equalNoCase1251(std::string_view(name).substr(name.size() - 4), ".pdf");
}

// Pages count from 1, and the caller makes sure the page exists. The extension picks the format:
// ".pdf" writes a PDF of this one page, and another name, whatever its ending, gets a PNG image.
bool writePage(const report::Report& r, int page, const std::string& name) {
    std::string folder = fs::folderOf(name);
    if (!folder.empty() && !fs::isDir(folder))
        (void)fs::createFolders(folder); // a folder that cannot be made fails the save
    if (endsWithPdf(name))
        return savePdf(r, name, page, page);
    return savePng(r.pages[static_cast<std::size_t>(page - 1)], name);
}

} // namespace

bool ReportPreviewWindow::saveCurrentPage(const std::string& name) {
    // With no pages or no name the answer is false without a message.
    if (total() == 0 || name.empty())
        return false;
    // A failed save of one page is not reported, as before; success is.
    if (!writePage(report_, current_, name))
        return false;
    tq::message("Внимание!", "Файл сохранен в " + name, Icon::Information);
    return true;
}

// A ".pdf" target receives the whole report in one file; otherwise the pages become separate PNG
// files. A failure is reported here, and success is left to the return value, without a message.
bool ReportPreviewWindow::saveAllPages(const std::string& target) {
    if (total() == 0 || target.empty())
        return false;
    if (endsWithPdf(target)) {
        if (!savePdf(report_, target)) {
            tq::message("Внимание!", "Ошибка сохранения в " + target + "|Выполнение прервано!",
                        Icon::Error);
            return false;
        }
        return true;
    }
    // The target is a prefix, not a folder: "d:\rep" gives "d:\rep_p1.png", "d:\rep_p2.png" and so
    // on. The first failure ends the loop, and the files written before it stay on disk.
    for (int n = 1; n <= total(); ++n) {
        std::string name = target + "_p" + std::to_string(n) + ".png";
        if (!writePage(report_, n, name)) {
            tq::message("Внимание!", "Ошибка сохранения в " + name + "|Выполнение прервано!",
                        Icon::Error);
            return false;
        }
    }
    return true;
}

// No print function is set here, so 1 means that the operator asked to print and the caller has to
// do it. Other ways of closing the window come back as 2.
int ReportPreview(const report::Report& r, QWidget* parent) {
    return runModal<ReportPreviewWindow>(r, parent) == 1 ? 1 : 2;
}

// Does the steps of runModal() by hand, because the print function must be set between building
// the window and running it. The caller waits for the answer, so the references captured here stay
// valid. True means that the print function, if one was given, reported success.
bool previewAndPrint(const report::Report& r, std::function<bool()> print, QWidget* parent) {
    return onGuiThreadFor([&] {
        ReportPreviewWindow w(r, parent);
        w.setPrint(print);
        return w.run() == 1;
    });
}

// Prints without a preview and gives the same failure message as the preview window. `print` must
// hold a function, since calling an empty std::function throws.
bool printOrSay(const report::Report& r, const std::function<bool()>& print) {
    if (print())
        return true;
    sayNotPrinted(r);
    return false;
}

} // namespace tq::kit
