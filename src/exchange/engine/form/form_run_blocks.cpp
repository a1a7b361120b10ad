// Step kinds on single blocks and files: initialisation, load, write, release, show, drive
// letters, outside programs and the saved extension.
#include "exchange/core/exd.h"
#include "exchange/core/exd_windows.h"
#include "exchange/engine/form/form_run.h"
#include "exchange/engine/form/step_param.h"
#include "platform/picture.h"

#include "common/misc.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/quoted.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>

namespace tq {

namespace {

// Carries out the steps that work on one block, file, drive letter or outside program. kLoad puts
// a file into a named block of the run; kWrite, kShow and kFree find it again by that name, so a
// load has to come before them. Parameters come from the current step, and most are expanded for
// the run's form and date first. A step answers Next to go on, Pause to hand over to the operator,
// or Fail, on which mRunSteps ends the run and takes back what it placed.
int number(std::string_view s) {
    // Text without leading digits gives 0, so an empty parameter reads as a switch that is off;
    // "12ab" gives 12.
    return std::atoi(std::string(trim(s)).c_str());
}

std::string hm(int32_t time) {
    Hms t = hmsFromClock(time);
    char b[8];
    std::snprintf(b, sizeof b, "%02d:%02d", t.hour, t.minute);
    return b;
}

// An absolute program path: a drive letter, a share or a POSIX root.
bool absoluteProgram(std::string_view p) {
    // The character after the colon must be a separator: "C:\x.exe" passes, but "C:x.exe" does
    // not, since it depends on the current folder of that drive.
    return (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) ||
           (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') || (!p.empty() && p[0] == '/');
}

// The program a step may name: an absolute path, or a script of the program's own "tools"
// folder ("tools\\fz115.cmd"), which resolves in the start folder and never in the current
// one. Empty when the step names anything else.
std::string stepProgram(std::string_view p) {
    if (absoluteProgram(p))
        return std::string(p);
    constexpr std::string_view tools = "tools";
    // For "tools\fz115.cmd" the first five characters match in either case, the separator stands
    // at index 5 and the name is "fz115.cmd". A bare "tools\" has 6 characters, fails the length
    // test and gives an empty result.
    if (p.size() > tools.size() + 1 && upper1251(p.substr(0, tools.size())) == "TOOLS" &&
        (p[tools.size()] == '\\' || p[tools.size()] == '/')) {
        std::string_view name = p.substr(tools.size() + 1);
        if (fs::isPlainName(name))
            return fs::fromPosix(fs::startFolder()) + "\\tools\\" + std::string(name);
    }
    return {};
}

} // namespace

cExdFormRun::End cExdFormRun::kInit() {
    // When this is false the step still maps the drive and sets the counts, but leaves verbaBase
    // and verbaSecret alone and writes no trace line.
    const bool usable = exd.FWBOTHOERROR == 0;
    std::string base, secretDir;
    if (!expand(step.szParam1.view(), base))
        return End::Fail;
    {
        auto lock = cExdKeys::keyUse();
        keys_.mDeleteVirtualDisk();
    }
    exd.SZVD = "B:";
    // The key folder on "B:" for the steps that follow; the mapping belongs to this run.
    unmapDrive("B:");
    if (!base.empty())
        (void)mapDrive("B:", base);
    // If this expansion fails, "B:" is already mapped; the end of the run removes it.
    if (!expand(step.szParam2.view(), secretDir))
        return End::Fail;
    // A count of 0 or 1, or none at all, keeps the current value: 1 from mOpen, or what an earlier
    // step of this kind set.
    int s = number(stepParam(step.szParam3.view(), 1, 2));
    int c = number(stepParam(step.szParam3.view(), 3, 4));
    if (s > 1)
        LCOUNTSIGN = s;
    if (c > 1)
        LCOUNTCRYPT = c;
    if (usable && !base.empty()) {
        verbaBase = base;
        // Without a secret-key folder of its own, the step uses the base folder for both.
        verbaSecret = secretDir.empty() ? base : secretDir;
    }
    if (usable)
        AddTrace("Инициализация. BaseDir=" + base +
                 ", SecretDir=" + (secretDir.empty() ? base : secretDir));
    return End::Next;
}

cExdFormRun::End cExdFormRun::kLoad() {
    const std::string p3 = step.szParam3.str();
    const bool connect = !p3.empty() && p3[0] == '1';
    if (connect) {
        // The share of the form is reached through its mapped folder, so no user name or
        // password is sent anywhere; the step's password slot is not read.
        std::string share(trimRight(form.szFN.view()));
        // The test applies only if the form names a share; an empty one goes straight on to
        // loading.
        if (!share.empty() && !fs::isDir(share)) {
            message("Ошибка подключения ресурса",
                    "Сетевой ресурс " + inQuotes(share) +
                        " недоступен: подключение не выполнено.||Подробности: Error connect to  " +
                        inQuotes(share) + "|" +
                        cMisc().mGetErrorText(67), // the network name cannot be found
                    Icon::Error);
            return End::Fail;
        }
    }
    const std::string name = blockName(step.szParam2.view());
    std::string file;
    if (!expand(step.szParam1.view(), file))
        return End::Fail;
    SCANSTR = file;
    // Checked before anything is read: block() returns the first match, so a second block of the
    // same name could not be reached.
    if (block(name)) {
        message("Прогон формы остановлен",
                "Блок памяти с таким именем " + inQuotes(name) + " уже используется!", Icon::Error);
        return End::Fail;
    }
    if (file.find_first_of("?*") != std::string::npos) {
        // The first file the mask finds in its folder.
        std::size_t slash = file.find_last_of('\\');
        // The folder keeps its closing backslash so that the found name can simply be appended:
        // "C:\in\*.xml" splits into "C:\in\" and "*.xml", and a hit "a.xml" gives "C:\in\a.xml".
        std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
        std::string mask = slash == std::string::npos ? file : file.substr(slash + 1);
        std::vector<fs::Entry> found;
        (void)fs::list(folder.empty() ? "." : folder, found, mask);
        // A directory may match the mask too and cannot be loaded. A folder that could not be
        // listed leaves found empty as well and ends in the same trace line.
        std::erase_if(found, [](const fs::Entry& e) { return e.info.attrib & fs::AttrDirectory; });
        if (found.empty()) {
            AddTrace("Файл по маске не найден: " + file);
            return End::Fail;
        }
        file = folder + found.front().name;
        // SCANSTR held the mask until now; from here on it names the actual file.
        SCANSTR = file;
        exd.mLog("Файл на обработку: " + file, 1);
    }
    std::string data;
    if (Status st = fs::readAll(file, data); !st) {
        message("Ошибка чтения файла",
                "Файл отчета не найден: " + file +
                    ". Положите файл отчета туда или исправьте \"Путь к файлу\" в свойствах "
                    "формы.||Подробности: tcIO.mFile2MemSize|Error CreateFile " + file + "|" +
                    cMisc().mGetErrorText(int32_t(st.code())),
                Icon::Error);
        return End::Fail;
    }
    tqMemBlock b;
    b.SZNAME = name;
    b.data = std::move(data);
    // Taken from b.data because data has been moved from.
    const std::size_t size = b.data.size();
    blocks.add(b);
    RememberLoadedFile(file);
    (void)exd.mGetFileDateTime(file, DTDATE, DTTIME);
    lastLoaded = file;
    AddTrace("- Файл для распознания: " + file + ". Размер:" + std::to_string(size) + " от " +
             dateText(DTDATE, "@d06.", true) + " " + hm(DTTIME));
    // The block is already in the run when the checks start. If they refuse the file, the step
    // fails and the end of the run frees the block.
    if (!loadCheck())
        return End::Fail;
    AddTrace("- Файл загружен: " + file + ". Размер:" + std::to_string(size) +
             ". Блок памяти: " + name);
    return End::Next;
}

cExdFormRun::End cExdFormRun::kWrite() {
    const std::string name = blockName(step.szParam2.view());
    tqMemBlock* b = block(name);
    if (!b) {
        message("Прогон формы остановлен",
                "Блок памяти c таким именем " + inQuotes(name) + " НЕ найден!", Icon::Error);
        return End::Fail;
    }
    if (trim(step.szParam1.view()).empty()) {
        message("Прогон формы остановлен", "Имя файла не задано...", Icon::Error);
        return End::Fail;
    }
    // The template is kept unexpanded here, tokens included; the expanded name goes into target.
    SCANSTRXML = std::string(trimRight(step.szParam1.view()));
    std::string target;
    if (!expand(step.szParam1.view(), target))
        return End::Fail;
    const std::string p3 = step.szParam3.str();
    // The second character of parameter 3 asks for CP866, so "01" converts and "10" does not. The
    // block itself is changed: later steps that use it get the CP866 bytes, and the size below is
    // counted after the conversion.
    if (p3.size() >= 2 && number(p3.substr(1, 1)) != 0)
        b->data = cp1251ToCp866(b->data);
    const std::string size = std::to_string(b->data.size());
    // A first date of 0 means the form has no XML-only period. Otherwise a report dated on or
    // after that day gets its sent record but no file, and the step still counts as done.
    if (form.lDate1 != 0 && DATE >= form.lDate1) {
        AddTrace("Блок памяти " + name + "(" + size +
                 ") НЕ пишем в файл (XML отчет только): ДатаОтч " + dateText(DATE, "@d06.", true) +
                 " >= " + dateText(form.lDate1, "@d06.", true));
        AddSentRecord();
        return End::Next;
    }
    if (const std::string dir = fs::withoutSeparators(fs::folderOf(target), fs::kSeparators);
        !dir.empty())
        (void)fs::createFolders(dir);
    if (fs::exists(target)) {
        // Asked before AddSentRecord, so an answer of No ends the run without a sent record from
        // this step. No is also the default button.
        if (message("Внимание!", "Файл с таким именем уже есть " + target + "||Продолжать?",
                    Icon::Question, BtnYes | BtnNo, BtnNo) != BtnYes)
            return End::Fail;
    }
    if (exd.mGetIniValue("fWriteByBlock", "0") == "1")
        AddTrace("---- Запись блоками ----");
    // The journal records the sending (its commit on the disk) before the report stands where
    // the transport takes it: a run killed between the two leaves a record that the next run
    // of the form finds and places the report for, never a report without its record.
    AddSentRecord();
    // A report that the journal could not record is not left for the transport: receipts
    // could never be bound to it.
    if (sentRequired() && ID_Sent == 0 && !QZN_EXDSENT.OKUD.empty())
        return End::Fail;
    std::string error;
    // If the write fails, the step's Fail leads to takeBack, which also deletes a sent record this
    // run has just added.
    if (!place(target, b->data, error)) {
        std::string text =
            "Блок памяти " + name + "(" + size + ") НЕ записан в файл: " + target + " " + error;
        AddTrace(text);
        message("Прогон формы остановлен", text, Icon::Error);
        return End::Fail;
    }
    AddTrace("Блок памяти " + name + "(" + size + ") записан в файл: " + target);
    return End::Next;
}

cExdFormRun::End cExdFormRun::kFree() {
    // The name stands in parameter 1 here, while the other block steps read it from parameter 2.
    const std::string name = blockName(step.szParam1.view());
    for (std::size_t i = 1; i <= blocks.records(); ++i)
        if (blocks[i].SZNAME.view() == name) {
            // Returning right after the deletion matters, because the records behind it move up
            // and the loop's index and bound no longer fit.
            blocks.del(i);
            AddTrace("Блок памяти c именем " + inQuotes(name) + " освобожден.");
            return End::Next;
        }
    message("Прогон формы остановлен",
            "Блок памяти c таким именем " + inQuotes(name) + " НЕ найден!", Icon::Error);
    return End::Fail;
}

cExdFormRun::End cExdFormRun::kShow() {
    const std::string name = blockName(step.szParam2.view());
    tqMemBlock* b = block(name);
    if (!b) {
        message("Прогон формы остановлен",
                "Блок памяти c таким именем " + inQuotes(name) + " НЕ найден!", Icon::Error);
        return End::Fail;
    }
    // A copy of at most 31999 bytes, so the conversion below changes what is shown and not the
    // block.
    SZTEXT = b->data.substr(0, std::min<std::size_t>(b->data.size(), 31999));
    const std::string p3 = step.szParam3.str();
    if (!p3.empty() && number(p3.substr(0, 1)) != 0)
        SZTEXT = cp866ToCp1251(SZTEXT);
    std::string tab = "Буффер";
    // The first character of parameter 3 asks for conversion from CP866, the second for the file's
    // own tab. With "11" and form type 0 the text is converted and shown on "Файл"; for other
    // types a module may name the tab, and if none does "Буффер" stays.
    if (p3.size() >= 2 && p3[1] == '1') {
        if (form.lType == 0)
            tab = "Файл";
        else if (std::string own = exd.modules().fileViewTab(form.lType); !own.empty())
            tab = own;
    }
    // Set with or without a window, so the chosen tab can be read from the run itself.
    shownTab = tab;
    nextEnabled = true;
    if (FormRunWindows* w = FormRunWindows::bound()) {
        w->showTab(*this, tab);
        w->setNext(*this, true);
    }
    return End::Pause;
}

cExdFormRun::End cExdFormRun::kMapDrive() {
    // The letter is used as written in the step; only the folder goes through the expander.
    std::string letter = stepParam(step.szParam1.view(), 1, 11);
    std::string folder;
    if (!expand(step.szParam2.view(), folder))
        return End::Fail;
    // The mapping is entered in the run's list, so it disappears at the end of the run even if no
    // step of kind 13 follows.
    if (!mapDrive(letter, folder)) {
        message("Код = 0",
                "Ошибка создания виртуального диска " + inQuotes(letter) +
                    "|Путь: " + inQuotes(folder) + "|StrError: " + cMisc().mGetErrorText(87),
                Icon::Error);
        return End::Fail;
    }
    AddTrace("Создан виртуальный диск " + inQuotes(letter) + ". Путь " + inQuotes(folder));
    return End::Next;
}

cExdFormRun::End cExdFormRun::kUnmapDrive() {
    std::string letter = stepParam(step.szParam1.view(), 1, 11);
    // Only letters this run has mapped can be removed; any other letter fails the step and so ends
    // the run.
    if (!unmapDrive(letter)) {
        message("Код = 0", "Ошибка удаления виртуального диска " + inQuotes(letter), Icon::Error);
        return End::Fail;
    }
    // The entry has already left the list of drives, so the folder comes from lastMapped_, which
    // unmapDrive filled.
    AddTrace("Удален виртуальный диск " + inQuotes(letter) + ". Путь " + inQuotes(lastMapped_));
    return End::Next;
}

cExdFormRun::End cExdFormRun::kRun() {
    if (trim(step.szParam1.view()).empty())
        return End::Next;
    // The command line is split first and each argument expanded on its own: a value the
    // expander puts in (a file name with blanks, quotes or ";") stays one argument, and no
    // shell ever sees the line.
    bool ok = true;
    std::vector<std::string> argv =
        proc::argvFromTemplate(trimRight(step.szParam1.view()), [&](std::string_view a) {
            std::string v;
            // The call stands before "&& ok" on purpose: each argument is expanded even after one
            // has failed, so the trace names the unknown tokens of them all.
            ok = expand(a, v) && ok;
            return v;
        });
    // This joined line serves the trace and the messages; the program is started from argv.
    std::string shown;
    for (const std::string& a : argv)
        shown += (shown.empty() ? "" : " ") + a;
    if (!ok)
        return End::Fail;
    std::string folder;
    if (!trim(step.szParam2.view()).empty() && !expand(step.szParam2.view(), folder))
        return End::Fail;
    AddTrace("Запуск программы " + inQuotes(shown));
    // The path is judged after expansion, so a token may supply it, but the result must still be
    // absolute or lie in "tools".
    std::string program = argv.empty() ? std::string() : stepProgram(argv[0]);
    if (program.empty()) {
        std::string text = "Путь программы должен быть полным||Запуск внешней программы:|" + shown;
        AddTrace(text);
        message("Прогон формы остановлен", text, Icon::Error);
        return End::Fail;
    }
    argv[0] = program;
    proc::Options o;
    o.workDir = folder;
    const std::string p3 = step.szParam3.str();
    // Parameter 3 starting with a digit other than 0 makes the step wait. Otherwise it goes on
    // once the program has started, and the exit code is not looked at.
    o.wait = !p3.empty() && number(p3.substr(0, 1)) != 0;
    o.timeoutMs = 65535;
    o.killOnTimeout = false;
    proc::Result r = proc::run(argv, o);
    if (!r.started) {
        std::string text = "Внешняя программа шага не запущена: проверьте путь к ней в шаге.|" +
                           cMisc().mGetErrorText(int32_t(r.error)) +
                           "||Запуск внешней программы:|" + shown;
        AddTrace(text);
        message("Прогон формы остановлен", text, Icon::Error);
        return End::Fail;
    }
    if (!o.wait)
        return End::Next;
    // A program still running after about 65 seconds is left to run and the step counts as done,
    // so a later step cannot rely on its output being complete.
    if (r.timedOut) {
        AddTrace("Программа не завершилась за 65535 мс: " + shown);
        return End::Next;
    }
    AddTrace("Программа завершена, код " + std::to_string(r.exitCode));
    if (r.exitCode != 0) {
        std::string text = "Программа завершилась с кодом " + std::to_string(r.exitCode) +
                           "||Запуск внешней программы:|" + shown;
        message("Прогон формы остановлен", text, Icon::Error);
        return End::Fail;
    }
    return End::Next;
}

cExdFormRun::End cExdFormRun::kSaveExt() {
    std::string_view full = exd.SZFULLNAME.view();
    std::size_t slash = full.find_last_of("\\/");
    std::size_t dot = full.rfind('.');
    std::string ext;
    // A dot counts only behind the last separator: "C:\a.b\file" has its last dot at 4 and its
    // last separator at 6, so there is no extension.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        ext = std::string(trimRight(full.substr(dot)));
    // A parameter other than 0 drops the dot, turning ".xml" into "xml".
    if (number(step.szParam1.view()) != 0 && !ext.empty() && ext[0] == '.')
        ext.erase(0, 1);
    // A name without an extension stores an empty text, replacing what an earlier step saved.
    exd.SZSAVEDEXT = ext.substr(0, std::min<std::size_t>(ext.size(), 30));
    AddTrace("Сохранено расширение " + inQuotes(exd.SZSAVEDEXT.view()) + ".");
    return End::Next;
}

} // namespace tq
