// What the record windows of the register of cryptographic means share: the title by action
// ("Новая Запись", "Изменение Записи", "Удаление Записи") with the table's suffix, the check
// boxes over bits of lFlag (the other bits keep their values), "Да" and "Отказ", and the rule
// that a save that failed keeps the window open with what the operator typed.
#pragma once

#include "platform/ui/kit.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QPushButton;

namespace tq {

class SkziRecordWindow : public kit::Window {
    Q_OBJECT
public:
    // The check values of the first bits of lFlag.
    struct Checks {
        int32_t BIT0 = 0, BIT1 = 0;
    };

    SkziRecordWindow(int32_t action, std::string suffix, QWidget* parent = nullptr);

    int32_t action() const { return action_; }
    // The entry of a field by its label, nullptr when the window has none.
    kit::Entry* entryOf(std::string_view label) const;
    QPushButton* yesButton() const { return yes_; }
    // "Да": takes the fields back and saves; closes with 1 when the save succeeded.
    void confirm();
    // 1 when confirmed and saved, else 0.
    int run();

protected:
    // Spreads lFlag over the check boxes / packs them back (bits without a box kept).
    void spreadFlag(int32_t flag);
    int32_t packFlag(int32_t flag) const;
    kit::Entry* field(kit::Form& f, std::string_view prompt, kit::FieldRef ref,
                      std::string_view picture, int width);
    // Adds "Да" and "Отказ", sets the title and, for a delete, disables every field.
    void finish();
    // Sets the title (with the suffix).
    void setTitle(std::string_view title);
    virtual int32_t save() = 0;
    // The update routine of a child list: the record window of the highlighted row with the
    // action; when it confirms, `reload` refills the list, and the last row (after an insert)
    // or the first row above the deleted one's identifier (after a delete) is highlighted.
    void childUpdate(kit::ListView& list, int32_t action, const std::function<void()>& reload,
                     const std::function<std::size_t()>& rows,
                     const std::function<int32_t(std::size_t)>& idAt,
                     const std::function<int32_t(int32_t)>& edit);
    // A delete refused for children: "Да" disabled and the title that says why.
    void refuseDelete();

    Checks checks_;
    std::vector<QWidget*> fields_; // disabled for a delete
    int bits_ = 1;                 // check boxes over bits 0 .. bits_-1

private:
    int32_t action_;
    std::string suffix_;
    std::map<std::string, kit::Entry*> byLabel_;
    QPushButton* yes_ = nullptr;
};

TQ_RECORD(SkziRecordWindow::Checks, TQ_FIELD(BIT0), TQ_FIELD(BIT1))

} // namespace tq
