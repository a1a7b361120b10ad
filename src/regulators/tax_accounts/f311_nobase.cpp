// The account messages sent without the journal: the folders listed by type, and the run that
// packs them into signed and encrypted archives, one transport file each.
//
// Per archive the transport file is written first (under a temporary name, then renamed onto
// a name nothing holds), and only then are the messages moved away: a failure anywhere before
// leaves every message where it was, and a new run reads them from disk again.
#include "regulators/tax_accounts/f311_nobase.h"
#include "regulators/tax_accounts/f311_nobase_windows.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_records.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace tq::modules::tax_accounts {

const std::array<cF311NoBase::PathKey, cF311NoBase::PathCount> cF311NoBase::kPathKeys = {{
    {"311P_v3_szPath1", "work\\GNI_311p\\AccType1\\", "v3: 311П Путь к сообщениям типа 1 "},
    {"311P_v3_szPath2", "work\\GNI_311p\\AccType2\\", "v3: 311П Путь к сообщениям типа 2 "},
    {"311P_v3_szPath5", "work\\GNI_311p\\AccType5\\", "v3: 311П Путь к сообщениям типа 5 "},
    {"311P_v3_szPathOut", "work\\GNI_311p\\ToSend\\", "v3: 311П Выходной Путь"},
    {"311P_v3_szPathArh", "work\\GNI_311p\\Arh\\", "v3: 311П Путь архива"},
}};

namespace {

constexpr int32_t kNoBaseTypes[] = {1, 2, 5};

std::string noBaseTypeFolder(const std::array<std::string, cF311NoBase::PathCount>& paths,
                             int32_t type) {
    return fs::withBackslash(paths[type == 1   ? cF311NoBase::Path1
                                   : type == 2 ? cF311NoBase::Path2
                                               : cF311NoBase::Path5]);
}

std::string noBaseKeyAlias(const Queue<tqExdKey>& keys, std::string_view keyId) {
    for (const tqExdKey& k : keys)
        if (k.KEY_ID.view() == keyId)
            return k.SZALIAS.str() + " (" + k.SZTYPE.str() + ")";
    return " ()";
}

std::string noBaseDigits(int32_t value, int width) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*d", width, int(value));
    return b;
}

} // namespace

Status writeNewFile(const std::string& path, std::string_view data) {
    return fs::writeNew(path, data);
}

cF311NoBase::cF311NoBase(cEXD& exd) : exd_(exd) {}

void cF311NoBase::log(std::string_view text) {
    exd_.mQLog(trace_, text);
}

bool cF311NoBase::fail(std::string_view text) {
    message("Сообщения о счетах не отправлены", text, Icon::Error);
    error_ = true;
    return false;
}

bool cF311NoBase::open() {
    if (exd_.mInit() != 0)
        return false;
    (void)exd_.mLoadSettings();
    date = today();
    mask = kDefaultMask;
    signKeys_.free();
    cryptKeys_.free();
    if (exd_.PCCRYPTO)
        (void)exd_.PCCRYPTO->mScanKeyDirs(
            {{upper1251(exd_.SZBASEDIRFNS.view()), ""}, {upper1251(exd_.SZFNSPATH.view()), ""}}, 0,
            signKeys_, cryptKeys_);
    for (int i = 0; i < PathCount; ++i)
        paths[i] = exd_.mGetIniValue(kPathKeys[i].key, kPathKeys[i].def, kPathKeys[i].description);
    return true;
}

std::string cF311NoBase::signAlias(std::string_view keyId) const {
    return noBaseKeyAlias(signKeys_, keyId);
}

std::string cF311NoBase::cryptAlias(std::string_view keyId) const {
    return noBaseKeyAlias(cryptKeys_, keyId);
}

std::string cF311NoBase::weekday() const {
    tcIO io;
    return io.mDate2Words(date, 0);
}

int cF311NoBase::save() {
    int rc = 0;
    for (int i = 0; i < PathCount; ++i)
        if (exd_.mPutIniValue(kPathKeys[i].key, paths[i]) != 0)
            rc = -1;
    return rc;
}

void cF311NoBase::refresh() {
    const std::string expanded = exd_.mExpandTokens(mask, 0, 0, date, 512);
    tree_.free();
    for (int32_t type : kNoBaseTypes) {
        const std::string folder = noBaseTypeFolder(paths, type);
        std::vector<fs::Entry> entries;
        (void)fs::list(folder, entries, expanded);
        std::erase_if(entries, [](const fs::Entry& e) {
            return (e.info.attrib & (fs::AttrDirectory | fs::AttrSystem)) != 0;
        });
        tqF311NoBaseFile h;
        h.SZFN = "Тр. файл " + std::to_string(type) + " типа";
        h.LLEVEL = -1;
        h.SIZE = int32_t(entries.size());
        h.SZFULLFN = folder + expanded;
        h.LTRTYPE = type;
        tree_.add(h);
        for (const fs::Entry& e : entries) {
            tqF311NoBaseFile f;
            f.SZFN = e.name;
            f.LLEVEL = 2;
            f.DATE = e.info.date;
            f.TIME = e.info.time;
            f.SIZE = int32_t(e.info.size > 0x7fffffff ? 0x7fffffff : e.info.size);
            f.SZFULLFN = folder + e.name;
            f.LTRTYPE = type;
            tree_.add(f);
        }
    }
}

int cF311NoBase::run() {
    const std::size_t files = tree_.records() >= 3 ? tree_.records() - 3 : 0;
    if (message("Внимание!", "Обработать  " + std::to_string(files) + " файлов(а)", Icon::Question,
                BtnYes | BtnNo, BtnNo) != BtnYes)
        return 1;
    trace_.free();
    return process();
}

void cF311NoBase::clearArchive() {
    files_.clear();
    arjName_.clear();
    arjPath_.clear();
    arjFolder_.clear();
    transportName_.clear();
}

bool cF311NoBase::nameArchive(int32_t type) {
    clearArchive();
    const Ymd d = ymdFromDate(date);
    const std::string day = fs::withBackslash(paths[PathArh]) + noBaseDigits(d.year, 4) +
                            noBaseDigits(d.month, 2) + noBaseDigits(d.day, 2) + "\\";
    const std::string bic = exd_.SZBANKBIC.str();
    const std::string prefix = type == 1 ? "AN" : type == 2 ? "BN" : "EN";
    const std::string stem = prefix + (bic.size() > 4 ? bic.substr(4, 5) : std::string()) +
                             noBaseDigits(d.year % 100, 2) + noBaseDigits(d.month, 2) +
                             noBaseDigits(d.day, 2);
    const std::string out = fs::withBackslash(paths[PathOut]);
    for (int i = 1; i <= 99; ++i) {
        const std::string name = stem + noBaseDigits(i, 4);
        const std::string folder = day + name + "\\";
        const std::string transport = "MIFNS2." + name.substr(0, 2) +
                                      (name.size() >= 17 ? name.substr(13, 4) : noBaseDigits(i, 4));
        // A transport file of that name still waiting in the output folder (an earlier day's:
        // the name carries no date) keeps its number too, so that it is never replaced.
        if (fs::exists(folder + name + ".arj") || fs::exists(out + transport))
            continue;
        if (!fs::createFolders(folder))
            continue;
        arjName_ = name;
        arjFolder_ = folder;
        arjPath_ = folder + name + ".arj";
        transportName_ = transport;
        log("Текущий архив: " + name + ", тр. файл: " + transport);
        return true;
    }
    return false;
}

bool cF311NoBase::makeArj() {
    if (files_.empty())
        return true;
    if (arjName_.empty())
        return fail("Архив сообщений о счетах не создан: не задано имя архива.||Подробности: "
                    "MakeARJ: У Архива не задано имя");
    log("Загрузка файлов, кол-во " + std::to_string(files_.size()));
    std::vector<tqGroupMember> members;
    members.reserve(files_.size());
    for (const Member& m : files_) {
        fs::Info info;
        std::string data;
        if (!fs::stat(m.path, info) || info.size > kMaxFileSize || !fs::readAll(m.path, data) ||
            data.empty())
            return fail("Файл не считан " + m.path);
        members.push_back({m.name, std::move(data), m.date, m.time});
    }

    ExdCrypto& c = *exd_.PCCRYPTO;
    c.mDeleteVirtualDisk();
    std::string key, alias;
    if (exd_.PCENGINE->mSetSign(4, key, alias) != 1) {
        c.mDeleteVirtualDisk();
        return fail("Ключ подписи для ФНС не загружен: сообщения о счетах не подписаны и не "
                    "отправлены.||Подробности: ~self.mSetSign(eSignFNS, loc:szSign, "
                    "loc:szSignAlias)");
    }
    log("Подписание файлов ключом " + key + " " + alias);
    for (tqGroupMember& m : members)
        if (int rc = c.mSignMemEx(m.data, key); rc != 0) {
            c.mDeleteVirtualDisk();
            return fail("Сообщения о счетах не подписаны ключом \"" + key + "\": " +
                        c.mErrorText(rc) +
                        "|Проверьте ключевой носитель и ключ подписи для ФНС в "
                        "настройках.||Подробности: " +
                        c.mErrorText(rc) + "|mSignMemEx|" + key);
        }
    log("Подписание файлов завершено");
    c.mDeleteVirtualDisk();

    std::string own, recipient, error;
    if (exd_.PCENGINE->mSetCrypt_Short(4, own, recipient, error) != 1) {
        c.mDeleteVirtualDisk();
        return fail("Ключи шифрования для ФНС не загружены: сообщения о счетах не зашифрованы и "
                    "не отправлены.||Подробности: ошибка mGetCrypt|" + own + "|" + cryptAlias(own) + "|" + recipient + "|" +
                    cryptAlias(recipient) + "|" + error);
    }
    log("Шифрование файлов ключом " + own + " " + cryptAlias(own) + " для " + recipient + " " +
        cryptAlias(recipient));
    const int asFile = std::atoi(exd_.SZFNSCODEASFILE.str().c_str()) != 0 ? 1 : 0;
    for (tqGroupMember& m : members)
        if (c.mCryptMem(m.data, asFile, error, recipient, own, exd_.FFNSCODEANDFORSENDER) != 1) {
            c.mDeleteVirtualDisk();
            return fail("Сообщения о счетах не зашифрованы для ключа \"" + recipient + "\": " + error +
                        "|Проверьте ключи шифрования для ФНС в настройках.||Подробности: "
                        "mCryptMem не зашифровано - прерывание");
        }
    c.mDeleteVirtualDisk();
    log("Шифрование файлов завершено");

    const std::string arjFile = arjName_ + ".arj";
    log("Создание архива " + arjFile);
    ExdArjWriter* writer = exd_.mArjWriter();
    std::string archive;
    if (!writer || writer->mWriteStored(arjFile, members, archive) != 0 || archive.empty())
        return fail("Архив сообщений о счетах не создан: проверьте архиватор в "
                    "настройках.||Подробности: Ошибка! Архив в памяти: данные нулевые");
    members.clear();
    log("Архив создан ");

    c.mDeleteVirtualDisk();
    if (exd_.PCENGINE->mSetSign(4, key, alias) != 1) {
        c.mDeleteVirtualDisk();
        return fail("Ключ подписи для ФНС не загружен: сообщения о счетах не подписаны и не "
                    "отправлены.||Подробности: ~self.mSetSign(eSignFNS, loc:szSign, "
                    "loc:szSignAlias)");
    }
    if (int rc = c.mSignMemEx(archive, key); rc != 0) {
        c.mDeleteVirtualDisk();
        return fail("Транспортный файл " + arjFile + " не подписан ключом \"" + key + "\": " +
                    c.mErrorText(rc) + "||Подробности: " + c.mErrorText(rc) +
                    "| Ошибка подписи транспортного файла (" + arjFile +
                    "): " + std::to_string(rc) + "|" + key);
    }
    c.mDeleteVirtualDisk();
    log("Архив подписан " + key);
    if (!writeNewFile(arjPath_, archive) || !fs::exists(arjPath_))
        return fail("Ошибка выгрузки файла " + arjPath_);
    log("Архив сохранен " + arjPath_);

    const DateTime now = localNow();
    std::string transport;
    if (writer->mWriteStored(transportName_, {{arjFile, std::move(archive), now.date, now.time}},
                             transport) != 0 ||
        transport.empty())
        return fail("Ошибка! Транспортный архив в памяти: данные нулевые");
    log("Создан транспортный файл " + transportName_);

    // The transport file goes out before a single message leaves its folder.
    const std::string out = fs::withBackslash(paths[PathOut]) + transportName_;
    (void)fs::createFolders(fs::folderOf(out));
    if (Status st = writeNewFile(out, transport); !st || !fs::exists(out))
        return fail("Ошибка выгрузки файла " + out);
    log("Транспортный файл выложен на отправку " + out);

    log("Перенос файлов в архив " + arjFolder_);
    for (const Member& m : files_)
        if (Status st = fs::rename(m.path, arjFolder_ + m.name, false); !st) {
            log("Ошибка переноса " + m.path + " в  " + arjFolder_ + " " +
                cMisc().mGetErrorText(int32_t(st.code())));
            error_ = true;
            return false;
        }
    log("Перенос файлов (" + std::to_string(files_.size()) + ") завершен.");
    clearArchive();
    log("------------------------------");
    return true;
}

int cF311NoBase::samples() {
    for (const std::string& p : paths)
        (void)fs::createFolders(p);
    std::string stem = exd_.mExpandTokens(mask, 0, 0, date, 512);
    if (const std::size_t q = stem.find("????"); q != std::string::npos)
        stem.replace(q, 4, "BC01");
    stem = stem.substr(0, stem.find('*'));
    const std::string content(1452, '*');
    int count = 0, written = 0;
    for (int32_t type : kNoBaseTypes) {
        const std::string folder = noBaseTypeFolder(paths, type);
        // The names already there, read once (not looked up file by file).
        std::vector<fs::Entry> entries;
        (void)fs::list(folder, entries, "*");
        std::unordered_set<std::string> there;
        for (const fs::Entry& e : entries)
            there.insert(upper1251(e.name));
        for (int i = 0; i < 10000; ++i) {
            const std::string name = stem + noBaseDigits(++count, 8) + "_100.xml";
            if (there.count(upper1251(name)))
                continue;
            if (!fs::writeAll(folder + name, content))
                break;
            ++written;
        }
    }
    return written;
}

int cF311NoBase::process() {
    for (const std::string& p : paths)
        (void)fs::createFolders(p);
    clearArchive();
    error_ = false;
    log("Начало обработки");
    int32_t type = 0;
    bool stopped = false;
    for (const tqF311NoBaseFile& row : tree_) {
        if (row.LLEVEL < 0) {
            if (!files_.empty() && !makeArj()) {
                stopped = true;
                break;
            }
            type = row.LTRTYPE;
            clearArchive();
            continue;
        }
        if (arjName_.empty() && !nameArchive(type)) {
            fail("Имя архива не составлено: номера архивов за день, видимо, заняты (больше "
                 "99).||Подробности: Ошибка сборки имени архива: loc:szCurrARJ = \"\"|Возможно, "
                 "кол-во превысило 99");
            stopped = true;
            break;
        }
        if (files_.size() >= kMaxFiles) {
            if (!makeArj()) {
                if (!files_.empty())
                    fail("Архив не создан: сообщения остались в папке.||Подробности: Архив не "
                         "создан loc:index != 0");
                stopped = true;
                break;
            }
            if (!nameArchive(type)) {
                fail("Имя архива не составлено: номера архивов за день, видимо, заняты (больше "
                     "99).||Подробности: Ошибка сборки имени архива: loc:szCurrARJ = \"\"|"
                     "Возможно, кол-во превысило 99");
                stopped = true;
                break;
            }
        }
        files_.push_back({row.SZFN.str(), row.SZFULLFN.str(), row.DATE, row.TIME});
    }
    if (!stopped) {
        if (!files_.empty())
            (void)makeArj();
        log(std::string("Завершение обработки ") +
            (error_ ? "были ошибки - незавершено" : "без ошибок"));
    }
    clearArchive();
    return error_ ? -1 : 0;
}

} // namespace tq::modules::tax_accounts
