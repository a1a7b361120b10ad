#include "ufebs/incoming/astra_connections.h"

#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/proc.h"
#include "platform/text_trim.h"
#include "ufebs/core/ufebs.h"

#include <map>

namespace tq {

namespace {

constexpr std::string_view kHeader = "[Connects\\";

// The client's settings file read once, its sections and keys looked up by name (without
// regard to case) as the settings layer finds them: the first section of a name counts, and
// in it the first line "key=value"; blanks around keys and values do not count, and one pair
// of quotation marks around a value is taken off. A file of many connections costs one pass.
class ClientIni {
public:
    explicit ClientIni(std::string_view file) {
        fs::Info info;
        if (!fs::stat(file, info) || (info.attrib & fs::AttrDirectory) ||
            info.size > AstraConnections::kMaxFileBytes || !fs::readAll(file, text_))
            text_.clear();
        if (std::string_view(text_).substr(0, 3) == "\xEF\xBB\xBF")
            text_.erase(0, 3); // a UTF-8 byte-order mark some editors leave in front
        std::map<std::string, std::string>* at = nullptr;
        forLines([&](std::string_view line) {
            const std::string_view t = trimLine(line);
            if (!t.empty() && t.front() == '[') {
                const std::string_view name = trimLine(t.substr(1, t.find(']', 1) - 1));
                auto [it, added] = sections_.try_emplace(upper1251(name));
                at = added ? &it->second : nullptr; // a later section of that name is not read
                return;
            }
            const std::size_t eq = t.find('=');
            if (!at || t.empty() || t.front() == ';' || eq == std::string_view::npos)
                return;
            std::string_view raw = trimLine(t.substr(eq + 1));
            if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') &&
                raw.back() == raw.front())
                raw = raw.substr(1, raw.size() - 2);
            at->try_emplace(upper1251(trimLine(t.substr(0, eq))), raw);
        });
    }

    // The connection names of the "[Connects\name]" header lines, in file order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        forLines([&](std::string_view line) {
            if (line.substr(0, kHeader.size()) == kHeader) {
                const std::size_t close = line.find(']', kHeader.size());
                if (close != std::string_view::npos && close > kHeader.size())
                    out.emplace_back(line.substr(kHeader.size(), close - kHeader.size()));
            }
        });
        return out;
    }

    std::string get(std::string_view section, std::string_view key) const {
        const auto s = sections_.find(upper1251(trimLine(section)));
        if (s == sections_.end())
            return {};
        const auto k = s->second.find(upper1251(trimLine(key)));
        return k == s->second.end() ? std::string() : k->second;
    }
    bool has(std::string_view section, std::string_view key) const {
        const auto s = sections_.find(upper1251(trimLine(section)));
        return s != sections_.end() && s->second.count(upper1251(trimLine(key))) != 0;
    }

private:
    template <class Fn> void forLines(Fn&& fn) const {
        std::size_t at = 0;
        while (at < text_.size()) {
            std::size_t end = text_.find('\n', at);
            if (end == std::string::npos)
                end = text_.size();
            std::string_view line(text_.data() + at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            fn(line);
            at = end + 1;
        }
    }

    std::string text_;
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

} // namespace

std::vector<std::string> AstraConnections::names(std::string_view iniFile) {
    return ClientIni(iniFile).names();
}

std::vector<tqAstraConnection> AstraConnections::list(std::string_view iniFile) {
    std::vector<tqAstraConnection> out;
    const ClientIni ini(iniFile);
    for (const std::string& name : ini.names()) {
        const std::string sec = "Connects\\" + name;
        tqAstraConnection c;
        c.SZSTR = name;
        c.SZCHANNELTYPE = ini.get(sec, "ChannelType");
        if (c.SZCHANNELTYPE.view().substr(0, 3) != "SVK")
            continue;
        c.SZSVK_DIALUP_CONNECT = ini.get(sec, "SVK_Dialup_Connect");
        const std::string server = ini.get(sec, "SVK_Server");
        const std::string from = server.empty() ? sec : "Servers\\" + server;
        c.SZSVK_SERVER_IP = ini.get(from, server.empty() ? "SVK_Server_IP" : "SVK_Http_IP");
        c.SZSVK_DIALUP_PHONES = ini.get(from, "SVK_Dialup_Phones");
        c.SZSVK_DIALUP_LOGIN = ini.get(from, "SVK_Dialup_Login");
        c.SZSVK_SERVER_LOGIN = ini.get(from, "SVK_Server_Login");
        if (ini.has(from, "SVK_Dialup_Password"))
            c.SZSVK_DIALUP_PASSWORD = kPasswordMask;
        if (ini.has(from, "SVK_Server_Password"))
            c.SZSVK_SERVER_PASSWORD = kPasswordMask;
        out.push_back(c);
    }
    return out;
}

std::string AstraConnections::defaultName(std::string_view iniFile) {
    const ClientIni ini(iniFile);
    for (const std::string& name : ini.names())
        if (ini.get("Connects\\" + name, "ChannelType") == "SVK")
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
