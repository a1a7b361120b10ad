/*
 * Lets the user pick a text dump, parses it and shows its tables for checking before they replace
 * the journal. journalImportWindow() does the picking, the size limit and the parsing, and opens
 * the window only for a dump that parsed. The window works on its own copy, and nothing is written
 * until save() has been confirmed.
 */
#include "exchange/core/ui/journal_import_window.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "platform/fs.h"
#include "platform/ui/qt_ui.h"

#include <QApplication>
#include <QTabWidget>

namespace tq {

namespace {

// A dump larger than this is not read (2,048 characters a line, a million rows at most).
constexpr uint64_t kMaxDump = 256u << 20;

// Builds the columns from the record's descriptor, whose fields count from 1, so a field added to
// the record appears without a change here. The label serves as both field key and caption;
// SZDUMMY is left out.
template <class T> void allColumns(kit::ListView& l) {
    const RecordDesc& d = descriptor<T>();
    for (int i = 1; i <= int(d.count()); ++i) {
        const std::string& label = d.at(i)->f->label;
        if (label != "SZDUMMY")
            l.column(label, label, "", 50);
    }
}

} // namespace

JournalImportWindow::JournalImportWindow(cEXD& exd, const ExdJournalDump& dump, QWidget* parent)
    : kit::Window("Просмотр базы", parent), exd_(exd), dump_(dump) {
    moveOnWithEnter();
    button("Сохранить", [this] { save(); });
    sheet_ = tabs();
    // The lists are bound to the queues of dump_, the member, and not to the constructor's
    // argument, so they last as long as the window.
    allColumns<ZN_EXDList>(tab("EXDList").list(dump_.forms));
    allColumns<ZN_EXDStep>(tab("EXDStep").list(dump_.steps));
    allColumns<ZN_EXDSent>(tab("EXDSent").list(dump_.sent));
    allColumns<ZN_EXDGF>(tab("EXDGF").list(dump_.groups));
    tab("EXDKVT")
        .list(dump_.receipts)
        .column("ID", "ID", "", 40)
        .column("ID_Sent", "ID_Sent", "", 40)
        .column("lTypeKVT", "lTypeKVT", "", 30)
        .column("szKVT", "szKVT", "", 80)
        .column("szText", "szText", "@s256", 200);
    allColumns<ZN_EXD_AF>(tab("EXD_AF").list(dump_.fields));
    tab("Setup")
        .list(dump_.setup)
        .column("szCode", "szCode", "", 80)
        .column("szMeaning", "szMeaning", "", 200);
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(kit::dialogUnitsX(this, 520), kit::dialogUnitsY(this, 260));
}

bool JournalImportWindow::save() {
    // names, fresh and now are read with the same index, so all three must keep this table order.
    // With 120 records now and 95 in the dump, the first line reads "EXDList: сейчас 120, будет
    // 95"; a negative current count is shown as "?".
    static const char* const names[] = {"EXDList", "EXDSteps", "EXDSent",
                                        "EXDGF",   "EXDKVT",   "EXD_AF"};
    const std::size_t fresh[] = {dump_.forms.records(),    dump_.steps.records(),
                                 dump_.sent.records(),     dump_.groups.records(),
                                 dump_.receipts.records(), dump_.fields.records()};
    std::vector<int64_t> now = exd_.journal().mImportDB_Counts();
    std::string text = "Файлы журнала будут заменены загруженными записями:";
    for (int i = 0; i < 6; ++i)
        text += "|" + std::string(names[i]) + ": сейчас " +
                (now[i] < 0 ? std::string("?") : std::to_string(now[i])) + ", будет " +
                std::to_string(fresh[i]);
    std::vector<std::string> known = exd_.mKnownSettingKeys();
    text += "|Настройки: строк " + std::to_string(dump_.setup.records()) +
            " (пишутся только известные ключи)";
    text += "||Прежние файлы сохраняются с расширением .bak|Заменить?";
    // "Нет" is the default button, and refusing returns before any write, with the window still
    // open.
    if (!askYesNo("Импорт базы", text, BtnNo))
        return false;
    std::vector<std::string> skipped;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int rc = exd_.journal().mImportDB_Save(dump_, &skipped);
    // Restored before the result is tested, so neither the early return nor the message below
    // leaves the wait cursor on.
    QApplication::restoreOverrideCursor();
    if (rc != 0)
        return false;
    // Skipped keys are only reported: the import still counts as done, and the window closes with
    // 1.
    if (!skipped.empty()) {
        std::string list;
        for (const std::string& k : skipped)
            list += (list.empty() ? "" : ", ") + k;
        message("Импорт базы", "Неизвестные ключи настроек не записаны:|" + list, Icon::Warning);
    }
    closeWith(1);
    return true;
}

int journalImportWindow(cEXD& exd, std::string_view proposed, QWidget* parent) {
    FilePick pick;
    pick.title = "Файл для импорта базы";
    pick.filter = "Текстовые файлы (*.txt)|*.txt|Все файлы|*.*";
    std::string p(proposed);
    // Splits the proposed name at its last backslash: "D:\exd\base.txt" gives folder "D:\exd" and
    // name "base.txt". Without a backslash the folder stays empty and the whole text is the name.
    std::size_t slash = p.find_last_of('\\');
    pick.folder = slash == std::string::npos ? std::string() : p.substr(0, slash);
    pick.name = slash == std::string::npos ? p : p.substr(slash + 1);
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (chosen.empty())
        return 0;
    const std::string& path = chosen.front();
    fs::Info info;
    // stat() also fills info, whose size is needed for the limit below.
    if (!fs::exists(path) || !fs::stat(path, info)) {
        message("Импорт не выполнен", "Файл для импорта не найден " + path, Icon::Warning);
        return 0;
    }
    std::string text;
    ExdJournalDump dump;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The order matters: the size is tested first, so a file above 256 MiB is never read into
    // memory, and parse() sees only a text that was read successfully.
    bool ok = info.size <= kMaxDump && fs::readAll(path, text) && dump.parse(text);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        message("Импорт не выполнен", "Файл для импорта слишком велик " + path, Icon::Warning);
        return 0;
    }
    kit::runModal<JournalImportWindow>(exd, dump, parent);
    return 0;
}

} // namespace tq
