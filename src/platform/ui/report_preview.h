// The one print preview of the program: every report shows its pages here first and is
// printed only when the operator chooses to print.
//
//   int answer = tq::kit::ReportPreview(report);   // 1 print, 2 do not print
//   if (answer == 1) tq::kit::printReport(report);
//
// The operator looks through the pages as thumbnails (across x down) or one page zoomed
// (page width, 50 % to 300 %), jumps to a page, and saves the current page or every page
// (PNG, or PDF when the name ends in ".pdf").
#pragma once

#include <functional>

#include "platform/report.h"
#include "platform/ui/window.h"

#include <QImage>

#include <vector>

class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace tq::kit {

enum class Zoom { None, PageWidth, P50, P75, P100, P200, P300 };

class ReportPreviewWindow : public Window {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const report::Report& r, QWidget* parent = nullptr);

    // What the operator does (the menus, buttons and keys call these).
    // "Печать": with no printer at all it says so and the preview stays. With a print of its
    // own (setPrint) it prints: done, it closes with 1; failed, it says so and stays. Without
    // one it closes with 1 for the caller to print.
    void print();
    // How "Печать" prints the pages: true when they went to the printer.
    void setPrint(std::function<bool()> print) { print_ = std::move(print); }
    void next();
    void previous();
    void setPage(int page);
    void setLayout(int across, int down);
    void setZoom(Zoom z);
    void clickThumbnail(int place); // 1-based place
    void clickZoomed();
    void jump();          // the jump window
    void changeDisplay(); // the select window
    void zoomPopup();
    // Saving with a name already chosen (the save window ends here); true when saved.
    bool saveCurrentPage(const std::string& name);
    bool saveAllPages(const std::string& target);

    // What the operator sees.
    int current() const { return current_; }
    int total() const { return static_cast<int>(report_.pages.size()); }
    int places() const { return across_ * down_; }
    Zoom zoom() const { return zoom_; }
    int shownPlaces() const; // thumbnails showing a page
    QSize placeSize(int place) const; // 1-based; empty when there is no such place
    QString pageText() const { return statusField(1); }
    QString zoomText() const { return statusField(2); }
    bool canNext() const;
    bool canPrevious() const;
    double zoomFactor() const;
    QAction* saveAllAction() const { return saveAll_; }
    QSpinBox* pageSpin() const { return pageSpin_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void draw();
    void askSave(bool allPages);

    const report::Report& report_;
    int current_ = 1;
    int across_ = 1, down_ = 1;
    Zoom zoom_ = Zoom::None;
    double factor_ = 1.0; // page height / width
    QStackedWidget* stack_ = nullptr;
    QWidget* thumbs_ = nullptr;
    std::vector<QWidget*> places_;
    QScrollArea* scroll_ = nullptr;
    QWidget* zoomed_ = nullptr;
    QSpinBox *pageSpin_ = nullptr, *acrossSpin_ = nullptr, *downSpin_ = nullptr;
    QAction *next_ = nullptr, *prev_ = nullptr, *saveAll_ = nullptr;
    QToolButton *nextBtn_ = nullptr, *prevBtn_ = nullptr;
    std::vector<QAction*> zoomActions_;
    bool drawing_ = false;
    std::function<bool()> print_;
};

// Shows the preview modal on the caller's window; 1 when the operator chose to print, 2
// otherwise.
int ReportPreview(const report::Report& r, QWidget* parent = nullptr);

// The preview, printing by `print` when "Печать" is pressed there: a print that fails says so
// and the preview stays, for another try or its "Выход". True when the pages were printed.
bool previewAndPrint(const report::Report& r, std::function<bool()> print,
                     QWidget* parent = nullptr);
// Prints by `print` without a preview; a print that fails says so. True when printed.
bool printOrSay(const report::Report& r, const std::function<bool()>& print);

} // namespace tq::kit
