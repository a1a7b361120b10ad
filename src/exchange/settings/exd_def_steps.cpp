// The default step sets of the form types: the standard route of each report kind through the
// step engine. Parameters are templates, stored unexpanded.
#include "exchange/core/exd.h"
#include "exchange/core/exd_default_steps.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/settings/exd_def.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

using Row = ExdDefaultStep;

// Built once, on the first call, and then handed out by reference. The string is positional: a
// leading "1", two fields passed through exdPadded with width 33, and an unpadded tail, so an
// edited name must keep its width argument.
const std::string& listSign() {
    static const std::string s =
        "1" + exdPadded("~VerbaSign~", 33) + exdPadded("B:", 33) + "~VerbaVirtualDisk~";
    return s;
}
// Laid out like listSign but with a second "1" after the two name fields, and the drive field is
// one narrower (32) to make room for it.
const std::string& listCrypt() {
    static const std::string s = "1" + exdPadded("~VerbaCode~", 33) +
                                 exdPadded("~VerbaCodeFor~", 33) + "1" + exdPadded("B:", 32) +
                                 "~VerbaVirtualDisk~";
    return s;
}

const char* const kRun = kExdRunStepName;
const char* const kClose = kExdCloseStepName;
const char* const kAstraCmd = kExdAstraCommand;

// "Файл из списка": the files of a mask listed, the chosen one processed.
const ExdListSet kFileFromList = {57, "Показать список файлов по маске", "", "", "", 58,
                                  "Обработать выбранный файл", "~Path_S~\\", ""};

// A row gives the sort number, the step code, the shown name and three parameters; rows that leave
// out the trailing values take the defaults of ExdDefaultStep. The drive b: is created by row 2,
// used by row 3 and removed by row 5, so these keep their order.
std::vector<Row> setDecrypt7() {
    return {
        {1, 23, "Показать файлы по маске", "~path~\\~d2~~m2~~y2~PO.c??", "", ""},
        {2, 12, "Создать виртуальнй диск", "b:", "~CryPath~", " "},
        {3, 10, "Инициализация", "b:\\", "b:\\", " 1 1"},
        {4, 24, "Расшифровать файлы из списка", "~path~\\CRY_~y2~~m2~~d2~\\", "~CryCodeReceiver~",
         "1"},
        {5, 13, "Удалить виртуальный диск", "b:", "", " "},
        {6, 35, kClose, "", "", "", 0},
    };
}

// Takes the rows of setDecrypt7 and overwrites single parameters by position: r[3] is the row with
// sort number 4. Inserting or moving a row in setDecrypt7 shifts these indexes and would patch the
// wrong step. Rows r[2] and r[5] are taken over as they are.
std::vector<Row> setDecrypt136() {
    std::vector<Row> r = setDecrypt7();
    r[0].p1 = "~Path_R~\\S?_~BankRegn~.*";
    r[1].p2 = "~VerbaPath~";
    r[1].p3 = "";
    r[3].p1 = "~path~\\~y4~~m2~~d2~\\";
    r[3].p2 = "~VerbaCode~";
    r[4].p3 = "";
    return r;
}

// The steps hand the data on under the name mf~NumForm~: row 10 loads it, 11 signs, 12 encrypts
// and 14 writes it out, so a rename must reach all four. Gaps in the sort numbers are harmless, as
// the rows are built in the order listed here.
std::vector<Row> setFounders() {
    return {
        {7, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {8, 15, "Выбрать файл",
         "~path~\\data\\~y4~~m2~~d2~\\~BankRegn~000?.~Code2~?,~path~\\~BankRegn~000?.~Code2~?", "",
         "0"},
        {10, 1, "Загрузить файл в память", "~SelectedFile~", "mf~NumForm~", ""},
        {11, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~", exdSignMedia()},
        {12, 3, "Зашифровать память", exdCryptKey(), "mf~NumForm~", "~VerbaCodeFor~"},
        {14, 4, "Записать память в файл", "~Path_S~\\crypt.uch", "mf~NumForm~", "1"},
        {15, 35, kClose, "", "", ""},
    };
}

// The checksum row stands before signing and encryption, so it is shown for the memory as loaded
// from the file.
std::vector<Row> set665() {
    return {
        {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {2, 1, "Загрузить файл в память", "~path~\\~BankRegn~~NumFil4B~.xml", "mf~NumForm~", ""},
        {3, 22, "Показать контрольную сумму", "", "mf~NumForm~", ""},
        {4, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~", exdSignMedia()},
        {5, 3, "Зашифровать память", exdCryptKey(), "mf~NumForm~", "~VerbaCodeFor~"},
        {6, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", "mf~NumForm~", "1"},
        {9, 35, kClose, "", "", ""},
    };
}

// Two memory names are in play: mf~NumForm~ is loaded, shown and released by rows 8 to 10, and the
// archive then travels under the transfer name through rows 12 to 14.
std::vector<Row> setKliko(const std::string& transfer) {
    return {
        {6, 5, kRun, "~Path~\\kliko.exe", "~Path~", "10 1", 0, 1},
        {7, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {8, 1, "Загрузить файл в память",
         "~path~\\data\\~SenderType~~FormCode~\\rezult\\~y4~~m2~~d2~\\~RepType~\\~BankRegn~~NumFil~"
         "~m1~.~Code2~~d1~",
         "mf~NumForm~", ""},
        {9, 22, "Показать контрольную сумму", "", "mf~NumForm~", ""},
        {10, 6, "Освободить память", "mf~NumForm~", "", ""},
        {11, 27, "Обработать файлы в списке", listSign(), listCrypt(), ""},
        {12, 28, "Заархивировать список", transfer, "", ""},
        {13, 2, "Подписать память", "~VerbaSign~", transfer, exdSignMedia()},
        {14, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", transfer, "1"},
        {15, 5, kRun, kAstraCmd, "~AstraPath~", "01", 0},
        {16, 35, kClose, "", "", ""},
    };
}

std::vector<Row> setArchive(const std::string& transfer, const ZN_EXDList& form) {
    // Either test is enough for the short folder: a form with code KFO, or one named VBKClose,
    // looks directly in ~path~, while others look in a folder by transfer code and date.
    std::string header = form.szCode == "KFO" || form.szName == "VBKClose"
                             ? "~path~\\"
                             : "~path~\\~TransferCode~\\~y4~~m2~~d2~\\";
    return {
        {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {2, 29, "Показать файлы + Заголовок.xml", "", "~FormName~", header},
        {4, 27, "Обработать файлы в списке", listSign(), listCrypt(), ""},
        {5, 28, "Заархивировать список", transfer, "ARJ", ""},
        {6, 2, "Подписать память", "~VerbaSign~", transfer, exdSignMedia()},
        {7, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", transfer, "1"},
        {8, 5, kRun, kAstraCmd, "~AstraPath~", "01", 0},
        {9, 35, kClose, "", "", ""},
    };
}

std::vector<Row> setCloseOnly() {
    return {{2, 35, kClose, "", "", " "}};
}

} // namespace

// With append set, the rows are added to steps and the journal is left alone; without it they
// replace the form's steps in the journal. The result is 0 on every path, so a caller can't tell
// from it whether steps were found.
int cEXD_Def::mSetDefaultSteps(const Queue<ZN_EXDList>& forms, Queue<ZN_EXDStep>& steps,
                               int32_t formID, int32_t append, int32_t withGeneral) {
    cEXD& e = *PCEXD;
    const ZN_EXDList* form = nullptr;
    // The first form with this ID wins. The pointer leads into forms, which must stay unchanged
    // while it is used.
    for (const ZN_EXDList& f : forms)
        if (f.ID == formID) {
            form = &f;
            break;
        }
    if (!form || form->lType == 0) {
        message("Шаги не заданы",
                "У формы не задан тип: шаги по умолчанию задаются по типу формы.||Подробности: "
                "тип не найден",
                Icon::Warning, BtnOk, BtnOk);
        return 0;
    }
    int32_t type = form->lType;
    if (type == 1) {
        // Type 1 takes the general steps from PQDEFSTEPS instead of a table here; without
        // withGeneral, or with no such list, neither steps nor the journal changes.
        if (!withGeneral || !e.PQDEFSTEPS)
            return 0;
        for (const tqDefStep& d : *e.PQDEFSTEPS) {
            ZN_EXDStep s;
            copyByName(d, s);
            s.ID = 0;
            steps.add(s);
        }
        // In replace mode the whole queue is stamped with formID and stored, including rows the
        // caller had already put into steps.
        if (!append) {
            for (ZN_EXDStep& s : steps)
                s.ID_List = formID;
            e.journal().mReplaceStepsOfForm(formID, steps);
        }
        return 0;
    }

    std::string transfer = e.FLOWREGISTERTRNFILE ? "transfer" : "TRANSFER";
    std::vector<Row> rows;
    // Modules are asked before the switch, so a module that declares a type also handled below
    // takes precedence over the built-in set.
    if (ExdDefaultSteps own = e.modules().defaultSteps(type))
        // A form type a module declares: its module's set.
        rows = own(e, *form);
    else
        switch (type) {
        case 7:
            rows = setDecrypt7();
            break;
        case 8:
            rows = setFounders();
            break;
        case 9:
            rows = set665();
            break;
        case 10:
            rows = setDecrypt136();
            break;
        case 11:
            rows = setKliko(transfer);
            break;
        case 12:
            rows = setArchive(transfer, *form);
            break;
        case 25:
            rows = exdListSteps(kFileFromList);
            break;
        default:
            rows = setCloseOnly();
            break;
        }

    // ID stays 0 for the new rows and formID ties them to their form. The parameters are copied
    // with their ~name~ marks still in place.
    Queue<ZN_EXDStep> built;
    for (const Row& r : rows) {
        ZN_EXDStep s;
        s.ID = 0;
        s.ID_List = formID;
        s.lSort = r.sort;
        s.lStep = r.step;
        s.szStep = r.name;
        s.szParam1 = r.p1;
        s.szParam2 = r.p2;
        s.szParam3 = r.p3;
        s.lAskDate = 0;
        s.lStatus = r.status;
        s.lFlag = r.flag;
        built.add(s);
    }
    if (append) {
        for (const ZN_EXDStep& s : built)
            steps.add(s);
        return 0;
    }
    e.journal().mReplaceStepsOfForm(formID, built);
    return 0;
}

// Works from the form passed in, without reading or writing the journal, so the form need not be
// stored there. General steps are included for type 1.
int cEXD_Def::mBuildDefStepsOf(const ZN_EXDList& form, Queue<ZN_EXDStep>& steps) {
    Queue<ZN_EXDList> forms;
    forms.add(form);
    return mSetDefaultSteps(forms, steps, form.ID, 1, 1);
}

// Bit 1 of options includes the general steps and bit 2 writes to the journal instead of filling
// steps. For example, 3 gives append 0 and withGeneral 1, while 0 gives append 1 and withGeneral
// 0.
int cEXD_Def::mBuildDefSteps(int32_t idList, Queue<ZN_EXDStep>& steps, int32_t options) {
    Queue<ZN_EXDList> forms;
    PCEXD->journal().mFill_qList_ByID(idList, forms);
    // The exchange object's own fill asks for every form without steps: a form of no type
    // simply has none.
    if (!(options & 2) && forms.records() == 1 && forms.get(1)->lType == 0)
        return 0;
    return mSetDefaultSteps(forms, steps, idList, (options & 2) ? 0 : 1, (options & 1) ? 1 : 0);
}

} // namespace tq
