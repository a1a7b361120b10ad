// The default step sets of the form types: the standard route of each report kind through the
// step engine. Parameters are templates, stored unexpanded.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_module.h"
#include "exchange/settings/exd_def.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

struct Row {
    int32_t sort;
    int32_t step;
    std::string name;
    std::string p1, p2, p3;
    int32_t status = 1;
    int32_t flag = 0;
};

std::string pad(std::string_view s, std::size_t width) {
    std::string r(s);
    if (r.size() < width)
        r.append(width - r.size(), ' ');
    return r;
}

// The fixed-width parameter texts of the Verba-OW steps; the step engine reads their parts by
// position.
const std::string& signMedia() {
    static const std::string s = pad("B:", 33) + "~VerbaVirtualDisk~";
    return s;
}
const std::string& cryptKey() {
    static const std::string s = pad("~VerbaCode~", 33) + pad("B:", 33) + "~VerbaVirtualDisk~";
    return s;
}
const std::string& cryptKey115() {
    static const std::string s = pad("~szKFMCodeBy~", 33) + pad("B:", 32) + "1";
    return s;
}
const std::string& listSign() {
    static const std::string s =
        "1" + pad("~VerbaSign~", 33) + pad("B:", 33) + "~VerbaVirtualDisk~";
    return s;
}
const std::string& listCrypt() {
    static const std::string s = "1" + pad("~VerbaCode~", 33) + pad("~VerbaCodeFor~", 33) + "1" +
                                 pad("B:", 32) + "~VerbaVirtualDisk~";
    return s;
}

const char* const kRun = "Запустить внешнюю программу";
const char* const kClose = "Закрыть задание";
const char* const kAstraCmd = "~AstraPath~~AstraEXE~ ~AstraBox~";

struct ListSet {
    int32_t type;
    int32_t listKind;
    const char* listName;
    const char* listP1;
    const char* listP2;
    const char* listP3;
    int32_t procKind;
    const char* procName;
    const char* procP1;
    const char* procP2;
};

const ListSet kListSets[] = {
    {4, 49, "Сообщения ФСФМ - список", "~BankBIC5-9~?~d2~.*", "", "", 50,
     "Сообщения ФСФМ - ОБРАБОТКА", "~Path_S~\\", ""},
    {6, 31, "Сообщение в ГНИ о Счетах",
     "s????~BankBic3-9~_~GNI~~y4~~m2~~d2~_~BankRegn~~NumFil4~??????????_???.xml", "", "", 32,
     "Сообщение в ГНИ о счетах - обработка", "~Path_S~\\", ""},
    {13, 33, "Сообщения в ФТС о Паспортах", "PS????????_????_????_?_?_~BankRegn~_~NumFil4~.xml",
     "~Path_S~\\", "DC????????_????_????_?_?_~BankRegn~_~NumFil4~_????_????????_??????.*", 34,
     "Сообщения в ФТС о Паспортах - ОБРАБОТКА", "", ""},
    {14, 39, "Запрос в ЦККИ", "K??_~BankRegn~*_*.xml", "", "", 40, "Запрос в ЦККИ - ОБРАБОТКА",
     "~Path_S~\\", "CKKI.~NSend~"},
    {15, 37, "Сообщения в ФНС 365-П", "*.*", "", "", 38, "Сообщения в ФНС 365-П - ОБРАБОТКА",
     "~Path_S~\\", "FNS365.~NSend~"},
    {16, 41, "4498У список", "OS??????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.xml",
     "ARH?????????_~BankRegn~_~NumFil4~_~y4~~m2~~d2~_???.arj", "", 42, "4498У - обработка",
     "~Path_S~\\", "~SendTo~.rep"},
    {17, 43, "Отбойки ФТС ГТД", "*.xml", "", "", 44, "Сообщения в ФТС о ГТД- ОБРАБОТКА",
     "~Path_S~\\", "FTS.g~NSend2~"},
    {18, 45, "Выбор файла", "~path~\\KFM2Send\\~BankBIC5-9~?~d2~.??0", "", "", 46,
     "ФСФМ отказ - ОБРАБОТКА", "~Path_S~\\", ""},
    {20, 47, "Маска пути", "~path~\\ZAV1~BankBic3-9~_9965~y4~~m2~~d2~_??????.txt", "", "", 48,
     "Список Запросов Z211 - Обработка", "~Path_S~\\", "FNS211.~NSend2~"},
    {21, 51, "Сообщения ФСФМ 407п - список", "DIFM_~BankBIC~_~y4~~m2~~d2~_??_???", "", "", 52,
     "Сообщения ФСФМ 407П - ОБРАБОТКА", "~Path_S~\\", ""},
    {23, 53, "Сообщения ФМ 443 - список", "*.xml", "", "", 54, "Сообщения ФМ 443 - ОБРАБОТКА",
     "~Path_S~\\", ""},
    {24, 67, "Сообщения в ФТС 390-П", "*.*", "", "", 68, "Сообщения в ФТС 390-П - ОБРАБОТКА",
     "~Path_S~\\", "fts390.~NSend~"},
    {25, 57, "Показать список файлов по маске", "", "", "", 58, "Обработать выбранный файл",
     "~Path_S~\\", ""},
    {26, 59, "Отбойки РФМ 349П - список", "*.xml", "", "", 60, "Отбойки РФМ 349П - ОБРАБОТКА",
     "~Path_S~\\", ""},
    {27, 61, "ФТС БГ - список", "*.xml|*.sign", "", "", 62, "ФТС БГ - ОБРАБОТКА", "~Path_S~\\", ""},
    {28, 63, "FM4077U - список", "*.xml", "", "", 64, "FM4077U - ОБРАБОТКА", "~Path_S~\\", ""},
    {29, 65, "ФСФМ 550p - список", "*.xml", "", "", 66, "ФСФМ 550p - ОБРАБОТКА", "~Path_S~\\", ""},
    {31, 69, "UKVBK - список", "UKVBK????????_????_????_?_?_~BankRegn~_~NumFil4~_??????.xml", "",
     "", 70, "UKVBK - ОБРАБОТКА", "~Path_S~\\", ""},
};

std::vector<Row> listSet(const ListSet& s) {
    bool t18 = s.type == 18;
    return {
        {1, s.listKind, s.listName, s.listP1, s.listP2, s.listP3},
        {2, s.procKind, s.procName, s.procP1, s.procP2, ""},
        {t18 ? 3 : 4, 5, kRun, kAstraCmd, "~AstraPath~", "01", 0},
        {t18 ? 4 : 5, 35, kClose, "", "", ""},
    };
}

std::vector<Row> set308() {
    return {
        {1, 1, "Загрузить файл в память", "~path~\\~RepType~\\~BankRegn~~NumFil4~.n~m2~",
         "mf~NumForm~", ""},
        {2, 21, "Показать память", "", "mf~NumForm~", "11 1"},
        {3, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {4, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~", signMedia()},
        {5, 3, "Зашифровать память", cryptKey(), "mf~NumForm~", "~VerbaCodeFor~"},
        {6, 4, "Записать память в файл", "tools\\~FileName~", "mf~NumForm~", "1"},
        {7, 5, kRun, "tools\\~SendTo~.cmd ~FileName~", "", "11"},
        {8, 7, "Переместить файл", "tools\\~SendTo~.rep", "~Path_S~\\", ""},
        {9, 35, kClose, "", "", ""},
    };
}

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

std::vector<Row> setFounders() {
    return {
        {7, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {8, 15, "Выбрать файл",
         "~path~\\data\\~y4~~m2~~d2~\\~BankRegn~000?.~Code2~?,~path~\\~BankRegn~000?.~Code2~?", "",
         "0"},
        {10, 1, "Загрузить файл в память", "~SelectedFile~", "mf~NumForm~", ""},
        {11, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~", signMedia()},
        {12, 3, "Зашифровать память", cryptKey(), "mf~NumForm~", "~VerbaCodeFor~"},
        {14, 4, "Записать память в файл", "~Path_S~\\crypt.uch", "mf~NumForm~", "1"},
        {15, 35, kClose, "", "", ""},
    };
}

std::vector<Row> set665() {
    return {
        {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {2, 1, "Загрузить файл в память", "~path~\\~BankRegn~~NumFil4B~.xml", "mf~NumForm~", ""},
        {3, 22, "Показать контрольную сумму", "", "mf~NumForm~", ""},
        {4, 2, "Подписать память", "~VerbaSign~", "mf~NumForm~", signMedia()},
        {5, 3, "Зашифровать память", cryptKey(), "mf~NumForm~", "~VerbaCodeFor~"},
        {6, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", "mf~NumForm~", "1"},
        {9, 35, kClose, "", "", ""},
    };
}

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
        {13, 2, "Подписать память", "~VerbaSign~", transfer, signMedia()},
        {14, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", transfer, "1"},
        {15, 5, kRun, kAstraCmd, "~AstraPath~", "01", 0},
        {16, 35, kClose, "", "", ""},
    };
}

std::vector<Row> setArchive(const std::string& transfer, const ZN_EXDList& form) {
    std::string header = form.szCode == "KFO" || form.szName == "VBKClose"
                             ? "~path~\\"
                             : "~path~\\~TransferCode~\\~y4~~m2~~d2~\\";
    return {
        {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 1"},
        {2, 29, "Показать файлы + Заголовок.xml", "", "~FormName~", header},
        {4, 27, "Обработать файлы в списке", listSign(), listCrypt(), ""},
        {5, 28, "Заархивировать список", transfer, "ARJ", ""},
        {6, 2, "Подписать память", "~VerbaSign~", transfer, signMedia()},
        {7, 4, "Записать память в файл", "~Path_S~\\~SendTo~.~NumForm~", transfer, "1"},
        {8, 5, kRun, kAstraCmd, "~AstraPath~", "01", 0},
        {9, 35, kClose, "", "", ""},
    };
}

std::vector<Row> set115() {
    return {
        {1, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 0"},
        {2, 15, "Выбрать файл", "~path~\\KFM2Send\\~BankBIC5-9~?~d2~.*,a:\\~BankBIC5-9~?~d2~.*", "",
         ""},
        {3, 1, "Загрузить файл в память", "~SelectedFile~", "KFM", ""},
        {5, 2, "Подписать память", "~VerbaSign~", "KFM", signMedia()},
        {6, 8, "Сохранить расширение", "1", "", ""},
        {9, 12, "Создать виртуальнй диск", "b:", "~szKFMPath~", " "},
        {10, 10, "Инициализация", "b:\\", "b:\\", " 0 1"},
        {11, 3, "Зашифровать память", cryptKey115(), "KFM", "~szKFMCodeFor~"},
        {12, 13, "Удалить виртуальный диск", "b:", "", " "},
        {13, 10, "Инициализация", "~VerbaPath~", "~VerbaPath~", " 1 0"},
        {14, 4, "Записать память в файл", "tools\\~FileName~", "KFM", " "},
        {15, 7, "Переместить файл", "~SelectedFile~",
         "~Path~\\KFM_Done\\~y2~_~m2~_~d2~\\~FileName~", ""},
        {17, 6, "Освободить память", "KFM", "", ""},
        {18, 5, kRun, "tools\\~SendTo~.cmd ~FileName~", "", "1"},
        {19, 1, "Загрузить файл в память", "tools\\~SendTo~.rep", "KFM", " "},
        {20, 2, "Подписать память", "~VerbaSign~", "KFM", signMedia()},
        {21, 4, "Записать память в файл", "~Path_S~\\fz115.~sext~~SelectedFile[6]~", "KFM", "10"},
        {23, 4, "Записать память в файл",
         "~path~\\KFM_Done\\~y2~_~m2~_~d2~\\fz115.~sext~~SelectedFile[6]~", "KFM", " "},
        {25, 5, kRun, kAstraCmd, "~AstraPath~", "", 0},
        {26, 35, kClose, "", "", " "},
    };
}

std::vector<Row> setCloseOnly() {
    return {{2, 35, kClose, "", "", " "}};
}

} // namespace

int cEXD_Def::mSetDefaultSteps(const Queue<ZN_EXDList>& forms, Queue<ZN_EXDStep>& steps,
                               int32_t formID, int32_t append, int32_t withGeneral) {
    cEXD& e = *PCEXD;
    const ZN_EXDList* form = nullptr;
    for (const ZN_EXDList& f : forms)
        if (f.ID == formID) {
            form = &f;
            break;
        }
    if (!form || form->lType == 0) {
        message("", "тип не найден", Icon::Warning, BtnOk, BtnOk);
        return 0;
    }
    int32_t type = form->lType;
    if (type == 1) {
        if (!withGeneral || !e.PQDEFSTEPS)
            return 0;
        for (const tqDefStep& d : *e.PQDEFSTEPS) {
            ZN_EXDStep s;
            copyByName(d, s);
            s.ID = 0;
            steps.add(s);
        }
        if (!append) {
            for (ZN_EXDStep& s : steps)
                s.ID_List = formID;
            e.journal().mReplaceStepsOfForm(formID, steps);
        }
        return 0;
    }

    std::string transfer = e.FLOWREGISTERTRNFILE ? "transfer" : "TRANSFER";
    std::vector<Row> rows;
    const ListSet* list = nullptr;
    for (const ListSet& s : kListSets)
        if (s.type == type && (type != 4 || e.FFSFM_NEW))
            list = &s;
    if (ExdDefaultSteps own = e.modules().defaultSteps(type)) {
        // A form type a module declares: its module's set.
        for (const ExdDefaultStep& d : own(e, *form))
            rows.push_back({d.sort, d.step, d.name, d.p1, d.p2, d.p3, d.status, d.flag});
    } else if (list)
        rows = listSet(*list);
    else
        switch (type) {
        case 4:
            rows = set115();
            break;
        case 5:
            rows = set308();
            break;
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
        default:
            rows = setCloseOnly();
            break;
        }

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
