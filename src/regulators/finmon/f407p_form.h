// The 407-P message window's model (form type 21): every message folder the core system left
// under the form's root, as a tree of the folder, its message file and the attachments the
// message names, each checked against its file on disk; the order print of a message, and the
// sending of one message through the transport run. The window shows this model; the test tool
// drives the same object without a display.
#pragma once

#include "exchange/core/exd_finmon.h"
#include "exchange/core/exd_lists.h"
#include "exchange/core/exd_module.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {
class cEXD;
class cEXD_407P;
} // namespace tq

namespace tq::modules::finmon {

// A line of the tree: a folder (LLEVEL 1), its message file (2) and the message's attachments
// (3); a folder sending attachments again lists its files at level 2.
struct tqF407PRow {
    cstring<255> SZSTR;
    int32_t LICON = 0, LLEVEL = 0, LSTYLE00 = 0;
    int32_t LFILEDATE = 0, LFILETIME = 0, LFILESIZE = 0;
    cstring<255> SZDESC;   // folder: the transport files' folder; message: the client; else kind
    cstring<255> SZFULLFN; // folder: its path with a backslash; else the file's path
    cstring<31> SZOKUD;
    cstring<13> SZDTMO, SZRNKO;
    cstring<31> SZDTMF;
    int32_t LCTRLSUM = 0;
    cstring<5> SZVID;
    int32_t FXML = 0;
    int32_t LSTYLE01 = 0, LSTYLE02 = 0, LSTYLE03 = 0, LSTYLE04 = 0, LSTYLE05 = 0, LSTYLE06 = 0;
    G407P_DI DI; // message lines: the message read from its file
};
TQ_RECORD(tqF407PRow, TQ_FIELD(SZSTR), TQ_FIELD(LICON), TQ_FIELD(LLEVEL), TQ_FIELD(LSTYLE00),
          TQ_FIELD(LFILEDATE), TQ_FIELD(LFILETIME), TQ_FIELD(LFILESIZE), TQ_FIELD(SZDESC),
          TQ_FIELD(SZFULLFN), TQ_FIELD(SZOKUD), TQ_FIELD(SZDTMO), TQ_FIELD(SZRNKO),
          TQ_FIELD(SZDTMF), TQ_FIELD(LCTRLSUM), TQ_FIELD(SZVID), TQ_FIELD(FXML), TQ_FIELD(LSTYLE01),
          TQ_FIELD(LSTYLE02), TQ_FIELD(LSTYLE03), TQ_FIELD(LSTYLE04), TQ_FIELD(LSTYLE05),
          TQ_FIELD(LSTYLE06))

class cF407PFormModel : public ExdFormModel {
public:
    // `date` 0: the form's period date of today.
    cF407PFormModel(cEXD& exd, int32_t formId, int32_t date);
    ~cF407PFormModel() override;

    std::string title() const override { return formName_; }
    bool load() override;
    std::vector<std::pair<std::string, std::string>> defaults() const override;
    std::vector<std::string> listing() const override;
    // "Дальше" without a display: the message of the chosen line (the first one unless chosen)
    // goes out; Finish when the run ended with 0.
    ExdStepEnd next() override;
    void choose(int row) override;

    // The tree built again ("Обновить", a new date).
    void mRefreshTree();
    void setDate(int32_t date);
    // "Печать" on a line (from 1; 0 none chosen): the order of its message.
    void print(std::size_t pos);
    // The lines of the message of a line (from 1): its folder line and the lines up to the
    // next folder. False (the operator told) when no line is chosen or no folder is above it.
    bool toSend(std::size_t pos, Queue<tqF407PRow>& out);
    // The transport run over the lines of one message, then the tree built again; its result.
    int send(const Queue<tqF407PRow>& lines);
    // Enter on a line: its file or folder opened with its program.
    void open(std::size_t pos);
    // The line menu of a line: empty for lines without one; items greyed out that cannot act.
    std::string lineMenu(std::size_t pos) const;
    // An item (1-based) of the line menu on a line.
    void lineMenuItem(int item, std::size_t pos);

    cEXD& exd() const { return exd_; }
    int32_t formId() const { return formId_; }
    int32_t date() const { return date_; }
    const std::string& formName() const { return formName_; }
    Queue<tqF407PRow> rows;
    Queue<tqRunMsg> QTRACE;

private:
    void addFolderLine(const std::string& folder, const std::string& path);
    void loadMessageFolder(const std::string& root, const std::string& folder);
    void loadResendFolder(const std::string& root, const std::string& folder);
    void attachment(const std::string& folderPath, const std::string& keyPart,
                    const std::string& diPath, const tq407pInc& a);
    void keyOf(std::string_view name, tqF407PRow& r);
    void statementCheck(const tqF407PRow& r);
    void clientTypeCheck(const tqF407PRow& r);
    cEXD_407P* handler() const;

    cEXD& exd_;
    int32_t formId_, date_;
    std::size_t chosen_ = 1;
    std::string formName_, pathMask_, folderMask_, outMask_, outFolder_;
};

// A file's XML as lines of tag and value, at most `length` characters: 0, or -1 (the operator
// told) when the file cannot be read.
int mReadXMLFileAsText(cEXD& exd, std::string_view path, std::string& out, std::size_t length);

// Opens the 407-P message window over its loaded model; returns when it closes.
int openF407PWindow(cEXD& exd, int32_t formId);

} // namespace tq::modules::finmon
