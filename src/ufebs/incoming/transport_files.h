// TransportFiles: the exchange tab's side of the transport client - its mailbox folders
// scanned into the outgoing and received lists, a transport file shown by the
// transport-server client, a decoded file's tag queue shown with its logs and exported to a
// workbook, and the transport object of such a file read from its place in the file.
#pragma once

#include "common/files_queue.h"
#include "platform/queue.h"
#include "platform/record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;

// A row of the tag export: one column, the entry's name behind as many blanks as its depth.
struct tqXMLTagName {
    cstring<160> STR;
};
TQ_RECORD(tqXMLTagName, TQ_FIELD(STR))

class TransportFiles {
public:
    // The object of a transport file larger than this is not read.
    static constexpr uint32_t kMaxObjectBytes = 64u << 20;
    // The default file of the tag export.
    static constexpr std::string_view kExportFile = "tq_exd_xml.xls";

    explicit TransportFiles(cUFEBC& u);

    // 0 scanned; -1 the transport is not the Astra client (both lists left empty); -2 its
    // folder is not set; -3 its connection name is not set. A received file that is still
    // there keeps the error text of its last processing.
    int mScanMailBox(Queue<tqFiles>& outgoing, Queue<tqFiles>& incoming);
    // The transport-server client's own view of a transport file. 0.
    int mPreviewTransportFile(std::string_view path, int32_t profile);
    // The tag window. 0.
    int mViewXMLTags(tqXML& q);
    // A file of the day parsed into a scratch tag list and shown in the tag window, with the XML
    // logs of this parse alone. 0.
    int mViewFileTags(std::string_view path);
    // A received file only shown: decoded, the decoded file named in a message, then its tags
    // in the tag window; the decoded file goes when the window closes. 0, or the decode's
    // result.
    int mShowInFile(std::string_view path);
    // An information file of the transport client opened by its extension: none or "txt" in
    // the text viewer, an "arj" archive whose name ends in "_vcn" not at all, any other with
    // the program the desktop associates with it. `quiet` opens nothing. 0.
    // Only the kinds of shellOpensSafely() go to the desktop; any other is shown as text.
    int mOpenInfoFile(std::string_view path, int quiet);
    // A received document the desktop may open: text, XML, PDF, workbooks and images, whose
    // programs show a document and run nothing (by the extension after the last dot).
    static bool shellOpensSafely(std::string_view file);
    // The Base64 text of a transport object, bytes pos1..pos2 (1-based, both included) of the
    // file, shown in the text viewer. 0, or -1 when the file cannot be read.
    int mSVK_ViewObject(std::string_view path, uint32_t pos1, uint32_t pos2);
    // The export's rows of a tag queue.
    static void tagNames(const tqXML& q, Queue<tqXMLTagName>& rows);
    // The "Excel" button: the rows written as a one-column workbook, the file chosen in the
    // export window (`fileName` in and out, kExportFile when empty); mode as the workbook
    // export takes it (0 with its window). The writer's result (0 written).
    static int32_t mExportXMLTags(const tqXML& q, std::string& fileName, int32_t mode = 0);

private:
    cUFEBC& u_;
};

} // namespace tq
