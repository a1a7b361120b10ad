/*
 * Lets the operator choose a key file, lists its keys and imports the highlighted one. The kind
 * given to the constructor fixes the wording, the file extension and which of two queues is
 * displayed. Each action first calls storeAll(), so v_ holds what is currently typed, and stops if
 * that fails. reread() refills the queues from the file, and import() works on the row highlighted
 * in them.
 */
#include "crypto/ui/verba_import_window.h"

#include "crypto/ui/verba_slots_dirs_window.h"
#include "platform/fs.h"

namespace tq {

namespace {
const char* kindWord(int kind) {
    return kind == 1 ? "Подписи" : "Шифрования";
}
const char* kindExt(int kind) {
    return kind == 1 ? "lfx" : "pub";
}
} // namespace

VerbaImportWindow::VerbaImportWindow(tcWBotho& w, std::string& baseDir, int kind, QWidget* parent)
    : kit::Window(std::string("Импорт ключа ") + kindWord(kind), parent), w_(w), baseDir_(baseDir),
      kind_(kind) {
    v_.SZBASEDIR = baseDir;
    base_ = entry("Базовая папка:", kit::field(v_, "SZBASEDIR"), "@s255", 200);
    file_ = entry("Файл с открытым ключом:", kit::field(v_, "SZFILE"), "@s255", 200);
    lookup([this] { chooseFile(); }, "Выбрать файл");
    text("Список ключей в файле:");
    list_ = &verbaKeyFileColumns(list(kind == 1 ? sign_ : crypt_));
    list_->onChoose([this](std::size_t) { import(); });
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    std::string item = std::string("Импортировать Ключ Добавить ключ ") + kindWord(kind) +
                       " (из файла *." + kindExt(kind) + ")";
    connect(list_, &QWidget::customContextMenuRequested, this, [this, item](QPoint at) {
        // The popup returns the number of the chosen item; anything but 1 means that the single
        // entry was not picked.
        if (kit::popup(item, this, list_->viewport()->mapToGlobal(at)) == 1)
            import();
    });
    button("Обновить", [this] { reread(); });
    button("Импорт", [this] { import(); });
    // Hands back the outcome of the latest import attempt, not a fixed cancel value.
    button("Закрыть", [this] { closeWith(result_); });
    setListStyle(this, 10);
    enter2Tab(this);
}

void VerbaImportWindow::chooseFile() {
    if (!storeAll())
        return;
    // An empty name becomes a mask in the start folder, so the split below still yields a folder
    // to open.
    if (v_.SZFILE.empty())
        v_.SZFILE = fs::fromPosix(fs::startFolder()) + "\\*." + kindExt(kind_);
    std::string name = v_.SZFILE.str();
    std::size_t slash = name.rfind('\\');
    FilePick pick;
    pick.title = "Файл с открытым ключом";
    // Everything before the last backslash: for "C:\keys\a.pub" it is at index 7, giving
    // "C:\keys". A bare file name gives an empty folder.
    pick.folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    pick.filter = std::string("*.") + kindExt(kind_) + "|*." + kindExt(kind_);
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (chosen.empty())
        return;
    v_.SZFILE = chosen.front();
    // The entry has to show the new name before reread(), whose storeAll() would otherwise put the
    // old text back into v_.
    loadAll();
    reread();
}

void VerbaImportWindow::reread() {
    if (!storeAll())
        return;
    // Both queues are emptied first, so a blank or missing file name leaves an empty list instead
    // of the previous file's keys.
    crypt_.free();
    sign_.free();
    if (!v_.SZFILE.empty() && fs::exists(v_.SZFILE.view()))
        w_.mKeyFile2Queues(v_.SZFILE.view(), crypt_, sign_);
    list_->refresh();
    list_->setFocus();
}

void VerbaImportWindow::import() {
    if (!storeAll())
        return;
    // Written to the caller's string before the import is tried, so the typed folder is kept even
    // if no key is imported.
    baseDir_ = v_.SZBASEDIR.str();
    const Queue<qVerbaKeyExt>& q = shown();
    if (q.empty())
        return;
    std::size_t pos = list_->current();
    if (!pos) {
        message(std::string("Импорт ключа ") + kindWord(kind_), "Запись не выбрана");
        return;
    }
    // The file's own order counts: the list is sorted by identifier.
    int record = tcWBotho::keyRecordNumber(v_.SZFILE.view(), q[pos].KEY_ID.view());
    // The binding shows the key's owner, identifier and fingerprint and asks before the key
    // is trusted; it reports the library's own result.
    result_ = w_.mAddOpenKeyFromFile(v_.SZBASEDIR.view(), record, kind_, v_.SZFILE.view());
    // Any other result leaves the window open for another attempt.
    if (result_ == 1)
        closeWith(1);
}

} // namespace tq
