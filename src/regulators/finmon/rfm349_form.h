// The form windows of the bank's outgoing 349-P receipts (form type 26), 4077-U refusal
// messages (form type 28), 550-P receipts (form type 29) and 443-P notices (form type 23): the
// files waiting in the form's folder, grouped into numbered transport archives (2000 files at most,
// 1000 for 550-P), and "Дальше", the outgoing run over them. The window shows this model; the test
// tool drives the same object without a display.
#pragma once

#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_module.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"
#include "regulators/finmon/fsfm_outgoing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq::modules::finmon {

// A row of the file list: an archive (LLEVEL 1) followed by the rows of its files (LLEVEL 2).
struct tqRfm349Row {
    cstring<255> SZSTR; // archive name / file name
    int32_t LICON = 0, LLEVEL = 0, LSTYLE01 = 0;
    int32_t LFILEDATE = 0, LFILETIME = 0;
    int32_t LFILESIZE = 0; // archive: the sum of its files' sizes
    int32_t LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0;
    cstring<255> SZDESC;   // archive: transport file name; file: kind text (4077-U)
    cstring<255> SZFULLFN; // archive: transport file path; file: its path
    cstring<31> SZOKUD;    // archive: the number of its files
    cstring<13> SZDTMO;
    cstring<31> SZDTMF;
    cstring<13> SZRNKO;
    int32_t LCTRLSUM = 0;
    cstring<255> SZARHPATH; // archive: its folder, ending with a backslash
    ltext<16000> SZBUFF;    // the file's first 16000 characters
    std::string DATA;       // the file's bytes as read
};
TQ_RECORD(tqRfm349Row, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(LFILESIZE), TQ_FIELD(LSTYLE02),
          TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05), TQ_FIELD(LSTYLE06),
          TQ_FIELD(SZDESC), TQ_FIELD(SZFULLFN), TQ_FIELD(SZOKUD), TQ_FIELD(SZDTMO),
          TQ_FIELD(SZDTMF), TQ_FIELD(SZRNKO), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZARHPATH),
          TQ_LTEXT(SZBUFF))

// What tells the two twins apart.
struct FsfmFormKind {
    int32_t formType = 0;
    bool u4077 = false;
    bool p550 = false; // 550-P: names of 39 characters, no Komita mode
    bool fm443 = false; // 443-P: names of any length; those without our keys listed, not sent
    int32_t filesPerArchive = 2000;
    std::string komitaKey, komitaText;
    int32_t stepFiles = 0, stepOut = 0;
    std::string archivePrefix; // the archive name before the bank's BIC
    std::string transport;     // the transport file name before "." and the number
    std::string tab;           // the file list's tab
    std::string printStub;
    FsfmOutgoingKind out;
};
const FsfmFormKind& kind349();
const FsfmFormKind& kind4077();
const FsfmFormKind& kind550();
const FsfmFormKind& kind443();

class cRfm349FormModel : public ExdFormModel {
public:
    static constexpr int kArchiveFiles = 2000;

    // `date` 0: the form's period date of today.
    cRfm349FormModel(cEXD& exd, const FsfmFormKind& kind, int32_t formId, int32_t date);
    ~cRfm349FormModel() override;

    std::string title() const override { return formName_; }
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    std::vector<std::string> listing() const override;
    // "Дальше": the Komita flag kept, the outgoing run; Finish when it ended with 0.
    ExdStepEnd next() override;

    // The list built again ("Обновить", a new date, the Komita flag).
    void mRefreshFileList();
    void setDate(int32_t date);
    void setKomita(bool on);
    // "Печать" on a row (from 1; 0 none selected).
    void print(std::size_t pos);
    // Enter on a row: its file opened with its program.
    void open(std::size_t pos);
    // The 550-P list's popup on a row: 1 its text, 2 its XML (an ".xml" file), 3 opened with
    // its program.
    void view(int item, std::size_t pos);

    const FsfmFormKind& kind() const { return kind_; }
    cEXD& exd() const { return exd_; }
    int32_t formId() const { return formId_; }
    int32_t date() const { return date_; }
    bool komita() const { return komita_; }
    const std::string& outFolder() const { return outFolder_; }
    const std::string& formName() const { return formName_; }
    Queue<tqRfm349Row> rows;
    Queue<tqRunMsg> QTRACE;

private:
    void mAddFileEntry(const std::string& folder, const std::string& name, int32_t fdate,
                       int32_t ftime, uint64_t size);
    bool mNewArchiveEntry();
    void mParseFileName(std::string_view name, tqRfm349Row& r) const;
    void parse550(std::string_view name, tqRfm349Row& r) const;
    void parse443(std::string_view name, tqRfm349Row& r);
    std::string archiveHead() const;

    cEXD& exd_;
    const FsfmFormKind& kind_;
    int32_t formId_, date_;
    bool komita_ = false;
    std::string formName_, pathMask_, fileMask_, outMask_;
    // The current list: the output folder, the Komita sub-folder, the archive counter and the
    // files of the current archive.
    std::string outFolder_, komitaFolder_;
    int counter_ = 0, files_ = 0;
    bool full_ = false; // no free archive number left
};

// Opens the form window of the kind over its loaded model; returns when it closes.
int openRfm349Window(cEXD& exd, const FsfmFormKind& kind, int32_t formId);

// The outgoing run of the list's archives: 0 done, -1 stopped. The list is emptied afterwards.
int rfm349RunMake(cEXD& exd, const FsfmFormKind& kind, Queue<tqRunMsg>& trace,
                  Queue<tqRfm349Row>& rows, int32_t date, int32_t formId);

} // namespace tq::modules::finmon
