// The one walk over a received transport archive of the customs and currency-control exchanges:
// the entry is set up, each member of the kind is checked by name and bank, unpacked, its
// signature verified and removed, the nested archive it carries opened, its files decrypted and
// verified, and what is left is handed to the kind's reader. A kind is a table of what differs
// (TransportKind); the walk is the same for every kind.
//
// A file whose signature fails, that cannot be decrypted or unpacked is never handed to the
// reader: it is refused (TransportKind::refuse), kept aside in the quarantine folder when the
// kind names one, logged, and the entry is marked failed.
#pragma once

#include "exchange/core/exd_receipt_queues.h"
#include "formats/arj/arj_list.h"
#include "platform/queue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class cEXD;
class ExdIntakeService;
} // namespace tq

namespace tq::modules::customs {

class TransportWalk;

// A file the walk hands to the kind's reader or refuses.
struct TransportFile {
    std::string name;     // as stored in its archive
    std::string data;     // decrypted, its signature removed
    std::string received; // as received in its archive (after decryption), signature included
    std::string signer;   // the signature check's text
    std::string archive;  // the nested archive it came in (empty for a member of the envelope)
    int32_t date = 0, time = 0; // its date and time in the archive
    int32_t level = 2;          // 1 a member of the envelope, 2 a file of a nested archive
};

// Why a file was refused: the check-result code of the bank's confirmation and the text.
struct TransportRefusal {
    std::string code; // "04" signature, "05" unpacking, "11" decryption
    std::string why;
};

// What happens when the setting szTransportType is "2".
enum class TransportGate {
    None,  // the members are walked as usual
    Skip,  // no member is walked; the entry is set up and summed up
    Whole, // the received data are themselves the kind's archive (a nested archive)
};

struct TransportKind {
    int32_t archiveType = 0;
    std::string prefix;                // the first "_" part of a member's name the kind takes ...
    std::vector<std::string> prefixes; // ... or any of these, when given ...
    // ... or the part this tells of the kind, when given.
    std::function<bool(std::string_view part)> accepts;
    std::string logTag; // the head of the kind's log lines
    int32_t nameParts = 8;
    // The index of the name part that holds the bank's registration number (compared with
    // szBankRegn as texts); -1: no identity check.
    int32_t bankPart = -1;
    // The index of the name part that holds the branch number (compared with szNumFil as
    // texts); -1: none.
    int32_t branchPart = -1;
    // The captions of the box that shows a member for another bank or another branch; empty:
    // the member is only logged.
    std::string otherBankBox, otherBranchBox;
    // The index of the name part read as yyyymmdd into the entry's LDATE_GF; -1: none.
    int32_t datePart = -1;
    TransportGate gate = TransportGate::None;
    int signKind = 0;       // key kind of the member's signature; 0: the member is not signed
    bool nested = false;    // the member carries a nested archive
    // A member read as it is (not nested): its read step uses the member as received.
    bool memberReceived = true;
    int innerSignKind = 0;  // key kind of the signature of a nested archive's file
    int decryptKind = 0;    // key kind of the decryption of a nested archive's file ...
    std::string decryptExt; // ... whose extension (lower case) is this ("*": any); empty: none
    // A member of the kind whose name the kind refuses: false ends the walk (the kind has said
    // why); empty: every name of the kind is taken.
    std::function<bool(TransportWalk&, std::string_view name)> nameCheck;
    // The name of a member not of the kind: the log line; the member is passed over.
    std::function<std::string(std::string_view name, std::string_view part)> otherMember;

    // ---- The kind's steps ----
    std::function<void(TransportWalk&)> setUp;                       // before the walk
    std::function<void(TransportWalk&, const std::string&)> archive; // a nested archive opened
    std::function<void(TransportWalk&, TransportFile&)> read;        // a file that passed
    std::function<void(TransportWalk&, const TransportFile&, const TransportRefusal&)> refuse;
    std::function<void(TransportWalk&)> summary; // after the walk
    // Lines the read step logs for a file, for the log's room (see cEXD::mReserveLog).
    int readLogLines = 0;
    // The folder of refused files for the entry (empty: none kept).
    std::function<std::string(TransportWalk&, std::string_view archiveName)> quarantine;
};

// One walk of one received archive.
class TransportWalk {
public:
    TransportWalk(ExdIntakeService& in, QAR& entry, const TransportKind& kind);
    // The walk over the envelope's member list; always 0.
    int run(const Queue<qArjList>& list);

    ExdIntakeService& in;
    cEXD& exd;
    QAR& entry;
    const TransportKind& kind;
    // Entries of the last nested archive listed (its own line included); 0 when none was.
    long nestedCount = 0;
    // The member of the envelope being walked (its name).
    std::string member;
    // While its nested archive is walked: that member, unpacked and verified (else null).
    const TransportFile* memberFile = nullptr;

    // A log line with the kind's head (without when `tagged` is false).
    void log(std::string_view text, bool tagged = true) const;
    // Appends " " and the text to the entry's SZRESULTAT.
    void appendResult(std::string_view text) const;
    // Keeps a refused file's data in the kind's quarantine folder and notes it in the
    // quarantine register with the reason: the path, "" when none.
    std::string keepAside(const TransportFile& f, std::string_view reason) const;
    // The register's reason for a refusal: "Не расшифрован" for a decryption, "Подпись не
    // верна" for a signature, else the refusal's own text (a view into `why`).
    static std::string_view quarantineReason(const TransportRefusal& why);

private:
    bool memberOfKind(const qArjList& m, std::vector<std::string>& parts);
    // A member for another bank (or with `branch`, another branch): logged, and shown in the
    // kind's box when it has one.
    void otherBank(const std::string& name, const std::string& part, bool branch);
    void envelopeMember(const qArjList& m);
    // Walks the nested archive `base` of `entries` listed entries (its own included), read
    // again entry by entry; `base` is released as soon as every file is unpacked.
    void nestedArchive(std::string& base, std::size_t entries);
    void refused(const TransportFile& f, std::string code, std::string why);
    // Verifies and removes the file's signature: false when it is refused. A refused file
    // without its data as received gets them unpacked again from `member` of the envelope.
    bool verified(TransportFile& f, int keyKind, const std::string& failHead,
                  const std::string& failTail, bool tagged, const qArjList* member = nullptr);
    bool stopped_ = false;
    // The received archive as it came: the members are unpacked from this copy, since a kind's
    // read step may replace the entry's data with the text it read.
    std::string received_;
    std::unique_ptr<QAR> source_;
    const QAR& source();
};

// The entries of the archive held in `data` (its own included), listed as the program's lister
// lists them: 0 when it is damaged or none could be listed.
std::size_t nestedEntries(std::string_view data);

// True when the bank code of a received name is the bank's registration number (both read as
// numbers, so "0254" is 254).
bool sameBankNumber(std::string_view code, std::string_view regn);
// True when a name part is the setting's value, compared as texts (trailing and leading blanks
// of the setting aside).
bool sameText(std::string_view part, std::string_view setting);

// The quarantine folder of refused files under the save folder of received archives
// (szAstraArc), by the archive they came in; "" when none can be made.
std::string receivedArchiveQuarantine(TransportWalk& w, std::string_view archiveName);

// The log line of a member no rule of the walk takes (`part`: the first part of its name).
std::string unknownMember(std::string_view name, std::string_view part);

// An archive of the customs office named <kind>_<bank>_<branch>_<yyyymmdd>_..., signed with key
// kind 1, on the bank's own file; with transport kind "2" no member is walked. A member for
// another bank or branch is shown in a box captioned "Отладка".
TransportKind officeArchiveKind(int32_t type, std::string tag);

} // namespace tq::modules::customs
