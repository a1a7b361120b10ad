// The territorial office's text notice on the bank's deal-passport archive: read into a working
// group, shown in "Просмотр записи" and, on the operator's request (or at once), recorded in the
// currency-control database through its link (request 6).
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {
class cEXD;
}

namespace tq::modules::customs {

// One file of the notice's archive.
struct tqPsUvFile {
    cstring<65> SZFN;
};
TQ_RECORD(tqPsUvFile, TQ_FIELD(SZFN))

// The notice (gPS_Uv).
struct GPS_UV {
    cstring<7> SZTU;
    cstring<65> SZTU_NAME;
    cstring<12> SZDATEARJ, SZTIMEARJ;
    cstring<12> SZBANKREGN;
    cstring<65> SZFNARJ;
    cstring<23> SZSIZEARJ;
    cstring<22> SZCOUNTARJ;
    Queue<tqPsUvFile> PQPS_UV_LIST;
    cstring<32> SZRESULT;
    cstring<256> SZERROR;
    cstring<12> SZDATEUV, SZTIMEUV;
    cstring<256> SZOPER;
    cstring<32> SZPHONE;
    int32_t LDATEARJ = 0, LTIMEARJ = 0, LDATEUV = 0, LTIMEUV = 0;
    int32_t LSIZEARJ = 0;
    int32_t LRESULT = 0;
    int32_t NREC = 0;
};

// The currency-control database's deal-passport number of a file name: characters 3 to 24,
// trailing blanks removed, every "_" made "/".
std::string mPS_NumberOfFile(std::string_view fileName);
// The bank's number as the database keeps it: "RRRR/FFFF" (each part four digits).
std::string mPS_RegnForTbsvk(std::string_view regn);

// Reads the notice text into g (emptied first). A file line that does not begin with "PS", or
// one missing, ends the file list with a message. 0.
int mView_PS_Uv_Read(std::string_view text, GPS_UV& g);
// Records the notice in the currency-control database (request 6 over the link); an empty file
// list is refused with a message. 1 when the request was made, 0 otherwise.
int mView_PS_Uv_Export(cEXD& exd, const GPS_UV& g);
// The notice view (cEXD.mView_PS_Uv): flag 0 records at once; flag 1 shows the window with its
// "TBSVK" button and records when the operator chose it. 0.
int mView_PS_Uv(cEXD& exd, std::string_view text, int flag, void* parent = nullptr);

} // namespace tq::modules::customs
