// A check box of a window bound to a whole-number record field.
#pragma once

#include "platform/ui/field_ref.h"

#include <QCheckBox>

#include <string_view>

namespace tq::kit {

// A check box bound to a whole-number field (1 checked, 0 not).
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(std::string_view text, FieldRef f, QWidget* parent = nullptr);
    void load();
    void store();

private:
    FieldRef ref_;
};

} // namespace tq::kit
