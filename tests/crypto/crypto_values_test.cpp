// The vocabularies of the cryptography providers held row by row: the Verba-OW error texts,
// the two OID name tables with the rows whose names are fixed, and the states of the register
// of cryptographic means. A wrong row fails naming its code and both texts.
#include "crypto/cryptoapi/crypt32.h"
#include "crypto/der/oid_tables.h"
#include "crypto/skzi/skzi_db.h"
#include "crypto/verba/wbotho.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace tq {
namespace crypto_values {

// Checks fixed lookup tables against copies of the expected rows written out here, so that a
// changed, lost or shifted row shows up as a difference in text. The error and state tests walk a
// list of code and text pairs through a static lookup function and also probe codes outside the
// list. The OID test searches two tables, and each expected row says which of them must hold it.
// Texts are compared in the program's own code page and converted to UTF-8 only for failure
// messages.
enum class Tables { Both, Der, CryptoApi };

// One expected row of an OID table. The same identifier may be listed twice when the tables name
// it differently: 1.3.6.1.4.1.3670.5.10.322 has one entry for Tables::Der and another, with a
// different name, for Tables::CryptoApi. Marking such an identifier Both would fail in one of the
// tables.
struct OidWant {
    const char* oid;
    Tables tables;
    // Compared exactly, including trailing spaces, which several names do have; trimming them here
    // or in the tables breaks the match.
    const char* name;
    const char* code;
};

// code, stored text (name, bar, text)
const std::pair<int, const char*> kVerbaErrors[] = {
    {0, "ERR_NO|Нет ошибки. Функция завершилась успешно."},
    {1, "E_NO_MEM|Не хватает динамической памяти."},
    {2, "E_CONTROL|Сбой криптографической функции или искажение тела библиотеки."},
    {3, "E_DRIVER|Ошибка датчика случайных чисел."},
    {4, "E_IMMITO|Не совпадает имитовставка- файл (блок памяти) искажен."},
    {6, "E_KEY_NOT_FOUND|Ключ не найден (или искажен)."},
    {7, "E_PARAM|Ошибка параметра обращения к функции."},
    {8, "E_INIT|Ошибка инициализации."},
    {10, "E_MEM_LENGTH|Неверная длина блока памяти."},
    {11, "E_MEM_NOT_ENCRYPTED|Попытка расшифровать незашифрованный блок памяти."},
    {12, "E_MEM_NOT_SIGNED|Попытка проверить подпись неподписанного блока памяти."},
    {21, "E_OPEN_IN_FILE|Ошибка открытия входного файла."},
    {22, "E_OPEN_OUT_FILE|Ошибка открытия выходного файла."},
    {23, "E_WRITE_FILE|Ошибка записи файла."},
    {24, "E_READ_FILE|Ошибка чтения файла."},
    {25, "E_RENAME_FILE|Ошибка переименования файла."},
    {26, "E_FILE_LENGTH|Неверная (например, нулевая) длина файла."},
    {27, "E_SRC|Несовпадение контрольной суммы зашифрованного файла."},
    {29, "E_FILE_NOT_ENCRYPTED|Попытка расшифрования незашифрованного файла."},
    {30, "E_FILE_NOT_SIGNED|Попытка проверки подписи неподписанного файла."},
    {31, "E_SEEK|Ошибка смещения файлового указателя."},
    {32, "E_CLOSE|Ошибка закрытия файла."},
    {33, "E_DELETE_FILE|Ошибка удаления файла."},
    {34, "E_GK|Ошибка при чтении GK."},
    {35, "E_KS|Ошибка при чтении КС."},
    {36, "E_DEVICE|Ошибка при обращении к сменному ключевому устройству."},
    {37, "E_REDEFINE|Попытка перезаписи ключа в драйвер ASYNCR."},
    {38, "E_NO_FREE_SLOTS|В драйвере ASYNCR нет свободных \"слотов\"."},
    {39, "E_KEY_NOT_SET|Ошибка при загрузке ключа в драйвер ASYNCR."},
    {101, "ERR_NUMP|Номер ключа NUM или NUMP не соответствует считанному из драйвера Asyncr"},
    {102, "ERR_HASH|Значение хэш-функции не совпало."},
    {103, "ERR_OPEN_SPR|Ошибка при открытии файла со справочником открытых ключей."},
    {104, "ERR_OPEN_IMM|Ошибка при открытии файла с имитовставками."},
    {105, "ERR_UZ|Ошибка чтения UZ."},
    {106, "ERR_CKD|Ошибка чтения CKD или CKDI."},
    {107, "ERR_IMM_SPR|Длина файла со справочником не соответствует длине файла с имитовставками."},
    {108, "ERR_READ_SPR|Ошибка чтения файла со справочником открытых ключей."},
    {109, "ERR_WRITE_SPR|Ошибка записи в файл со справочником открытых ключей."},
    {110, "ERR_READ_IMM|Ошибка чтения файла с имитовставками."},
    {111, "ERR_IMM|Имитовставка неверна."},
    {112, "ERR_COMPROM|Открытый ключ скомпрометирован."},
    {113, "ERR_CRE_DIR|Ошибка при создании каталога."},
    {114, "ERR_CRE_FILE|Ошибка при создании файла *.imm, *.imp, или *.spr."},
    {115, "ERR_EXIST_SPR|В заданном каталоге уже существует файл *.spr."},
    {116, "ERR_WRITE_IMM|Ошибка записи в файл имитовставок."},
    {117, "ERR_NO_KEY|Указанный открытый ключ отсутствует в справочнике."},
    {118, "ERR_LENGTH|Неверная длина файла *.imm, *.imp, или *.spr."},
    {119, "ERR_OPEN_TMP|Ошибка открытия временного файла."},
    {120, "ERR_SPR_EMPTY|Справочник открытых ключей пуст."},
    {121, "ERR_KEY_HEAD|Заголовок открытого ключа искажен."},
    {122, "ERR_FIND_SPR|Справочник открытых ключей не найден."},
    {123, "ERR_NO_RES|Открытый ключ не является резервным."},
    {124, "ERR_IMM_HEAD|Заголовок файла с имитовставками искажен."},
    {125, "ERR_NO_SIGN|Нет имитовставки на открытый ключ."},
    {126, "ERR_NO_IMM|Нет имитовставки на открытый ключ."},
    {127, "ERR_FLOP|Ошибка при обращении к гибкому диску."},
    {128, "ERR_SPR_NOT_FOUND |Справочники не найдены."},
    {129, "ERR_BAD_KEY|Плохой ключ."},
    {130, "ERR_PACK_BUF|..."},
    {131, "ERR_OTHER_IMM_KEY| имитовставка на справочник выработана на ключе другой серии."},
    {132, "ERR_BAD_KEY_TYPE|Неверный тип ключа."},
    {133, "ERR_ANOTHER_CARRIER|Вставлен другой носитель."},
    {4096, "ERR_UNSUPPORTED|Функция не поддерживается."},
    {4097, "ERR_CONNECT|Устройство не подключено или занято."},
    {4098, "ERR_NO_CARRIER|Отсуствует носитель в считывателе."},
    {4099, "ERR_INVALID_MEDIA|Носитель не может быть использован в качестве ключевого или "
           "структура носителя  искажена."},
    {4100, "ERR_WRITE_PROTECT|Носитель защищен от записи."},
    {4101, "ERR_INVALID_PASSWD|Введен неправильный пароль."},
    {4102, "ERR_CANCEL|Отказ от выполнения операции."},
    {4103, "ERR_FULL|Нет места на носителе."},
    {4104, "ERR_VERSION_1|Версия старше 5.0 не поддерживается."},
};
// identifier, which table, SZNAME, SZCODE
const OidWant kOids[] = {
    {"1.2.643.2.2.3", Tables::Both, "ГОСТ Р 34.11/34.10-2001", "CP_GOST_R3411_R3410EL"},
    {"1.2.840.113549.1.9.1", Tables::Both, "Электронный адрес", "EMAIL"},
    {"1.2.840.113549.1.9.14", Tables::Both, "Расширения сертификатов", "Certificate Extensions"},
    {"2.5.4.6", Tables::Both, "Страна", "COUNTRY_NAME"},
    {"2.5.4.8", Tables::Both, "Область/Штат", "STATE_OR_PROVINCE_NAME"},
    {"2.5.4.7", Tables::Both, "Город", "LOCALITY_NAME"},
    {"2.5.4.10", Tables::Both, "Организация", "ORGANIZATION_NAME"},
    {"2.5.4.3", Tables::Both, "Общее имя", "COMMON_NAME"},
    {"2.5.4.13", Tables::Both, "Описание", "DESCRIPTION"},
    {"2.5.29.18", Tables::Both, "Альтернативное Имя Издателя", "ISSUER_ALT_NAME2"},
    {"2.5.29.16", Tables::Both, "Срок Действия Закрытого Ключа", "PrivateKeyUsagePeriod"},
    {"1.3.6.1.4.1.3670.1.2", Tables::Both, "Подпись хэш ГОСТ34.11-94 по ГОСТ34.10-2001",
     "PrivateKeyUsagePeriod"},
    {"1.3.6.1.4.1.3670.1.9", Tables::Both, "Открытый ключ ГОСТ", ""},
    {"1.3.6.1.4.1.3670.4.11", Tables::Both, "Банковский Идентификационный Код", "БИК"},
    {"1.3.6.1.4.1.3670.4.15", Tables::Both, "Ссылка на Сертификат Регистрации", ""},
    {"1.3.6.1.4.1.3670.4.20.6", Tables::Both, "Расчетная система Банка России", ""},
    {"1.3.6.1.4.1.3670.4.20.7", Tables::Both,
     "Информационно-аналитическая и статистическая системы Банка России", "cbPolicyPayment"},
    {"1.3.6.1.4.1.3670.4.20.8", Tables::Both, "Управление ключевыми системами",
     "cbPolicyKeyManagement"},
    {"1.3.6.1.4.1.3670.4.20.9", Tables::Both, "Администратор ключевой системы", "cbrKeyMgmtAdmin"},
    {"1.3.6.1.4.1.3670.5.1.1", Tables::Both, "Ответисполнитель", "cbrOI"},
    {"1.3.6.1.4.1.3670.5.1.2", Tables::Both, "Контролёр", "cbrControl"},
    {"1.3.6.1.4.1.3670.5.10.15", Tables::Both,
     "Оператор контура обработки АС участников ЭО (ОК/КО)", ""},
    {"1.3.6.1.4.1.3670.5.10.7", Tables::Both, "Оператор контура обработки КЦОИ-МР", ""},
    {"1.3.6.1.4.1.3670.5.10.8", Tables::Both, "Оператор контура контроля КЦОИ-МР", ""},
    {"1.3.6.1.4.1.3670.5.10.27", Tables::Both, "Оператор контура обработки ЦОС", ""},
    {"1.3.6.1.4.1.3670.5.10.322", Tables::Der,
     "Оператор контура Сводный экономический департамент БР", ""},
    {"1.3.6.1.4.1.3670.5.10.28", Tables::Both, "Оператор контура контроля ЦОС", ""},
    {"2.5.29.17", Tables::Both, "Альтернативное имя пользователя", ""},
    {"2.5.29.32", Tables::Both, "Регламенты сертификата", ""},
    {"1.3.6.1.5.5.7.2.2", Tables::Both, "Замечание пользователю", "POLICY_QUALIFIER_USERNOTICE"},
    {"2.5.4.4", Tables::Both, "Фамилия ", "Surname"},
    {"1.2.643.2.2.19", Tables::Both, "Алгоритм подписи ГОСТ Р 34.10-2001", "CP_GOST_R3410EL"},
    {"1.2.643.2.2.36.0", Tables::Both, "ГОСТ Р 34.10-2001, параметры обмена по умолчанию",
     "ECCDHPRO"},
    {"1.2.643.2.2.30.1", Tables::Both, "ГОСТ Р 34.11-94, параметры по умолчанию",
     "HashVar_Default"},
    {"2.5.29.15", Tables::Both, "Использование ключа", "KEY_USAGE"},
    {"2.5.29.37", Tables::Both, "Улучшенный ключ", "ENHANCED_KEY_USAGE"},
    {"2.5.29.19", Tables::Both, "Основные ограничения", "BASIC_CONSTRAINTS2"},
    {"2.5.29.14", Tables::Both, "Идентификатор ключа субъекта", "SUBJECT_KEY_IDENTIFIER"},
    {"2.5.29.35", Tables::Both, "Идентификатор ключа центра сертификатов",
     "AUTHORITY_KEY_IDENTIFIER2"},
    {"1.3.6.1.5.5.7.3.2", Tables::Both, "Проверка подлинности клиента", "PKIX_KP_CLIENT_AUTH"},
    {"1.3.6.1.5.5.7.3.4", Tables::Both, "Защищенная электронная почта", "PKIX_KP_EMAIL_PROTECTION"},
    {"1.2.643.2.2.34.6", Tables::Both, "Пользователь Центра Регистрации, HTTP, TLS клиент",
     "KP_RA_CUSTOMER"},
    {"2.5.4.11", Tables::Both, "Подразделение", "ORGANIZATIONAL_UNIT_NAME"},
    {"2.5.4.12", Tables::Both, "Должность", "TITLE"},
    {"2.5.29.31", Tables::Both, "Точка распространения списка отзыва", "CRL_DIST_POINTS"},
    {"1.2.643.2.2.37.2.1", Tables::Both, "", ""},
    {"1.2.643.2.2.98", Tables::Both, "CP_DH_EL", "CP_DH_EL"},
    {"1.2.840.113549.1.7.2", Tables::Both, "RSA_signedData", "RSA_signedData"},
    {"1.2.840.113549.1.7.1", Tables::Both, "RSA_data", "RSA_data"},
    {"1.2.643.2.2.35.1", Tables::Both, "ГОСТ Р 34.10-2001, параметры по умолчанию", "ECCSignDHPRO"},
    {"1.2.643.2.2.9", Tables::Both, "Алгоритм хеширования ГОСТ Р 34.11-94",
     "CRYPT_HASH_ALG_OID_GROUP_ID"},
    {"1.2.840.113549.1.9.3", Tables::Both, "RSA_contentType", "RSA_contentType"},
    {"1.2.840.113549.1.9.5", Tables::Both, "Время подписи", "RSA_signingTime"},
    {"1.2.840.113549.1.9.4", Tables::Both, "RSA_messageDigest", "RSA_messageDigest"},
    {"1.2.840.113549.1.9.16.2.47", Tables::Both, "ESS signing-certificate-v2 ",
     "ESS signing-certificate-v2 "},
    {"1.2.643.3.131.1.1", Tables::Both, "ИНН", "INN"},
    {"1.3.6.1.4.1.3670.4.25", Tables::Both, "Ключ выработан в Центре Регистрации", ""},
    {"1.2.643.100.1", Tables::Both, "ОГРН", ""},
    {"1.2.643.100.3", Tables::Both, "СНИЛС", ""},
    {"1.2.643.100.5", Tables::Both, "ОГРНИП", ""},
    {"1.2.643.100.113.1", Tables::Both, "класс средства ЭП КС1", ""},
    {"1.2.643.100.113.2", Tables::Both, "класс средства ЭП КС2", ""},
    {"1.2.643.100.113.3", Tables::Both, "класс средства ЭП КС3", ""},
    {"1.2.643.100.113.4", Tables::Both, "класс средства ЭП КВ1", ""},
    {"1.2.643.100.113.5", Tables::Both, "класс средства ЭП КВ2", ""},
    {"1.2.643.100.113.6", Tables::Both, "класс средства ЭП КА1", ""},
    {"1.2.643.100.111", Tables::Both, "Средство ЭП владельца сертификата", ""},
    {"1.2.643.100.112", Tables::Both, "Средство ЭП УЦ", ""},
    {"2.5.4.9", Tables::Both, "Улица", ""},
    {"1.3.6.1.5.5.7.1.1", Tables::Both, "Доступ к информации о центрах сертификации", ""},
    {"1.3.6.1.5.5.7.48.1", Tables::Both,
     "Метод доступа = Протокол определения состояния регистрационного свидетельства через сеть",
     ""},
    {"1.3.6.1.5.5.7.48.2", Tables::Both, "Метод доступа = Поставщик центра сертификации", ""},
    {"2.5.4.42", Tables::Both, "Приобретенное имя", ""},
    {"1.2.643.7.1.1.3.2", Tables::CryptoApi,
     "Алгоритм цифровой подписи ГОСТ Р 34.10-2012 для ключей длины 256 бит ",
     "CP_GOST_R3411_12_256_R3410"},
    {"1.2.643.7.1.1.1.1", Tables::CryptoApi,
     "Алгоритм ГОСТ Р 34.10-2012 для ключей длины 256 бит, используемый при экспорте/импорте "
     "ключей ",
     "CP_GOST_R3410_12_256"},
    {"1.2.643.7.1.1.2.2", Tables::CryptoApi,
     "Функция хэширования ГОСТ Р 34.11-2012, длина выхода 256 бит ", "CP_GOST_R3411_12_256"},
    {"1.3.6.1.4.1.3670.5.10.124", Tables::CryptoApi, "ЦОиР СБП", ""},
    {"1.3.6.1.4.1.3670.5.10.123", Tables::CryptoApi, "ПС СБП", ""},
    {"1.3.6.1.4.1.10244.4.3", Tables::CryptoApi, "Расширение Валидаты", ""},
    {"1.3.6.1.4.1.10244.5.1.1.9", Tables::CryptoApi, "Управление Ключевой системой", ""},
    {"1.3.6.1.4.1.3670.5.10.120", Tables::CryptoApi,
     "КБР-Н ключ для загрузки Шифрование ключа, Шифрование данных", ""},
    {"1.3.6.1.4.1.3670.5.10.16", Tables::CryptoApi, "КА в 3 варианте защиты", ""},
    {"1.3.6.1.4.1.3670.5.10.322", Tables::CryptoApi, "АС ДКО", ""},
};

// Makes a stored text readable in a failure message. The quotes matter as well as the conversion:
// they reveal a leading or trailing space, often the only difference between two rows that look
// the same.
std::string shown(std::string_view cp1251) {
    return "\"" + cp1251ToUtf8(cp1251) + "\"";
}

// Searches from the start and returns the first row with this identifier, or null when there is
// none. The result points into the vector passed in, so that table must outlive every use of the
// pointer; the OID test reads the row's fields after the call has returned.
const OidRow* findOid(const std::vector<OidRow>& rows, const char* oid) {
    for (const OidRow& r : rows)
        if (std::strcmp(r.oid, oid) == 0)
            return &r;
    return nullptr;
}

} // namespace crypto_values

namespace {

using namespace crypto_values;

// Each text is one string of the form name, bar, description, and is held to the character. That
// includes spacing around the bar: code 128 has a space before it and code 131 a space after it,
// so tidying up either would fail here.
TEST(CryptoValues, VerbaErrorTexts) {
    // The expectation does not stop the loop, so one run reports every row that differs. That
    // helps when a single inserted or missing row shifts many others.
    for (const auto& [code, text] : kVerbaErrors)
        EXPECT_EQ(tcWBotho::mGetErrorText(code), text)
            << "code " << code << ": " << shown(tcWBotho::mGetErrorText(code)) << " for "
            << shown(text);
    // Unlisted codes chosen at the edges: 5, 9, 13 and 28 fall in gaps between listed codes, 100
    // lies just before 101, 134 and 4105 just after the last code of their groups, and -1 is
    // negative. All must give the same fallback, which keeps the bar and has a single space in
    // place of the name.
    for (int unknown : {5, 9, 13, 28, 100, 134, 4105, -1})
        EXPECT_EQ(tcWBotho::mGetErrorText(unknown), " |Неизвестная ошибка.") << unknown;
}

// Codes here are unsigned 32-bit values. The small ones are plain Windows error numbers; the
// others are HRESULT values with the top bit set, such as 0x80070057, which would be negative in a
// signed 32-bit integer and so would not print or compare as written.
TEST(CryptoValues, CryptoApiErrorTexts) {
    // Some names end with a colon before the bar, as in "NTE_NO_KEY:|", and others do not. The
    // colon belongs to the stored text and is compared with the rest.
    const std::pair<uint32_t, const char*> rows[] = {
        {2u, "ERROR_FILE_NOT_FOUND|Не найдена функция кодирования для заданного значения "
             "dwCertEncodingType и lpszStructType"},
        {234u, "ERROR_MORE_DATA|Размер буфера недостаточен!"},
        {259u, "ERROR_NO_MORE_ITEMS|Данных больше нет."},
        {0x80070057u, "E_INVALIDARG|Один или более аргументов неверны."},
        {0x80090006u, "NTE_BAD_SIGNATURE|Неверная подпись."},
        {0x80090008u, "NTE_BAD_ALGID|Задан неверный алгоритм."},
        {0x80090009u, "NTE_BAD_FLAGS|Неверный флаг."},
        {0x8009000Bu,
         "NTE_BAD_KEY_STATE|Неверное использование ключа (Возможно, неправильный PIN)."},
        {0x8009000Du, "NTE_NO_KEY:| Ключ не существует."},
        {0x8009000Fu, "NTE_EXISTS|Объект уже существует"},
        {0x80090013u, "NTE_BAD_PROVIDER|Указан неверный провайдер"},
        {0x80090014u, "NTE_BAD_PROV_TYPE|Указан неверный тип провайдера"},
        {0x80090016u,
         "NTE_BAD_KEYSET:| Ключевой контейнер не может быть открыт. Возможно, он не существует."},
        {0x80090019u, "NTE_KEYSET_NOT_DEF|Keyset не определен."},
        {0x8009001Fu, "NTE_BAD_KEYSET_PARAM:| Либо Провайдер, либо Контейнер заданы неверно."},
        {0x80090020u, "CRYPT_E_Internal_Error|Внутренная ошибка"},
        {0x80090022u, "NTE_SILENT_CONTEXT|Пользовательскай интерфейс отключен, а он необходим."},
        {0x80091002u,
         "CRYPT_E_UNKNOWN_ALGO|Неизвестный алгоритм. Возможно, неустановлен криптопровайдер."},
        {0x80092004u, "CRYPT_E_NOT_FOUND|Объект или свойство не найдено"},
        {0x80092023u, "CRYPT_E_INVALID_X500_STRING|Строка содержит неверное X500-имя аттрибута, "
                      "OID или разграничители."},
        {0x8010006Bu, "CRYPT_E_WRONG_PIN|Введен неправильный PIN-код."},
        {0x8010006Eu, "CANCELLED_BY_USER:| Отменено пользователем."},
    };
    for (const auto& [code, text] : rows)
        EXPECT_EQ(cCrypt32::mGetErrorText(code), text)
            << std::hex << code << ": " << shown(cCrypt32::mGetErrorText(code)) << " for "
            << shown(text);
}

// Takes every expected row to every table it claims, then pins the table sizes and a few
// deliberate absences. The lookups alone would miss an extra row, and the sizes alone would miss a
// changed one, so both kinds of check are needed.
TEST(CryptoValues, OidNames) {
    for (const OidWant& w : kOids) {
        // Only the two real tables are visited. Tables::Both is a mark on an expected row, not a
        // table of its own.
        for (Tables t : {Tables::Der, Tables::CryptoApi}) {
            // A row marked Both passes for each table and is checked twice; one marked Der is
            // checked in the first round and skipped in the second.
            if (w.tables != Tables::Both && w.tables != t)
                continue;
            const char* table = t == Tables::Der ? "cDER" : "CryptoAPI";
            // The choice of table must follow the same test on t as the label above, or a failure
            // would be reported under the wrong table's name.
            const OidRow* r = findOid(t == Tables::Der ? derOidRows() : cryptoApiOidRows(), w.oid);
            // This one must stop the test, because the row is dereferenced right after it. It also
            // gives meaning to entries whose texts are both empty, such as 1.2.643.2.2.37.2.1: the
            // row still has to exist.
            ASSERT_NE(r, nullptr) << w.oid << " in " << table;
            // Name and code are C strings, so they are compared by content; plain equality would
            // compare the addresses of two separate literals.
            EXPECT_STREQ(r->name, w.name)
                << w.oid << " in " << table << ": " << shown(r->name) << " for " << shown(w.name);
            EXPECT_STREQ(r->code, w.code) << w.oid << " in " << table;
        }
    }
    // The list above does not cover the tables completely: it looks up 73 identifiers in this one,
    // which has 98 rows, and 82 in the other, which has 91. A row added or dropped among the rest
    // is noticed only through these counts, so a deliberate change to a table has to change its
    // number here.
    EXPECT_EQ(derOidRows().size(), 98u);
    EXPECT_EQ(cryptoApiOidRows().size(), 91u);
    // Named by one table only.
    EXPECT_EQ(findOid(derOidRows(), "1.2.643.7.1.1.3.2"), nullptr);
    // This identifier is not in the list above, so its presence in one table and its absence from
    // the other are checked only by this pair of lines. Adding it to the second table would fail
    // here as well as in the row count.
    EXPECT_NE(findOid(derOidRows(), "1.2.643.3.215.4"), nullptr);
    EXPECT_EQ(findOid(cryptoApiOidRows(), "1.2.643.3.215.4"), nullptr);
}

// The four states are numbered from 1. The codes on either side of the range, 0 and 5, must give
// an empty text and not a neighbouring state's name, which is what an index off by one would
// produce.
TEST(CryptoValues, RegisterStates) {
    const std::pair<int32_t, const char*> states[] = {
        {1, "Новый"}, {2, "Зарезервирован"}, {3, "Выдан"}, {4, "Возвращен"}, {0, ""}, {5, ""}};
    // The numeric code goes into the message because an empty text on either side would not say
    // which state was being looked up.
    for (const auto& [code, text] : states)
        EXPECT_EQ(cSKZI_DB::statusName(code), text)
            << "state " << code << ": " << shown(cSKZI_DB::statusName(code));
}

} // namespace
} // namespace tq
