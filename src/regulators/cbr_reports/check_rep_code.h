// "CheckRepCode": for each form of the journal, the report file it makes and what that file's
// report line and keys say (report code, OKUD, control sum, the line's further fields).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

struct tqRepCode {
    int32_t ID = 0;
    cstring<14> SZNUMFORM;
    cstring<14> SZCODE;
    cstring<14> SZFC;
    cstring<14> SZOKUD;
    cstring<14> SZKS;
    cstring<62> SZNAME;
    int32_t LDATE = 0;
    cstring<256> SZFN;
    cstring<256> SZMASK;
    cstring<256> SZFILE;
    cstring<64> SZFIELD_01, SZFIELD_02, SZFIELD_03, SZFIELD_04, SZFIELD_05;
};
TQ_RECORD(tqRepCode, TQ_FIELD(ID), TQ_FIELD(SZNUMFORM), TQ_FIELD(SZCODE), TQ_FIELD(SZFC),
          TQ_FIELD(SZOKUD), TQ_FIELD(SZKS), TQ_FIELD(SZNAME), TQ_FIELD(LDATE), TQ_FIELD(SZFN),
          TQ_FIELD(SZMASK), TQ_FIELD(SZFILE), TQ_FIELD(SZFIELD_01), TQ_FIELD(SZFIELD_02),
          TQ_FIELD(SZFIELD_03), TQ_FIELD(SZFIELD_04), TQ_FIELD(SZFIELD_05))

class cCheckRepCode {
public:
    explicit cCheckRepCode(cEXD& exd) : exd_(exd) {}

    // "Загрузить": one entry per form of the journal, its file name the template expanded for
    // the form's reporting date, and what the file says. The number of entries.
    int mRefresh();
    // What a report file says, into the entry (nothing when it cannot be read).
    static void mReadReport(tqRepCode& e, std::string_view text);
    // "Скопировать все файлы для тест": every entry's file into the folder (made when missing).
    // The number of files copied.
    int mCopyAll(std::string_view folder = "d:\\repCB\\");

    Queue<tqRepCode> Q;

private:
    cEXD& exd_;
};

} // namespace tq::modules::cbr_reports
