/*
 * Carries one customs file in a fixed chain: read whole into memory, unpacked if it is an archive,
 * decrypted or verified, and written out, signed anew when it goes to the TU. A local Run object
 * accompanies the work; it owns the key object, holds the key lock and counts the errors that
 * decide the answer. Towards the branches each member is finished and written by itself, so one
 * bad member leaves the others delivered. Towards the TU the members are gathered first and later
 * stages are skipped once an error is counted, so the output is written as the last step.
 */
#include "regulators/customs/routing/fts_carrier.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "exchange/engine/tools/key_folder.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/fs_file.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/outgoing_make.h"
#include "regulators/customs/common/plain_name.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

namespace tq::modules::customs {

namespace {

constexpr int32_t kNormal = 1;
constexpr int32_t kError = 3;

// The first part of a name split at "_" (at most 64 characters).
std::string firstPart(std::string_view name) {
    // Without a "_" find gives npos, the minimum then asks for 64 characters and substr cuts that
    // to what there is. So "DT_9999_0001.xml" gives "DT", while "DT.xml" comes back whole.
    return std::string(name.substr(0, std::min<std::size_t>(name.find('_'), 64)));
}

} // namespace

// One call: its processing log and error count, the keys under the process-wide key lock, and
// no key disk left mounted at its end.
struct cExdFtsCarrier::Run {
    // Refers to the caller's queue, so the lines logged before a failure stay with the caller.
    Queue<tqLog>& log;
    cExdKeys keys;
    std::unique_lock<std::recursive_mutex> lock = cExdKeys::keyUse();
    // Counts error lines but not notes. The carrying methods turn it into their answer, and
    // branchToTu also tests it before each later stage.
    int errors = 0;

    // The comma expression runs mInit before the key object is built from exd. The lock is
    // declared after keys and is therefore taken once keys exists.
    Run(cEXD& exd, Queue<tqLog>& l) : log(l), keys((exd.mInit(), exd)) {}
    // The body runs before the members are destroyed, so the key disk is removed while the key
    // lock is still held.
    ~Run() { keys.mDeleteVirtualDisk(); }
    void note(std::string_view text) { mAddProcLog(log, text, kNormal); }
    void error(std::string_view text) {
        mAddProcLog(log, text, kError);
        ++errors;
    }
    // The source read whole; false with an error line.
    bool read(const std::string& source, std::string& file) {
        std::string text;
        if (mFile2HeapExclusive(source, file, text))
            return true;
        error(text);
        return false;
    }
    // The member of the archive when `taken`: its name plain and its data unpacked into block.
    // A member not taken is logged as unrecognised; false for both.
    bool member(cUnArj& arj, const std::string& file, const qArjList& m, bool taken,
                std::string& block) {
        const std::string name = m.SZFN.str();
        // This is a note and not an error: a member of an unknown kind is left out without
        // changing the answer by itself.
        if (!taken) {
            note(" нераспознанный файл (" + firstPart(name) + ") в архиве: " + name);
            return false;
        }
        // The name comes from inside the archive and tuToBranchArj joins it to the destination
        // folder, so a name with a path in it would put the file elsewhere.
        if (!fs::isPlainName(name)) {
            error("Недопустимое имя файла в архиве: " + name);
            return false;
        }
        // The packed bytes are read straight from file, starting at LDATAOFFSET, so file has to
        // stay unchanged while the list is being walked.
        if (arj.mUnARJ_Buff2Heap(file.data() + m.LDATAOFFSET, m.COMPRESSED_SIZE, block, m.METHOD,
                                 m.LCRC, m.ORIGINAL_SIZE) != 0) {
            error("Ошибка разархивирования: " + name);
            return false;
        }
        // The length is set to the size recorded in the archive, and the signature check and the
        // write then work on that many bytes.
        block.resize(m.ORIGINAL_SIZE);
        return true;
    }
    // Writes the block into the folder under the name with the date and time: whole or not at
    // all, over a file of that name.
    void write(const std::string& folder, const std::string& name, std::string_view data,
               int32_t date, int32_t time) {
        const std::string path = fs::withBackslash(folder, fs::kBackslash) + name;
        // The && keeps the order: no write is tried when the folders could not be made, and both
        // failures end in the same error line.
        const bool ok = fs::createFolders(fs::withBackslash(folder, fs::kBackslash)) &&
                        fs::writeAtomic(path, data);
        if (ok)
            (void)fs::setTimes(path, date, time);
        if (ok)
            note("Файл записан в " + path);
        else
            error("Ошибка записи в " + path);
    }
};

void cExdFtsCarrier::mAddProcLog(Queue<tqLog>& log, std::string_view text, int32_t style) {
    tqLog l;
    l.DATE = today();
    l.TIME = clockNow();
    l.SZSTR = std::string(text);
    l.LSTYLE1 = style;
    log.add(l);
}

// Each failure leaves data empty and the reason in error, so a caller cannot go on with half a
// file.
bool cExdFtsCarrier::mFile2HeapExclusive(const std::string& path, std::string& data,
                                         std::string& error) {
    data.clear();
    fs::File f;
    if (const Status st = f.open(path, fs::Mode::ReadExclusive); !st) {
        error = "Ошибка открытия файла в монопольном режиме. ErrCode:" + std::to_string(st.code());
        return false;
    }
    uint64_t size = 0;
    if (const Status st = f.size(size); !st) {
        error = "Error read all file " + path + "|Size = 0";
        return false;
    }
    // ERROR_NOT_ENOUGH_MEMORY for a file larger than a carried file may be.
    if (size > kMaxFile) {
        // The limit is 256 << 20, or 268435456 bytes: a file of exactly that size still passes and
        // one byte more ends here.
        error = "Error HeapAlloc " + std::to_string(size) + " 8";
        return false;
    }
    // Caught here because the callers read the source before entering a try block of their own;
    // tuToBranchFile has none at all.
    try {
        data.assign(std::size_t(size), '\0');
    } catch (const std::bad_alloc&) {
        error = "Error HeapAlloc " + std::to_string(size) + " 8";
        return false;
    }
    std::size_t got = 0;
    // A read that succeeds but returns fewer bytes than the size asked above counts as a failure
    // too.
    if (!f.read(data.data(), data.size(), got) || got != size) {
        data.clear();
        error = "Error read all file " + path + "|Size = " + std::to_string(size);
        return false;
    }
    return true;
}

bool cExdFtsCarrier::verified(Run& run, std::string& block, const std::string& folder,
                              const std::string& name) {
    std::string status, signText;
    // The check works on block itself, so a caller that still needs the signed bytes must pass a
    // copy, as branchToTu does. Zero alone is not enough: zero with an empty signText is reported
    // as unsigned data, and any other code as a signature that does not hold.
    const int rc = run.keys.mCheckMEMSignEx_Path(block, status, signText, folder);
    if (rc == 0 && !signText.empty()) {
        run.note(status);
        return true;
    }
    run.error(
        (signText.empty() && rc == 0 ? "Данные не подписаны: " : "Подпись не подтверждена: ") +
        name + ". " + status);
    return false;
}

// Data that does not start as an archive is not handed to the lister.
bool cExdFtsCarrier::listed(Run& run, cUnArj& arj, const std::string& file, const std::string& name,
                            Queue<qArjList>& list) {
    // The size test comes first so that both bytes exist. They are compared as unsigned char
    // because a plain char may be signed, and 0xEA would then be negative and never match.
    const bool arjData = file.size() > 2 && static_cast<unsigned char>(file[0]) == 0x60 &&
                         static_cast<unsigned char>(file[1]) == 0xEA;
    // The cast loses nothing, since the source was refused earlier if it was larger than kMaxFile.
    if (arjData && arj.mARJ_ListBuff(file.data(), uint32_t(file.size()), list) == 0)
        return true;
    run.error("Файл не является архивом ARJ или поврежден: " + name);
    return false;
}

// ---- Towards the branches ------------------------------------------------------------------

int cExdFtsCarrier::tuToBranchArj(const std::string& source, Queue<tqLog>& log,
                                  const std::string& destination, const std::string& branchKeys,
                                  const std::string& verifyKeys) {
    Run run(exd_, log);
    std::string file;
    if (!run.read(source, file))
        return 0;
    // A failed member adds an error and the loop goes on, so the answer can be 255 with other
    // members already in the destination. Running the same archive again writes those over the
    // same names.
    try {
        cUnArj arj;
        Queue<qArjList> list;
        if (listed(run, arj, file, fs::nameOf(source), list))
            for (const qArjList& m : list) {
                // An entry of level 1 or -1 is not treated as a member; branchToTu takes the date
                // and time of its output from such an entry.
                if (std::abs(m.LEVEL) == 1)
                    continue;
                const std::string name = m.SZFN.str();
                const std::string first = firstPart(name);
                const std::string two = first.substr(0, 2);
                // For example "DT_9999_0001.xml" has the first part "DT" and is decrypted before
                // its signature check, while RESDT and the FS, NS and ES names are checked as
                // unpacked.
                const bool decrypt = first != "RESDT" && two == "DT";
                const bool taken =
                    first == "RESDT" || decrypt || two == "FS" || two == "NS" || two == "ES";
                std::string block;
                if (!run.member(arj, file, m, taken, block))
                    continue;
                run.note("Файл разархивирован: " + name);
                if (decrypt) {
                    run.note("Путь к ключам расшифровки: " + branchKeys);
                    std::string text;
                    // Decrypts block in place with the branch's keys. This has to come before
                    // verified, because the signature is looked for in the decrypted data.
                    if (run.keys.mDecryptn_Path(block, branchKeys, text) != 0) {
                        run.error(text.empty() ? "Файл не расшифрован: " + name : text);
                        continue;
                    }
                    run.note(text);
                }
                run.note("Путь к ключам подписи: " + verifyKeys);
                // The write depends on the check, and since verified has cut the signatures off
                // block, the branch receives the bare data.
                if (verified(run, block, verifyKeys, name))
                    run.write(destination, name, block, m.DDATE, m.TTIME);
            }
    } catch (const std::bad_alloc&) {
        run.error("Недостаточно памяти для файла " + fs::nameOf(source));
    }
    return run.errors == 0 ? 1 : 255;
}

// Here time stands before date, while Run::write takes date first. Both are int32_t, so the
// compiler would not notice a swap.
int cExdFtsCarrier::tuToBranchFile(const std::string& source, int32_t time, int32_t date,
                                   Queue<tqLog>& log, const std::string& destination,
                                   const std::string& verifyKeys) {
    Run run(exd_, log);
    std::string file;
    if (!run.read(source, file))
        return 0;
    const std::string name = fs::nameOf(source);
    run.note("Путь к ключам подписи: " + verifyKeys);
    const bool ok = verified(run, file, verifyKeys, name);
    run.keys.mDeleteVirtualDisk();
    if (ok)
        run.write(destination, name, file, date, time);
    return run.errors == 0 ? 1 : -1;
}

// ---- Towards the TU ------------------------------------------------------------------------

int cExdFtsCarrier::branchToTuResign(const std::string& source, Queue<tqLog>& log,
                                     const std::string& destination, const std::string& trnKey,
                                     const std::string& trnFolder, const std::string& signKey,
                                     const std::string& signFolder, const std::string& branchKeys) {
    return branchToTu(false, source, log, destination,
                      {trnKey, trnFolder, signKey, signFolder, branchKeys});
}

// The order of the keys differs from branchToTuResign: branchKeys comes before the signing pair.
// All are strings, so a mix-up compiles; the TuKeys initialiser puts both variants into one order.
int cExdFtsCarrier::branchToTuResignPs(const std::string& source, Queue<tqLog>& log,
                                       const std::string& destination, const std::string& trnKey,
                                       const std::string& trnFolder, const std::string& branchKeys,
                                       const std::string& signKey, const std::string& signFolder) {
    return branchToTu(true, source, log, destination,
                      {trnKey, trnFolder, signKey, signFolder, branchKeys});
}

int cExdFtsCarrier::branchToTu(bool ps, const std::string& source, Queue<tqLog>& log,
                               const std::string& destination, const TuKeys& k) {
    const std::string name = fs::nameOf(source).substr(0, 63);
    const std::string output = fs::withBackslash(destination, fs::kBackslash) + name;
    (void)fs::createFolders(fs::withBackslash(destination, fs::kBackslash));
    // Tested before Run exists, so a refusal takes no key lock and does not hold it while the
    // message is shown. The log line is therefore added by mAddProcLog directly.
    if (fs::exists(output)) {
        const std::string text = "В папке на отправку в ТУ уже есть файл с таким именем " + output;
        mAddProcLog(log, text, kError);
        message("", text, Icon::Warning);
        return 0;
    }
    Run run(exd_, log);
    std::string file;
    if (!run.read(source, file))
        return 0;
    cExdKeys& keys = run.keys;
    struct Member {
        // block changes from stage to stage: unpacked with the branch's signature, then signed by
        // the head office, then encrypted in the deal-passport case.
        std::string name, block;
        int32_t date = 0, time = 0;
    };
    std::vector<Member> members;
    std::string archive;
    try {
        // The members taken, each unpacked and its branch signature checked before the head
        // office signs anything.
        cUnArj arj;
        Queue<qArjList> list;
        int32_t date = 0, time = 0;
        if (listed(run, arj, file, name, list))
            for (const qArjList& m : list) {
                const std::string member = m.SZFN.str();
                if (std::abs(m.LEVEL) == 1) {
                    // Kept for the new archive, which gets this date and time at the end instead
                    // of the moment of writing.
                    date = m.DDATE;
                    time = m.TTIME;
                    continue;
                }
                const std::string first = firstPart(member);
                const std::string two = first.substr(0, 2);
                // The two flows take different members: with ps a "PSEI_..." member is taken and
                // an "FT..." one is noted and left out, and without ps it is the other way round.
                const bool taken =
                    ps ? two == "PS" : first == "ERESDT" || two == "FT" || two == "ET";
                Member in{member, {}, m.DDATE, m.TTIME};
                if (!run.member(arj, file, m, taken, in.block))
                    continue;
                run.note(member + " - файл разархивирован. ");
                run.note("Путь к ключам подписи филиала: " + k.branchKeys);
                // verified cuts the signatures off what it is given. Checking a copy keeps the
                // branch's signature in in.block, and the head office's signature is added to
                // that.
                std::string copy = in.block;
                if (verified(run, copy, k.branchKeys, member))
                    members.push_back(std::move(in));
            }
        // The checks used the branch's key folder and the signing uses another, so the key disk is
        // removed before the next set is loaded. The same is done before each change of keys
        // below.
        keys.mDeleteVirtualDisk();
        std::string alias, keyId;
        if (run.errors == 0) {
            keyId = k.signKey;
            // Success is 1 here but 0 for mSignMem, so the two tests must not be written alike.
            // The members are signed with keyId as it stands after this call.
            if (keys.mInitKey_SignDefDisk(k.signFolder, alias, keyId) != 1)
                run.error("Ошибка mSetSign " + k.signFolder + " " + k.signKey);
            else
                run.note("Подпись под сообщениями " + keyId + " " + alias +
                         ". Путь: " + k.signFolder);
        }
        for (Member& m : members) {
            if (run.errors != 0)
                break;
            if (const int rc = keys.mSignMem(m.block, keyId); rc != 0)
                run.error("  Ошибка подписи " + std::to_string(rc));
            else
                run.note("  Подписано: " + keyId + " " + alias);
        }
        // Deal-passport files are encrypted for customs with the branch's key set.
        if (ps && run.errors == 0) {
            keys.mDeleteVirtualDisk();
            std::string own, ownName, reg, regName;
            // One folder has to supply both the branch's own key and the customs key. An empty reg
            // is an error even when the call itself answers 0, as there would be nobody to encrypt
            // for.
            if (cExdKeyFolder::mFindOwnAndFTSKey(k.branchKeys, own, ownName, reg, regName) != 0 ||
                reg.empty()) {
                run.error("Ошибка  mFTS_Get_CryptKeyFromPath(\"" + k.branchKeys + "\"");
            } else {
                run.note("Шифрование ключом  " + own + " " + ownName + " для " + reg + " " +
                         regName + ".  Путь: " + k.branchKeys);
                std::string text;
                if (keys.mInitKey_Crypt(k.branchKeys, own, reg, text) != 1)
                    run.error("Ключи шифрования филиала не загружены из папки \"" + k.branchKeys +
                              "\": " + text + " (self.mSetCrypt_Path)");
                // Encryption follows signing, so the signatures end up inside the encrypted data.
                for (Member& m : members) {
                    if (run.errors != 0)
                        break;
                    if (keys.mCryptMem_Short(m.block, 0, reg, own) != 1)
                        run.error(m.name + " не зашифровано ключом  " + own);
                    else
                        run.note(m.name + " зашифровано ключом  " + own + " " + ownName + " для " +
                                 reg + " " + regName);
                }
            }
        }
        if (run.errors == 0) {
            keys.mDeleteVirtualDisk();
            // From here keyId and alias belong to the transport key, so the message signatures
            // must be finished by now.
            keyId = k.trnKey;
            if (keys.mInitKey_SignDefDisk(k.trnFolder, alias, keyId) != 1) {
                run.error("Ошибка mSetSign TRN " + k.trnFolder + " " + k.trnKey);
            } else {
                run.note("Подпись под транспортным файлом " + keyId + " " + alias +
                         ". Путь: " + k.trnFolder);
                run.note("Создаем архив в памяти: " + name);
            }
        }
        if (run.errors == 0) {
            std::vector<ArjMemberIn> in;
            // Each entry points into the member's block, so members must not change until the
            // archive has been built.
            for (const Member& m : members)
                in.push_back({m.name, m.block.data(), int32_t(m.block.size()), m.date, m.time});
            uint32_t length = 0;
            // An archive whose members were all left out arrives here with in empty and fails,
            // whereas tuToBranchArj answers 1 in that case.
            if (in.empty() || arj.mARJ_WriteMembers(name, in, archive, length) != 0 ||
                length == 0) {
                run.error("Ошибка! Архив в памяти: данные нулевые");
            } else {
                // Cut to the length reported by the packer before signing, because the signature
                // is made over the whole string.
                archive.resize(length);
                if (const int rc = keys.mSignMem(archive, keyId); rc != 0)
                    run.error("  Ошибка подписи архива " + std::to_string(rc));
                else
                    run.note(" тр. файл (Архив) подписан: " + keyId + " " + alias);
            }
        }
        keys.mDeleteVirtualDisk();
        if (run.errors == 0) {
            // Reached after the archive signature, so a run that failed in an earlier stage leaves
            // no output to block the next try.
            if (!cExdCustomsMake::writeNew(output, archive)) {
                run.error("Ошибка записи архива в " + output);
            } else {
                (void)fs::setTimes(output, date, time);
                run.note(" Архив записан в " + output);
            }
        }
    } catch (const std::bad_alloc&) {
        run.error("Недостаточно памяти для файла " + name);
    }
    return run.errors == 0 ? 1 : -1;
}

} // namespace tq::modules::customs
