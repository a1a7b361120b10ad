// The rows the payment windows show: (label, value) pairs built from a record, and the tables
// that show them. Values are the record's own texts; dates dd.mm.yyyy, amounts with two
// decimals.
#pragma once

#include "ufebs/payments/payment_records.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QTableWidget;
class QWidget;

namespace tq {

using PaymentRows = std::vector<std::pair<std::string, std::string>>;

std::string paymentDate(int32_t date); // dd.mm.yyyy, "" for 0
std::string paymentSum(const edsum& s);
// A payer or payee with its bank; `name` is shown as given.
void partyRows(PaymentRows& rows, const char* who, const gParty& p, const std::string& name);
// The payer's (`payer`) or the payee's group of a payment view window: account, INN, KPP, the
// name under "Плат.:" or "Получ.:", then the bank's BIC, account and name.
void viewPartyRows(PaymentRows& rows, bool payer, const gParty& p, const std::string& name);
// The settlement fields of the second tab.
void settlementRows(PaymentRows& rows, const gProcessingDetails& pd,
                    const gSettlementCondition& sc);
// The groups SettleNotEarlier and SettleNotLater with the times to show.
void settleWindowRows(PaymentRows& rows, const gSettleNotEarlier& early, int32_t earlyTime,
                      int32_t lateTime);

// A read-only table of (label, value) rows.
QTableWidget* pairsTable(QWidget* host, const PaymentRows& rows);
// A read-only table with headings, one row per entry.
QTableWidget* gridTable(QWidget* host, const std::vector<std::string>& heads,
                        const std::vector<std::vector<std::string>>& rows);

} // namespace tq
