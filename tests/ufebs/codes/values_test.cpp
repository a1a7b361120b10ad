// The values the program's code tables hold, row by row against the rows their descriptions
// state: the texts of the code lists (with the two texts of the control results), the lists and
// their sizes, the names of the ED types and the types the test-message window offers. A row that
// differs names its list and code with both texts.
#include "platform/codepage.h"
#include "shell/program.h"
#include "ufebs/codes/ufebs_def.h"
#include "ufebs/core/ufebs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace tq {
namespace {

// A text as the failure message shows it: read in UTF-8.
std::string shown(std::string_view cp1251) {
    // The tables and the literals of these tests are CP1251. Both sides of a comparison go through
    // this function, so equal texts stay equal, and a failure prints Russian that can be read on a
    // UTF-8 console.
    return cp1251ToUtf8(cp1251);
}

// Gives each test its own cUFEBC with the tables filled. GoogleTest builds a new fixture object
// for every TEST_F and runs SetUp() before the body, so the tests may run in any order or alone.
// They read the tables and don't change them.
class Values : public ::testing::Test {
protected:
    // The types and codes are registered first and mInit() comes last; no later call in the tests
    // fills the tables they read. With several tests in one process the registration runs again
    // for each, and it must not leave rows twice: the exact counts in EveryListHasItsRows and
    // TypesAndTheirFlags would fail.
    void SetUp() override {
        assembleUfebsTypes();
        registerUfebsCodes();
        u.mInit();
    }
    // The row of (list, code), or nullptr.
    const tqListCode* row(std::string_view list, std::string_view code) const {
        // A plain scan that stops at the first match. Codes are compared as strings, so "09" and
        // "9" of TransKind are two rows, and an empty code matches the row whose code is empty, as
        // in Participation. A second row with the same pair is not noticed here; it shows up in
        // the row counts.
        for (const tqListCode& r : *u.PQLISTCODE)
            if (r.SZTYPE.view() == list && r.SZCODE.view() == code)
                return &r;
        // The pointers handed out lead into the table held by `u`. They are good as long as the
        // fixture lives and its table is not refilled, so a test uses them at once and keeps none.
        return nullptr;
    }
    cUFEBC u;
};

// One expected row. All three members are string literals, so nothing is owned or freed. The code
// is text and not a number, because leading zeros count ("01" of StoppageReason), some codes are
// letters ("SOBD") and some are empty.
struct CodeText {
    const char* list;
    const char* code;
    const char* text;
};

// The texts stated for the codes, list by list (an empty code is a code of its own).
const CodeText kCodeTexts[] = {
    {"OperationType", "1", "Сдача денежной наличности"},
    {"OperationType", "2", "Получение денежной наличности"},
    {"CashType", "0", "Монета Банка России"},
    {"CashType", "1", "Банкноты Банка России"},
    {"ValsPackType", "1", "Кассета для банкнот"},
    {"ValsPackType", "10", "Пачка банкнот"},
    {"ValsPackType", "11", "Мешок с пачками банкнот"},
    {"ValsPackType", "12", "Мешок с монетой"},
    {"ValsPackType", "15", "Короб с пачками банкнот"},
    {"ValsPackType", "19", "Короб с монетой"},
    {"ValsPackType", "22", "Корешок банкнот"},
    {"ValsPackType", "23", "Пакет 100"},
    {"ValsPackType", "24", "Полиэтиленовый пакет"},
    {"ValsPackType", "25", "Короб с полиэтиленовыми пакетами"},
    {"StatusStateCodeED465", "01", "ЭСИС аннулировано"},
    {"StatusStateCodeED465", "02", "ЭСИС не может быть отозвано/аннулировано"},
    {"StatusStateCodeED465", "03", "ЭСИС не найден"},
    {"StatusStateCodeED465", "04", "ЭСИС не прошло контроль"},
    {"StatusStateCodeED465", "21", "Пакет ЭСИС аннулирован"},
    {"StatusStateCodeED465", "22", "Пакет ЭСИС не может быть отозван/аннулирован"},
    {"StatusStateCodeED465", "23", "Пакет ЭСИС не найден"},
    {"StatusStateCodeED465", "24", "Пакет ЭСИС не прошел контроль"},
    {"StatusStateCodeED465", "41", "Документ отложен для контроля реквизитов ПБР"},
    {"CreditOpMethod", "0",
     "Кредитная операция на аукционной основе, способ проведения – американский"},
    {"CreditOpMethod", "1",
     "Кредитная операция на аукционной основе, способ проведения – голландский"},
    {"CreditOpMethod", "2", "Кредитная операция на аукционной основе, объемный кредитный аукцион"},
    {"CreditOpMethod", "3", "Кредитная операция по фиксированной процентной ставке"},
    {"IsPartable", "0", "Нет"},
    {"IsPartable", "1", "Да"},
    {"IsTrancCut", "0", "Нет"},
    {"IsTrancCut", "1", "Да"},
    {"AssetType", "1",
     "Кредиты под залог (блокировку) ценных бумаг из Ломбардного списка Банка России"},
    {"AssetType", "2", "Кредиты, обеспеченные нерыночными активами"},
    {"AssetType", "3", "Кредиты, обеспеченные поручительствами"},
    {"AssetType", "4", "Кредиты, обеспеченные золотом"},
    {"OpRC", "1", "Заявка подлежит удовлетворению в полной сумме"},
    {"OpRC", "2", "Заявка подлежит удовлетворению частично"},
    {"DictionMode", "2", "По завершению предварительного сеанса"},
    {"DictionMode", "3",
     "При приеме ED334 от ТУ, начавшего день после начала операционного дня системы БЭСП"},
    {"DictionMode", "4", "Ответ на запрос ED373"},
    {"Participation", "", "Незадано"},
    {"Participation", "1", "Участвует"},
    {"MemberType", "1", "АУР"},
    {"MemberType", "2", "ПУР"},
    {"MemberType", "3", "ОУР"},
    {"MemberType", "4", "Все"},
    {"MemberType", "5", "АУР – структурное подразделение Банка России"},
    {"RegistrationMode", "", "Незадано"},
    {"RegistrationMode", "1", "Зарегистрированные"},
    {"RegistrationMode", "2", "Исключенные"},
    {"StoppageMode", "", "Незадано"},
    {"StoppageMode", "1", "Без ограничений"},
    {"StoppageMode", "2", "Полное ограничение"},
    {"StoppageMode", "3", "Частичное ограничение"},
    {"StoppageReason", "01", "Возникновение временных технических проблем у участника расчетов"},
    {"StoppageReason", "02", "Предъявление инкассового поручения Банка России"},
    {"StoppageReason", "03", "Наличие картотеки неоплаченных в срок расчетных документов"},
    {"StoppageReason", "04", "Назначение временной администрации"},
    {"StoppageReason", "05",
     "Приостановление участия в обмене электронными сообщениями с Банком России"},
    {"StoppageReason", "06",
     "Необеспечение информационной безопасности и несоблюдение условий договора об обмене"},
    {"StoppageReason", "07",
     "Начато проведение мероприятий по исключению из состава участников системы БЭСП"},
    {"StoppageReason", "09", "Прочие"},
    {"ExecPayeePayts", "1", "Разрешение есть"},
    {"ExecPayeePayts", "2", "Разрешения нет"},
    {"DispatchPayeePayts", "1", "Разрешение есть"},
    {"DispatchPayeePayts", "2", "Разрешения нет"},
    {"LiquidityBfOD", "1", "Разрешение есть"},
    {"LiquidityBfOD", "2", "Разрешения нет"},
    {"LiquidityInOD", "1", "Разрешение есть"},
    {"LiquidityInOD", "2", "Разрешения нет"},
    {"ForeignPaytsSystemMode", "0", "Не является участником иностранной платежной системы"},
    {"ForeignPaytsSystemMode", "1", "Является участником расчетов в иностранной платежной системе"},
    {"ForeignPaytsSystemMode", "2",
     "Предоставляет услуги по переводу денежных средств для участников иностранной платежной "
     "системы"},
    {"ForeignPaytsSystemMode", "3",
     "Является поставщиком ликвидности в иностранной платежной системе"},
    {"UrgentPayments", "1", "Разрешение есть"},
    {"UrgentPayments", "2", "Разрешение нет"},
    {"SuspendedMode", "1", "Платежи передаются в платежную систему Банка России на уровне ТУ"},
    {"SuspendedMode", "2", "Платежи аннулируются"},
    {"SWIFTMode", "1", "Участник SWIFT, у которого основной канал Шлюз"},
    {"SWIFTMode", "2", "Не участник SWIFT"},
    {"SWIFTMode", "3", "Участник SWIFT, у которого основной канал СВК"},
    {"LimitedMode", "1", "Лимитирование не применяется"},
    {"LimitedMode", "2", "Применяются двусторонние лимиты"},
    {"LimitedMode", "3", "Применяются многосторонние лимиты"},
    {"LimitedMode", "4", "Применяются много- или двусторонние лимиты"},
    {"DictionRequest", "1", "Полный (со счетами)"},
    {"DictionRequest", "2", "Сокращенный(без счетов)"},
    {"DictionRequest", "3", "Только своя информация"},
    {"TransKind", "01", "платежное поручение"},
    {"TransKind", "02", "платежное требование"},
    {"TransKind", "06", "инкассовое поручение"},
    {"TransKind", "08", "аккредитив"},
    {"TransKind", "09", "мемориальный ордер"},
    {"TransKind", "12", "авизо"},
    {"TransKind", "16", "платежный ордер"},
    {"TransKind", "9", "мемориальный ордер"},
    {"TransKind", "17", "банковский ордер"},
    {"InfoCode_ED276", "1", "ЭС отозвано"},
    {"InfoCode_ED276", "2", "Безотзывное ЭС"},
    {"ResultCode", "1", "ЭС принято"},
    {"ResultCode", "2", "ЭС передано получателю"},
    {"ResultCode", "3", "ЭС не доставлено получателю"},
    {"InfoCode", "0",
     "Уведомляем о положительном результате процедур приема к исполнению, предшествующих получению "
     "акцепта. Распоряжение помещено в очередь распоряжений, ожидающих акцепта"},
    {"InfoCode", "1",
     "Отрицательный результат проверки реквизитов распоряжения (в том числе визуального контроля, "
     "условий договора, соответствия нормам законодательства), уведомляем об аннулировании "
     "инкассового поручения, платежного требования"},
    {"InfoCode", "2",
     "Изменившиеся реквизиты плательщика (получателя), банка-плательщика (банка-получателя), к-рые "
     "не позволяют исполнить инк.поручение, либо плат.требование (например, отзыв лицензии у КО), "
     "уведомляем об аннулировании инк.поручения, плат.требования"},
    {"InfoCode", "3",
     "Отказ от акцепта плательщиком, уведомляем об отказе от акцепта плательщика, и об "
     "аннулировании платежного требования"},
    {"InfoCode", "4",
     "Частичный отказ от акцепта платежного требования плательщиком, уведомляем о получении "
     "частичного акцепта плательщика"},
    {"InfoCode", "5",
     "Неполучение акцепта от плательщика в установленный срок, уведомляем о неполучении акцепта "
     "плательщика и об аннулировании платежного требования"},
    {"InfoCode", "6",
     "Недостаточность д.средств на счете плательщика, уведомляем о помещении инк.поручения, "
     "плат.требования в очередь не исполненных в срок распоряжений (в соответствии с нормативными "
     "актами БР) и о приеме инк.поручения, плат.требования к исполнению"},
    {"InfoCode", "7",
     "Недостаточно денежных средств на счете плательщика, уведомляем об аннулировании инкассового "
     "поручения, платежного требования"},
    {"InfoCode", "8",
     "Положительные результаты всех процедур приема к исполнению (включая положительный результат "
     "проверки достаточности денежных средств на счете плательщика), уведомляем о приеме "
     "инкассового поручения, платежного требования к исполнению"},
    {"InfoCode", "9",
     "Невозможность завершить перевод ден.средств в установленный срок по причине недостаточности "
     "ден.средств на корр.счете КО в БР, КО уведомляет о помещении инк.поручения БР в очередь "
     "неисполненных в срок распоряжений и о приеме инк.поручения к исполнению"},
    {"ReceiverTypeCode", "1", "Получено от УЭО"},
    {"ReceiverTypeCode", "2", "Направлено УЭО"},
    {"DictionModeED574", "1", "По регламенту"},
    {"DictionModeED574", "2", "По запросу"},
    {"DictionModeED574", "3", "После корректировки"},
    {"DictionModeED574", "4", "Добавление, исключение"},
    {"IsSuspensedExchange", "1", "Без ограничений"},
    {"IsSuspensedExchange", "2", "Приостановление обмена"},
    {"IsDailyDispatchES", "1", "Не направлять"},
    {"IsDailyDispatchES", "2", "Направлять"},
    {"ChangeType", "1", "Добавление пользователя"},
    {"ChangeType", "2", "Исключение пользователя из обмена"},
    {"ChangeType", "3", "У пользователя изменен признак приостановления обмена ЭС через ЦОС"},
    {"ChangeType", "ADDD", "Добавление"},
    {"ChangeType", "CHGD", "Изменение"},
    {"ChangeType", "DLTD", "Удаление"},
    {"ChangeType", "NCNG", "Без изменений"},
    {"IsFreeServices", "1", "Услуги предоставляются бесплатно"},
    {"IsFreeServices", "2", "Услуги предоставляются платно"},
    {"DictionUpdateMode", "1", "Добавление"},
    {"DictionUpdateMode", "2", "Удаление"},
    {"CreditOperation", "0", "погашение внутридневного кредита (отсутствие задолженности)"},
    {"CreditOperation", "1", "предоставление внутридневного кредита"},
    {"PaytKind", "0", ""},
    {"PaytKind", "2", "Почтой"},
    {"PaytKind", "3", "Телеграфом"},
    {"PaytKind", "4", "Срочно"},
    {"MakingStatusCode", "0", "форма из архива"},
    {"MakingStatusCode", "1", "новое формирование формы"},
    {"ReportID", "", "Все формы"},
    {"ReportID", "0015232", "0441523 - Возврат платежных документов, отправленных КО в адрес ПУ"},
    {"ReportID", "0040208",
     "040208 - Информация о динамике состояния корреспондентского счета/корреспондентского "
     "субсчета (основного счета)кредитной организации с указанием задолженности по внутридневному "
     "кредиту)"},
    {"ReportID", "0401318",
     "0401318 - Ведомость предоставленных расчетных услуг за месяц + Счет по расчетным операциям"},
    {"InquiryPeriodCode", "1", "запрос новых ЭС в адрес участника с момента последнего запроса"},
    {"InquiryPeriodCode", "2", "запрос всех ЭС в адрес участника за указанную дату"},
    {"EDTypeCode", "1", "ЭПС"},
    {"EDTypeCode", "2", "ЭСИС"},
    {"EDTypeCode", "3", "все ЭС"},
    {"ExchangeTypeCode", "1", "Информация передана из УЭО в ПБР(ВЦ)"},
    {"ExchangeTypeCode", "2", "Информация передана из ПБР(ВЦ) в УЭО"},
    {"RepeatReceptInqCode", "1", "Получение электронного сообщения"},
    {"RepeatReceptInqCode", "2",
     "Получение информации, направленной по результатам консолидированного рейса"},
    {"RepeatReceptInqCode", "3", "Получение электронных сообщений определенного типа"},
    {"RepeatReceptInqCode", "4",
     "Получение результатов контроля ранее направленного ЭПС/пакета ЭПС"},
    {"ServicesCode", "1", "Финансовые сообщения в виде ЭС"},
    {"PaytCondition", "0", ""},
    {"StatusStateCode", "", "Незадано"},
    {"CreationReason", "SOBD", "Справочник БИК, формируемый в начале операционного дня в ЦК ПС"},
    {"CreationReasonCode", "SOBD", "Профиль, сформированный в начале ОД (в период обновления НСИ)"},
    {"ResultCode_ED408", "1", "ЭС принято"},
    {"ResultCode_ED408", "2", "ЭС отбраковано"},
    {"ResultCode_ED408", "3", "ЭС обработано"},
    {"ResultCode_ED408", "5",
     "Отказано в приеме сообщения к исполнению / заявка не допущена к аукциону"},
    {"ResultCode_ED408", "6",
     "Отклонение заявления / заявки после приема к исполнению / допуска к аукциону"},
    {"DepositOpMethod", "0",
     "Депозитная операция на аукционной основе, способ проведения – американский"},
    {"DepositOpMethod", "1",
     "Депозитная операция на аукционной основе, способ проведения – голландский"},
    {"DepositOpMethod", "2",
     "Депозитная операция на аукционной основе, объемный депозитный аукцион"},
    {"DepositOpMethod", "3", "Депозитная операция по фиксированной процентной ставке"},
    {"EDDefineAnswerCode_v2", "01",
     "Правильность реквизитов получателя средств либо отсутствие дублирования распоряжения не "
     "могут быть подтверждены, сумма распоряжения с указанными реквизитами подлежит возврату"},
    {"EDDefineAnswerCode_v2", "02", "Направляем правильные значения реквизитов получателя средств"},
    {"EDDefineAnswerCode_v2", "03",
     "Подтверждаем отсутствие дублирования по распоряжению с указанными реквизитами"},
    {"EDDefineAnswerCode_v2", "04", "Подтвержденное (уточненное) наименование плательщика"},
    {"EDDefineAnswerCode_v2", "05", "Подтвержденное (уточненное) наименование получателя средств"},
    {"EDDefineAnswerCode_v2", "06",
     "Сообщаем информацию о плательщике: ИНН либо адрес места жительства (регистрации) или места "
     "пребывания"},
    {"EDDefineAnswerCode_v2", "07", "Подтвержденное (уточненное) назначение платежа"},
    {"EDDefineAnswerCode_v2", "08",
     "Сообщаем значение поля (полей) расчетного документа с указанным номером (номерами). Номер "
     "поля может принимать значения: 60, 61, 101 – 110"},
    {"EDDefineAnswerCode_v2", "09",
     "Подтверждение зачисления денежных средств на счет получателя средств"},
    {"EDDefineAnswerCode_v2", "10",
     "Указанный в распоряжении номер банковского счета получателя средств закрыт. По просьбе "
     "получателя средств сообщаем новые банковские реквизиты данного получателя средств"},
    {"EDDefineAnswerCode_v2", "11",
     "Сообщаем уточненные (дополненные) значения реквизита (реквизитов) распоряжения с указанным "
     "номером (номерами)"},
    {"EDDefineAnswerCode_v2", "12",
     "Сообщаем уточненные (дополненные) значения реквизитов записи реестра с указанным номером из "
     "платежного поручения на общую сумму с реестром"},
    {"EDDefineAnswerCode_v2", "13",
     "Сумма не возвращена по причине отсутствия согласия получателя средств после зачисления "
     "денежных средств получателю средств"},
    {"EDDefineAnswerCode_v2", "14",
     "Сумма будет возвращена до зачисления денежных средств получателю средств"},
    {"EDDefineAnswerCode_v2", "15",
     "Сумма будет возвращена (получено согласие получателя средств о возврате суммы)"},
    {"EDDefineAnswerCode_v2", "16",
     "Информация по запросу, связанному с операциями с использованием платежных карт"},
    {"EDDefineAnswerCode_v2", "17", "Уточняем реквизиты платежной карты с указанным номером"},
    {"EDDefineAnswerCode_v2", "18",
     "Сообщаем уточненные (дополненные) значения реквизита (реквизитов) поручения банка с "
     "указанным номером (указанными номерами)"},
    {"EDDefineAnswerCode_v2", "19",
     "Невозможно зачислить денежные средства по указанному в распоряжении банковскому счету "
     "получателя средств"},
    {"EDDefineAnswerCode_v2", "99",
     "Ответ, для которого не представляется возможным использование иных установленных кодов "
     "ответа"},
    {"EDDefineRequestCode_v2", "00",
     "Применяется КО при направлении ED244 без запроса ED243 в ответ на срочное распоряжение "
     "другой КО в соответствии с п.5.33 Положения 595-П"},
    {"EDDefineRequestCode_v2", "01",
     "Уточните номер банковского (лицевого)счета получателя средств, поскольку указанный в "
     "распоряжении банковский (лицевой) счет получателя средств отсутствует"},
    {"EDDefineRequestCode_v2", "02", "Уточните значения реквизитов получателя средств"},
    {"EDDefineRequestCode_v2", "03",
     "Подтвердите отсутствие дублирования распоряжения с указанными реквизитами"},
    {"EDDefineRequestCode_v2", "04", "Подтвердите наименование плательщика"},
    {"EDDefineRequestCode_v2", "05", "Подтвердите наименование получателя средств"},
    {"EDDefineRequestCode_v2", "06",
     "Предоставьте информацию о клиенте КО – физическом лице, являющемся плательщиком по "
     "распоряжению с указанными реквизитами: ИНН либо адрес места жительства (регистрации) или "
     "места пребывания"},
    {"EDDefineRequestCode_v2", "07", "Подтвердите назначение платежа"},
    {"EDDefineRequestCode_v2", "08",
     "Подтвердите значение поля (полей) расчетного документа с указанным номером (номерами). Номер "
     "поля может принимать значения: 60, 61, 101 – 110"},
    {"EDDefineRequestCode_v2", "09",
     "Уточните (дополните) реквизиты, ошибочно указанные (отсутствующие) в ранее направленном "
     "распоряжении (в том числе в соответствии с требованиями статьи 7.2 Федерального закона N "
     "115-ФЗ)"},
    {"EDDefineRequestCode_v2", "10",
     "Просим вернуть ошибочно перечисленную сумму с указанием пояснений о причине просьбы о "
     "возврате денежных средств"},
    {"EDDefineRequestCode_v2", "11",
     "Просим информировать о зачислении денежных средств получателю средств"},
    {"EDDefineRequestCode_v2", "12",
     "Подтвердите значение реквизитов в записи реестра с номером из платежного поручения на общую "
     "сумму с реестром"},
    {"EDDefineRequestCode_v2", "13",
     "Уточните (дополните) ошибочно указанные (отсутствующие) реквизиты записи в реестре из ранее "
     "направленного платежного поручения на общую сумму с реестром"},
    {"EDDefineRequestCode_v2", "14",
     "Запрос информации, связанной с операциями с использованием платежных карт"},
    {"EDDefineRequestCode_v2", "15", "Уточните реквизиты платежной карты с указанным номером"},
    {"EDDefineRequestCode_v2", "16",
     "Уточните (дополните) реквизиты, ошибочно указанные (отсутствующие) в ранее направленном "
     "поручении банка"},
    {"EDDefineRequestCode_v2", "99",
     "Запрос, для которого не представляется возможным использование иных установленных кодов "
     "запроса"},
    // The liquidity request asks for full or short information, on the account or the pool.
    {"InfoTypeCode", "FIRR", "Полная информация"},
    {"InfoTypeCode", "SIRR", "Краткая информация"},
    {"PoolInfoFlag", "0", "Информация по указанному счету"},
    {"PoolInfoFlag", "1", "Информация по всем счетам пула"},
    // Which directory of the financial-messaging users the request asks for.
    {"DictionRequestED573", "1",
     "Справочник в форме регламентной рассылки, без пользователей-отправителей"},
    {"DictionRequestED573", "2",
     "Справочник со всеми участниками, являющимися отправителями запрашивающему пользователю"},
    {"DictionRequestED573", "3",
     "Справочник других пользователей, для которых запрашивающий пользователь является "
     "отправителем"},
};

// Checks every stated text along two paths: the row in the table, and the answer of
// mGetCodeText(). The stated rows don't cover every list in full. Of PaytCondition one row is
// stated here while the list has three, so the sizes are checked separately in
// EveryListHasItsRows.
TEST_F(Values, EveryStatedCodeTextIsTheListsOwn) {
    for (const CodeText& c : kCodeTexts) {
        const tqListCode* r = row(c.list, c.code);
        // ASSERT and not EXPECT, because `r` is dereferenced next. A missing row therefore ends
        // the test at that code, and the rows after it go unchecked until it is back; a differing
        // text lets the loop go on and report the rest.
        ASSERT_NE(r, nullptr) << c.list << " \"" << c.code << "\" is missing";
        // The whole text is compared, however long, so the description field must hold the longest
        // entry uncut, such as those of InfoCode. This differs from the type names and the pick
        // lists, where a shortened text is expected.
        EXPECT_EQ(shown(r->SZDESC.view()), shown(c.text)) << c.list << " \"" << c.code << "\"";
        // What every reader of the list gets for the code.
        std::string looked;
        // `looked` is a new string for each row, so a lookup that writes nothing can't pass with
        // the text of the row before. For PaytKind "0" the stated text is itself empty, and it is
        // the row check above that proves the code exists.
        u.mGetCodeText(c.list, c.code, looked);
        EXPECT_EQ(shown(looked), shown(c.text)) << c.list << " \"" << c.code << "\"";
    }
}

// The pick lists the windows choose codes from show each code with its text and give back the
// code chosen, whatever the text.
TEST_F(Values, PickListsPairEveryCodeWithItsText) {
    // The lists checked here include two that strain the pairing: InfoCode, whose texts are long
    // enough to be shortened in a pick line, and ReportID, whose first code is empty.
    for (const char* list :
         {"OperationType", "CashType", "ValsPackType", "InfoCode", "InfoCode_ED276",
          "MakingStatusCode", "ReportID", "ExchangeTypeCode", "RepeatReceptInqCode"}) {
        // A new queue for each list. The rows of one list therefore can't be mistaken for rows of
        // the next, where a code such as "1" occurs again with another text.
        Queue<tqPickCode> pick;
        u.mFillCodeList(pick, list);
        // The loop below checks nothing when the queue is empty, so a list name that yields no
        // rows has to be caught here.
        ASSERT_GT(pick.records(), 0u) << list;
        for (const tqPickCode& p : pick) {
            // The search goes from the pick line back to the table: the code the window would give
            // back must be a code of this very list. The text comes from the table row and not
            // from literals, so a reworded description needs no change in this test.
            const tqListCode* r = row(list, p.SZCODE.view());
            ASSERT_NE(r, nullptr) << list << " \"" << p.SZCODE.str() << "\"";
            // Code, one blank, text: CashType "1" gives "1 Банкноты Банка России". For the empty
            // code of ReportID the line starts with the blank. The string has a name because the
            // views below point into it; a temporary would be gone before they are read.
            const std::string line = p.SZCODE.str() + " " + r->SZDESC.str();
            // The pick text may be cut to the size of its field, so the full line is shortened to
            // the same length before comparing. A pick text longer than the line still fails:
            // substr() stops at the end of the line, and the two lengths differ.
            EXPECT_EQ(p.SZTEXT.view(), std::string_view(line).substr(0, p.SZTEXT.view().size()))
                << list << " \"" << p.SZCODE.str() << "\"";
            EXPECT_TRUE(std::string_view(line).starts_with(p.SZTEXT.view()));
        }
    }
}

// One expected row of the "Error" list, which carries a short and a long text for a result. `desc`
// is held against SZDESC and `full` against SZFULLDESC.
struct ErrorText {
    const char* code;
    const char* desc;
    const char* full;
};

// The signature and protection-code results, each with its short and long text.
const ErrorText kErrorTexts[] = {
    {"0101", "Невозможно проверить ЭЦП (КА) или их количество не соответствует требуемому",
     "Искажен формат ЭЦП (КА)"},
    {"0102", "Некорректна ЭЦП (КА)",
     "Результат проверки ЗК отрицательный (нарушена целостность сообщения)."},
    {"0103", "Отсутствует сертификат ЭЦП (КА) отправителя",
     "Отсутствует сертификат открытого ключа ЭЦП (КА) отправителя в справочнике сертификатов"},
    {"0104", "Сертификат ЭЦП (КА) отправителя недействителен",
     "Сертификат открытого ключа, используемого при проверке ЭЦП (КА) отправителя, не действует по "
     "времени или отозван"},
    {"0105", "ЭЦП (КА) не соответствует составителю",
     "ЭЦП (КА) успешно проверена, но не соответствует идентификатору составителя ЭС (ЭД/пакета "
     "ЭД)"},
    {"0201", "Невозможно проверить ЗК или их количество не соответствует требуемому",
     "Искажен формат ЗК, либо количество ЗК для ЭД не соответствует требованиям. Нарушена "
     "целостность сообщения"},
    {"0202", "Некорректен ЗК",
     "ЗК проверен успешно, но результат проверки отрицательный (нарушена целостность сообщения)"},
    {"0203", "Отсутствует сертификат ЗК составителя",
     "Отсутствует сертификат открытого ключа ЗК составителя в справочнике сертификатов"},
    {"0204", "Сертификат ЗК составителя недействителен",
     "Сертификат открытого ключа, используемого при проверке ЗК составителя, не действует по "
     "времени или отозван"},
    {"0205", "ЗК не соответствует составителю",
     "ЗК успешно проверен, но не соответствует идентификатору составителя ЭС (ЭД/пакета ЭД)"},
};

// Ten of the 114 rows of "Error" are stated: 0101 to 0105 and 0201 to 0205. The two groups have
// similar wording, so a text put under the neighbouring group's code is an easy slip, and
// comparing both texts of each code brings it out.
TEST_F(Values, ControlResultsOfSignaturesAndProtectionCodesCarryBothTexts) {
    for (const ErrorText& e : kErrorTexts) {
        const tqListCode* r = row("Error", e.code);
        // As in the test of the code texts, a missing row must stop the test before the pointer is
        // used. The two EXPECTs after it are independent, so a row wrong in both texts reports
        // both at once.
        ASSERT_NE(r, nullptr) << "Error " << e.code;
        EXPECT_EQ(shown(r->SZDESC.view()), shown(e.desc)) << "Error " << e.code;
        EXPECT_EQ(shown(r->SZFULLDESC.view()), shown(e.full)) << "Error " << e.code;
    }
}

// Holds the table to a closed set: the stated lists, each with its stated number of rows, and
// nothing else. Adding a row or a list to the program's tables means changing this test as well.
// The texts are not looked at here.
TEST_F(Values, EveryListHasItsRows) {
    // The numbers count rows, not distinct texts. TransKind has 9 because "09" and "9" both stand
    // for the same order, and ResultCode_ED408 has 5 with codes 1, 2, 3, 5 and 6. The array takes
    // its length from the entries, and the checks below use std::size(), so no total has to be
    // kept by hand.
    const std::pair<const char*, std::size_t> lists[] = {
        {"Error", 114},
        {"PaytCondition", 3},
        {"RegulationAccountType", 3},
        {"AccountType", 10},
        {"Rstr", 2},
        {"AccRstr", 3},
        {"PoolInfoFlag", 2},
        {"IndeterminateAmountFlag", 2},
        {"LimitType", 10},
        {"ClearingCircuit", 7},
        {"AccountChangeType", 4},
        {"GroupCode", 5},
        {"SpecialModeIndicator", 2},
        {"CreationReason", 5},
        {"InfoTypeCode", 2},
        {"BusinessScenario", 5},
        {"TransKind", 9},
        {"SessionType", 3},
        {"EDInquiryCode", 3},
        {"GroupInquiryCode", 2},
        {"XchType", 2},
        {"PtType", 21},
        {"QueueType", 5},
        {"Srvcs", 3},
        {"AccountStatus", 2},
        {"ParticipantStatus", 2},
        {"StatusCode", 12},
        {"Code", 4},
        {"StatusStateCode", 20},
        {"StatusStateCodeED465", 9},
        {"DC", 2},
        {"OperatingModeCode", 20},
        {"AbstractRequest", 6},
        {"AbstractKind", 4},
        {"TurnoverKind", 3},
        {"AcptCode", 3},
        {"CreditOperation", 2},
        {"MakingStatusCode", 2},
        {"InquiryPeriodCode", 2},
        {"EDTypeCode", 3},
        {"MemberType", 5},
        {"DictionRequest", 3},
        {"DictionMode", 3},
        {"RegistrationMode", 3},
        {"StoppageMode", 4},
        {"UrgentPayments", 2},
        {"SuspendedMode", 2},
        {"SWIFTMode", 3},
        {"LimitedMode", 4},
        {"Participation", 2},
        {"CashDC", 2},
        {"ExchangeTypeCode", 2},
        {"RepeatReceptInqCode", 4},
        {"SystemCode", 2},
        {"PaytKind", 4},
        {"StoppageReason", 8},
        {"RTGSRedistLiquidCode", 7},
        {"ResultCode", 3},
        {"ResultCode_ED408", 5},
        {"RequestCode", 3},
        {"EDDefineRequestCode_v2", 18},
        {"EDDefineAnswerCode_v2", 20},
        {"ProcessCode", 1},
        {"LiquidityBfOD", 2},
        {"LiquidityInOD", 2},
        {"InfoCode", 10},
        {"InfoCode_ED276", 2},
        {"SystemRs", 1},
        {"UnlimitedFundsMode", 2},
        {"ExecPayeePayts", 2},
        {"DispatchPayeePayts", 2},
        {"ForeignPaytsSystemMode", 4},
        {"DepositOpMethod", 4},
        {"CreditOpMethod", 4},
        {"IsPartable", 2},
        {"IsTrancCut", 2},
        {"OpRC", 2},
        {"AssetType", 4},
        {"DictionRequestED573", 3},
        {"ReportID", 4},
        {"ReceiverTypeCode", 2},
        {"DictionModeED574", 4},
        {"IsSuspensedExchange", 2},
        {"IsDailyDispatchES", 2},
        {"ChangeType", 7},
        {"IsFreeServices", 2},
        {"ServicesCode", 2},
        {"DictionUpdateMode", 2},
        {"ValsPackType", 10},
        {"CashType", 2},
        {"OperationType", 2},
        {"CreationReasonCode", 6},
    };
    std::map<std::string, std::size_t> held;
    // One pass counts the rows under the list name each row carries. operator[] starts an unseen
    // name at zero, so the first row makes it 1. Rows of one list need not stand together for this
    // to work.
    for (const tqListCode& r : *u.PQLISTCODE)
        ++held[r.SZTYPE.str()];
    std::size_t rows = 0;
    for (const auto& [list, n] : lists) {
        // Looking up a list that the table lacks adds it to `held` with 0. The comparison then
        // fails with the name of the list, and the loop carries on with the others.
        EXPECT_EQ(held[list], n) << list;
        // Adds up the stated numbers, not the counted ones, so that the total compared at the end
        // is independent of what the table holds.
        rows += n;
    }
    // This one finds lists nobody stated. After the loop `held` contains every stated name,
    // present in the table or not, so it can be larger than `lists` only through a name that is
    // missing above. A name stated twice makes it smaller and fails too.
    EXPECT_EQ(held.size(), std::size(lists));
    // The table's own record count against the stated sum. An extra row in one list and a missing
    // one in another would cancel out here, which is why each list is compared by itself first.
    EXPECT_EQ(u.PQLISTCODE->records(), rows);
}

// Every type in its order, with the test-message window's flag.
TEST_F(Values, TypesAndTheirFlags) {
    // The flag is 0 for most types, 1 for those such as ED202, ED203 and ED999, and 2 for TestSVK
    // alone. The order of the entries is part of what is tested: a new type has to be put in at
    // the place it takes in the table, not just at the end.
    const std::pair<const char*, int32_t> types[] = {
        {"ED101", 0}, {"ED102", 0},   {"ED103", 0}, {"ED104", 0}, {"ED105", 0}, {"ED108", 0},
        {"ED110", 0}, {"ED111", 0},   {"ED113", 0}, {"ED114", 0}, {"ED201", 0}, {"ED202", 1},
        {"ED203", 1}, {"ED204", 1},   {"ED205", 0}, {"ED206", 0}, {"ED207", 0}, {"ED208", 0},
        {"ED209", 0}, {"ED210", 1},   {"ED211", 0}, {"ED213", 0}, {"ED214", 1}, {"ED215", 0},
        {"ED217", 0}, {"ED218", 1},   {"ED219", 0}, {"ED220", 0}, {"ED221", 0}, {"ED222", 0},
        {"ED240", 1}, {"ED241", 0},   {"ED242", 1}, {"ED243", 1}, {"ED244", 1}, {"ED245", 0},
        {"ED273", 0}, {"ED274", 1},   {"ED275", 0}, {"ED276", 1}, {"ED277", 0}, {"ED280", 0},
        {"ED318", 0}, {"ED319", 0},   {"ED330", 0}, {"ED333", 0}, {"ED373", 0}, {"ED374", 0},
        {"ED408", 0}, {"ED421", 0},   {"ED422", 0}, {"ED429", 0}, {"ED431", 0}, {"ED432", 0},
        {"ED462", 0}, {"ED463", 0},   {"ED464", 0}, {"ED465", 0}, {"ED499", 0}, {"ED501", 0},
        {"ED503", 0}, {"ED508", 0},   {"ED510", 0}, {"ED511", 0}, {"ED512", 0}, {"ED530", 0},
        {"ED540", 0}, {"ED541", 0},   {"ED542", 0}, {"ED573", 0}, {"ED574", 0}, {"ED599", 0},
        {"ED799", 0}, {"ED801", 0},   {"ED802", 0}, {"ED804", 0}, {"ED805", 0}, {"ED806", 0},
        {"ED807", 0}, {"ED808", 0},   {"ED810", 0}, {"ED811", 0}, {"ED813", 0}, {"ED814", 0},
        {"ED999", 1}, {"TestSVK", 2},
    };
    const Queue<tqEDType>& q = *u.PQEDTYPE;
    // 86 rows are stated. The sizes must agree before the loop indexes the queue, as with a
    // shorter table it would ask for rows that don't exist.
    ASSERT_EQ(q.records(), std::size(types));
    for (std::size_t i = 0; i < std::size(types); ++i) {
        // The queue counts its rows from 1 and the array from 0, hence i + 1: types[0], "ED101",
        // is compared with q[1]. After a type inserted in the middle every later row differs, so
        // the first failure reported is the one that shows the place.
        EXPECT_EQ(q[i + 1].SZTYPE.view(), types[i].first) << "row " << i + 1;
        EXPECT_EQ(q[i + 1].FLAG, types[i].second) << types[i].first;
    }
}

// Reads the names through mGetEDTypeText(), and not from the table rows, so the lookup by type is
// tested along with the wording. ED240 and ED540 share one name; a search by name could not tell
// them apart, a search by type must.
TEST_F(Values, TypeNames) {
    // Not every type is stated: ED101 and ED103, for example, have no entry, so a change to their
    // names goes unnoticed here. Names that fit the field are listed here in full, and the ones
    // that don't are in `cut` below.
    const std::pair<const char*, const char*> names[] = {
        {"ED102", "Аккредитив - отменен с 01.04.13 УФЭБС 2.5.8"},
        {"ED201", "Извещение о результатах контроля ЭД (пакета ЭД)"},
        {"ED202", "Запрос по ЭПС (пакету ЭПС)"},
        {"ED203", "Запрос по группе ЭПС"},
        {"ED204", "Запрос об отзыве ЭПС (пакета ЭПС)"},
        {"ED205", "Извещение о состоянии ЭПС (пакета ЭПС)"},
        {"ED206", "Подтверждение дебета/кредита"},
        {"ED207", "Извещение о группе ЭПС"},
        {"ED208", "Информация о состоянии ЭС"},
        {"ED209", "Извещение о режиме обмена/работы счета"},
        {"ED210", "Запрос извещения об операциях по счету (выписки)"},
        {"ED211", "Выписка из лицевого счета"},
        {"ED213", "Запрос акцепта"},
        {"ED214", "Извещение об акцепте"},
        {"ED215", "ЭСИД с копией полей ЭПС"},
        {"ED218", "Запрос выходной формы"},
        {"ED240", "Запрос информации о переданных/полученных ЭС"},
        {"ED241", "Информация о переданных/полученных ЭС"},
        {"ED242", "Запрос на повторное получение сообщения"},
        {"ED243", "Запрос на получение информации по ЭПС участника"},
        {"ED244", "Ответ на запрос участника"},
        {"ED275",
         "Запрос на отзыв выставленного на оплату платежного требования / инкассового поручения"},
        {"ED276", "Уведомление о результатах отзыва выставленного на оплату платежного требования "
                  "/ инкассового поручения"},
        {"ED277", "Извещение о привлечении Банком России денежных средств в депозит овернайт"},
        {"ED280", "Извещение о получении ЭС"},
        {"ED318", "Распоряжение для управления реквизитами получателя"},
        {"ED319", "Подтверждение исполнения распоряжения для управления реквизитами получателя"},
        {"ED330", "Информация о корректировке временного регламента функционирования ЦОиР"},
        {"ED333", "Извещение о выполнении регламента системы БЭСП"},
        {"ED373", "Запрос информации об участниках расчетов в системе БЭСП"},
        {"ED374", "Информация об участниках системы БЭСП"},
        {"ED462", "Заявка на получение или сдачу денежной наличности"},
        {"ED464", "Запрос об отзыве/аннулировании ЭСИС (пакета ЭСИС)"},
        {"ED499", "Зонд"},
        {"ED503", "Конверт для финансовых сообщений о переводе денежных средств"},
        {"ED530", "Информация о корректировке временного регламента функционирования ЦОС"},
        {"ED540", "Запрос информации о переданных/полученных ЭС"},
        {"ED541", "Информация о переданных/полученных"},
        {"ED599", "Запрос-зонд ЦОС"},
        {"ED799", "Запрос-зонд СБС"},
        {"ED999", "Запрос-зонд"},
        {"TestSVK", "Тест"},
        // Each name says what the message is.
        {"ED220", "Запрос ЭС, адресованных участнику"},
        {"ED221", "Информация по счету с копиями ЭПС"},
        {"ED222", "Извещение о кассовой операции"},
        {"ED245", "Отчет о сообщениях ЭСИС"},
        {"ED422", "Условия предоставления кредита Банка России"},
        {"ED432", "Встречная заявка по заявлению на размещение депозита"},
        {"ED508", "Извещение об ошибках в сообщениях SWIFT"},
        {"ED510", "Реестр оплаченных услуг СПФС"},
        {"ED511", "Отчет об оказанных услугах СПФС"},
        {"ED512", "Запрос на изменение справочника СПФС"},
        {"ED542", "Запрос на повторное получение ЭС"},
        {"ED801", "Запрос информации о ликвидности"},
        {"ED802", "Информация о ликвидности"},
        {"ED804", "Запрос перечня платежных распоряжений, помещенных в очереди"},
        {"ED805", "Перечень платежных распоряжений, помещенных в очереди"},
        {"ED808", "Профиль участника"},
    };
    for (const auto& [type, name] : names) {
        // Declared inside the loop so that each type starts with an empty string. A type that gets
        // no text then fails under its own name and doesn't pass with the text left by the one
        // before.
        std::string s;
        u.mGetEDTypeText(type, s);
        EXPECT_EQ(shown(s), shown(name)) << type;
    }
    // Names longer than the field are kept to their first 127 characters.
    const std::pair<const char*, const char*> cut[] = {
        {"ED273", "Сообщение для передачи выставляемых на оплату инкассовых поручений и "
                  "выставляемых на оплату платежных требований, предъявленных получателем средств"},
        {"ED274", "Уведомление о возврате (аннулировании) выставляемого на оплату инкассового "
                  "поручения, выставляемого на оплату платежного требования или частичном акцепте"},
        {"ED421", "Заявка на участие в кредитном аукционе Банка России / Заявление на получение "
                  "кредита Банка России по фиксированной процентной ставке"},
        {"ED429",
         "Заявление на перевод ценных бумаг из раздела «Блокировано Банком России» в Основной "
         "раздел или другой раздел «Блокировано Банком России» счета депо кредитной организации"},
    };
    for (const auto& [type, name] : cut) {
        std::string s;
        u.mGetEDTypeText(type, s);
        // The cut is made on the CP1251 bytes, where one letter is one byte, so 127 bytes are 127
        // characters and no letter is split. Only then is the text turned into UTF-8. In the other
        // order the 127 bytes would cover about half as many Russian letters.
        EXPECT_EQ(shown(s), shown(std::string(name).substr(0, 127))) << type;
    }
}

// The deposit terms at a fixed rate and at auctions, row by row in their order.
TEST_F(Values, DepositOperationKinds) {
    // The texts for the day of placing, shared by the rows below: the day of agreement (p0), the
    // next working day (p1) and the second working day (p2). Sharing them keeps the rows short;
    // the comparison is by content, so the program's tables may hold copies.
    const char* p0 = "День согласования условий депозитной операции (Т+0)";
    const char* p1 =
        "Следующий рабочий день после дня согласования условий депозитной операции (Т+1)";
    const char* p2 = "Второй рабочий день после дня согласования условий депозитной операции (Т+2)";
    // The asterisk at the end belongs to the text, as it does in the next two. The comparison is
    // exact, so a table text without it fails.
    const char* next = "Следующий календарный день после дня размещения депозита*";
    const char* week = "Седьмой календарный день после дня размещения депозита*";
    const char* two = "14-й календарный день после дня размещения депозита*";
    // One stated row in the order of the table's fields: code, name, day of placing, day of return
    // and term. `mark` is no field of its own; it is the piece that joins name and term in the
    // short description, and it brings its own blanks on both sides.
    struct Kind {
        const char *code, *name, *placed, *returned, *term, *mark;
    } const fixed[] = {
        {"O/N", "Овернайт", p0, next, "1 календарный день", " (Т+0) "},
        {"T/N", "Том-некст", p1, next, "1 календарный день", " (Т+1) "},
        {"S/N", "Спот-некст", p2, next, "1 календарный день", " (Т+2) "},
        {"1WF", "1 неделя", p0, week, "7 календарных дней", " (Т+0) "},
        {"S/W", "Спот-неделя", p2, week, "7 календарных дней", " (Т+2) "},
        {"2WF", "2 недели", p0, two, "14 календарных дней", " (Т+0) "},
        {"S/2W", "Спот-2 недели", p2, two, "14 календарных дней", " (Т+2) "},
        {"1MF", "1 месяц", p0, "То же число следующего месяца, что и дата дня размещения депозита*",
         "1 месяц", " (Т+0) "},
        {"T/1MF", "Том-1 месяц", p1,
         "Устанавливается в информации Банка России об условиях проведения депозитных операций по "
         "фиксированным процентным ставкам",
         "28 календарных дней", " (Т+1) "},
        {"3MF", "3 месяца", p0, "То же число третьего месяца, что и дата дня размещения депозита*",
         "3 месяца", " (Т+0) "},
        {"CALL", "До востребования", p0,
         "Следующий рабочий день после дня согласования условий возврата депозита ", "не определен",
         " (Т+0) "},
    };
    const Queue<tqDepositOpKind>& f = *u.PQDEPOSITOPKIND_F;
    // Eleven rows at a fixed rate, neither more nor fewer, and checked before the rows are read by
    // index. Rows that swapped places fail as well, since each is compared at its own position.
    ASSERT_EQ(f.records(), std::size(fixed));
    for (std::size_t i = 0; i < std::size(fixed); ++i) {
        const Kind& k = fixed[i];
        // Positions start at 1 in the queue, so fixed[0], "O/N", belongs to f[1].
        const tqDepositOpKind& r = f[i + 1];
        EXPECT_EQ(r.SZCODE.view(), k.code) << "row " << i + 1;
        EXPECT_EQ(r.SZCODENAME.view(), k.name) << k.code;
        EXPECT_EQ(r.SZDATEATTACT.view(), k.placed) << k.code;
        // Blanks count here too: the text of "CALL" ends with one, and a table text trimmed at the
        // end would differ.
        EXPECT_EQ(r.SZRETURNSROK.view(), k.returned) << k.code;
        EXPECT_EQ(r.SZDEPOSITSROK.view(), k.term) << k.code;
        // The short description is put together from the stated parts. For "O/N" this is
        // "Овернайт" + " (Т+0) " + "1 календарный день", so "Овернайт (Т+0) 1 календарный день".
        // The name is made a std::string first, as two plain literals' pointers can't be added.
        EXPECT_EQ(r.SZSHORTDESC.str(), std::string(k.name) + k.mark + k.term) << k.code;
    }
    // At auctions these kinds differ only in code and name. The day of placing and the rule for
    // the return are the same for all three, so they are written once in the loop.
    const std::pair<const char*, const char*> auctions[] = {
        {"1WA", "1 неделя"}, {"1MA", "1 месяц"}, {"3MA", "3 месяца"}};
    const Queue<tqDepositOpKind>& a = *u.PQDEPOSITOPKIND_A;
    // At least, and not exactly, three: the table may go on after these rows, and what follows
    // them is not checked. Fewer would make a[i + 1] ask for a row that isn't there.
    ASSERT_GE(a.records(), std::size(auctions));
    for (std::size_t i = 0; i < std::size(auctions); ++i) {
        const tqDepositOpKind& r = a[i + 1];
        EXPECT_EQ(r.SZCODE.view(), auctions[i].first) << "row " << i + 1;
        EXPECT_EQ(r.SZCODENAME.view(), auctions[i].second) << auctions[i].first;
        EXPECT_EQ(r.SZDATEATTACT.view(), p1) << auctions[i].first;
        EXPECT_EQ(r.SZRETURNSROK.view(), "Устанавливается в информации Банка России об условиях "
                                         "проведения депозитного аукциона")
            << auctions[i].first;
        // The auction's own conditions set the return, so no term is stated and the field has to
        // be empty. A term copied over from the fixed-rate table would be caught here.
        EXPECT_TRUE(r.SZDEPOSITSROK.empty()) << auctions[i].first;
        // Without a term the description ends at the bracket: "1 неделя (Т+1)". The fixed-rate
        // pattern with an empty term would leave a blank behind it, and this exact comparison
        // refuses that.
        EXPECT_EQ(r.SZSHORTDESC.str(), std::string(auctions[i].second) + " (Т+1)");
    }
}

// The pick list of message kinds: the four packet kinds with their texts, then every type with
// its name, sorted by the line.
TEST_F(Values, MessageKindsPickList) {
    Queue<tqPickCode> pick;
    // "EDTypeNo" is asked for like a code list but is not one of the lists counted in
    // EveryListHasItsRows. Its rows come from the type table, with the packet kinds added, so a
    // new type has to appear here without being entered a second time.
    u.mFillCodeList(pick, "EDTypeNo");
    // Collected by code, because the lines are sorted by text and a row's position says nothing
    // about the order of the types. Two rows with one code would fall together in the map; the
    // record count below still sees both.
    std::map<std::string, std::string> lines;
    for (const tqPickCode& p : pick)
        lines[p.SZCODE.str()] = p.SZTEXT.str();
    const std::pair<const char*, const char*> packets[] = {
        {"PacketEPD", "PacketEPD пакет ЭПС"},
        {"PacketESID", "PacketESID пакет ЭСИД"},
        {"PacketEID", "PacketEID пакет ЭИД"},
        {"PacketCash", "PacketCash пакет кассовых документов"},
    };
    // The whole line is compared. A kind that is missing reads as an empty string from the map and
    // fails under its own code.
    for (const auto& [code, line] : packets)
        EXPECT_EQ(lines[code], line) << code;
    // Here the line must be complete, unlike the prefix accepted in
    // PickListsPairEveryCodeWithItsText. The longest case is a name filling its 127 characters:
    // "ED273 " adds 6, so the pick text must have room for 133.
    for (const tqEDType& r : *u.PQEDTYPE)
        EXPECT_EQ(lines[r.SZTYPE.str()], r.SZTYPE.str() + " " + r.SZNAME.str()) << r.SZTYPE.str();
    // With the 86 types of TypesAndTheirFlags and the 4 packet kinds this makes 90 rows. Together
    // with the lookups above it rules out extra and repeated rows.
    EXPECT_EQ(pick.records(), u.PQEDTYPE->records() + std::size(packets));
    // Starts at 2, since row 1 has no row before it. The order is that of the CP1251 bytes,
    // capitals by their code: "ED999" comes before "PacketCash", then "PacketEID", "PacketEPD",
    // "PacketESID", and "TestSVK" last. The comparison is strict, so two equal lines fail as well.
    for (std::size_t i = 2; i <= pick.records(); ++i)
        EXPECT_LT(pick[i - 1].SZTEXT.view(), pick[i].SZTEXT.view());
}

} // namespace
} // namespace tq
