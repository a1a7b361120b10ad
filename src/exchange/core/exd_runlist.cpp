// The run's file list signed and encrypted in place, through the exchange object's signing
// and encryption services. Without a provider nothing is signed or encrypted and the step
// fails; a file that fails ends the step with its code.
#include "exchange/core/exd.h"

#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

namespace {

// Cuts the half-open range [from, to) out of a fixed-position string, drops the trailing blanks,
// then applies limit. A string that ends before from gives an empty field, and one that ends
// inside the range gives what is there, so short parameter strings are accepted.
std::string field(std::string_view s, std::size_t from, std::size_t to, std::size_t limit) {
    if (s.size() <= from)
        return {};
    std::string_view f = trimRight(s.substr(from, std::min(s.size(), to) - from));
    return std::string(f.substr(0, std::min(f.size(), limit)));
}

} // namespace

// Signing comes first, so encryption works on data that is already signed. Codes -2 and -3 come
// from signing (key, file), -4 and -5 from encryption (key, file). Files handled before a failure
// keep their changed data, as nothing is rolled back.
int cEXD::mHandleList_ARJ_v2(std::string_view signParams, int32_t reportDate, int32_t formId,
                             Queue<tqRunFile>& list, std::string_view cryptParams) {
    mInit();
    std::size_t errors = 0;
    for (const tqRunFile& r : list)
        errors += r.STYLE1 == 2 || r.STYLE1 == 3;
    if (errors)
        message("Ошибки!",
                "Внимание!|Найдено " + std::to_string(errors) +
                    " ошибок!||Эти файлы (синие и красные) не будут включены в архив !",
                Icon::Warning, BtnOk);
    // The limit is applied after the tokens are expanded, because expansion can make the text
    // longer.
    auto expand = [&](const std::string& t, std::size_t limit) {
        std::string v = mExpandTokens(t, formId, 0, reportDate);
        return v.substr(0, std::min(v.size(), limit));
    };
    // Files with no data and types 1 and 3 are passed over silently; they do not make the step
    // fail.
    auto eligible = [](const tqRunFile& r) {
        return !r.data.empty() && r.LTYPE != 1 && r.LTYPE != 3;
    };
    ExdCrypto& c = *PCCRYPTO;

    // Layout by position: 0 is the switch, 1-33 the key, 34-66 the drive, 67-194 the folder. The
    // drive is used as written, while the key and the folder go through token expansion.
    std::string_view sp = signParams.substr(0, std::min<std::size_t>(signParams.size(), 195));
    if (!sp.empty() && sp[0] == '1') {
        // Called before the key is loaded and again on each way out of this block, so a new early
        // return needs the same call.
        c.mDeleteVirtualDisk();
        std::string key = expand(field(sp, 1, 34, 63), 63);
        std::string drive = field(sp, 34, 67, 30);
        std::string folder = expand(field(sp, 67, 195, 254), 254);
        std::string keyId;
        // Here 0 means failure, whereas mSignMemEx below returns 0 for success.
        if (c.mInitKey_Sign(folder, drive, keyId, key) == 0) {
            std::string t = "self.mSetSign_Path " + folder + " " + key + " " + drive;
            mLog(t, 1);
            message("Архив не обработан",
                    "Ключ подписи не загружен: файлы не подписаны.||Подробности: " + t,
                    Icon::Error);
            c.mDeleteVirtualDisk();
            return -2;
        }
        for (std::size_t i = 1; i <= list.records(); ++i) {
            tqRunFile& r = list[i];
            if (!eligible(r))
                continue;
            mLog("Попытка подписать блок памяти \"" + r.SZNAME.str() + "\" " + key + " " + keyId +
                     ". Размер " + std::to_string(r.data.size()),
                 1);
            int rc = c.mSignMemEx(r.data, key);
            if (rc != 0) {
                message("Ошибка подписи файла",
                        "Файл \"" + r.SZNAME.str() + "\" не подписан ключом " + key +
                            ".||Подробности: " + c.mErrorText(rc) + "|" + key +
                            "|mHandleList_ARJ.SignMemEx",
                        Icon::Error);
                c.mDeleteVirtualDisk();
                return -3;
            }
            // LPSIZE follows the size after signing; LSIZE keeps its earlier value.
            r.LPSIZE = int32_t(r.data.size());
            mLog("Блок памяти \"" + r.SZNAME.str() + "\" подписан " + key + " " + keyId +
                     ". Размер " + std::to_string(r.data.size()),
                 1);
        }
        c.mDeleteVirtualDisk();
    }

    std::string_view cp = cryptParams.substr(0, std::min<std::size_t>(cryptParams.size(), 228));
    // Layout by position: 0 is the switch, 1-33 the sender's key, 34-66 the recipient, 67 the
    // mode, 100-227 the folder. Positions 68-99 are not read.
    if (!cp.empty() && cp[0] == '1') {
        c.mDeleteVirtualDisk();
        std::string from = expand(field(cp, 1, 34, 30), 30);
        std::string to = expand(field(cp, 34, 67, 30), 30);
        int mode = cp.size() > 67 && cp[67] == '1' ? 1 : 0;
        std::string folder = expand(field(cp, 100, 228, 254), 254);
        std::string error;
        if (c.mInitKey_Crypt(folder, error, to, from) == 0) {
            message("Ошибка шифрования",
                    "Ключ шифрования или сертификат получателя не найден: архив не "
                    "зашифрован.||Подробности: ~self.mSetCrypt_Path()|CryptPath = \"" +
                        folder + "\"|Crypt = \"" + from +
                        "\"|CryptFor = \"" + to + "\"",
                    Icon::Error);
            c.mDeleteVirtualDisk();
            return -4;
        }
        for (std::size_t i = 1; i <= list.records(); ++i) {
            tqRunFile& r = list[i];
            if (!eligible(r))
                continue;
            // Success is 1 here, not 0 as in signing.
            if (c.mCryptMem_Short(r.data, mode, error, to, from) != 1) {
                message("Архив не обработан", "Данные не зашифрованы - прерывание", Icon::Error);
                c.mDeleteVirtualDisk();
                return -5;
            }
            r.LPSIZE = int32_t(r.data.size());
            mLog("Блок памяти " + r.SZNAME.str() + " зашифрован " +
                     (mode == 1 ? "(как файл) " : "") + "ключем " + from + " для " + to +
                     " . Размер " + std::to_string(r.data.size()),
                 1);
        }
    }
    c.mDeleteVirtualDisk();
    return 0;
}

// Each record owns its contents in data, so freeing the list drops the buffers with it.
int cEXD::mFree_qRunBuffers(Queue<tqRunFile>& list) {
    list.free();
    return 0;
}

} // namespace tq

namespace tq {

// Creates the writer on first use. Ownership leaves the unique_ptr for the raw PCARJ, and PCEXD is
// set before the writer's own mInit runs. Without a registered factory, or when it gives null, the
// result is null and the next call tries again.
ExdArjWriter* cEXD::mArjWriter() {
    mInit();
    if (!PCARJ && makeArj_) {
        PCARJ = makeArj_().release();
        if (PCARJ) {
            PCARJ->PCEXD = this;
            (void)PCARJ->mInit();
        }
    }
    return PCARJ;
}

// Files without data are left out. On any failure archive is empty and the code is -2.
int cEXD::mArchiveListInMem(const Queue<tqRunFile>& list, std::string_view archiveName,
                            std::string& archive) {
    archive.clear();
    mArjWriter();
    std::vector<tqGroupMember> members;
    for (const tqRunFile& r : list)
        if (!r.data.empty()) {
            tqGroupMember m;
            m.name = r.SZNAME.str();
            m.data = r.data;
            m.date = r.LDATE;
            m.time = r.LTIME;
            members.push_back(std::move(m));
        }
    std::string name(archiveName.substr(0, std::min<std::size_t>(archiveName.size(), 30)));
    // The order matters: the PCARJ test must stand before the call through it. A write that
    // reports 0 but leaves no bytes also counts as a failure.
    if (members.empty() || !PCARJ || PCARJ->mWriteStored(name, members, archive) != 0 ||
        archive.empty()) {
        archive.clear();
        mLog("Ошибка! Архив в памяти: данные нулевые", 1);
        message("Архив не создан", "Ошибка! Архив в памяти: данные нулевые", Icon::Error);
        return -2;
    }
    std::vector<std::pair<int, std::string>> entries;
    PCARJ->mList(archive, entries);
    for (const auto& [level, entry] : entries)
        mLog(level == 2 ? " ---> " + entry : "Архив в памяти : " + entry, 1);
    mLog("Создан архив в памяти с именем: " + name + " размер: " + std::to_string(archive.size()),
         1);
    return 0;
}

// Only stores the factory. A writer already held in PCARJ is not replaced.
void cEXD::registerArjWriter(std::function<std::unique_ptr<ExdArjWriter>()> make) {
    makeArj_ = std::move(make);
}

} // namespace tq
