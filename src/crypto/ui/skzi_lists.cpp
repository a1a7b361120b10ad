/*
 * Implements the register's window interface: the browse methods open list windows and the edit
 * methods open modal record windows. Each list goes through the browse template, which owns the
 * row queue, joins the database calls to SkziListWindow as callbacks and returns the chosen ID.
 * The edit callbacks call the database object rather than the record windows directly. The
 * database object is held by reference throughout, so it must outlive the open window.
 */
#include "crypto/ui/skzi_lists.h"

#include "crypto/skzi/skzi_db.h"
#include "crypto/ui/skzi_act_window.h"
#include "crypto/ui/skzi_client_window.h"
#include "crypto/ui/skzi_import_window.h"
#include "crypto/ui/skzi_list_window.h"
#include "crypto/ui/skzi_product_window.h"
#include "crypto/ui/skzi_sn_window.h"
#include "crypto/ui/skzi_status_window.h"
#include "platform/ui/qt_ui.h"

namespace tq {

namespace {

// A list window over a queue of T: loads with `load`, edits with `edit`.
template <class T>
int32_t browse(std::string_view title, bool select, int32_t id,
               const std::function<void(Queue<T>&)>& load,
               const std::function<int32_t(int32_t, int32_t)>& edit,
               const std::function<void(kit::ListView&)>& columns) {
    // The lambda writes this by reference and it is returned straight afterwards, so browse
    // depends on onGuiThread finishing the work before it returns.
    int32_t answer = 0;
    kit::onGuiThread([&] {
        // Declared before the window so that it is destroyed after it: the list and the callbacks
        // below refer to this queue for as long as the window exists.
        Queue<T> q;
        SkziListWindow w(title, select);
        kit::ListView& l = w.list(q);
        // Columns are set before start(), which loads and refreshes the list.
        columns(l);
        SkziListWindow::Table t;
        // The queue is captured by reference, so a reload refills the same object that the list
        // displays.
        t.load = [&q, load] { load(q); };
        t.rows = [&q] { return q.records(); };
        // Queue positions start at 1, matching the positions that the list reports.
        t.idAt = [&q](std::size_t p) { return q[p].ID; };
        t.edit = edit;
        w.start(l, std::move(t), id);
        w.run();
        // Stays 0 when the window is closed without a choice, and also whenever select is false.
        answer = w.result();
    });
    return answer;
}

} // namespace

// The first argument is the record's field label and the second the heading, and they may differ:
// lDate_Prev is shown as "DatePrev". Returning the same list lets a caller configure it in one
// expression, as the serial-number window does.
kit::ListView& skziStatusColumns(kit::ListView& l) {
    return l.column("ID", "ID", "@n_10", 30)
        .column("ID_SN", "ID_SN", "@n_10", 30)
        .column("ID_Act", "ID_Act", "@n_10", 30)
        .column("lStatus", "lStatus", "@n_3", 24)
        .column("lDate_Prev", "DatePrev", "@d06.", 44)
        .column("lDate_Next", "DateNext", "@d06.", 44)
        .column("lFlag", "Flag", "@n_10", 24);
}

// activeOnly is captured by value and handed to each load, so "Обновить" repeats the same filter.
int32_t QtSkziWindows::browseProduct(cSKZI_DB& db, int32_t id, int32_t activeOnly, bool select) {
    return browse<ZN_SKZIProduct>(
        "СКЗИ", select, id, [&db, activeOnly](auto& q) { db.mListProduct(q, activeOnly); },
        [&db](int32_t i, int32_t a) { return db.mEditProduct(i, a); },
        [](kit::ListView& l) {
            l.column("ID", "ID", "@n_10", 30)
                .column("lSort", "lSort", "@n_10", 24)
                .column("szName", "Название", "@s63", 120)
                .column("szPrintStr", "на печать", "@s63", 100)
                .column("szComment", "Описание", "@s254", 140)
                .column("lDate1", "Даты действия|с", "@d05.", 36)
                .column("lDate2", "Даты действия|по", "@d05.", 36)
                .column("lFlag", "Flag", "@n_10", 24);
        });
}

// One table serves two lists. kind is captured in both callbacks, so the rows loaded and the
// records edited from this window stay with the same kind; 2 gives the title "Клиент", any other
// value "Поставщик".
int32_t QtSkziWindows::browseClient(cSKZI_DB& db, int32_t id, int32_t kind, int32_t activeOnly,
                                    bool select) {
    return browse<ZN_SKZIClient>(
        kind == 2 ? "Клиент" : "Поставщик", select, id,
        [&db, kind, activeOnly](auto& q) { db.mListClientByKind(q, kind, activeOnly); },
        [&db, kind](int32_t i, int32_t a) { return db.mEditClient(i, kind, a); },
        [](kit::ListView& l) {
            l.column("ID", "ID", "@n_10", 30)
                .column("szCode", "Код", "@s63", 80)
                .column("szShortName", "Кратко", "@s127", 120)
                .column("szINN", "ИНН", "@s14", 56)
                .column("szAddress", "Адрес", "@s254", 140)
                .column("szTel", "Телефон", "@s63", 70)
                .column("szFIO", "ФИО", "@s63", 100);
        });
}

// Opened without select mode, so the result of browse carries nothing and 0 is returned. The edit
// callback passes 0 for both parent identifiers, whereas the serial-number window supplies its own
// record's ID as the last argument.
int32_t QtSkziWindows::browseStatus(cSKZI_DB& db) {
    browse<ZN_SKZIStatus>(
        "Status", false, 0, [&db](auto& q) { db.mListStatus(q); },
        [&db](int32_t i, int32_t a) { return db.mEditStatus(i, a, 0, 0); },
        [](kit::ListView& l) { skziStatusColumns(l); });
    return 0;
}

// As with clients, kind drives the title, the load and the edit together; changing only one of
// them would mix the two sorts of act in a window.
int32_t QtSkziWindows::browseAct(cSKZI_DB& db, int32_t kind) {
    browse<ZN_SKZIAct>(
        kind == 2 ? "Акт Выдачи" : "Акт Приемки", false, 0,
        [&db, kind](auto& q) { db.mListActByKind(q, kind); },
        [&db, kind](int32_t i, int32_t a) { return db.mEditAct(i, kind, a); },
        [](kit::ListView& l) {
            l.column("ID", "ID", "@n_10", 30)
                .column("szNN", "NN", "@s30", 60)
                .column("lDate", "Дата", "@d06.", 44)
                .column("ID_Client", "ID_Client", "@n_10B", 30)
                .column("ID_Product", "ID_Product", "@n_10B", 30)
                .column("szPrintStr", "На печать", "@s63", 100)
                .column("szComment", "Описание", "@s254", 140)
                .column("lFlag", "Flag", "@n_10", 24);
        });
    return 0;
}

// The zeros stand in the places of the product and act identifiers, as this list belongs to
// neither a particular product nor a particular act.
int32_t QtSkziWindows::browseSN(cSKZI_DB& db) {
    browse<ZN_SKZISN>(
        "СКЗИ", false, 0, [&db](auto& q) { db.mListSN(q); },
        [&db](int32_t i, int32_t a) { return db.mEditSN(i, a, 0, 0); },
        [](kit::ListView& l) {
            l.column("ID", "ID", "@n_10", 30)
                .column("ID_Product", "ID_Product", "@n_10", 30)
                .column("szSN", "Сер. Номер", "@s63", 120)
                .column("ID_Act", "ID_Act", "@n_10", 30)
                .column("szPrintStr", "на печать", "@s63", 100)
                .column("szComment", "Описание", "@s254", 140)
                .column("lFlag", "Flag", "@n_10", 24);
        });
    return 0;
}

int32_t QtSkziWindows::editProduct(cSKZI_DB& db, int32_t id, int32_t action) {
    return kit::runModal<SkziProductWindow>(db, id, action);
}

int32_t QtSkziWindows::editClient(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action) {
    return kit::runModal<SkziClientWindow>(db, id, kind, action);
}

// idAct comes before idSN here and in the window's constructor. Both are int32_t, so swapping them
// would compile and fill the wrong fields.
int32_t QtSkziWindows::editStatus(cSKZI_DB& db, int32_t id, int32_t action, int32_t idAct,
                                  int32_t idSN) {
    return kit::runModal<SkziStatusWindow>(db, id, action, idAct, idSN);
}

int32_t QtSkziWindows::editAct(cSKZI_DB& db, int32_t id, int32_t kind, int32_t action) {
    return kit::runModal<SkziActWindow>(db, id, kind, action);
}

// The arguments follow the constructor's order, product before act; the compiler cannot tell the
// two identifiers apart.
int32_t QtSkziWindows::editSN(cSKZI_DB& db, int32_t id, int32_t action, int32_t idProduct,
                              int32_t idAct) {
    return kit::runModal<SkziSNWindow>(db, id, action, idProduct, idAct);
}

// The window works through the import object alone, so the database argument is unused, and the
// modal result is dropped because the method returns nothing.
void QtSkziWindows::importSN(cSKZI_DB&, SkziImport& imp) {
    kit::runModal<SkziImportWindow>(imp);
}

} // namespace tq
