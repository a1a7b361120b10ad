// WorkplacePickers: the workplace's small windows that other windows open - "Поиск ED11?"
// (the day's collection orders and payment requests for an acceptance notice), the receiver
// picker over the participants of the day's ED374, "Список ED501-банков", "Установка номеров
// АРМ" and "Сохранение данных в файл" - with what a test needs of them. The windows come
// through WorkplacePickerWindows; unbound, the entries answer UFEBS_NOT_AVAILABLE.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct gEDRef;
struct tqED1__;

// A participant the receiver picker offers.
struct tqReceiverRow {
    cstring<15> UIS;
    cstring<10> BIC;
    cstring<64> SZMEMBERTYPE;
    cstring<255> NAME;
};
TQ_RECORD(tqReceiverRow, TQ_FIELD(UIS), TQ_FIELD(BIC), TQ_FIELD(SZMEMBERTYPE), TQ_FIELD(NAME))

// The searches the receiver picker offers: by the start of the BIC and by a part of the name
// (the workplace's picker), or by the name alone (the letter editor's chooser).
enum class ReceiverSearch { BicAndName, NameOnly };

class WorkplacePickers {
public:
    // ---- "Поиск ED11?" (cUFEBC.mSelectED11x) ------------------------------------------------
    // The ED113 and ED114 of a day (`list` for the loaded day, PQED11_ when null); flags as
    // "Поиск EPD" takes them. The window opens on the date last searched (the loaded day at
    // first). 1 chosen: `key` filled and `second` set to the ED273 that brought it; 0 not.
    static int mSelectED11x(cUFEBC& u, Queue<tqED1__>* list, gEDRef& key, int flags,
                            gEDRef* second);
    // The ED273 that came in the same file as the ED113/ED114 of `key`: 1 with `second`
    // filled; 0 after "Файл не найден у ED11" when the payment has no file, 0 when the day
    // holds no such ED273 (`second` is then left as it was).
    static int packetOfED11x(cUFEBC& u, Queue<tqED1__>* list, const gEDRef& key, gEDRef& second);
    // The date of the last search of "Поиск ED11?" in this run (0 none yet).
    static int32_t lastED11xDate();

    // ---- The receiver picker (cUFEBC.mSelectReceiverED374) ---------------------------------
    // One row per BIC of the day's participants (ED374) of kinds "1" and "2", but the bank's
    // own; the UIS is the BIC's characters 3 to 9 and "000".
    static Queue<tqReceiverRow> receiverRows(cUFEBC& u);
    // The rows shown: with `byBic` those whose BIC begins with `bic` (an empty text turns the
    // switch off), with `byName` those whose name contains `name` (letters of any case). The
    // position of the row whose BIC is `bic`, 0 none.
    static std::size_t receiverFilter(const Queue<tqReceiverRow>& all, bool& byBic,
                                      std::string_view bic, bool byName, std::string_view name,
                                      Queue<tqReceiverRow>& shown);
    // The BIC text the picker starts with for a receiver's UIS: "04" and its first seven.
    static std::string receiverBic(std::string_view uis);
    // The picker: `text` holds the current receiver's UIS; 1 with the chosen UIS in it (cut
    // to `width`), 0 when the operator left without choosing.
    static int mSelectReceiverED374(cUFEBC& u, std::size_t width, std::string& text);
    // The same window over rows the caller built, with the searches `search` names: `uis`
    // holds the current receiver's UIS (its row is selected); 1 with the chosen UIS in it, 0
    // when the operator left without choosing.
    static int mSelectReceiver(cUFEBC& u, const Queue<tqReceiverRow>& rows, ReceiverSearch search,
                               std::string& uis);

    // ---- Windows of the services ------------------------------------------------------------
    // "Список ED501-банков": flag 0 with a BIC positions the list on that bank. 0.
    static int mED501Contacts(cUFEBC& u, std::string_view bic, int flag);
    // "Установка номеров АРМ". 0.
    static int mSetARMNumbers(cUFEBC& u);
    // "Сохранение данных в файл": the data under a name the operator may change. 0.
    static int mExportToFile(cUFEBC& u, std::string_view file, std::string_view data);
};

} // namespace tq
