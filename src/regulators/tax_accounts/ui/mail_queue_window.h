// "EMail Data": the mail queue of a day ("Дата создания"; 0 shows every mail). Mails are made
// only by the composers: here they are looked at and deleted.
#pragma once

#include "regulators/tax_accounts/exd_email.h"
#include "regulators/tax_accounts/ui/mail_browse_window.h"

namespace tq::modules::tax_accounts {

// A row of the queue window: the mail's fields, its body and attachment as far as a cell
// shows them.
struct tqEMailRow {
    int32_t ID = 0;
    cstring<31> SZKEY;
    cstring<64> SZDESC;
    int32_t ID_EMAILLIST = 0;
    int32_t LSTATUS = 0;
    int32_t LDATECREATE = 0, LTIMECREATE = 0;
    int32_t LDATELAST = 0, LTIMELAST = 0;
    cstring<255> SZTO;
    cstring<255> SZCOPYTO;
    cstring<255> SZSUBJECT;
    cstring<256> SZBODY;
    cstring<256> SZATTACH;
    cstring<255> SZRESULT;
};
TQ_RECORD(tqEMailRow, TQ_FIELD(ID), TQ_FIELD(SZKEY), TQ_FIELD(SZDESC), TQ_FIELD(ID_EMAILLIST),
          TQ_FIELD(LSTATUS), TQ_FIELD(LDATECREATE), TQ_FIELD(LTIMECREATE), TQ_FIELD(LDATELAST),
          TQ_FIELD(LTIMELAST), TQ_FIELD(SZTO), TQ_FIELD(SZCOPYTO), TQ_FIELD(SZSUBJECT),
          TQ_FIELD(SZBODY), TQ_FIELD(SZATTACH), TQ_FIELD(SZRESULT))

// The day the window shows.
struct tqEMailDay {
    int32_t LDATE = 0;
};
TQ_RECORD(tqEMailDay, TQ_FIELD(LDATE))

class MailQueueWindow : public MailBrowseWindow {
    Q_OBJECT
public:
    // `today` is the day it starts at.
    MailQueueWindow(cEXD_eMail& mail, int32_t today, QWidget* parent = nullptr);
    const Queue<tqEMailRow>& mails() const { return q_; }
    kit::Entry& dayEntry() const { return *day_; }

protected:
    std::size_t entries() const override { return q_.records(); }
    int32_t idAt(std::size_t pos) const override;
    void fill() override;
    bool edit(int32_t id, Mode mode, bool clear) override;

private:
    cEXD_eMail& mail_;
    Queue<tqEMailRow> q_;
    std::vector<tqEMail> mails_;
    tqEMailDay dayRec_;
    kit::Entry* day_ = nullptr;
};

} // namespace tq::modules::tax_accounts
