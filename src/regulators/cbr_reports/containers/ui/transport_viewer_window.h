// The viewers of received transport documents: "Просмотр Envelope", "ТКВит", "Контейнер" and
// the container "TK"; each a window of label and value pairs that keeps nothing typed into it.
#pragma once

#include "platform/ui/window.h"

#include <string>
#include <utility>
#include <vector>

namespace tq::modules::cbr_reports {

class TransportViewerWindow : public kit::Window {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // A pair {title, kGroup} puts the pairs after it into a frame with that title, up to the
    // next such pair; {"", kGroup} ends the frame.
    static inline const std::string kGroup = "\x1d";
    // Tabs of pairs, and an optional text tab "Отчет" shown first ("Courier New"). The values
    // of the labels in `red` are red; those in `multiLine` are multi-line boxes in a
    // fixed-pitch font.
    TransportViewerWindow(std::string_view title,
                          const std::vector<std::pair<std::string, Pairs>>& tabs,
                          const std::string* report, QWidget* parent = nullptr,
                          const std::vector<std::string>& red = {},
                          const std::vector<std::string>& multiLine = {});
};

} // namespace tq::modules::cbr_reports
