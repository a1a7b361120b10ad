/*
 * Shows the hits of a payment check in one of two layouts, chosen by base_. The hits stay in the
 * caller's queue, while the list shows rows_, a display copy that fill() makes in the same order.
 * A position in the list therefore also finds the hit, which carries the payment's key. In the
 * AntiDrop layout a hit can be excluded, which runs the check again and rebuilds the copy.
 */
#include "ufebs/workplace/ui/party_hits_window.h"

#include "platform/ui/popup.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/workplace/antidrop.h"

namespace tq {

PartyHitsWindow::PartyHitsWindow(cUFEBC& u, Base base, Queue<tqPartyHit>& hits, QWidget* parent)
    : kit::Window(base == Base::AntiDrop ? "AntiDrop проверка платежей пор базе"
                                         : "193-Т (PNU) проверка платежей пор базе",
                  parent),
      u_(u), base_(base), hits_(hits) {
    moveOnWithEnter();
    text(base == Base::AntiDrop ? "Найденные записи в AntiDrop" : "Найденные записи в PNU");
    endRows();
    fill();
    list_ = &list(rows_);
    list_->column("SZSTR", "Что найдено", "", 96);
    // The columns differ by base: PNU adds the group, the ОГРН and the name in its list, AntiDrop
    // the БИК and the sheet.
    if (base == Base::PNU)
        list_->column("SZGROUP", "Группа", "", 36);
    list_->column("SZINN", "ИНН", "", 64);
    if (base == Base::PNU)
        list_->column("SZOGRN", "ОГРН", "", 50).column("SZNAMEPNU", "Наименование в PNU", "", 100);
    list_->column("SZNAMEPP", "Наименование в ПП", "", 100).column("SZACC", "Счет", "", 104);
    if (base == Base::AntiDrop)
        list_->column("SZBIC", "БИК", "", 48).column("SZBANK", "Банк", "", 80);
    else
        list_->column("SZBANK", "Банк", "", 80);
    list_->column("SZFILE", "Файл", "", 80);
    if (base == Base::AntiDrop)
        list_->column("SZSHEET", "Лист", "", 40);
    list_->column("LNREC", "NN", "", 24)
        .column("SZDOCNN", "№ док", "", 30)
        .column("LDOCDATE", "Дата док", "@d06.", 44)
        .column("RSUM", "Сумма", "@n-15.2", 56)
        .column("SZDEST", "Назначение ПП", "", 160);
    list_->onChoose([this](std::size_t pos) {
        // The row shown has no payment key, so the hit at the same position supplies author, date
        // and number.
        if (const tqPartyHit* h = hits_.get(pos))
            u_.mViewEPD_ByRef(h->EDAUTHOR.view(), h->EDDATE, h->EDNO);
    });
    if (base == Base::AntiDrop) {
        list_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list_, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
            if (kit::popup("Добавить в список исключения (пропускать платежи)", this,
                           list_->viewport()->mapToGlobal(p)) == 1)
                excludeSelected();
        });
    }
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(1000, 400);
}

// Rebuilds the copy from nothing, one row for each hit and in the same order. Skipping or sorting
// rows here would make a chosen row open another hit's payment.
void PartyHitsWindow::fill() {
    rows_.free();
    for (std::size_t i = 1; i <= hits_.records(); ++i) {
        const tqPartyHit& h = *hits_.get(i);
        tqPartyHitRow r;
        r.SZSTR = h.SZSTR;
        r.SZGROUP = h.SZGROUP;
        r.SZINN = h.SZINN;
        r.SZOGRN = h.SZOGRN;
        r.SZNAMEPNU = h.SZNAMEPNU;
        r.SZNAMEPP = h.SZNAMEPP;
        r.SZACC = h.SZACC;
        r.SZBIC = h.SZBIC;
        r.SZBANK = h.SZBANK;
        r.SZFILE = h.SZFILE;
        r.SZSHEET = h.SZSHEET;
        r.LNREC = h.LNREC;
        r.SZDOCNN = h.SZDOCNN;
        r.LDOCDATE = h.LDOCDATE;
        r.RSUM.v = h.RSUM;
        r.SZDEST = h.SZDEST;
        rows_.add(r);
    }
}

// Does nothing for the PNU base, without a current hit, or when the key is not newly added; the
// result is then 0 and the list stays as it was.
int PartyHitsWindow::excludeSelected() {
    if (base_ != Base::AntiDrop)
        return 0;
    const tqPartyHit* h = hits_.get(list_->current());
    if (!h || AntiDrop::mAntiDropExcludeAdd(u_, h->SZCODE.view()) != 1)
        return 0;
    // The check refills hits_, so h must not be used after this call. The copy is then rebuilt
    // before the control is refreshed, or the list would go on showing the old hits.
    AntiDrop::mAntiDropCheck(u_, hits_);
    fill();
    list_->refresh();
    return 1;
}

} // namespace tq
