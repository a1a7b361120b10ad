// EpdPickWindow: "Поиск EPD" over an EpdPick state: the filter and sort groups, the day's
// status, the payment list and "Выбрать".
#pragma once

#include "platform/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tq {

class EpdPick;

class EpdPickWindow : public kit::Window {
    Q_OBJECT
public:
    explicit EpdPickWindow(EpdPick& p, QWidget* parent = nullptr);
    QTableWidget* rows() const { return rows_; }
    QLineEdit* dateEdit() const { return date_; }
    QLineEdit* senderEdit() const { return sender_; }
    QLabel* status() const { return status_; }
    QLabel* sortKey() const { return sortKey_; }
    QLabel* direction() const { return direction_; }
    QPushButton* pickButton() const { return pick_; }
    QPushButton* loadDayButton() const { return loadDay_; }
    // A box of the filter group, or with `sortGroup` of the sort group, by its text.
    QCheckBox* check(const char* which, bool sortGroup = false) const;
    // "Поиск": the filter taken from the controls, then the list.
    void search();
    // The row's menu item by number (1 "Выбрать", 2 "Просмотр", 3 "Установить фильтр по").
    void menuItem(int item, int row);
    void pickRow(int row);

private:
    void take();
    void showState();
    EpdPick& p_;
    QCheckBox *fNo_, *fDate_, *fAuthor_, *fReceiver_, *fDocNo_, *fDocSum_;
    QLineEdit *no_, *date_, *sender_, *receiver_, *docNo_, *docSum_;
    QCheckBox *sNo_, *sDate_, *sAuthor_, *sReceiver_, *sDocNo_, *sDocSum_;
    QLabel *weekday_, *status_, *senderName_, *direction_, *sortKey_;
    QPushButton *loadDay_, *pick_;
    QTableWidget* rows_;
};

} // namespace tq
