/*
 * Connects the workplace to two transport clients: Astra, whose connection names are read from its
 * AstraC.INI, and the transport server, reached through PCISVK. Both sides keep their state in the
 * cUFEBC object, where LCONNECTSTATUS tells whether mSVK_Connect should connect or disconnect. A
 * file for the server waits in kOutbox, is handed over by mSVK_SendOutbox, and is moved to
 * kSentBox by mSVK_MoveSent once it was taken.
 */
#include "ufebs/incoming/svk_link.h"

#include "platform/fs.h"
#include "ufebs/core/isvk_facade.h"
#include "ufebs/core/ufebs.h"
#include "ufebs/incoming/astra_connections.h"
#include "ufebs/incoming/transport_windows.h"

namespace tq {

SvkLink::SvkLink(cUFEBC& u) : u_(u) {}

int SvkLink::mSVK_SelectConnection(std::string& field, int test) {
    // Run before the paths are read, as in mSVK_DefaultConnection.
    u_.mSelectAstraSVK();
    const std::string folder =
        fs::withBackslash(test ? u_.SZASTRASVKPATH_TEST.view() : u_.SZASTRASVKPATH_PROM.view());
    if (folder.empty())
        return 0;
    TransportWindows* w = TransportWindows::bound();
    if (!w)
        return 0;
    const std::string ini = folder + "AstraC.INI";
    const std::vector<tqAstraConnection> rows = AstraConnections::list(ini);
    int selected = -1;
    // Ends at the first row equal to the current name; -1 tells the window that none matches.
    for (std::size_t i = 0; i < rows.size() && selected < 0; ++i)
        if (rows[i].SZSTR.view() == field)
            selected = static_cast<int>(i);
    // "Проба" tries the connection with the client of the circuit whose list is shown.
    const int chosen = w->selectConnection(ini, rows, selected, [&](std::size_t i) {
        if (i < rows.size())
            AstraConnections::tryConnection(u_, folder, rows[i].SZSTR.view());
    });
    // A negative or too large answer leaves the field unchanged. The name is cut to 63 characters,
    // leaving one of the field's 64 for the terminator.
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < rows.size())
        field = rows[static_cast<std::size_t>(chosen)].SZSTR.str().substr(0, 63);
    return 0;
}

int SvkLink::mSVK_DefaultConnection(std::string& target, int clear) {
    if (clear)
        u_.SZASTRASVKCODE = "";
    // A name already chosen wins over the default; only `clear` makes the search run again.
    if (!u_.SZASTRASVKCODE.empty())
        return 0;
    u_.mSelectAstraSVK();
    if (u_.SZASTRASVKPATH.empty())
        return 0;
    const std::string name =
        AstraConnections::defaultName(fs::withBackslash(u_.SZASTRASVKPATH.view()) + "AstraC.INI");
    if (!name.empty())
        target = name;
    return 0;
}

int SvkLink::mSVK_Connect() {
    if (!u_.PWINDOW)
        return -1;
    gCB_SVK& g = u_.GCB_SVK;
    if (u_.LCONNECTSTATUS == 0) {
        // Filled once and kept. The block holds addresses of fields inside the object, not copies,
        // so the object must stay in place as long as the client uses the block.
        if (!g.FINIT) {
            if (!u_.PQCONNECTIONS)
                u_.PQCONNECTIONS = std::make_unique<Queue<tqSvkConnection>>();
            g.PTR = &u_;
            g.PWINDOW = u_.PWINDOW;
            g.FINIT = 1;
            g.PID_CONNECTION = &u_.ID_CONNECTION;
            g.PLCONNECTSTATUS = &u_.LCONNECTSTATUS;
            g.PSZCONNECTSTATUS = &u_.SZCONNECTSTATUS;
            g.PQCONNECTIONS = u_.PQCONNECTIONS.get();
        }
        if (u_.PCISVK) {
            // The block is attached before connect; code 1 goes with connecting, 2 with
            // disconnecting.
            u_.PCISVK->attachConnection(g, 1);
            u_.PCISVK->connect();
        }
    } else if (g.FINIT && u_.PCISVK) {
        u_.PCISVK->attachConnection(g, 2);
    }
    return 0;
}

int SvkLink::mSVK_SendOutbox() {
    if (!u_.PWINDOW || !u_.PCISVK)
        return -1;
    std::vector<fs::Entry> entries;
    (void)fs::list(kOutbox, entries);
    std::vector<std::string> files;
    for (const fs::Entry& e : entries)
        if (!(e.info.attrib & fs::AttrDirectory))
            files.push_back(std::string(kOutbox) + e.name);
    // The test is needed because mSVK_Connect toggles: called while connected, it would disconnect
    // just before the upload.
    if (u_.LCONNECTSTATUS == 0)
        mSVK_Connect();
    // Called for an empty mailbox too, since the server's list is asked for after the files.
    return u_.PCISVK->upload(files);
}

std::string SvkLink::mSVK_MoveSent(std::string_view path, std::string_view instanceId) {
    // Only a file of the mailbox is moved: the path is the one the send was asked for.
    const std::string name = fs::nameOf(path);
    // The path must be exactly the mailbox plus a plain name: SVK\Send\a.xml passes, while the
    // same name under another folder or in a subfolder does not.
    if (std::string(path) != std::string(kOutbox) + name || !fs::isPlainName(name))
        return {};
    if (!fs::createFolders(kSentBox)) {
        u_.mTrace("Не создана папка отправленных " + std::string(kSentBox), 1);
        return {};
    }
    // If the rename to a.xml fails, a.xml.17 is tried for instance 17.
    for (const std::string& target :
         {std::string(kSentBox) + name, std::string(kSentBox) + name + "." + std::string(instanceId)})
        if (fs::rename(path, target))
            return target;
    u_.mTrace("Отправленный файл не перенесен в " + std::string(kSentBox) + ": " + name, 1);
    return {};
}

int SvkLink::mSVK_EditConnection(Queue<tqSvkConnection>& list, tqSvkConnection& current, int mode) {
    return u_.PCISVK ? u_.PCISVK->editConnection(list, current, mode) : 0;
}

int SvkLink::mSVK_SaveConnections(int /*flag*/) {
    return 0;
}

void SvkLink::mClearFileAttributes(std::string_view path) {
    if (!fs::setAttributes(path, 0))
        u_.mTrace("Атрибуты не сняты: " + std::string(path), 1);
}

void SvkLink::mSetArchiveAttribute(std::string_view path) {
    if (!fs::setAttributes(path, fs::AttrArchive))
        u_.mTrace("Атрибут не установлен: " + std::string(path), 1);
}

} // namespace tq
