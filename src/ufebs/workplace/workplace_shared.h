// WorkplaceShared: small services several windows of the workplace share - the default day
// file name of an incoming message, the time of a day file, the report preview, the view of
// a row of "На оплату", the title of the SED tab and the folder check "Проверка" (the files a
// folder tree and masks find, and their list written as "InFile.txt").
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"
#include "platform/report.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
struct tq113_114;

class WorkplaceShared {
public:
    // cUFEBC.mDefaultXMLName: SZCURRPATH + the file's name up to its first point + ".xml"
    // (empty when the name is not a plain file name). 0.
    static int mDefaultXMLName(cUFEBC& u, std::string_view file, std::string& out);
    // cUFEBC.mGetFileTime: the date and time of the day file `id` of PQFILES: 1, or 0 with
    // both outputs unchanged.
    static int mGetFileTime(cUFEBC& u, int32_t id, int32_t& date, int32_t& time);
    // cUFEBC.mRunReportPreview: the pages in the preview; 1 when printed there, else 0.
    static int mRunReportPreview(const report::Report& r);
    // cUFEBC.mView113_114Row: the message behind a row of "На оплату" in the view of its type,
    // taken from its day list at the row's position: -1 when it is not there, else 0 (also for
    // a type the list does not show).
    static int mView113_114Row(cUFEBC& u, const tq113_114& row);
    // cUFEBC.mSetSEDTabTitle: the title, followed by " (n)" when the SED list holds n rows.
    static std::string mSEDTabTitle(std::string_view title, std::size_t rows);
    // The same over the title the SED list's look remembered in the object (SZTABSED), for the
    // `rows` of the day's SED list (PQSED).
    static std::string mSetSEDTabTitle(const cUFEBC& u, std::size_t rows);

    // ---- "Проверка" (cUFEBC.mFileListTool) --------------------------------------------------
    // The folder the window opens on: the loaded day's folder, else the start folder.
    static std::string fileListFolder(cUFEBC& u);
    // Empties the list and fills it with the files of the folder and its subfolders that match
    // the masks ("|" between them). The number of files.
    static std::size_t fileListLoad(std::string_view folder, std::string_view masks,
                                    Queue<tqFiles>& list);
    // "InFile.txt" in the folder replaced by the full names of the list, one a line (CR LF):
    // true, false when it could not be written (the old file is then kept).
    static bool fileListSave(std::string_view folder, const Queue<tqFiles>& list);
    // The window "Проверка" when one is bound: 0; UFEBS_NOT_AVAILABLE otherwise.
    static int mFileListTool(cUFEBC& u);
};

} // namespace tq
