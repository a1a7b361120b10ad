// StepEditorWindow: "Обработка формы (ID)", the steps of one form. The list, its buttons and
// its popup only call the editor (cExdStepEditor); the step form edits one step.
#pragma once

#include "exchange/engine/steps/step_editor.h"
#include "platform/ui/kit.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tq {

class StepEditorWindow : public kit::Window {
    Q_OBJECT
public:
    StepEditorWindow(cExdStepEditor& editor, QWidget* parent = nullptr);

    // The step form in a mode for the row under the cursor ("+" insert: a copy of that row).
    void EditStep(cExdStepEditor::Mode mode, bool copy = false);
    void refresh(std::size_t select = 1);
    kit::ListView* stepList() const { return list_; }
    QLabel* noteLabel() const { return note_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    const Queue<ZN_EXDStep>& shown() const { return shown_; }

private:
    void SetStepButtons();
    void popupMenu(QPoint at);

    cExdStepEditor& ed_;
    Queue<ZN_EXDStep> shown_;
    kit::ListView* list_ = nullptr;
    QComboBox* forms_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton *insert_ = nullptr, *change_ = nullptr, *delete_ = nullptr, *up_ = nullptr,
                *down_ = nullptr;
};

// The step form: the step's common fields and its three parameters, captioned by the kind.
// Returns 1 when the operator pressed "OK" (the step is then in `rec`, the password typed for a
// load step in `password`).
int editStepForm(cExdStepEditor& ed, cExdStepEditor::Mode mode, bool readOnly, ZN_EXDStep& rec,
                 std::string& password, QWidget* parent);

} // namespace tq
