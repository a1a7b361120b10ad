// "Очеты ЦБ в XML (ИмяЗадачи="МПСО")": the window over cXmlExchange.
#pragma once

#include "platform/ui/window.h"
#include "regulators/cbr_reports/containers/xml_exchange.h"

class QLineEdit;
class QCheckBox;
class QLabel;
class QDateEdit;

namespace tq::kit {
class ListView;
class TreeView;
} // namespace tq::kit

namespace tq::modules::cbr_reports {

class XmlExchangeWindow : public kit::Window {
public:
    XmlExchangeWindow(cXmlExchange& x, QWidget* parent = nullptr);

protected:
    // The lists are filled again whenever the window regains focus.
    void changeEvent(QEvent* e) override;

private:
    void refill();
    void take();
    void viewXml(std::string_view path);
    // A key setting of the exchange object: its entry and, for a key number, the description.
    QLineEdit* keyRow(kit::Form& f, std::string_view prompt, std::string_view value,
                      QLabel** description = nullptr);
    void showKeyDescriptions();
    cXmlExchange& x_;
    kit::TreeView* reports_ = nullptr;
    kit::ListView *to_ = nullptr, *from_ = nullptr, *arh_ = nullptr;
    QLineEdit *mask_ = nullptr, *toTU_ = nullptr, *fromTU_ = nullptr, *arhPath_ = nullptr,
              *reportPath_ = nullptr, *svk_ = nullptr;
    QLineEdit *keyPath_ = nullptr, *diskPath_ = nullptr, *signKey_ = nullptr, *codeKey_ = nullptr,
              *codeFor_ = nullptr;
    QLabel *signAlias_ = nullptr, *codeAlias_ = nullptr, *codeForAlias_ = nullptr;
    QCheckBox* tpsod_ = nullptr;
    QDateEdit* date_ = nullptr;
};

} // namespace tq::modules::cbr_reports
