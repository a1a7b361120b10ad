// The catalogues of step kinds (PQSTEPS) and form types (PQTYPE): stored forms and steps hold
// these numbers, so the rows and their texts are a persistent vocabulary.
#include "exchange/core/exd.h"
#include "exchange/core/exd_module.h"
#include "exchange/settings/exd_def.h"

namespace tq {

namespace {

// The core's own rows, in the order they are added; the rows the registered modules declare follow
// and all are sorted by ID afterwards.
const ExdStepKindRow kStepKinds[] = {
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
    {57, "Список файлов по маске"},
    {58, "Обработка файла"},
    {35, "Закрыть задание"},
};

const ExdFormTypeRow kFormTypes[] = {
    {0, "- незадано", "", 0, 0, ""},
    {1, "Отчетность ЦБ", "crypt", 0, 1, "tpsod"},
    {7, "Файлы для КО", "ForKO", 0, 6, ""},
    {8, "Учредители", "crypt", 0, 1, ""},
    {9, "Форма 665 XML", "crypt", 0, 2, ""},
    {10, "Форма 136 - регулирование ФОР", "crypt", 0, 1, ""},
    {11, "Архив со вложениями из Kliko", "TRANSFER", 0, 1, "tpsod"},
    {12, "Архив со вложениями", "TRANSFER", 0, 1, ""},
    {99, " - разбор", "", 0, 0, ""},
    {25, "Файл из списка", "vbk138", 0, 2, ""},
    {32, "МПСО со вложениями ", "tpsod", 0, 1, ""},
};

void addStepKind(Queue<tqStepKind>& q, const ExdStepKindRow& r) {
    tqStepKind k;
    k.STR = r.name;
    k.ID = r.id;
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
    for (const ExdStepKindRow& r : kStepKinds)
        addStepKind(*q, r);
    // The step kinds the registered modules declare.
    for (const ExdStepKindRow& r : PCEXD->modules().stepKindRows())
        addStepKind(*q, r);
    q->sortBy([](const tqStepKind& a, const tqStepKind& b) { return a.ID < b.ID; });
    return 0;
}

int cEXD_Def::mFill_qType() {
    Queue<tqFormType>* q = PCEXD ? PCEXD->PQTYPE : nullptr;
    if (!q)
        return 0;
    q->free();
    for (const ExdFormTypeRow& r : kFormTypes)
        addFormType(*q, r);
    // The form types the registered modules declare.
    for (const ExdFormTypeRow& r : PCEXD->modules().formTypeRows())
        addFormType(*q, r);
    q->sortBy([](const tqFormType& a, const tqFormType& b) { return a.ID < b.ID; });
    return 0;
}

} // namespace tq
