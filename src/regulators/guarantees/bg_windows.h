// The guarantee module's windows as its headless code reaches them: bound by the window library
// at start-up; unbound (tests, the test-support tool) nothing is picked.
#pragma once

#include "platform/bound_windows.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq::modules::guarantees {

class cEXD_BG;
struct gGarant;
struct gSvedeniaTovar;
struct gSvedeniaMarki;
struct BgSendAsk;
struct BgForm;

class BgWindows : public BoundWindows<BgWindows> {
public:
    virtual ~BgWindows() = default;
    // "Список Принципалов": the position of the principal picked in bg.PQPRINCIPALS, or 0.
    virtual std::size_t pickPrincipal(cEXD_BG& bg) = 0;

    // The reference list pickers: the position picked in the handler's list, or 0. `code` is
    // the caller's code, highlighted on opening.
    enum class List { CodeBG, Doc, KTAM, Lang, Country };
    virtual std::size_t pickCode(List list, cEXD_BG& bg, std::string_view code) = 0;

    // The guarantee editor on the record (modes 1 new ... 4 view): 1 when "Да" was pressed.
    virtual int editGarant(cEXD_BG& bg, gGarant& g, int mode) {
        (void)bg, (void)g, (void)mode;
        return 0;
    }
    // The goods and excise-stamp windows on the list's record buffer (modes 1 add, 2 change,
    // 3 delete): 1 when confirmed.
    virtual int editTovar(gSvedeniaTovar& buffer, int mode) {
        (void)buffer, (void)mode;
        return 0;
    }
    virtual int editMarki(gSvedeniaMarki& buffer, int mode) {
        (void)buffer, (void)mode;
        return 0;
    }

    // "Ведение БГ": the register, modal. "БГ на отправку": 1 on "Да" (the
    // answers in `ask`).
    virtual void openRegister(cEXD_BG& bg, int32_t formId, int32_t reportDate,
                              const std::string& sendFolder) {
        (void)bg, (void)formId, (void)reportDate, (void)sendFolder;
    }
    // "Дата отчета": the form window, modal.
    virtual void openForm(cEXD_BG& bg, BgForm& form) { (void)bg, (void)form; }
    virtual int askSend(BgSendAsk& ask) {
        (void)ask;
        return 0;
    }
};

} // namespace tq::modules::guarantees
