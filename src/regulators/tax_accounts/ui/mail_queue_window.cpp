/*
 * Shows the mail queue as a table and opens one mail at a time to view or delete it. fill() stores
 * the day entry into dayRec_, loads the mails of that day and turns them into the rows of q_, on
 * which the list is built. idAt() gives the mail ID at a list position, and edit() opens the
 * record window by such an ID.
 */
#include "regulators/tax_accounts/ui/mail_queue_window.h"

#include "regulators/tax_accounts/ui/mail_record_window.h"

namespace tq::modules::tax_accounts {

MailQueueWindow::MailQueueWindow(cEXD_eMail& mail, int32_t today, QWidget* parent)
    : MailBrowseWindow("EMail Data", parent), mail_(mail) {
    setObjectName(u"MailQueueWindow"_qs);
    // Set first: the entry is made on this field, and fill() takes the day from it.
    dayRec_.LDATE = today;
    day_ = entry("Дата создания", kit::field(dayRec_, "LDATE"), "@d06.b", 50);
    day_->setObjectName(u"Day"_qs);
    fill();
    kit::ListView& l = Form::list(q_)
                           .column("ID", "ID", "@n7", 24)
                           .column("SZKEY", "Ключ", "@s30", 70)
                           .column("SZDESC", "Описание", "@s63", 80)
                           .column("ID_EMAILLIST", "IDList", "@n5", 20)
                           .column("LSTATUS", "St", "@n2", 12)
                           .column("LDATECREATE", "Создано|Дата", "@d05.", 36)
                           .column("LTIMECREATE", "Создано|Время", "@t4.", 32)
                           .column("LDATELAST", "Отправлено|Дата", "@d05.b", 36)
                           .column("LTIMELAST", "Отправлено|Время", "@t4.b", 32)
                           .column("SZTO", "Кому", "@s254", 80)
                           .column("SZCOPYTO", "Копия", "@s254", 40)
                           .column("SZSUBJECT", "Тема", "@s254", 120)
                           .column("SZBODY", "Тело", "@s255", 120)
                           .column("SZATTACH", "Вложение", "@s255", 40)
                           .column("SZRESULT", "Итог", "@s254", 50);
    l.setObjectName(u"Mails"_qs);
    bindList(l);
    setButtons();
    resize(1000, 420);
}

int32_t MailQueueWindow::idAt(std::size_t pos) const {
    // A position without a row gives 0.
    const tqEMailRow* r = q_.get(pos);
    return r ? r->ID : 0;
}

void MailQueueWindow::fill() {
    // The entry may hold a day typed since the last load; without storing it first, the old day
    // would be loaded again.
    if (day_)
        (void)day_->store();
    mail_.mLoad_eMailData(mails_, dayRec_.LDATE);
    q_.free();
    for (const tqEMail& m : mails_) {
        tqEMailRow r;
        r.ID = m.D.ID;
        r.SZKEY = m.D.SZKEY.view();
        r.SZDESC = m.D.SZDESC.view();
        r.ID_EMAILLIST = m.D.ID_EMAILLIST;
        r.LSTATUS = m.D.LSTATUS;
        r.LDATECREATE = m.D.LDATECREATE;
        r.LTIMECREATE = m.D.LTIMECREATE;
        r.LDATELAST = m.D.LDATELAST;
        r.LTIMELAST = m.D.LTIMELAST;
        r.SZTO = m.D.SZTO.view();
        r.SZCOPYTO = m.D.SZCOPYTO.view();
        r.SZSUBJECT = m.D.SZSUBJECT.view();
        // The row takes at most 255 characters: a body of 1000 gives its first 255, and the record
        // window shows the whole text.
        r.SZBODY = std::string_view(m.SZBODY).substr(0, 255);
        r.SZATTACH = std::string_view(m.SZATTACH).substr(0, 255);
        r.SZRESULT = m.D.SZRESULT.view();
        q_.add(r);
    }
}

bool MailQueueWindow::edit(int32_t id, Mode mode, bool) {
    // Mails are made only by the composers: adding does nothing here, and a mail is only shown.
    if (mode == Add)
        return false;
    // Modes other than Delete open as View, so true comes back only after a deletion.
    return mEdit_eMailData(mail_, id, mode == Delete ? Delete : View, this) == 1;
}

} // namespace tq::modules::tax_accounts
