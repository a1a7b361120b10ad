/*
 * Has importFile read one object file into the context, where kind selects the window title, the
 * remembered file name and the object type. Success closes the window with 1; after a failure it
 * stays open with the values as entered.
 */
#include "crypto/ui/signatura_import_window.h"

namespace tq {

SignaturaImportWindow::SignaturaImportWindow(cSignatura& s, int32_t ctx, int32_t kind,
                                             QWidget* parent)
    : kit::Window(cSignatura::importTitle(kind), parent), s_(s), ctx_(ctx), kind_(kind) {
    v_.SZFILE = s.lastImportFile(kind);
    file_ = entry("Файл:", kit::field(v_, "SZFILE"), "@s255", 240);
    button("Входящий файл ...", [this] {
        // Stores the typed name first, because the picker starts from v_.SZFILE and loadAll later
        // rewrites the controls from v_.
        if (!storeAll())
            return;
        FilePick pick;
        pick.title = "Выберите файл";
        pick.name = v_.SZFILE.str();
        std::vector<std::string> chosen = ui().pickFiles(pick);
        if (!chosen.empty()) {
            v_.SZFILE = chosen.front();
            loadAll();
        }
    });
    show_ = check("Отображать пользовательский интерфейс показа объекта при импорте",
                  kit::field(v_, "FSHOW"));
    button("Импорт", [this] { import(); }, "Все файлы на разбор в XML");
    button("Отказ", [this] { closeWith(0); });
    enter2Tab(this);
}

void SignaturaImportWindow::import() {
    if (!storeAll())
        return;
    bool focus = false;
    const int rc = s_.importFile(ctx_, kind_, v_.FSHOW != 0, v_.SZFILE.view(), focus);
    if (!focus) // a blank or missing file name is no attempt
        last_ = rc;
    if (rc == 0) {
        closeWith(1);
        return;
    }
    // Only a file name problem moves the cursor; after a library failure the focus stays where it
    // was.
    if (focus)
        file_->setFocus();
}

} // namespace tq
