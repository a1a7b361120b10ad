// The windows "Залогодатель" and "Залогодержатель": one pledgor or pledgee, a private person or
// an organisation, Russian or foreign, edited or only shown.
#pragma once

#include "notary/notary_descriptors.h"
#include "platform/ui/kit.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace tq {

class PartyWindow : public kit::Window {
public:
    enum class Kind { EditPledgor, ViewPledgor, ViewPledgee };
    // Editing in mode 1 (new) clears a row of no known kind and makes it a Russian private
    // person with an address in Russia. The fields change the row at once.
    PartyWindow(tqParty& row, Kind kind, int mode = 2, QWidget* parent = nullptr);

    // The pledgor window modal: 1 after "Сохранить", else 0.
    static int edit(tqParty& row, int mode, QWidget* parent = nullptr);
    // The view windows on a copy of the row.
    static void view(const tqParty& row, Kind kind, QWidget* parent = nullptr);

    void setPerson(bool on);
    void setForeignPerson(bool on);
    void setAddressRF(bool on);
    void setForeignOrganization(bool on);
    void save();
    QTabWidget* sheet() { return outer_; }
    QTabWidget* addressSheet() { return address_; }
    QTabWidget* organizationSheet() { return org_; }
    QLabel* nameTitle() { return nameTitle_; }

private:
    static void showOne(QTabWidget* t, int shown);
    // Keeps a check box showing the state a setter was given.
    static void mirror(QCheckBox* box, bool on);

    tqParty& r_;
    QTabWidget* outer_ = nullptr;
    QTabWidget* address_ = nullptr;
    QTabWidget* org_ = nullptr;
    QLabel* nameTitle_ = nullptr;
    QCheckBox *person_ = nullptr, *foreignPerson_ = nullptr, *addressRF_ = nullptr,
              *foreignOrg_ = nullptr;
};

} // namespace tq
