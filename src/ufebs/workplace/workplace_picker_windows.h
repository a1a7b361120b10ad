// WorkplacePickerWindows: the windows behind WorkplacePickers, bound by the window library
// (tests bind their own).
#pragma once

#include "platform/bound_windows.h"
#include "platform/queue.h"

#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct tqReceiverRow;
enum class ReceiverSearch;

class WorkplacePickerWindows : public BoundWindows<WorkplacePickerWindows> {
public:
    virtual ~WorkplacePickerWindows() = default;
    // The receiver picker over `all` with the searches `search` names: 1 with the chosen UIS
    // in `uis`, 0 left.
    virtual int receiverED374(cUFEBC& u, const Queue<tqReceiverRow>& all, ReceiverSearch search,
                              std::string& uis) = 0;
    // "Список ED501-банков" over the program's contact list, positioned on `bic` when given.
    virtual int ed501Contacts(cUFEBC& u, std::string_view bic) = 0;
    virtual int armNumbers(cUFEBC& u) = 0;
    virtual int exportToFile(cUFEBC& u, std::string_view file, std::string_view data) = 0;
};

} // namespace tq
