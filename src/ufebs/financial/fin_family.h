// The family's own types and lists: the probe ED599, the schedule correction ED530, the service
// directory ED574 with its request ED573 and change request ED512, the counterparty list, the
// SWIFT MT names and the day list of financial messages.
#pragma once

#include "platform/fixed_text.h"
#include "ufebs/financial/fin_records.h"
#include "ufebs/financial/fin_windows.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <string>

namespace tq {

class cUFEBC;
struct EdTable;

const EdTable& tED599();
// The text of an ED599 (six lines), appended to `out`. 1.
int mED599_2_XML(cUFEBC& u, std::string& out, const gED599& r);
// A probe of the loaded day handed to the transport: 1 created, 0 not.
int mCreateED599(cUFEBC& u);
// The ED201 answers of the day's probes; 0.
int mLinkAnswersED599(cUFEBC& u);

const EdTable& tED530();
const EdTable& tED573();
const EdTable& tED574();
const EdTable& tED512();

// ED573: the text (seven lines), the create window, the answer linking (an ED574 naming it,
// which takes its request code, else an ED201).
int mED573_2_XML(cUFEBC& u, std::string& out, const gED573& r);
int mCreateED573(cUFEBC& u);
int mLinkAnswersED573(cUFEBC& u);

// ED512: the text, the content "получать все от всех", the tree, the create window.
int mED512_2_XML(cUFEBC& u, std::string& out, const gED512& r);
void ed512ReceiveAll(cUFEBC& u, gED512& r);
void mFillTreeED512(const gED512& r, int32_t fileId, std::vector<tqED512Tree>& tree);
int mCreateED512(cUFEBC& u);

// ED574: the tree of the window, the window's model and the customers' order.
void mFillTreeED574(const gED574& r, std::vector<tqED574Tree>& tree);
// Sorts the customers by ID (1), UIS (2), SWIFT BIC (3) or name (4).
void ed574Sort(gED574& r, int by);
// The level-1 rows whose name holds the text (upper-cased both); false for a blank text.
bool ed574Search(const std::vector<tqED574Tree>& tree, const std::string& text,
                 std::vector<tqFound574>& found);
// "Добавить в список избранных банков" on a tree row: mAddListCA's result, -1 after a message.
int ed574AddFavourite(cUFEBC& u, const gED574& r, const std::vector<tqED574Tree>& tree, int row);
FinED574Model ed574Model(cUFEBC& u, gED574& r, int mode);
// The ED574 window (modes 0, 1; mode 3 only names the file): 1 "Принять" in mode 1, else 0.
int mXML_ViewED574(cUFEBC& u, void* rec, int mode);

// The SWIFT BIC search's list from the day's ED574 records (services code, search text).
int mFillSWIFTBICList(cUFEBC& u, std::vector<tqCOSCISelect>& list, int servicesCode,
                      std::string_view search);
// The window: 1 with the chosen bank's UIS, SWIFT BIC and name, 0 outputs unchanged.
int mSelectSWIFTBIC(cUFEBC& u, cstring<11>& uis, cstring<13>& swiftBic, int kind,
                    cstring<161>& name);
// The name of a SWIFT BIC in the day's directory ("" none).
std::string mGetNameBySWIFTBIC(cUFEBC& u, std::string_view swiftBic);

// The day list of financial messages (cUFEBC's PQCOS); 1.
int mFillListED5xx(cUFEBC& u);
// "Выбор ED5xx": 1 with the chosen message's key, 0 unchanged.
std::vector<tqSelectED5xx> ed5xxSelectRows(cUFEBC& u);
int mSelectED5xx(cUFEBC& u, cstring<11>& author, int32_t& date, int32_t& no);

} // namespace tq
