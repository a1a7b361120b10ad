// An entry of a window bound to a record field through the field's picture.
#pragma once

#include "platform/ui/field_ref.h"

#include <QLineEdit>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq::kit {

// An entry bound to a field: load() shows the field through the picture, store() reads the
// operator's text back (done by itself when editing finishes).
//
// Under a number or date picture the entry takes only what fits the picture: text that does
// not fit leaves the field as it was and marks the entry; refuse() then says so and puts the
// cursor back into it. A window's action that takes its entries back (Form::storeAll) stops
// there, so nothing is saved or run from text the field does not hold.
class Entry : public QLineEdit {
    Q_OBJECT
public:
    Entry(FieldRef f, std::string picture, QWidget* parent = nullptr);
    void load();
    // False when the text does not fit the picture (the field keeps its value).
    bool store();
    // Says what does not fit (a message box captioned with the prompt) and returns to the entry.
    void refuse();
    // A rule the operator's text must keep besides the picture (one of platform/field_checks.h,
    // answering the refusal's text or nothing): text it refuses is not stored and refuse()
    // says what the rule wants.
    void setCheck(std::function<std::string(std::string_view)> check) { check_ = std::move(check); }
    // Refuses the entry with a text of the window's own (a rule over several fields).
    void refuseWith(std::string text);
    // The prompt the entry stands beside, for what refuse() says.
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    const FieldRef& ref() const { return ref_; }

private:
    void mark(bool bad);

    FieldRef ref_;
    std::string picture_;
    std::string prompt_;
    std::function<std::string(std::string_view)> check_;
    std::string refusal_; // what the check said of the text last refused
};

// A window's own line (one not bound to a field) with the rule its text must keep.
struct LineCheck {
    QLineEdit* line;
    std::string prompt; // the caption of the refusal
    std::function<std::string(std::string_view)> check;
};
// Whether every line's text keeps its rule; at the first that does not, says what the rule
// wants (a message box captioned with the prompt) and puts the cursor into that line.
bool checkLines(const std::vector<LineCheck>& lines);

} // namespace tq::kit
