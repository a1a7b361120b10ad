// The notice window "Создание BUV": the bank's notification to customs with the branches it
// names, marked in a list filled from the bank directory.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/customs/fts390/fts390_notice.h"

#include <string>
#include <utility>
#include <vector>

class QLineEdit;

namespace tq::modules::customs {

class Fts390NoticeWindow : public kit::Window {
public:
    explicit Fts390NoticeWindow(cExdFts390Notice& notice, QWidget* parent = nullptr);

    // The branch list's popup item (1 mark, 2 mark all, 3 unmark all, 4 fill from bnkseek.dbf).
    void popupItem(int item);
    // "Да": the fields go back into the notification, which takes the marked branches.
    void confirm();
    kit::ListView& branches() const { return *branches_; }

private:
    void textRow(Form& page, std::string_view prompt, std::string_view tip, std::string value,
                 std::function<void(const std::string&)> store);

    cExdFts390Notice& n_;
    std::vector<std::pair<QLineEdit*, std::function<void(const std::string&)>>> texts_;
    kit::ListView* branches_ = nullptr;
};

} // namespace tq::modules::customs
