/*
 * Builds a viewer window entirely in its constructor: the optional text page first, then one page
 * per tab, where each pair becomes either a row or a frame mark. The entries hold read-only copies
 * of the values, and the widgets belong to their Qt parents, so nothing is deleted by hand.
 */
#include "regulators/cbr_reports/containers/ui/transport_viewer_window.h"

#include "platform/ui/kit.h"
#include "platform/ui/fit_text.h"
#include "platform/ui/qt_text.h"

#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>

namespace tq::modules::cbr_reports {

TransportViewerWindow::TransportViewerWindow(std::string_view title,
                                             const std::vector<std::pair<std::string, Pairs>>& tabs,
                                             const std::string* report, QWidget* parent,
                                             const std::vector<std::string>& red,
                                             const std::vector<std::string>& multiLine)
    : kit::Window(title, parent) {
    auto* sheet = new QTabWidget(this);
    // The pointer decides, not the text: a pointer to an empty string still adds a blank page.
    if (report) {
        auto* text = new QPlainTextEdit(qs(*report), sheet);
        text->setReadOnly(true);
        text->setFont(QFont(qs("Courier New")));
        sheet->addTab(text, qs("Отчет"));
    }
    for (const auto& [caption, pairs] : tabs) {
        auto* page = new QWidget(sheet);
        auto* outer = new QFormLayout(page);
        QFormLayout* rows = outer;
        QWidget* host = page;
        for (const auto& [label, value] : pairs) {
            // Every mark first returns to the page's own layout, so frames follow one another and
            // never nest. With an empty label it stops there, and the next rows go straight onto
            // the page.
            if (value == kGroup) {
                rows = outer;
                host = page;
                if (!label.empty()) {
                    auto* frame = new QGroupBox(qs(label), page);
                    rows = new QFormLayout(frame);
                    outer->addRow(frame);
                    host = frame;
                }
                continue;
            }
            // Holds either kind of entry, so the red style below reaches both: "ResultText:" of an
            // envelope can be a multi-line box and red at once.
            QWidget* v;
            if (std::find(multiLine.begin(), multiLine.end(), label) != multiLine.end()) {
                auto* t = new QPlainTextEdit(qs(value), host);
                t->setReadOnly(true);
                t->setFont(QFont(qs("Courier New")));
                v = t;
            } else {
                auto* e = new QLineEdit(qs(value), host);
                e->setReadOnly(true);
                e->setCursorPosition(0); // a long value shows its beginning
                // A value (an identifier, a date and time) shows whole up to half a screen.
                kit::fitEntryTo(e, e->text());
                v = e;
            }
            if (std::find(red.begin(), red.end(), label) != red.end())
                v->setStyleSheet(qs("color: rgb(255, 0, 0);"));
            rows->addRow(qs(label), v);
        }
        sheet->addTab(page, qs(caption));
    }
    add(sheet);
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
}

} // namespace tq::modules::cbr_reports
