/*
 * Lays out one notice as read-only captioned fields with the list of its archive's files, and lets
 * the caller learn from the closing code whether the export was chosen. The window itself records
 * nothing.
 */
#include "regulators/customs/ui/ps_notice_window.h"

#include "platform/picture.h"

#include <QLineEdit>
#include <QPushButton>

namespace tq::modules::customs {

// g_ is a reference and the file list is bound to its queue, so the notice must stay alive until
// the window closes.
PsNoticeWindow::PsNoticeWindow(const GPS_UV& g, bool offerExport, QWidget* parent)
    : kit::Window("Просмотр записи", parent), g_(g) {
    setObjectName(u"PsNoticeWindow"_qs);
    const auto time = [](int32_t t) { return formatPicture("@t04", std::to_string(t)); };
    // The rows own their strings, because many values are temporaries made by formatting dates,
    // times and numbers.
    const std::pair<const char*, std::string> rows[] = {
        {"Дата получения архивного файла уполномоченного банка:", dateText(g_.LDATEARJ)},
        {"Время получения архивного файла уполномоченного банка:", time(g_.LTIMEARJ)},
        {"Регистрационный номер уполномоченного банка (порядковый номер филиала):",
         g_.SZBANKREGN.str()},
        {"ARJ Файл:", g_.SZFNARJ.str()},
        {"Размер:", std::to_string(g_.LSIZEARJ)},
        {"содержит файлов:", std::to_string(g_.NREC)},
        {"", g_.SZRESULT.str()},
        {"Результат:", std::to_string(g_.LRESULT)},
        {"Дата направления уведомления:", dateText(g_.LDATEUV)},
        {"Время направления уведомления:", time(g_.LTIMEUV)},
        {"Обработчик:", g_.SZOPER.str()},
        {"Телефон:", g_.SZPHONE.str()},
    };
    for (const auto& [caption, value] : rows) {
        text(caption);
        auto* e = new QLineEdit(qs(value), host());
        e->setReadOnly(true);
        e->setMinimumWidth(kit::dialogUnitsX(this, 130));
        add(e, true);
    }
    list(g_.PQPS_UV_LIST).column("SZFN", "Файл", "@s64", 200).setObjectName(u"Files"_qs);
    button("Закрыть", [this] { closeWith(0); });
    tbsvk_ = button(
        "TBSVK", [this] { closeWith(1); },
        "Создать запись об архива в ТБСВК (только MSSQL версия ТБСВК)");
    // Without the offer the button still exists, so tbsvkButton() is never null, but it is both
    // hidden and disabled.
    tbsvk_->setVisible(offerExport);
    tbsvk_->setEnabled(offerExport);
    kit::setListStyle(this, 10);
    kit::enter2Tab(this);
    resize(kit::dialogUnitsX(this, 420), kit::dialogUnitsY(this, 300));
}

} // namespace tq::modules::customs
