/*
 * Loads the Verba-OW library at run time and wraps its C functions in methods that take C++
 * strings and vectors. mInit resolves the entries into a table by name; a wrapper fetches its
 * function from there, prepares buffers, calls it and copies lists the library allocated before
 * handing them back to FreeMemory. Except for a few checks made here, a wrapper returns the
 * library's own code, with 0 for success. mKill ends the sessions and unloads the library, so it
 * must come last. mShowError turns a code into the message for the operator.
 */
#include "crypto/verba/wbotho.h"

#include "common/binding_library.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace tq {

using namespace verba;

namespace {

// Required entries in slot order, then GenKeys (optional).
const char* const kEntries[] = {"CryptoInit",
                                "CryptoDone",
                                "EnCryptFile",
                                "DeCryptFile",
                                "GetCryptKeysF",
                                "GetCryptKeysM",
                                "DeCryptMem",
                                "EnCryptMem",
                                "Rndm",
                                "GetFileSenderID",
                                "GetMemSenderID",
                                "ImitoMemOnPassword",
                                "ImitoFileOnPassword",
                                "ImitoFileOnGk",
                                "ImitoMem",
                                "ImitoFile",
                                "EncryptMemOnPassword",
                                "FreeMemory",
                                "GetCurrID",
                                "GetFlopID",
                                "SignInit",
                                "SignDone",
                                "SignLogIn",
                                "SignLogOut",
                                "DelSign",
                                "SignFile",
                                "check_file_sign",
                                "SignMem",
                                "check_mem_sign",
                                "Del_Mem_Sign",
                                "SignMemSeparate",
                                "SignFileSeparate",
                                "CheckFileSeparate",
                                "CheckMemSeparate",
                                "HashFile",
                                "HashMem",
                                "GetAlias",
                                "GetID",
                                "AddOpenKey",
                                "DelOpenKey",
                                "CheckOpenKey",
                                "SprList",
                                "DelKeyByNum",
                                "DelImitByNum",
                                "CheckKeyByNum",
                                "CheckSpr",
                                "SignSpr",
                                "ExtractKey",
                                "Res2Work",
                                "CheckKeyHash",
                                "CheckOpenKeyBuff",
                                "InitKey",
                                "ResetKey",
                                "GetDrvInfo",
                                "SignMemEx",
                                "SignMemSeparateEx",
                                "ResetKeyEx",
                                "GetFileSignInfo",
                                "GetMemSignInfo",
                                "check_file_sign_ex",
                                "CheckMemSeparateEx",
                                "DeCryptFileEx",
                                "DeCryptMemEx",
                                "EnCryptFileEx",
                                "EnCryptMemEx",
                                "GetKeyID",
                                "verba_key_set"};

// The text is the symbolic name, a bar and the sentence for the operator; mShowError cuts it at
// the first bar.
struct ErrorText {
    int code;
    const char* text;
};

// The codes have gaps, for example 5 and 9, so the table is searched by code and not indexed.
const ErrorText kErrors[] = {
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

// Copies the library's array so that the caller can free it at once. The old contents of out go in
// either case: a null pointer or a count of 0 or less gives an empty list.
template <class T> void takeList(T* p, int32_t n, std::vector<T>& out) {
    out.clear();
    if (p && n > 0)
        out.assign(p, p + n);
}

// Collects addresses, not copies: the key strings must outlive the call and stay unchanged. A key
// shorter than kOpenKey is left out, since the library gets a bare pointer with no length, so
// three strings with one short give two pointers; callers must pass the size of this vector, not
// of theirs.
std::vector<const uint8_t*> keyPointers(const std::vector<std::string>& keys) {
    std::vector<const uint8_t*> p;
    for (const auto& k : keys)
        if (k.size() >= static_cast<std::size_t>(kOpenKey))
            p.push_back(reinterpret_cast<const uint8_t*>(k.data()));
    return p;
}

} // namespace

// Entries by name with untyped addresses. get returns null for an unknown name; the cast is not
// checked, so the type F must be the one that belongs to the name.
struct tcWBotho::Table {
    std::map<std::string, void*> entries;
    template <class F> F get(const char* name) const {
        auto it = entries.find(name);
        return it == entries.end() ? nullptr : reinterpret_cast<F>(it->second);
    }
};

tcWBotho::tcWBotho() : fa_(new Table) {}

tcWBotho::~tcWBotho() {
    // mKill still uses the table, so it must run before the delete.
    mKill();
    delete fa_;
}

// Lets a found address pass and otherwise tells the operator which function is absent from which
// library; an empty DLLNAME is shown as wbotho.dll.
bool tcWBotho::slot(void* p, const char* entry) const {
    if (p)
        return true;
    message("Ошибка!",
            std::string("Адрес функции \"") + entry + "\" не найден в " +
                (DLLNAME.empty() ? std::string("wbotho.dll") : DLLNAME.str()),
            Icon::Error);
    return false;
}

// Returns 0 when the library is loaded, also if it already was, -1 when it cannot be opened and -2
// when a required entry is absent.
int tcWBotho::mInit() {
    if (DLLHANDLE)
        return 0;
    verba::registerStandIn();
    DLLHANDLE = openBindingLibrary(DLLNAME, "wbotho.dll");
    if (!DLLHANDLE)
        return -1;
    fa_->entries.clear();
    // All or nothing: the first entry not found unloads the library and empties the table. A set
    // DLLHANDLE therefore means that every name of kEntries resolves, which the wrappers count on
    // when they call FreeMemory without a check.
    for (const char* e : kEntries) {
        void* p = dyn::getProcAddress(DLLHANDLE, e);
        if (!p) {
            dyn::freeLibrary(DLLHANDLE);
            DLLHANDLE = nullptr;
            fa_->entries.clear();
            slot(nullptr, e);
            return -2;
        }
        fa_->entries[e] = p;
    }
    // GenKeys is the one optional entry, and its presence decides the version: 6 with it,
    // otherwise 5.
    if (void* g = dyn::getProcAddress(DLLHANDLE, "GenKeys"))
        fa_->entries["GenKeys"] = g;
    LVERMAJOR = fa_->entries.count("GenKeys") ? 6 : 5;
    // A carrier list that is already filled is kept; mKill empties it, so the next mInit puts the
    // defaults back.
    if (PQKEYDEV.empty()) {
        for (const char* d :
             {"A:", "B:", "TM:A4.P", "TM:COM0", "TM:COM1", "TM:COM2", "SC:GSR4", "SC:TOWT"}) {
            qVerbaDev r;
            r.DEV = d;
            PQKEYDEV.add(r);
        }
        PQKEYDEV.sort(SortOrder::of<qVerbaDev>("DEV"));
    }
    // The defaults must stand before the first CryptoInit or SignInit, which are given these two
    // paths.
    if (SZBASEDIR.empty())
        SZBASEDIR = "c:\\";
    if (SZSECRETDIR.empty())
        SZSECRETDIR = "c:\\";
    mRunAsrKeyW();
    INIT = 1;
    return 0;
}

// Also runs when nothing is loaded: then only the queues, the table and the flag are cleared.
int tcWBotho::mKill() {
    PQKEYSINSLOT.free();
    PQCRYPT.free();
    PQSIGN.free();
    PQKEYDEV.free();
    PQKEYCACHE.free();
    if (DLLHANDLE) {
        // The closing calls need the resolved addresses, so they come before freeLibrary and
        // before the table is emptied.
        mCryptoSignDone();
        if (BSIGNLOGIN)
            if (auto f = fa_->get<DoneFn>("SignLogOut"))
                f();
        BSIGNLOGIN = 0;
        dyn::freeLibrary(DLLHANDLE);
    }
    DLLHANDLE = nullptr;
    fa_->entries.clear();
    INIT = 0;
    return 0;
}

// The result is 0 even when CryptoInit fails; BCRYPTINIT tells whether the session is open. After
// a failure it stays 0, so the next call tries again, while after a success further calls do
// nothing until mCryptoDoneOnce. Changed directories therefore take effect only after the session
// is closed and opened anew.
int tcWBotho::mCryptoInitOnce() {
    if (!BCRYPTINIT) {
        auto f = fa_->get<InitFn>("CryptoInit");
        if (slot(reinterpret_cast<void*>(f), "CryptoInit") &&
            f(SZSECRETDIR.c_str(), SZBASEDIR.c_str()) == 0)
            BCRYPTINIT = 1;
    }
    return 0;
}

// Works like mCryptoInitOnce for the signature session, with its own flag, so one of the two can
// be open without the other.
int tcWBotho::mSignInitOnce() {
    if (!BSIGNINIT) {
        auto f = fa_->get<InitFn>("SignInit");
        if (slot(reinterpret_cast<void*>(f), "SignInit") &&
            f(SZSECRETDIR.c_str(), SZBASEDIR.c_str()) == 0)
            BSIGNINIT = 1;
    }
    return 0;
}

int tcWBotho::mCryptoDoneOnce() {
    if (BCRYPTINIT)
        if (auto f = fa_->get<DoneFn>("CryptoDone"))
            f();
    BCRYPTINIT = 0;
    return 0;
}

int tcWBotho::mSignDoneOnce() {
    if (BSIGNINIT)
        if (auto f = fa_->get<DoneFn>("SignDone"))
            f();
    BSIGNINIT = 0;
    return 0;
}

int tcWBotho::mCryptoSignDone() {
    mCryptoDoneOnce();
    mSignDoneOnce();
    return 0;
}

// Starts the configured key utility during mInit. The outcome of the start is ignored, so it does
// not change the result of mInit.
int tcWBotho::mRunAsrKeyW() {
    if (SZASRKEYW.empty())
        return 0; // no key utility configured on this workstation
    std::vector<std::string> argv = {SZASRKEYW.str()};
    std::string_view param = trimRight(SZASRKEYWPARAM.view());
    if (!param.empty())
        argv.emplace_back(param);
    proc::run(argv);
    return 0;
}

// capacity is the size of a buffer with one byte kept free: 10 leaves at most 9 bytes of text, and
// 0 means no limit. An unlisted code such as 5 gets the unknown-error text, which also has a bar,
// so it can be split like the others.
std::string tcWBotho::mGetErrorText(int code, std::size_t capacity) {
    std::string t = " |Неизвестная ошибка.";
    for (const ErrorText& e : kErrors)
        if (e.code == code)
            t = e.text;
    if (capacity && t.size() > capacity - 1)
        t.resize(capacity - 1);
    return t;
}

namespace {

// What the operator is told failed, by the library step the caller names in either of its
// texts (the callers differ in which of the two holds the step). The more particular steps
// come first: "mDeCryptFileEx" before "CryptFile", "DecryptFilesInQueue.mExtractKey" is a key
// look-up.
std::string_view verbaStepText(std::string_view first, std::string_view second) {
    static constexpr std::pair<std::string_view, std::string_view> kSteps[] = {
        {"mTestSign", "Проверочная подпись не поставлена"},
        {"mCheck_File_Sign", "Подпись файла не проверена"},
        {"check_mem_sign", "Подпись не проверена"},
        {"mGetFileSignInfo", "Сведения о подписях файла не прочитаны"},
        {"mSignMemSeparate", "Отделенная подпись не поставлена"},
        {"SignMemEx", "Подпись не поставлена"},
        {"Ошибка подписи", "Подпись не поставлена"},
        {"mVerbaSignSpr", "Справочник открытых ключей не подписан"},
        {"GetCryptKeysF", "Ключи, которыми зашифрован файл, не прочитаны"},
        {"mGetFileSenderID", "Отправитель зашифрованного файла не определен"},
        {"mExtractKey", "Открытый ключ не найден в справочнике открытых ключей"},
        {"mDeCrypt", "Файл не расшифрован"},
        {"mCryptMem", "Данные не зашифрованы"},
        {"CryptFile", "Файл не зашифрован"},
        {"mGetKeyID", "Номер ключа на ключевом носителе не прочитан"},
        {"mInitKey", "Ключ не загружен с ключевого носителя"},
        {"mVerba_Key_Set", "Ключ не загружен с ключевого носителя"},
        {"mResetKeyEx", "Ключ не выгружен из драйвера ключей"},
        {"GetFlopKey", "Ключи на ключевом носителе не прочитаны"},
        {"AddOpenKey", "Открытый ключ не добавлен в справочник"},
        {"mGenKeys", "Ключи не созданы"},
    };
    // The table order decides, not the order of the two texts: a step of an earlier row found in
    // second wins over a later row found in first.
    for (const auto& [step, text] : kSteps)
        if (first.find(step) != std::string_view::npos ||
            second.find(step) != std::string_view::npos)
            return text;
    return "Действие СКЗИ Верба-OW не выполнено";
}

} // namespace

// Returns the code it was given, so a caller can show the message and pass the code on in one
// statement.
int tcWBotho::mShowError(int code, std::string_view first, std::string_view second) {
    std::string t = std::string(first) + "|ErrorCode = " + std::to_string(code) + "|" +
                    mGetErrorText(code) + "|" + std::string(second);
    if (t.size() > 1024)
        t.resize(1024);
    // The operator reads first what failed in words, then the library's own lines (the step,
    // the code and its name, the key or file concerned) for the administrator.
    std::string err = mGetErrorText(code);
    // The sentence after the first bar, without outer blanks: "E_SEEK|Ошибка смещения файлового
    // указателя." gives the part from "Ошибка" on. Without a bar the whole text is taken.
    std::string said(trim(err.substr(err.find('|') == std::string::npos ? 0 : err.find('|') + 1)));
    std::string head = std::string(verbaStepText(first, second)) + ": " + said +
                       "|Проверьте ключевой носитель, справочники ключей и пути к ним в "
                       "настройках и повторите действие.||Подробности:|";
    message("Ошибка СКЗИ Верба-OW", head + t, Icon::Warning);
    return code;
}

// The arguments change places: method becomes the first text and context the second, each cut to
// 1024 bytes.
int tcWBotho::mShowErrorStr(int code, std::string_view context, std::string_view method) {
    return mShowError(code, method.substr(0, 1024), context.substr(0, 1024));
}

// ---- Wrappers ----------------------------------------------------------------------------------

#define TQ_ENTRY(type, name)                                                                       \
    auto f = fa_->get<type>(name);                                                                 \
    if (!slot(reinterpret_cast<void*>(f), name))                                                   \
        return -99;

// Signs in place. The block grows first by room for the signature, then n goes in as the data
// length and comes back as the signed length, to which the block is cut. After an error it gets
// its old length again.
int tcWBotho::mSignMemEx(std::string& block, std::string_view signerId) {
    // TQ_ENTRY declares f as the typed entry; if it is absent, as before mInit, slot shows the
    // message and the method returns -99.
    TQ_ENTRY(SignMemExFn, "SignMemEx")
    std::size_t length = block.size();
    // Checked before the resize so that the length with both additions still fits the library's
    // 32-bit count.
    if (length > static_cast<std::size_t>(INT32_MAX) - kSignatureBlock - kSignTrailer)
        return E_MEM_LENGTH;
    block.resize(length + kSignatureBlock + kSignTrailer);
    auto n = static_cast<int32_t>(length);
    // signerId may lack a closing zero, so a temporary string supplies it; it lives until the call
    // has returned. Other wrappers do the same for their text arguments.
    int rc = f(reinterpret_cast<uint8_t*>(block.data()), &n, std::string(signerId).c_str());
    block.resize(rc == 0 ? static_cast<std::size_t>(n) : length);
    return rc;
}

// results takes the list that the library hands back, whatever the code, so the caller must look
// at both.
int tcWBotho::mCheckMemSign(std::string_view block, std::vector<SignCheck>& results) {
    TQ_ENTRY(CheckMemSignFn, "check_mem_sign")
    int32_t n = 0;
    SignCheck* r = nullptr;
    int rc = f(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int32_t>(block.size()),
               &n, &r);
    takeList(r, n, results);
    // Freed only after takeList has copied it, and whenever it is set, also after an error.
    if (r)
        fa_->get<FreeMemoryFn>("FreeMemory")(r);
    return rc;
}

int tcWBotho::mGetMemSignInfo(std::string_view block, std::vector<Signer>& signers) {
    TQ_ENTRY(GetMemSignInfoFn, "GetMemSignInfo")
    int32_t n = 0;
    Signer* s = nullptr;
    int rc = f(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int32_t>(block.size()),
               &s, &n);
    takeList(s, n, signers);
    if (s)
        fa_->get<FreeMemoryFn>("FreeMemory")(s);
    return rc;
}

int tcWBotho::mCheckMemSeparateEx(std::string_view data, std::string_view signature,
                                  const std::vector<std::string>& openKeys,
                                  std::vector<SignCheck>& results) {
    TQ_ENTRY(CheckMemSeparateExFn, "CheckMemSeparateEx")
    auto keys = keyPointers(openKeys);
    int32_t n = 0;
    SignCheck* r = nullptr;
    int rc = f(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int32_t>(data.size()),
               reinterpret_cast<const uint8_t*>(signature.data()),
               static_cast<int32_t>(signature.size()), keys.data(),
               static_cast<int32_t>(keys.size()), &n, &r);
    takeList(r, n, results);
    if (r)
        fa_->get<FreeMemoryFn>("FreeMemory")(r);
    return rc;
}

// Removes in place; the block is cut to the returned length only on success and otherwise keeps
// its size.
int tcWBotho::mDel_Mem_Sign(std::string& block) {
    TQ_ENTRY(DelMemSignFn, "Del_Mem_Sign")
    auto n = static_cast<int32_t>(block.size());
    int rc = f(reinterpret_cast<uint8_t*>(block.data()), &n, 255);
    if (rc == 0)
        block.resize(static_cast<std::size_t>(n));
    return rc;
}

// signature and signer are both results: the library itself reports who signed. The signature
// buffer has 255 bytes and is cut to the returned length, or to nothing after an error.
int tcWBotho::mSignMemSeparateEx(std::string_view data, std::string& signature,
                                 std::string& signer) {
    TQ_ENTRY(SignMemSeparateExFn, "SignMemSeparateEx")
    char who[256] = {};
    signature.assign(255, '\0');
    int32_t n = 0;
    int rc = f(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int32_t>(data.size()), &n,
               who, reinterpret_cast<uint8_t*>(signature.data()));
    signature.resize(rc == 0 ? static_cast<std::size_t>(n) : 0);
    signer = who;
    return rc;
}

// Takes no keys from the caller, unlike mCheckMemSeparateEx, and the library expects the
// signature's length before the results but its address last.
int tcWBotho::mCheckMemSeparate(std::string_view data, std::string_view signature,
                                std::vector<SignCheck>& results) {
    TQ_ENTRY(CheckMemSeparateFn, "CheckMemSeparate")
    int32_t n = 0;
    SignCheck* r = nullptr;
    int rc = f(reinterpret_cast<const uint8_t*>(data.data()), static_cast<int32_t>(data.size()),
               static_cast<int32_t>(signature.size()), &n, &r,
               reinterpret_cast<const uint8_t*>(signature.data()));
    takeList(r, n, results);
    if (r)
        fa_->get<FreeMemoryFn>("FreeMemory")(r);
    return rc;
}

// The result needs more room than the input, so it is built in a second buffer; block is replaced
// only on success and is otherwise unchanged.
int tcWBotho::mEnCryptMemEx(std::string& block, std::string_view senderId,
                            const std::vector<std::string>& openKeys) {
    TQ_ENTRY(EnCryptMemExFn, "EnCryptMemEx")
    auto keys = keyPointers(openKeys);
    // Counted after short keys were dropped, so a list of short keys only is refused like an empty
    // one.
    if (keys.empty() || keys.size() > 1024)
        return E_PARAM;
    std::size_t length = block.size();
    // One header and one record per recipient: three keys need length + kEncryptHeader + 3 *
    // kRecipientRecord bytes. n carries the plain length in and the encrypted length out.
    std::string out(length + kEncryptHeader + kRecipientRecord * keys.size(), '\0');
    auto n = static_cast<int32_t>(length);
    int rc = f(reinterpret_cast<const uint8_t*>(block.data()), &n,
               reinterpret_cast<uint8_t*>(out.data()), std::string(senderId).c_str(), keys.data(),
               static_cast<int32_t>(keys.size()), 0);
    if (rc == 0) {
        out.resize(static_cast<std::size_t>(n));
        block = std::move(out);
    }
    return rc;
}

int tcWBotho::mEnCryptFileEx(std::string_view in, std::string_view out, std::string_view senderId,
                             const std::vector<std::string>& openKeys) {
    TQ_ENTRY(EnCryptFileExFn, "EnCryptFileEx")
    auto keys = keyPointers(openKeys);
    return f(std::string(in).c_str(), std::string(out).c_str(), std::string(senderId).c_str(),
             keys.data(), static_cast<int32_t>(keys.size()), 0);
}

// senderKey goes over without a length, so one shorter than kOpenKey is refused before the library
// can read past its end.
int tcWBotho::mDeCryptFileEx(std::string_view in, std::string_view out, std::string_view ownId,
                             const std::string& senderKey) {
    TQ_ENTRY(DeCryptFileExFn, "DeCryptFileEx")
    if (senderKey.size() < static_cast<std::size_t>(kOpenKey))
        return E_PARAM;
    return f(std::string(in).c_str(), std::string(out).c_str(), std::string(ownId).c_str(),
             reinterpret_cast<const uint8_t*>(senderKey.data()));
}

// Decrypts in place: n goes in as the encrypted length and comes back as the plain one, to which
// the block is cut on success.
int tcWBotho::mDeCryptMemEx(std::string& block, std::string_view ownId,
                            const std::string& senderKey) {
    TQ_ENTRY(DeCryptMemExFn, "DeCryptMemEx")
    if (senderKey.size() < static_cast<std::size_t>(kOpenKey) ||
        block.size() > static_cast<std::size_t>(INT32_MAX))
        return E_PARAM;
    auto n = static_cast<int32_t>(block.size());
    int rc = f(reinterpret_cast<uint8_t*>(block.data()), &n, std::string(ownId).c_str(),
               reinterpret_cast<const uint8_t*>(senderKey.data()));
    if (rc == 0)
        block.resize(static_cast<std::size_t>(n));
    return rc;
}

// The library's recipient numbers as identifiers; the list is the library's to free.
void tcWBotho::takeRecipients(uint16_t* numbers, int32_t n, const char* series,
                              std::vector<std::string>& recipients) {
    for (int32_t i = 0; numbers && i < n; ++i) {
        char id[16];
        // Padded to four digits: number 12 with series "S" gives "0012S". The remainder keeps a
        // larger number to four digits, 10012 to "0012".
        std::snprintf(id, sizeof id, "%04u", static_cast<unsigned>(numbers[i] % 10000));
        recipients.push_back(std::string(id) + series);
    }
    if (numbers)
        fa_->get<FreeMemoryFn>("FreeMemory")(numbers);
}

int tcWBotho::mGetCryptKeysF(std::string_view file, std::vector<std::string>& recipients) {
    TQ_ENTRY(GetCryptKeysFFn, "GetCryptKeysF")
    recipients.clear();
    int32_t n = 0;
    uint16_t* numbers = nullptr;
    char series[32] = {};
    int rc = f(std::string(file).c_str(), &n, &numbers, series);
    // After an error the count is passed as 0, so no recipient is added, but the list is still
    // freed.
    takeRecipients(numbers, rc == 0 ? n : 0, series, recipients);
    return rc;
}

// Does for a block in memory what mGetCryptKeysF does for a file. recipients is emptied even if
// the block is then refused as too long.
int tcWBotho::mGetCryptKeysM(std::string_view block, std::vector<std::string>& recipients) {
    TQ_ENTRY(GetCryptKeysMFn, "GetCryptKeysM")
    recipients.clear();
    if (block.size() > static_cast<std::size_t>(INT32_MAX))
        return E_PARAM;
    int32_t n = 0;
    uint16_t* numbers = nullptr;
    char series[32] = {};
    int rc = f(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int32_t>(block.size()),
               &n, &numbers, series);
    takeRecipients(numbers, rc == 0 ? n : 0, series, recipients);
    return rc;
}

int tcWBotho::mGetFileSenderID(std::string_view file, std::string& senderId) {
    TQ_ENTRY(GetFileSenderIDFn, "GetFileSenderID")
    char id[32] = {};
    int rc = f(std::string(file).c_str(), id);
    // Set after an error too; the buffer starts zeroed, so it is empty if the library wrote
    // nothing.
    senderId = id;
    return rc;
}

int tcWBotho::mGetMemSenderID(std::string_view block, std::string& senderId) {
    TQ_ENTRY(GetMemSenderIDFn, "GetMemSenderID")
    if (block.size() > static_cast<std::size_t>(INT32_MAX))
        return E_PARAM;
    char id[32] = {};
    int rc =
        f(reinterpret_cast<const uint8_t*>(block.data()), static_cast<int32_t>(block.size()), id);
    senderId = id;
    return rc;
}

int tcWBotho::mGetFileSignInfo(std::string_view file, std::vector<Signer>& signers) {
    TQ_ENTRY(GetFileSignInfoFn, "GetFileSignInfo")
    int32_t n = 0;
    Signer* s = nullptr;
    int rc = f(std::string(file).c_str(), &s, &n);
    takeList(s, n, signers);
    if (s)
        fa_->get<FreeMemoryFn>("FreeMemory")(s);
    return rc;
}

int tcWBotho::mCheck_file_sign_ex(std::string_view file, const std::vector<std::string>& openKeys,
                                  std::vector<SignCheck>& results) {
    TQ_ENTRY(CheckFileSignExFn, "check_file_sign_ex")
    auto keys = keyPointers(openKeys);
    int32_t n = 0;
    SignCheck* r = nullptr;
    int rc = f(std::string(file).c_str(), keys.data(), static_cast<int32_t>(keys.size()), &n, &r);
    takeList(r, n, results);
    if (r)
        fa_->get<FreeMemoryFn>("FreeMemory")(r);
    return rc;
}

int tcWBotho::mDelSign(std::string_view file) {
    TQ_ENTRY(DelSignFn, "DelSign")
    return f(std::string(file).c_str(), 255);
}

// On success openKey has exactly kOpenKey bytes, zeros included, so it must not be handled as C
// text. After an error it is empty, which keyPointers leaves out and the decrypting wrappers
// refuse.
int tcWBotho::mExtractKey(std::string_view baseDir, std::string_view keyId, std::string& openKey) {
    TQ_ENTRY(ExtractKeyFn, "ExtractKey")
    openKey.assign(kOpenKey, '\0');
    int rc = f(std::string(baseDir).c_str(), std::string(keyId).c_str(),
               reinterpret_cast<uint8_t*>(openKey.data()));
    if (rc)
        openKey.clear();
    return rc;
}

int tcWBotho::mGetAlias(std::string_view baseDir, std::string_view keyId, std::string& alias) {
    TQ_ENTRY(GetAliasFn, "GetAlias")
    char a[128] = {};
    int rc = f(std::string(baseDir).c_str(), std::string(keyId).c_str(), a);
    alias = a;
    return rc;
}

int tcWBotho::mGetKeyID(std::string_view device, std::string& keyId, char kind) {
    TQ_ENTRY(GetKeyIDFn, "GetKeyID")
    char id[16] = {};
    int rc = f(std::string(device).c_str(), id, kind);
    keyId = id;
    return rc;
}

int tcWBotho::mInitKey(std::string_view device, std::string_view keyId) {
    TQ_ENTRY(InitKeyFn, "InitKey")
    return f(std::string(device).c_str(), std::string(keyId).c_str());
}

int tcWBotho::mResetKeyEx(std::string_view keyId) {
    TQ_ENTRY(ResetKeyExFn, "ResetKeyEx")
    return f(std::string(keyId).c_str(), 1);
}

// The library writes into an array of the caller, so room for kMaxSlots entries is made
// beforehand; after an error the list is empty.
int tcWBotho::mGetDrvInfo(std::vector<Slot>& slots) {
    TQ_ENTRY(GetDrvInfoFn, "GetDrvInfo")
    slots.assign(kMaxSlots, Slot{});
    int32_t n = 0;
    int rc = f(slots.data(), &n);
    // The count is forced into the range 0 to kMaxSlots: -1 becomes 0, and a larger number becomes
    // kMaxSlots, so the list does not outgrow the array handed over.
    slots.resize(rc == 0 ? static_cast<std::size_t>(std::clamp(n, 0, kMaxSlots)) : 0);
    return rc;
}

int tcWBotho::mSprList(std::string_view baseDir, std::string_view series, char kind,
                       std::vector<std::string>& ids) {
    TQ_ENTRY(SprListFn, "SprList")
    ids.clear();
    char* list = nullptr;
    int32_t n = 0;
    int rc = f(std::string(baseDir).c_str(), std::string(series).c_str(), &list, &n, kind);
    // The library gives one block of 15-byte cells: entry 2 starts at byte 30. strnlen stops after
    // 15 bytes, so an identifier that fills its cell without a closing zero does not run into the
    // next one.
    for (int32_t i = 0; rc == 0 && list && i < n; ++i)
        ids.emplace_back(list + static_cast<std::size_t>(i) * 15,
                         strnlen(list + static_cast<std::size_t>(i) * 15, 15));
    if (list)
        fa_->get<FreeMemoryFn>("FreeMemory")(list);
    return rc;
}

// record must be exactly kKeyRecord bytes long, the size in which mGenKeys returns its public
// keys. What the library writes into text is not passed on.
int tcWBotho::mAddOpenKey(std::string_view folder, std::string_view record, char kind) {
    TQ_ENTRY(AddOpenKeyFn, "AddOpenKey")
    if (record.size() != static_cast<std::size_t>(kKeyRecord))
        return E_PARAM;
    char text[32] = {};
    return f(std::string(folder).c_str(), reinterpret_cast<const uint8_t*>(record.data()), text,
             kind);
}

int tcWBotho::mSignSpr(std::string_view device, std::string_view series, std::string_view ownId,
                       char kind) {
    TQ_ENTRY(SignSprFn, "SignSpr")
    return f(std::string(device).c_str(), std::string(series).c_str(), std::string(ownId).c_str(),
             kind);
}

// Needs a library with GenKeys (LVERMAJOR 6); with another the method ends with -99 and both
// strings keep their contents. Otherwise both are set to kKeyRecord bytes before the call and are
// not emptied after an error, so they count only when the result is 0.
int tcWBotho::mGenKeys(std::string_view device, int mode, std::string_view keyNumber,
                       std::string& signaturePublic, std::string& encryptionPublic,
                       std::string_view attributes) {
    TQ_ENTRY(GenKeysFn, "GenKeys")
    signaturePublic.assign(kKeyRecord, '\0');
    encryptionPublic.assign(kKeyRecord, '\0');
    return f(std::string(device).c_str(), mode, std::string(keyNumber).c_str(),
             reinterpret_cast<uint8_t*>(signaturePublic.data()),
             reinterpret_cast<uint8_t*>(encryptionPublic.data()), std::string(attributes).c_str(),
             "1.2.643.2.2.19", 0);
}

// The library takes mode by address, so a copy is handed over; a value written back to it does not
// reach the caller.
int tcWBotho::mVerba_Key_Set(std::string_view device, int mode, std::string_view hdPath,
                             std::string_view keyNumber) {
    TQ_ENTRY(VerbaKeySetFn, "verba_key_set")
    int32_t m = mode;
    return f(std::string(device).c_str(), 0, &m, std::string(hdPath).c_str(),
             std::string(keyNumber).c_str());
}

} // namespace tq
