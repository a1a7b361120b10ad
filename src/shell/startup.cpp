/*
 * Settles which settings file the program runs on, whether it may start, and what the start
 * switches say. main first takes the folder lock, then checks the file that settingsFilePath
 * names. The frame derives the path again from the same arguments, keeps it in gIniFile and reads
 * gOnlyUFEBS through it, so the path rule must stay in that one function. Once the frame is shown,
 * a non-empty autoParseValue goes through parseAutoParse into the exchange object.
 */
#include "shell/startup.h"

#include "exchange/core/exd.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/instance_lock.h"
#include "platform/text_trim.h"
#include "platform/ui_port.h"

namespace tq {

cstring<256> gIniFile;
int32_t gOnlyUFEBS = 0;

namespace shell {

namespace {

int32_t timeOf(std::string_view t) {
    // hh:mm, as typed; anything else is no time.
    if (t.size() != 5 || t[2] != ':')
        return 0;
    // Index 2 is the colon, checked above; the other four must be digits before the arithmetic
    // below uses them.
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (t[i] < '0' || t[i] > '9')
            return 0;
    int h = (t[0] - '0') * 10 + (t[1] - '0');
    int m = (t[3] - '0') * 10 + (t[4] - '0');
    if (h > 23 || m > 59)
        return 0;
    return clockFromHms(h, m, 0);
}

} // namespace

std::string settingsFilePath(const std::vector<std::string>& args, std::string_view currentFolder) {
    std::string first = args.empty() ? std::string() : std::string(trimRight(args.front(), " \t"));
    // A first parameter without "=" is taken as a path even when it begins with "/" or "-".
    if (!first.empty() && first.find('=') == std::string::npos)
        return first;
    return fs::withSeparator(currentFolder) + "TQ_EXD.ini";
}

std::string autoParseValue(const std::vector<std::string>& args) {
    static constexpr std::string_view kSwitch = "EXD_AutoParse=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        // Any run of leading "/" or "-" is dropped, so "/EXD_AutoParse=1" and "--EXD_AutoParse=1"
        // both match.
        while (!a.empty() && (a.front() == '/' || a.front() == '-'))
            a.remove_prefix(1);
        if (!startsNoCase1251(a, kSwitch))
            continue;
        std::string v(a.substr(kSwitch.size()));
        // A full value has 13 characters. With "EXD_AutoParse=1", "08:30", "19:45" the text grows
        // from 1 to 7 to 13 characters and the loop stops; a parameter holding "=" is another
        // switch and ends it earlier.
        for (std::size_t j = i + 1;
             j < args.size() && v.size() < 13 && args[j].find('=') == std::string::npos; ++j)
            v += " " + args[j];
        return v.substr(0, 255);
    }
    return {};
}

AutoParse parseAutoParse(std::string_view v) {
    AutoParse a;
    if (!v.empty() && v[0] >= '0' && v[0] <= '9')
        a.flag = v[0] - '0';
    // Each time is read only when all its characters are there: "1 08:30" sets the start and
    // leaves the end at 0.
    if (v.size() >= 7)
        a.from = timeOf(v.substr(2, 5));
    if (v.size() >= 13)
        a.until = timeOf(v.substr(8, 5));
    return a;
}

int32_t readOnlyUFEBS(std::string_view iniFile) {
    std::string v = ini::getString(iniFile, "Global", "OnlyUFEBS", "0");
    std::size_t b = v.find_first_not_of(' '), e = v.find_last_not_of(' ');
    if (b == std::string::npos)
        return 0;
    v = v.substr(b, e - b + 1);
    std::size_t i = v[0] == '-' || v[0] == '+' ? 1 : 0;
    // A sign alone is no number, and at most nine digits keep the sum below within int32_t.
    if (i == v.size() || v.size() - i > 9)
        return 0;
    int32_t n = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9')
            return 0; // not a number: the default
        n = n * 10 + (v[i] - '0');
    }
    return v[0] == '-' ? -n : n;
}

void applyAutoParse(cEXD& exd, const AutoParse& a) {
    exd.FAUTOPARSE = a.flag;
    exd.TAUTOPARSETIMEFROM = a.from;
    exd.TAUTOPARSETIMEUNTIL = a.until;
}

bool settingsFileFit(const std::string& iniFile) {
    const char* wrong = nullptr;
    // Both faults that refuse the start set the text used in the message; an empty file passes.
    switch (ini::faultOf(iniFile)) {
    case ini::FileFault::None:
    case ini::FileFault::Empty:
        return true;
    case ini::FileFault::Unreadable:
        wrong = "не читается";
        break;
    case ini::FileFault::NotText:
        wrong = "не текстовый: в нем управляющие байты, как в двоичном файле";
        break;
    }
    message("TQ_EXD",
            "Файл настроек " + iniFile + " " + wrong +
                ".|Программа не запущена: исправьте файл или уберите его (тогда программа "
                "запишет настройки по умолчанию).",
            Icon::Error);
    return false;
}

bool takeStartFolder(InstanceLock& lock, const std::string& posixFolder) {
    // Only a lock held elsewhere leads to the question; every other result lets the start go on.
    if (lock.acquire(posixFolder) != InstanceLock::Result::Held)
        return true;
    const std::string who =
        lock.holder() ? " (процесс " + std::to_string(lock.holder()) + ")" : std::string();
    return message("TQ_EXD",
                   "Программа TQ_EXD уже запущена из этой папки" + who +
                       ".|Две программы в одной папке работают с одним журналом и одними "
                       "папками квитанций.||Запустить вторую программу?",
                   Icon::Question, BtnYes | BtnNo, BtnNo) == BtnYes;
}

} // namespace shell
} // namespace tq
