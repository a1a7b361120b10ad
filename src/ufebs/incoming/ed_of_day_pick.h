// EdOfDayPick: "Выбор ED" - the EDs of one day (the loaded day's list, or another day's index
// file through the workplace) to pick one as a reference.
#pragma once

#include "ufebs/core/ufebs_day.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

class EdOfDayPick {
public:
    EdOfDayPick(cUFEBC& u, gEDRef& ref, int ownOnly, std::string_view typeText);

    // cUFEBC.mSelectEDOfDay: 1 picked (reference filled), 0 otherwise.
    static int mSelectEDOfDay(cUFEBC& u, gEDRef& ref, int ownOnly, std::string_view typeText);

    // A new day typed: the weekday only (the list follows on "Запрос").
    void dateChanged();
    // On opening and on "Запрос".
    void fill();
    // "Выбрать" (1-based row): 1 and the reference filled; 0 without a row.
    int pick(std::size_t row);
    // Enter or a double click: the row's ED.
    void show(std::size_t row);

    int32_t DAY = 0;
    std::string weekday;
    std::vector<tqEDDay> rows;
    std::size_t selected = 0;
    int result = 0;

private:
    cUFEBC& u_;
    gEDRef& ref_;
    int ownOnly_;
    std::string type_;
};

} // namespace tq
