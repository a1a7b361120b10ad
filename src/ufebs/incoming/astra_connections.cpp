#include "ufebs/incoming/astra_connections.h"

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/proc.h"
#include "ufebs/core/ufebs.h"

#include <algorithm>
#include <cctype>

namespace tq {

namespace {

constexpr std::string_view kHeader = "[Connects\\";

bool hasKey(std::string_view file, const std::string& section, std::string_view key) {
    for (const std::string& k : ini::keys(file, section))
        if (k.size() == key.size() &&
            std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    return false;
}

} // namespace

std::vector<std::string> AstraConnections::names(std::string_view iniFile) {
    std::vector<std::string> out;
    fs::Info info;
    if (!fs::stat(iniFile, info) || info.size > kMaxFileBytes)
        return out;
    std::string text;
    if (!fs::readAll(iniFile, text))
        return out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + at, end - at);
        if (line.substr(0, kHeader.size()) == kHeader) {
            const std::size_t close = line.find(']', kHeader.size());
            if (close != std::string_view::npos && close > kHeader.size())
                out.emplace_back(line.substr(kHeader.size(), close - kHeader.size()));
        }
        at = end + 1;
    }
    return out;
}

std::vector<tqAstraConnection> AstraConnections::list(std::string_view iniFile) {
    std::vector<tqAstraConnection> out;
    for (const std::string& name : names(iniFile)) {
        const std::string sec = "Connects\\" + name;
        tqAstraConnection c;
        c.SZSTR = name;
        c.SZCHANNELTYPE = ini::getString(iniFile, sec, "ChannelType");
        if (c.SZCHANNELTYPE.view().substr(0, 3) != "SVK")
            continue;
        c.SZSVK_DIALUP_CONNECT = ini::getString(iniFile, sec, "SVK_Dialup_Connect");
        const std::string server = ini::getString(iniFile, sec, "SVK_Server");
        const std::string from = server.empty() ? sec : "Servers\\" + server;
        c.SZSVK_SERVER_IP =
            ini::getString(iniFile, from, server.empty() ? "SVK_Server_IP" : "SVK_Http_IP");
        c.SZSVK_DIALUP_PHONES = ini::getString(iniFile, from, "SVK_Dialup_Phones");
        c.SZSVK_DIALUP_LOGIN = ini::getString(iniFile, from, "SVK_Dialup_Login");
        c.SZSVK_SERVER_LOGIN = ini::getString(iniFile, from, "SVK_Server_Login");
        if (hasKey(iniFile, from, "SVK_Dialup_Password"))
            c.SZSVK_DIALUP_PASSWORD = kPasswordMask;
        if (hasKey(iniFile, from, "SVK_Server_Password"))
            c.SZSVK_SERVER_PASSWORD = kPasswordMask;
        out.push_back(c);
    }
    return out;
}

std::string AstraConnections::defaultName(std::string_view iniFile) {
    for (const std::string& name : names(iniFile))
        if (ini::getString(iniFile, "Connects\\" + name, "ChannelType") == "SVK")
            return name;
    return {};
}

bool AstraConnections::isSafeName(std::string_view name) {
    // "." and ".." are plain characters but name the folder itself or its parent.
    if (name.empty() || name.front() == '-' || name == "." || name == "..")
        return false;
    for (char ch : name) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                        (ch >= '0' && ch <= '9') || ch == '_' || ch == '.' || ch == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool AstraConnections::tryConnection(cUFEBC& u, std::string_view folder, std::string_view name) {
    if (!isSafeName(name)) {
        u.mTrace("Имя соединения отклонено: " + std::string(name), 1);
        return false;
    }
    const std::string_view program = u.SZTRS3PROGRAM.view();
    std::string dir(folder);
    dir = fs::withBackslash(dir);
    const std::string prog = program.empty() ? dir + "AstraC.exe" : std::string(program);
    return proc::startDetached({prog, std::string(name)}, dir);
}

} // namespace tq
