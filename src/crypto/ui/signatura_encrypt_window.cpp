/*
 * Starts a file encryption through the cSignatura manager and shows what it traced. The window
 * lends its own queue to s_.PQTRACE for as long as it lives, and list_ displays that queue. A run
 * first stores the controls into v_ and redraws the trace afterwards.
 */
#include "crypto/ui/signatura_encrypt_window.h"

namespace tq {

SignaturaEncryptWindow::SignaturaEncryptWindow(cSignatura& s, int32_t /*ctx*/, QWidget* parent)
    : kit::Window("Шифрование файла", parent), s_(s), previous_(s.PQTRACE) {
    s_.PQTRACE = &trace_;
    entry("Входящий файл:", kit::field(v_, "SZIN"), "@s255", 240);
    button("Входящий файл ...", [this] {
        FilePick pick;
        pick.title = "Выберите файл";
        std::vector<std::string> chosen = ui().pickFiles(pick);
        if (!chosen.empty())
            setInput(chosen.front());
    });
    entry("Выходной файл:", kit::field(v_, "SZOUT"), "@s255", 240);
    check("Создать конверт", kit::field(v_, "FENVELOPE"));
    check("PKCS7", kit::field(v_, "FPKCS7"));
    list_ = &list(trace_)
                 .column("DATE", "Дата", "@d6.", 36)
                 .column("TIME", "Время", "@t4", 28)
                 .column("ERROR", "Ошибка", "@n6", 24)
                 .column("SZDESC", "Описание", "@s255", 200);
    button("Запуск", [this] { start(); });
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
}

SignaturaEncryptWindow::~SignaturaEncryptWindow() {
    // Puts back the pointer saved at construction, because trace_ dies with the window. Windows
    // that overlap on one manager must therefore be destroyed in reverse order.
    s_.PQTRACE = previous_;
}

void SignaturaEncryptWindow::setInput(std::string_view file) {
    bool envelope = false;
    v_.SZIN = file;
    // encryptOutputName also sets envelope, so the flag can be read only after this call.
    v_.SZOUT = cSignatura::encryptOutputName(file, envelope);
    v_.FENVELOPE = envelope ? 1 : 0;
    loadAll();
}

void SignaturaEncryptWindow::start() {
    if (!storeAll())
        return;
    s_.encryptRun(v_.SZOUT.view());
    list_->refresh();
}

} // namespace tq
