// What the guarantee editor enables, hides and fills as the operator works: the rules the window
// applies, kept here so that they are tested without a window.
#pragma once

#include "regulators/guarantees/garant.h"

#include <optional>
#include <string>
#include <string_view>

namespace tq::modules::guarantees {

class GarantEditRules {
public:
    // The editor's modes and the words of its title.
    enum Mode { New = 1, Change = 2, Delete = 3, View = 4 };
    static std::string title(int mode);
    // The title's ending of the goods and excise-stamp windows.
    static std::string listTitle(int mode);

    // The signers are typed only for a paper guarantee (kind other than the number 1).
    static bool signersEnabled(const gGarant& g);
    // The signers of a paper guarantee come from the defaults file when the record is new or
    // none was filled in: what a file already holds is not overwritten.
    static bool signersFromDefaults(const gGarant& g, int mode);
    static bool goodsEnabled(const gGarant& g);
    static bool marksEnabled(const gGarant& g);
    // The resident group shown (true), the non-resident one (false), or no change.
    static std::optional<bool> residentShown(const gGarant& g);
    // The identity document's fields are typed only once its kind is.
    static bool documentEnabled(const gGarant& g);
    // "ТипГарант" accepted: a general security is always of obligation kind 200000. True when
    // the kind changed.
    static bool typeAccepted(gGarant& g);
    // A new excise-stamp record: today's date when it has none, the obligation's name by kind.
    static void newMarks(gSvedeniaMarki& m, const gGarant& g, int32_t today);

    // The amount in a clipboard text (1 500 000,00; 1.500.000,00; 1500000-00; 1,500,000 all
    // give 1500000.00). Nothing when no number is left.
    static std::optional<decimal<18, 2>> amountOf(std::string_view clip);
};

// The add, change and delete of a goods or excise-stamp list with the record the window edited:
// `at` is the highlighted position (1-based) for a change or a delete.
template <class T>
bool applyListEdit(std::vector<T>& list, const T& buffer, std::size_t at, int mode) {
    if (mode == 1) {
        list.push_back(buffer);
        return true;
    }
    if (at < 1 || at > list.size())
        return false;
    if (mode == 2)
        list[at - 1] = buffer;
    else if (mode == 3)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at - 1));
    else
        return false;
    return true;
}

} // namespace tq::modules::guarantees
