// "База УФЭБС ED2**": one tab per ED2xx type of the loaded day, each listing that type's day
// list; a tab of a type the day does not hold is hidden. A row opens the type's view in mode 0.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;

struct Ed2xxTab {
    std::string type;  // "ED211"
    std::string title; // the type and its description
    std::size_t count = 0;
    std::vector<std::string> heads;
    std::vector<std::vector<std::string>> rows;
};

// The tabs of the types the day holds, in the window's order.
std::vector<Ed2xxTab> ed2xxTabs(cUFEBC& u);
// Opens a row's message (1-based position in its type's day list) in view mode: the view's
// result, 0 when there is no such row.
int ed2xxOpen(cUFEBC& u, const std::string& type, std::size_t row);

} // namespace tq
