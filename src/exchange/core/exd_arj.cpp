// Archives that only the outside archiver builds: many files from a list, and volumes of a
// fixed size. The archiver is the system's arj tool (setting "szArjProgram"), started with
// an argument vector and its working folder, never through a command interpreter. Member
// names are plain names inside the working folder; the list file holds the names as they are
// on disk, one per line ended by LF, since that is how this archiver reads its list.
#include "exchange/core/exd.h"

#include "common/misc.h"

#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/ui_port.h"

#include <mutex>

namespace tq {

namespace {

// Calls that use the tools folder run one at a time.
std::mutex toolsMutex;

std::string arjQuoted(const std::vector<std::string>& argv) {
    std::string s;
    for (const std::string& a : argv)
        s += (s.empty() ? "" : " ") + a;
    return "\"" + s + "\"";
}

} // namespace

int cEXD::mArjMarkedFilesToMem(std::string_view archiveName,
                               const std::vector<std::pair<std::string, std::string>>& entries,
                               std::string& archive) {
    mInit();
    archive.clear();
    std::string name = fs::nameOf(archiveName);
    if (!fs::isPlainName(name))
        return 0;
    // A private folder of this call: nothing of it stays, and no other call shares it.
    std::string work;
    if (!fs::createTempFolder(fs::tempFolder(), "arj", work))
        return 0;
    std::string list;
    for (const auto& [mark, path] : entries)
        if (mark == "*")
            list += fs::toPosix(path) + "\n";
    const std::string listPath = work + "\\ListArj.lst", arjPath = work + "\\" + name;
    int result = 0;
    if (fs::writeAll(listPath, list)) {
        std::vector<std::string> argv = {mArjProgram(), "a", "-e", "-y", name, "!ListArj.lst"};
        proc::Options o;
        o.workDir = work;
        proc::Result r = proc::run(argv, o);
        if (!r.started) {
            mLog("-- Ошибка запуска программы " + arjQuoted(argv), 1);
        } else if (!fs::exists(arjPath)) {
            message("Архив не создан",
                    "Архиватор не создал архив.||Подробности: arj not found: " + arjPath,
                    Icon::Error);
        } else if (r.exitCode == 0 && fs::readAll(arjPath, archive)) {
            result = 1;
        } else {
            archive.clear();
            mLog("-- Ошибка архивации " + arjQuoted(argv) + " код " + std::to_string(r.exitCode),
                 1);
        }
    }
    (void)fs::removeFile(listPath);
    (void)fs::removeFile(arjPath);
    (void)fs::removeFolder(work);
    return result;
}

int cEXD::mMakeArjFromList_v3(std::string_view archiveName, int32_t volumeKb,
                              Queue<tqRunMsg>& runLog, const std::vector<tqGroupMember>& files,
                              std::vector<std::string>& volumes) {
    mInit();
    volumes.clear();
    std::lock_guard lock(toolsMutex);
    const std::string work = "tools";
    const std::string P = "mMakeArjFromList_v3";
    std::string name = fs::nameOf(archiveName);
    if (!fs::isPlainName(name)) {
        mQLogC(runLog, P + " - недопустимое имя архива " + std::string(archiveName));
        return -3;
    }
    (void)fs::createFolders(work);
    mQLogC(runLog, P + "- рабочая папка: " + fs::fromPosix(fs::startFolder()) + "\\" + work);
    std::vector<std::string> argv = {
        mArjProgram(),    "a", "-v" + std::to_string(volumeKb) + "k", "-y", "-e", name,
        "!ListArj_v3.lst"};
    mQLogC(runLog, P + "- задание: " + arjQuoted(argv));

    std::string list;
    std::vector<std::string> written;
    for (const tqGroupMember& f : files) {
        if (f.data.empty())
            continue;
        // A name from outside never leaves the working folder.
        std::string member = fs::nameOf(f.name);
        if (!fs::isPlainName(member)) {
            mQLogC(runLog, P + "- недопустимое имя файла: " + f.name);
            break;
        }
        std::string path = work + "\\" + member;
        if (!fs::writeAll(path, f.data)) {
            mQLogC(runLog, P + "- ошибка записи файла: " + path);
            break;
        }
        written.push_back(path);
        (void)fs::setTimes(path, f.date, f.time);
        list += fs::toPosix(path).substr(fs::toPosix(work).size() + 1) + "\n";
        mQLogC(runLog,
               P + "- выгружен файл: " + member + " размер " + std::to_string(f.data.size()));
    }
    std::vector<fs::Entry> old;
    if (fs::list(work, old, name + ".A??"))
        for (const fs::Entry& e : old)
            if (Status st = fs::removeFile(work + "\\" + e.name); !st)
                message("Ошибка архива ARJ",
                        "Прежний том архива не удален.||Подробности: " +
                            cMisc().mGetErrorText(int32_t(st.code())) + "|" + work + "\\" +
                            e.name,
                        Icon::Error);

    int result = 0;
    const std::string listPath = work + "\\ListArj_v3.lst";
    (void)fs::removeFile(listPath);
    if (Status st = fs::writeAll(listPath, list); !st) {
        result = -1;
    } else {
        mQLogC(runLog, "Запуск программы " + arjQuoted(argv));
        proc::Options o;
        o.workDir = work;
        proc::Result r = proc::run(argv, o);
        if (!r.started) {
            mQLogC(runLog, "-- Ошибка запуска программы " + arjQuoted(argv));
            result = -2;
        } else {
            if (r.exitCode != 0) {
                mQLogC(runLog, "-- Архиватор завершился с кодом " + std::to_string(r.exitCode));
                result = -4;
            }
            mQLogC(runLog, P + "- Поиск томов " + name + ".A??");
            std::vector<fs::Entry> found;
            if (fs::list(work, found, name + ".A??"))
                for (const fs::Entry& e : found) {
                    volumes.push_back(work + "\\" + e.name);
                    noteToolsFile(volumes.back());
                    mQLogC(runLog, P + "-    том " + volumes.back());
                }
        }
    }
    (void)fs::removeFile(listPath);
    for (const std::string& w : written)
        (void)fs::removeFile(w);
    mQLogC(runLog, P + "- рабочая папка: " + fs::fromPosix(fs::startFolder()));
    return result;
}

} // namespace tq
