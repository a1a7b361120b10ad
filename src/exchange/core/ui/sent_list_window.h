// "Отправленные": every report sent under one form, sorted and searched; a sent record is
// edited with its receipts, deleted, its receipts and sending order printed, and sent records
// are imported from a text file (Ctrl+I).
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tq {

class cEXD;

class SentListWindow : public kit::Window {
    Q_OBJECT
public:
    SentListWindow(cEXD& exd, int32_t idList, QWidget* parent = nullptr);

    void refresh();
    void setSort(int32_t choice);
    void search(std::string_view okud);
    // "...": the key of a typed 365-P file name, taken by the tax-service module, is searched.
    void searchByFileName();
    void deleteSelected();
    void editSelected();
    void printReceipts();
    void printOrder();
    void printToFile();
    void importSent();
    // "Сохранить в Excel": the list into the workbook "EXDSent.xls".
    void saveToExcel();
    // "Сводный отчет": the regulator's summary for this form.
    void summary();
    void contextMenu(QPoint at);
    // "Спец. функции": the RNKO correction (deal passports) or the archive files.
    void special();

    kit::ListView& list() const { return *list_; }
    const Queue<ZN_EXDSent>& sent() const { return sent_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* orderButton() const { return order_; }
    QPushButton* bz1Button() const { return bz1_; }
    QPushButton* reportButton() const { return report_; }
    QPushButton* specialButton() const { return special_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The selected entry, or null with the message of the action.
    const ZN_EXDSent* selected(std::string_view caption, bool updateRoutine);
    void notAvailable(std::string_view what);
    // The action of a regulator module by its name, handed the form and the selected record.
    void action(std::string_view name);

    cEXD& exd_;
    int32_t idList_;
    ZN_EXDList form_;
    Queue<ZN_EXDSent> sent_;
    int32_t sort_ = 0;
    int32_t specialMode_ = 0;
    kit::ListView* list_ = nullptr;
    QComboBox* sortBox_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QPushButton *change_ = nullptr, *delete_ = nullptr, *order_ = nullptr, *bz1_ = nullptr,
                *report_ = nullptr, *special_ = nullptr, *parse_ = nullptr;
};

// cEXD.mSentByForm: the window for a form, modal; returns 0 when it closes.
int sentListWindow(cEXD& exd, int32_t idList);

} // namespace tq
