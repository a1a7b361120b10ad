// The customs module's tabs of the form processing window: "ЦККИ", "ФТС ГТД" and "ФТС - ПС".
#include "regulators/customs/ui/customs_tabs.h"

#include "common/tqxml.h"
#include "common/xml.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_engine.h"
#include "exchange/engine/ui/form_run_window.h"
#include "exchange/engine/ui/run_state_styles.h"
#include "platform/ui/kit.h"
#include "platform/ui/qt_text.h"
#include "regulators/customs/ckki_list.h"
#include "regulators/customs/customs_form_run.h"
#include "regulators/customs/deal_passports/ps_send_order.h"
#include "regulators/customs/fts_ps_list.h"
#include "regulators/customs/gtd_lists.h"

#include <QComboBox>
#include <QCursor>
#include <QColor>
#include <QLabel>
#include <QSpinBox>

namespace tq::modules::customs {

namespace {

class CkkiTab : public FormRunTabView {
public:
    CkkiTab(FormRunWindow& w, kit::Form& page) : w_(w) {
        mask_ = page.text("");
        mask_->setObjectName(u"CkkiMask"_qs);
        warning_ = page.text("");
        list_ = &page.list(shown_)
                     .column("M", "m", "", 10, "LSTYLE01")
                     .column("SZFN", "Файл", "", 80, "LSTYLE02")
                     .column("SZTRFN", "Тр.файл", "", 50, "LSTYLE03")
                     .column("SZDESC", "Описание", "", 100, "LSTYLE04")
                     .column("SZCLIENT", "Клиент", "", 100, "LSTYLE05")
                     .column("DTMO", "Дата", "", 40, "LSTYLE06")
                     .column("SZFN_FULL", "Файл", "", 150, "LSTYLE07");
        defineRunStateStyles(*list_);
        list_->onChoose([this](std::size_t row) {
            // The request's text in the tag window.
            if (const tqCkkiFile* f = shown_.get(row); f && !f->data.empty()) {
                cXML x;
                tqXML q;
                x.mBuff2XML(q, f->SZDESC.view(), f->data, f->SZFN.view());
                x.mViewXMLQueue(q);
            }
        });
        page.button(
            "Обновить",
            [this] {
                if (w_.running())
                    return;
                list().FillCkkiList(w_.formRun());
                w_.refreshTab(kCkkiTab);
            },
            "Обновить список файлов по маске");
    }
    void show() override {
        const std::size_t at = list_->current();
        shown_ = list().QFILES39;
        list_->refresh();
        if (!shown_.empty())
            list_->select(at ? std::min(at, shown_.records()) : 1);
        mask_->setText(qs(list().SZCKKI_FULLMASK));
        warning_->setText(qs(list().SZCKKI_WARNING));
    }

private:
    cExdCkkiList& list() { return w_.formRun().part<cExdCkkiList>(); }
    FormRunWindow& w_;
    Queue<tqCkkiFile> shown_;
    kit::ListView* list_ = nullptr;
    QLabel* mask_ = nullptr;
    QLabel* warning_ = nullptr;
};

class GtdTab : public FormRunTabView {
public:
    GtdTab(FormRunWindow& w, kit::Form& gtd) : w_(w) {
        mode_ = gtd.drop(
            "Режим:", {"Работа в обычном режиме", "Только подписать DT", "Только ARJ:"}, 0);
        // Each mode's further lines of explanation.
        const char* const explained[] = {
            "(подписать, создать архив, его подписать, создать тр. файл)",
            "Не создавать архив\nа подписанные DT положить\nв папку для дальнейшей обработки ПО ВК",
            "Подписать готовый arj и создать тр.файл"};
        for (int i = 0; i < 3; ++i)
            mode_->setItemData(i, qs(explained[i]), Qt::ToolTipRole);
        QObject::connect(mode_, &QComboBox::currentIndexChanged, &w, [this](int mode) {
            if (w_.running() || w_.filling() || mode < 0)
                return;
            lists().SwitchGtdMode(w_.formRun(), mode);
            w_.refreshTab(kGtdTab);
        });
        number_ = gtd.spin("Номер:", 0, 10000, 1);
        QObject::connect(number_, &QSpinBox::editingFinished, &w, [this] {
            if (w_.running() || w_.filling())
                return;
            lists().setNumber(w_.formRun(), number_->value());
            w_.refreshTab(kGtdTab);
        });
        info_ = gtd.text("");
        dt_ = &gtd.list(dtShown_)
                   .column("M", "m", "", 10)
                   .column("SZFN", "Файл", "", 120)
                   .column("KO", "КО", "", 40)
                   .column("OKUD", "ОКУД", "", 60)
                   .column("DTMO", "DTMO", "", 40)
                   .column("DTMF", "DTMF", "", 50)
                   .column("SZFN_FULL", "Файл", "", 150);
        arj_ = &gtd.list(arjShown_)
                    .column("NAME", "Файл", "", 120)
                    .column("DATE", "Дата", "@d6.", 40)
                    .column("TIME", "Время", "@t4", 30)
                    .column("SIZE", "Размер", "", 40)
                    .column("ATTRIB", "Аттриб", "@n3", 20)
                    .column("SZSTATUS", "Статус", "", 120)
                    .column("SZFULLNAME", "Полный путь", "", 150);
        members_ = &gtd.list(membersShown_)
                        .column("SZFN", "Файл", "", 150)
                        .column("DATE", "Дата", "@d6.", 40)
                        .column("TIME", "Время", "@t4", 30)
                        .column("SZSTATUS", "Статус", "", 150);
        // The members of the archive under the cursor: on Enter, a double click and a new
        // selection.
        auto members = [this](std::size_t row) {
            if (w_.running())
                return;
            lists().CheckGtdArjMembers(w_.formRun(), row);
            w_.refreshTab(kGtdTab);
        };
        arj_->onChoose(members);
        arj_->onSelect([this, members](std::size_t row) {
            if (row != 0 && row != lists().arjCurrent)
                members(row);
        });
        gtd.button(
            "Обновить",
            [this] {
                if (w_.running())
                    return;
                lists().SwitchGtdMode(w_.formRun(), lists().O406_FZ);
                w_.refreshTab(kGtdTab);
            },
            "Обновить список файлов по маске");
    }
    void show() override {
        const cExdGtdLists& g = lists();
        mode_->setVisible(g.modeShown);
        mode_->setCurrentIndex(g.O406_FZ);
        number_->setVisible(g.numberShown);
        number_->setValue(g.LFTS_N_TRFILE_GTD);
        info_->setText(qs((g.dtShown ? g.SZFTS_FULLMASK_GTD : g.SZMASKGTD_ARJ) + "  " +
                          (g.numberShown ? g.SZFTS_TRFILE_GTD + "  " : std::string()) +
                          g.SZFTSWARNING_GTD));
        dtShown_ = g.QFTS_GTD;
        arjShown_ = g.QGTD_ARJ;
        membersShown_ = g.QGTD_ARJ_LIST;
        dt_->setVisible(g.dtShown);
        arj_->setVisible(g.arjShown);
        members_->setVisible(g.arjShown);
        dt_->refresh();
        arj_->refresh();
        members_->refresh();
    }

private:
    cExdGtdLists& lists() { return w_.formRun().part<cExdGtdLists>(); }
    FormRunWindow& w_;
    Queue<tqGtdDt> dtShown_;
    Queue<tqGtdArj> arjShown_;
    Queue<tqGtdMember> membersShown_;
    kit::ListView *dt_ = nullptr, *arj_ = nullptr, *members_ = nullptr;
    QSpinBox* number_ = nullptr;
    QComboBox* mode_ = nullptr;
    QLabel* info_ = nullptr;
};

class FtsPsTab : public FormRunTabView {
public:
    FtsPsTab(FormRunWindow& w, kit::Form& ps) : w_(w) {
        list_ = &ps.list(shown_)
                     .column("SZFN", "Файл", "", 100, "LSTYLE01")
                     .column("M", "m", "", 10, "LSTYLE02")
                     .column("SZPS", "ПС", "", 60, "LSTYLE03")
                     .column("SZOPER", "Операция", "", 60, "LSTYLE04")
                     .column("SZDATE", "Дата", "", 40, "LSTYLE05")
                     .column("SZCLIENT", "Клиент", "", 100, "LSTYLE06")
                     .column("SZOKUD", "ОКУД", "", 40, "LSTYLE07");
        defineRunStateStyles(*list_);
        auto viewError = [this] {
            if (const tqFtsPs* e = list().qFTS.get(list_->current()))
                w_.exd().PCENGINE->mViewTextWindow(e->SZERROR.view(), e->SZBUFF.view(),
                                                   e->SZFN.view(), e->SZPS.view());
        };
        list_->onChoose([viewError](std::size_t) { viewError(); });
        ps.button("Обновить", [this] {
            if (w_.running())
                return;
            list().FillFtsPsList(w_.formRun());
            w_.refreshTab(kFtsPsTab);
        });
        auto clearError = [this] {
            list().ClearFtsPsError(list_->current());
            w_.refreshTab(kFtsPsTab);
        };
        auto clearAll = [this] {
            list().ClearAllFtsPsErrors();
            w_.refreshTab(kFtsPsTab);
        };
        ps.button("Снять ошибку", clearError);
        ps.button("Снять все ошибки", clearAll);
        ps.button("Просмотр ошибки", viewError);
        auto order = [this] { mPrintSendOrder(w_.exd(), list().qFTS); };
        ps.button("Печать", order, "Распоряжение об отправке в ФТС по отмеченным файлам");
        // The popup of a message row; a folder row has none.
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(
            list_, &QWidget::customContextMenuRequested, list_,
            [this, order, clearError, clearAll, viewError](QPoint at) {
                const tqFtsPs* e = list().qFTS.get(list_->current());
                if (!e || cExdFtsPsList::folderRow(*e))
                    return;
                switch (kit::popup("Печать Распоряжения списком|-|Снять ошибку|Снять все ошибки|-|"
                                   "Просмотр ошибки",
                                   list_, list_->viewport()->mapToGlobal(at))) {
                case 1:
                    order();
                    break;
                case 2:
                    clearError();
                    break;
                case 3:
                    clearAll();
                    break;
                case 4:
                    viewError();
                    break;
                default:
                    break;
                }
            });
    }
    void show() override {
        const std::size_t at = list_->current();
        shown_ = list().qFTS;
        list_->refresh();
        if (!shown_.empty())
            list_->select(at ? std::min(at, shown_.records()) : 1);
    }

private:
    cExdFtsPsList& list() { return w_.formRun().part<cExdFtsPsList>(); }
    FormRunWindow& w_;
    Queue<tqFtsPs> shown_;
    kit::ListView* list_ = nullptr;
};

} // namespace

void bindFormRunTabs() {
    bindFormRunTab(kCkkiTab, formRunTabMaker<CkkiTab>());
    bindFormRunTab(kGtdTab, formRunTabMaker<GtdTab>());
    bindFormRunTab(kFtsPsTab, formRunTabMaker<FtsPsTab>());
}

} // namespace tq::modules::customs
