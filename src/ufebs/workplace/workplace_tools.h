// WorkplaceTools: the small services of the workplace: received documents opened by kind, the
// ED501 contact list ("dbfED501.dbf"), the BESP participant list and its workbook, the loader
// script of the core banking system ("XML2ABS.cmd"), the UARM folders, the core-system and
// client-bank hooks of the clarification requests, and the test urgent payments.
#pragma once

#include "platform/bound_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;

// A contact of the ED501 list: a correspondent bank for free-format messages.
struct tqED501Contact {
    cstring<13> BIC;
    cstring<255> NAME;
    cstring<255> PHONES;
    cstring<255> PERSONS;
    cstring<255> NOTE;
    cstring<255> EMAIL;
    cstring<30> STATUS;
};
// The field names are the file's: "BIC,Name,Phones,Persons,Note,Email,Status".
TQ_RECORD(tqED501Contact, TQ_FIELD(BIC).name("BIC"), TQ_FIELD(NAME).name("Name"),
          TQ_FIELD(PHONES).name("Phones"), TQ_FIELD(PERSONS).name("Persons"),
          TQ_FIELD(NOTE).name("Note"), TQ_FIELD(EMAIL).name("Email"),
          TQ_FIELD(STATUS).name("Status"))

// A counterparty row of the test urgent payments: chosen when MARK is "*".
struct tqTestCounterparty {
    cstring<2> MARK;
    cstring<12> BIC;
    cstring<31> ACC;
};

class WorkplaceTools {
public:
    // ---- Received documents ------------------------------------------------------------------
    // How a received document is opened.
    enum class DocOpen { Nothing, Text, Shell };
    static DocOpen docOpenKind(std::string_view file);
    // cUFEBC.mOpenDocFile: text, XML, PDF, workbooks and images through the shell; everything
    // else in the text viewer; ARJ parts named "..._vcn" not at all. Quiet: nothing shown. 0.
    static int mOpenDocFile(cUFEBC& u, std::string_view file, int quiet);

    // ---- ED501 contacts ("dbfED501.dbf" in the start folder; one list for the program) --------
    static std::string contactsFile();
    // The list read afresh from the file, in BIC order: 0, or -1 when the file does not read.
    static int mED501Load(Queue<tqED501Contact>& list);
    // The whole list written over the file (replaced at once): 0, -1 when not written.
    static int mED501Save(const Queue<tqED501Contact>& list);
    // Name and telephone of a BIC from the bank directory; false when it is not there.
    static bool contactFromDirectory(cUFEBC& u, tqED501Contact& c);
    // The program's one contact list (QDBFED501), shared by every window that opens it; used
    // on the GUI thread.
    static Queue<tqED501Contact>& contacts();
    // The position of a BIC in a contact list (0 none).
    static std::size_t contactOf(const Queue<tqED501Contact>& list, std::string_view bic);
    // A confirmed entry window: 1 adds `c`, 2 puts it at `pos`, 3 deletes `pos`; the list
    // stays in BIC order and is written whole at once. The new position of the entry (0 after
    // a delete), or -1 when nothing was changed or the file was not written.
    static int mED501Apply(Queue<tqED501Contact>& list, int action, std::size_t pos,
                           const tqED501Contact& c);

    // ---- Workstation numbers (the transport-server client's commands 25 and 24) -------------
    // Sender and receiver of the working stand, of the test stand, then the same of the
    // reserve solution. Reading without a client says so (noClient); both answer -1 then.
    static int mSVK_GetARMNumbers(cUFEBC& u, std::array<std::string, 8>& out);
    // The box of a read that needs the transport-server client when there is none: `what`
    // is kept by the client, which comes with the encryption "Сигнатура API".
    static void noClient(std::string_view caption, std::string_view what);
    static int mSVK_SetARMNumbers(cUFEBC& u, const std::array<std::string, 8>& numbers);

    // ---- BESP participants ------------------------------------------------------------------
    // The position of a BIC in PQLISTBESP (0 not found).
    static std::size_t mFindBESP(cUFEBC& u, std::string_view bic);
    // "data\ListBESP.xls" (or `file`) with sheet "Список БЭСП"; mode as the workbook writer's.
    static int mSaveListBESP(cUFEBC& u, std::string& file, int32_t mode);

    // ---- Loader script of the core banking system -------------------------------------------
    // The script: the setting "XML2ABSCmd" of [UFEBC] (an absolute path), by default
    // "XML2ABS.cmd" beside the settings file.
    static std::string xml2absScript(cUFEBC& u);
    // The default script written when `path` does not exist (an existing one is never
    // touched): 0 when the script is there afterwards, else -1 after "Файл не найден " + path.
    static int mWriteXml2AbsCmd(const std::string& path);
    // The default script's text: a shell script (written with its execute bit) that checks
    // its five arguments and says what it was given.
    static std::string xml2absDefaultText();
    // The batch file an earlier version wrote as the default, lines ended by CR LF.
    static std::string xml2absBatchText();
    // The race proposed for a load: `race` when given, else the first of 1..MAXRACE not in
    // SZRACE (MAXRACE when all are), as two digits.
    static std::string proposeRace(cUFEBC& u, int32_t race);
    // [script, file, race, dd, mm, yy]: each value an argument of its own (no shell reads them).
    static std::vector<std::string> xml2absArgv(cUFEBC& u, std::string_view file,
                                                std::string_view race, int32_t date);
    // Starts the script without waiting for it: 0 started, -2 after "Файл не найден " + name
    // when the file is missing (nothing started), else the start's error code.
    static int startXml2Abs(cUFEBC& u, const std::vector<std::string>& argv);
    // cUFEBC.mMakeXML2ABSCmd: the default script written when missing, then the window when
    // one is bound (its result, -1 cancelled), else the start itself.
    static int mMakeXML2ABSCmd(cUFEBC& u, std::string_view file, int32_t race, int32_t date);

    // ---- UARM and hooks -----------------------------------------------------------------------
    // The folder of the UARM configuration's "Config/Directories" entry, with a closing "\":
    // 0 found, -1 no configuration set, -2 the file is missing, -3 no such entry.
    static int mGetUARMDir(cUFEBC& u, std::string_view name, std::string& out);
    // The ED243 to the core system (operation 2, version 2: 5): the hook's result; -1 after
    // "Не задан класс для запуска" when no hooks are installed.
    static int mABS_ED243(cUFEBC& u, const void* record, std::size_t size);
    static int mABS_ED243_v2(cUFEBC& u, const void* record, std::size_t size);
    // The client-bank import of the ED244 answer dialogs: its result; -1 after the message.
    static int mMBK_ED243_Import(cUFEBC& u, const std::vector<void*>& args);

    // ---- Small services -----------------------------------------------------------------------
    static int mBIC2UIS(std::string_view bic, std::string& out);
    // Carriage returns put before lone line feeds of a text (binary text left alone): 0.
    static int mIsTextBuff(std::string& buf);
    // Test urgent payments to the chosen counterparties: only on the test circuit (-1 with a
    // message otherwise); the number of messages handed over.
    static int mSendTestED101(cUFEBC& u, const std::vector<tqTestCounterparty>& rows);
    // The text of an ED101 test payment (as its writer lays it out).
    static std::string testED101Text(cUFEBC& u, int32_t no, int n, const tqTestCounterparty& row,
                                     int64_t kopecks);
};

// The windows of the tools, bound by the window library.
class WorkplaceToolWindows : public BoundWindows<WorkplaceToolWindows> {
public:
    virtual ~WorkplaceToolWindows() = default;
    // "Загруз XML в АБС через запуск CMD": the run's result, -1 when cancelled.
    virtual int xml2abs(cUFEBC& u, std::string_view file, std::string_view race, int32_t date) = 0;
};

} // namespace tq
