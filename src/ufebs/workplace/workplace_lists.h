// WorkplaceLists: what the operator workplace keeps beside one UFEBS day object: the AntiDrop
// fraud base with its two indexes and exclusions, the PNU list, the day's participant lists
// (BESP participants, payee-bank restrictions, participant records) and the message numbers
// handed out but not yet registered. Reached through workplaceLists(u); the object's owner
// lock guards it as it guards the object's other lists.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tq {

class cUFEBC;

// PQANTIDROP: one record per accepted workbook row.
struct tqAntiDrop {
    int32_t ID = 0;
    int32_t LDATE = 0;
    cstring<31> SZACC;
    cstring<31> SZBIC;
    cstring<161> SZBANK;
    cstring<161> SZBENE;
    cstring<31> SZINN;
    cstring<255> SZDEST;
    cstring<255> SZPASSPORT;
    cstring<21> SZBIRTHDAY;
    cstring<21> SZOWNER;
    cstring<255> SZFILE;
    cstring<64> SZSHEET;
    int32_t LTYPE = 0;
};
TQ_RECORD(tqAntiDrop, TQ_FIELD(ID).name("ID"), TQ_FIELD(LDATE).name("Дата").picture("@d05."),
          TQ_FIELD(SZACC).name("Счет"), TQ_FIELD(SZBIC).name("БИК"), TQ_FIELD(SZBANK).name("Банк"),
          TQ_FIELD(SZBENE).name("Получатель"), TQ_FIELD(SZINN).name("ИНН"),
          TQ_FIELD(SZDEST).name("Назначение"), TQ_FIELD(SZPASSPORT).name("паспорт"),
          TQ_FIELD(SZBIRTHDAY).name("День Р"), TQ_FIELD(SZOWNER).name("Владелец"),
          TQ_FIELD(SZFILE).name("Файл"), TQ_FIELD(SZSHEET).name("Лист"), TQ_FIELD(LTYPE))

// PQANTIDROPFILES: the workbooks the base was loaded from, as they were then.
struct tqAntiDropFile {
    cstring<255> SZFILE;
    int32_t LDATE = 0;
    int32_t LTIME = 0;
    int64_t LSIZE = 0;
};

// QERRANTI and the PNU hit list: one row per hit of a day's payment.
struct tqPartyHit {
    cstring<31> SZSTR; // "Плательщик.Счет", "Получатель.ИНН", "Плательщик" ...
    cstring<4> SZGROUP;
    cstring<31> SZINN;
    cstring<31> SZOGRN;
    cstring<255> SZNAMEPNU;
    cstring<255> SZNAMEPP;
    cstring<31> SZACC;
    cstring<31> SZBIC;
    cstring<255> SZBANK;
    cstring<255> SZFILE;
    cstring<31> SZSHEET;
    int32_t LNREC = 0;
    cstring<31> SZDOCNN;
    int32_t LDOCDATE = 0;
    int64_t RSUM = 0; // kopecks
    cstring<255> SZDEST;
    cstring<31> EDAUTHOR;
    int32_t EDDATE = 0;
    int32_t EDNO = 0;
    cstring<64> SZCODE; // the exclusion key of the hit
};
TQ_RECORD(tqPartyHit, TQ_FIELD(SZSTR).name("Что найдено"), TQ_FIELD(SZGROUP).name("Группа"),
          TQ_FIELD(SZINN).name("ИНН"), TQ_FIELD(SZOGRN).name("ОГРН"),
          TQ_FIELD(SZNAMEPNU).name("Наименование в PNU"),
          TQ_FIELD(SZNAMEPP).name("Наименование в ПП"), TQ_FIELD(SZACC).name("Счет"),
          TQ_FIELD(SZBIC).name("БИК"), TQ_FIELD(SZBANK).name("Банк"), TQ_FIELD(SZFILE).name("Файл"),
          TQ_FIELD(SZSHEET).name("Лист"), TQ_FIELD(LNREC).name("NN"),
          TQ_FIELD(SZDOCNN).name("№ док"), TQ_FIELD(LDOCDATE).name("Дата док").picture("@d06."),
          TQ_FIELD(RSUM).name("Сумма"), TQ_FIELD(SZDEST).name("Назначение ПП"), TQ_FIELD(EDAUTHOR),
          TQ_FIELD(EDDATE), TQ_FIELD(EDNO), TQ_FIELD(SZCODE))

// PQPNU: one row per entity of a PNU workbook; kept in INN order.
struct tqPNU {
    int32_t NN = 0;
    cstring<255> SZNAME;
    cstring<31> SZOGRN;
    cstring<31> SZINN;
    cstring<31> DDATEREG;
    int32_t LGROUP = 0;
    cstring<255> SZFULLNAME;
};
TQ_RECORD(tqPNU, TQ_FIELD(NN).name("NN"), TQ_FIELD(SZNAME).name("Наименование резидента"),
          TQ_FIELD(SZOGRN).name("ОГРН"), TQ_FIELD(SZINN).name("ИНН"),
          TQ_FIELD(DDATEREG).name("Дата рег."), TQ_FIELD(LGROUP).name("Гр"),
          TQ_FIELD(SZFULLNAME).name("Файл"))

// PQLISTBESP: the BESP participants of the day's directories.
struct tqListBESP {
    cstring<12> SZBIC;
    cstring<255> SZBANKNAME;
    cstring<6> IDMEMBERTYPE;
    cstring<255> SZMEMBERTYPE;
    cstring<4> STOPPAGEMODE;
    cstring<64> SZSTOPPAGEMODE;
    int32_t STOPPAGEDATE = 0;
    int32_t STOPPAGEENDDATE = 0;
    cstring<5> STOPPAGEREASON;
    cstring<64> SZSTOPPAGEREASON;
    cstring<301> REASONADDTEXT;
};
TQ_RECORD(tqListBESP, TQ_FIELD(SZBIC).name("БИК"), TQ_FIELD(SZBANKNAME).name("Банк"),
          TQ_FIELD(IDMEMBERTYPE).name("Код"), TQ_FIELD(SZMEMBERTYPE).name("Описание"),
          TQ_FIELD(STOPPAGEMODE).name("Код"), TQ_FIELD(SZSTOPPAGEMODE).name("Описание"),
          TQ_FIELD(STOPPAGEDATE).name("ограничения").picture("@d06."),
          TQ_FIELD(STOPPAGEENDDATE).name("снятия").picture("@d06."),
          TQ_FIELD(STOPPAGEREASON).name("Код"), TQ_FIELD(SZSTOPPAGEREASON).name("Описание"),
          TQ_FIELD(REASONADDTEXT).name("Пояснения"))

// PQCUSTOMERINFO: a participant of an office of the day's ED374 directories, with the BICs,
// accounts and balance accounts listed for it; GMSG is the directory's key.
struct tqListBIC {
    cstring<11> BIC;
    int32_t ID_PARENT = 0;
    int32_t ID_FILE = 0;
    gEDRef GMSG;
};
struct tqListAcc {
    cstring<26> ACC;
    int32_t ID_PARENT = 0;
    int32_t ID_FILE = 0;
    gEDRef GMSG;
};
struct tqListAccBrf {
    cstring<9> ACCBRF;
    int32_t ID_PARENT = 0;
    int32_t ID_FILE = 0;
    gEDRef GMSG;
};
struct gAdditionalConditions {
    cstring<2> URGENTPAYMENTS;
    cstring<64> SZURGENTPAYMENTS;
    cstring<2> CROSSPAYMENTS;
    cstring<64> SZCROSSPAYMENTS;
    cstring<2> SUSPENDEDMODE;
    cstring<64> SZSUSPENDEDMODE;
    cstring<2> SWIFTMODE;
    cstring<64> SZSWIFTMODE;
    cstring<2> LIMITEDMODE;
    cstring<64> SZLIMITEDMODE;
    cstring<3> LIQUIDITYBFOD;
    cstring<31> SZLIQUIDITYBFOD;
    cstring<3> LIQUIDITYINOD;
    cstring<31> SZLIQUIDITYINOD;
};
struct tqCustomerInfo {
    cstring<11> OURBIC;
    cstring<31> OCBIC;
    cstring<11> BIC;
    cstring<11> UIS;
    cstring<11> PARENTBIC;
    cstring<2> MEMBERTYPE;
    cstring<64> SZMEMBERTYPE;
    cstring<2> REGISTRATIONMODE;
    cstring<64> SZREGISTRATIONMODE;
    int32_t REGISTRATIONDATE = 0;
    int32_t EXCEPTIONDATE = 0;
    cstring<2> STOPPAGEMODE;
    cstring<64> SZSTOPPAGEMODE;
    int32_t STOPPAGEDATE = 0;
    int32_t STOPPAGEENDDATE = 0;
    cstring<3> STOPPAGEREASON;
    cstring<64> SZSTOPPAGEREASON;
    cstring<301> REASONADDTEXT;
    cstring<2> EXECPAYEEPAYTS;
    cstring<64> SZEXECPAYEEPAYTS;
    cstring<2> DISPATCHPAYEEPAYTS;
    cstring<64> SZDISPATCHPAYEEPAYTS;
    cstring<2> FOREIGNPAYTSSYSTEMMODE;
    cstring<64> SZFOREIGNPAYTSSYSTEMMODE;
    cstring<161> NAME;
    gAdditionalConditions GADDITIONALCONDITIONS;
    int32_t ID_PARENT = 0;
    int32_t ID = 0;
    int32_t ID_FILE = 0;
    gEDRef GMSG;
    std::vector<tqListBIC> BICS;
    std::vector<tqListAcc> ACCS;
    std::vector<tqListAccBrf> ACCBRFS;
};

struct WorkplaceLists {
    // AntiDrop (fraud base).
    Queue<tqAntiDrop> PQANTIDROP;
    std::map<std::pair<std::string, std::string>, int32_t> PQANTIDROP_I1; // (BIC, account) -> ID
    std::map<std::string, int32_t> PQANTIDROP_I2;                         // INN -> ID
    Queue<tqAntiDropFile> PQANTIDROPFILES;
    std::set<std::string> PQANTIDROP_EXCLUDE;
    // PNU.
    Queue<tqPNU> PQPNU;
    // The day's participants.
    Queue<tqListBESP> PQLISTBESP;
    Queue<tqCustomerInfo> PQCUSTOMERINFO;
    // Numbers handed out for (author, date) and not registered yet, ascending.
    std::string RESERVEDKEY;
    int32_t RESERVEDDATE = 0;
    std::set<int32_t> RESERVED;
    // Per range (keyed by its upper bound): every number above the hint up to the bound is
    // known to be taken, so the next search starts at the hint.
    std::map<int32_t, int32_t> FREEHINT;
    // The fraud base was brought up to date at least once for this object.
    bool ANTIDROPLOADED = false;
    // What the production contour had when the test contour was switched on (transport kind,
    // encryption kind, key profile); restored when it is switched off.
    struct {
        bool KEPT = false;
        std::string SZTRS_APP, SZCBR_APP;
        int32_t ID_CERT = 0;
    } PROMCONTOUR;
};

// The workplace lists of an object, made on first use.
WorkplaceLists& workplaceLists(cUFEBC& u);

} // namespace tq
