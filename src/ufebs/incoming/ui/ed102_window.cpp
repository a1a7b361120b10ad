#include "ufebs/incoming/ui/ed102_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace tq {

namespace {
using Rows = std::vector<std::pair<std::string, std::string>>;

void bankRows(Rows& rows, const char* who, const gBank& b) {
    rows.push_back({std::string("БИК банка ") + who, b.BIC.str()});
    rows.push_back({std::string("Корсчет банка ") + who, b.CORRESPACC.str()});
    rows.push_back({std::string("Банк ") + who, b.SZNAME.str()});
}
} // namespace

Ed102Window::Ed102Window(cUFEBC& u, const gED102& r, std::string_view diag, std::string_view run,
                         QWidget* parent)
    : kit::Window("Аккредитов", parent) {
    moveOnWithEnter();
    // The bank names come from the bank directory; load it once when the day has not.
    u.mLoadBankRF(0);
    Rows rows = {{"Номер документа", r.GACCDOC.ACCDOCNO.str()},
                 {"Дата документа", edDateText(r.GACCDOC.ACCDOCDATE)},
                 {"Сумма", cUFEBC::mSum2Str(r.SUM)},
                 {"Вид платежа", r.SZPAYTKIND.str()},
                 {"Вид операции", r.TRANSKIND.str()},
                 {"Плательщик", r.GPAYER.NAME.str()},
                 {"ИНН плательщика", r.GPAYER.INN.str()},
                 {"Счет плательщика", r.GPAYER.PERSONALACC.str()}};
    bankRows(rows, "плательщика", r.GPAYER.GBANK);
    rows.push_back({"Получатель", r.GPAYEE.NAME.str()});
    rows.push_back({"ИНН получателя", r.GPAYEE.INN.str()});
    bankRows(rows, "получателя", r.GPAYEE.GBANK);
    rows.push_back({"Счет бенефициара", r.BENEFICIARYACCNO.str()});
    rows.push_back({"Счет акцепта", r.ACPTACCNO.str()});
    rows.push_back({"Срок действия", edDateText(r.EXPIRYDATE)});
    rows.push_back({"Вид аккредитива", r.SZDOCCREDITFORM.str()});
    rows.push_back({"Условие оплаты", r.SZPAYTCONDITION.str()});
    rows.push_back({"Наименование товаров", r.GOODSDESCRIPTION.str()});
    rows.push_back({"Требуемые документы", r.DOCREQUIRED.str()});
    rows.push_back({"Дополнительные условия", r.ADDITIONALCONDITIONS.str()});
    rows.push_back({"Диагностика", std::string(diag)});
    rows.push_back({"Рейс", "Рейс " + std::string(run)});

    table_ = new QTableWidget(static_cast<int>(rows.size()), 2, host());
    table_->setHorizontalHeaderLabels({qs("Поле"), qs("Значение")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const auto& [k, v] = rows[static_cast<std::size_t>(i)];
        table_->setItem(i, 0, new QTableWidgetItem(qs(k)));
        table_->setItem(i, 1, new QTableWidgetItem(qs(v)));
    }
    endRows();
    v_->addWidget(table_, 1);
    // The payment print form and the document history belong to the operator's workplace.
    const std::string author = r.EDAUTHOR.str();
    const int32_t date = r.EDDATE, no = r.EDNO;
    button("Печать", [&u, author, date, no] {
        gEDRef ref;
        ref.EDNO = no;
        ref.EDDATE = date;
        ref.EDAUTHOR = author;
        UfebsWorkplace* w = UfebsWorkplace::bound();
        if ((w ? w->printED(u, {ref}) : kNotAvailable) == kNotAvailable)
            message("Печать", "Функция в этой версии программы недоступна.", Icon::Warning);
    });
    button("История", [&u, author, date, no] {
        UfebsWorkplace* w = UfebsWorkplace::bound();
        if ((w ? w->history(u, "ED102", author, date, no) : kNotAvailable) == kNotAvailable)
            message("История", "Функция в этой версии программы недоступна.", Icon::Warning);
    });
    button("Выход", [this] { closeWith(0); });
    resize(640, 640);
}

} // namespace tq
