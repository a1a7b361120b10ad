// ExdFormEdit: the form editor "Изменение Формы" without its widgets: the edit buffer of a
// form, its switches unpacked from lFlag, its extension settings (additional fields of the
// form), which parts the dialog offers for the form's type and code, the defaults it fills,
// and the save of a new, changed or deleted form.
#pragma once

#include "exchange/core/journal_records.h"

#include <array>
#include <cstdint>
#include <string>

namespace tq {

class cEXD;
class ExdMainLocals;

class ExdFormEdit {
public:
    enum Mode : int32_t { New = 1, Change = 2, Delete = 3 };
    ExdFormEdit(ExdMainLocals& locals, int32_t mode);

    ExdMainLocals& locals;
    cEXD& exd;
    int32_t ACTION;
    int32_t LOC_ID = 0;
    ZN_EXDList rec; // the edit buffer
    // lFlag bit by bit: element n (1..32) holds bit n - 1, so the check box FL06 is FL[6].
    std::array<int32_t, 33> FL{};
    // Extension settings (additional fields of the form).
    std::string SZFNMASKAUTO, SZEXTSAVEPATH, SZEXTSAVEFILELIST, SZEXTPRINTER, SZEXTSAVEPATHMASK,
        SZEXTSAVEPATHMASK2, SZEXTSAVEPATHMASK3;
    // The e-mail notification setting.
    int32_t EMAIL_FLAG = 0, EMAIL_ID_EMAILLIST = 0;
    std::string EMAIL_SZMAILTO;

    // What the dialog offers.
    std::string title = "Изменение Формы";
    bool showXmlDate = false, showMailTab = false, showAccounts = false, showFL05 = false,
         showFL10 = false, showFL09 = false, showFillDefaults = false;
    int masksShown = 0; // lines of the tab "Пути для отбоек" shown (0: the tab is hidden)
    std::string maskPrompt[3] = {"Маска пути сохранения архивного файла ",
                                 "Маска пути сохранения уведомления ТУ",
                                 "Маска пути сохранения XML"};
    bool extGroupsEnabled = false; // "Дополнительное сохранение:" and "Авто (в разработке...)"
    bool readOnly = false; // delete mode

    // Prepares the editor for the form with that ID (0: none selected): 0 to run the dialog,
    // -1 to stop (the reason was shown).
    int open(int32_t selectedId);
    // Type-dependent enabling, again whenever the type changes.
    void typeChanged();
    // "При разборе дополнительно сохраниять..." ticked.
    void fl06Ticked();
    // "Заполнить по умолчанию" (code "DIVBK").
    void fillDefaultMasks();
    // "Изменить" of the XML date: today when none was set.
    void xmlDateDefault();
    // The e-mail setting as stored: flag (10 digits), sender (5 digits), recipients.
    std::string emailText() const;
    void setEmailText(std::string_view text);
    // What a new or changed form cannot do without: its number and its name. The first one
    // missing is named in a message box.
    enum class Missing { None, Number, Name };
    Missing checkRequired() const;
    // Saves after OK: 0 done, -1 the form record could not be written or lacks what
    // checkRequired() asks (reported; nothing else is written then). A form number of digits
    // is kept as the number picture shows it ("000", not "0").
    int save();

private:
    void readExtensions();
    void writeExtensions();
};

} // namespace tq
