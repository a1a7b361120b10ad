#include "ufebs/incoming/ui/ed999_window.h"

#include "platform/ui/qt_text.h"
#include "platform/ui_port.h"
#include "ufebs/core/ed_engine.h"
#include "ufebs/core/ed_frame.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/core/ufebs_workplace.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tq {

namespace {
QTableWidget* pairs(QWidget* host, const std::vector<std::pair<std::string, std::string>>& rows) {
    auto* t = new QTableWidget(static_cast<int>(rows.size()), 2, host);
    t->setHorizontalHeaderLabels({qs("Поле"), qs("Значение")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        t->setItem(i, 0, new QTableWidgetItem(qs(rows[static_cast<std::size_t>(i)].first)));
        t->setItem(i, 1, new QTableWidgetItem(qs(rows[static_cast<std::size_t>(i)].second)));
    }
    return t;
}

std::string probeTitle(cUFEBC& u) {
    std::string desc;
    u.mGetEDTypeText("ED999", desc);
    return "ED999 " + desc;
}
} // namespace

Ed999Window::Ed999Window(cUFEBC& u, gED999& r, int mode, QWidget* parent)
    : kit::Window(probeTitle(u), parent) {
    moveOnWithEnter();
    table_ = pairs(host(), {{"Файл", std::to_string(r.GFILEPOS.ID) + " " + r.GFILEPOS.SZFN.str()},
                            {"XMLNS", r.XMLNS.str()},
                            {"EDNo", std::to_string(r.EDNO)},
                            {"EDDate", edDateText(r.EDDATE)},
                            {"EDAuthor", r.EDAUTHOR.str()},
                            {"Дата/время создания сообщения.", r.CREATIONDATETIME.str()},
                            {"SigValue", r.GSIGVALUE.SZDATA.str()}});
    endRows();
    v_->addWidget(table_, 1);
    // The check of the code when sending under the third protection variant.
    check_ = new QLabel(host());
    v_->addWidget(check_);
    const EdType* type = edRegistry().find("ED999");
    if (mode == 2 && type && !r.GSIGVALUE.SZDATA.empty() && u.mGetProfileVZ() == 3) {
        checked_ = true;
        verified_ = edCheckSig(u, *type, &r) == 1;
        check_->setText(qs(verified_ ? "Подпись верна" : "Подпись НЕ верна"));
        if (!verified_) {
            check_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        }
    }
    if (mode != 2) {
        text("Ответ 201");
        const auto& g = r.GREPLY;
        reply_ = pairs(host(), {{"EDType", g.EDTYPE ? std::to_string(g.EDTYPE) : ""},
                                {"Annotation", g.ANNOTATION.str()},
                                {"CtrlCode", g.CTRLCODE.str()},
                                {"CtrlTime", edTimeText(g.CTRLTIME)},
                                {"EDNo", std::to_string(g.GEDREF.EDNO)},
                                {"EDDate", edDateText(g.GEDREF.EDDATE)},
                                {"EDAuthor", g.GEDREF.EDAUTHOR.str()}});
        v_->addWidget(reply_);
        endRows();
        button("Просмотр ED", [&u, &r] {
            if (r.GREPLY.GEDREF.EDNO != 0)
                u.mViewED_ByRef(r.GREPLY.GEDREF.EDAUTHOR.view(), r.GREPLY.GEDREF.EDDATE,
                                r.GREPLY.GEDREF.EDNO);
        });
    }
    if (mode != 1 && mode != 2)
        button(
            "Файл:", [&r] { ui().shellOpen(r.GFILEPOS.SZFN.view()); },
            "Просмотр исходного файла средствами ОС");
    button("Прохождение ED", [&u, &r] {
        if (UfebsWorkplace* w = UfebsWorkplace::bound())
            w->history(u, "ED999", r.EDAUTHOR.view(), r.EDDATE, r.EDNO);
    });
    button("SigValue", [&u, &r, type] {
        if (type && type->viewZK) {
            type->viewZK(u, &r);
            return;
        }
        message("Защитный код (SigValue)", r.GSIGVALUE.SZDATA.empty() ? std::string("ЗК не найдено")
                                                       : r.GSIGVALUE.SZDATA.str());
    });
    if (mode == 1)
        button(
            "Принять", [this] { closeWith(1); },
            "Обработать файл:\r\nсохранить его в " + r.GFILEPOS.SZFN.str());
    if (mode == 2)
        button(
            "В МЦИ", [this] { onSend(); }, "v2 Отправить ED");
    button("Выход", [this] { closeWith(0); });
    resize(640, 560);
}

void Ed999Window::onSend() {
    // A code that does not verify is the operator's call.
    if (checked_ && !verified_ &&
        message("Внимание!", "ЗК не верен! Продолжать?", Icon::Warning, BtnYes | BtnNo, BtnNo) !=
            BtnYes)
        return;
    closeWith(1);
}

} // namespace tq
