// The form editor dialog "Изменение Формы": the form's own fields, its switches, its
// extension settings and its e-mail notice, over an ExdFormEdit that holds the values and the
// rules. run() answers 1 for "Да", 0 otherwise.
#pragma once

#include "exchange/core/exd_form_edit.h"
#include "exchange/core/exd_lists.h"
#include "platform/ui/kit.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace tq {

// The dialog's own copies of the extension settings, bound to its entries.
struct tqFormEditExt {
    cstring<256> SZFNMASKAUTO;
    cstring<256> SZEXTSAVEPATH;
    cstring<256> SZEXTSAVEFILELIST;
    cstring<256> SZEXTPRINTER;
    cstring<256> SZEXTSAVEPATHMASK;
    cstring<256> SZEXTSAVEPATHMASK2;
    cstring<256> SZEXTSAVEPATHMASK3;
    cstring<201> SZMAILTO;
    int32_t FLAG = 0;
};
TQ_RECORD(tqFormEditExt, TQ_FIELD(SZFNMASKAUTO), TQ_FIELD(SZEXTSAVEPATH),
          TQ_FIELD(SZEXTSAVEFILELIST), TQ_FIELD(SZEXTPRINTER), TQ_FIELD(SZEXTSAVEPATHMASK),
          TQ_FIELD(SZEXTSAVEPATHMASK2), TQ_FIELD(SZEXTSAVEPATHMASK3), TQ_FIELD(SZMAILTO),
          TQ_FIELD(FLAG))

class FormEditorWindow : public kit::Window {
    Q_OBJECT
public:
    FormEditorWindow(ExdFormEdit& edit, QWidget* parent = nullptr);

    // Takes every entry back into the edit buffer (done by "Да").
    void accept() override;
    QComboBox* typeList() const { return type_; }
    QCheckBox* flagBox(int n) const { return fl_[std::size_t(n)]; }
    QTabWidget* pages() const { return pages_; }
    // "Отправитель": the mail servers to send the form's notices from.
    QComboBox* senderList() const { return sender_; }

private:
    void applyType();
    // The action of a regulator module by its name, handed the edited form.
    void action(std::string_view name);
    QCheckBox* flagCheck(kit::Form& f, int n, std::string_view text);
    // Fills "Отправитель" from the mail-server list and selects the server `select`.
    void fillSenders(int32_t select);
    // The chosen sender's ID; the one the form had when none is chosen.
    int32_t senderId() const;

    ExdFormEdit& ed_;
    tqFormEditExt ext_;
    Queue<tqFormType> types_; // the visible form types
    QTabWidget* pages_ = nullptr;
    kit::Entry* number_ = nullptr;
    kit::Entry* name_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* period_ = nullptr;
    QComboBox* bankType_ = nullptr;
    QComboBox* sender_ = nullptr;
    std::vector<int32_t> senderIds_; // the ID of each row of sender_
    int32_t kept_ = 0;               // the sender the list was filled for
    std::array<QCheckBox*, 11> fl_{};
    QWidget* extSave_ = nullptr;
    QWidget* autoGroup_ = nullptr;
};

} // namespace tq
