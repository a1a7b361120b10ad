// The receipt search of the exchange main window, the listing of the outgoing folders, and
// the bank's scripts started for accepted receipts.
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "exchange/core/exd_engine.h"
#include "exchange/engine/crypto/exd_crypto_impl.h"
#include "exchange/engine/intake/exd_intake.h"
#include "exchange/engine/intake/intake.h"
#include "exchange/engine/intake/intake_kinds.h"
#include "exchange/engine/intake/receipt_moves.h"
#include "crypto/verba/wbotho.h"
#include "formats/arj/unarj.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/fs_plain_file.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tq {

using namespace intake;

namespace {

// The head of the log line naming the signers of a received item of the form type.
std::string signersHead(const IntakeKinds& kinds, int32_t formType) {
    // A head configured for the kind wins; a kind that is not found, or one whose head is empty,
    // falls through to the built-in text. Form type 10 without a configured head gives "-Подписи
    // (ФОР): ".
    if (const ExdIntakeKind* k = kinds.find(formType); k && !k->signersHead.empty())
        return k->signersHead;
    // The reserve-requirement items of the core's own form.
    return formType == 10 ? "-Подписи (ФОР): " : "Подписи: ";
}

} // namespace

// The object owns arj_ through a raw pointer and deletes it in the destructor.
cExdIntake::cExdIntake(cEXD& exd) : exd_(exd), arj_(new cUnArj) {
    arj_->mInit();
}

cExdIntake::~cExdIntake() {
    delete arj_;
}

// Returns 0 only for a signature that verified and is not made with a bank key. -1 means no crypto
// module, -3 a failed strip, -4 unsigned data, 1 a bank key; other values come from mVerifyMem. On
// the three negative results set here block stays as it was; once verification has run block holds
// the stripped content whatever the outcome, so the caller must look at the result and not just at
// the changed text.
int cExdIntake::checkSign(std::string& block, int kind, std::string& status) {
    exd_.mInit();
    lastSigners.clear();
    if (exd_.FWBOTHOERROR || !exd_.PCCRYPTO) {
        status = "Криптографический модуль не доступен: подпись не проверена";
        return -1;
    }
    // The signatures are taken off a copy, because mVerifyMem below still needs the block with its
    // signatures.
    std::string data = block;
    const int del = exd_.PCCRYPTO->mDelSignMem(data);
    if (del == EXD_NOT_AVAILABLE) {
        status = "Криптографический модуль не доступен: подпись не проверена";
        return -1;
    }
    if (del != 0) {
        status = "Ошибка GetMemSignInfo. Код возврата: " + std::to_string(del) + " " +
                 exd_.PCCRYPTO->mErrorText(del);
        return -3;
    }
    // A strip that succeeds without shortening the data found nothing to take off, so equal size
    // is read as unsigned.
    if (data.size() >= block.size()) {
        status = "Данные не подписаны";
        return -4;
    }
    std::string signer;
    const int rc = exd_.PCCRYPTO->mVerifyMem(block, signer, kind);
    bool bankKey = false;
    // Splits the signer text at "; ": "A1 x; B2 y" gives sep 4, stores "A1 x", goes on at 6 and
    // stores "B2 y". A trailing separator moves at to the end and adds no empty entry.
    for (std::size_t at = 0; at < signer.size();) {
        std::size_t sep = signer.find("; ", at);
        lastSigners.push_back(std::string(trimRight(std::string_view(signer).substr(
            at, sep == std::string::npos ? signer.npos : sep - at))));
        at = sep == std::string::npos ? signer.size() : sep + 2;
        const std::string& s = lastSigners.back();
        // The key identifier is the part before the first space, or the whole entry when it has
        // none. One bank key among several signers is enough to refuse the receipt.
        bankKey = bankKey || exdBankOwnKey(exd_, std::string_view(s).substr(0, s.find(' ')));
    }
    // The kind's folder also holds the bank's own public keys: a receipt the bank could have
    // signed itself is not the regulator's.
    if (rc == 0 && bankKey) {
        status = "Статус: 1 - подпись не принята (подписано ключом банка, а не ключом "
                 "отправителя квитанции). Подписан: " +
                 signer + ".";
        block = std::move(data);
        return 1;
    }
    status = rc == 0 ? "Статус: 0 - подпись верна. Подписан: " + signer + "."
                     : "Статус: " + std::to_string(rc) + " - подпись не принята (" +
                           exd_.PCCRYPTO->mErrorText(rc) + "). Подписан: " + signer + ".";
    block = std::move(data);
    return rc;
}

// Returns a buffer from mHeapAlloc that the caller must free with mHeapFree. Null with size 0
// covers a failed read, an empty file and a failed allocation; only codes 5 and 112 leave a log
// line.
char* cExdIntake::readReceived(const std::string& full, std::size_t& size) {
    size = 0;
    // Only the plain file the sender put there: a link is not followed out of the folder, and
    // a pipe or a device is never waited on.
    std::string data;
    if (Status st = fs::readAllPlain(full, data, kMaxIncomingFile); !st) {
        if (st.code() == 5)
            exd_.mLog(plainOnlyText(full), 2);
        else if (st.code() == 112)
            exd_.mLog("Файл \"" + full + "\" больше " + std::to_string(kMaxIncomingFile) +
                          " байт - не загружен",
                      2);
        return nullptr;
    }
    if (data.empty())
        return nullptr;
    // One byte more than the content, for the terminator; size does not count it.
    char* block = exd_.PCIO->mHeapAlloc(data.size() + 1);
    if (!block)
        return nullptr;
    std::memcpy(block, data.data(), data.size());
    block[data.size()] = '\0';
    size = data.size();
    return block;
}

std::string cExdIntake::plainOnlyText(std::string_view full) {
    return "Файл \"" + std::string(full) +
           "\" не обычный файл (ссылка, канал, устройство или папка) - не загружен";
}

void cExdIntake::prepareSlots() {
    tcWBotho& w = exdWBotho(exd_);
    // On failure the method leaves here and slotsText keeps its earlier value.
    if (w.mInit() != 0)
        return;
    // The session follows the base folder: one opened for another folder is closed first.
    if (const std::string_view base = exd_.SZBASEDIR.view();
        !base.empty() && base != w.SZBASEDIR.view()) {
        w.mSignDoneOnce();
        w.SZBASEDIR = base;
        w.SZSECRETDIR = base;
    }
    (void)w.mReadSlots();
    // Keys are loaded from the virtual disk only when no slot is filled and the run has FTIMERCALL
    // 0; a run with another value works with the slots as they are.
    if (w.PQKEYSINSLOT.empty() && FTIMERCALL == 0) {
        w.SZVDPATH = exd_.SZVERBAVIRTUALDISK.view();
        w.SZKEY_DEV = "B:";
        w.FNOTASKKEYDEV = 1;
        (void)w.mLoadInSlot();
    }
    slotsText = "Кол-во занятых слотов " + std::to_string(w.PQKEYSINSLOT.records());
    (void)w.mSignInitOnce();
}

// Reads and scans each found file, sorts the results, starts the scripts of accepted receipts,
// then hands the lists to the move step. Returns -1 when Rescan fails, otherwise 0, also when
// nothing changed.
int cExdIntake::mSearchKVTFiles(ExdReceiptLists& lists) {
    exd_.mInit();
    // What a killed run left half moved is finished before the folders are read (unless
    // another intake's save pass is at work: that pass finishes it).
    {
        ExdReceiptMoves moves(exd_);
        fs::LockFile passLock;
        if (fs::exists(moves.recordPath()) && passLock.lock(moves.lockPath(), false))
            moves.finishPending();
    }
    Queue<QAR>& qAr = lists.qAr;
    // A setting the search cannot work with fails the run (the setting is named).
    if (Rescan(lists) < 0)
        return -1;
    if (!changed)
        return 0;
    // Must be set before prepareSlots, which reads it to decide on loading keys.
    FTIMERCALL = lists.timerCall;
    if (!exd_.FWBOTHOERROR)
        prepareSlots();
    exd_.mWStatus_Open();
    exd_.mWStatus_SetProp(exd_.ESTATUS1, cEXD::StatusProp::Text, "Поиск KVT файлов");
    exd_.mWStatus_SetPropLong(exd_.EPROGRESS2, cEXD::StatusProp::RangeHigh,
                              static_cast<int32_t>(qAr.records()));
    const std::string transport(trim(exd_.SZTRANSPORTTYPE.view()));
    const IntakeKinds kinds(exd_);
    // The count is fixed before the loop, so records that join qAr while an item is scanned are
    // not visited here.
    const std::size_t count = qAr.records();
    for (std::size_t i = 1; i <= count; ++i) {
        QAR& e = qAr[i];
        exd_.mWStatus_SetPropC(exd_.ESTATUS2, cEXD::StatusProp::Text, e.SZFNFULL.view());
        exd_.mWStatus_SetPropLong(exd_.EPROGRESS2, cEXD::StatusProp::Progress,
                                  static_cast<int32_t>(i));
        const std::string full(e.SZFNFULL.view());
        std::size_t size = 0;
        char* block = readReceived(full, size);
        // A file that cannot be read or is empty is passed over before its record is touched, so
        // the record stays in qAr with its former content.
        if (!block || size < 1) {
            exd_.PCIO->mHeapFree(block);
            continue;
        }
        // The record owns its buffer: the old one is freed before the new one takes its place. PTR
        // and PSTR point to the same block, so only PTR may be freed.
        exd_.PCIO->mHeapFree(e.PTR);
        e.PTR = block;
        e.LSIZE = static_cast<int32_t>(size);
        e.PSTR = block;
        // Cleared first, so a file of one or two bytes leaves zeros in the rest.
        std::memset(e.ACHR, 0, sizeof e.ACHR);
        std::memcpy(e.ACHR, block, std::min<std::size_t>(3, size));
        const unsigned char b0 = static_cast<unsigned char>(block[0]);
        const unsigned char b1 = size > 1 ? static_cast<unsigned char>(block[1]) : 0;
        const std::string name(trim(e.NAME.view()));
        // Both are members that outlive the item; without this reset a scan that skips checkSign
        // would see the verdict of the item before.
        trusted = false;
        trustText = "не проверена";
        if (transport == "2") {
            if (b0 == 0x60 && b1 == 0xEA) {
                // Archives: the members carry the signatures that decide.
                mScanKVT(qAr, e, 0);
                continue;
            }
            // The trimmed name's length picks the scanner: 43 characters go to Izvtub365p, 45 to
            // Izvtub. With any other length the operator gets a message and the file is not
            // scanned.
            if (name.compare(0, 11, "IZVTUB_AFN_") == 0) {
                if (name.size() == 43)
                    callScanner(ExdReceiptKind::Izvtub365p, qAr, e);
                else if (name.size() == 45)
                    callScanner(ExdReceiptKind::Izvtub, qAr, e);
                else
                    message("Квитанция не распознана",
                            "Имя извещения " + std::string(e.NAME.view()) + " длиной " +
                                std::to_string(name.size()) +
                                " знаков не распознано: ожидается 45 знаков.||Подробности: "
                                "неверная длина IZVTUB_AFN " +
                                std::to_string(name.size()) + "|" + std::string(e.NAME.view()),
                            Icon::Warning);
                continue;
            }
            if (name.compare(0, 12, "IZVTTUB_AFT_") == 0) {
                callScanner(ExdReceiptKind::Izvttub, qAr, e);
                continue;
            }
        }
        // Transport signatures: checked and taken off before the content is read.
        std::string data(block, size);
        std::string status;
        const int rc = checkSign(data, 1, status);
        // True also for a signature that was refused, since checkSign strips it all the same. With
        // results -1 and -3 the data keeps its size, so the file does not count as signed.
        const bool wasSigned = rc != -4 && data.size() < size;
        exd_.mLog("У файла \"" + full + "\" подписей " +
                      std::to_string(wasSigned ? std::max<std::size_t>(1, lastSigners.size()) : 0),
                  1);
        if (wasSigned) {
            // One item per signature: "Status:" code, key identifier and owner.
            std::string items;
            // The one result is repeated for each signer: rc 0 with "A1 x" and "B2 y" gives
            // "Status:0 A1 x;Status:0 B2 y".
            for (const std::string& s : lastSigners)
                items += (items.empty() ? "" : ";") + ("Status:" + std::to_string(rc) + " " + s);
            e.SZSIGNBY = items.empty() ? status : items;
            // The stripped content is shorter than the block, so it fits in place with its
            // terminator, and PTR and PSTR stay valid.
            std::memcpy(block, data.data(), data.size());
            block[data.size()] = '\0';
            e.LSIZE = static_cast<int32_t>(data.size());
        }
        trusted = rc == 0;
        trustText = status;
        // Looks at the first bytes again after the strip, within the new LSIZE; b0 and b1 were
        // taken from the raw file.
        const bool arj = e.LSIZE >= 2 && static_cast<unsigned char>(e.PTR[0]) == 0x60 &&
                         static_cast<unsigned char>(e.PTR[1]) == 0xEA;
        // Archives and XML containers are judged by what is inside them.
        if (arj)
            trusted = true;
        mScanKVT(qAr, e, 0);
        if (wasSigned)
            exd_.mLog(signersHead(kinds, e.LTYPE) + std::string(e.SZSIGNBY.view()), 1);
    }
    // Nothing after the loop may run under the verdict of the last item.
    trusted = false;
    // The order set here is also the order in which the scripts below are started.
    qAr.sortBy([](const QAR& a, const QAR& b) {
        if (a.LTYPE != b.LTYPE)
            return a.LTYPE < b.LTYPE;
        if (a.LSUBTYPE != b.LSUBTYPE)
            return a.LSUBTYPE < b.LSUBTYPE;
        int c = a.SZOKUD.view().compare(b.SZOKUD.view());
        if (c != 0)
            return c < 0;
        return a.SZTIED.view().compare(b.SZTIED.view()) < 0;
    });
    for (const QAR& e : qAr) {
        if (e.FOK != 1)
            continue;
        const ExdIntakeKind* kind = kinds.find(e.LTYPE);
        if (kind && !kind->acceptedScript.empty())
            ExdIntake(exd_, lists)
                .runScript(kind->acceptedScript,
                           {std::string(e.SZOKUD.view()), std::string(e.SZRESULTAT.view()),
                            std::string(trimRight(e.NAME.view())), fs::toPosix(e.SZFNFULL.view())},
                           "mRunKVTCmdFiles: Запуск ", false);
    }
    // Comes after the scripts, which are given each file's path as the search found it.
    ExdIntake(exd_, lists).mMove_qAr_qKVT_Main();
    exd_.mWStatus_Close();
    return 0;
}

// Fills qOut with the files waiting in the folders of the current transport type. An empty type
// counts as "0"; an unknown one returns before qOut, outMask and transportTab are touched.
int cExdIntake::mScanOutFolders(ExdReceiptLists& lists) {
    exd_.mInit();
    const std::string t(trim(exd_.SZTRANSPORTTYPE.view()));
    // Appends to qOut without clearing it, so each branch frees the list first. The folder must
    // end with a separator, as the file name is added directly; a folder that cannot be listed
    // adds whatever entries were returned.
    auto addFolder = [&](const std::string& folder) {
        std::vector<fs::Entry> entries;
        (void)fs::list(folder, entries, "*.*");
        for (const fs::Entry& en : entries) {
            if (en.info.attrib & fs::AttrDirectory)
                continue;
            tqFiles f;
            f.NAME = en.name;
            f.DATE = en.info.date;
            f.TIME = en.info.time;
            // Sizes above the 32-bit range are clamped: a file of 3000000000 bytes is shown as
            // 2147483647.
            f.SIZE = static_cast<int32_t>(std::min<uint64_t>(en.info.size, INT32_MAX));
            f.ATTRIB = static_cast<uint8_t>(en.info.attrib);
            f.SZFULLNAME = folder + en.name;
            lists.qOut.add(f);
        }
    };
    const std::string tab = exd_.mTransportTab().tabText;
    if (t.empty() || t == "0") {
        const std::string folder =
            std::string(exd_.SZASTRAPATH.view()) + std::string(exd_.SZASTRAMAILBOX.view()) + "\\" +
            std::string(exd_.SZASTRAUSER.view()) + "\\" + std::string(exd_.SZASTRAS.view()) + "\\";
        lists.qOut.free();
        addFolder(folder);
        lists.outMask = folder + "*.*";
    } else if (t == "1" || t == "3") {
        lists.qOut.free();
        lists.outMask.clear();
        std::vector<std::string> done;
        auto one = [&](const std::string& folder) {
            (void)fs::createFolders(folder);
            addFolder(folder);
        };
        if (t == "3" && exd_.FUTA_PATHNOTADDSENDTO) {
            one(std::string(exd_.SZUTA_SEND.view()) + "\\");
        } else if (exd_.PQTYPE) {
            for (const tqFormType& ft : *exd_.PQTYPE)
                for (std::string_view code : {ft.SZSENDTO.view(), ft.SZSENDTOXML.view()}) {
                    // Type "3" uses only SZSENDTO. Comparing the addresses tells the second code
                    // from the first even when both have the same text.
                    if (t == "3" && code.data() == ft.SZSENDTOXML.view().data())
                        continue;
                    std::string c(trim(code));
                    // Several forms may share a recipient; codes "A", "B", "A" list two folders,
                    // so no file enters qOut twice.
                    if (c.empty() || std::find(done.begin(), done.end(), c) != done.end())
                        continue;
                    done.push_back(c);
                    one(t == "1" ? std::string(exd_.SZREX400_SEND.view()) + "\\" + c + "\\"
                                 : std::string(exd_.SZUTA_SEND.view()) + c + "\\");
                }
        }
    } else if (t == "2") {
        lists.qOut.free();
        lists.outMask.clear();
        std::string folder(exd_.SZPSD_SEND.view());
        // The separator is written back into the setting too, so later readers of SZPSD_SEND see
        // it with the separator.
        if (!fs::endsWithSeparator(folder, fs::kBackslash))
            exd_.SZPSD_SEND = folder += "\\";
        (void)fs::createFolders(folder);
        addFolder(folder);
    } else {
        return 0;
    }
    // The count appears only when there are files: three of them add " (3)" to the tab text.
    lists.transportTab =
        lists.qOut.empty() ? tab : tab + " (" + std::to_string(lists.qOut.records()) + ")";
    return 0;
}

} // namespace tq
