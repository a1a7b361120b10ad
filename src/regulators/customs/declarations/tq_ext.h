/* The currency-control database extension "tq_ext.dll" (loaded as tq_ext.so from the program's
 * own folder): its entry point, its request function and the records the requests carry.
 *
 * Both functions take pointer-sized arguments: a link context and a function address do not fit
 * 32 bits on a 64-bit system. Records are packed without gaps; texts are zero-terminated
 * single-byte fields in code page 1251; whole numbers are 32-bit; dates and times are the
 * program's day numbers (day 4 = 1 January 1801) and clock values (hundredths after midnight
 * plus one). A document list travels as the address of a tq_ext_doc_list. */
#ifndef TQ_EXT_H
#define TQ_EXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The request function: (link context, request number, record address). 1 is success of
 * requests 2, 3 and 4; a negative result of request 1 is a failure. */
typedef int32_t (*tq_ext_request_fn)(intptr_t context, int32_t request, void* record);

/* The entry "tq_ext02". Open: (address of the settings-file path, a text of 255 bytes; address
 * of the request function slot; address of the context slot): the extension fills both slots.
 * Close: (0, the same two addresses): the extension ends the link and clears both. */
typedef int32_t (*tq_ext02_fn)(const char* iniFile, tq_ext_request_fn* request, intptr_t* context);

enum {
    TQ_EXT_CONNECT = 1,
    TQ_EXT_FIND_ARCHIVE = 2,
    TQ_EXT_UPDATE_ARCHIVE = 3,
    TQ_EXT_ADD_ARCHIVE = 4,
    TQ_EXT_BANK = 5,
    TQ_EXT_PS_NOTICE = 6
};

#pragma pack(push, 1)

/* One document of an archive: the key of its database record (left empty by the program), the
 * file name of the document's receipt and the journal's sent record. */
typedef struct tq_ext_doc {
    char SURROGAT[31];
    char SZDT[64];
    int32_t ID_SENT;
} tq_ext_doc;

typedef struct tq_ext_doc_list {
    int32_t count;
    tq_ext_doc* docs;
} tq_ext_doc_list;

/* Request 1: connect. Both texts are passed empty. */
typedef struct tq_ext_connect {
    char SZPATH[255];
    char SZPSWD[64];
} tq_ext_connect;

/* Request 2: find an archive by the bank ("RRRR/FFFF") and its file name. */
typedef struct tq_ext_find {
    char SZREGN[31];
    char SZARJNAME[64];
    tq_ext_doc_list* PQDT;
    /* out */
    char SURROGAT[26]; /* empty when the database has no record of the archive */
    char FILE_ARXIB[51];
    int32_t DATA_ARXIB, TIME_ARXIB, SIZE_ARXIB, KOL_ARXIB;
    char NOM_ARXIB[4];
    int32_t PRIZ_ARXIB;
    int32_t DATA_NAPR;
    int32_t FCHECKDT; /* 0: the archive's documents do not check out */
} tq_ext_find;

/* Request 3: update an archive record. The program sends values, never statement text: each
 * flag set names a column to take its value (dates as day numbers, the time as a clock value);
 * FACCEPT sets priz_arxib to 1 and data_napr to DATA_NAPR. */
typedef struct tq_ext_update {
    char SZSURROGAT[31];
    int32_t FDATA, FTIME, FSIZE, FACCEPT;
    int32_t DATA_ARXIB, TIME_ARXIB, SIZE_ARXIB, DATA_NAPR;
} tq_ext_update;

/* Request 4: add an archive record. */
typedef struct tq_ext_add {
    char SZREGN[31];
    char FILE_ARXIB[51];
    int32_t DATA_ARXIB, TIME_ARXIB, SIZE_ARXIB, KOL_ARXIB;
    int32_t ID_GF;
    char SZFIO[64];
    tq_ext_doc_list* PQDT;
} tq_ext_add;

/* Request 5: the bank ("RRRR/FFFF"). */
typedef struct tq_ext_bank {
    char SZREGN[31];
    int32_t FOK;
} tq_ext_bank;

/* One file of a deal-passport archive: its name and its deal-passport number. */
typedef struct tq_ext_ps_file {
    char SZFNXML[64];
    char SZPS[31];
} tq_ext_ps_file;

typedef struct tq_ext_ps_list {
    int32_t count;
    tq_ext_ps_file* files;
} tq_ext_ps_list;

/* Request 6: the territorial office's notice on the bank's deal-passport archive. SZBANKREGN is
 * "RRRR/FFFF"; LRESULT 1 accepted, 0 not; FTYPE 1 an archive to customs ("PSEI..."), 2 one to
 * the tax service ("PSKR..."), 0 another. */
typedef struct tq_ext_ps_notice {
    char SZTU[6];
    char SZTU_NAME[64];
    char SZBANKREGN[11];
    char SZFNARJ[64];
    char SZRESULT[31];
    char SZERROR[255];
    char SZOPER[255];
    char SZPHONE[31];
    int32_t LDATEARJ, LTIMEARJ, LDATEUV, LTIMEUV, LSIZEARJ, LRESULT, NREC;
    tq_ext_ps_list* PQPS_UV_LIST;
    int32_t FTYPE;
    char SZNOP[6];
} tq_ext_ps_notice;

#pragma pack(pop)

#ifdef __cplusplus
}
#endif

#endif /* TQ_EXT_H */
