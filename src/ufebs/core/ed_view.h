// The generic view of an ED: the window every registered type opens until it has its own.
// Modes: 0 view, 1 process and save an incoming file, 2 send, 3 only work out the default
// file name. The window returns 1 when the operator accepts, 0 otherwise; mode 3 opens nothing
// and returns 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bound_windows.h"

namespace tq {

class cUFEBC;
struct EdType;

struct EdViewModel {
    std::string title; // the type's name, its Russian name when listed, EDNo and EDDate
    std::vector<std::pair<std::string, std::string>> rows; // path and value, in table order
    int mode = 0;
    std::string acceptHint; // mode 1: where the accepted file goes
};

// The window family, bound by the UI library (tests bind their own).
class EdViewWindows : public BoundWindows<EdViewWindows> {
public:
    virtual ~EdViewWindows() = default;
    virtual int viewED(const EdViewModel& m) = 0;
};

// The default file name of a message: the day folder, the type name, "_", the two day digits
// of EDDate, "_", EDNo as nine digits, ".xml".
std::string edDefaultFileName(cUFEBC& u, const EdType& t, const void* rec);
// The generic view; UFEBS_NOT_AVAILABLE when no window is bound (modes 0-2).
int edGenericView(cUFEBC& u, const EdType& t, void* rec, int mode);

// A type's view by reference: scans the type's day list from its first entry for the message
// (EDAuthor, EDDate, EDNo) and opens its view window in mode 0 for it; `every` opens one for
// each matching entry in turn, otherwise the first ends the scan. Nothing found: nothing shown.
// Result 0.
int edViewByRef(cUFEBC& u, const EdType& t, std::string_view author, int32_t date, int32_t no,
                bool every);

} // namespace tq
