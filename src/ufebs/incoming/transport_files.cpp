/*
 * Lists the files of the transport mailboxes and shows their contents to the operator.
 * mScanMailBox fills the two lists according to the chosen transport. The viewers parse or decode
 * a file and pass it to the tags window, the text viewer or the shell, depending on its kind, and
 * mExportXMLTags writes the tag tree to a spreadsheet. The XML log is shared through the cUFEBC
 * object, so the viewers clear it before parsing to show the entries of that parse alone.
 */
#include "ufebs/incoming/transport_files.h"

#include "common/tcio.h"
#include "common/tqxml.h"
#include "formats/xls/xlrun.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/day_base.h"
#include "ufebs/incoming/svk_link.h"
#include "ufebs/incoming/transport_in_file.h"
#include "ufebs/incoming/transport_windows.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace tq {

namespace {}

TransportFiles::TransportFiles(cUFEBC& u) : u_(u) {}

int TransportFiles::mScanMailBox(Queue<tqFiles>& outgoing, Queue<tqFiles>& incoming) {
    if (u_.mInit() != 0)
        return 0;
    // Descriptions of incoming files live only in the list, so they are saved by full path before
    // the list is emptied and put back after the scan; a file that has gone loses its entry.
    std::map<std::string, std::string> errors;
    for (const tqFiles& f : incoming)
        if (!f.SZDESC.empty())
            errors[f.SZFULLNAME.str()] = f.SZDESC.str();
    outgoing.free();
    incoming.free();
    if (u_.SZTRS_APP.view() == "2") {
        // The transport server's mailbox: the files waiting to be sent; received messages are
        // the server's list.
        if (fs::exists(SvkLink::kOutbox))
            tcIO().mDir2Queue(outgoing, SvkLink::kOutbox, true, "*.*", 0);
        return 0;
    }
    // Both lists are already empty here, so a refusal with -1, -2 or -3 does not leave rows of an
    // earlier transport on show.
    if (u_.SZTRS_APP.view() != "3")
        return -1;
    u_.mSelectAstraSVK();
    if (u_.SZASTRASVKPATH.empty())
        return -2;
    if (u_.SZASTRASVKCODE.empty())
        return -3;
    std::string box(u_.SZASTRASVKPATH.view());
    box = fs::withBackslash(box);
    // With the client in C:\Astra and the connection ABC, the incoming folder is
    // C:\Astra\MailBox\ABC\r\.
    box += "MailBox\\" + u_.SZASTRASVKCODE.str();
    tcIO io;
    // Two folders feed the incoming list, the second one with flag 1 so that its rows are scanned
    // apart from the ordinary messages.
    const struct {
        Queue<tqFiles>& list;
        std::string folder;
        int32_t flag;
    } scans[] = {{outgoing, box + "\\s\\", 0},
                 {incoming, box + "\\r\\", 0},
                 {incoming, box + "\\r\\info\\", 1}};
    for (const auto& s : scans) {
        u_.mTrace("Поиск " + s.folder + "*.*", 0);
        io.mDir2Queue(s.list, s.folder, true, "*.*", s.flag);
    }
    for (tqFiles& f : incoming)
        if (auto e = errors.find(f.SZFULLNAME.str()); e != errors.end())
            f.SZDESC = e->second;
    return 0;
}

int TransportFiles::mPreviewTransportFile(std::string_view path, int32_t profile) {
    // The encryption type is tested before the transport, so one warning at most appears; without
    // the client nothing is shown.
    if (u_.SZCBR_APP.view() != "2")
        message("Внимание!", "Тип шифрования д.б. Сигнатура", Icon::Warning);
    else if (u_.SZTRS_APP.view() != "3")
        message("Внимание!", "Тип транспорта д.б. AstraSVK", Icon::Warning);
    else if (u_.PCISVK)
        u_.PCISVK->showTransportFile(path, profile);
    return 0;
}

int TransportFiles::mViewXMLTags(tqXML& q) {
    if (TransportWindows* w = TransportWindows::bound())
        w->viewXMLTags(u_, q);
    return 0;
}

int TransportFiles::mViewFileTags(std::string_view path) {
    tqXML q;
    u_.mXML_ClearLog();
    DayBase(u_).mXML_LoadFile(q, path);
    return mViewXMLTags(q);
}

int TransportFiles::mShowInFile(std::string_view path) {
    TransportInFile t(u_);
    tqXML q;
    // The tags window lists the XML log of this parse alone.
    u_.mXML_ClearLog();
    std::string decoded;
    const int r = t.mDecodeInFile(path, q, decoded);
    // The decoded file is removed on this path as well: a failed decoding may already have named
    // one.
    if (r != 0) {
        TransportInFile::removeDecoded(decoded);
        return r;
    }
    message("Внимание!", "Входящий файл расшифрован: " + decoded, Icon::Information);
    // The decoded file is removed only after the tags window has returned, so it exists while the
    // operator sees its name.
    mViewXMLTags(q);
    TransportInFile::removeDecoded(decoded);
    return 0;
}

int TransportFiles::mOpenInfoFile(std::string_view path, int quiet) {
    if (quiet)
        return 0;
    const std::string name(trimPadded(path));
    const std::size_t slash = name.find_last_of("\\/");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : lower1251(base.substr(dot + 1));
    // Without a dot the stem is the whole name. For Day_VCN.ARJ the extension is arj and the stem
    // day_vcn, so the test below matches whatever the letter case, and nothing is opened.
    const std::string stem = lower1251(base.substr(0, dot));
    tcIO io;
    if (ext.empty() || ext == "txt")
        io.mViewTxtFile(name, 0);
    else if (ext == "arj" && stem.size() >= 4 && stem.compare(stem.size() - 4, 4, "_vcn") == 0)
        return 0;
    else if (shellOpensSafely(name))
        io.mShellOpen(name);
    else
        io.mViewTxtFile(name, 0);
    return 0;
}

bool TransportFiles::shellOpensSafely(std::string_view file) {
    const std::size_t slash = file.find_last_of("\\/");
    const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
    // The dot is sought after the last slash, so a dot in a folder name does not count. Only the
    // last extension decides: a.pdf.exe gives exe, is refused here, and mOpenInfoFile shows it as
    // text.
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string ext = lower1251(base.substr(dot + 1));
    static const char* const kShell[] = {"txt", "xml",  "pdf", "xls", "xlsx", "png",
                                         "jpg", "jpeg", "gif", "bmp", "tif",  "tiff"};
    for (const char* k : kShell)
        if (ext == k)
            return true;
    return false;
}

int TransportFiles::mSVK_ViewObject(std::string_view path, uint32_t pos1, uint32_t pos2) {
    fs::File f;
    if (Status st = f.open(path, fs::Mode::Read); !st) {
        message("Файл не прочитан",
                fs::openFailureWords(path, st) + "||Подробности: mSVK_ViewObject|Error open " +
                    std::string(path),
                Icon::Error);
        return -1;
    }
    // Positions count from 1 and both ends belong to the object: 11 to 20 is 10 bytes, read from
    // offset 10. Since pos1 is at least 1, the length can't overflow 32 bits.
    if (pos1 == 0 || pos2 < pos1)
        return -1;
    const uint32_t want = pos2 - pos1 + 1;
    auto shortRead = [&] {
        message("Файл не прочитан",
                "Объект файла " + std::string(path) +
                    " прочитан не полностью.|Проверьте файл и повторите." +
                    "||Подробности: mSVK_ViewObject|Error read all file " + std::string(path) +
                    "|Size = " + std::to_string(want),
                Icon::Error);
        return -1;
    };
    // Tested before the buffer is allocated, so positions taken from a damaged file can't ask for
    // a huge block.
    if (want > kMaxObjectBytes)
        return shortRead();
    std::string text(want, '\0');
    std::size_t got = 0;
    if (!f.seek(pos1 - 1) || !f.read(text.data(), want, got))
        return -1;
    if (got < want)
        return shortRead();
    // The object is signed and encrypted: what the operator can check is its text and size.
    std::string decoded;
    // The decoding serves only the size in the heading; the window shows the Base64 text itself. A
    // failed decoding is shown as 0 bytes.
    const int32_t n = u_.mBase64Decode(text, decoded);
    const std::string head = "Object: " + std::to_string(want) + " (Base64), " +
                             std::to_string(n > 0 ? n : 0) + " (decoded)\r\n\r\n";
    tcIO io;
    io.mViewBuff(head + text, 0, path);
    return 0;
}

void TransportFiles::tagNames(const tqXML& q, Queue<tqXMLTagName>& rows) {
    rows.free();
    for (std::size_t i = 1; i <= q.records(); ++i) {
        tqXMLTagName r;
        // The depth becomes leading spaces; levels can be negative, so a level of -3 also gives
        // three.
        r.STR = std::string(static_cast<std::size_t>(std::abs(q.level(i))), ' ') +
                std::string(q.name(i));
        rows.add(r);
    }
}

int32_t TransportFiles::mExportXMLTags(const tqXML& q, std::string& fileName, int32_t mode) {
    Queue<tqXMLTagName> rows;
    tagNames(q, rows);
    // The writer works on a fixed buffer, so a longer name is cut to fit, and an empty one is
    // replaced by kExportFile. The name left in the buffer goes back to the caller whatever the
    // result.
    char name[256] = {};
    copyCut(name, sizeof name, fileName.empty() ? kExportFile : std::string_view(fileName));
    XlsQueue<tqXMLTagName> view(rows);
    cXLS x;
    const int32_t rc = xlRun::iWriteFromQueue(&x, name, sizeof name, view, mode, nullptr, "20000",
                                              0, "Список XML");
    fileName = name;
    return rc;
}

} // namespace tq
