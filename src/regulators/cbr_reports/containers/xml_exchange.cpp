/*
 * Keeps the operator's four folders of XML files as queues in memory and acts on their rows. mOpen
 * has to come first: it sets the paths, the mask and the report date that mFill and the actions
 * read. mFill rebuilds all four queues from disk, so a row number is good only until the next
 * fill. Sending and archiving both end in move and then refill, whether or not the step succeeded,
 * so the lists follow the disk.
 */
#include "regulators/cbr_reports/containers/xml_exchange.h"

#include "common/misc.h"
#include "common/tcio.h"
#include "exchange/core/exd.h"
#include "exchange/core/exd_crypto.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"
#include "regulators/cbr_reports/containers/cexd_mpso.h"

#include <algorithm>

namespace tq::modules::cbr_reports {

namespace {

// An ini key with the text used when the key is absent. The kSetTpsod flag has no fixed default
// here, because mOpen takes it from the exchange object.
struct Setting {
    const char* key;
    const char* def;
};
constexpr Setting kSetToTU{"EXD_XML_szPathToTU", "work\\EXD_XML\\ToTU\\"};
constexpr Setting kSetFromTU{"EXD_XML_szPathFromTU", "work\\EXD_XML\\FromTU\\"};
constexpr Setting kSetArh{"EXD_XML_szPathArh", "work\\EXD_XML\\Arh\\"};
constexpr Setting kSetReport{"EXD_XML_szPathReport", "work\\EXD_XML\\Report\\"};
constexpr const char* kSetTpsod = "EXD_XML_Add_Tpsod";
constexpr Setting kSetSvk{"EXD_XML_RunSVKcmd", "work\\EXD_XML\\SVK_MGTU_Reports.cmd"};

} // namespace

cXmlExchange::cXmlExchange(cEXD& exd, cEXD_MPSO& mpso) : exd_(exd), mpso_(mpso) {}

// Only a failed mInit gives false. A missing PCIO or PCCRYPTO is tolerated and leaves the weekday,
// the lists or the key queues unfilled.
bool cXmlExchange::mOpen() {
    if (exd_.mInit() != 0)
        return false;
    (void)exd_.mLoadSettings();
    SZMASK = "*.xml";
    REPORTDATE = today();
    if (exd_.PCIO)
        SZWEEKDAY = exd_.PCIO->mDate2Words(REPORTDATE, 0); // the weekday
    SZPATHTOTU = exd_.mGetIniValue(kSetToTU.key, kSetToTU.def);
    SZPATHFROMTU = exd_.mGetIniValue(kSetFromTU.key, kSetFromTU.def);
    SZPATHARH = exd_.mGetIniValue(kSetArh.key, kSetArh.def);
    SZPATHREPORT = exd_.mGetIniValue(kSetReport.key, kSetReport.def);
    // An absent flag reads as the workstation settings read it (their load has just run), so
    // this window and the settings window show the same state.
    FADDTPSOD = std::atoi(exd_.mGetIniValue(kSetTpsod, std::to_string(exd_.FEXD_XML_ADD_TPSOD)).c_str());
    SZRUNSVK = exd_.mGetIniValue(kSetSvk.key, kSetSvk.def);
    // Both queues are emptied before the test below, so reopening without a key folder or a crypto
    // object does not keep the keys of the previous opening.
    QSIGNKEYS.free();
    QCRYPTKEYS.free();
    const std::string keyFolder = upper1251(exd_.SZBASEDIR.view());
    if (exd_.PCCRYPTO && !trimRight(keyFolder).empty())
        (void)exd_.PCCRYPTO->mScanKeyDirs({{keyFolder, keyFolder}}, 0, QSIGNKEYS, QCRYPTKEYS);
    for (const auto* f : {&SZPATHTOTU, &SZPATHFROMTU, &SZPATHARH, &SZPATHREPORT}) {
        const std::string folder = fs::folderOf(f->view());
        if (!folder.empty())
            (void)fs::createFolders(folder);
    }
    // Comes last because it needs the paths, mask and date set above, and the folders just
    // created.
    mFill();
    return true;
}

// Blanks at the end of either number do not count in the comparison. The signing keys are searched
// first, so a number held by both lists gets the signing key's description.
std::string cXmlExchange::keyDescription(std::string_view keyId) const {
    const std::string_view id = trimRight(keyId);
    if (id.empty())
        return {};
    for (const Queue<tqExdKey>* keys : {&QSIGNKEYS, &QCRYPTKEYS})
        for (const tqExdKey& k : *keys)
            if (trimRight(k.KEY_ID.view()) == id)
                return k.SZALIAS.str() + " (" + k.SZTYPE.str() + ")";
    return {};
}

// Stores the current field values under the keys mOpen reads. The lists are not refilled here, so
// a changed path shows only after the next mFill.
void cXmlExchange::mSave() {
    exd_.mPutIniValue(kSetToTU.key, SZPATHTOTU.view());
    exd_.mPutIniValue(kSetFromTU.key, SZPATHFROMTU.view());
    exd_.mPutIniValue(kSetArh.key, SZPATHARH.view());
    exd_.mPutIniValue(kSetReport.key, SZPATHREPORT.view());
    exd_.mPutIniValue(kSetTpsod, std::to_string(FADDTPSOD));
    exd_.mPutIniValue(kSetSvk.key, SZRUNSVK.view());
}

// Takes the mask as typed, while mFill expands its tokens for the report tree. A blank folder
// gives an empty list.
void cXmlExchange::list(Queue<tqFiles>& q, std::string_view folder) {
    q.free();
    if (!trimRight(folder).empty() && exd_.PCIO)
        exd_.PCIO->mDir2Queue(q, folder, true, trimRight(SZMASK.view()));
    // Newest first: the later date wins, and the time decides only between files of the same date.
    q.sortBy([](const tqFiles& a, const tqFiles& b) {
        return a.DATE != b.DATE ? a.DATE > b.DATE : a.TIME > b.TIME;
    });
}

void cXmlExchange::mFill() {
    const std::string mask = exd_.mExpandTokens(trimRight(SZMASK.view()), 0, 0, REPORTDATE);
    Queue<tqFiles> found;
    if (!trimRight(SZPATHREPORT.view()).empty() && exd_.PCIO)
        exd_.PCIO->mDir2Queue(found, SZPATHREPORT.view(), true, mask);
    QREPORTS.free();
    tqXmlReportRow root;
    root.SZFN = "МПСО";
    root.LLEVEL = 1;
    // In the root row SIZE is the number of reports found, not bytes, and SZFULLFN is the folder
    // with the mask rather than a file. Code that takes a file from a row must therefore check
    // LLEVEL, as mSendReport does.
    root.SIZE = int32_t(found.records());
    root.SZFULLFN = fs::withSeparator(trimRight(SZPATHREPORT.view())) + mask;
    QREPORTS.add(root);
    for (const tqFiles& f : found) {
        tqXmlReportRow r;
        r.SZFN = trimRight(f.NAME.view());
        r.LLEVEL = 2;
        r.DATE = f.DATE;
        r.TIME = f.TIME;
        r.SIZE = f.SIZE;
        r.SZFULLFN = f.SZFULLNAME.view();
        QREPORTS.add(r);
    }
    list(QTO, SZPATHTOTU.view());
    list(QFROM, SZPATHFROMTU.view());
    list(QARH, SZPATHARH.view());
}

std::string cXmlExchange::caption(int which) const {
    switch (which) {
    case 1:
        return "В ТУ (" + std::to_string(QTO.records()) + ")";
    case 2:
        return "Из ТУ (" + std::to_string(QFROM.records()) + ")";
    default:
        return "Архив (" + std::to_string(QARH.records()) + ")";
    }
}

// Moves a file into the archive folder under its own name. A failure is shown to the operator
// here, so callers only pass the -1 on.
int cXmlExchange::move(std::string_view file) {
    const std::string target = fs::withSeparator(trimRight(SZPATHARH.view())) + fs::nameOf(file);
    if (Status st = fs::rename(file, target); !st) {
        message("Ошибка перемещения",
                "Не могу перенести файл:|" + std::string(file) + "|в|" + SZPATHARH.str() + "||" +
                    cMisc().mGetErrorText(int32_t(st.code())),
                Icon::Warning);
        return -1;
    }
    return 0;
}

int cXmlExchange::mSendReport(std::size_t row) {
    const tqXmlReportRow* r = QREPORTS.get(row);
    if (!r || r->LLEVEL != 2)
        return -1;
    // Copied before the question is asked: the window refills the lists when it regains focus, and
    // mFill frees the row that r points at.
    const std::string path = r->SZFULLFN.str();
    if (message("Внимание!", "Создать ТК на отправку " + path + "?", Icon::Question, BtnYes | BtnNo,
                BtnYes) != BtnYes)
        return -1;
    // The mailbox is state of the shared container handler. It is set for this one container and
    // cleared below on success and failure alike, so that it does not carry over to the next
    // container.
    mpso_.SZMAILBOX = FADDTPSOD == 1 ? kExdTestMailbox : "";
    int rc = mpso_.mMakeContainer_Short(path, SZPATHTOTU.view());
    // The report leaves its folder only after the container step gave 0; otherwise it stays in the
    // tree and can be sent again.
    if (rc == 0)
        rc = move(path);
    mpso_.SZMAILBOX.clear();
    mFill();
    return rc;
}

int cXmlExchange::mMoveToArchive(std::size_t row) {
    const tqFiles* r = QFROM.get(row);
    if (!r)
        return -1;
    const int rc = move(r->SZFULLNAME.view());
    mFill();
    return rc;
}

int cXmlExchange::mRunSvk() {
    const std::string command(trimRight(SZRUNSVK.view()));
    if (command.empty()) {
        message("Транспорт не запущен",
                "Файл запуска транспорта не задан.|Укажите его в поле \"Запуск транспорта\" на "
                "вкладке \"Установки\".",
                Icon::Warning);
        return -1;
    }
    // A command file that is not there, or does not start, is said: the operator waits for
    // the transport otherwise.
    if (!fs::exists(command)) {
        message("Транспорт не запущен",
                "Файл запуска транспорта не найден: " + command +
                    "|Укажите его в поле \"Запуск транспорта\" на вкладке \"Установки\".",
                Icon::Warning);
        return -1;
    }
    // The command runs detached, so 0 means that it was started and tells nothing of how the
    // transport ended.
    if (!proc::startDetached({command})) {
        message("Транспорт не запущен", "Файл запуска транспорта не запустился: " + command,
                Icon::Warning);
        return -1;
    }
    return 0;
}

int cXmlExchange::mView(std::size_t row) {
    const tqFiles* r = QFROM.get(row);
    if (!r)
        return -1;
    return mpso_.mViewTransportFile(r->SZFULLNAME.view());
}

} // namespace tq::modules::cbr_reports
