// The tax offices: the tax service's classifier of tax offices (SOUN, a DBF file the bank keeps)
// read once into a list sorted by code, the lookup of one office, and two small services of the
// tax windows (a compact date and time, the bank's digits masked in shown texts).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace tq::modules::tax_accounts {

// A classifier record, the fields the list keeps and those that choose them.
struct tqSOUN {
    cstring<5> KOD;
    cstring<3> VID;
    cstring<121> NAIMK;
    cstring<251> NAIM;
    cstring<6> SPRO_U;
    cstring<6> SPRO_F;
    cstring<11> INN;
    cstring<10> KPP;
    cstring<129> ADRES;
    cstring<65> TEL;
    cstring<65> EMAIL;
    cstring<11> DATAK;
    cstring<251> COMENT;
};
TQ_RECORD(tqSOUN, TQ_FIELD(KOD), TQ_FIELD(VID), TQ_FIELD(NAIMK), TQ_FIELD(NAIM),
          TQ_FIELD(SPRO_U), TQ_FIELD(SPRO_F), TQ_FIELD(INN), TQ_FIELD(KPP), TQ_FIELD(ADRES),
          TQ_FIELD(TEL), TQ_FIELD(EMAIL), TQ_FIELD(DATAK), TQ_FIELD(COMENT))

// An office of the list.
struct tqNO {
    cstring<5> KOD;
    cstring<3> VID;
    cstring<121> NAIMK;
    cstring<251> NAIM;
    cstring<11> INN;
    cstring<10> KPP;
    cstring<129> ADRES;
    cstring<65> TEL;
    cstring<65> EMAIL;
    cstring<251> COMENT;
};
TQ_RECORD(tqNO, TQ_FIELD(KOD), TQ_FIELD(VID), TQ_FIELD(NAIMK), TQ_FIELD(NAIM), TQ_FIELD(INN),
          TQ_FIELD(KPP), TQ_FIELD(ADRES), TQ_FIELD(TEL), TQ_FIELD(EMAIL), TQ_FIELD(COMENT))

class cTaxOffices {
public:
    // The classifier's program path.
    static constexpr const char* kFile = "Spr\\SOUN_DBF\\SOUN1.dbf";
    // The page the tax service publishes the classifier on.
    static constexpr const char* kPage = "https://www.nalog.gov.ru/opendata/7707329152-soun/";

    // 0, or -1 when the classifier is missing (told once a program run); `file` empty: kFile.
    int mLoadTaxOffices(int reload, std::string_view file = {});
    // The office of a code: 0 found, -1 not in the list, -2 an empty code.
    int find(std::string_view code, tqNO& out, std::string_view file = {});
    const Queue<tqNO>& list() const { return QNO; }

    // yyyymmdd (time 0) or yyyymmddhhmmss; other lengths leave both unchanged. 0.
    static int mStr2DateTime(std::string_view text, int32_t& date, int32_t& time);
    // The bank's seven BIC digits in the text replaced by a dummy value. 0.
    static int mMaskBankDigits(std::string& text, std::string_view bankDigits);

    Queue<tqNO> QNO;

private:
    std::mutex m_;
    bool toldMissing_ = false;
};

} // namespace tq::modules::tax_accounts
