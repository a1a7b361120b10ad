#include "platform/ui/entry.h"

#include "platform/picture.h"
#include "platform/ui/qt_text.h"

namespace tq::kit {

Entry::Entry(FieldRef f, std::string picture, QWidget* parent)
    : QLineEdit(parent), ref_(f), picture_(picture.empty() ? f.picture() : std::move(picture)) {
    if (int cap = ref_.textCapacity(); cap > 0 && pictureKind(picture_) != 'n')
        setMaxLength(cap);
    if (pictureIsNumeric(picture_))
        setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::editingFinished, this, &Entry::store);
    load();
}

void Entry::load() {
    std::string v = ref_.get();
    if (!picture_.empty()) {
        v = formatPicture(picture_, v);
        // Entries show numbers without their padding.
        std::size_t b = v.find_first_not_of(' ');
        v = b == std::string::npos ? std::string() : v.substr(b);
    }
    setText(qs(v));
    setModified(false);
}

void Entry::store() {
    std::string t = fromQs(text());
    ref_.set(picture_.empty() ? t : deformatPicture(picture_, t));
}

} // namespace tq::kit
