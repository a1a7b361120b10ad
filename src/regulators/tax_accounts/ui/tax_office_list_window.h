// "Список налоговых": the tax offices of the classifier. Enter or a double click closes it
// with the chosen office; F5 copies the chosen office's address to the clipboard.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax_accounts/tax_offices.h"

namespace tq::modules::tax_accounts {

class TaxOfficeListWindow : public kit::Window {
    Q_OBJECT
public:
    explicit TaxOfficeListWindow(const Queue<tqNO>& offices, QWidget* parent = nullptr);
    kit::ListView& list() const { return *list_; }
    // The chosen office's position (from 1), 0 when none was chosen.
    std::size_t chosen() const { return chosen_; }
    // F5: the chosen office's address to the clipboard.
    void copyAddress();

private:
    const Queue<tqNO>& offices_;
    kit::ListView* list_ = nullptr;
    std::size_t chosen_ = 0;
};

} // namespace tq::modules::tax_accounts
