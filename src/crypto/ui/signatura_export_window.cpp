/*
 * Collects a file name and three flags and has exportFile write one object of the context. The
 * window closes with 1 after a written file and with 0 on "Отказ"; a failed attempt leaves it
 * open, so the operator can correct the values and try again.
 */
#include "crypto/ui/signatura_export_window.h"

namespace tq {

SignaturaExportWindow::SignaturaExportWindow(cSignatura& s, int32_t ctx, int32_t kind,
                                             std::string_view file, QWidget* parent)
    : kit::Window("Экспорт", parent), s_(s), ctx_(ctx), kind_(kind) {
    v_.SZFILE = file;
    file_ = entry("Файл:", kit::field(v_, "SZFILE"), "@s255", 240);
    button("Выходной файл ...", [this] {
        // The typed name has to be in v_ before the picker opens, since the picker starts from it.
        if (!storeAll())
            return;
        FilePick pick;
        pick.title = "Выберите файл";
        pick.name = v_.SZFILE.str();
        pick.save = true;
        std::vector<std::string> chosen = ui().pickFiles(pick);
        if (!chosen.empty()) {
            v_.SZFILE = chosen.front();
            loadAll();
        }
    });
    check("Отображать пользовательский интерфейс показа объекта при экспорте",
          kit::field(v_, "FSHOW"));
    check("Экспорт объекта в DER-кодировке", kit::field(v_, "FDER"));
    check("Генерация закрытого ключа для квалифицированного сертификата по ГОСТ Р\n34.10-2012.",
          kit::field(v_, "FGOST"));
    button("Экспорт", [this] { exportObject(); }, "Запуск");
    button("Отказ", [this] { closeWith(0); });
    enter2Tab(this);
}

void SignaturaExportWindow::exportObject() {
    if (!storeAll())
        return;
    // Set by exportFile when the file name needs correcting. last_ then keeps its earlier value,
    // so -1 stays -1 until a real attempt.
    bool focus = false;
    const int rc = s_.exportFile(ctx_, kind_, v_.FSHOW != 0, v_.FDER != 0, v_.FGOST != 0,
                                 v_.SZFILE.view(), focus);
    if (!focus) // a blank or existing file name is no attempt
        last_ = rc;
    if (rc == 0) {
        closeWith(1);
        return;
    }
    if (focus)
        file_->setFocus();
}

} // namespace tq
