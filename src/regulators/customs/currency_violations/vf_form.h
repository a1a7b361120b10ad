// The form window of the currency-violation reports under 4498-U (form type 16): the OS
// archives of the report date with their messages, clients and violations, and the ARH
// archives beside them; "Дальше" sends each archive encrypted and signed for the Bank of Russia
// as the one member of its "rosfinad." transport file.
#pragma once

#include "platform/decimal.h"
#include "platform/fixed_text.h"
#include "platform/fs.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/customs/common/customs_form.h"

#include <cstdint>
#include <string>

namespace tq {
class ExdSentBatch;
}

namespace tq::modules::customs {

// A row of the tree: an archive (level 1), a message or an archive's member (2), a client (3),
// a violation (4). A negative level is a folded row.
struct tq4498Row {
    cstring<255> SZSTR;
    int32_t LICON = 0;
    int32_t LLEVEL = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0,
            LSTYLE07 = 0;
    cstring<13> SZINN;
    int32_t LDATE = 0;
    decimal<15, 2> RSUM; // a violation: its amount; the rows above: their count of violations
    cstring<12> SZVAL;
    cstring<255> SZPUNKT;     // archive: its transport name
    cstring<255> SZLAWBROKEN; // archive: its full path
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    cstring<12> SZDTMO;
    cstring<16> SZDTMF;
    int32_t LCTRLSUM = 0;
    cstring<255> SZSENDPATH;
    int32_t LACTION = 0; // 1 OS archive to send, 2 message in it, 3 ARH archive to send
    std::string data;    // the archive during the make
};
TQ_RECORD(tq4498Row, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06), TQ_FIELD(LSTYLE07), TQ_FIELD(SZINN), TQ_FIELD(LDATE), TQ_FIELD(RSUM),
          TQ_FIELD(SZVAL), TQ_FIELD(SZPUNKT), TQ_FIELD(SZLAWBROKEN), TQ_FIELD(SZOKUD),
          TQ_FIELD(SZRNKO), TQ_FIELD(SZDTMO), TQ_FIELD(SZDTMF), TQ_FIELD(LCTRLSUM),
          TQ_FIELD(SZSENDPATH), TQ_FIELD(LACTION))

// A row of the window's list of archives beside the tree.
struct tqVfArhFile {
    cstring<255> SZSTR;
    int32_t LFILEDATE = 0;
    int32_t LFILETIME = 0;
    int32_t LFILESIZE = 0;
    cstring<255> SZFULLFN;
};
TQ_RECORD(tqVfArhFile, TQ_FIELD(SZSTR), TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME),
          TQ_FIELD(LFILESIZE), TQ_FIELD(SZFULLFN))

// A row of the window's list "Список".
struct tq4498Row2 {
    cstring<255> SZSTR;
    int32_t LACTION = 0;
    cstring<255> SZARHNAME;
    cstring<255> SZTRNAME;
    cstring<64> SZOKUD;
    cstring<12> SZRNKO;
    cstring<12> SZDTMO;
    cstring<16> SZDTMF;
    int32_t LCTRLSUM = 0;
    cstring<255> SZFULLFN;
    cstring<255> SZSENDPATH;
};
TQ_RECORD(tq4498Row2, TQ_FIELD(SZSTR), TQ_FIELD(LACTION), TQ_FIELD(SZARHNAME), TQ_FIELD(SZTRNAME),
          TQ_FIELD(SZOKUD), TQ_FIELD(SZRNKO), TQ_FIELD(SZDTMO), TQ_FIELD(SZDTMF),
          TQ_FIELD(LCTRLSUM), TQ_FIELD(SZFULLFN), TQ_FIELD(SZSENDPATH))

// The report keys of a file name: report code, registration number (with the branch number)
// and report date.
struct Vf4498Keys {
    std::string okud, rnko, dtmo;
};
Vf4498Keys mKeysFromFileName(std::string_view name);
// "rosfinad." and the name's characters that make the transport name of an archive.
std::string vfTransportName(std::string_view archiveName, bool arh);

class cExdVfForm : public cExdCustomsForm {
public:
    // `date` 0: the date of the form's period for today.
    cExdVfForm(cEXD& exd, int32_t formId, int32_t date = 0);
    ~cExdVfForm() override;

    bool open();
    // Lists the archives of the report date.
    void search();
    int refreshList() override {
        search();
        return 0;
    }
    // "Дальше": 1 when the run recorded what it sent (the window closes), else 0.
    int mRunMake();
    void close();

    const std::string& folder() const { return folder_; }
    const std::string& sendFolder() const { return sendFolder_; }
    Queue<tq4498Row>& rows() { return rows_; }
    // The lists beside the tree: emptied by every search, filled by nothing of this exchange.
    Queue<tqVfArhFile>& arhFiles() { return arhFiles_; }
    Queue<tq4498Row2>& rows2() { return rows2_; }
    // Enter or a double click on the row at `pos` (1-based): an archive, message or client row
    // (not one of the "VBK" files) folds or unfolds, its icon with it. True when it did.
    bool toggle(std::size_t pos);

    // ---- ExdFormModel ----------------------------------------------------------------------
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    std::vector<std::string> listing() const override;
    ExdStepEnd next() override;

private:
    void addOsArchive(const std::string& path, const fs::Info& info);
    void addArhArchive(const std::string& path, const fs::Info& info);
    // Journals one archive (the row at `at` and the rows under it), then writes its transport
    // file: false stops the run. `written` tells whether its file is there.
    // `idGF`: the group file of the archives before, which a group-file row replaces.
    bool handOver(std::size_t at, const std::string& signer, int32_t& idGF, bool& written);
    // The archive's group file and sent records; false when the journal refused one.
    bool journalOf(std::size_t at, const std::string& signer, int32_t& idGF,
                   ExdSentBatch& batch);

    std::string arhMask_, outMask_, folder_, sendFolder_;
    Queue<tq4498Row> rows_;
    Queue<tqVfArhFile> arhFiles_;
    Queue<tq4498Row2> rows2_;
};

// Gives the 4498-U module its form window.
void assembleVfForm(cEXD& exd);

} // namespace tq::modules::customs
