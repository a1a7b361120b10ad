// EdNoRegistry: the free message numbers of the day and the day registry. A number is handed
// out from the top of its range downwards and is reserved in the day object at once, so two
// creators never get the same one; registering the message (mAddED2List) keeps it for good,
// and a creator whose message was not handed over gives it back (mReleaseEDNo).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace tq {

class cUFEBC;
struct tqCustomerInfo;

class EdNoRegistry {
public:
    // The highest free number of the range (territorial office, processing centre), reserved;
    // 0 when the range is used up.
    static int32_t mGetFreeEDNo_TU(cUFEBC& u);
    static int32_t mGetFreeEDNo_COS(cUFEBC& u);
    // The highest free number not above `start` and not below LMINEDNO_TU, reserved; 0 none.
    static int32_t mGetFreeEDNoFrom_TU(cUFEBC& u, int32_t start);
    // A reserved number whose message did not go out is free again.
    static void mReleaseEDNo(cUFEBC& u, int32_t no);
    // Registers a key in the day registry: 1 added, -1 present (the reservation ends either way
    // for a key of the bank's own day).
    static int mAddED2List(cUFEBC& u, std::string_view author, int32_t date, int32_t no);
    // The participant record of a BIC (the one of the latest file) into `out`; the number of
    // records with that BIC.
    static int mFindCustomerInfo(cUFEBC& u, std::string_view bic, tqCustomerInfo& out);
    // The ED374 hand-over to the core system (operation 4 of the hook): its result; -1 without
    // a class ("Не задан класс для запуска"), -2 without the entry point.
    static int mABS_UnloadED374(cUFEBC& u, int32_t first, int32_t second);
    // The day-wide list of territorial offices the hand-over carries, made by the library that
    // reads ED374 (the hand-over passes none while it is not set).
    using DayOfficesFn = std::shared_ptr<const void> (*)(cUFEBC& u);
    static void setDayOffices(DayOfficesFn fn);

private:
    static int32_t take(cUFEBC& u, int32_t from, int32_t lo, int32_t top);
};

} // namespace tq
