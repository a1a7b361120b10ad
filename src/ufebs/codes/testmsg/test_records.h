// The rows of the test participant lists of the window "Создание запроса": the counterparties
// of the tab "Тест" (file "BIC_Test.lst") and the participants of the urgent payment system of
// the tab "Тест БЭСП" (the day's ED374, file "BESP_Friend.lst").
#pragma once

#include "platform/fixed_text.h"
#include "platform/record.h"

namespace tq {

// A counterparty of the tab "Тест" (QBIC_TEST).
struct tqBicTest {
    cstring<2> M; // "*": payments go to it
    cstring<21> BIC;
    cstring<31> SZACC; // the payee's account there; empty: a generated one
    cstring<2> MBESP;  // "*": marked for the urgent payment system
    cstring<13> SZBESP;
    cstring<255> SZNAME;
};
TQ_RECORD(tqBicTest, TQ_FIELD(M), TQ_FIELD(BIC), TQ_FIELD(SZACC), TQ_FIELD(MBESP), TQ_FIELD(SZBESP),
          TQ_FIELD(SZNAME))

// A participant of the urgent payment system (QBESP_TEST, QBESP_TEST_SELECTED).
struct tqBespTest {
    cstring<21> BIC;
    cstring<2> MEMBERTYPE;
    cstring<64> SZMEMBERTYPE;
    cstring<31> SZACC;
    cstring<255> SZNAME;
};
TQ_RECORD(tqBespTest, TQ_FIELD(BIC), TQ_FIELD(MEMBERTYPE), TQ_FIELD(SZMEMBERTYPE), TQ_FIELD(SZACC),
          TQ_FIELD(SZNAME))

} // namespace tq
