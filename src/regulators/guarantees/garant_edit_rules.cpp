// The guarantee editor's rules (see garant_edit_rules.h).
#include "regulators/guarantees/garant_edit_rules.h"

#include "regulators/guarantees/cexd_bg.h"

#include "platform/text_trim.h"

#include <cstdlib>

namespace tq::modules::guarantees {

namespace {

// Answers the guarantee editor's questions from the record alone: which groups are open, which
// values are filled in, what a window is called. Each rule is a static function without state, so
// the window can ask again after any change. Whether goods and stamps apply is passed on to
// cEXD_BG, whose same tests decide what the writer puts in the file. Only typeAccepted and
// newMarks change the record they are given.
bool isNumberOne(std::string_view s) {
    return std::atoi(std::string(s).c_str()) == 1;
}

void dropBlanks(std::string& s) {
    std::erase(s, ' ');
}

} // namespace

std::string GarantEditRules::title(int mode) {
    static const char* const kWords[] = {"Новая", "Изменение", "Удаление", "Просмотр"};
    std::string t = "Гарантия";
    // Modes start at 1 and the words at 0; a mode outside the range gives the bare noun instead of
    // reading past the array.
    if (mode >= New && mode <= View)
        t += std::string(" ") + kWords[mode - 1];
    return t;
}

std::string GarantEditRules::listTitle(int mode) {
    switch (mode) {
    case 1:
        return " Добавление записи";
    case 2:
        return " Изменение записи";
    case 3:
        return " Удаление записи";
    }
    return {};
}

bool GarantEditRules::signersEnabled(const gGarant& g) {
    // Compared as a number, so "1", " 1" and "01" all close the signers, while a blank kind counts
    // as 0 and leaves them open.
    return !isNumberOne(g.SZVIDGARANT.view());
}

bool GarantEditRules::signersFromDefaults(const gGarant& g, int mode) {
    if (!signersEnabled(g) || mode == Delete || mode == View)
        return false;
    const gSvedeniaPodpisant& s = g.GSVEDENIAPODPISANT;
    return mode == New ||
           (trimRight(s.SZFIO1.view()).empty() && trimRight(s.SZFIO2.view()).empty());
}

bool GarantEditRules::goodsEnabled(const gGarant& g) {
    return cEXD_BG::mIsTovar(g.SZTIPGARANT.view(), g.SZVIDOBYAZT.view()) == 1;
}

bool GarantEditRules::marksEnabled(const gGarant& g) {
    return cEXD_BG::mIsMarki(g.SZVIDOBYAZT.view()) == 1;
}

std::optional<bool> GarantEditRules::residentShown(const gGarant& g) {
    // Exact comparison: a blank or half-typed flag gives no answer, and the group on screen stays
    // as it is.
    const std::string_view r = g.GSVEDENIAPRINCIPAL.SZPRIZNAKREZ.view();
    if (r == "0")
        return false;
    if (r == "1")
        return true;
    return std::nullopt;
}

bool GarantEditRules::documentEnabled(const gGarant& g) {
    return !trimRight(g.GSVEDENIAPRINCIPAL.GDOCUMENT.SZKODDOC.view()).empty();
}

bool GarantEditRules::typeAccepted(gGarant& g) {
    // An already correct kind returns false too, so the result reports a change and not a match.
    if (!isNumberOne(g.SZTIPGARANT.view()) || g.SZVIDOBYAZT.view() == "200000")
        return false;
    g.SZVIDOBYAZT = "200000";
    return true;
}

void GarantEditRules::newMarks(gSvedeniaMarki& m, const gGarant& g, int32_t today) {
    if (m.LSROKOBYAZAT == 0)
        m.LSROKOBYAZAT = today;
    const std::string_view kind = g.SZVIDOBYAZT.view();
    if (kind == "080100")
        m.SZNAIMOBYAZAT =
            "обязательства импортера об использовании приобретенных акцизных марках в "
            "соответствии с их назначением";
    else if (kind == "080200")
        m.SZNAIMOBYAZAT =
            "обязательства организации об использовании акцизных марок в соответствии "
            "с их назначением";
}

std::optional<decimal<18, 2>> GarantEditRules::amountOf(std::string_view clip) {
    // Traced for "1.500.000,00": the third character from the end is a comma and becomes the
    // point, the dots before it are blanked and dropped, and 1500000.00 is left. In "1,500,000"
    // that character is a digit, so both commas go as separators.
    std::string s(clip.substr(0, 30));
    dropBlanks(s);
    if (s.size() >= 3) {
        const std::size_t at = s.size() - 3;
        if (s[at] == ',' || s[at] == '-' || s[at] == '=')
            s[at] = '.';
        // Up to four characters there is no room for thousands groups, so "12.5" keeps its point.
        if (s.size() > 4) {
            for (std::size_t i = 0; i < at; ++i)
                if (s[i] == '.' || s[i] == ',' || s[i] == '-')
                    s[i] = ' ';
            dropBlanks(s);
        }
    }
    decimal<18, 2> d;
    if (s.empty() || !d.setText(s))
        return std::nullopt;
    return d;
}

} // namespace tq::modules::guarantees
