// Rows the notary windows share: the address in Russia, the foreign address, a personal
// document and a name, each bound to its part of the record.
#pragma once

#include "notary/notary_descriptors.h"
#include "platform/ui/kit.h"

#include <string>

class QCheckBox;

namespace tq::notary_fields {

// The nine fields of an address in Russia ("Код субъекта РФ" … "Номер квартиры").
void addressRF(kit::Form& f, gNotaryAddressRF& a);
void addressForeign(kit::Form& f, gNotaryAddressForeign& a);
void document(kit::Form& f, gPersonDocument& d);
void name(kit::Form& f, gNotaryName& n);
// An address in Russia as one line: its parts trimmed of trailing blanks, joined by ",".
std::string addressLine(const gNotaryAddressRF& a);
// A day as dd.mm.yyyy, and back (0 when the text is no date).
std::string dayText(int32_t day);
int32_t dayOf(std::string_view ddmmyyyy);
// A check box on a row of its own that calls `fn` with its state whenever it changes.
QCheckBox* toggle(kit::Form& f, const char* text, bool on, std::function<void(bool)> fn);

} // namespace tq::notary_fields
