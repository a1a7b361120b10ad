/*
 * Takes a snapshot of the loaded PNU entries and works out from it the list of workbooks they came
 * from. The copying runs under the owner lock, and the two lists then show the window's own
 * queues, so a later reload does not change an open window. Choosing a workbook hands its path to
 * the system to open.
 */
#include "ufebs/workplace/ui/pnu_window.h"

#include "platform/fs.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"

#include <QTabWidget>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace tq {

PnuWindow::PnuWindow(cUFEBC& u, QWidget* parent) : kit::Window("PNU", parent), u_(u) {
    moveOnWithEnter();
    {
        std::lock_guard lock(u_.ownerLock());
        const WorkplaceLists& w = workplaceLists(u_);
        // Counts the entries by full file name. Three entries from one workbook and two from
        // another give two files with LRECS 3 and 2; a workbook that gave no entries does not
        // appear.
        std::map<std::string, int32_t> counts;
        for (std::size_t n = 1; n <= w.PQPNU.records(); ++n) {
            const tqPNU& r = *w.PQPNU.get(n);
            rows_.add(r);
            ++counts[r.SZFULLNAME.str()];
        }
        std::vector<tqPnuFile> files;
        for (const auto& [name, recs] : counts) {
            tqPnuFile f;
            f.SZFULLNAME = name;
            f.LRECS = recs;
            fs::Info info;
            // A file that cannot be read now stays in the list with date, time and size 0, and so
            // sorts before the dated ones.
            if (fs::stat(name, info).ok()) {
                f.LDATE = info.date;
                f.LTIME = info.time;
                f.LSIZE = static_cast<int64_t>(info.size);
            }
            files.push_back(f);
        }
        // Oldest first, by date and then time. The stable sort leaves files with equal stamps in
        // the map's order, which is by name.
        std::stable_sort(files.begin(), files.end(), [](const tqPnuFile& a, const tqPnuFile& b) {
            return a.LDATE != b.LDATE ? a.LDATE < b.LDATE : a.LTIME < b.LTIME;
        });
        // Numbers are given after sorting, so ID runs from 1 in the order shown.
        int32_t id = 0;
        for (tqPnuFile& f : files) {
            f.ID = ++id;
            fileRows_.add(f);
        }
    }
    text("Путь для файлов PNU*.xls: " + u_.SZPNUPATH.str());
    kit::Form& r = tab("Отчет");
    entries_ = &r.list(rows_);
    entries_->column("NN", "NN", "", 24)
        .column("SZNAME", "Наименование резидента", "", 160)
        .column("SZOGRN", "ОГРН", "", 56)
        .column("SZINN", "ИНН", "", 56)
        .column("DDATEREG", "Дата рег.", "", 44)
        .column("LGROUP", "Гр", "", 16)
        .column("SZFULLNAME", "Файл", "", 120);
    // The tab title needs the file count, so fileRows_ has to be complete before the tab is made.
    kit::Form& f = tab("Файлы (" + std::to_string(fileRows_.records()) + ")");
    files_ = &f.list(fileRows_);
    files_->column("ID", "#", "", 16)
        .column("SZFULLNAME", "Полный путь", "", 200)
        .column("LRECS", "Записей", "", 36)
        .column("LDATE", "Дата", "@d06.", 44)
        .column("LTIME", "Время", "@t04", 40)
        .column("LSIZE", "Размер", "", 48);
    files_->onChoose([this](std::size_t pos) {
        if (const tqPnuFile* p = fileRows_.get(pos))
            ui().shellOpen(p->SZFULLNAME.view());
    });
    endRows();
    button("Выход", [this] { closeWith(0); });
    kit::setListStyle(this, 10);
    resize(900, 500);
}

} // namespace tq
