#include "platform/ui/entry.h"

#include "platform/picture.h"
#include "platform/ui/number_form.h"
#include "platform/text_trim.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"

#include <QPalette>
#include <QTabWidget>

namespace tq::kit {

namespace {

// Brings forward every tab page that holds `w`, so the operator sees it.
void showPagesOf(QWidget* w) {
    for (QWidget* page = w; page; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        if (auto* t = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            if (t->indexOf(page) >= 0)
                t->setCurrentWidget(page);
    }
}

} // namespace

Entry::Entry(FieldRef f, std::string picture, QWidget* parent)
    : QLineEdit(parent), ref_(f), picture_(picture.empty() ? f.picture() : std::move(picture)) {
    if (int cap = ref_.textCapacity(); cap > 0 && pictureKind(picture_) != 'n')
        setMaxLength(cap);
    if (pictureIsNumeric(picture_))
        setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &Entry::store);
    // The mark of text that did not fit goes once the operator corrects it.
    connect(this, &QLineEdit::textEdited, this, [this] { mark(false); });
    load();
}

void Entry::mark(bool bad) {
    if (bad == property("tqRefused").toBool())
        return;
    setProperty("tqRefused", bad);
    QPalette p; // unset: the window's own colours
    if (bad) {
        p = palette();
        p.setColor(QPalette::Base, QColor(255, 214, 214));
    }
    setPalette(p);
}

void Entry::load() {
    std::string v = ref_.get();
    if (!picture_.empty()) {
        v = shownForm(picture_, formatPicture(picture_, v));
        // Entries show numbers without their padding.
        std::size_t b = v.find_first_not_of(' ');
        v = b == std::string::npos ? std::string() : v.substr(b);
    }
    setText(qs(v));
    setModified(false);
    mark(false);
}

bool Entry::store() {
    std::string t = fromQs(text());
    refusal_.clear();
    if (check_ && !isReadOnly() && isEnabled()) {
        refusal_ = check_(trim(t));
        if (!refusal_.empty()) {
            mark(true);
            return false;
        }
    }
    if (picture_.empty()) {
        ref_.set(t);
        return true;
    }
    std::string v;
    if (!readPicture(picture_, typedNumber(picture_, t), v)) {
        // What the operator cannot edit (a display that overflowed its picture, say) leaves
        // the field as it is and stops nothing.
        if (isReadOnly() || !isEnabled())
            return true;
        mark(true);
        return false;
    }
    mark(false);
    ref_.set(v);
    return true;
}

void Entry::refuse() {
    if (!refusal_.empty()) {
        refuseWith(refusal_);
        return;
    }
    std::string what = pictureKind(picture_) == 'd' ? "Неверная дата" : "Неверное число";
    refuseWith(what + " \"" + fromQs(text()) + "\"");
}

void Entry::refuseWith(std::string text) {
    std::string caption(trimRight(trim(prompt_), ":* "));
    if (caption.empty())
        caption = fromQs(window()->windowTitle());
    mark(true);
    showPagesOf(this);
    message(caption, text, Icon::Warning, BtnOk, BtnOk);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool checkLines(const std::vector<LineCheck>& lines) {
    for (const LineCheck& l : lines) {
        if (!l.line || l.line->isReadOnly() || !l.line->isEnabled())
            continue;
        const std::string refusal = l.check(trim(fromQs(l.line->text())));
        if (refusal.empty())
            continue;
        showPagesOf(l.line);
        message(std::string(trimRight(trim(l.prompt), ":* ")), refusal, Icon::Warning, BtnOk,
                BtnOk);
        l.line->setFocus(Qt::OtherFocusReason);
        l.line->selectAll();
        return false;
    }
    return true;
}

} // namespace tq::kit
