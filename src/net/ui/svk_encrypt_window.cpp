/*
 * Encrypts one file through svk_ and shows the trace of the run. While the window exists, svk_
 * writes its trace to trace_, the queue behind the list; the destructor gives the former queue
 * back. Choosing a file goes through setInput(), which derives the output name, and start() runs
 * the encryption from the values then in the entries.
 */
#include "net/ui/svk_encrypt_window.h"

#include "crypto/signatura/signatura.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

SvkEncryptWindow::SvkEncryptWindow(cSVK& svk, int32_t ctx, QWidget* parent)
    : kit::Window("Шифрование файла", parent), svk_(svk), ctx_(ctx), previousTrace_(svk.PQTRACE),
      previousErrors_(svk.PQERROR) {
    // The run's trace lines go to this window's list while it is open.
    svk_.mSetTraceQueues(&trace_, previousErrors_);
    button("Входящий файл ...", [this] {
        FilePick pick;
        pick.title = "Выберите файл";
        std::vector<std::string> chosen = ui().pickFiles(pick);
        if (!chosen.empty())
            setInput(chosen.front());
    });
    entry("", kit::field(v_, "SZIN"), "@s254", 240);
    entry("Исходящий файл", kit::field(v_, "SZOUT"), "@s254", 240);
    check("PKCS7", kit::field(v_, "FPKCS7"));
    check("Создать конверт", kit::field(v_, "FENVELOPE"));
    list_ = &list(trace_)
                 .column("LDATE", "Дата", "@d6.", 36)
                 .column("LTIME", "Время", "@t4", 28)
                 .column("LLEVEL", "Ошибка", "@n6", 24)
                 .column("SZTEXT", "Описание", "@s255", 200);
    button(
        "Запуск", [this] { start(); }, "Все файлы на разбор в XML");
    button("Выход", [this] { closeWith(0); });
    setListStyle(this, 10);
    enter2Tab(this);
}

// trace_ dies right after this body, so svk_ must stop pointing at it here.
SvkEncryptWindow::~SvkEncryptWindow() {
    svk_.mSetTraceQueues(previousTrace_, previousErrors_);
}

// Replaces any output name and envelope flag set before, since both are derived anew from the
// input name; loadAll() then shows them.
void SvkEncryptWindow::setInput(std::string_view file) {
    bool envelope = false;
    v_.SZIN = file;
    v_.SZOUT = cSignatura::encryptOutputName(file, envelope);
    v_.FENVELOPE = envelope ? 1 : 0;
    loadAll();
}

// The trace is cleared before the overwrite question, so answering no leaves an empty list. An
// empty output name skips the question and is passed on empty.
void SvkEncryptWindow::start() {
    if (!storeAll())
        return;
    trace_.free();
    std::string out(trim(v_.SZOUT.view()));
    if (!out.empty() && fs::exists(out)) {
        if (message("Вопрос!", "Выходной файл уже существует " + out + "||Продолжать?",
                    Icon::Question, BtnYes | BtnNo, BtnYes) != BtnYes)
            return;
        (void)fs::removeFile(out);
    }
    svk_.encryptFileRun(ctx_, v_.SZIN.view(), out, v_.FENVELOPE != 0, v_.FPKCS7);
    list_->refresh();
}

} // namespace tq
