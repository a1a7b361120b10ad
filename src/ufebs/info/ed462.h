// The cash order ED462 (the bank's application to hand in or receive cash) and its answers:
// ED463 (the control result of an order), ED464 (the bank's recall of an order) and ED465
// (the status of a recall). Each is one record and one field table; registerUfebsInfoCash()
// puts them into the type registry with their readers, writers (ED462, ED464), day loaders,
// views, lookups by reference, the ED462 creation and the day's cash list.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/core/ufebs_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;
struct Ed462Choices;

struct gED462Request {
    cstring<7> DOCNO;
    int32_t DOCDATE = 0;
    cstring<14> ORGBIC;
    cstring<301> NAMECLIENT;
    cstring<14> BICPBR;
    cstring<301> NAMEPBR;
    cstring<2> OPERATIONTYPE;
    cstring<31> SZOPERATIONTYPE;
    int32_t OPERATIONDATE = 0;
    cstring<31> ACC;
    edsum SUM;
};

struct gCash {
    cstring<4> CASHTYPE;
    cstring<64> SZCASHTYPE;
    edsum NOMINAL;
    edsum SUM;
    cstring<4> VALSPACKTYPE;
    cstring<64> SZVALSPACKTYPE;
};

struct gCashInfo {
    cstring<3> CASHCODE;
    cstring<64> SZCASHCODE;
    edsum CASHSUM;
};

struct gCreatorInfo {
    cstring<255> POSITION;
    cstring<255> FIO;
};

struct gCustomerData {
    cstring<255> CUSTOMERNAME;
};

struct gED462 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    gED462Request GREQUEST;
    std::vector<gCash> PQCASH;
    std::vector<gCashInfo> PQCASHINFO;
    gCustomerData GCUSTOMERDATA;
    cstring<255> ANNOTATION;
    std::vector<gCreatorInfo> PQCREATORINFO;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

struct gED463 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<6> CTRLCODE;
    cstring<255> SZCTRLCODE;
    cstring<12> CTRLTIME;
    cstring<12> ORGBIC;
    cstring<255> SZORGBIC;
    cstring<12> BICPBR;
    cstring<255> SZBICPBR;
    cstring<255> ANNOTATION;
    cstring<1024> ERRORDIAGNOSTIC;
    cstring<255> MSGID;
    cstring<301> NAMECLIENT;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE; // kept whole; the view shows its text
};

struct gED464 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<12> ORGBIC;
    cstring<255> SZORGBIC;
    cstring<12> BICPBR;
    cstring<255> SZBICPBR;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
};

struct gED465 {
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
    cstring<161> SZEDAUTHOR;
    cstring<11> EDRECEIVER;
    cstring<161> SZEDRECEIVER;
    cstring<4> STATUSSTATECODE;
    cstring<64> SZSTATUSSTATECODE;
    cstring<6> CTRLCODE;
    cstring<255> SZCTRLCODE;
    cstring<31> CTRLTIME;
    cstring<12> ORGBIC;
    cstring<255> SZORGBIC;
    cstring<12> BICPBR;
    cstring<255> SZBICPBR;
    cstring<255> ANNOTATION;
    cstring<1024> ERRORDIAGNOSTIC;
    cstring<301> NAMECLIENT;
    gEDRef GINITIALED;
    gEDRef GEDREFID;
    gFilePos GFILEPOS;
    int32_t FSKIP = 0;
    cstring<31> XMLNS;
    gSigValue GSIGVALUE;
    int32_t LCTRLDATE = 0;
    int32_t LCTRLTIME = 0;
};

const EdTable& tED462();
const EdTable& tED463();
const EdTable& tED464();
const EdTable& tED465();

// The writers: the message at `level` (0: a whole file with its declaration) replaces the
// buffer; the record's namespace becomes ours. 1.
int mED462_2_XML(cUFEBC& u, std::string& buf, int level, gED462& r);
int mED464_2_XML(cUFEBC& u, std::string& buf, int level, gED464& r);

// What of the order the schema requires and the operator left empty: the field of the window
// "Создание ED462" that shows it, and the text of the refusal naming that field as the
// window names it (empty: nothing is missing).
enum class Ed462Field { None, NameClient, BicPBR, NamePBR, Acc, Customer, Creators, CashInfo };
struct Ed462Missing {
    Ed462Field field = Ed462Field::None;
    std::string text;
};
Ed462Missing ed462Missing(const gED462& r);

// The cash order's creation: the window with its defaults, then the hand-over (send 1) or
// the file named by the default file name (send 0). 1 created, 0 not.
int mCreateED462(cUFEBC& u, int send);
// The defaults of a new order (from the object and the settings file "data\TQ_ED462.ini"
// against the start folder) and the window's choices.
void mED462Defaults(cUFEBC& u, gED462& r, Ed462Choices& c);
// The recall of an order of the bank on the loaded day: an ED464 written and handed over. 1
// handed over, 0 not (refused with a message for another author's order or without a day).
int mRecallED462(cUFEBC& u, const gED462& order);
int mCreateED464(cUFEBC& u, gED464& r);
// The cash symbol that goes with an operation kind ("36" for "1", "71" for "2", "" else);
// switching the kind turns every CashInfo symbol into the new one.
std::string ed462CashCode(std::string_view operationType);
void ed462SetOperationType(gED462& r, std::string_view code);
// What is left of the order's total after the Cash (cash 1) or CashInfo (cash 0) rows; never
// below 0.
edsum ed462Remainder(const gED462& r, bool cash);

// The day's cash list into u.PQCASH. 0.
int mFillCashList(cUFEBC& u);

void registerUfebsInfoCash();

} // namespace tq
