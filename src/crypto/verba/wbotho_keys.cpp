// tcWBotho: key carriers and driver slots, public-key directories, key generation.
#include "crypto/verba/wbotho.h"

#include "common/misc.h"
#include "common/tcio.h"

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace tq {

using namespace verba;

namespace {

// The description of an owner: the text after its last comma, or the whole name.
std::string describe(std::string_view alias) {
    std::size_t c = alias.rfind(',');
    if (c == std::string_view::npos)
        return std::string(alias);
    std::string_view t = alias.substr(c + 1);
    t = trim(t);
    return t.empty() ? std::string(alias) : std::string(t);
}

std::string recordText(std::string_view rec, std::size_t at, std::size_t n) {
    std::string s(rec.substr(at, n));
    s.resize(strnlen(s.c_str(), s.size()));
    return std::string(trimRight(s));
}

const char* algorithmName(int type) {
    return type == 1 ? "ГОСТ 3410-94" : "ГОСТ 3410-2001";
}

bool mapDrive(std::string_view device, std::string_view folder) {
    if (device.empty() || folder.empty())
        return true;
    Status st = fs::defineDrive(device, folder);
    if (st)
        return true;
    message("Ошибка виртуального диска",
            "Ошибка создания виртуального диска \"" + std::string(device) + "\"|Путь: \"" +
                std::string(folder) + "\"|StrError: " +
                cMisc().mGetErrorText(static_cast<int32_t>(st.code())) +
                "|Код = " + std::to_string(st.code()),
            Icon::Error);
    return false;
}

} // namespace

// ---- Slots -------------------------------------------------------------------------------------

int tcWBotho::mReadSlots() {
    struct Names {
        std::string descr, alias;
    };
    std::map<std::string, Names> cache;
    for (const auto& r : PQKEYSINSLOT) {
        if (!r.NUM.empty())
            cache.emplace(r.NUM.str(), Names{r.QSZNUM.str(), r.SZALIAS.str()});
        if (!r.NUMP.empty())
            cache.emplace(r.NUMP.str(), Names{r.QSZNUMP.str(), r.SZALIASP.str()});
    }
    PQKEYSINSLOT.free();
    std::vector<Slot> slots;
    if (mGetDrvInfo(slots) != 0)
        return -1;
    auto fill = [&](const std::string& id, cstring<81>& descr, cstring<121>& alias) {
        if (id.empty())
            return;
        if (auto it = cache.find(id); it != cache.end()) {
            descr = it->second.descr;
            alias = it->second.alias;
        } else {
            std::string a;
            if (mGetAlias(SZBASEDIR.view(), id, a) == 0)
                alias = FOEM ? cp866ToCp1251(a) : a;
        }
        if (alias.empty()) {
            std::size_t at =
                PQKEYCACHE.findIf([&](const qVerbaKeyCache& k) { return k.NUM == id; });
            if (at)
                alias = PQKEYCACHE[at].SZALIAS.str();
        }
        if (descr.empty())
            descr = describe(alias.view());
    };
    for (const Slot& s : slots) {
        qVerbaSlotKeys r;
        r.KEYSLOTNUMBER = s.KEYSLOTNUMBER;
        r.NUM = std::string(s.NUM, strnlen(s.NUM, sizeof s.NUM));
        r.NUMP = std::string(s.NUMP, strnlen(s.NUMP, sizeof s.NUMP));
        r.KEYS_STATUS = s.KEYS_STATUS;
        r.VERSION_HIGH = s.VERSION_HIGH;
        r.VERSION_LOW = s.VERSION_LOW;
        fill(r.NUM.str(), r.QSZNUM, r.SZALIAS);
        fill(r.NUMP.str(), r.QSZNUMP, r.SZALIASP);
        PQKEYSINSLOT.add(r);
    }
    return 0;
}

int tcWBotho::mFillqCryptSign() {
    if (mInit() != 0)
        return -1;
    PQCRYPT.free();
    PQSIGN.free();
    std::vector<fs::Entry> series;
    std::string base = SZBASEDIR.str();
    base = fs::withBackslash(base, fs::kBackslash);
    (void)fs::list(base + "OPENKEY\\", series); // no folder: no series
    for (const auto& e : series) {
        if (!(e.info.attrib & 0x10) || e.name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        for (char kind : {'E', 'S'}) {
            std::vector<std::string> ids;
            if (mSprList(SZBASEDIR.view(), e.name, kind, ids) != 0)
                continue;
            for (const auto& id : ids) {
                qVerbaKey k;
                k.KEY_ID = id;
                std::string alias, key;
                if (int rc = mGetAlias(SZBASEDIR.view(), id, alias))
                    mShowErrorStr(rc, (kind == 'E' ? "Crypt: " : "Sign: ") + id,
                                  "mFillqCryptSign.mGetAlias");
                if (int rc = mExtractKey(SZBASEDIR.view(), id, key))
                    mShowErrorStr(rc, kind == 'E' ? "Crypt: " + id : id,
                                  "mFillqCryptSign.mExtractKey");
                k.SZALIAS = FOEM ? cp866ToCp1251(alias) : alias;
                (kind == 'E' ? PQCRYPT : PQSIGN).add(k);
            }
        }
    }
    return 0;
}

int tcWBotho::mGetFlopKey(std::string& encryptionId, std::string& signatureId, bool quiet) {
    if (mInit() != 0)
        return -1;
    if (SZKEY_DEV.empty())
        SZKEY_DEV = "A:";
    int e = mGetKeyID(SZKEY_DEV.view(), encryptionId, 'E');
    int s = mGetKeyID(SZKEY_DEV.view(), signatureId, 'S');
    if (e != 0 && e != E_KEY_NOT_FOUND)
        mShowErrorStr(e, "E", "GetFlopKey");
    if (s != 0 && s != E_KEY_NOT_FOUND)
        mShowErrorStr(s, "S", "GetFlopKey");
    if (e)
        encryptionId.clear();
    if (s)
        signatureId.clear();
    if (!quiet)
        message("Ключи Верба",
                "Ключи на носителе " + SZKEY_DEV.str() + ": шифрования \"" + encryptionId +
                    "\", подписи \"" + signatureId + "\" (пусто: ключа нет).||Подробности: Device= " +
                    SZKEY_DEV.str() + "||Encrypt = " + encryptionId + "||Sign = " + signatureId);
    return e + s;
}

int tcWBotho::mLoadInSlot() {
    if (mInit() != 0)
        return -1;
    if (SZKEY_DEV.empty())
        SZKEY_DEV = "A:";
    const char* caption = "Загрузка ключей в слот";
    // The operator picks the carrier; unbound, the current carrier and folder serve.
    if (!FNOTASKKEYDEV)
        if (VerbaWindows* w = VerbaWindows::bound(); w && !w->loadInSlot(*this))
            return -2;
    bool mapped = false;
    if (!SZVDPATH.empty()) {
        if (SZVDPATH == SZKEY_DEV)
            message(caption, "Предупреждение!|" + SZKEY_DEV.str() + "=" + SZVDPATH.str());
        if (!mapDrive(SZKEY_DEV.view(), SZVDPATH.view()))
            return -2;
        mapped = true;
    }
    int result = 0;
    std::string e, s;
    mGetFlopKey(e, s, true);
    std::string where = mapped ? "(" + SZVDPATH.str() + ")" : "";
    if (e.empty() && s.empty()) {
        message(caption,
                "Извините, ключи не найдены " + SZKEY_DEV.str() + where + "...||Поробуйте еще раз",
                Icon::Error);
        result = -3;
    } else {
        mReadSlots();
        bool haveE =
            !e.empty() && PQKEYSINSLOT.findIf([&](const qVerbaSlotKeys& r) { return r.NUM == e; });
        bool haveS =
            !s.empty() && PQKEYSINSLOT.findIf([&](const qVerbaSlotKeys& r) { return r.NUMP == s; });
        std::string load;
        // Both keys in slots: nothing to load. One of them: the carrier's other key is loaded,
        // and a carrier without that other key has nothing to give. Neither: whatever the
        // carrier holds.
        if (haveE && haveS) {
            if (!FNOTASKKEYDEV)
                message(caption, "Такие Ключи уже загружены:|Crypt: = " + e + "|Sign = " + s,
                        Icon::Warning);
            result = -9;
        } else if (haveE || haveS) {
            load = haveE ? s : e;
            if (load.empty()) {
                message(caption, "Ключ не загружен: на носителе нет второго ключа пары (загружен "
                                 "только один из ключей шифрования и подписи).||Подробности: "
                                 "Key_ID не может быть пустым!||E = " +
                                     e + "|S = " + s);
                result = -4;
            }
        }
        if (result == 0) {
            int rc = mInitKey(SZKEY_DEV.view(), load);
            if (rc == 0) {
                mReadSlots();
            } else if (rc == E_REDEFINE) {
                if (!FNOTASKKEYDEV)
                    message(caption,
                            "Такой ключ уже загружен!|Key_ID = " + load +
                                "|Key_Dev = " + SZKEY_DEV.str(),
                            Icon::Warning);
            } else {
                mShowErrorStr(rc,
                              "Key_Dev = " + SZKEY_DEV.str() + " (" + SZVDPATH.str() +
                                  ")|Key_ID = " + load,
                              "mInitKey");
                result = -90;
            }
        }
    }
    if (mapped && !fs::removeDrive(SZKEY_DEV.view(), SZVDPATH.view()))
        message("Ошибка виртуального диска",
                "Ошибка удаления виртуального диска \"" + SZKEY_DEV.str() + "\"|Код = 0");
    return result;
}

int tcWBotho::mResetKeys(int slotNumber) {
    mReadSlots();
    for (const auto& r : PQKEYSINSLOT) {
        if (slotNumber != -1 && r.KEYSLOTNUMBER != slotNumber)
            continue;
        if (!r.NUM.empty()) {
            if (int rc = mResetKeyEx(r.NUM.view()))
                mShowErrorStr(rc, r.NUM.view(), "mResetKeyEx Crypt");
        } else if (!r.NUMP.empty()) {
            if (int rc = mResetKeyEx(r.NUMP.view()))
                mShowErrorStr(rc, r.NUMP.view(), "mResetKeyEx Sign");
        }
        if (slotNumber != -1)
            break;
    }
    mReadSlots();
    return 0;
}

// ---- Public-key directories -------------------------------------------------------------------

int tcWBotho::mLoadOpenKeyDir(std::string_view baseDir, Queue<qVerbaKeyCache>& cache,
                              std::string_view keyId) {
    std::string id(keyId);
    std::string base(baseDir);
    if (id.empty())
        return 0;
    auto readOne = [&](const std::string& file) {
        if (!fs::exists(file)) {
            message("Ошибка чтения открытых ключей", "Файл не найден " + file);
            return;
        }
        std::string b;
        if (!fs::readAll(file, b))
            return;
        for (std::size_t at = 0; at + kKeyRecord <= b.size(); at += kKeyRecord) {
            std::string_view rec(b.data() + at, kKeyRecord);
            int type = static_cast<unsigned char>(rec[13]);
            if (type == 0) {
                message("Ошибка чтения открытых ключей",
                        "В файле " + file +
                            " запись без типа ключа: файл прочитан не весь.||"
                            "Подробности: Type = 0");
                return;
            }
            if (type != 1 && type != 2) {
                message("Ошибка чтения открытых ключей", "Тип записи " + std::to_string(type) +
                                                             "|" + file +
                                                             "|CurrPos = " + std::to_string(at));
                return;
            }
            std::string rid = recordText(rec, 0, 13);
            if (cache.findIf([&](const qVerbaKeyCache& k) { return k.NUM == rid; }))
                continue;
            qVerbaKeyCache k;
            k.NUM = rid;
            k.SZALIAS = recordText(rec, 14, 120);
            k.SZTYPE = algorithmName(type);
            std::string d(rec.substr(134, 10));
            if (d.size() == 10 && d[2] == '.' && d[5] == '.')
                k.LDATE = dateFromYmd(std::atoi(d.substr(6, 4).c_str()),
                                      std::atoi(d.substr(3, 2).c_str()),
                                      std::atoi(d.substr(0, 2).c_str()));
            k.SZRECBUFF.assign(rec);
            cache.add(k);
        }
    };
    if (id.size() == 10) {
        readOne(base + "\\OPENKEY\\" + id.substr(4, 6) + "\\lpub.spr");
        std::string hd = base + "\\HD1\\" + id.substr(0, 4) + ".pub";
        if (fs::exists(hd))
            readOne(hd);
    } else if (id.size() == 12) {
        readOne(base + "\\FAXKEY\\" + id.substr(4, 6) + "\\lfax.spr");
    } else {
        message("Ошибка чтения открытых ключей", "Неверная длина ключа " + id);
        return 0;
    }
    cache.sort(SortOrder::of<qVerbaKeyCache>("NUM"));
    return 0;
}

int tcWBotho::mKeyFile2Queues(std::string_view fileName, Queue<qVerbaKeyExt>& crypt,
                              Queue<qVerbaKeyExt>& sign) {
    std::string b;
    if (!fs::readAll(fileName, b))
        return 0;
    for (std::size_t at = 0; at + kKeyRecord <= b.size(); at += kKeyRecord) {
        std::string_view rec(b.data() + at, kKeyRecord);
        int type = static_cast<unsigned char>(rec[13]);
        if (type != 1 && type != 2)
            break;
        std::string id = recordText(rec, 0, 13);
        Queue<qVerbaKeyExt>* list = id.size() == 10 ? &crypt : id.size() == 12 ? &sign : nullptr;
        if (!list || list->findIf([&](const qVerbaKeyExt& k) { return k.KEY_ID == id; }))
            continue;
        qVerbaKeyExt k;
        k.KEY_ID = id;
        k.SZTYPE = algorithmName(type);
        k.SZALIAS = recordText(rec, 14, 120);
        k.SZDATE = std::string(rec.substr(134, 10));
        k.SZPATH = fileName;
        list->add(k);
    }
    crypt.sort(SortOrder::of<qVerbaKeyExt>("KEY_ID"));
    sign.sort(SortOrder::of<qVerbaKeyExt>("KEY_ID"));
    return 0;
}

int tcWBotho::mScanKeyDirsEx(const std::vector<std::string>& folders, Queue<qVerbaKeyExt>& crypt,
                             Queue<qVerbaKeyExt>& sign, int type) {
    crypt.free();
    sign.free();
    const char* masks = type == 1 ? "*.pub" : type == 2 ? "*.spr" : "*.spr|*.pub";
    // The files as the common listing gives them: those of sub-folders before those of their
    // folder, and within a folder by the masks' order; a key in several files is taken from
    // the first.
    std::set<std::string> seen;
    Queue<tqFiles> listed;
    tcIO io;
    for (std::string f : folders) {
        if (f.empty() || !seen.insert(f).second)
            continue;
        char buf[256];
        copyCut(buf, sizeof buf, f);
        io.mAddBackslash(buf, sizeof buf);
        io.mDir2Queue(listed, buf, false, masks);
    }
    for (const tqFiles& e : listed)
        mKeyFile2Queues(e.SZFULLNAME.view(), crypt, sign);
    return 0;
}

int tcWBotho::mAddOpenKeyFromFile(std::string_view baseDir, int recordNumber, int kind,
                                  std::string_view fileName) {
    const char* caption = "Добавление открытого ключа";
    if (!fs::exists(fileName)) {
        message(caption, "Файл не найден \"" + std::string(fileName) + "\"");
        return 0;
    }
    std::string b;
    std::size_t at = static_cast<std::size_t>(recordNumber - 1) * kKeyRecord;
    if (recordNumber < 1 || !fs::readAll(fileName, b) || at + kKeyRecord > b.size()) {
        message(caption, "Запись не выбрана|Выберите в файле ключ, который нужно добавить.");
        return 0;
    }
    std::string rec = b.substr(at, kKeyRecord);
    // The operator trusts a key only after comparing its fingerprint with the owner's.
    if (!recordIntact(rec)) {
        mShowErrorStr(ERR_KEY_HEAD, fileName, "AddOpenKey");
        return 0;
    }
    if (message("Внимание!",
                "Добавить (заменить) ключ: \"" + recordText(rec, 14, 120) + "\"?|" +
                    recordText(rec, 0, 13) + "|Отпечаток: " + keyFingerprint(rec),
                Icon::Warning, BtnYes | BtnCancel, BtnCancel) != BtnYes)
        return 0;
    if (mInit() != 0)
        return 0;
    int rc = mAddOpenKey(baseDir, rec, kind == 1 ? 'S' : 'E');
    if (rc != 0) {
        mShowErrorStr(rc, baseDir, "AddOpenKey");
        return 0;
    }
    message(caption, "Ключ " + recordText(rec, 0, 13) + " добавлен в справочник открытых ключей " +
                         std::string(baseDir) + ".||Подробности: Ok!");
    return 1;
}

// ---- Key generation ----------------------------------------------------------------------------

int tcWBotho::mCreateKeys(GGK& g) {
    if (mInit() != 0)
        return -1;
    g.SZPATHOUT = g.SZVDPATH.str() + "DiskA\\";
    std::string out = g.SZPATHOUT.str();
    std::string num = g.SZKEYNUM.str() + g.SZSER.str() + g.SZSIGNNUM.str();
    std::string tail = "||Очистите эту директорию и попробуйте вновь...||";
    if (g.FGENCRYPT && fs::exists(out + "DB1\\secret.key")) {
        message("Стоп!",
                "Генерация ключа шифрования ОСТАНОВЛЕНА!||Причина: ключ уже существует в||" + out +
                    tail,
                Icon::Error);
        return -3;
    }
    if (g.FGENSIGN && fs::exists(out + "DB1\\" + g.SZKEYNUM.str() + g.SZSIGNNUM.str() + ".fsg")) {
        message("Стоп!",
                "Генерация ключа подписи ОСТАНОВЛЕНА!||Причина: ключ уже существует в||" + out +
                    tail,
                Icon::Error);
        return -4;
    }
    // The folders this call makes: a generation that fails leaves none of them empty behind.
    std::vector<std::string> made;
    auto removeMade = [&] {
        for (const std::string& f : made) {
            std::vector<fs::Entry> left;
            if (fs::list(f, left) && left.empty())
                (void)fs::removeFolder(f);
        }
    };
    bool mapped = false;
    if (g.LCREATEVD) {
        if (!g.SZVDPATH.empty()) {
            for (std::string f = fs::withoutBackslash(out); !f.empty() && !fs::exists(f);) {
                made.push_back(f);
                std::size_t cut = f.find_last_of("\\/");
                if (cut == std::string::npos)
                    break;
                f.resize(cut);
            }
            (void)fs::createFolders(out); // a folder that cannot be made fails the mapping
        }
        if (!g.SZDEV.empty() && !out.empty()) {
            if (!mapDrive(g.SZDEV.view(), out)) {
                removeMade();
                return -1;
            }
            mapped = true;
        }
    }
    auto unmap = [&] {
        if (mapped && !fs::removeDrive(g.SZDEV.view(), out))
            message("Ошибка виртуального диска", "Ошибка удаления виртуального диска \"" +
                                                     g.SZDEV.str() + "\". Путь \"" + out +
                                                     "\"|Код = 0");
        mapped = false;
    };
    int mode = g.FGENCRYPT && g.FGENSIGN ? 62 : g.FGENCRYPT ? 42 : g.FGENSIGN ? 22 : 0;
    if (!mode) {
        unmap();
        removeMade();
        return -1;
    }
    std::string sigPub, encPub;
    int rc = mGenKeys(g.SZDEV.view(), mode, num, sigPub, encPub, g.SZATTRIB.view());
    if (rc != 0) {
        mShowErrorStr(rc, "Dev: " + g.SZDEV.str() + ", Key_Num " + num, "mGenKeys");
        unmap();
        removeMade();
        return -1;
    }
    std::string vd = g.SZVDPATH.str();
    vd = fs::withoutBackslash(vd);
    auto writePublic = [&](const std::string& file, const std::string& record) {
        (void)fs::createFolders(vd);
        if (Status st = fs::writeAtomic(file, record); !st)
            message("Ошибка записи открытого ключа", "Открытый ключ не записан в файл " + file +
                                                         ".||Подробности: Error CreateFile " +
                                                         file + "|" +
                                                         cMisc().mGetErrorText(
                                                             static_cast<int32_t>(st.code())));
    };
    if (g.FGENCRYPT)
        writePublic(vd + "\\" + g.SZKEYNUM.str() + ".pub", encPub);
    if (g.FGENSIGN)
        writePublic(vd + "\\" + g.SZKEYNUM.str() + g.SZSIGNNUM.str() + ".lfx", sigPub);
    if (g.LSETHD) {
        int k = mInitKey(g.SZDEV.view(), num);
        if (k != 0 && k != E_REDEFINE)
            mShowErrorStr(k, "Key_Dev = " + g.SZDEV.str() + "|Key_ID = " + num, "mInitKey");
        else if (int s = mVerba_Key_Set(g.SZDEV.view(), mode, g.SZHD.view(), num))
            mShowErrorStr(s, "Dev: " + g.SZDEV.str() + ", Key_Num " + num, "mVerba_Key_Set");
    }
    unmap();
    return 0;
}

} // namespace tq
