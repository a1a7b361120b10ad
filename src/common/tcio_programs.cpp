// Programs, shell, printers and viewers: what connects the program to the desktop.
#include "common/printer_queue.h"
#include "common/tcio.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/printers.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstring>

namespace tq {

namespace {

// A program waited for is given this long; one still running then goes on by itself.
constexpr int kRunWaitMs = 65535;

// The result of a desktop open, in the shell's terms: above 32 is success.
constexpr int kShellOk = 42;
constexpr int kShellNoAssociation = 31;

// The system's printer information level 1 takes four 32-bit fields and its three texts
// per printer; the listing is refused when that does not fit the 64,000 bytes it is given.
std::size_t printerInfoSize(const std::vector<printers::Printer>& list) {
    std::size_t n = 0;
    for (const auto& p : list)
        n += 16 + p.name.size() + 1 + p.description.size() + 1 + p.comment.size() + 1;
    return n;
}

} // namespace

int tcIO::mRunProgram(std::string_view commandLine, int wait, std::string_view workDir) {
    return mRunProgramArgv(proc::splitCommandLine(commandLine), wait, workDir);
}

int tcIO::mRunProgramArgv(const std::vector<std::string>& argv, int wait,
                          std::string_view workDir) {
    proc::Options o;
    o.workDir = std::string(workDir);
    o.hidden = true;
    o.wait = wait != 0;
    o.timeoutMs = kRunWaitMs;
    o.killOnTimeout = false;
    return proc::run(argv, o).started ? 0 : 1;
}

int tcIO::mShellOpen(std::string_view target) {
    std::string t(trimPadded(target));
    if (t.empty())
        return kShellNoAssociation;
    return ui().shellOpen(t) ? kShellOk : kShellNoAssociation;
}

int tcIO::mShellOpenStr(std::string_view paddedTarget) {
    return mShellOpen(trimPadded(paddedTarget));
}

void tcIO::mShellPrint(std::string_view fileName) {
    std::string f(trimPadded(fileName));
    if (!f.empty())
        printers::printFile(f);
}

int tcIO::mGetPrinters(Queue<tqPrinters>& q) {
    q.free();
    std::vector<printers::Printer> list = printers::list();
    std::size_t needed = printerInfoSize(list);
    if (needed > 64000) {
        message("Список принтеров не получен",
                "Сведения о принтерах больше допустимого (" + std::to_string(needed) +
                    " байт): список принтеров не получен.||Подробности: Необходимо: " +
                    std::to_string(needed));
        return 0;
    }
    for (const auto& p : list) {
        tqPrinters r;
        r.PPRINTERNAME = p.name;
        r.PSERVERNAME = p.description;
        r.PCOMMENT = p.comment;
        q.add(r);
    }
    return 0;
}

int tcIO::mPrinterListFormat(char* out, std::size_t capacity) {
    copyCut(out, capacity,
            "200L(2)|FM~Принтер~S(400)@s255@"
            "80L(2)|M~Описание~S(400)@s255@"
            "80L(2)|M~Комментарии~S(400)@s255@");
    return 0;
}

int tcIO::mFileDialog(std::string_view caption, char* name, std::size_t capacity, int flags) {
    std::string proposal(trimPadded(std::string_view(name, strnlen(name, capacity))));
    std::string aside;
    if (auto pos = proposal.find("\\!"); pos != std::string::npos) {
        aside = proposal.substr(pos, 19);
        proposal.resize(pos);
    }
    std::string filter = "All files|*.*";
    if (auto dot = proposal.rfind('.'); dot != std::string::npos && dot + 5 >= proposal.size() &&
                                        proposal.find_first_of("\\/", dot) == std::string::npos) {
        std::string ext = proposal.substr(dot + 1);
        filter = "Files " + ext + "|*." + ext + "|All files|*.*";
    }
    FilePick pick;
    pick.title = std::string(caption);
    pick.filter = filter;
    if (auto slash = proposal.find_last_of("\\/"); slash != std::string::npos) {
        pick.folder = proposal.substr(0, std::min<std::size_t>(slash, 119));
        pick.name = proposal.substr(slash + 1, 119);
    } else {
        pick.name = proposal.substr(0, 119);
    }
    // Runtime file-dialog flags: 1 save, 8 several files.
    pick.save = (flags & 1) != 0;
    pick.multiple = (flags & 8) != 0;
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (chosen.empty() || chosen.front().empty())
        return 0;
    copyCut(name, capacity, std::string(trimPadded(chosen.front())) + aside);
    return 1;
}

int tcIO::mFileDialogByExt(char* name, std::size_t capacity) {
    std::string proposal(trimPadded(std::string_view(name, strnlen(name, capacity))));
    auto slash = proposal.find_last_of("\\/");
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string ext;
    if (auto dot = proposal.rfind('.'); dot != std::string::npos && dot >= nameStart)
        ext = lower1251(proposal.substr(dot + 1, 10));

    // Pairs of description and pattern; the port takes them without a closing "|".
    std::string filter;
    if (ext == "xls")
        filter = "Файлы Excel|*.xls|";
    else if (ext == "xlsx")
        filter = "Файлы Excel|*.xlsx|";
    else if (ext == "txt")
        filter = "Текстовые файлы|*.txt|";
    else if (!ext.empty())
        filter = "Файлы " + ext + "|*." + ext + "|";
    filter += "Все файлы|*.*";

    FilePick pick;
    pick.title = "Выберите файл";
    pick.filter = filter;
    if (slash != std::string::npos) {
        pick.folder = proposal.substr(0, slash + 1);
        pick.name = proposal.substr(slash + 1);
    } else {
        pick.name = proposal;
    }
    std::vector<std::string> chosen = ui().pickFiles(pick);
    if (chosen.empty() || chosen.front().empty())
        return 0;
    copyCut(name, capacity, chosen.front());
    return 1;
}

int tcIO::mViewBuff(std::string_view text, int dos, std::string_view fileName) {
    if (TextWindows* w = TextWindows::bound())
        w->viewText(text, dos != 0, fileName);
    return 0;
}

int tcIO::mViewTxtFile(std::string_view fileName, int dos) {
    std::string name(trimPadded(fileName));
    std::string text;
    // A folder is no text to show.
    Status st = fs::isDir(name) ? Status(5) : fs::readAll(name, text);
    if (!st) {
        error("Ошибка чтения файла", "Ошибка: CreateFile " + name + "|" + errorText(st));
        return -1;
    }
    if (dos)
        text = cp866ToCp1251(text);
    return mViewBuff(text, dos, name);
}

} // namespace tq
