/*
 * Turns a listing of archive rows, each followed by its file rows, into signed archives on disk
 * with sent records in the journal. mRunMake drives the work: it refuses when an output file
 * already exists, signs the contents, encrypts the chosen ones, then packs, signs, journals and
 * writes each archive and moves its files. Signing and encrypting change the contents held in the
 * rows, not the source files. The rows also carry the member names, which signFiles sets,
 * encryptFiles may alter and the packing reads, so that order is fixed.
 */
#include "regulators/customs/common/outgoing_make.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_arj_writer.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/exd_sent_batch.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/ui_port.h"

#include <cstdlib>

namespace tq::modules::customs {

namespace {

// The sign of the level makes no difference here: 1 and -1 both start a group that runs to the
// next such row or the end of the list.
bool isArchiveRow(const tqCustomsSend& r) {
    return r.LLEVEL == 1 || r.LLEVEL == -1;
}

// A row whose content was not loaded is no data row, so it is neither counted, signed, packed,
// journaled nor moved.
bool isDataRow(const tqCustomsSend& r) {
    return (r.LLEVEL == 2 || r.LLEVEL == -2) && r.loaded;
}

// The path the bare archive of a row goes to: beside its transport path, under its own name.
std::string bareOutput(const tqCustomsSend& a) {
    // With SZFULLFN "C:\OUT\T1.ARJ" and SZSTR "A5" the result is "C:\OUT\A5.ARJ".
    return fs::withBackslash(fs::folderOf(a.SZFULLFN.view())) + a.SZSTR.str() + ".ARJ";
}

// The archive row a file row belongs to: the nearest archive row above it.
const tqCustomsSend& archiveOf(const Queue<tqCustomsSend>& list, const tqCustomsSend& file) {
    // The search stops at the file by comparing addresses, so `file` must be an element of this
    // very list and not a copy. With no archive row above it, the file row itself is returned.
    const tqCustomsSend* found = &file;
    for (const tqCustomsSend& r : list) {
        if (&r == &file)
            break;
        if (isArchiveRow(r))
            found = &r;
    }
    return *found;
}

} // namespace

std::vector<std::string> customsSendListing(const Queue<tqCustomsSend>& rows) {
    std::vector<std::string> out;
    for (const tqCustomsSend& r : rows)
        out.push_back((r.LLEVEL == 1 ? "" : "  ") + r.SZSTR.str() + "\t" + r.SZDESC.str() + "\t" +
                      r.SZOKUD.str());
    return out;
}

CustomsMakeKind fts390MakeKind(cEXD& exd) {
    CustomsMakeKind k;
    k.prefix = "fts390";
    k.signCaption = "390p";
    k.signKind = 6;
    k.groupKind = 18;
    k.bareArchive = exd.SZTRANSPORTTYPE.view() == "2";
    const std::string viaFiles = exd.SZFTSCODEASFILE.str();
    // Only the first character counts and it is taken as a digit: "1" gives 1, an empty setting
    // gives 0.
    k.viaFiles = viaFiles.empty() ? 0 : viaFiles[0] - '0';
    k.forSender = exd.FFTSCODEANDFORSENDER;
    return k;
}

void cExdCustomsMake::log(std::string_view text) {
    exd_.mQLog(runLog_, kind_.prefix + std::string(text));
}

// A file handed over appears whole under its name or not at all (a temporary name renamed
// onto it) and never replaces what is there: an archive of an earlier run not yet sent.
bool cExdCustomsMake::writeNew(const std::string& path, std::string_view data) {
    const std::string folder = fs::folderOf(path);
    if (!folder.empty() && !fs::createFolders(folder))
        return false;
    return fs::writeNew(path, data).ok();
}

// Checks every archive row before anything is signed, so that one occupied name stops the whole
// make while no file has been written. The path tested is the one handOver will write last: the
// bare archive's or the transport file's, depending on the kind.
bool cExdCustomsMake::refusedByOutput(const Queue<tqCustomsSend>& list) {
    for (const tqCustomsSend& a : list) {
        if (!isArchiveRow(a))
            continue;
        if (kind_.bareArchive) {
            const std::string out = bareOutput(a);
            (void)fs::createFolders(fs::folderOf(out));
            if (fs::exists(out)) {
                message("Прерывание", "В выходной папке уже есть такой файл|" + out +
                                          "||Отправьте его и повторите вновь ",
                        Icon::Error);
                return true;
            }
        } else if (fs::exists(a.SZFULLFN.view())) {
            message("Прерывание",
                    "В выходной папке уже есть файл " + a.SZFULLFN.str() +
                        "|Отправьте его и попробуйте вновь.",
                    Icon::Error);
            log("выполнение mRunMake " + kind_.refusedName +
                " прервано: выходной файл уже существует: " + a.SZFULLFN.str());
            return true;
        }
    }
    return false;
}

// One key is chosen for the whole list and handed back as text for the journal. The first failure
// ends the make with the provider's own code; rows signed before it are changed only in memory.
// Each way out removes the virtual disk, since the key is not needed past this point.
int cExdCustomsMake::signFiles(Queue<tqCustomsSend>& list, std::string& keyText) {
    ExdCrypto& crypto = *exd_.PCCRYPTO;
    std::string key, alias;
    if (!kind_.signKeySearch.empty())
        log(kind_.signKeySearch);
    if (exd_.PCENGINE->mSetSign(kind_.signKind, key, alias) != 1) {
        crypto.mDeleteVirtualDisk();
        exd_.mQLogC(runLog_, kind_.prefix + "ошибка mSetSign");
        message("Ключ подписи не выбран",
                "Файлы не подписаны и не отправлены: ключ подписи не выбран.||Подробности: " +
                    kind_.signCaption + "|" +
                    (kind_.signKeyText.empty() ? kind_.prefix + "ошибка mSetSign"
                                               : kind_.signKeyText),
                Icon::Error);
        return -1;
    }
    keyText = key + " " + alias;
    log(kind_.signKeyChosen.empty() ? std::string(". Выбран ключ подписи")
                                    : kind_.signKeyChosen + keyText);
    for (tqCustomsSend& r : list) {
        if (!isDataRow(r))
            continue;
        // The member names start as the plain file names. They are set here for every data row,
        // because the packing uses SZFN_VRB even for files that are not encrypted.
        r.SZFN_VRB = r.SZSTR.view();
        r.SZFN_FULL_VRB = r.SZFULLFN.view();
        const std::size_t before = r.content.size();
        // The signature is applied to r.content in place, so encryption and packing later work on
        // the signed bytes. The size is taken beforehand for the log, while LCTRLSUM keeps the
        // value the row came with.
        if (const int rc = crypto.mSignMemEx(r.content, key); rc != 0) {
            crypto.mDeleteVirtualDisk();
            if (kind_.providerSignError) {
                log(" Ошибка подписи " + std::to_string(rc));
                message("Ошибка подписи файла",
                        "Файл " + r.SZSTR.str() + " не подписан ключом " + key +
                            ".||Подробности: " + key + "|ErrorCode = " + std::to_string(rc) +
                            "|" + crypto.mErrorText(rc) + "|" + kind_.prefix + " mSignMemEx",
                        Icon::Error);
            } else {
                message("Ошибка подписи файла",
                        "Файл " + r.SZSTR.str() + " не подписан ключом " + key +
                            ".||Подробности: " + kind_.prefix + ".SignMemEx|" + key + ": " +
                            crypto.mErrorText(rc),
                        Icon::Error);
            }
            return rc;
        }
        log(r.SZSTR.str() + ". Подписано: " + keyText + signedSizesText(before, r.content.size()));
        if (kind_.onFile)
            kind_.onFile(archiveOf(list, r), r, 1);
    }
    crypto.mDeleteVirtualDisk();
    return 0;
}

// Works on contents that signFiles has already signed, so the signature ends up inside the
// encrypted data. It needs kind_.encrypt to be set, which mRunMake sees to. Any failure returns -1
// and stops the make before an archive is packed or written.
int cExdCustomsMake::encryptFiles(Queue<tqCustomsSend>& list) {
    ExdCrypto& crypto = *exd_.PCCRYPTO;
    log(kind_.cryptKeySearch.empty() ? std::string("Извлекаем ключ шифрования для ЭД")
                                     : kind_.cryptKeySearch);
    std::string own, recipient, error;
    if (exd_.PCENGINE->mSetCrypt_Short(kind_.signKind, own, recipient, error) != 1) {
        crypto.mDeleteVirtualDisk();
        const std::string what =
            kind_.cryptKeyText.empty() ? kind_.prefix + "ошибка mSetCrypt" : kind_.cryptKeyText;
        exd_.mQLogC(runLog_, what);
        message("Ключи шифрования не выбраны",
                "Файлы не зашифрованы и не отправлены: ключи шифрования не выбраны.||Подробности: " +
                    what + (own.empty() && recipient.empty() ? "" : "|" + own + "|" + recipient),
                Icon::Error);
        return -1;
    }
    log("Ключ шифрования: отправитель: " + own + ", получатель: " + recipient);
    for (tqCustomsSend& r : list) {
        if (!isDataRow(r) || !kind_.encrypt(r))
            continue;
        if (kind_.vrbNames) {
            // mSetExt_vrb changes a std::string, so the row's names are copied out, changed and
            // stored back. Only the name inside the archive and its full form change; SZSTR and
            // SZFULLFN still point to the source file that moveFiles has to find.
            std::string member = r.SZFN_VRB.str(), full = r.SZFN_FULL_VRB.str();
            cExdKeys::mSetExt_vrb(member);
            cExdKeys::mSetExt_vrb(full);
            r.SZFN_VRB = member;
            r.SZFN_FULL_VRB = full;
        }
        const std::size_t before = r.content.size();
        if (crypto.mCryptMem(r.content, kind_.viaFiles, error, recipient, own, kind_.forSender) !=
            1) {
            crypto.mDeleteVirtualDisk();
            log("mCryptMem не зашифровано - прерывание");
            if (!kind_.cryptFailText.empty())
                message("Архив не отправлен", kind_.cryptFailText, Icon::Error);
            return -1;
        }
        log(r.SZSTR.str() + ". Зашифрован " + own + recipient +
            (kind_.forSender ? "," + own : std::string()) + signedSizesText(before, r.content.size()));
        if (kind_.onFile)
            kind_.onFile(archiveOf(list, r), r, 2);
    }
    crypto.mDeleteVirtualDisk();
    return 0;
}

// Packs and signs one archive, saves it to the archive folder, wraps it for transport unless the
// kind sends it bare, and places the output file last. It returns 0 when the archive was handed
// over, 1 when this one is left but the next may go on, 2 when an empty archive quietly ends the
// make, and -1 when the make must stop.
int cExdCustomsMake::handOver(const tqCustomsSend& a, const std::vector<tqGroupMember>& members,
                              const std::function<bool(ExdSentBatch&)>& journalOf) {
    ExdCrypto& crypto = *exd_.PCCRYPTO;
    ExdArjWriter* arj = exd_.mArjWriter();
    const std::string arjName = a.SZSTR.str() + ".ARJ";
    auto listMembers = [&](const std::string& block, const std::string& header) {
        std::vector<std::pair<int, std::string>> entries;
        // A list that cannot be read only costs these log lines; the archive itself goes on.
        if (arj->mList(block, entries) != 0)
            return;
        for (const auto& [level, name] : entries)
            log((level == 2 ? " ---> " : header) + name);
    };
    const bool plain = kind_.plainArchiveLog;

    log((plain ? " Создаем архив с именем: " : " Создаем архив в памяти с именем: ") + arjName);
    std::string block;
    // The writer may be null, and the test comes first so that neither mWriteStored nor
    // listMembers below is reached without one. An empty block counts as a failure even when the
    // call returns 0.
    if (!arj || arj->mWriteStored(arjName, members, block) != 0 || block.empty()) {
        if (kind_.quietEmptyArchive) {
            log(" архив пустой : " + arjName);
            return 2;
        }
        log(" Ошибка! Архив в памяти: данные нулевые");
        message("Архив не отправлен", "Ошибка! Архив в памяти: данные нулевые", Icon::Error);
        return -1;
    }
    listMembers(block, plain ? " Архив: " : " Архив в памяти : ");
    log((plain ? "Создан архив с именем: " : "Создан архив в памяти с именем: ") + arjName +
        " размер: " + std::to_string(block.size()));

    crypto.mDeleteVirtualDisk();
    std::string key, alias;
    // The key is chosen again for every archive, because signFiles and encryptFiles have removed
    // the virtual disk. No key leaves just this archive behind (1), whereas a failed signature
    // below stops the make (-1).
    if (exd_.PCENGINE->mSetSign(kind_.signKind, key, alias) != 1) {
        crypto.mDeleteVirtualDisk();
        message("Ключ подписи не выбран",
                "Архив " + arjName + " не подписан и не отправлен: ключ подписи не выбран." +
                    "||Подробности: " + kind_.archiveKeyText,
                Icon::Error);
        return 1;
    }
    const std::string keyText = key + " " + alias;
    log(" Ключ для подписи  " + keyText);
    if (const int rc = crypto.mSignMemEx(block, key); rc != 0) {
        crypto.mDeleteVirtualDisk();
        log(" Ошибка подписи транспортного файла (" + arjName + "): " + std::to_string(rc));
        message("Ошибка подписи архива",
                "Архив " + arjName + " не подписан ключом " + key + ".||Подробности: " +
                    kind_.prefix + ".SignMemEx 2|" + key + ": " + crypto.mErrorText(rc),
                Icon::Error);
        return -1;
    }
    log("Архив в памяти (" + arjName + ") подписан: " + keyText +
        " размер \"после\": " + std::to_string(block.size()));

    // What this archive wrote so far goes again when a later write fails: an archive is
    // handed over whole or not at all.
    std::vector<std::string> written;
    // A path is noted only after its write succeeded. As writeNew never replaces a file, `written`
    // holds nothing but files made by this call, and leave can delete them without touching those
    // of an earlier run.
    auto put = [&](const std::string& path, std::string_view data) {
        if (!writeNew(path, data))
            return false;
        written.push_back(path);
        return true;
    };
    // Common way out of a failed write: logs the line, shows a message when asked, removes what
    // this archive has written and gives 1, so that mRunMake goes on with the next archive.
    auto leave = [&](std::string_view line, const std::string& path, bool show) {
        log(std::string(line) + path);
        if (show)
            message("Архив не отправлен", "Ошибка: файл на отправку не записан " + path, Icon::Error);
        for (const std::string& w : written)
            (void)fs::removeFile(w);
        return 1;
    };
    // The file the transport takes, after the journal; the journal's records go again when it
    // cannot be placed.
    auto handTo = [&](const std::string& out, std::string_view data, std::string_view line) {
        // The records are made before the file appears, so the transport does not find a file that
        // the journal lacks. If either the records or the file fail, the batch is undone and leave
        // also removes the copies in the archive folder.
        ExdSentBatch batch(exd_.journal());
        if (!journalOf(batch)) {
            batch.undo();
            return leave(" Записи об отправке не добавлены в журнал: файл на отправку не выложен ",
                         out, true);
        }
        if (!put(out, data)) {
            batch.undo();
            return leave(line, out, true);
        }
        return 0;
    };

    // SZARHPATH is joined to the name as it is, so it must already end in a backslash; the
    // transport copy and the moves rely on the same.
    const std::string saved = a.SZARHPATH.str() + arjName;
    if (!put(saved, block))
        return leave(" Ошибка сохранения подписанного архива в ", saved, false);
    log(" Подписанный архив сохранен в " + saved);
    if (kind_.onArchive)
        kind_.onArchive(a, block);

    if (kind_.bareArchive) {
        // A bare archive goes out as the signed block itself, without a transport archive around
        // it. SZDESC is then not used as a file name.
        const std::string out = bareOutput(a);
        log(" Выходной файл " + out);
        if (handTo(out, block, " Ошибка сохранения файла на отправку ") != 0)
            return 1;
        log(" Файл на отправку сохранен в " + out);
        return 0;
    }

    // SZDESC of an archive row is the file name of the transport archive. Its single member is the
    // signed archive, stamped with the current local date and time; the outer archive gets no
    // signature of its own.
    const std::string tname = a.SZDESC.str();
    log("Создаем выходной транспортный архив в памяти с именем: " + tname);
    const DateTime now = localNow();
    std::string outer;
    if (arj->mWriteStored(tname, {tqGroupMember{arjName, block, now.date, now.time}}, outer) != 0 ||
        outer.empty()) {
        exd_.mQLogC(runLog_, kind_.prefix + "Ошибка! Транспортный архив в памяти: данные нулевые");
        message("Архив не отправлен", kind_.prefix + "Ошибка! Транспортный архив в памяти: данные нулевые",
                Icon::Error);
        (void)fs::removeFile(saved);
        // At this point the signed archive is the only file that put has written, so removing it
        // leaves nothing behind. Unlike leave this returns -1, which ends the make.
        return -1;
    }
    listMembers(outer, " Архив в памяти : ");
    log(" Создан Транспортный архив в памяти: " + tname +
        " размер: " + std::to_string(outer.size()));
    // The archive folder thus receives two files, the signed archive and the transport archive
    // around it, before the output file is tried. If that last step fails, both are removed again.
    const std::string copy = a.SZARHPATH.str() + tname;
    if (!put(copy, outer))
        return leave(" Ошибка сохранения файла на отправку в ", copy, false);
    log(" Файл на отправку сохранен в " + copy);
    const std::string transport = a.SZFULLFN.str();
    if (handTo(transport, outer, " Ошибка сохранения файла на отправку для транспорта ") != 0)
        return 1;
    log(" Файл на отправку для транспорта сохранен в " + transport);
    return 0;
}

// Runs inside handOver, once the archive is signed and its copies are saved but before the output
// file exists. It adds the group record first, as the sent records need its id. False makes the
// caller undo the whole batch, so a partly journaled archive does not remain.
bool cExdCustomsMake::journal(const Queue<tqCustomsSend>& list, std::size_t archiveRow,
                              int32_t reportDate, int32_t formId, const std::string& keyText,
                              ExdSentBatch& batch) {
    ExdJournal& j = exd_.journal();
    const tqCustomsSend& a = list[archiveRow];
    const int32_t idGF =
        batch.groupFile(a.SZSTR.str() + kind_.groupSuffix, reportDate, kind_.groupKind);
    if (idGF <= 0)
        return false;
    // Rows are numbered from 1, hence the `<=`. The walk starts just below the archive row and
    // ends at the next one.
    for (std::size_t i = archiveRow + 1; i <= list.records() && !isArchiveRow(list[i]); ++i) {
        const tqCustomsSend& r = list[i];
        // A data row with an empty SZOKUD still travels in the archive; it only gets no sent
        // record.
        if (!isDataRow(r) || r.SZOKUD.view().empty())
            continue;
        // A record sent before keeps its texts.
        const bool added = j.mFind_EXDSent(r.SZOKUD.view(), r.LCTRLSUM, r.SZDTMF.view(),
                                           r.SZDTMO.view(), r.SZRNKO.view()) == 0;
        // The search above has to come before this call, since a record added here would be found
        // and `added` would turn out false for a new file.
        const int32_t id = batch.sent(formId, r.LCTRLSUM, idGF, keyText, r.SZDTMF.view(),
                                      r.SZDTMO.view(), r.SZRNKO.view(), r.SZOKUD.view());
        if (id <= 0)
            return false;
        // The kind's own saveText is called for old records as well and learns the difference from
        // `added`; the default saves the text only for a new one. SZBUFF is separate from content,
        // so signing and encrypting do not alter the text saved.
        if (kind_.saveText)
            kind_.saveText(r, id, added);
        else if (added)
            j.mSaveKVTFileInDB_Short(id, 3, r.SZBUFF.view(), r.SZSTR.view());
    }
    return true;
}

// Called only after handOver returned 0, so the files of an archive that was left behind stay in
// their folder and can be listed again. The orders for all files of the archive are collected
// first and run in one call.
void cExdCustomsMake::moveFiles(const Queue<tqCustomsSend>& list, std::size_t archiveRow) {
    const tqCustomsSend& a = list[archiveRow];
    Queue<tqFileOrder> moves;
    for (std::size_t i = archiveRow + 1; i <= list.records() && !isArchiveRow(list[i]); ++i) {
        const tqCustomsSend& r = list[i];
        if (!isDataRow(r))
            continue;
        tqFileOrder m;
        m.SZFN1 = r.SZFULLFN.view();
        // The source file is filed under its own name, even when its member in the archive was
        // given another extension.
        m.SZFN2 = a.SZARHPATH.str() + r.SZSTR.str();
        m.LACTION = kind_.fileAction;
        moves.add(m);
        // The kind may add further orders for the same file; they follow that file's own order in
        // the queue.
        if (kind_.moreOrders)
            kind_.moreOrders(a, r, moves);
    }
    exd_.mRunFile2Arh(moves, runLog_);
}

// Runs the whole make over the listing. It returns 0 when nothing was to be done or every archive
// with files was handed over, the provider's code when signing a file failed, and -1 for a
// refusal, a stop or an archive left behind.
int cExdCustomsMake::mRunMake(Queue<tqCustomsSend>& list, int32_t reportDate, int32_t formId) {
    // A listing of one row cannot hold both an archive row and a file under it.
    if (list.records() <= 1)
        return 0;
    // Without a rule of the kind's own, rows of LTYPE 4 are encrypted. The rule is set before the
    // count below, which already calls it.
    if (!kind_.encrypt)
        kind_.encrypt = [](const tqCustomsSend& r) { return r.LTYPE == 4; };
    if (!kind_.ownStartLine)
        exd_.mQLog(runLog_, "-------- Запуск " + kind_.prefix);

    // Nothing is signed while an archive of an earlier run still waits in the output folder.
    if (refusedByOutput(list))
        return -1;
    std::size_t marked = 0, toEncrypt = 0;
    for (const tqCustomsSend& r : list)
        if (isDataRow(r)) {
            ++marked;
            // The bool adds 0 or 1. The count decides whether encryptFiles is called at all, so a
            // make with nothing to encrypt does not ask for encryption keys.
            toEncrypt += kind_.encrypt(r);
        }
    if (marked == 0) {
        log(" Нет отмеченных записей - завершение");
        return 0;
    }
    log(" Записей на обработку: " + std::to_string(marked));

    std::string keyText;
    if (const int rc = signFiles(list, keyText); rc != 0)
        return rc;
    if (toEncrypt > 0)
        if (const int rc = encryptFiles(list); rc != 0)
            return rc;

    // Each archive in turn: packed, signed, journaled and written; then its files moved.
    int result = 0;
    bool anyLeft = false;
    // With row levels 1, 2, 2, 1, 2 the archive at row 1 takes rows 2 and 3 and the archive at row
    // 4 takes row 5. A result other than 0 ends the loop; archives handed over before that stay
    // sent.
    for (std::size_t i = 1; i <= list.records() && result == 0; ++i) {
        if (!isArchiveRow(list[i]))
            continue;
        std::vector<tqGroupMember> members;
        for (std::size_t f = i + 1; f <= list.records() && !isArchiveRow(list[f]); ++f)
            if (const tqCustomsSend& r = list[f]; isDataRow(r))
                members.push_back(
                    tqGroupMember{r.SZFN_VRB.str(), r.content, r.LFILEDATE, r.LFILETIME});
        // An archive row without data rows produces no file. Some kinds still want its group
        // record, which is added directly and not through a batch, as there is no write that could
        // fail after it.
        if (members.empty()) {
            if (kind_.groupOfEmptyArchive)
                exd_.journal().mAdd_EXDGF_Short(list[i].SZSTR.str() + kind_.groupSuffix,
                                                reportDate, kind_.groupKind);
            continue;
        }
        // handOver calls this back just before it places the output file, while `i` still names
        // the current archive row.
        const int rc = handOver(list[i], members, [&](ExdSentBatch& batch) {
            return journal(list, i, reportDate, formId, keyText, batch);
        });
        if (rc == 0)
            moveFiles(list, i);
        else if (rc == 1)
            anyLeft = true;
        else if (rc == 2) {
            // The result stays 0 here, so it is anyLeft that makes the make answer -1.
            anyLeft = true; // an empty archive ends the make; the ones before it stay made
            break;
        }
        else
            result = rc;
    }
    // handOver chooses a key for each archive and does not remove the virtual disk when it
    // succeeds, so the last one is removed here. For three archives answering 0, 1 and 0, the
    // first and third are sent, the second stays and the make returns -1.
    exd_.PCCRYPTO->mDeleteVirtualDisk();
    // An archive left behind is no finished run: the window stays open with its log.
    return result != 0 ? result : anyLeft ? -1 : 0;
}

} // namespace tq::modules::customs
