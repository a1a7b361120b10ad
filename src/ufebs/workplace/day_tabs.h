// DayTabs: what the day tabs of the workplace window do with a loaded day that is not a
// creation window of its own: the reconciliation of the sent payments with the core banking
// system's register, the print choices of "по Клиентам", the request and answer list of
// "Запрос-Ответ", and the hand-over of a presented ED113 or ED114 to the core system.
#pragma once

#include "platform/queue.h"
#include "ufebs/core/ufebs_blocks.h"
#include "ufebs/incoming/account_tree.h"
#include "ufebs/workplace/workplace_rows.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

class DayTabs {
public:
    // "Сверка направленных платежей с АБС": the debits of the day tree (messages, not ED222)
    // against the core system's register of the day; every discrepancy in its own box. The
    // number of discrepancies; -1 with no day loaded or when the register does not come.
    static int mCheckSentWithABS(cUFEBC& u, const Queue<tqURow>& tree);

    // The print entries of "по Клиентам", in their popup order.
    enum PrintItem {
        PrintCurrent = 1,
        PrintClient,
        PrintToEnd,
        PrintAll,
        PrintCreditClient,
        PrintCreditToEnd,
        PrintCreditAll
    };
    // The documents an entry prints from the row at `pos` (1-based) of the client tree.
    static std::vector<gEDRef> printSelection(const Queue<tqACC>& acc, std::size_t pos, int item);

    // Rebuilds the request and answer list from the day's ED243 and ED244 of the format
    // `FED243_V2` chooses (the second-format lists only when it is set). The number of rows.
    static int mFillList243_244(cUFEBC& u, Queue<tq243_244>& out);
    // The day list and type a row of the request and answer list stands for.
    static std::string_view typeOf(const tq243_244& row);

    // "Выгрузка в АБС" (F9) on a row of "На оплату": an ED113 or ED114 that came in an ED273
    // goes with that package's file to the core system's loader. The loader's result; 0 for a
    // row that is no ED113 or ED114 or whose package is not in the day.
    static int mq113_114_to_ABS(cUFEBC& u, const tq113_114& row);

    // "Зонд": the day's probes (ED999) with the answers linked to them and their files, in the
    // day list's order. The number of rows.
    static int mFillList999(cUFEBC& u, Queue<tq999Row>& out);
};

} // namespace tq
