// DayFiles: the window that lists the files of a day's incoming folders and parses them for
// inspection: the date, the expanded folder and file masks, the files found, and a tag queue
// of its own that the tag window shows.
#pragma once

#include "common/files_queue.h"
#include "common/tqxml.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class cUFEBC;
class StatusWindow;

class DayFiles {
public:
    explicit DayFiles(cUFEBC& u);
    ~DayFiles();

    // cUFEBC.mViewDayFiles: the window on today's files. 0.
    static int mViewDayFiles(cUFEBC& u);

    // On opening, after a new date and on "Загрузить": the masks expanded for the date with
    // any session (the test circuit's folder mask in the test circuit), the folder list, the
    // files of every folder that match the file masks.
    void refresh();
    // Enter or a double click on a file (1-based row): the logs cleared, the file parsed into
    // the window's tag queue; false when there is no such row.
    bool parseOne(std::size_t row);
    // "XML": every listed file parsed into the tag queue; false when the list is empty.
    bool parseAll(StatusWindow* progress = nullptr);
    // The tag window over the window's queue (returns when it closes).
    void showTags();

    int32_t DATE = 0;
    std::string weekday;
    std::string SZPATHMASK; // "Маска пути"
    std::string SZFILEMASK; // "Маски файлов"
    std::vector<std::string> folders;
    Queue<tqFiles> files;
    tqXML tags;

private:
    cUFEBC& u_;
};

} // namespace tq
