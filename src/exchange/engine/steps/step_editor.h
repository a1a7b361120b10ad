// cExdStepEditor: the steps of one form as the step editor edits them. The list shows the
// form's own steps, or the default steps when the form has none (those are shown read-only);
// a step is inserted, changed, deleted and moved in the steps file; settings values typed into
// key and folder slots are stored as their tokens, so a step follows later changes of the
// settings. The password of a load step is kept in the secrets file, never in the step.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cEXD;

// An entry of the form drop list: "ID name".
struct tqStepForm {
    int32_t ID = 0;
    int32_t LTYPE = 0;
    cstring<160> SZTEXT;
};
TQ_RECORD(tqStepForm, TQ_FIELD(ID), TQ_FIELD(LTYPE), TQ_FIELD(SZTEXT))

class cExdStepEditor {
public:
    enum class Mode { Insert, Change, Delete, View };

    cExdStepEditor(cEXD& exd, int32_t formId);

    // Opens the editor's data: false (after the message) when the form is inactive.
    bool mOpen();
    // The form drop list: "0 - По умолчанию" and every active form.
    void FillForms();
    // Refills the steps list for the chosen form and decides whether it is read-only.
    void RefreshStepList();
    // The list holds the default steps: nothing may be changed.
    bool defaults() const { return defaults_; }
    // The line under the list.
    std::string note() const;
    // "Изменить" and "Удалить" / "Вставить" and the moves.
    bool canChange() const { return !defaults_ && !steps.empty(); }
    bool canInsert() const { return !defaults_; }
    // The rights hook for "ListEdit": true when allowed.
    bool mayEdit();

    // Moves the step of the row up or down; the row where it now stands (0 when nothing
    // moved).
    std::size_t MoveStepUp(std::size_t row);
    std::size_t MoveStepDown(std::size_t row);

    // The step as the steps file holds it now; false (after the message) when it is not there.
    bool ReadStep(int32_t id, ZN_EXDStep& out);

    // Saves the edited step in the mode; the step's ID (0 on failure, after the message).
    // `password` is the load step's password as typed (kinds 1 only).
    int32_t SaveStep(Mode mode, ZN_EXDStep rec, std::string_view password = {});
    // The row to select after an insertion or a deletion of that ID.
    std::size_t rowAfter(int32_t id) const;

    // Popup entries: every step of the form removed; the default steps stored as the form's
    // own; the steps of another form copied. 0 done.
    int ClearAllSteps();
    int FillDefaultSteps();
    int ImportSteps(int32_t fromForm);

    // Settings values in the key, recipient and folder slots replaced by their tokens, and
    // back for showing.
    void ToTokens(ZN_EXDStep& s) const;
    void FromTokens(ZN_EXDStep& s) const;
    // The third parameter as the list shows it: the password slot of a load step masked.
    std::string shownParam3(const ZN_EXDStep& s) const;
    // What the panel of the step's kind puts right when it is shown: the zip step's three
    // flags become "0" unless "0" or "1"; a new print step gets one copy, "Courier New" 8,
    // 80 lines a page, interline 40 and the default printer. (The panels: step_slots.h.)
    static void ShowStepKindPanel(ZN_EXDStep& s, bool isNew, std::string_view defaultPrinter = {});
    // The query step's "По умолчанию".
    static void DefaultQuery(ZN_EXDStep& s);
    // The password of a load step, from the secrets file.
    std::string password(int32_t stepId) const;

    cEXD& exd;
    int32_t formId;        // the chosen form
    int32_t formType = 0;  // type of the default steps
    bool formFixed = true; // the drop list is set to the form and disabled
    Queue<tqStepForm> forms;
    Queue<ZN_EXDStep> steps;

private:
    bool swapSort(std::size_t row, std::size_t other);
    // False, said to the operator, when the secrets file could not be written.
    bool putPassword(int32_t stepId, std::string_view password) const;
    bool defaults_ = true;
};

} // namespace tq
