// "Создание Заявки": the applicant's data of a mail-address registration request; "Создать"
// writes, signs and packs the request and closes the window when that succeeded.
#pragma once

#include "exchange/core/exd_mail_request.h"
#include "platform/ui/kit.h"

class QComboBox;
class QLineEdit;

namespace tq {

class cEXD;

class MailRequestWindow : public kit::Window {
    Q_OBJECT
public:
    MailRequestWindow(cEXD& exd, int32_t kind, std::string_view folder, std::string_view phone,
                      std::string_view person, QWidget* parent = nullptr);
    // Writes the request: the result of the attempt (1 closes the window).
    int create();
    int result() const { return result_; }
    tqMailRequest& data() { return data_; }
    QLineEdit* bankEntry() const { return bank_; }
    QComboBox* personBox() const { return person_; }
    QLineEdit* phoneEntry() const { return phone_; }

private:
    cEXD& exd_;
    int32_t kind_;
    tqMailRequest data_;
    std::string folder_, archive_;
    int result_ = 0;
    QLineEdit *regn_ = nullptr, *bank_ = nullptr, *phone_ = nullptr, *task_ = nullptr,
              *text_ = nullptr, *folderEntry_ = nullptr;
    QComboBox* person_ = nullptr;
};

// cEXD.mMailRegRequestWindow: the result of the last writing attempt.
int mailRequestWindow(cEXD& exd, int32_t kind, std::string_view folder, std::string_view phone,
                      std::string_view person);

} // namespace tq
