#include "ufebs/financial/ed501_view.h"

#include "formats/zip/bszip.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/financial/fin_letter.h"
#include "ufebs/incoming/rnp_reports.h"
#include "ufebs/workplace/ed_history.h"
#include "ufebs/workplace/workplace_pickers.h"

#include <cstdio>
#include <vector>

namespace tq {

namespace {

// Removes a folder the window made, with the files in it (nothing below them: the window makes
// no sub-folders, and a member is extracted under its base name only).
void removeFolder(const std::string& folder) {
    std::vector<fs::Entry> entries;
    if (fs::list(folder, entries))
        for (const fs::Entry& e : entries)
            (void)fs::removeFile(folder + "\\" + e.name);
    (void)fs::removeFolder(folder);
}

} // namespace

Ed501View::Ed501View(cUFEBC& u, const gED501& r, int mode) : u_(u), r_(r), mode_(mode) {
    doc = r_.PROPRIETORYDOCUMENT;
    att = r_.PROPRIETORYATTACHMENT;
    kind = Ed501Document::kindOf(doc);
}

Ed501View::~Ed501View() {
    if (!folder_.empty())
        removeFolder(folder_);
}

std::string Ed501View::title() const {
    std::string d;
    u_.mGetEDTypeText("ED501", d);
    return "ED501 " + d.substr(0, 127);
}

void Ed501View::setDos(bool document, bool on) {
    std::string& copy = document ? doc : att;
    copy = document ? r_.PROPRIETORYDOCUMENT : r_.PROPRIETORYATTACHMENT;
    if (on)
        copy = Ed501Document::fromDos(copy);
}

std::string Ed501View::unicodeText(bool document) const {
    const std::string& src = document ? doc : r_.PROPRIETORYATTACHMENT;
    if (src.empty())
        return {};
    return Ed501Document::fromUtf16(src);
}

std::string Ed501View::keyPart() const {
    return dateText(r_.EDDATE, "@d12", true) + "_" + Ed501Document::safeName(r_.EDAUTHOR.view()) +
           "_" + Ed501Document::safeName(r_.ACTUALRECEIVER.view()) + "_" + std::to_string(r_.EDNO);
}

const std::string& Ed501View::folder() {
    if (folder_.empty()) {
        std::string f;
        if (fs::createTempFolder(fs::tempFolder(), "tq_ed501_" + keyPart() + "_", f))
            folder_ = f;
    }
    return folder_;
}

std::string Ed501View::writeDocumentFile() {
    if (doc.empty() || folder().empty())
        return {};
    const std::string path = folder_ + "\\ED501_Doc_" + keyPart() + kind.extension;
    if (fs::exists(path))
        (void)fs::removeFile(path);
    if (!fs::writeAll(path, doc)) {
        message("Файл не записан", "Файл не записан: " + path, Icon::Error);
        return {};
    }
    return path;
}

int Ed501View::zipMembers(Queue<qZipList>& list) {
    list.free();
    if (!kind.zip)
        return -2;
    if (zipFile_.empty())
        zipFile_ = writeDocumentFile();
    if (zipFile_.empty())
        return -2;
    cBSZIP zip;
    return zip.mZipList(zipFile_, list);
}

int Ed501View::openMember(std::string_view name) {
    if (zipFile_.empty() || folder().empty())
        return -1;
    cBSZIP zip;
    return zip.mUnzipOpen(zipFile_, name, folder_);
}

int Ed501View::openDocument() {
    const std::string name = "document" + kind.extension;
    if (kind.extension.empty() || !cBSZIP::isDocumentType(name)) {
        message("Просмотр ED501",
                "Документ не открыт: его вид не относится к документам (pdf, txt, xml, doc, "
                "xls ...)",
                Icon::Warning);
        return -1;
    }
    const std::string path = writeDocumentFile();
    if (path.empty())
        return -1;
    ui().shellOpen(path);
    return 0;
}

std::string Ed501View::attachmentSaveName() const {
    return "d:\\ED501_Att_" + keyPart();
}
std::string Ed501View::documentSaveName() const {
    return "d:\\ED501_Doc_" + keyPart() + kind.extension;
}
std::string Ed501View::unicodeSaveName() const {
    return "d:\\ED501_DOC_UNI_" + keyPart();
}

std::string Ed501View::contactsBic() const {
    const std::string receiver = WorkplacePickers::receiverBic(r_.ACTUALRECEIVER.view());
    if (receiver != trim(u_.SZBIC.view()))
        return receiver;
    return WorkplacePickers::receiverBic(r_.EDAUTHOR.view());
}

int Ed501View::saveAs(std::string_view proposed, std::string_view bytes) {
    if (WorkplacePickers::mExportToFile(u_, proposed, bytes) == 0)
        return 0;
    FilePick pick;
    pick.title = "Сохранение данных в файл";
    const std::size_t slash = proposed.find_last_of("\\/");
    pick.folder = std::string(proposed.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
    pick.name =
        std::string(slash == std::string_view::npos ? proposed : proposed.substr(slash + 1));
    pick.filter = "Все файлы|*.*";
    pick.save = true;
    const std::vector<std::string> chosen = ui().pickFiles(pick);
    if (chosen.empty() || chosen.front().empty())
        return -1;
    const std::string folderOfFile = fs::folderOf(chosen.front());
    if (!folderOfFile.empty())
        (void)fs::createFolders(folderOfFile);
    if (!fs::writeAll(chosen.front(), bytes)) {
        message("Файл не записан", "Файл не записан: " + chosen.front(), Icon::Error);
        return -1;
    }
    return 0;
}

Queue<tqEDLog> Ed501View::history() const {
    Queue<tqEDLog> log;
    gEDRef k;
    k.EDNO = r_.EDNO;
    k.EDDATE = r_.EDDATE;
    k.EDAUTHOR = r_.EDAUTHOR.view();
    EdHistory(u_).mGetEDHistory(k, log);
    return log;
}

int Ed501View::print() {
    if (kind.number != 0) {
        message("Документ не напечатан",
                "Печать документа этого вида не предусмотрена.||Подробности: DocType = " +
                    std::to_string(kind.number),
                Icon::Warning);
        return -1;
    }
    return RnpReports::print(ed501Pages(u_, r_, att, doc), "ED501");
}

} // namespace tq
