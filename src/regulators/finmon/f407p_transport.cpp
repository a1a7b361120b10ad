// The outgoing 407-P transport archives: a message's files signed, packed by the archiver into
// volumes, each volume encrypted and signed, written as a transport file, journaled and moved.
//
// Each message is committed on its own and in this order: the journal, then every transport
// file of its volumes (written and synced beside its place and renamed, never over a file
// there), then the move of its sources and volumes into the day's archive folder. A file the
// transport can take always has its records; a message that stops leaves nothing in the output
// folder, its records taken back and its sources in place.
#include "regulators/finmon/f407p.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/core/exd_records.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/arj_list.h"
#include "formats/arj/unarj.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/finmon/fsfm_outgoing.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tq {

namespace {

using modules::finmon::fsfmKeep;
using modules::finmon::fsfmSaveNew;

// Goes into run messages and trace lines as a prefix. It is not the "FSFM407P." that begins the
// transport file names.
const std::string P = "407П";
constexpr int32_t kVolumeKb = 5000;
constexpr int32_t kGfType = 10;
// With at most 99 volumes the count takes no more than two digits, so its three-character field in
// the journal's group text keeps a space after it.
constexpr std::size_t kMaxVolumes = 99;
// A message file or attachment larger than this is not read.
constexpr uint64_t kMaxFile = 256u << 20;

// entries and files run in parallel: files[i] holds the bytes of entries[i]. The entries point
// into the caller's input vector, which must stay unchanged for the whole run.
struct Message {
    std::string name, out, transport;
    std::vector<const QF407P*> entries;
    std::vector<tqGroupMember> files; // the bytes read, then signed
};

// path stays the archiver's file on disk, while data is rewritten in memory: read plain, then
// encrypted, signed, and handed over or wrapped for output.
struct Volume {
    std::string path, name, ext, data;
};

// One object serves all messages of a run. chooseSign fills signKey and signText, and finish fills
// own and recipient, so these hold the values of the latest key selection.
struct Transport {
    cEXD& exd;
    Queue<tqRunMsg>& trace;
    int32_t date, formId;
    std::string root; // the day's archive folder
    cExdKeys keys;
    std::string signKey, signText, own, recipient;

    void log(std::string_view text) { exd.mQLog(trace, text); }
    // The signing key of financial monitoring; false (the operator told) when none is found.
    bool chooseSign() {
        // Each key selection here starts by dropping the virtual disk of the previous one, so
        // signing and encryption keys are selected in turn.
        keys.mDeleteVirtualDisk();
        std::string alias;
        if (keys.mSetSign(cExdKeys::eSignFSFM, signKey, alias) != 1) {
            message("Ключ подписи не выбран", "Ключ подписи ФСФМ не выбран", Icon::Error);
            log(P + " Ключ подписи не выбран - сообщение пропущено");
            return false;
        }
        // Besides the log, journal writes this text into the sent records as the signer, so it
        // must still describe the key in use when write runs.
        signText = signKey + " " + alias;
        log(" Ключ для подписи  " + signText);
        return true;
    }
    // Signs every block in place: false (logged and shown) at the first failure.
    bool sign(std::vector<std::string*>& blocks, const std::vector<std::string>& names) {
        // blocks and names must have equal length and order. After a failure the earlier blocks
        // are already signed, so the caller has to give up the whole set rather than try again on
        // it.
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const std::size_t before = blocks[i]->size();
            if (int rc = keys.mSignMem(*blocks[i], signKey)) {
                log(" Ошибка подписи " + std::to_string(rc));
                exdWBotho(exd).mShowErrorStr(rc, " mSignMemEx", signKey);
                return false;
            }
            log(" " + names[i] + ". Подписано: " + signText + signedSizesText(before, blocks[i]->size()));
        }
        return true;
    }
    // Takes characters 25-26 and 28-30 of the volume name and adds the extension without a dot.
    // With 24 letters followed by "12_345" and the extension "arj" the result is
    // "FSFM407P.12345arj". A volume name shorter than 24 characters would make substr throw.
    std::string transportName(std::string_view volume, std::string_view ext) const {
        std::string t = "FSFM407P." + std::string(volume.substr(24, 2)) +
                        std::string(volume.substr(27, 3)) + std::string(ext);
        // The whole name is lowered, extension included: "FSFM407P.12345ARJ" becomes
        // "fsfm407p.12345arj". The cast to unsigned char is needed because tolower is undefined
        // for negative values.
        if (exd.FLOWREGISTERTRNFILE)
            for (char& c : t)
                c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    }
    // 0 committed or left out, -1 or -2 the run stops.
    int finish(Message& m);
    int write(Message& m, std::vector<Volume>& volumes);
    bool journal(const Message& m, const std::vector<Volume>& volumes, ExdSentBatch& batch);
    void moveSources(const Message& m, const std::vector<Volume>& volumes);
};

// Works on memory and on the archiver's volumes until write is called, so any return before that
// leaves the journal and the output folder untouched. The two signing passes differ: the first
// covers each source file, the second each encrypted volume.
int Transport::finish(Message& m) {
    if (m.files.empty()) {
        message("Сообщение 407-П не создано",
                "В сообщении нет файлов для отправки.||Подробности: records(qToARJ) = 0");
        return 0;
    }
    exd.mWStatus_Step("2. Подписание вложений");
    // Without a key the message is left out with 0, which lets the run go on to the next message;
    // a failed signature returns -1 and ends the run.
    if (!chooseSign())
        return 0;
    std::vector<std::string*> blocks;
    std::vector<std::string> names;
    for (tqGroupMember& f : m.files) {
        // These pointers go into m.files, so that vector must not grow or be reordered until sign
        // returns.
        blocks.push_back(&f.data);
        // The block was pushed just above, so size() - 1 is the index of the current file, and the
        // matching entry gives its full path for the log.
        names.push_back(m.entries[blocks.size() - 1]->FULLFN);
    }
    if (!sign(blocks, names))
        return -1;

    exd.mWStatus_Step("3. Архивирование");
    log(" Вызываем архиватор для создания " + m.name);
    std::vector<std::string> paths;
    // The archiver gets the signed bytes from m.files, not the files on disk. A zero code with no
    // volumes also counts as a failure.
    if (int rc = exd.mMakeArjFromList_v3(m.name, kVolumeKb, trace, m.files, paths);
        rc != 0 || paths.empty()) {
        log(P + " Ошибка архиватора " + std::to_string(rc) + " - прерывание");
        message("Архив не отправлен", "Архив " + m.name + " не создан (код " + std::to_string(rc) + ")", Icon::Error);
        return -1;
    }
    if (paths.size() > kMaxVolumes) {
        log(P + " Томов больше " + std::to_string(kMaxVolumes) + " - прерывание");
        return -1;
    }
    // The first volume (".arj") ahead of ".a01" on, whatever order the folder lists them in.
    auto order = [](const std::string& path) {
        // Gives the sort key: the extension in lower case, or an empty string for "arj", which
        // sorts before anything else. For x.a02, x.ARJ and x.a01 the keys are "a02", "" and "a01",
        // so the order becomes x.ARJ, x.a01, x.a02. The journal records the extensions in this
        // order.
        std::string ext = path.substr(path.rfind('.') + 1);
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return ext == "arj" ? std::string() : ext;
    };
    std::sort(paths.begin(), paths.end(),
              [&](const std::string& x, const std::string& y) { return order(x) < order(y); });
    std::vector<Volume> volumes;
    for (const std::string& path : paths) {
        log(" Том архива " + path);
        Volume v;
        v.path = path;
        v.name = fs::nameOf(path);
        const std::size_t dot = v.name.rfind('.');
        // The extension keeps the letter case found on disk; it goes into the transport name and
        // into the journal's group text.
        v.ext = dot == std::string::npos ? std::string() : v.name.substr(dot + 1);
        fs::Info info;
        // The size is checked before the read, so an oversized volume is refused without loading
        // it.
        if (!fs::stat(path, info).ok() || info.size > kMaxFile || !fs::readAll(path, v.data).ok()) {
            message("Архив не отправлен", "Архив не загружен! " + path, Icon::Error);
            return -2;
        }
        log(" Архив на выходе  " + v.name + " Size:" + std::to_string(v.data.size()) +
            " Date:" + dateText(info.date, "@d06.") + " Time:" + dateText(info.time, "@t04"));
        volumes.push_back(std::move(v));
    }

    exd.mWStatus_Step("4. Шифрование");
    log(" Поиск ключа Шифрования");
    // The signing key's disk is dropped before the encryption keys are looked up; this is why the
    // signing key has to be chosen again below.
    keys.mDeleteVirtualDisk();
    std::string error;
    if (keys.mSetCrypt_Short(cExdKeys::eSignFSFM, own, recipient, error) != 1) {
        const std::string text = "ошибка mGetCrypt|" + own + "|" + recipient + "|" + error;
        log(text);
        message("Ключ шифрования не выбран",
                "Ключи шифрования для ФСФМ не загружены: сообщения 407-П не зашифрованы и не "
                "отправлены.||Подробности: " +
                    text,
                Icon::Error);
        return -1;
    }
    // atoi gives 0 for an empty or non-numeric setting, so 0 is the value passed on when nothing
    // usable is set.
    const int asFile = std::atoi(std::string(trim(exd.SZKFMCODEASFILE.view())).c_str());
    const bool forSender = exd.FFSFMCODEANDFORSENDER != 0;
    for (Volume& v : volumes) {
        const std::size_t before = v.data.size();
        // Encrypts v.data in place, so the signature made afterwards covers the encrypted bytes.
        // The volume on disk is not changed.
        if (keys.mCryptMem(v.data, asFile, forSender, recipient, own) != 1) {
            log("mCryptMem не зашифровано - прерывание");
            return -1;
        }
        log(" " + v.name + ". Зашифрован " + own + " для " + recipient +
            (forSender ? "," + own : std::string()) + signedSizesText(before, v.data.size()));
    }

    exd.mWStatus_Step("4. Подписание");
    if (!chooseSign())
        return 0;
    // The old pointers lead to the source files; they are replaced by the volumes, or the sources
    // would be signed a second time.
    blocks.clear();
    names.clear();
    for (Volume& v : volumes) {
        blocks.push_back(&v.data);
        names.push_back(v.name);
    }
    if (!sign(blocks, names))
        return -1;
    keys.mDeleteVirtualDisk();
    // The sources are moved only after every transport file is out, so a failed write leaves them
    // where the next run can find them.
    if (int rc = write(m, volumes))
        return rc;
    moveSources(m, volumes);
    return 0;
}

// Builds all output files in memory first, then checks the names, then journals, then saves. A
// wrapping error or a name clash therefore ends the message before there is anything to undo.
int Transport::write(Message& m, std::vector<Volume>& volumes) {
    exd.mWStatus_Step("5. Выгрузка");
    // With type "2" the encrypted volumes go out under their own names; with any other value each
    // is packed once more into an archive with the transport name.
    const bool bare = trim(exd.SZTRANSPORTTYPE.view()) == "2";
    log(bare ? " Выгрузка для PSD" : " Повторное архивирование");
    // Every file of the message goes out or none: a name already waiting stops it first.
    std::vector<std::pair<std::string, std::string>> outs; // name, bytes
    cUnArj arj;
    for (Volume& v : volumes) {
        if (bare) {
            // The move empties v.data. The journal and the final move use just the volume's name,
            // extension and path, so they don't miss it.
            outs.emplace_back(v.name, std::move(v.data));
            continue;
        }
        const std::string t = transportName(v.name, v.ext);
        log("Тр. файл " + t + " архив " + v.name);
        log("Создаем выходной транспортный архив в памяти с именем: " + t);
        std::string wrapped;
        uint32_t length = 0;
        // A zero length is an error even when the code is 0, or an empty transport file would be
        // sent.
        if (arj.mARJ_BuffInMem(t, wrapped, int32_t(v.data.size()), v.data.data(), v.name, length) !=
                0 ||
            length == 0) {
            log("Ошибка! Транспортный архив в памяти: данные нулевые");
            message("Архив не отправлен", "Ошибка! Транспортный архив в памяти: данные нулевые", Icon::Error);
            return -1;
        }
        // Cuts the buffer to the reported length, so no bytes past the archive's end reach the
        // file.
        wrapped.resize(length);
        // The listing serves the log alone; its result is ignored and does not stop the message.
        Queue<qArjList> list;
        (void)arj.mARJ_ListBuff(wrapped.data(), length, list);
        for (const qArjList& e : list)
            log(e.LEVEL == 1 ? " Архив в памяти : " + e.SZFN.str() : " ---> " + e.SZFN.str());
        log(" Создан Транспортный архив в памяти: " + t + " размер: " + std::to_string(length));
        v.data.clear();
        outs.emplace_back(t, std::move(wrapped));
    }
    // The check made when the message was opened covers one name, the transport name with "arj".
    // This one also covers later volumes, such as "a01", and the plain volume names of type "2".
    for (const auto& [name, data] : outs)
        if (fs::exists(m.out + "\\" + name)) {
            const std::string target = m.out + "\\" + name;
            log(P + " Выходной файл на отправку уже есть!  " + target);
            message("Внимание", "В выходной папке уже есть тр. файл с таким именем|" + target +
                                    "||Отправьте его и попробуйте еще раз.|/Создание архива "
                                    "прервано.");
            return -2;
        }
    // Remembers the records added for this message so that undo can take them back if journaling
    // or a later save fails.
    ExdSentBatch batch(exd.journal());
    if (!journal(m, volumes, batch)) {
        batch.undo();
        const std::string text =
            "Записи об отправке не добавлены в журнал: файлы на отправку не выложены " + m.out;
        log(P + " " + text);
        message("Архив не отправлен", text, Icon::Error);
        return -2;
    }
    // Holds just the files this call has put out, so taking them back can't remove a file that was
    // already waiting in the folder.
    std::vector<std::string> written;
    for (const auto& [name, data] : outs) {
        // The copy goes into the message's archive folder, next to where the sources will be
        // moved. Failing to keep it is logged but does not stop the sending.
        const std::string copy = root + m.name + "\\" + name;
        log((fsfmKeep(copy, data) ? " Файл на отправку сохранен в "
                                  : " Ошибка сохранения файла на отправку в ") +
            copy);
        const std::string target = m.out + "\\" + name;
        // A file that appeared under this name after the check above is not overwritten; the save
        // fails and the whole message is taken back.
        if (!fsfmSaveNew(target, data)) {
            log(" Ошибка сохранения файла на отправку для транспорта " + target);
            message("Архив не отправлен", "Ошибка сохранения файла на отправку для транспорта|" + target,
                    Icon::Error);
            // The volumes already out are taken back: a message goes out whole or not at all.
            for (const std::string& w : written)
                (void)fs::removeFile(w);
            batch.undo();
            return -2;
        }
        written.push_back(target);
        log(" Файл на отправку для транспорта сохранен в " + target);
    }
    return 0;
}

// Adds one group-file record and then one sent record per entry, tied to it by gf. It returns
// false at the first record that gets no positive number and leaves the undo to the caller.
bool Transport::journal(const Message& m, const std::vector<Volume>& volumes,
                        ExdSentBatch& batch) {
    // The group of the transport archive, three characters a field: the type "01", the number
    // of volumes, then the extension of each volume in order.
    auto three = [](std::string v) {
        // resize both pads and cuts: "01" becomes "01 ", "2" becomes "2  ", and a longer extension
        // would lose its tail.
        v.resize(3, ' ');
        return v;
    };
    // Two volumes, arj and a01, give "01 " + "2  " + "arj" + "a01", that is "01 2  arja01".
    // Readers of this text must go by position, as there is no separator.
    std::string group = three("01") + three(std::to_string(volumes.size()));
    for (const Volume& v : volumes)
        group += three(v.ext);
    group = trimmedRight(group);
    ExdJournal& j = exd.journal();
    const int32_t gf = batch.groupFile(m.name, date, kGfType, group);
    if (gf <= 0)
        return false;
    for (const QF407P* e : m.entries) {
        int32_t sent = 0;
        // The search result decides what identifies the sent record. Nonzero keeps the entry's own
        // check sum and DTMF; zero puts the file size in place of the check sum and the file's
        // date followed by its time in place of DTMF.
        if (j.mFind_EXDSent(e->OKUD, e->LCTRLSUM, e->DTMF, e->DTMO, e->RNKO) != 0) {
            sent = batch.sent(formId, e->LCTRLSUM, gf, signText, e->DTMF, e->DTMO, e->RNKO,
                              e->OKUD);
        } else {
            const std::string dtmf =
                dateText(e->LFILEDATE, "@d12", true) + dateText(e->LFILETIME, "@t05", true);
            sent = batch.sent(formId, e->LFILESIZE, gf, signText, dtmf, e->DTMO, e->RNKO, e->OKUD);
        }
        if (sent <= 0)
            return false;
        // Needs the number of the sent record just added, so it can't be done earlier.
        if (e->LEVEL == 2)
            exd.mSaveKVT_407P_DI(sent, e->DI, e->STR);
    }
    return true;
}

// Gathers all moves into one list and runs it once. Signing and encryption worked on memory, so
// what is archived here are the source files as they were and the volumes as the archiver wrote
// them.
void Transport::moveSources(const Message& m, const std::vector<Volume>& volumes) {
    exd.mWStatus_Step("Перенос исходных файлов");
    Queue<tqFileOrder> moves;
    auto move = [&](const std::string& from, const std::string& name) {
        tqFileOrder o;
        o.SZFN1 = from;
        o.SZFN2 = root + m.name + "\\" + name;
        o.LACTION = 2;
        moves.add(o);
    };
    // The file is archived under STR, the same name it has inside the archive, which may differ
    // from the name in FULLFN.
    for (const QF407P* e : m.entries)
        move(e->FULLFN, e->STR);
    for (const Volume& v : volumes)
        move(v.path, v.name);
    exd.mRunFile2Arh(moves, trace);
}

// A message folder's name carries the transport name at characters 25-26 and 28-30.
bool goodFolderName(std::string_view name) {
    // 30 is the end of the last piece transportName takes, three characters from offset 27. The
    // plain-name test matters because the name is also joined into the archive folder's path.
    return fs::isPlainName(name) && name.size() >= 30;
}

} // namespace

// The result ends with a backslash, and callers append the message name directly.
std::string cEXD_407P::mF407P_GetArhPath(int32_t date) {
    std::string root(trim(PCEXD->SZSAVEPATHFSFM_407P_TO.view()));
    // No archive root set: no dated folder either.
    if (root.empty())
        return {};
    if (root.back() != '\\' && root.back() != '/')
        root += '\\';
    // The date text is eight digits, year first. For 5 March 2024 it is "20240305", which gives
    // root\2024\03\05\.
    const std::string ymd = dateText(date, "@d12", true);
    return root + ymd.substr(0, 4) + "\\" + ymd.substr(4, 2) + "\\" + ymd.substr(6, 2) + "\\";
}

// The input is a flat list: a LEVEL 1 entry opens a message with its folder name in STR and output
// folder in DESC, and the entries after it are its files. A message is finished when the next
// LEVEL 1 entry arrives, the last one after the loop.
int cEXD_407P::mF407P_MakeTransport(Queue<tqRunMsg>& trace, const std::vector<QF407P>& input,
                                    int32_t date, int32_t formId) {
    cEXD& exd = *PCEXD;
    // Aggregate initialization goes by position, so these values must follow the order of
    // Transport's fields; the four empty ones are signKey, signText, own and recipient.
    Transport run{exd, trace, date, formId, mF407P_GetArhPath(date), cExdKeys(exd), {}, {}, {}, {}};
    exd.mQLog(trace, "-------- Запуск " + P + " записей на входе: " + std::to_string(input.size()));
    exd.mQLog(trace, P + " Корень папки архива: " + run.root);
    exd.mWStatus_Open();
    // Closes the status window on every way out, including the early return inside the loop.
    struct Close {
        cEXD& e;
        ~Close() { e.mWStatus_Close(); }
    } close{exd};
    exd.mWStatus_Step("1. Обработка");
    // Held until the function returns, so the key use spans all messages of the run. It is
    // declared after the window guard and is therefore released before the window closes.
    auto lock = cExdKeys::keyUse();
    Message m;
    bool open = false;
    int rc = 0;
    for (std::size_t i = 0; i < input.size() && rc == 0; ++i) {
        const QF407P& e = input[i];
        exd.mWStatus_SetPropLong(exd.EPROGRESS2, cEXD::StatusProp::Progress, int32_t(i + 1));
        if (e.LEVEL == 1) {
            if (open) {
                exd.mQLog(trace, P + " " + m.name);
                if ((rc = run.finish(m)) != 0)
                    break;
            }
            // Starts from an empty message, so files and entries of the previous one can't get
            // into this archive.
            m = Message{};
            open = true;
            // Must come before transportName, whose substr calls rely on the length tested here.
            if (!goodFolderName(e.STR)) {
                exd.mQLog(trace, P + " Недопустимое имя папки сообщения " + e.STR);
                message("Архив не отправлен", "Недопустимое имя папки сообщения|" + e.STR, Icon::Error);
                rc = -2;
                break;
            }
            m.name = e.STR;
            m.out = std::string(trim(e.DESC));
            // Trailing separators are removed because a backslash is added at each join: "D:\out\"
            // becomes "D:\out".
            while (!m.out.empty() && (m.out.back() == '\\' || m.out.back() == '/'))
                m.out.pop_back();
            m.transport = run.transportName(m.name, "arj");
            const std::string target = m.out + "\\" + m.transport;
            exd.mQLog(trace, P + " архив " + m.name);
            exd.mQLog(trace, P + " проверка на перезапись  " + target);
            // Looks for the first volume's transport name before any file is read, so a clash is
            // found without signing or packing. Messages finished earlier in the run stay sent.
            if (fs::exists(target)) {
                exd.mQLog(trace, P + " Выходной файл на отправку уже есть!  " + target);
                message("Внимание", "В выходной папке уже есть тр. файл с таким именем|" + target +
                                        "||Отправьте его и попробуйте еще раз.|/Создание "
                                        "архива прервано.");
                return 0;
            }
            exd.mQLog(trace, P + " OK!");
            exd.mWStatus_SetProp(exd.ESTATUS2, cEXD::StatusProp::Text, m.name);
            exd.mQLog(trace, P + "  " + m.name + "  " + m.out);
            continue;
        }
        // File entries ahead of the first LEVEL 1 entry belong to no message and are passed over.
        if (!open)
            continue;
        exd.mQLog(trace, P + " Файл  " + e.FULLFN);
        tqGroupMember f;
        // The name, date and time inside the archive come from the entry, not from the file on
        // disk.
        f.name = e.STR;
        f.date = e.LFILEDATE;
        f.time = e.LFILETIME;
        fs::Info info;
        // One unreadable or oversized file, or a name with a path in it, stops the run before the
        // message is signed, so no message goes out with a file missing.
        if (!fs::isPlainName(e.STR) || !fs::stat(e.FULLFN, info).ok() || info.size > kMaxFile ||
            !fs::readAll(e.FULLFN, f.data).ok()) {
            message("Архив не отправлен", "Файл не загружен " + e.FULLFN, Icon::Error);
            rc = -2;
            break;
        }
        // Both vectors grow together, after all checks have passed; finish and its signing log
        // depend on equal indexes.
        m.entries.push_back(&e);
        m.files.push_back(std::move(f));
    }
    // No further LEVEL 1 entry follows the last message, so it is finished here, and only if
    // nothing has stopped the run.
    if (rc == 0 && open) {
        exd.mQLog(trace, P + " " + m.name);
        rc = run.finish(m);
    }
    run.keys.mDeleteVirtualDisk();
    return rc;
}

} // namespace tq
