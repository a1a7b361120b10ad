// Records of the exchange main window's own lists: the form tree, the receipts grouped by
// printer, the forms found by a search, the print buffer, the device mappings, the scanned
// folders, the group files and the Pension Fund export. The archive and receipt lists have
// their layouts in exd_receipt_queues.h.
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

#include <cstdint>

namespace tq {

// One row of the form tree: root, group, period, form and companion rows. LTREE is the depth
// the tree view shows (LLEVEL + 1).
struct tqFormTreeRow {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<13> SZNUMFORM;
    int32_t LSTYLE02 = 0;
    cstring<13> SZCODE;
    int32_t LSTYLE03 = 0;
    cstring<31> SZTYPE;
    int32_t LSTYLE04 = 0;
    cstring<31> SZTRN;
    int32_t LSTYLE05 = 0;
    int32_t LDATEXML = 0;
    int32_t LSTYLE10 = 0;
    cstring<255> SZFN;
    int32_t LSTYLE06 = 0;
    cstring<81> SZPERSON;
    int32_t LSTYLE07 = 0;
    cstring<81> SZDESCR;
    int32_t LSTYLE08 = 0;
    cstring<81> SZCONTACTS;
    int32_t LSTYLE09 = 0;
    int32_t LTYPE = 0;
    int32_t LSTATUS = 0;
    int32_t LPERIOD = 0;
    int32_t PTR = 0;
    int32_t ID = 0;
    int32_t LSORT1 = 0;
    int32_t LSORT2 = 0;
    cstring<12> LSORT3;
    cstring<255> SZKEY;
    int32_t LTREE = 1;
};
TQ_RECORD(tqFormTreeRow, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(SZNUMFORM), TQ_FIELD(LSTYLE02), TQ_FIELD(SZCODE), TQ_FIELD(LSTYLE03),
          TQ_FIELD(SZTYPE), TQ_FIELD(LSTYLE04), TQ_FIELD(SZTRN), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LDATEXML).picture("@d6b"), TQ_FIELD(LSTYLE10), TQ_FIELD(SZFN),
          TQ_FIELD(LSTYLE06), TQ_FIELD(SZPERSON), TQ_FIELD(LSTYLE07), TQ_FIELD(SZDESCR),
          TQ_FIELD(LSTYLE08), TQ_FIELD(SZCONTACTS), TQ_FIELD(LSTYLE09), TQ_FIELD(LTYPE),
          TQ_FIELD(LSTATUS), TQ_FIELD(LPERIOD), TQ_FIELD(PTR), TQ_FIELD(ID), TQ_FIELD(LSORT1),
          TQ_FIELD(LSORT2), TQ_FIELD(LSORT3), TQ_FIELD(SZKEY), TQ_FIELD(LTREE))

// The ordering list of the form tree: one row per form that is not a companion.
struct tqFormSort {
    cstring<31> SZSTR;
    int32_t PTR = 0;
    int32_t PTR1 = 0;
    int32_t PTR2 = 0;
};
TQ_RECORD(tqFormSort, TQ_FIELD(SZSTR), TQ_FIELD(PTR), TQ_FIELD(PTR1), TQ_FIELD(PTR2))

// One row of the receipts grouped by printer. LTREE is the depth the tree view shows.
struct tqPrinterRow {
    cstring<128> SZSTR;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0;
    cstring<255> SZSTATUS;
    int32_t LSTYLE02 = 0;
    cstring<31> SZOKUD;
    int32_t LSTYLE03 = 0;
    cstring<9> SZDTMO;
    int32_t LSTYLE04 = 0;
    cstring<15> SZDTMR;
    int32_t LSTYLE05 = 0;
    cstring<1024> SZRESULTAT1;
    int32_t LSTYLE06 = 0;
    cstring<15> SZDTMG;
    int32_t LSTYLE07 = 0;
    cstring<1024> SZRESULTAT2;
    int32_t LSTYLE08 = 0;
    int32_t ID_SENT = 0;
    int32_t PTR = 0;
    cstring<128> SZPRINTER;
    int32_t LTYPE = 0;
    int32_t FNOPRINT = 0;
};
TQ_RECORD(tqPrinterRow, TQ_FIELD(SZSTR), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01), TQ_FIELD(SZSTATUS),
          TQ_FIELD(LSTYLE02), TQ_FIELD(SZOKUD), TQ_FIELD(LSTYLE03), TQ_FIELD(SZDTMO),
          TQ_FIELD(LSTYLE04), TQ_FIELD(SZDTMR), TQ_FIELD(LSTYLE05), TQ_FIELD(SZRESULTAT1),
          TQ_FIELD(LSTYLE06), TQ_FIELD(SZDTMG), TQ_FIELD(LSTYLE07), TQ_FIELD(SZRESULTAT2),
          TQ_FIELD(LSTYLE08), TQ_FIELD(ID_SENT), TQ_FIELD(PTR), TQ_FIELD(SZPRINTER),
          TQ_FIELD(LTYPE), TQ_FIELD(FNOPRINT))

// A form found by the search box.
struct tqFoundForm {
    cstring<61> SZNAME;
    cstring<13> SZNUMFORM;
    int32_t ID = 0;
};
TQ_RECORD(tqFoundForm, TQ_FIELD(SZNAME), TQ_FIELD(SZNUMFORM), TQ_FIELD(ID))

// One text of the print buffer.
struct tqPrintBuff {
    cstring<8025> STR;
};
TQ_RECORD(tqPrintBuff, TQ_FIELD(STR))

// A device mapping of the tab "Mapping".
struct tqMapping {
    cstring<31> DeviceName;
    cstring<31> SZTYPE;
    cstring<255> TargetPath;
};
TQ_RECORD(tqMapping, TQ_FIELD(DeviceName), TQ_FIELD(SZTYPE), TQ_FIELD(TargetPath))

// A folder scanned by the REX400 rescan.
struct tqScannedFolder {
    cstring<31> SZNAME;
    cstring<255> SZPATH;
    int32_t LCOUNT = 0;
    cstring<1024> SZFILES;
};
TQ_RECORD(tqScannedFolder, TQ_FIELD(SZNAME), TQ_FIELD(SZPATH), TQ_FIELD(LCOUNT), TQ_FIELD(SZFILES))

// A row of the group files window.
struct tqGFRow {
    int32_t ID = 0;
    int32_t LTYPE = 0;
    cstring<64> SZTYPE;
    int32_t LYEAR = 0;
    int32_t LMONTH = 0;
    cstring<65> SZFN;
    int32_t LCOUNT = 0;
    cstring<256> SZDUMMY;
};
TQ_RECORD(tqGFRow, TQ_FIELD(ID), TQ_FIELD(LTYPE), TQ_FIELD(SZTYPE), TQ_FIELD(LYEAR),
          TQ_FIELD(LMONTH), TQ_FIELD(SZFN), TQ_FIELD(LCOUNT), TQ_FIELD(SZDUMMY))

// One Pension Fund account receipt as it goes to the workbook "ListKVT.xls".
struct tqPfExportRow {
    cstring<21> SZACC;
    cstring<255> SZNAME;
    cstring<31> SZOPER;
    cstring<15> SZINN;
    cstring<15> SZKPP;
    cstring<255> SZDESCR; // the errors
};
TQ_RECORD(tqPfExportRow, TQ_FIELD(SZACC).name("Счет"), TQ_FIELD(SZNAME).name("Название"),
          TQ_FIELD(SZOPER).name("Операция"), TQ_FIELD(SZINN).name("ИНН"),
          TQ_FIELD(SZKPP).name("КПП"), TQ_FIELD(SZDESCR).name("Ошибки"))

} // namespace tq
