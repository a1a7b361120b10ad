// cEXD_BG: the operations on one guarantee file that open the editor, and the working name.
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/cexd_bg.h"
#include "regulators/guarantees/garant_edit_rules.h"

#include "exchange/core/exd.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>

namespace tq::modules::guarantees {

namespace {

// A record read whole, or a message: a partly read guarantee is never saved again.
bool loadWhole(cEXD_BG& bg, gGarant& g, std::string_view path, std::string_view caption) {
    if (bg.mLoad_gGarant(g, path) == 0)
        return true;
    message(caption,
            "Файл гарантии не прочитан: " + std::string(path) +
                (bg.REFUSED.empty() ? std::string() : "\n" + bg.REFUSED),
            Icon::Warning);
    return false;
}

// Writes the edited record; a file not written says why.
int saved(cEXD_BG& bg, gGarant& g, std::string_view path) {
    // Clears the reason left by an earlier operation, so the message below can only quote this
    // save. Note that mSave_gGarant reports success as 1, while mLoad_gGarant does so as 0.
    bg.REFUSED.clear();
    if (bg.mSave_gGarant(g, path) == 1)
        return 1;
    message("Гарантия не сохранена",
            "Файл гарантии не записан: " + std::string(path) +
                (bg.REFUSED.empty() ? std::string() : "|" + bg.REFUSED),
            Icon::Warning);
    return 0;
}

std::string withSeparator(std::string_view folder) {
    std::string f(folder);
    // "C:\BG" becomes "C:\BG\" and "C:/BG/" stays as it is. An empty folder stays empty, so a name
    // added to it remains relative and does not point to the root.
    if (!f.empty() && f.back() != '\\' && f.back() != '/')
        f += '\\';
    return f;
}

} // namespace

// Without bound windows the result is 0, which the callers take as not confirmed: nothing is saved
// or deleted.
int cEXD_BG::mEdit_gGarant(gGarant& g, int mode) {
    BgWindows* w = BgWindows::bound();
    return w ? w->editGarant(*this, g, mode) : 0;
}

int cEXD_BG::mEditTovar(std::vector<gSvedeniaTovar>& list, gSvedeniaTovar& buffer, std::size_t at,
                        int mode) {
    // The window edits only the buffer. The list changes in applyListEdit, after the operator
    // confirmed with 1, so a cancelled edit leaves it untouched.
    BgWindows* w = BgWindows::bound();
    if (!w || w->editTovar(buffer, mode) != 1)
        return 0;
    return applyListEdit(list, buffer, at, mode) ? 1 : 0;
}

// Follows the same order as mEditTovar: the buffer first, the list only once confirmed.
int cEXD_BG::mEditMarki(std::vector<gSvedeniaMarki>& list, gSvedeniaMarki& buffer, std::size_t at,
                        int mode) {
    BgWindows* w = BgWindows::bound();
    if (!w || w->editMarki(buffer, mode) != 1)
        return 0;
    return applyListEdit(list, buffer, at, mode) ? 1 : 0;
}

int cEXD_BG::mView_gGarant(std::string_view path) {
    gGarant g;
    // What could be read is shown; nothing is written whatever the operator types.
    (void)mLoad_gGarant(g, path);
    (void)mEdit_gGarant(g, GarantEditRules::View);
    mFree_gGarant(g);
    return 0;
}

// The editor in Delete mode serves as the confirmation. The result of loading is ignored, so a
// damaged file can be deleted as well.
int cEXD_BG::mDelete_gGarant(std::string_view path) {
    gGarant g;
    (void)mLoad_gGarant(g, path);
    int r = mEdit_gGarant(g, GarantEditRules::Delete);
    mFree_gGarant(g);
    if (r == 1 && !fs::removeFile(path)) {
        message("Ошибка удаления гарантии", "Файл не удален: " + std::string(path), Icon::Warning);
        r = 0;
    }
    return r;
}

// Saves under the path it was given, even when the edit changed the number or date from which
// mWorkName builds a name.
int cEXD_BG::mChange_gGarant(std::string_view path) {
    gGarant g;
    int r = 0;
    if (loadWhole(*this, g, path, "Гарантия не изменена") &&
        mEdit_gGarant(g, GarantEditRules::Change) == 1)
        // The new text replaces the file in one step: a failed write leaves the old one.
        r = saved(*this, g, path);
    mFree_gGarant(g);
    return r;
}

int cEXD_BG::mCopy_gGarant(std::string_view path) {
    gGarant g;
    int r = 0;
    if (loadWhole(*this, g, path, "Гарантия не скопирована")) {
        mNewNumber_gGarant(g);
        // An absent list is made present but empty, because the list editing methods work on a
        // reference to an existing vector.
        if (!g.PQSVEDENIATOVAR)
            g.PQSVEDENIATOVAR.emplace();
        if (!g.PQSVEDENIAMARKI)
            g.PQSVEDENIAMARKI.emplace();
        // The name is built after the edit, since the operator may have changed the number or the
        // date that go into it.
        if (mEdit_gGarant(g, GarantEditRules::New) == 1)
            r = saved(*this, g, withSeparator(fs::folderOf(path)) + mWorkName(g));
    }
    mFree_gGarant(g);
    return r;
}

// An empty `path` is filled with the name built from the record and handed back; a given one is
// used as it stands and `folder` is ignored.
int cEXD_BG::mCreate_gGarant(std::string_view folder, std::string& path) {
    gGarant g;
    mNew_gGarant(g);
    int r = 0;
    if (mEdit_gGarant(g, GarantEditRules::New) == 1) {
        if (path.empty())
            path = withSeparator(folder) + mWorkName(g);
        r = saved(*this, g, path);
    }
    mFree_gGarant(g);
    return r;
}

// For bank 123 and number "A/15.2" the result is "ESBG_0123_", the date, then "_A_15_2.xml". The
// extension is added after the replacement, so its dot survives.
std::string cEXD_BG::mWorkName(const gGarant& g) const {
    // No PCEXD or a text that is no number gives "0000". Four is the least width: a longer number
    // is not cut.
    const long regn = PCEXD ? std::atol(PCEXD->SZBANKREGN.c_str()) : 0;
    char num[16];
    std::snprintf(num, sizeof num, "%04ld", regn);
    std::string t = std::string("ESBG_") + num + "_" + dateText(g.LDATAGARANT, "@d012", true) +
                    "_" + g.SZNOMERGARANT.str();
    for (char& c : t)
        if (c == '\\' || c == '/' || c == '?' || c == '.' || c == '*' || c == '%')
            c = '_';
    return t + ".xml";
}

// The name comes from the contents, not from the present file name; it is empty when the file
// could not be read whole.
std::string cEXD_BG::mWorkName_File(std::string_view path) {
    gGarant g;
    std::string name;
    if (mLoad_gGarant(g, path) == 0)
        name = mWorkName(g);
    mFree_gGarant(g);
    return name;
}

} // namespace tq::modules::guarantees
