// What the dialog "БГ на отправку" shows and what the operator answers in it.
#pragma once

#include "crypto/cryptoapi/cert_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tq::modules::guarantees {

struct BgSendAsk {
    cstring<255> SZARHPATH;  // "Путь архива:", shown
    cstring<255> SZTARGET;   // "Имя файла БГ:", the operator may change it
    int32_t LSIGN = 0;       // "Создавать УКЭП"
    cstring<31> SZPIN;       // never stored
    Queue<tqCertList> certs; // the certificates of the store "MY"
    std::string serial;      // the stored serial on opening, the highlighted one on "Да"
    // "...": shows the certificate of a serial number.
    std::function<void(const std::string&)> viewCert;
};
TQ_RECORD(BgSendAsk, TQ_FIELD(SZARHPATH), TQ_FIELD(SZTARGET), TQ_FIELD(LSIGN), TQ_FIELD(SZPIN))

} // namespace tq::modules::guarantees
