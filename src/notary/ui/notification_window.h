// The windows "Уведомление, подаваемое нотариусу " (a pledge notification written, corrected or
// shown) and "Свидетельство о регистрации уведомления" (a registration certificate shown). The
// fields are bound to the document they are given: what the operator types changes it at once.
#pragma once

#include "notary/notarius.h"
#include "notary/notary_descriptors.h"
#include "platform/ui/kit.h"

#include <functional>

namespace tq {

class NotificationWindow : public kit::Window {
public:
    enum class Kind { Edit, View, Certificate };
    // Edit in mode 1 (new) starts from the default header and the common fields of FormUZ1.
    NotificationWindow(cNotarius& n, gNotary& doc, Kind kind, int mode = 2,
                       QWidget* parent = nullptr);

    // Opens the view of a notification or a certificate; any other kind is only named.
    static int viewNotary(cNotarius& n, gNotary& doc, QWidget* parent = nullptr);
    // The edit window modal: 1 when the notification was saved into n.SZPATHSAVE, else 0.
    static int editNotification(cNotarius& n, gNotary& doc, int mode, QWidget* parent = nullptr);

    // Property and pledgor rows: `row` 0 writes a new row; the editor says whether it saved.
    void editProperty(std::size_t row);
    void editPledgor(std::size_t row);
    void viewParty(bool pledgor, std::size_t row);
    // "Сохранить": the notification file; the window closes with 1 when it is written.
    void save();
    // "Загрузить  общие поля" after the operator's yes.
    void loadCommonFields();
    // "Сохранить общие поля как образец".
    void saveCommonFields();
    // "Выбрать в АБС": the property, pledgors and contract of the notification from an open
    // pledge contract of the core banking system the operator chooses.
    void chooseFromABS();
    QTabWidget* sheet() { return sheet_; }

    // The row editors the window opens (tests put their own).
    std::function<int(tqPersonalProperty&, int)> propertyEditor;
    std::function<int(tqParty&, int)> pledgorEditor;
    // The choice among the open contracts: the chosen position, 0 for none.
    std::function<std::size_t(Queue<tqABSContract>&)> contractChooser;

private:
    gFormUZ1* lists();
    void formTab(kit::Form& f, gFormUZ1& form);
    void applicant(kit::Form& f, gNotificationApplicant& a);

    cNotarius& n_;
    gNotary& doc_;
    Kind kind_;
    QTabWidget* sheet_ = nullptr;
    kit::ListView* property_ = nullptr;
    kit::ListView* pledgors_ = nullptr;
    kit::ListView* pledgees_ = nullptr;
    Queue<tqPersonalProperty> noProperty_;
    Queue<tqParty> noParties_;
};

} // namespace tq
