// cED5xx: the financial-messaging object of a UFEBS object. Every UFEBS object has one, made on
// initialisation with its owner, so no operation of the family ever runs without the object whose
// day lists and settings it uses. It carries the counterparty list and the flag of the SWIFT BIC
// search; the day lists of the family's types are the owner's.
#pragma once

#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tq {

class cUFEBC;

// A counterparty of the bank in the financial-messaging service (a row of the list file).
struct tqListCA {
    cstring<7> SZEDTYPE; // the envelope the bank sends it: "ED501" or "ED503"
    cstring<12> SZUIS;
    cstring<31> SZSWIFTBIC;
    cstring<161> SZNAME;
    cstring<255> SZEDLIST; // ED503: the MT types the bank may send it
};
TQ_RECORD(tqListCA, TQ_FIELD(SZEDTYPE).name("Тип"), TQ_FIELD(SZUIS).name("УИС"),
          TQ_FIELD(SZSWIFTBIC).name("SWIFT BIC"), TQ_FIELD(SZNAME).name("Название"),
          TQ_FIELD(SZEDLIST).name("Доп поле"))

class cED5xx {
public:
    explicit cED5xx(cUFEBC& owner);
    cED5xx(const cED5xx&) = delete;
    cED5xx& operator=(const cED5xx&) = delete;

    // 1 on the first call, 0 afterwards (nothing changes then).
    int mInit();
    // The family guard: the owner is given at construction, so it always holds (1).
    int mCheck() const { return 1; }

    // ---- SWIFT MT type names ---------------------------------------------------------------
    // The display text of a type code ("mt103" gives "MT103 Однократное зачисление клиентских
    // средств"): the upper-cased code, a blank and its title; an unknown code and a blank.
    static std::string mGetMTName(std::string_view code);
    // The same into a field of `size` bytes (cut to it). 0.
    static int mGetMTName(std::string_view code, char* out, std::size_t size);

    // ---- The counterparty list ("spr\SPFS\ListCA.txt", "ListCA_tk.txt" on the test circuit)
    // The list file of the object's circuit, under the start folder.
    std::string mGetListCAFileName() const;
    // Reads the file into the queue (flag 1 empties it first; a queue with rows is kept as it
    // is): 0, -1 no file (the queue stays empty), -9 the file cannot be read or is damaged.
    int mLoadListCA(Queue<tqListCA>& q, int flag);
    // Writes the queue to the file, replacing it whole (an empty queue removes the file): 0,
    // or -1 when it cannot be written (the old file stays).
    int mSaveListCA(const Queue<tqListCA>& q);
    // Adds a counterparty or replaces the one with the key (type, UIS, SWIFT BIC), saves and
    // reloads: 0; -1 refused ("Этот банк не дал вам право слать себе ED503"; a type other than
    // ED501/ED503, a UIS that is not ten digits, a SWIFT BIC or an MT list not of their form),
    // or not saved (said to the operator; the list and its file stay as they were). TABs and
    // line breaks of the name are stored as blanks.
    int mAddListCA(Queue<tqListCA>& q, std::string_view type, std::string_view mtList,
                   std::string_view name, std::string_view swiftBic, std::string_view uis);
    // "Выбор Банка-корреспондента": 1 with the chosen row's UIS, SWIFT BIC, name and MT list in
    // the fields (cut to them), 0 with the fields unchanged.
    int mSelectListCA(const Queue<tqListCA>& q, std::string_view type, cstring<255>& mtList,
                      cstring<161>& name, cstring<13>& swiftBic, cstring<11>& uis);
    // The rows of a type and the one highlighted first (0-based, -1 none) by the UIS and SWIFT
    // BIC given on entry.
    static std::vector<tqListCA> listCAOf(const Queue<tqListCA>& q, std::string_view type);
    static int listCAHighlight(const std::vector<tqListCA>& rows, std::string_view type,
                               std::string_view uis, std::string_view swiftBic);

    cUFEBC& PCUFEBC;
    int32_t FINIT = 0;
    Queue<tqListCA> PQCA;
    // The names of the SWIFT BICs of the day's service directories, and what they were made of.
    std::unordered_map<std::string, std::string> SWIFTNAMES;
    std::size_t SWIFTNAMESKEY = 0;
    // The SWIFT BIC search's flag: set to 0 at every build of its list.
    int32_t F574_LAST = 0;
};

// The object of a UFEBS object (made on first use when the object was initialised before the
// family was registered).
cED5xx& ed5xx(cUFEBC& u);

// Registers the maker every UFEBS object makes its object with.
void registerEd5xxMaker();

} // namespace tq
