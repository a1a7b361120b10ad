// ExdVbkSend: the bank-control send window "Дата отчета" without its widgets. The two
// bank-control forms ("DIVBK" and "ZIVBK") are not run step by step: the operator picks one
// ready ARJ file of the report date and cEXD::mVBK_SendFile signs, encrypts, wraps and writes
// it and journals it as sent. Every step goes to the trace list, which is appended to the run
// log when the window closes.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/journal_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>

namespace tq {

class cEXD;

// One file of the list; each style field is the list style of the column before it.
struct tqSelectFromList {
    cstring<255> SZFN;
    int32_t LSTYLE01 = 0;
    int32_t LFILEDATE = 0;
    int32_t LSTYLE02 = 0;
    int32_t LFILETIME = 0;
    int32_t LSTYLE03 = 0;
    int32_t LFILESIZE = 0;
    int32_t LSTYLE04 = 0;
    cstring<31> SZOKUD;
    int32_t LSTYLE05 = 0;
    cstring<13> SZDTMO;
    int32_t LSTYLE06 = 0;
    cstring<31> SZDTMF;
    int32_t LSTYLE07 = 0;
    cstring<13> SZRNKO;
    int32_t LSTYLE08 = 0;
    int32_t LCTRLSUM = 0;
    int32_t LSTYLE09 = 0;
    cstring<255> SZFULLFN;
    int32_t LSTYLE10 = 0;
    cstring<255> SZPATHOUT;
};
TQ_RECORD(tqSelectFromList, TQ_FIELD(SZFN), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LFILEDATE).asKind(Kind::Date).picture("@d6"), TQ_FIELD(LSTYLE02),
          TQ_FIELD(LFILETIME).asKind(Kind::Time).picture("@t4"), TQ_FIELD(LSTYLE03),
          TQ_FIELD(LFILESIZE), TQ_FIELD(LSTYLE04), TQ_FIELD(SZOKUD), TQ_FIELD(LSTYLE05),
          TQ_FIELD(SZDTMO), TQ_FIELD(LSTYLE06), TQ_FIELD(SZDTMF), TQ_FIELD(LSTYLE07),
          TQ_FIELD(SZRNKO), TQ_FIELD(LSTYLE08), TQ_FIELD(LCTRLSUM), TQ_FIELD(LSTYLE09),
          TQ_FIELD(SZFULLFN), TQ_FIELD(LSTYLE10), TQ_FIELD(SZPATHOUT))

class ExdVbkSend {
public:
    ExdVbkSend(cEXD& exd, int32_t formId);

    // Opens the journal, reads the form and its steps and sets today's report date; false
    // when the exchange object or the form cannot be read (nothing to show).
    bool open();
    // Lists the folder again for the report date.
    void refresh();
    // A new report date, then refresh.
    void setDate(int32_t date);
    // "Дальше" on a list position (1-based; 0 none): the send's result, -1 when nothing was
    // selected ("Файл не выбран" shown).
    int send(std::size_t pos);
    // The trace into the run log (the window closes).
    void close();

    int32_t formId() const { return formId_; }
    const ZN_EXDList& form() const { return form_; }
    int32_t date() const { return date_; }
    std::string weekday() const;
    const std::string& folder() const { return folder_; }
    const std::string& mask() const { return mask_; }
    const std::string& outTemplate() const { return outTemplate_; }
    Queue<tqSelectFromList>& files() { return files_; }
    Queue<tqRunMsg>& trace() { return trace_; }

private:
    cEXD& exd_;
    int32_t formId_;
    ZN_EXDList form_;
    int32_t date_ = 0;
    std::string folder_, mask_, outTemplate_;
    Queue<tqSelectFromList> files_;
    Queue<tqRunMsg> trace_;
    bool closed_ = false;
};

} // namespace tq
