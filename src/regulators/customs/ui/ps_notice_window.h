// "Просмотр записи" of the territorial office's notice on the bank's deal-passport archive:
// its fields read-only and the archive's files; "TBSVK" (offered only when asked) closes the
// window with the choice to record the notice in the currency-control database.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/customs/deal_passports/ps_notice.h"

class QPushButton;

namespace tq::modules::customs {

class PsNoticeWindow : public kit::Window {
public:
    // run() answers 1 when "TBSVK" was chosen, 0 otherwise.
    PsNoticeWindow(const GPS_UV& g, bool offerExport, QWidget* parent = nullptr);
    QPushButton* tbsvkButton() const { return tbsvk_; }

private:
    const GPS_UV& g_;
    QPushButton* tbsvk_ = nullptr;
};

} // namespace tq::modules::customs
