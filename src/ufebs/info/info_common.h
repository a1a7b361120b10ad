// What the cash orders, the probe and the ED8xx messages share: the code-text hooks of their
// field tables, the start check of the ED8xx readers, the number of a new message and the
// hand-over of a created message to the transport.
#pragma once

#include "ufebs/info/info_frame.h"

#include "ufebs/core/ed_registry.h"
#include "ufebs/core/ed_rows.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;

// The text of a code in a code list into the record's text member (empty when not listed).
template <class T, auto Code, auto Text, const char* List> void infoCodeText(cUFEBC& u, void* r);

// The ED8xx readers: the entry at `pos` must be the element `name`, else "Ожидаем " + name in
// a message box and -2; -1 past the end of the queue; 0 when the reader may go on.
int infoExpect(tqXML& q, std::size_t pos, std::string_view name);

// The creation tail every created type shares: the number (refused with a message when none
// is free), the protection code when the key-set profile's VZ is 3 (the creation stops with
// a message when it cannot be computed), the writer at level 0, the hand-over to the transport
// and the registration of the key in the day list. `rec` is a record of `type`. 1 handed over,
// 0 not.
int infoHandOver(cUFEBC& u, const EdType& type, void* rec, const char* caller);
// The protection code of a created record when the key-set profile's VZ is 3 and the record
// has none yet: true when it has what the profile asks for; false after the message "ЗК не
// сформирован" (captioned `caller`).
bool infoSignIfAsked(cUFEBC& u, const EdType& type, void* rec, const char* caller);

// Day number of `date` as dd.mm.yyyy ("" for 0).
std::string infoDateDMY(int32_t date);

// A record of a registered type copied into a new handle.
template <class T> EdAny infoAny(std::string_view type, const T& rec) {
    EdAny a = edRegistry().make(type);
    if (a)
        *static_cast<T*>(a.rec.get()) = rec;
    return a;
}

// ---- Code lists named in the tables ----------------------------------------------------------
inline constexpr char kOperationType[] = "OperationType";
inline constexpr char kCashType[] = "CashType";
inline constexpr char kValsPackType[] = "ValsPackType";
inline constexpr char kStatusStateCodeED465[] = "StatusStateCodeED465";
inline constexpr char kError[] = "Error";
inline constexpr char kInfoTypeCode[] = "InfoTypeCode";
inline constexpr char kPoolInfoFlag[] = "PoolInfoFlag";
inline constexpr char kQueueType[] = "QueueType";
inline constexpr char kRequestCode[] = "RequestCode";
inline constexpr char kCreationReason[] = "CreationReason";
inline constexpr char kCreationReasonCode[] = "CreationReasonCode";
inline constexpr char kSpecialModeIndicator[] = "SpecialModeIndicator";
inline constexpr char kLimitType[] = "LimitType";
inline constexpr char kClearingCircuit[] = "ClearingCircuit";
inline constexpr char kIndeterminateAmountFlag[] = "IndeterminateAmountFlag";
inline constexpr char kAccountChangeType[] = "AccountChangeType";
inline constexpr char kGroupCode[] = "GroupCode";
inline constexpr char kQueuingReasonCode[] = "QueuingReasonCode";
inline constexpr char kChangeType[] = "ChangeType";
inline constexpr char kPtType[] = "PtType";
inline constexpr char kSrvcs[] = "Srvcs";
inline constexpr char kXchType[] = "XchType";
inline constexpr char kParticipantStatus[] = "ParticipantStatus";
inline constexpr char kRstr[] = "Rstr";
inline constexpr char kRegulationAccountType[] = "RegulationAccountType";
inline constexpr char kAccountStatus[] = "AccountStatus";
inline constexpr char kAccRstr[] = "AccRstr";
inline constexpr char kAccountType[] = "AccountType";

// Looks the text up through the object (defined in info_common.cpp for every use).
void infoLookupCode(cUFEBC& u, std::string_view list, std::string_view code, std::string& out);

template <class T, auto Code, auto Text, const char* List> void infoCodeText(cUFEBC& u, void* r) {
    T& g = *static_cast<T*>(r);
    std::string s;
    infoLookupCode(u, List, (g.*Code).view(), s);
    g.*Text = s;
}

} // namespace tq

// The row's code text: `.then(ED_CODE(gED462, OPERATIONTYPE, SZOPERATIONTYPE, kOperationType))`.
#define ED_CODE(T, code, text, list) &::tq::infoCodeText<T, &T::code, &T::text, ::tq::list>
