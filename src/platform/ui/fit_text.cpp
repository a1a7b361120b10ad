#include "platform/ui/fit_text.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tq::kit {

namespace {
// The margin a line entry keeps on either side of its text.
constexpr int kTextSideMargin = 2;
} // namespace

int entryWidthFor(const QLineEdit* e, const QString& text) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    const int frame =
        e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins m = e->textMargins();
    return e->fontMetrics().horizontalAdvance(text) + 2 * frame + 2 * kTextSideMargin + m.left() +
           m.right() + 1;
}

void fitEntryTo(QLineEdit* e, const QString& longest) {
    const int need = std::min(entryWidthFor(e, longest), kWholeValueLimit);
    if (e->minimumWidth() >= need)
        return;
    if (e->minimumWidth() == e->maximumWidth())
        e->setFixedWidth(need);
    else {
        e->setMinimumWidth(need);
        if (e->maximumWidth() < need)
            e->setMaximumWidth(need);
    }
}

} // namespace tq::kit
