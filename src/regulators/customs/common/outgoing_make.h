// The bank's outgoing customs archives: the files an outgoing form window listed are signed,
// the electronic documents encrypted, each archive packed as a stored ARJ in memory, signed,
// written to its dated archive folder and handed to the transport, and only then journaled
// and its source files moved into the archive folder.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_records.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tq {

class ExdSentBatch;
class cEXD;
}

namespace tq::modules::customs {

// A row of an outgoing list: an archive (level 1) followed by its files (level 2).
struct tqCustomsSend {
    cstring<255> SZSTR; // archive name without extension, or file name
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0;
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0;
    cstring<255> SZDESC;   // archive: transport file name; file: its kind
    cstring<255> SZFULLFN; // archive: transport path; file: source path
    cstring<31> SZOKUD;    // archive: its file count; file: report code
    cstring<13> SZDTMO;
    cstring<31> SZDTMF;
    cstring<13> SZRNKO;
    int32_t LCTRLSUM = 0;
    cstring<255> SZARHPATH; // archive: its folder in the dated archive, ending in "\"
    cstring<16000> SZBUFF;
    int32_t LTYPE = 0; // 4 an electronic document: signed and encrypted
    int32_t LTRFILETYPE = 0;
    int32_t LNNN = 0;
    cstring<255> SZFN_VRB;
    cstring<255> SZFN_FULL_VRB;
    // The file's content, replaced in place when signed and encrypted; a file without content
    // (it could not be read) is passed over.
    std::string content;
    bool loaded = false;
};
TQ_RECORD(tqCustomsSend, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(LFILESIZE),
          TQ_FIELD(SZDESC), TQ_FIELD(SZFULLFN), TQ_FIELD(SZOKUD), TQ_FIELD(SZDTMO),
          TQ_FIELD(SZDTMF), TQ_FIELD(SZRNKO), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZARHPATH),
          TQ_FIELD(LTYPE), TQ_FIELD(LTRFILETYPE), TQ_FIELD(LNNN))

// The rows as the form's listing shows them: an archive, then its files indented, each with its
// description and its count or report code.
std::vector<std::string> customsSendListing(const Queue<tqCustomsSend>& rows);

// What one kind of outgoing archive does its own way.
struct CustomsMakeKind {
    std::string prefix;      // of every run-log line ("fts390")
    std::string signCaption; // of the box when the signing key is not chosen ("390p")
    int32_t signKind = 6;    // key kind of the files and of the archive
    int32_t groupKind = 18;  // kind of the group-file record of an archive
    // Which files are encrypted (default: the electronic documents, kind 4).
    std::function<bool(const tqCustomsSend&)> encrypt;
    // The archive itself is the outgoing file (transport "2"); otherwise it travels as the one
    // member of a transport archive named by the archive row's SZDESC.
    bool bareArchive = false;
    int viaFiles = 0;  // encryption through files
    int forSender = 0; // encrypted for the sender too
    // An encrypted file enters the archive under its name with ".vrb".
    bool vrbNames = true;
    // The group-file record of an archive: its name followed by this.
    std::string groupSuffix;
    // An archive none of whose files is marked still gets its group-file record.
    bool groupOfEmptyArchive = false;
    // The name the log gives the run refused by an outgoing file already there.
    std::string refusedName = "390P";
    // The details of the boxes shown when the files' signing key or the encryption keys are
    // not chosen (empty: prefix + "ошибка mSetSign" / prefix + "ошибка mSetCrypt").
    std::string signKeyText, cryptKeyText;
    // The box shown when the archive's signing key is not chosen.
    std::string archiveKeyText = "~self.pcEXD.mSetSign(eSignFTS, loc:szSign, loc:szSignAlias)";
    // The box shown (when not empty) after a file could not be encrypted.
    std::string cryptFailText;
    // An archive that comes out empty is only logged (" архив пустой : " + name) and ends the
    // make with 0, no box.
    bool quietEmptyArchive = false;
    // The log names the archive of the files without "в памяти" (" Создаем архив с именем: ",
    // " Архив: " for its own entry, "Создан архив с именем: ").
    bool plainArchiveLog = false;
    // The texts of a kind that logs its own: its start line (the make then writes none), the
    // lines before the signing and the encryption keys are chosen and the one that names the
    // chosen signing key ("" each: those of the shared make).
    bool ownStartLine = false;
    std::string signKeySearch, signKeyChosen, cryptKeySearch;
    // A file's signing error is shown as the provider shows it (its code, text and the key).
    bool providerSignError = false;
    // What becomes of a source file once its archive is journaled (a tqFileOrder action: 2
    // moved into the archive folder, 1 copied there).
    int32_t fileAction = 2;
    // ---- Steps of a kind's own, each given the archive row and the file row ----
    // After a file was signed (stage 1) and encrypted (stage 2), with its content then.
    std::function<void(const tqCustomsSend& archive, const tqCustomsSend& file, int stage)> onFile;
    // After the archive was signed and written to its folder, with the signed archive.
    std::function<void(const tqCustomsSend& archive, std::string_view signedArchive)> onArchive;
    // The text a file's sent record keeps (`added` false: the record was there before); empty:
    // the file's text under its name, for a record just added.
    std::function<void(const tqCustomsSend& file, int32_t idSent, bool added)> saveText;
    // Orders on a source file carried out after its archive's own.
    std::function<void(const tqCustomsSend& archive, const tqCustomsSend& file,
                       Queue<tqFileOrder>& orders)>
        moreOrders;
};

// The kind of the customs 390-P archives as the exchange's settings give it.
CustomsMakeKind fts390MakeKind(cEXD& exd);

class cExdCustomsMake {
public:
    cExdCustomsMake(cEXD& exd, CustomsMakeKind kind, Queue<tqRunMsg>& runLog)
        : exd_(exd), kind_(std::move(kind)), runLog_(runLog) {}

    // The make over the list: 0 done or nothing to do, -1 refused or failed (an archive that
    // failed is neither journaled nor are its files moved), or the provider's code when a
    // file's signature failed. A list of one row or none does nothing.
    int mRunMake(Queue<tqCustomsSend>& list, int32_t reportDate, int32_t formId);

    // A file handed over appears whole under its name or not at all (a temporary name renamed
    // onto it) and never replaces what is there: false when it could not be so written.
    static bool writeNew(const std::string& path, std::string_view data);

private:
    void log(std::string_view text);
    bool refusedByOutput(const Queue<tqCustomsSend>& list);
    int signFiles(Queue<tqCustomsSend>& list, std::string& keyText);
    int encryptFiles(Queue<tqCustomsSend>& list);
    // Packs, signs and writes one archive, its journal (`journalOf`) made before its file is
    // where the transport takes it: 0 written, 1 this archive failed (the others go on), 2 it
    // came out empty and the kind ends quietly there, -1 or a provider code: the remaining
    // archives are not built.
    int handOver(const tqCustomsSend& archive, const std::vector<tqGroupMember>& members,
                 const std::function<bool(ExdSentBatch&)>& journalOf);
    // The archive's group file and its files' sent records; false when the journal refused one.
    bool journal(const Queue<tqCustomsSend>& list, std::size_t archiveRow, int32_t reportDate,
                 int32_t formId, const std::string& keyText, ExdSentBatch& batch);
    // The files of a handed-over archive into its archive folder.
    void moveFiles(const Queue<tqCustomsSend>& list, std::size_t archiveRow);

    cEXD& exd_;
    CustomsMakeKind kind_;
    Queue<tqRunMsg>& runLog_;
};

} // namespace tq::modules::customs
