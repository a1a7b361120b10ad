#include "ufebs/incoming/transport_in_file.h"

#include "common/tcio.h"
#include "common/tqxml.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/astra_connections.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/in_file_dispatcher.h"
#include "ufebs/incoming/transport_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tq {

TransportInFile::TransportInFile(cUFEBC& u) : u_(u) {
    u_.mInit();
}

bool TransportInFile::isSafeMailboxName(std::string_view name) {
    return AstraConnections::isSafeName(name);
}

int TransportInFile::decodedPath(std::string_view transportFile, std::string& path) {
    std::string name = fs::nameOf(transportFile);
    name = name.substr(0, name.find('.'));
    if (name.empty() || !fs::isPlainName(name))
        name = "message";
    const std::string temp = fs::withSlash(fs::startFolder()) + "Temp";
    (void)fs::createFolders(temp); // the temp folder below reports a failure
    std::string folder;
    if (!fs::createTempFolder(temp, "in", folder))
        return -1;
    path = fs::withSlash(folder) + name + ".xml";
    return 0;
}

void TransportInFile::removeDecoded(std::string_view decoded) {
    if (decoded.empty())
        return;
    (void)fs::removeFile(decoded); // the dispatcher may have moved it
    const std::string folder = fs::folderOf(decoded);
    if (!folder.empty())
        (void)fs::removeFolder(folder.substr(0, folder.size() - 1)); // only when empty
}

int TransportInFile::mDecodeInFile(std::string_view transportFile, tqXML& q, std::string& decoded) {
    const std::string_view app = u_.SZCBR_APP.view();
    if (app == "3")
        return decodeProgram(transportFile, q, decoded);
    if (app == "2")
        return decodeFacade(transportFile, q, decoded);
    if (app == "4")
        return 0;
    return -1;
}

int TransportInFile::decodeFacade(std::string_view transportFile, tqXML& q, std::string& decoded) {
    std::string path;
    if (decodedPath(transportFile, path) != 0) {
        u_.mTrace("Не создана папка для файла " + std::string(transportFile), 1);
        return -1;
    }
    if (!u_.PCISVK) {
        removeDecoded(path);
        return 0;
    }
    int32_t kind = 0;
    std::string buffer, errors;
    const int r = u_.PCISVK->openTransportFile(transportFile, u_.ID_CERT, kind, buffer, errors);
    if (!errors.empty())
        u_.mTrace(errors, 1);
    if (r != 0 || buffer.empty() || (kind != 1 && kind != 2)) {
        removeDecoded(path);
        return r;
    }
    DayBase day(u_);
    if (kind == 1) {
        if (!fs::writeAll(path, buffer)) {
            removeDecoded(path);
            u_.mTrace("Ошибка записи " + path, 1);
            return -1;
        }
        day.mXML_LoadFile(q, path);
    } else {
        // A transport acknowledgement: the transport file itself is the message.
        if (!fs::copyFile(transportFile, path)) {
            removeDecoded(path);
            u_.mTrace("Ошибка копирования " + std::string(transportFile), 1);
            return -1;
        }
        day.mXML_LoadFile(q, transportFile);
    }
    decoded = path;
    return 0;
}

int TransportInFile::decodeProgram(std::string_view transportFile, tqXML& q, std::string& decoded) {
    const std::string dir(u_.SZASTRAKBRPATH.view());
    if (dir.empty())
        return -2;
    if (!isSafeMailboxName(fs::nameOf(transportFile))) {
        u_.mTrace("Имя файла отклонено: " + fs::nameOf(transportFile), 1);
        return -3;
    }
    std::string path;
    if (decodedPath(transportFile, path) != 0) {
        u_.mTrace("Не создана папка для файла " + std::string(transportFile), 1);
        return -3;
    }
    const std::string program = u_.SZCBR3PROGRAM.empty() ? fs::withSlash(dir) + "AstraKBR.exe"
                                                         : std::string(u_.SZCBR3PROGRAM.view());
    const std::vector<std::string> argv{program, "U", "/F" + fs::toPosix(transportFile),
                                        "/O" + fs::toPosix(path)};
    proc::Options o;
    o.workDir = dir;
    const proc::Result res = proc::run(argv, o);
    const int code = !res.started ? -4 : res.exitCode;
    if (code == 0 && fs::exists(path)) {
        DayBase(u_).mXML_LoadFile(q, path);
        decoded = path;
        return 0;
    }
    removeDecoded(path);
    std::string text;
    mExitCodeText(1, code, text);
    const std::string cmd = program + " U /F" + std::string(transportFile) + " /O" + path;
    u_.mTrace("Ошибка запуска AstraKBR " + text, 1);
    message("Внимание!", "Ошибка запуска AstraKBR|" + text + "|" + cmd + "|" + dir, Icon::Error);
    return -3;
}

int TransportInFile::mProcessInFile(std::string_view transportFile, int mode) {
    if (u_.SZCBR_APP.view() != "2") {
        message("Внимание!", "Тип шифрования д.б. Сигнатура", Icon::Warning);
        return 0;
    }
    if (u_.SZTRS_APP.view() != "3") {
        message("Внимание!", "Тип транспорта д.б. AstraSVK", Icon::Warning);
        return 0;
    }
    if (asciiLower(transportFile.substr(0, 8)) == "message.") {
        tcIO io;
        io.mViewTxtFile(transportFile, 0);
        return 0;
    }
    if (u_.LDATE == 0 || u_.SZCURRPATH.empty())
        mode = 0;
    tqXML q;
    std::string decoded;
    if (mDecodeInFile(transportFile, q, decoded) != 0) {
        removeDecoded(decoded);
        return -1;
    }
    // A decoded file that is not well-formed (the parse left an error entry) is not understood
    // either: none of it is handed on.
    bool isXml = false, damaged = false;
    for (std::size_t i = 1; i <= q.records() && !damaged; ++i) {
        damaged = q.kind(i) == XmlKind::Error;
        isXml = isXml || (std::abs(q.level(i)) == 3 && q.kind(i) == XmlKind::Element &&
                          asciiLower(q.name(i)) != "xml");
    }
    isXml = isXml && !damaged;
    int r = 0;
    if (isXml) {
        InFileDispatcher d(u_);
        r = d.mHandleInFile(q, transportFile, mode, decoded);
        SZFN = d.SZFN;
        SZTRANSPORTDST = d.SZTRANSPORTDST;
    } else {
        message("Внимание!", "Файл не понят", Icon::Warning);
        u_.mTrace("Файл не понят: " + std::string(transportFile), 1);
        // What was parsed, with the XML logs, for the operator to see why.
        TransportFiles(u_).mViewXMLTags(q);
    }
    // What the dispatcher did not file goes with the call's private folder.
    removeDecoded(decoded);
    return r;
}

int TransportInFile::mProcessInFileIfSignatura(std::string_view transportFile, int mode) {
    return u_.SZTRS_APP.view() == "3" ? mProcessInFile(transportFile, mode) : 0;
}

int TransportInFile::mExitCodeText(int kind, int code, std::string& text) {
    if (kind != 1 && kind != 2)
        return 0;
    const std::string who = kind == 1 ? "Konva" : "Astra";
    switch (code) {
    case -1:
        text = who + " -1 program terminated with Ctrl-C";
        return 0;
    case -2:
        text = who + " -2 program terminated with Critical error";
        return 0;
    case -3:
        text = who + " -3 TSR exit";
        return 0;
    case -4:
        text = who + " -4 program did not run. ERROR() - " + std::string(std::strerror(errno));
        return 0;
    default:
        break;
    }
    static const char* const konva[] = {
        "Konva отработала успешно!",
        "Konva \"1\" - ошибки не идентифицированы;",
        "Konva \"2\" - ошибки входных параметров;",
        "Konva \"3\" - ошибки ввода/вывода (невозможно открыть, записать, прочитать файл);",
        "Konva \"4\" -ошибки логического контроля;",
        "Konva \"5\" - ошибки при вызове криптографической функции;",
        "Konva \"6\" - ошибки при распаковке РПП или справки;",
        "Konva \"7\" - ошибки при XSLT - преобразовании;",
        "Konva \"8\" - ошибки архивации."};
    if (kind == 1) {
        text = code >= 0 && code <= 8 ? std::string(konva[code])
                                      : "Konva Неизвестная ошибка: " + std::to_string(code);
        return 0;
    }
    switch (code) {
    case 0:
        text = "Astra отработала успешно!";
        break;
    case 1:
        text = "Astra 1  - Ошибка при запуске программы (опции, настройки, память, и пр.).";
        break;
    case 9:
        text = "Astra 9  - Локальная ошибка ввода/вывода на станции при приеме/передаче файла.";
        break;
    case 10:
        text = "Astra 10  - Неправильное имя, пароль, SN, удаленная версия, нет лицензии на "
               "коннект.";
        break;
    case 11:
        text = "Astra 11  - Ошибка инициализации модема.";
        break;
    case 12:
        text = "Astra 12  - Программа остановлена оператором или нарушена лицензия.";
        break;
    default:
        text = "Astra Неизвестная ошибка: " + std::to_string(code);
    }
    return 0;
}

} // namespace tq
