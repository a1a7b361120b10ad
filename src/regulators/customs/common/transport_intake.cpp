/*
 * Takes a received ARJ archive through name, bank and signature checks, opens the archive nested
 * in it, and passes the files that survive to the callbacks of a TransportKind table.
 * TransportWalk::run first copies the received bytes, then the transport setting and the kind's
 * gate decide between a walk member by member, the whole data as one archive, or no walk. Nested
 * archives meet in nestedArchive, which unpacks all files, decrypts, and only then verifies and
 * reads. A refused file marks the shared entry with FOK -1 and the walk goes on, while stopped_
 * ends it.
 */
#include "regulators/customs/common/transport_intake.h"

#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_service.h"
#include "exchange/core/exd_intake_text.h"
#include "exchange/core/exd_quarantine.h"
#include "exchange/engine/crypto/exd_keys.h"
#include "formats/arj/arj_source.h"
#include "formats/arj/unarj.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/customs/common/plain_name.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace tq::modules::customs {

using namespace tq::intake;

namespace {

// The name split at "_" into at most `count` parts (the last takes the rest), "" for the
// parts it lacks.
std::vector<std::string> splitName(std::string_view name, int32_t count) {
    // "a_b_c" with count 2 gives "a" and "b_c"; with count 5 it gives "a", "b", "c", "" and "".
    // The final resize is what lets callers index any part below nameParts without checking how
    // long the name was.
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (int32_t(parts.size()) + 1 < count) {
        const std::size_t cut = name.find('_', at);
        if (cut == std::string_view::npos)
            break;
        parts.emplace_back(name.substr(at, cut - at));
        at = cut + 1;
    }
    parts.emplace_back(name.substr(at));
    parts.resize(std::size_t(std::max(count, 1)));
    return parts;
}

// The last dot counts, so "a.b.VRB" gives "vrb". The cast to unsigned char is needed because
// tolower is undefined for negative values, which Cyrillic bytes can be.
std::string extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    std::string ext =
        dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A member of an archive held in `base`, unpacked: 0, or the reader's code (-1 a CRC error).
int unpackFrom(ExdIntakeService& in, std::string_view base, const qArjList& m, std::string& out) {
    // src only borrows the bytes of base, so its pointers are cleared before it goes out of scope.
    QAR src;
    src.PTR = const_cast<char*>(base.data());
    src.LSIZE = int32_t(base.size());
    const int rc = in.unpack(src, m, out);
    src.PTR = nullptr;
    src.PSTR = nullptr;
    return rc;
}

} // namespace

std::size_t nestedEntries(std::string_view data) {
    // Entries counted before the lister failed are discarded, so a damaged archive never yields a
    // partial count. The listing's own archive line is counted too: three files under it give 4.
    std::size_t entries = 0;
    const int rc = walkArjBuff(
        data.data(), uint32_t(data.size()), [&entries](const qArjList&) { ++entries; }, true);
    return rc == 0 ? entries : 0;
}

std::string unknownMember(std::string_view name, std::string_view part) {
    return " нераспознанный файл (" + std::string(part) + ") в архиве: " + std::string(name);
}

std::string receivedArchiveQuarantine(TransportWalk& w, std::string_view archiveName) {
    // The received name becomes a folder name, so it loses its extension and must be a plain name
    // without "~". An archive "A_1.arj" ends up in "Quarantine\A_1\" under the expanded save
    // folder. The empty result tells keepAside to keep nothing.
    const std::string name = cutAtDot(archiveName);
    if (name.empty() || !fs::isPlainName(name) || name.find('~') != std::string::npos)
        return {};
    const std::string base =
        w.exd.mExpandTokens(w.exd.SZMASKSAVEDIR.view(), w.entry.ID_LIST, 0, localNow().date);
    if (trimmedRight(base).empty())
        return {};
    return fs::withBackslash(base) + "Quarantine\\" + name + "\\";
}

// A comparison of texts, not numbers: "0254" and "254" differ here, while sameBankNumber takes
// them as equal.
bool sameText(std::string_view part, std::string_view setting) {
    return trim(part) == trim(setting);
}

// Fills only what office archives share. The caller still has to say which names the kind takes
// (prefix, prefixes or accepts) and to set its steps.
TransportKind officeArchiveKind(int32_t type, std::string tag) {
    TransportKind k;
    k.archiveType = type;
    k.logTag = std::move(tag);
    k.nameParts = 10;
    k.bankPart = 1;
    k.branchPart = 2;
    k.otherBankBox = "Отладка";
    k.otherBranchBox = "Отладка";
    k.datePart = 3;
    k.gate = TransportGate::Skip;
    k.signKind = 1;
    k.otherMember = unknownMember;
    return k;
}

bool sameBankNumber(std::string_view code, std::string_view regn) {
    // Leading zeros go and "?" stands for a text that is not a number. The digits are compared as
    // text, so a long code cannot overflow. Testing only a for "?" is enough, since a == b then
    // rules it out for b.
    auto digits = [](std::string_view s) {
        s = trim(s);
        while (!s.empty() && s.front() == '0')
            s.remove_prefix(1);
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return std::string("?");
        return std::string(s);
    };
    const std::string a = digits(code), b = digits(regn);
    return a != "?" && !trim(code).empty() && a == b;
}

// The service, the entry and the kind are held by reference and must outlive the walk.
TransportWalk::TransportWalk(ExdIntakeService& i, QAR& e, const TransportKind& k)
    : in(i), exd(i.exd()), entry(e), kind(k) {}

void TransportWalk::log(std::string_view text, bool tagged) const {
    exd.mLog(tagged ? kind.logTag + std::string(text) : std::string(text), 1);
}

void TransportWalk::appendResult(std::string_view text) const {
    entry.SZRESULTAT = trimmedRight(entry.SZRESULTAT.view()) + " " + std::string(text);
}

std::string_view TransportWalk::quarantineReason(const TransportRefusal& why) {
    if (why.code == "11")
        return ExdQuarantine::kNotDecrypted;
    if (why.code == "04")
        return ExdQuarantine::kBadSignature;
    return why.why;
}

std::string TransportWalk::keepAside(const TransportFile& f, std::string_view reason) const {
    // The name comes from the received archive and is joined to a folder, so anything but a plain
    // file name is turned away. A member of the envelope has no archive of its own and is filed
    // under the member's name instead.
    if (!kind.quarantine || f.received.empty() || !fs::isPlainName(f.name))
        return {};
    std::string folder =
        kind.quarantine(const_cast<TransportWalk&>(*this), f.archive.empty() ? member : f.archive);
    if (folder.empty())
        return {};
    folder = fs::withBackslash(folder);
    const std::string path = folder + f.name;
    // The register is noted only after the file is on disk, so a failed write leaves no entry for
    // it. The outcome of the note itself does not change the returned path.
    if (!fs::createFolders(folder).ok() || !fs::writeAtomic(path, f.received).ok()) {
        log(" файл НЕ отложен в карантин: " + path);
        return {};
    }
    log(" файл отложен в карантин: " + path);
    (void)ExdQuarantine(exd).note(path, reason);
    return path;
}

bool TransportWalk::verified(TransportFile& f, int keyKind, const std::string& failHead,
                             const std::string& failTail, bool tagged, const qArjList* member) {
    // The check's text serves both outcomes: it is kept as the signer, and on failure it also goes
    // to the log and the entry's result.
    std::string T;
    const bool ok = in.checkSign(f.data, keyKind, T) == 0;
    f.signer = T;
    if (ok) {
        log(" " + T);
        return true;
    }
    log(failHead + T + failTail, tagged);
    appendResult(T);
    // Must come before refused: the kind's refuse step may call keepAside, which keeps nothing
    // when received is empty. Files of a nested archive pass no member, as their received data are
    // already filled.
    if (member && f.received.empty())
        (void)in.unpack(source(), *member, f.received);
    refused(f, "04", "Подпись не принята: " + T);
    return false;
}

const QAR& TransportWalk::source() {
    // The copy is made once, at the first call, which run makes before any step of the kind.
    // source_ points into received_, so received_ must not be changed afterwards.
    if (!source_) {
        received_.assign(entry.PTR ? entry.PTR : "",
                         entry.PTR && entry.LSIZE > 0 ? std::size_t(entry.LSIZE) : 0);
        source_ = std::make_unique<QAR>();
        source_->PTR = received_.data();
        source_->LSIZE = int32_t(received_.size());
    }
    return *source_;
}

void TransportWalk::refused(const TransportFile& f, std::string code, std::string why) {
    // Set before the kind's step, which therefore sees the entry already failed. The walk does not
    // set FOK back to 1 for later good files, so one refusal decides the whole entry.
    entry.FOK = -1;
    if (kind.refuse)
        kind.refuse(*this, f, TransportRefusal{std::move(code), std::move(why)});
}

int TransportWalk::run(const Queue<qArjList>& list) {
    (void)source();
    // Success is assumed until something fails. setUp comes after these defaults, so a kind can
    // change them.
    entry.ID_SENT = -1;
    entry.FOK = 1;
    if (kind.setUp)
        kind.setUp(*this);
    const bool gated = trimmedRight(exd.SZTRANSPORTTYPE.view()) == "2";
    if (gated && kind.gate == TransportGate::Whole) {
        // The received data are the kind's archive itself.
        TransportFile f;
        f.level = 1;
        // Two copies are needed: the signature is removed from data, and nestedArchive later
        // empties it, while received stays as it came for a refusal.
        f.received.assign(entry.PTR ? entry.PTR : "",
                          entry.PTR && entry.LSIZE > 0 ? std::size_t(entry.LSIZE) : 0);
        f.data = f.received;
        // Level 1 is the archive's own line in the listing, so the name is taken from the first
        // entry of another level. With no such entry the name and its parts are empty.
        for (const qArjList& m : list)
            if (std::abs(m.LEVEL) != 1) {
                f.name = trimmedRight(m.SZFN.view());
                break;
            }
        member = f.name;
        std::vector<std::string> parts = splitName(f.name, kind.nameParts);
        if (kind.datePart >= 0)
            entry.LDATE_GF = dateOf8(parts[std::size_t(kind.datePart)]);
        if (kind.bankPart >= 0 &&
            !sameText(parts[std::size_t(kind.bankPart)], exd.SZBANKREGN.view())) {
            otherBank(f.name, parts[std::size_t(kind.bankPart)], false);
            entry.FOK = -1;
        } else {
            std::string T;
            const int rc = in.checkSign(f.data, kind.signKind, T);
            log(" " + T);
            f.signer = T;
            entry.SZSIGNBY = T;
            if (rc != 0) {
                appendResult(T);
                refused(f, "04", "Подпись не принята: " + T);
            } else {
                const std::size_t entries = nestedEntries(f.data);
                if (entries == 0)
                    log("данные в архиве должны содержать вложенный архив(arj): " + f.name);
                else
                    nestedArchive(f.data, entries);
            }
        }
    } else if (!(gated && kind.gate == TransportGate::Skip)) {
        // Reached for every gate when the setting is not "2", and for TransportGate::None also
        // when it is.
        for (const qArjList& m : list) {
            if (stopped_)
                break;
            if (std::abs(m.LEVEL) == 1)
                continue;
            envelopeMember(m);
        }
    }
    // Runs on each path, also after a refusal, a stopped walk or a skipped one. As the return
    // value is fixed, callers learn of failure from entry.FOK.
    if (kind.summary)
        kind.summary(*this);
    return 0;
}

bool TransportWalk::memberOfKind(const qArjList& m, std::vector<std::string>& parts) {
    const std::string name = trimmedRight(m.SZFN.view());
    // parts is filled even when the answer is false. The kind is recognised by accepts if given,
    // else by the prefixes list, else by the single prefix.
    parts = splitName(name, kind.nameParts);
    const bool ofKind = kind.accepts ? kind.accepts(parts[0])
                        : kind.prefixes.empty()
                            ? parts[0] == kind.prefix
                            : std::find(kind.prefixes.begin(), kind.prefixes.end(), parts[0]) !=
                                  kind.prefixes.end();
    if (!ofKind) {
        // Without this step a member of another kind is passed over silently, and the walk
        // continues in both cases.
        if (kind.otherMember)
            log(kind.otherMember(name, parts[0]));
        return false;
    }
    // A member for another bank or branch ends the walk: nothing of it is read.
    if (kind.bankPart >= 0 &&
        !sameText(parts[std::size_t(kind.bankPart)], exd.SZBANKREGN.view())) {
        otherBank(name, parts[std::size_t(kind.bankPart)], false);
        entry.FOK = -1;
        stopped_ = true;
        return false;
    }
    if (kind.branchPart >= 0 &&
        !sameText(parts[std::size_t(kind.branchPart)], exd.SZNUMFIL.view())) {
        otherBank(name, parts[std::size_t(kind.branchPart)], true);
        entry.FOK = -1;
        stopped_ = true;
        return false;
    }
    return true;
}

void TransportWalk::otherBank(const std::string& name, const std::string& part, bool branch) {
    const std::string text =
        "Архивный файл \"" + name + "\" не для вас|" +
        (branch ? "Номер филиала банка в имени файла " : "Рег № банка в имени файла ") + part +
        " не совпадает в устанвкой " +
        trimmedRight(branch ? exd.SZNUMFIL.view() : exd.SZBANKREGN.view());
    log("  " + text);
    const std::string& caption = branch ? kind.otherBranchBox : kind.otherBankBox;
    if (!caption.empty())
        message(caption, text, Icon::Warning);
}

void TransportWalk::envelopeMember(const qArjList& m) {
    std::vector<std::string> parts;
    if (!memberOfKind(m, parts))
        return;
    // Only the walk is ended here; entry.FOK is left alone, so a kind that wants the entry failed
    // must set it in its own check.
    if (kind.nameCheck && !kind.nameCheck(*this, trimmedRight(m.SZFN.view()))) {
        stopped_ = true;
        return;
    }
    TransportFile f;
    f.name = trimmedRight(m.SZFN.view());
    f.level = 1;
    f.date = m.DDATE;
    f.time = m.TTIME;
    member = f.name;
    // A subtype already set, by setUp for instance, is kept; only 0 becomes 1.
    entry.LSUBTYPE = entry.LSUBTYPE == 0 ? 1 : entry.LSUBTYPE;
    if (kind.datePart >= 0)
        entry.LDATE_GF = dateOf8(parts[std::size_t(kind.datePart)]);
    const int urc = in.unpack(source(), m, f.data);
    // The refusal goes out with received still empty, so keepAside has nothing to store for a
    // member that did not unpack.
    if (urc != 0) {
        log(" Ошибка встроенного UnArj: " + f.name);
        refused(f, "05",
                urc == -1 ? "Ошибка CRC при распаковке: " + f.name
                          : "Ошибка распаковки: " + f.name);
        return;
    }
    log(" Файл разархивирован: " + f.name);
    // A member may be as large as the envelope: its copy as received is made only where it
    // is used, after the signature check (unpacked again), or when it is refused.
    if (kind.signKind != 0 &&
        !verified(f, kind.signKind, " mCheckMEMSignEx вернул ошибку ", "", true, &m))
        return;
    // After a signature check data no longer holds the signature, so the received form has to be
    // unpacked again; an unsigned member is simply copied. Nested members skip this, and their
    // received stays empty unless they are refused.
    if (!kind.nested && kind.memberReceived) {
        if (kind.signKind == 0)
            f.received = f.data;
        else
            (void)in.unpack(source(), m, f.received);
    }
    if (!kind.nested) {
        if (kind.read)
            kind.read(*this, f);
        return;
    }
    const std::size_t entries = nestedEntries(f.data);
    if (entries == 0) {
        log("данные в архиве должны содержать вложенный архив(arj): " + f.name);
        return;
    }
    // Points to a local, so it must be null again before this method returns. It is set ahead of
    // the archive step so that step can use it too. By the time the nested files are read, its
    // data has been released, while its name and signer remain.
    memberFile = &f;
    if (kind.archive)
        kind.archive(*this, f.signer);
    nestedArchive(f.data, entries);
    memberFile = nullptr;
}

void TransportWalk::nestedArchive(std::string& base, std::size_t entries) {
    log(" Файлов в архиве: " + std::to_string(long(entries) - 1));
    nestedCount = long(entries);
    // The walk's own lines for each file and the kind's, in room taken at once.
    const bool decrypting = kind.decryptKind != 0 && !kind.decryptExt.empty();
    // Room per entry: two lines for listing and unpacking, one more each for decryption and
    // signature, plus the reader's own. With 11 entries, both checks and readLogLines 3 that is 11
    // * 7 = 77 lines.
    exd.mReserveLog(entries * std::size_t(2 + decrypting + (kind.innerSignKind != 0) +
                                          std::max(kind.readLogLines, 0)));
    // Every file unpacked first, then the encrypted ones decrypted under one mounting of the
    // key, then each verified and read: the key is mounted once for the archive, and the
    // signature checks never come between the decryptions. Until its turn a file holds only
    // its name, data, time and why it is refused.
    enum : uint8_t { Taken, CrcError, UnpackError, DecryptError };
    struct Unpacked {
        std::string name, data;
        int32_t date = 0, time = 0;
        uint8_t refusal = Taken;
    };
    // Released from the front as each file is read.
    std::deque<Unpacked> files;
    // Stays empty when the listing has no level 1 entry; the envelope member's name then takes its
    // place.
    std::string archive;
    std::size_t i = 0;
    // The listing read again, each file unpacked as it comes (the first listing checked the
    // stored data and found no damage).
    (void)walkArjBuff(
        base.data(), uint32_t(base.size()),
        [&](const qArjList& m) {
            // The archive's own line is counted as well, so when it comes first the first file is
            // logged as 2.
            ++i;
            const std::string name = trimmedRight(m.SZFN.view());
            if (std::abs(m.LEVEL) == 1) {
                archive = name;
                return;
            }
            log(std::to_string(i) + " Запись во вложенном архиве: " + name);
            Unpacked u;
            u.name = name;
            u.date = m.DDATE;
            u.time = m.TTIME;
            const int rc = unpackFrom(in, base, m, u.data);
            // A file that failed stays in the queue without data, so it is refused later in its
            // place in the listing. The swap gives the memory back at once, which clear need not
            // do.
            if (rc != 0) {
                log("Вложенный архив. Ошибка разархивирования: " + name);
                u.refusal = rc == -1 ? CrcError : UnpackError;
                std::string().swap(u.data);
            } else {
                log("Вложенный архив. Файл разархивирован: " + name);
            }
            files.push_back(std::move(u));
        },
        false);
    // Every file is out: the nested archive is released.
    if (archive.empty())
        archive = member;
    std::string().swap(base);
    cExdKeys keys(exd);
    bool mounted = false;
    // decryptExt is compared with a lowered extension, so "vrb" takes "A.VRB". With "*" even a
    // file without extension is decrypted.
    for (Unpacked& u : files) {
        if (!decrypting || u.refusal != Taken ||
            (kind.decryptExt != "*" && extensionOf(u.name) != kind.decryptExt))
            continue;
        std::string text;
        // The key is mounted at the first file that needs it, so an archive without encrypted
        // files never asks for it. mounted is set even after a failure: mounting is tried once,
        // and each file's outcome still comes from mDecryptn.
        if (!mounted) {
            if (keys.mMountDecrypt(kind.decryptKind, text) != 0)
                log(" " + text);
            mounted = true;
        }
        if (keys.mDecryptn(u.data, kind.decryptKind, text) != 0) {
            log("mDeCryptMemAsFile вернул ошибку " + u.name, false);
            u.refusal = DecryptError;
            continue;
        }
        log(" " + text);
        appendResult(text);
    }
    keys.mUnmountDecrypt();
    // The release sits in the loop header so that each continue below, including those inside the
    // switch, also drops the file just handled.
    for (; !files.empty(); files.pop_front()) {
        Unpacked& u = files.front();
        TransportFile f;
        f.name = std::move(u.name);
        f.data = std::move(u.data);
        f.archive = archive;
        f.date = u.date;
        f.time = u.time;
        // As received: the data as unpacked and, when they were, decrypted (a file that was
        // not decrypted keeps its unpacked data). Copied only now, one file at a time.
        f.received = f.data;
        switch (u.refusal) {
        case CrcError:
            refused(f, "05", "Ошибка CRC при распаковке: " + f.name);
            continue;
        case UnpackError:
            refused(f, "05", "Ошибка распаковки: " + f.name);
            continue;
        case DecryptError:
            refused(f, "11", "Отрицательный результат расшифрования зашифрованного файла");
            continue;
        default:
            break;
        }
        // received was copied above because a successful check takes the signature out of data.
        if (kind.innerSignKind != 0 &&
            !verified(f, kind.innerSignKind, "mCheckMEMSignEx вернул ошибку ", " " + f.name, false))
            continue;
        // f lives only for this turn of the loop, so a reader has to copy or move out whatever it
        // wants to keep.
        if (kind.read)
            kind.read(*this, f);
    }
}

} // namespace tq::modules::customs
