// "Налоговая": one tax office of the classifier, shown until closed.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/tax_accounts/tax_offices.h"

namespace tq::modules::tax_accounts {

class TaxOfficeWindow : public kit::Window {
    Q_OBJECT
public:
    explicit TaxOfficeWindow(const tqNO& office, QWidget* parent = nullptr);

private:
    tqNO office_;
};

} // namespace tq::modules::tax_accounts
