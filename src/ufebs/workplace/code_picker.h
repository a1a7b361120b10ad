// CodePicker: the code picker "Выбор" over one list of the code lists (PQLISTCODE).
#pragma once

#include "platform/queue.h"
#include "ufebs/core/ufebs_codes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;

class CodePicker {
public:
    // The rows of list `list`, in the order list, code.
    static void rows(cUFEBC& u, std::string_view list, Queue<tqListCode>& out);
    // cUFEBC.mSelectCode: 1 and the chosen code in `code` (cut to `size` - 1 characters), or
    // 0 with `code` unchanged when the operator left without choosing (or no window is bound).
    static int mSelectCode(cUFEBC& u, std::string_view list, std::string& code, std::size_t size);
};

} // namespace tq
