// The UFEBS financial messaging: letters (ED501), SWIFT envelopes (ED503) and the other
// messages of the Bank of Russia's financial-messaging service and its message processing
// centre. registerUfebsFinancial() puts them into the type registry; the program calls it once
// at start-up.
#pragma once

namespace tq {

void registerUfebsFinancial();

// The family's parts, each registered by the file that builds it.
void registerFinancialFamily();  // the object, the lists and the directory messages
void registerFinancialLetters(); // ED501 letters and the reports ED510, ED511
void registerFinancialSwift();   // ED503 envelopes, ED508, ED542, ED540 and ED541

} // namespace tq
