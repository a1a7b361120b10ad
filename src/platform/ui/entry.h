// An entry of a window bound to a record field through the field's picture.
#pragma once

#include "platform/ui/field_ref.h"

#include <QLineEdit>

#include <string>

namespace tq::kit {

// An entry bound to a field: load() shows the field through the picture, store() reads the
// operator's text back (done by itself when editing finishes).
class Entry : public QLineEdit {
    Q_OBJECT
public:
    Entry(FieldRef f, std::string picture, QWidget* parent = nullptr);
    void load();
    void store();
    const FieldRef& ref() const { return ref_; }

private:
    FieldRef ref_;
    std::string picture_;
};

} // namespace tq::kit
