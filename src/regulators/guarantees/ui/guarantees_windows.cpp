// Bank guarantees (545-P): the module's windows.
#include "regulators/guarantees/bg_windows.h"
#include "regulators/guarantees/ui/bg_form_window.h"
#include "regulators/guarantees/ui/bg_register_window.h"
#include "regulators/guarantees/ui/bg_send_window.h"
#include "regulators/guarantees/ui/bg_code_pick_window.h"
#include "regulators/guarantees/ui/garant_edit_window.h"
#include "regulators/guarantees/ui/list_pick_window.h"
#include "regulators/guarantees/ui/list_record_window.h"
#include "regulators/guarantees/ui/principals_window.h"

namespace tq::modules::guarantees {

namespace {

// T is deduced from the queue alone: Setup is nested in the window template and takes no part in
// deduction. That lets the cases below pass a plain braced list, which fills the members in their
// order: title, columns, menu, code, name, file, reload.
template <class T>
std::size_t pickFrom(Queue<T>& q, typename ListPickWindow<T>::Setup s, std::string_view code) {
    // The window is a temporary of this statement: pick() has its answer before the destructor
    // sorts the list by code once more.
    return ListPickWindow<T>(q, std::move(s), code).pick();
}

// The object holds no data of its own: a call builds its window, runs it and passes the result on.
// What is edited or picked lives behind the caller's references, which must outlast the call.
class Windows : public BgWindows {
public:
    std::size_t pickPrincipal(cEXD_BG& bg) override { return PrincipalsWindow::pick(bg); }

    int editGarant(cEXD_BG& bg, gGarant& g, int mode) override {
        return GarantEditWindow(bg, g, mode).ask();
    }
    void openRegister(cEXD_BG& bg, int32_t formId, int32_t reportDate,
                      const std::string& sendFolder) override {
        BgRegisterWindow(bg, formId, reportDate, sendFolder).run();
    }
    void openForm(cEXD_BG& bg, BgForm& form) override { BgFormWindow(bg, form).run(); }
    int askSend(BgSendAsk& ask) override { return BgSendWindow(ask).ask(); }
    // The buffer's type chooses the ListRecordWindow constructor. The answer is 1 only after "Да",
    // else 0.
    int editTovar(gSvedeniaTovar& buffer, int mode) override {
        return ListRecordWindow(buffer, mode).ask();
    }
    int editMarki(gSvedeniaMarki& buffer, int mode) override {
        return ListRecordWindow(buffer, mode).ask();
    }

    // For the lists opened through pickFrom, `code` only sets the row selected at first: it is
    // compared without trailing blanks, and the first row is selected when none matches. The
    // position returned counts from 1 in code order; 0 means that nothing was picked.
    std::size_t pickCode(List list, cEXD_BG& bg, std::string_view code) override {
        cBgLists& l = bg.LISTS;
        switch (list) {
        case List::CodeBG:
            return CodePickWindow(l.PQLISTCODEBG, code).pick();
        // The empty file name keeps "Обновить" out of the window, so the empty reload function
        // beside it is not called.
        case List::Doc:
            return pickFrom(l.PQLISTDOC,
                            {"Список типов документов",
                             {{"CODE", "код", "", 20}, {"NAME", "Название", "", 300}},
                             "Выбрать|-|Сортировать по Коду|Сортировать по Наименованию",
                             [](const tqListDoc& r) { return r.CODE.view(); },
                             [](const tqListDoc& r) { return r.NAME.view(); },
                             "",
                             {}},
                            code);
        // This list has no name accessor, so its popup offers "Выбрать" alone and pick() finds the
        // chosen row again by CODE. The reload captures the lists by reference, which holds
        // because the window closes before this method returns.
        case List::KTAM:
            return pickFrom(l.PQKTAM,
                            {"Список Таможенных органов",
                             {{"ID", "ID", "", 20},
                              {"CODE", "Код", "", 36},
                              {"OKPO", "ОКПО", "", 36},
                              {"OGRN", "ОГРН", "", 50},
                              {"INN", "ИНН", "", 40},
                              {"NAMT", "Наименование кратко", "", 120},
                              {"NAME_ALL", "Наименование полно", "", 160},
                              {"ADRTAM", "Адрес", "", 160},
                              {"TELEFON", "Телефон", "", 50},
                              {"FAX", "Факс", "", 50},
                              {"EMAIL", "Email", "", 60}},
                             "Выбрать",
                             [](const tqKTAM& r) { return r.CODE.view(); },
                             {},
                             l.ktamFile(),
                             [&l] { l.mLoad_KTAM(); }},
                            code);
        // The popup's items must stay in this order: menuItem() takes 2 as sorting by code and 3
        // as sorting by name.
        case List::Lang:
            return pickFrom(l.PQLISTL,
                            {"Список языков",
                             {{"CODE", "lat2", "", 20}, {"NAME", "Название", "", 160}},
                             "Выбрать|-|Сортировать по Коду|Сортировать по Наименованию",
                             [](const tqLang& r) { return r.CODE.view(); },
                             [](const tqLang& r) { return r.NAME.view(); },
                             l.SPR + "langs.dbf",
                             [&l] { l.mLoad_Langs(); }},
                            code);
        // The code accessor decides both what pickCode's `code` is compared with and the order the
        // list is left in: here the two-letter code, not the three-letter or the numeric one.
        case List::Country:
            return pickFrom(l.PQLISTC,
                            {"Список стран",
                             {{"ISO_LAT2", "ISO|lat2", "", 16},
                              {"ISO_LAT3", "ISO|lat3", "", 16},
                              {"ISO_DIG", "ISO|dig", "", 16},
                              {"ISO_CURR", "ISO|curr", "", 16},
                              {"NAME_RUSH", "Полное", "", 160},
                              {"SHORT_NAME", "Краткое", "", 100},
                              {"NAME_ENGL", "Анг", "", 100},
                              {"BEGIN_DATE", "Даты|с", "@d06.", 40},
                              {"END_DATE", "Даты|по", "@d06.", 40}},
                             "Выбрать|-|Сортировать по LAT2|Сортировать по Кратко",
                             [](const tqCountry& r) { return r.ISO_LAT2.view(); },
                             [](const tqCountry& r) { return r.SHORT_NAME.view(); },
                             l.SPR + "goslist.dbf",
                             [&l] { l.mLoad_Countries(); }},
                            code);
        }
        // Reached only for a value outside the cases above; it reads as nothing picked.
        return 0;
    }
};

} // namespace

void setupWindows() {
    // BgWindows is given a pointer, so the object has to outlive this call; being static it does,
    // and a second call binds the same object.
    static Windows windows;
    BgWindows::bind(&windows);
}

} // namespace tq::modules::guarantees
