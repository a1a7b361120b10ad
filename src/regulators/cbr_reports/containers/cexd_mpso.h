// cEXD_MPSO: the handler of the Bank of Russia transport containers. It reads a report's header
// and locates its attachments, builds the container of a report (every file signed and
// encrypted with Verba-OW for the Bank of Russia, the container's canonical text signed as a
// whole), reads received transport files (containers, container receipts, envelopes and the
// control notices inside containers) and takes the second receipt that came alone.
#pragma once

#include "exchange/core/exd_intake_handler.h"
#include "exchange/core/exd_mpso.h"
#include "regulators/cbr_reports/containers/report_header.h"
#include "regulators/cbr_reports/containers/transport_doc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
class tqXML;
struct QAR;
template <class T> class Queue;
} // namespace tq

namespace tq::modules::cbr_reports {

// What a container is built from: the header values, the report's own data part, the
// attachments with theirs, the signatures and the container's file name.
struct TkBuild {
    gTK tk;                          // GDATATK: the report's data part
    std::string reportSign;          // the report's detached signature (Base64)
    std::vector<tqReportFile> files; // the attachments in the report's order
    std::string containerSign;       // the signature of the canonical text (Base64)
    cstring<128> fileName;
};

class cEXD_MPSO : public ExdMpso, public ExdIntakeHandler {
public:
    // Received and report files larger than this are refused before they are read.
    static constexpr std::size_t kMaxFile = std::size_t(512) << 20;
    static constexpr const char* kNamespace = "urn:cbr-ru:tk:v1.3";

    int mInit() override;

    // ---- Report header -------------------------------------------------------------------------
    // Reads the report file's header into `h` (left as it was when the file cannot be read).
    int mFile2ReportHeader(std::string_view path, gReportHeader& h);
    int mBuff2ReportHeader(std::string_view text, std::string_view source, gReportHeader& h);
    int mFreeReportHeader(gReportHeader& h);
    bool mReportKeys(std::string_view path, std::string& okud, std::string& rnko, std::string& dtmo,
                     std::string& dtmf) override;
    // Appends one record per listed file of the header.
    int mCopyReportFiles(const gReportHeader& h, std::vector<tqReportFile>& files);
    // Looks for each listed file beside the report, then in its "Documents" folder.
    int mLocateReportFiles(std::string_view reportPath, std::vector<tqReportFile>& files);
    // Header, listed files and their places; -1 when the report does not exist.
    int mReadReportFiles(std::string_view reportPath, std::vector<tqReportFile>& files);
    int mFreeFileQueue(std::vector<tqReportFile>& files);
    int mFillAttachments(std::string_view reportPath, Queue<tqFiles>& list) override;
    // The hook of the receipt run for a report whose second receipt alone was accepted.
    int RunOverDoubleKVT2(const QKVT& receipt);

    // ---- Assembly ------------------------------------------------------------------------------
    int mMakeContainer(std::string_view source, std::string_view output, std::string& id,
                       int32_t mode) override;
    // The file encrypted for the Bank of Russia as Base64 text: 0 or -1 (shown).
    int mEncryptFile(std::string_view path, std::string& base64);
    // The file's detached signature as Base64 text: 0 or -1.
    int mSignFile(std::string_view path, std::string& base64);
    int mSignMem(std::string_view data, std::string& base64);
    int mSignMemSeparateEx(std::string_view data, std::string& base64);
    // A new identifier: 36 characters, lower-case hexadecimal grouped 8-4-4-4-12. 1.
    static int mNewUniqID(std::string& id);
    // The self-test of the assembly: the container of the sample report (setting
    // kTestReportKey) written in mode 0 into the test folder (setting kTestFolderKey). `id`
    // gets the container's identifier. 0 written; -1 not (shown), also when the sample is
    // missing.
    int mTestMakeContainer(std::string& id);
    static constexpr const char* kTestReportKey = "EXD_XML_szTestReport";
    static constexpr const char* kTestReportDefault = "work\\EXD_XML\\Test\\Report.xml";
    static constexpr const char* kTestFolderKey = "EXD_XML_szTestPathTK";
    static constexpr const char* kTestFolderDefault = "work\\EXD_XML\\Test\\TK\\";

    // ---- Container text ------------------------------------------------------------------------
    // Header values and the report's data part; the file name with the mailbox prefix.
    int mFillTKHeader(TkBuild& b, std::string_view reportPath, const gReportHeader& h);
    // The canonical text the container signature is made over (UTF-8).
    static std::string CreateTK_Norm(const TkBuild& b);
    // The same text of a received container: its header and every data part it holds, read in
    // place (no part is copied).
    static std::string CreateTK_Norm(const gTK& received);
    // Signs the canonical text into b.containerSign: 0, or -1.
    int mSignTK(TkBuild& b);
    // The container file's text (windows-1251, CR LF).
    static std::string mWriteTK(const TkBuild& b);
    // The container's file name for a sender code and a time stamp.
    static std::string tkFileName(std::string_view mailbox, std::string_view senderCode,
                                  std::string_view dateTime);

    // ---- Reading transport files ---------------------------------------------------------------
    // A file is read whole or not at all: 0 read (the kind in LTYPEDOC, kDocNone for a text of
    // no known kind); kErrDamaged for a text that is not well-formed XML (cut, unclosed, too
    // deep), kErrAmbiguous for one that gives twice what it may give once (two documents, two
    // result codes, two containers named); either leaves the document empty (kind kDocNone),
    // is written to the exchange log and refusal() says why.
    static constexpr int kErrDamaged = -2;
    static constexpr int kErrAmbiguous = -3;
    int mFile2TransportDoc(std::string_view path, gTransportDoc& doc);
    int mBuff2TransportDoc(std::string_view text, std::string_view source, gTransportDoc& doc);
    // Why the last read refused its text (empty when it did not).
    const std::string& refusal() const { return refusal_; }
    int mFreeTransportDoc(gTransportDoc& doc);
    // Reads a received file and shows it in the viewer of its kind; nothing for another kind.
    int mViewTransportFile(std::string_view path);
    int mViewTransportDoc(const gTransportDoc& doc);
    // The readers the receipt processing calls at the entry of a notice: 0, -1 no entry there.
    int mXML_gIES1(gIES1& g, const tqXML& q, std::size_t& pos);
    int mXML_gIES2(gIES2& g, const tqXML& q, std::size_t& pos);

    // The identifier of the message an envelope receipt answers (lower case, no "guid:"); -1
    // when its acknowledgement is negative (the envelope was shown), kErrDamaged when the file
    // is damaged or ambiguous (no identifier, nothing shown).
    int mCheckEnvelopeReceipt(std::string_view path, std::string& messageId);
    // yyyy-mm-ddThh:mm:ss as the fourteen digits yyyymmddhhmmss.
    static int mDateTime2Digits(std::string_view text, std::string& out);

    // 1 in unattended passes: a name the readers do not know is a log line, not a box.
    int32_t FAUTO = 0;
    int32_t FDEBUG = 0;
    cstring<31> SZSIGNDESC;

    // ---- Receipt run ---------------------------------------------------------------------------
    int mIntakeStep(IntakeStep step, QKVT* entry, int32_t flag) override;
    int mIntakeSaveExt(QKVT& entry, const Queue<QAR>& qAr) override;
    // The extra copies of a filed receipt into the folder its form names ("ExtSavePath"): the
    // report, the receipt texts, the files of "ExtSaveFileList" and the XML report. 0.
    // qAr: the run's received items, where the receipt's notices are; without it none are
    // written.
    int mSaveExt(const QKVT& k, const Queue<QAR>* qAr = nullptr);
    int SaveExtXML_CB(const QKVT& k, const std::string& sourceFolder, const std::string& folder,
                      const Queue<QAR>* qAr);
    // Recognises a received XML file: a notice on a report inside a container of the
    // territorial office, or a container receipt, is bound to the sent report it answers when
    // its signatures check with the Bank of Russia keys and it is addressed to this bank. 0.
    int mScanKVT_XML(Queue<QAR>& qAr, QAR& e);
    // Whether a received container's signatures check with the Bank of Russia keys: the
    // container's over its canonical text and each part's over its decoded content.
    bool mCheckTKSign(const gTK& tk);
    // The canonical text of a container receipt its signature is checked over: the start tag
    // with "xmlns" first and the other filled attributes in the order of their names, and the
    // end tag, in UTF-8.
    static std::string mTKvitNorm(const gTKvit& k);
    // A value as an attribute carries it: "&", "<", ">" and the quotation mark as entities.
    static std::string escapeValue(std::string_view v);
    // Whether a detached signature (Base64) of the data checks with the Bank of Russia keys.
    bool mCheckSign(std::string_view data, std::string_view base64);
    // The same over a block given up to the check: the signature is appended to it in place.
    bool mCheckSignAppended(std::string& block, std::string_view base64);

private:
    friend struct TkReading;
    void unknownTag(std::string_view name, std::string_view reader);
    // The exchange log line of a transport file the readers refused.
    void refusedDoc(std::string_view source, const std::string& why);
    bool readText(std::string_view path, std::string& text);
    // mBuff2TransportDoc without GDATATK, which its callers copy from the last part. `kept`:
    // the text itself, when the caller shares it: long values keep their place in it.
    int readDoc(std::string_view text, std::string_view source, gTransportDoc& doc,
                std::shared_ptr<const std::string> kept = {});
    bool copyExt(std::string_view from, std::string_view to);
    int encryptData(std::string data, std::string_view path, std::string& base64);
    int signAndEncrypt(std::string_view path, std::string& signature, std::string& base64);
    std::string refusal_;
};

} // namespace tq::modules::cbr_reports
