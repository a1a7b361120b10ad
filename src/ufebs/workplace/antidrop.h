// AntiDrop: the bank's fraud list of accounts and taxpayer numbers, kept as workbooks ("*.xls")
// in the folder of the setting AntiDropPath. The base is loaded into the day object with an
// index by (BIC, account) and one by INN, and reloaded only when the workbooks changed; hits
// can be excluded for good through "AntiDrop_Exclude.txt" beside the workbooks.
#pragma once

#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct tqPartyHit;
struct tqAntiDrop;

class AntiDrop {
public:
    // Brings the base up to date: the number of records when it reloaded, else 0.
    static int mAntiDropLoad(cUFEBC& u);
    // The day's payments against the base: the hits (emptied first); the number of hits, 0
    // also when the base is empty (`empty` then true).
    static int mAntiDropCheck(cUFEBC& u, Queue<tqPartyHit>& hits, bool* empty = nullptr);
    // The base window "Список ": the load runs first. 0; UFEBS_NOT_AVAILABLE when no window
    // is bound.
    static int mAntiDropViewBase(cUFEBC& u);
    // Exclusions: 1 added, 0 there already (or an empty key); the file is replaced whole.
    static int mAntiDropExcludeAdd(cUFEBC& u, std::string_view key);
    static int mAntiDropIsExcludedAcc(cUFEBC& u, std::string_view bic, std::string_view acc);
    static int mAntiDropIsExcluded(cUFEBC& u, std::string_view key);
    static int mAntiDropExcludeSave(cUFEBC& u);
    static int mAntiDropExcludeLoad(cUFEBC& u);
    // The base record of an ID (nullptr none).
    static const tqAntiDrop* record(cUFEBC& u, int32_t id);
    // The folder with a closing backslash, and the exclusion file in it.
    static std::string folder(cUFEBC& u);
    static std::string excludeFile(cUFEBC& u);
    // The normalised forms the base and the payments are compared in.
    static std::string normBIC(std::string_view bic);
    static std::string normINN(std::string_view inn);
    static std::string normAcc(std::string_view acc);
};

} // namespace tq
