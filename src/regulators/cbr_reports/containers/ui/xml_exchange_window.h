// "Очеты ЦБ в XML (ИмяЗадачи="МПСО")": the window over cXmlExchange.
#pragma once

#include "platform/ui/window.h"
#include "regulators/cbr_reports/containers/xml_exchange.h"

class QLineEdit;
class QCheckBox;
class QDateEdit;

namespace tq::kit {
class ListView;
class TreeView;
} // namespace tq::kit

namespace tq::modules::cbr_reports {

class XmlExchangeWindow : public kit::Window {
public:
    XmlExchangeWindow(cXmlExchange& x, QWidget* parent = nullptr);

private:
    void refill();
    void take();
    void viewXml(std::string_view path);
    cXmlExchange& x_;
    kit::TreeView* reports_ = nullptr;
    kit::ListView *to_ = nullptr, *from_ = nullptr, *arh_ = nullptr;
    QLineEdit *mask_ = nullptr, *toTU_ = nullptr, *fromTU_ = nullptr, *arhPath_ = nullptr,
              *reportPath_ = nullptr, *svk_ = nullptr;
    QCheckBox* tpsod_ = nullptr;
    QDateEdit* date_ = nullptr;
};

} // namespace tq::modules::cbr_reports
