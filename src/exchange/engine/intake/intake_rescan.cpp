// The rescan of the incoming folders: received archives and transport receipts get ".kvt"
// names once, the folders are listed and compared with the received-items list, and the
// list is rebuilt only when something changed.
#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_intake_handler.h"
#include "exchange/engine/intake/intake.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tq {

using namespace intake;

namespace {

// A receipt identifier as it may appear in a file name: letters, digits and "-" only.
std::string plainId(std::string_view id) {
    std::string out;
    for (char c : id) {
        // isalnum is undefined for negative values, and letters of code page 1251 are negative
        // where char is signed.
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-')
            out += c;
    }
    // Dots and slashes are gone by now, so "..\ab-12" comes out as "ab-12"; an identifier with no
    // allowed character gives an empty string.
    return out.substr(0, 64);
}

} // namespace

// Appends to out, so one list can collect several folders and masks. The folder must end with its
// separator, because names are joined to it directly. A folder that cannot be listed adds nothing
// and raises no error.
void cExdIntake::listInto(std::vector<Listed>& out, const std::string& folder,
                          std::string_view mask) {
    std::vector<fs::Entry> entries;
    if (!fs::list(folder, entries, mask))
        return;
    for (const fs::Entry& en : entries) {
        if (en.info.attrib & fs::AttrDirectory)
            continue;
        // A link, a pipe or a device is nobody's receipt: never listed, so never read, bound,
        // renamed or archived.
        if (en.info.attrib & (fs::AttrLink | fs::AttrSystem)) {
            exd_.mLog(plainOnlyText(folder + en.name), 2);
            continue;
        }
        Listed l;
        l.name = en.name;
        l.full = folder + en.name;
        l.date = en.info.date;
        l.time = en.info.time;
        // The minimum is taken in 64 bits before the cast, so a 3 GB file is held as 2147483647
        // and not as a negative size.
        l.size = static_cast<int32_t>(std::min<uint64_t>(en.info.size, INT32_MAX));
        l.attrib = static_cast<uint8_t>(en.info.attrib);
        out.push_back(std::move(l));
    }
}

// Only writes the log, one line for each property that differs; the decision to rebuild is made in
// compareByName.
void cExdIntake::logDiff(const Listed& t, const QAR& a) {
    const std::string an(trimRight(a.NAME.view()));
    if (t.name != an)
        exd_.mLog(t.name + "!=" + an, 1);
    if (t.date != a.DATE)
        exd_.mLog(an + ": " + showDate(t.date) + "!=" + showDate(a.DATE), 1);
    if (t.time != a.TIME)
        exd_.mLog(an + ": " + showTime(t.time) + "!=" + showTime(a.TIME), 1);
    const int32_t size = a.SIZE;
    if (t.size != size)
        exd_.mLog(an + ": " + std::to_string(t.size) + "!=" + std::to_string(size), 1);
}

// Relies on changed being 1 on entry, as Rescan sets it: the flag is cleared only when the counts
// agree, and set again at the first difference. Lists of different length therefore go straight to
// the rebuild. With shortName the size is compared with LORIGINSIZE instead of SIZE.
int cExdIntake::compareByName(Queue<QAR>& qAr, std::vector<Listed>& temp, bool shortName) {
    if (temp.size() == qAr.records()) {
        changed = 0;
        // The binary search below needs this order.
        std::sort(temp.begin(), temp.end(),
                  [](const Listed& a, const Listed& b) { return a.name < b.name; });
        for (const QAR& a : qAr) {
            const std::string an(trimRight(a.NAME.view()));
            auto it =
                std::lower_bound(temp.begin(), temp.end(), an,
                                 [](const Listed& l, const std::string& n) { return l.name < n; });
            // Catches a swap that leaves the count alone: with a and b in the list and a and c in
            // the folder, both have two items, but b is not found.
            if (it == temp.end() || it->name != an) {
                changed = 1;
                break;
            }
            const int32_t size = shortName ? a.LORIGINSIZE : a.SIZE;
            // The name is the same but the file was replaced or written to since it was listed.
            if (it->date != a.DATE || it->time != a.TIME || it->size != size) {
                logDiff(*it, a);
                changed = 1;
                break;
            }
        }
    } else if (!shortName) {
        exd_.mLog("records(qTemp) != records(qAr) " + std::to_string(temp.size()) + "=" +
                      std::to_string(qAr.records()),
                  1);
    }
    if (changed)
        rebuild(qAr, temp);
    else
        exd_.mLog(shortName ? "Rescan: Изменений не найдено..." : "нет новых файлов", 1);
    return changed;
}

// Makes the list anew from the files found, so whatever was worked out for the old entries is
// dropped. That is why it runs only after a difference was seen.
void cExdIntake::rebuild(Queue<QAR>& qAr, const std::vector<Listed>& temp) {
    exd_.mFree_qAr_Main(qAr);
    for (const Listed& t : temp) {
        QAR e;
        e.NAME = std::string(trimRight(t.name));
        e.DATE = t.date;
        e.TIME = t.time;
        e.SIZE = t.size;
        e.ATTRIB = t.attrib;
        e.SZFNFULL = t.full;
        // Equal to SIZE at first; compareByName with shortName checks this copy, so a later change
        // of SIZE does not look like a new file.
        e.LORIGINSIZE = t.size;
        qAr.add(e);
    }
}

// The renames come first and the listing last, so a file that gets its ".kvt" name in place is
// picked up in the same pass. Renamed files no longer match the masks of the rename steps, which
// is what keeps them from being renamed again.
int cExdIntake::mRescan_Astra(Queue<QAR>& qAr) {
    std::vector<std::string> roots;
    if (FASTRANETPATH && !trim(exd_.SZASTRANETPATH.view()).empty()) {
        std::string_view all = exd_.SZASTRANETPATH.view();
        std::size_t at = 0;
        while (at <= all.size()) {
            std::size_t bar = all.find('|', at);
            std::string part(
                trim(all.substr(at, bar == std::string_view::npos ? all.npos : bar - at)));
            if (!part.empty())
                roots.push_back(part);
            if (bar == std::string_view::npos)
                break;
            at = bar + 1;
        }
    }
    // The local path is searched too when network roots are in use. Like them it must carry its
    // own trailing separator, since the mailbox name is joined to it directly.
    roots.emplace_back(exd_.SZASTRAPATH.view());
    std::vector<std::string> folders;
    for (const std::string& f : roots)
        folders.push_back(f + std::string(exd_.SZASTRAMAILBOX.view()) + "\\" +
                          std::string(exd_.SZASTRAUSER.view()) + "\\" +
                          std::string(exd_.SZASTRAR.view()) + "\\");
    // A failed rename is shown and the loop goes on; the file keeps its name, so the next pass
    // tries it again.
    auto renameTo = [&](const std::string& from, const std::string& to) {
        if (Status st = fs::rename(from, to, false); !st)
            message("Ошибка повторного просмотра папок",
                    "Папка " + from + " не переименована в " + to +
                        ": проверьте, что файлы папки не открыты другой программой.|" +
                        cMisc().mGetErrorText(int32_t(st.code())) +
                        "||Подробности: while renaming|" + from + "| in |" + to,
                    Icon::Error);
    };
    for (const std::string& d : folders) {
        std::vector<Listed> arj;
        listInto(arj, d, "*.arj");
        for (const Listed& l : arj)
            exd_.mRenameToKVT(l.full);
    }
    for (const std::string& d : folders) {
        std::vector<Listed> xml;
        listInto(xml, d, "*.xml");
        for (const Listed& l : xml) {
            // An XML file that is not a transport receipt just gets the suffix: "a.xml" becomes
            // "a.xml.kvt". The name is compared in lower case.
            if (lower1251(l.name).find("_receipt.") == std::string::npos) {
                renameTo(l.full, l.full + ".kvt");
                continue;
            }
            ExdReceiptIdReader read = exd_.modules().receiptIdReader();
            std::string id;
            int rc = 0;
            if (read)
                rc = read(exd_, l.full, id);
            else
                ExdModules::unprovidedReader(exd_, "mGetReceiptID");
            // The identifier was read from the received file and becomes part of a file name, so
            // it is reduced to harmless characters before use.
            id = plainId(id);
            // Without a reader, or when it reports an error, the receipt stays in the mailbox
            // folder. The identifier may be empty here, which gives a name such as
            // "x_receipt.xml_.kvt".
            if (!read || rc != 0) {
                renameTo(l.full, l.full + "_" + id + ".kvt");
                continue;
            }
            // Expanded with form 0 and today's date, as the receipt is not yet tied to any form; a
            // mask that expands to blank leaves the file where it is.
            std::string folder = exd_.mExpandTokens(exd_.SZMASKSAVEDIR.view(), 0, 0, today());
            if (trim(folder).empty()) {
                renameTo(l.full, l.full + "_" + id + ".kvt");
                continue;
            }
            folder = fs::withBackslash(folder);
            (void)fs::createFolders(folder);
            // The receipt leaves the mailbox for the save folder in the same step that renames it.
            renameTo(l.full, folder + l.name + "_" + id + ".kvt");
        }
    }
    for (const std::string& d : folders) {
        std::vector<Listed> txt;
        listInto(txt, d, "*.txt");
        for (const Listed& l : txt) {
            if (lower1251(l.name).find("notification_") == std::string::npos)
                continue;
            // A new GUID goes into each name, so notifications that arrive under the same name do
            // not collide. The buffer starts zeroed and has room for 32 digits and the terminator.
            char guid[40] = {};
            exd_.PCIO->mNewGUIDHex(guid, sizeof guid);
            renameTo(l.full, l.full + "_" + guid + ".kvt");
        }
    }
    std::vector<Listed> temp;
    const std::string B = chars(exd_.SZBANKBIC.view(), 5, 9);
    for (const std::string& d : folders) {
        listInto(temp, d, "*.kvt*");
        if (!B.empty())
            for (const char* tail : {"9??.???", "k??.???", "x??.???"})
                listInto(temp, d, B + tail);
    }
    // A name two masks match is listed once.
    std::sort(temp.begin(), temp.end(),
              [](const Listed& a, const Listed& b) { return a.full < b.full; });
    // The full path is the key, so files of the same name in two mailbox folders both stay.
    temp.erase(std::unique(temp.begin(), temp.end(),
                           [](const Listed& a, const Listed& b) { return a.full == b.full; }),
               temp.end());
    return compareByName(qAr, temp, false);
}

// Looks through one folder per distinct recipient code of the form types. With no form types
// nothing is found, and a list that was not empty is cleared.
int cExdIntake::mRescan_REX400(Queue<QAR>& qAr) {
    std::vector<std::pair<std::string, std::string>> rows; // folder, mask
    std::vector<std::string> codes;
    if (exd_.PQTYPE)
        for (const tqFormType& ft : *exd_.PQTYPE)
            for (std::string_view code : {ft.SZSENDTO.view(), ft.SZSENDTOXML.view()}) {
                std::string c(trim(code));
                // Several form types can share a code; a folder taken twice would list its files
                // twice.
                if (c.empty() || std::find(codes.begin(), codes.end(), c) != codes.end())
                    continue;
                codes.push_back(c);
                // A code "ABC" gives the folder "ABC.in\" under the receive path. It is created if
                // absent, so a new recipient needs no setup by hand.
                const std::string folder =
                    std::string(exd_.SZREX400_RECEIVE.view()) + "\\" + c + ".in\\";
                (void)fs::createFolders(folder);
                rows.emplace_back(folder, std::string(exd_.SZREX400_FILEMASK.view()));
            }
    std::vector<Listed> temp;
    for (const auto& [folder, mask] : rows)
        listInto(temp, folder, mask.empty() ? std::string_view("*.*") : std::string_view(mask));
    return compareByName(qAr, temp, false);
}

// Nothing is renamed here: every file in the folder counts as received, and sizes are compared
// with LORIGINSIZE.
int cExdIntake::mRescan_PSD(Queue<QAR>& qAr) {
    std::vector<Listed> temp;
    listInto(temp, fs::withBackslash(std::string(exd_.SZPSD_RECEIVE.view())), "*.*");
    return compareByName(qAr, temp, true);
}

int cExdIntake::mRescan_UTA(Queue<QAR>& qAr) {
    const std::string folder = fs::withBackslash(std::string(exd_.SZUTA_RECEIVE.view()));
    std::vector<Listed> arj;
    listInto(arj, folder, "*.arj");
    for (const Listed& l : arj)
        exd_.mRenameToKVT(l.full);
    // Listed again from scratch, since the names in arj are out of date once the archives are
    // renamed.
    std::vector<Listed> temp;
    listInto(temp, folder, "*.*");
    return compareByName(qAr, temp, true);
}

// Logs every time but shows a box only when the text differs from the last one shown, so a timer
// repeating the same failure does not pile up boxes. Clearing changed tells the caller that the
// list was left as it is.
int cExdIntake::refuse(const std::string& text, bool box) {
    exd_.mLog(text, 1);
    if (box && text != refused_) {
        refused_ = text;
        message("Ошибка повторного просмотра папок", text, Icon::Error);
    }
    changed = 0;
    return -1;
}

// The folder is what gets checked; key and value only name the setting in the log line. On false
// the caller must return -1 without scanning.
bool cExdIntake::receiveFolderUsable(const char* key, std::string_view value,
                                     const std::string& folder) {
    if (fs::isDir(folder))
        return true;
    // In the exchange log (which the main window shows) only: a workstation whose transport is
    // not set up yet meets this on every pass of its timer.
    refuse("Настройка " + std::string(key) + " = \"" + std::string(value) + "\": папка приема " +
               folder + (fs::exists(folder) ? " - не папка" : " не найдена") +
               ". Квитанции не ищутся",
           false);
    return false;
}

// Returns 1 when the list was rebuilt, 0 when nothing changed and -1 when the transport setting or
// folder cannot be used; in the last case the lists are not touched.
int cExdIntake::Rescan(ExdReceiptLists& lists) {
    exd_.mInit();
    // Must be set before a scan, because compareByName clears it but does not set it when the
    // counts differ.
    changed = 1;
    const std::string t(trim(exd_.SZTRANSPORTTYPE.view()));
    if (t.empty() || t == "0") {
        // The local mailbox folder (where the transport's network folders are not used).
        const bool net = FASTRANETPATH && !trim(exd_.SZASTRANETPATH.view()).empty();
        const std::string folder = std::string(exd_.SZASTRAPATH.view()) +
                                   std::string(exd_.SZASTRAMAILBOX.view()) + "\\" +
                                   std::string(exd_.SZASTRAUSER.view()) + "\\" +
                                   std::string(exd_.SZASTRAR.view()) + "\\";
        // Checked only when the local folder is the sole source; with network roots in use, one
        // missing folder must not stop the search of the others.
        if (!net && !receiveFolderUsable("szAstraPath", exd_.SZASTRAPATH.view(), folder))
            return -1;
        mRescan_Astra(lists.qAr);
    } else if (t == "1") {
        // No folder check here: this scan creates the folders it reads.
        mRescan_REX400(lists.qAr);
    } else if (t == "2") {
        // A missing folder would list as empty, and the comparison would then wipe the current
        // list. The check keeps the list instead.
        if (!receiveFolderUsable("szPSD_Receive", exd_.SZPSD_RECEIVE.view(),
                                 fs::withBackslash(std::string(exd_.SZPSD_RECEIVE.view()))))
            return -1;
        mRescan_PSD(lists.qAr);
    } else if (t == "3") {
        if (!receiveFolderUsable("szUTA_Receive", exd_.SZUTA_RECEIVE.view(),
                                 fs::withBackslash(std::string(exd_.SZUTA_RECEIVE.view()))))
            return -1;
        mRescan_UTA(lists.qAr);
    } else {
        return refuse("Вид транспорта \"" + t +
                          "\" не из списка: выберите \"Транспорт:\" на вкладке \"Банк\" окна "
                          "\"Настройка\" (0 - Astra, 1 - Rex400, 2 - ПТК ПСД, 3 - УТА). Квитанции "
                          "не ищутся.||Подробности: Настройка szTransportType = \"" +
                          t + "\"",
                      true);
    }
    // A pass that got this far forgets the last refusal, so the same error is shown in a box again
    // if it returns.
    refused_.clear();
    if (changed) {
        // An empty list gives empty tab texts; three entries give "KVT (3)" and "Список (3)".
        const std::string n = lists.qAr.empty() ? std::string()
                                                : " (" + std::to_string(lists.qAr.records()) + ")";
        lists.kvtTab = n.empty() ? std::string() : "KVT" + n;
        lists.arTab = n.empty() ? std::string() : "Список" + n;
    }
    // The mail agent is started or woken when the e-mail handler is there.
    if (auto* mail = exd_.modules().intakeStepHandler(IntakeStep::MailAgent))
        mail->mIntakeStep(IntakeStep::MailAgent, nullptr, 0);
    return changed;
}

} // namespace tq
