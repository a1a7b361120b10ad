// "CheckRepCode": the forms with the report file each makes and what its report line and keys
// say; the file shown, or every file copied for a test.
#pragma once

#include "platform/ui/kit.h"
#include "regulators/cbr_reports/check_rep_code.h"

namespace tq::modules::cbr_reports {

class CheckRepCodeWindow : public kit::Window {
    Q_OBJECT
public:
    explicit CheckRepCodeWindow(cCheckRepCode& c, QWidget* parent = nullptr);

    // "Загрузить".
    void load();
    // The popup's items: "Просмотр файла" 1, "Скопировать все файлы для тест" 2.
    void menuItem(int n);
    kit::ListView* entries() const { return list_; }

private:
    cCheckRepCode& c_;
    kit::ListView* list_ = nullptr;
};

} // namespace tq::modules::cbr_reports
