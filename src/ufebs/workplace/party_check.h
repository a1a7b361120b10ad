// The workplace's check of a payment's party (cUFEBC.mCheckIT_Party): the AntiDrop fraud base
// by account and by INN, the PNU list by INN and, for the payee, the restrictions on its bank.
// Registered into PaymentChecks, so every register check runs it.
#pragma once

#include <string>

namespace tq {

class cUFEBC;
struct gParty;

// The start of a check run: the PNU list loaded and the fraud base brought up to date. 0.
int mCheckIT_Begin(cUFEBC& u);
// Role 1 payer, 2 payee: -1 when something was appended to `text`, else 0.
int mCheckIT_Party(cUFEBC& u, const gParty& party, int role, std::string& text);

} // namespace tq
