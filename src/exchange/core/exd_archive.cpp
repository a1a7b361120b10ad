// Archive folders, date paths and file names: file orders with a run-log line each, dated
// folders, unique receipt names (never over an existing file), the archive folder of a
// financial-monitoring form, the kind of its message file, the quoted part of a name.
#include "exchange/core/exd.h"
#include "exchange/core/exd_journal.h"
#include "exchange/core/fsfm_file_kind.h"

#include "common/misc.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/picture.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace tq {

namespace {

std::string folderPart(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

} // namespace

int cEXD::mRunFile2Arh(const Queue<tqFileOrder>& orders, Queue<tqRunMsg>& runLog) {
    mQLogC(runLog, "mRunFile2Arh вход");
    for (const tqFileOrder& o : orders) {
        const std::string from = o.SZFN1.str(), to = o.SZFN2.str();
        std::string folder = folderPart(to);
        if (!folder.empty())
            (void)fs::createFolders(folder); // a folder that cannot be made fails the order
        std::string text;
        switch (o.LACTION) {
        case 1: {
            if (fs::exists(to))
                (void)fs::removeFile(to);
            Status st = fs::copyFile(from, to, false);
            text = st ? "Файл скопирован: " + from + " в " + to
                      : "Ошибка копированиея: " + from + " в " + to + " " + failureText(st);
            break;
        }
        case 2: {
            Status st = fs::rename(from, to, true);
            text = st ? "Файл перемещен: " + from + " в " + to
                      : "Ошибка перемещения: " + from + " в " + to + " " + failureText(st);
            break;
        }
        case 3:
            if (!fs::exists(from)) {
                text = "Файл для удаления не найден: " + from;
            } else if (Status st = fs::removeFile(from); st) {
                text = "Файл удален: " + from;
            } else {
                text = "Ошибка удаления: " + from + " " + failureText(st);
            }
            break;
        default:
            continue;
        }
        mQLogC(runLog, text);
    }
    mQLogC(runLog, "mRunFile2Arh выход");
    return 0;
}

int cEXD::mGetDatePathRaw(std::string& folder, int32_t date, std::string& path) {
    path.clear();
    if (folder.empty())
        return 0;
    folder = fs::withBackslash(folder, fs::kBackslash);
    path = folder + dateText(date, "@d10\\", true) + "\\";
    return 1;
}

int cEXD::mGetDatePath(std::string& folder, int32_t date, std::string& path) {
    if (!mGetDatePathRaw(folder, date, path))
        return 0;
    path = mExpandTokens(path, 0, 0, date);
    return 1;
}

int cEXD::mKVT_TestArcPath(std::string& out, int32_t formId, std::string_view dateText) {
    std::string server = mGetIniValue("szKvtTestServer", "server");
    out = "Тест " + mExpandTokens("\\\\" + server + "\\KVT\\~y4~\\~FormName~\\~m2~\\~d2~\\", formId,
                                  0, journalDateValue(dateText));
    return 0;
}

int cEXD::mRenameToKVT(std::string_view fullName) {
    const std::string from(fullName), folder = folderPart(fullName);
    DateTime now = localNow();
    char clockDigits[16];
    std::snprintf(clockDigits, sizeof clockDigits, "%011d", now.time);
    const std::string stamp = dateText(now.date, "@d11", true) + clockDigits;
    // A name that is taken is never replaced: the next suffix is tried instead.
    for (int n = 1; n <= 99; ++n) {
        std::string to = folder + "\\" + stamp + "_" + std::to_string(n) + ".kvt";
        if (fs::exists(to))
            continue;
        for (int attempt = 0; attempt < 100; ++attempt) {
            Status st = fs::rename(from, to, false);
            if (st)
                return 0;
            if (st.code() == 183 || st.code() == 80)
                break; // taken meanwhile
            if (st.code() != 5) {
                message("Квитанция не переименована",
                        "Файл квитанции не переименован.||Подробности: Ошибка Rename | " + from +
                            "|" + to + "|" + failureText(st),
                        Icon::Error);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    message("Квитанция не переименована",
            "Файл квитанции не переименован: все имена этой сотой доли секунды заняты.||"
            "Подробности: Ошибка Rename | " + from + "|нет свободного имени",
            Icon::Error);
    return -1;
}

int cEXD::mGetFSFMArhMask(int32_t formId, std::string& out) {
    out.clear();
    if (FFSFM_NEW) {
        out = SZMASKSAVEDIRFSFM.str();
        return 0;
    }
    Queue<ZN_EXDStep> steps;
    journal().mFill_qSteps_ByKind(steps, formId, 7);
    if (!steps.empty())
        out = steps[1].szParam2.str();
    return 0;
}

int cEXD::mGetFSFMFileKind(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    name = trimRight(name.substr(0, std::min<std::size_t>(name.size(), 254)));
    if (name.size() < 6)
        return 0;
    return fsfmFileKindOfLetter(name[5]);
}

int cEXD::mCutQuoted(std::string& text) {
    std::size_t a = text.find('"'), b = text.rfind('"');
    if (a != std::string::npos && b != a)
        text = text.substr(a + 1, b - a - 1);
    return 0;
}

} // namespace tq
