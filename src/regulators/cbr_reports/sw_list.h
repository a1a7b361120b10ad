// "SW_List": the files of the reporting program's folder that match one of its list masks
// (its SW_List tables, files naming INN, OKTMO or OKATO), deleted one by one.
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
}

namespace tq::modules::cbr_reports {

class cSWList {
public:
    // The search folder from the setting SW_List_Path.
    explicit cSWList(cEXD& exd);

    static const std::vector<std::string>& masks();
    // "Запрос": every file of the folder and its subfolders matching the mask, oldest first.
    // The number of files.
    int mSearch(std::string_view mask);
    // Deletes the file of the entry (1-based), asking first when `ask`. 1 when deleted; an
    // entry already deleted or a file gone is left alone (0); a failed delete says why (-1).
    int mDelete(std::size_t pos, bool ask);

    std::string SZPATH;
    std::string SZMASK;
    Queue<tqFiles> Q;
    int64_t TOTAL = 0;
};

} // namespace tq::modules::cbr_reports
