// "Выберите отправку": the sent records of one form code, bank number and report date that
// still wait for a receipt; the operator picks the one a receipt belongs to.
#pragma once

#include "exchange/core/journal_records.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

class QPushButton;

namespace tq {

class cEXD;

class SelectSentWindow : public kit::Window {
    Q_OBJECT
public:
    SelectSentWindow(cEXD& exd, std::string_view OKUD, std::string_view RNKO, std::string_view DTMO,
                     QWidget* parent = nullptr);
    void refresh();
    void choose();
    void print();
    int32_t chosen() const { return chosen_; }
    kit::ListView& list() const { return *list_; }
    QPushButton* chooseButton() const { return choose_; }

private:
    cEXD& exd_;
    std::string okud_, rnko_, dtmo_;
    Queue<ZN_EXDSent> sent_;
    int32_t chosen_ = 0;
    kit::ListView* list_ = nullptr;
    QPushButton* choose_ = nullptr;
};

// cEXD.mSelectSent: the chosen sent record's ID, 0 when the window was closed without one.
int32_t selectSentWindow(cEXD& exd, std::string_view OKUD, std::string_view RNKO,
                         std::string_view DTMO);

} // namespace tq
