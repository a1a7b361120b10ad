// The catalogues of step kinds (PQSTEPS) and form types (PQTYPE): stored forms and steps hold
// these numbers, so the rows and their texts are a persistent vocabulary.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/settings/exd_def.h"

namespace tq {

namespace {

struct StepKindRow {
    int32_t id;
    const char* name;
};
// In the order they are added; sorted by ID afterwards. Kinds 67 to 70 are used by the default
// sets of form types 24 and 31: with rows of their own the step editor shows and keeps them
// instead of turning them into kind 0.
const StepKindRow kStepKinds[] = {
    {0, "Неопределено"},
    {1, "Загрузить файл в память"},
    {2, "Подписать память"},
    {3, "Зашифровать память"},
    {4, "Записать память в файл"},
    {5, "Запустить внешнюю программу"},
    {6, "Освободить память"},
    {7, "Переместить файл"},
    {8, "Сохранить расширение"},
    {10, "Инициализация"},
    {11, "Вызвать функцию WU32"},
    {12, "Создать виртуальнй диск"},
    {13, "Удалить виртуальный диск"},
    {14, "Освободить Вербу"},
    {15, "Выбрать файл"},
    {16, "Запросить данные(для Kliko) из АБС"},
    {17, "Удалить файл"},
    {18, "+ Скопировать файл"},
    {21, "Показать память"},
    {22, "Показать контрольную сумму"},
    {23, "Показать файлы по маске"},
    {24, "Расшифровать файлы из списка"},
    {25, "Заархивировать память (ZIP)"},
    {27, "Обработать файлы в списке"},
    {28, "Заархивировать файлы в списке"},
    {29, "Показать файлы + Заголовок.xml"},
    {30, "Отправить файл на печать"},
    {31, "Сообщения в ГНИ о счетах"},
    {32, "Сообщения в ГНИ о счетах - обработка"},
    {33, "Сообщения в ФТС о Паспортах сделок"},
    {34, "Сообщения в  ФТС о ПС - обработка"},
    {43, "Отбойки ФТС ГТД"},
    {44, "Отбойки ФТС ГТД - обработка"},
    {37, "365П - Запросы налоговой"},
    {38, "365П - Запросы налоговой - обработка"},
    {39, "ЦККИ - список на отправку"},
    {40, "ЦККИ - обработка"},
    {41, "4498У - список"},
    {42, "4498У - обработка"},
    {45, "ФСФМ отказ - список"},
    {46, "ФСФМ отказ - обработка"},
    {47, "ФНС211 - список"},
    {48, "ФНС211 - обработка"},
    {49, "ФСФМ - список"},
    {50, "ФСФМ - обработка"},
    {51, "ФСФМ 407П - список"},
    {52, "ФСФМ 407П - обработка"},
    {53, "ФМ 443 - список"},
    {54, "ФМ 443 - обработка"},
    {55, "ФТС 390 - список"},
    {56, "ФТС 390- обработка"},
    {57, "Список файлов по маске"},
    {58, "Обработка файла"},
    {59, "РФМ 349п - список"},
    {60, "РФМ 349п - обработка"},
    {61, "ФТС БГ(545П) - список"},
    {62, "ФТС БГ(545П) - обработка"},
    {63, "FM4077U - список"},
    {64, "FM4077U - обработка"},
    {65, "CB_550P - список"},
    {66, "CB_550P - обработка"},
    {67, "Сообщения в ФТС 390-П"},
    {68, "Сообщения в ФТС 390-П - ОБРАБОТКА"},
    {69, "UKVBK - список"},
    {70, "UKVBK - ОБРАБОТКА"},
    {35, "Закрыть задание"},
};

struct FormTypeRow {
    int32_t id;
    const char* desc;
    const char* sendTo;
    int32_t hidden;
    int32_t group;
    const char* sendToXml;
};
const FormTypeRow kFormTypes[] = {
    {0, "- незадано", "", 0, 0, ""},
    {1, "Отчетность ЦБ", "crypt", 0, 1, "tpsod"},
    {4, "ФСФМ (fz115)", "fz115", 0, 3, ""},
    {5, "Валютные нарушения (308-П) до 01.01.2013", "rosfinad", 0, 2, ""},
    {6, "Счета (311-П)", "mifns", 0, 4, ""},
    {22, "311 в2", "mifns2", 1, 4, ""},
    {7, "Файлы для КО", "ForKO", 0, 6, ""},
    {8, "Учредители", "crypt", 0, 1, ""},
    {9, "Форма 665 XML", "crypt", 0, 2, ""},
    {10, "Форма 136 - регулирование ФОР", "crypt", 0, 1, ""},
    {11, "Архив со вложениями из Kliko", "TRANSFER", 0, 1, "tpsod"},
    {12, "Архив со вложениями", "TRANSFER", 0, 1, ""},
    {13, "ПС", "4512u", 0, 5, ""},
    {14, "ЦККИ", "CKKI", 0, 99, ""},
    {15, "ФНС 440П", "fns440", 0, 4, "fns440"},
    {99, " - разбор", "", 0, 0, ""},
    {16, "Валютные нарушения 4498У", "rosfinad", 0, 2, ""},
    {17, "ФТС прием ГТД", "FTS", 0, 5, ""},
    {18, "ФСФМ - отказ (1519-У)", "fz115", 0, 3, ""},
    {19, "ФТС - ПС(5,6)", "4512u", 1, 5, ""},
    {20, "ФНС 211 (запросы по счетам)", "FNS211", 0, 4, ""},
    {21, "РФМ 600П", "FSFM407P", 0, 3, ""},
    {23, "ФМ 443", "fsfm443", 0, 3, ""},
    {24, "ФТС 390 (счета)", "fts390", 0, 5, ""},
    {25, "Файл из списка", "vbk138", 0, 2, ""},
    {26, "Запрос РФМ №349", "fsfm349", 0, 3, ""},
    {27, "БГ в ФТС (545П)", "fts545", 0, 5, ""},
    {28, "FSFM4077", "fsfm4077", 0, 3, ""},
    {29, "ФСФМ 550П", "fsfm550", 0, 3, ""},
    {31, "UKVBK", "vbk181", 0, 2, ""},
    {32, "МПСО со вложениями ", "tpsod", 0, 1, ""},
};

void addStepKind(Queue<tqStepKind>& q, int32_t id, const std::string& name) {
    tqStepKind k;
    k.STR = name;
    k.ID = id;
    q.add(k);
}

void addFormType(Queue<tqFormType>& q, const ExdFormTypeRow& r) {
    tqFormType t;
    t.ID = r.id;
    t.SZDESC = r.desc;
    t.SZSENDTO = r.sendTo;
    t.FHIDDEN = r.hidden;
    t.ID_GROUP = r.group;
    t.SZSENDTOXML = r.sendToXml;
    q.add(t);
}

} // namespace

int cEXD_Def::mFill_qStepKinds(int32_t reload) {
    Queue<tqStepKind>* q = PCEXD ? PCEXD->PQSTEPS : nullptr;
    if (!q)
        return 0;
    if (reload == 1)
        q->free();
    if (!q->empty())
        return 0;
    for (const StepKindRow& r : kStepKinds)
        addStepKind(*q, r.id, r.name);
    // The step kinds the registered modules declare.
    for (const ExdStepKindRow& r : PCEXD->modules().stepKindRows())
        addStepKind(*q, r.id, r.name);
    q->sortBy([](const tqStepKind& a, const tqStepKind& b) { return a.ID < b.ID; });
    return 0;
}

int cEXD_Def::mFill_qType() {
    Queue<tqFormType>* q = PCEXD ? PCEXD->PQTYPE : nullptr;
    if (!q)
        return 0;
    q->free();
    for (const FormTypeRow& r : kFormTypes)
        addFormType(*q, {r.id, r.desc, r.sendTo, r.hidden, r.group, r.sendToXml});
    // The form types the registered modules declare.
    for (const ExdFormTypeRow& r : PCEXD->modules().formTypeRows())
        addFormType(*q, r);
    q->sortBy([](const tqFormType& a, const tqFormType& b) { return a.ID < b.ID; });
    return 0;
}

} // namespace tq
