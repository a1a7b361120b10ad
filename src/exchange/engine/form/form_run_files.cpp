// File steps: move, copy, delete by masks, zip a block, files by mask.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/step_param.h"

#include "common/misc.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdlib>

namespace tq {

namespace {

// Files of a folder matching the masks, the subfolders' first (each before its parent).
void listFiles(const std::string& folder, const std::string& masks, bool tree,
               std::vector<std::string>& out) {
    std::vector<fs::Entry> all;
    if (!fs::list(folder, all))
        return;
    if (tree)
        for (const fs::Entry& e : all)
            if ((e.info.attrib & fs::AttrDirectory) && !(e.info.attrib & fs::AttrLink))
                listFiles(folder + e.name + "\\", masks, tree, out);
    std::size_t at = 0;
    while (at <= masks.size()) {
        std::size_t bar = masks.find('|', at);
        std::string mask(trim(masks.substr(at, bar == std::string::npos ? bar : bar - at)));
        for (const fs::Entry& e : all)
            if (!(e.info.attrib & fs::AttrDirectory) &&
                fs::matchMask(e.name, mask.empty() ? "*.*" : mask))
                out.push_back(folder + e.name);
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
}

} // namespace

cExdFormRun::End cExdFormRun::kMove() {
    std::string from, to;
    if (!expand(step.szParam1.view(), from) || !expand(step.szParam2.view(), to))
        return End::Next; // a path that does not expand is not touched; the run goes on
    if (const std::string dir = fs::withoutSeparators(fs::folderOf(to), fs::kSeparators);
        !dir.empty())
        (void)fs::createFolders(dir);
    if (Status st = fs::rename(from, to, true); !st) {
        message("Файл не перемещен",
                "Файл " + from + " не перемещен в " + to + ": " + failureText(st) +
                    ".||Подробности: MoveFile.Rename|" + failureText(st) + "||" + from + "|" + to,
                Icon::Error);
        return End::Next;
    }
    AddTrace("Файл перемещен в " + to);
    return End::Next;
}

cExdFormRun::End cExdFormRun::kCopy() {
    std::string from, to;
    if (!expand(step.szParam1.view(), from) || !expand(step.szParam2.view(), to))
        return End::Next;
    if (!fs::exists(from)) {
        AddTrace("Исходный файл для копирования не найден: " + from);
        return End::Next;
    }
    if (fs::exists(to)) {
        if (Status st = fs::removeFile(to); !st || fs::exists(to))
            AddTrace("Выходный файл уже существует, но удалить его нельзя: " + failureText(st) +
                     ". Файл: " + to);
        else
            AddTrace("Выходный файл для копирования уделен: " + to);
    }
    if (const std::string dir = fs::withoutSeparators(fs::folderOf(to), fs::kSeparators);
        !dir.empty())
        (void)fs::createFolders(dir);
    // Through a temporary name beside the target: the folder never shows a half copy.
    std::string data, error;
    if (Status st = fs::readAll(from, data); !st) {
        AddTrace("Ошибка копирования " + failureText(st) + " файла " + from + " в " + to);
        return End::Next;
    }
    if (!place(to, data, error)) {
        AddTrace("Ошибка копирования " + error + " файла " + from + " в " + to);
        return End::Next;
    }
    fs::Info info;
    if (fs::stat(from, info))
        (void)fs::setTimes(to, info.date, info.time);
    AddTrace("Файла скопирован " + from + " в " + to);
    return End::Next;
}

cExdFormRun::End cExdFormRun::kDelete() {
    std::string folder, masks;
    if (!expand(step.szParam1.view(), folder) || !expand(step.szParam2.view(), masks))
        return End::Next;
    folder = std::string(trimRight(folder));
    // A folder that expands to nothing, to a root or to a place outside the data root is never
    // emptied.
    if (!deletableFolder(folder)) {
        AddTrace("Удаление файлов отклонено: недопустимая папка \"" + folder + "\"");
        return End::Next;
    }
    folder = fs::withBackslash(folder, fs::kBackslash);
    const bool tree = std::atoi(std::string(trim(step.szParam3.view())).c_str()) != 0;
    std::vector<std::string> files;
    listFiles(folder, masks, tree, files);
    AddTrace(std::string("Удаление файлов") + (tree ? " в дереве" : "") + ". Путь: \"" + folder +
             "\", маска: \"" + masks + "\". Найдено: " + std::to_string(files.size()));
    for (const std::string& f : files) {
        AddTrace(" - удаление: " + f);
        if (Status st = fs::removeFile(f); !st)
            AddTrace("   - ошибка удаления: " + failureText(st));
    }
    return End::Next;
}

cExdFormRun::End cExdFormRun::kZip() {
    const std::string name = blockName(step.szParam2.view());
    const std::string p3 = step.szParam3.str();
    std::string inner, zipName;
    if (!expand(stepParam(p3, 1, 64), inner) || !expand(stepParam(p3, 65, 128), zipName))
        return End::Fail;
    AddTrace("----Заархивирование памяти " + name);
    tqMemBlock* b = block(name);
    if (!b) {
        message("Прогон формы остановлен", "Блок памяти c таким именем \"" + name + "\" НЕ найден!",
                Icon::Error);
        return End::Fail;
    }
    if (inner.empty() || !fs::isPlainName(inner)) {
        message("Прогон формы остановлен", "Имя файла не задано...", Icon::Error);
        return End::Fail;
    }
    if (zipName.empty() || !fs::isPlainName(zipName)) {
        message("Прогон формы остановлен", "Имя ZIP файла не задано...", Icon::Error);
        return End::Fail;
    }
    const std::string folder = runFolder();
    if (folder.empty()) {
        AddTrace("----Нет папки временных файлов");
        return End::Fail;
    }
    if (p3.size() >= 129 && std::atoi(p3.substr(128, 1).c_str()) != 0) {
        AddTrace("----Блок памяти " + name + " переводим в ДОС");
        b->data = cp1251ToCp866(b->data);
    }
    const std::string temp = folder + "\\" + inner, zip = folder + "\\" + zipName;
    const std::string size = std::to_string(b->data.size());
    if (!fs::writeAll(temp, b->data)) {
        AddTrace("----Блок памяти " + name + "(" + size + ") НЕ записан в файл: " + temp);
        return End::Fail;
    }
    AddTrace("----Блок памяти " + name + "(" + size + ") записан в файл: " + temp);
    for (std::size_t i = 1; i <= blocks.records(); ++i)
        if (blocks[i].SZNAME.view() == name) {
            blocks.del(i);
            break;
        }
    (void)fs::removeFile(zip);
    std::string data;
    if (exd.mAddFileToZip(zip, inner, temp) != 1 || !fs::readAll(zip, data)) {
        AddTrace("----ZIP файл не найден " + zip);
        return End::Fail;
    }
    tqMemBlock z;
    z.SZNAME = name;
    z.data = std::move(data);
    AddTrace("----Файл загружен: " + zip + ". Размер:" + std::to_string(z.data.size()) +
             ". Блок памяти: " + name);
    blocks.add(z);
    return End::Next;
}

cExdFormRun::End cExdFormRun::kByMask() {
    if (!expand(step.szParam1.view(), maskText))
        return End::Fail;
    byMask.free();
    std::size_t slash = maskText.find_last_of('\\');
    std::string folder = slash == std::string::npos ? "" : maskText.substr(0, slash + 1);
    std::string mask = slash == std::string::npos ? maskText : maskText.substr(slash + 1);
    std::vector<fs::Entry> found;
    (void)fs::list(folder.empty() ? "." : folder, found, mask);
    for (const fs::Entry& e : found) {
        if (e.info.attrib & fs::AttrDirectory)
            continue;
        tqFiles f;
        f.NAME = e.name;
        f.DATE = e.info.date;
        f.TIME = e.info.time;
        f.SIZE = int32_t(e.info.size);
        f.SZFULLNAME = folder + e.name;
        f.SZDESC = "*";
        byMask.add(f);
    }
    if (byMask.empty()) {
        AddTrace("Обработка прервана: не найдено годных файлов... Маска: " + maskText);
        return End::Fail;
    }
    AddTrace("По маске найдено файлов: " + std::to_string(byMask.records()) +
             ". Маска: " + maskText);
    shownTab = "Файлы по маске";
    nextEnabled = true;
    if (FormRunWindows* w = FormRunWindows::bound()) {
        w->showTab(*this, shownTab);
        w->setNext(*this, true);
    }
    return End::Pause;
}

cExdFormRun::End cExdFormRun::kChooseFile() {
    std::string list;
    if (!expand(step.szParam1.view(), list))
        return End::Fail;
    folderList.clear();
    std::size_t at = 0;
    while (at <= list.size() && !list.empty()) {
        std::size_t c = list.find(',', at);
        folderList.emplace_back(trim(list.substr(at, c == std::string::npos ? c : c - at)));
        if (c == std::string::npos)
            break;
        at = c + 1;
    }
    fileSelect.setPaths(folderList);
    const std::string p3 = step.szParam3.str();
    fileSelect.noRecognise = !p3.empty() && p3[0] == '1';
    if (!folderList.empty())
        fileSelect.ListSelectFileFolder(0, form.lType);
    shownTab = "Выбрать файл";
    // A form whose file choice reads records (the founders' or a DBF) goes on only once a file
    // is chosen.
    nextEnabled = !cExdFileSelect::choiceReadsRecords(exd, form.lType) || fileSelect.selected;
    waitsForChoice = !nextEnabled;
    if (FormRunWindows* w = FormRunWindows::bound()) {
        w->showTab(*this, shownTab);
        w->setNext(*this, nextEnabled);
    }
    return End::Pause;
}

cExdFormRun::End cExdFormRun::kQuery() {
    std::string query, name;
    expand(step.szParam1.view(), query, false);
    name = blockName(step.szParam2.view());
    if (query.empty() || name.empty())
        return End::Return;
    if (block(name)) {
        message("Прогон формы остановлен",
                "Блок памяти с таким именем \"" + name + "\" уже используется!", Icon::Error);
        return End::Fail;
    }
    AddTrace("Вызов: " + query);
    SZTEXT.clear();
    return End::Next;
}

} // namespace tq
