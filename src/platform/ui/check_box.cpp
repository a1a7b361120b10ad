#include "platform/ui/check_box.h"

#include "platform/ui/qt_text.h"

#include <QSignalBlocker>

#include <cstdlib>

namespace tq::kit {

CheckBox::CheckBox(std::string_view text, FieldRef f, QWidget* parent)
    : QCheckBox(qs(text), parent), ref_(f) {
    connect(this, &QCheckBox::toggled, this, [this] { store(); });
    load();
}

void CheckBox::load() {
    QSignalBlocker b(this);
    setChecked(std::atoi(ref_.get().c_str()) != 0);
}

void CheckBox::store() {
    ref_.set(isChecked() ? "1" : "0");
}

} // namespace tq::kit
