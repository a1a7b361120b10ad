/*
 * Holds the rules as static functions without state: some classify a key by name, some turn one
 * text into another, and some change several entries of the copy passed in. Folder and template
 * choices end in the same cut to the key's width. The functions that take a copy read and write it
 * only through get, number and set, so key names are the link to the settings table.
 */
#include "exchange/settings/exd_settings_rules.h"

#include "crypto/verba/verba_records.h"
#include "exchange/settings/exd_settings_table.h"
#include "platform/codepage.h"
#include "platform/fs.h"

namespace tq {

namespace {

bool oneOf(std::string_view key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (equalNoCase1251(key, k))
            return true;
    return false;
}

// Number keys and keys outside the core table get 255, the fallback that chosenFolder then cuts
// to.
std::size_t widthOf(std::string_view key) {
    const ExdSettingKey* k = exdSettingKey(key);
    return k && k->kind == ExdKeyKind::Text ? static_cast<std::size_t>(k->width) : 255;
}

// The width includes the terminator, so width 81 leaves 80 characters. A width of 0 means no
// limit.
std::string cut(std::string s, std::size_t width) {
    if (width > 0 && s.size() > width - 1)
        s.resize(width - 1);
    return s;
}

} // namespace

// A key in neither list gets Add, so a new folder key that must be stored without its backslash
// has to be named here.
ExdSettingsRules::Slash ExdSettingsRules::folderSlash(std::string_view key) {
    if (oneOf(key, {"szLogPath", "szVerbaVirtualDisk", "szKFMPath", "szFNSPath", "szFTSPath",
                    "szCryPath", "szDITPath", "szGenPath"}))
        return Slash::Del;
    if (oneOf(key, {"szRex400_FileMask", "szAstraExe", "szAstraExe_Param"}))
        return Slash::Keep;
    return Slash::Add;
}

std::string ExdSettingsRules::chosenFolder(std::string_view key, std::string_view chosen) {
    std::string v(chosen);
    switch (folderSlash(key)) {
    case Slash::Add:
        v = fs::withBackslash(v, fs::kBackslash);
        break;
    case Slash::Del:
        v = fs::withoutBackslash(v);
        break;
    case Slash::Keep:
        break;
    }
    // The Astra folder is kept within 80 characters.
    return cut(v, equalNoCase1251(key, "szAstraPath") ? 81 : widthOf(key));
}

std::string ExdSettingsRules::templateStart(std::string_view templ) {
    std::size_t t = templ.find('~');
    return std::string(t == std::string_view::npos ? templ : templ.substr(0, t));
}

// With template "work\KVT\~y4~\" and chosen "D:\in" the tail is "~y4~\" and the result
// "D:\in\~y4~\". A template without "~" has no tail and gives just the folder with its backslash.
std::string ExdSettingsRules::templateResult(std::string_view templ, std::string_view chosen,
                                             std::size_t width) {
    std::size_t t = templ.find('~');
    std::string tail(t == std::string_view::npos ? std::string_view() : templ.substr(t));
    std::string v(chosen);
    if (!fs::endsWithSeparator(v, fs::kBackslash))
        v += '\\';
    return cut(v + tail, width);
}

// Reads the key folder from the copy, so it has to run after that entry has its new value.
void ExdSettingsRules::deriveVirtualDisk(ExdSettingsCopy& c) {
    std::string v = c.get("szVerbaPath");
    v = fs::withoutBackslash(v);
    c.set("szVerbaVirtualDisk", v);
}

std::vector<std::string> ExdSettingsRules::scanFolders(const ExdSettingsCopy& c) {
    std::vector<std::string> out;
    // Empty settings are added too, so the first six positions always match this key order.
    for (const char* k :
         {"szVerbaPath", "szKFMPath", "szCryPath", "szDITPath", "szVerbaPathFNS", "szVerbaPathFTS"})
        out.push_back(upper1251(c.get(k)));
    if (c.get("szFNSPath") != c.get("szKFMPath"))
        out.push_back(upper1251(c.get("szFNSPath")));
    return out;
}

// The first record with exactly this number wins when the queue holds several.
std::string ExdSettingsRules::alias(const Queue<qVerbaKeyExt>& keys, std::string_view keyId) {
    for (const qVerbaKeyExt& k : keys)
        if (k.KEY_ID == keyId)
            return k.SZALIAS.str() + " (" + k.SZTYPE.str() + ")";
    return " ()";
}

bool ExdSettingsRules::isSigningKey(std::string_view key) {
    return oneOf(key, {"szVerbaSign", "szVerbaSignKFMa", "szVerbaSignFNS", "szVerbaSignFTS"});
}

int32_t ExdSettingsRules::pickerMode(std::string_view key) {
    if (oneOf(key, {"szVerbaCode", "szKFMCodeBy", "szFNSCodeBy", "szFTSCodeBy"}))
        return 1;
    if (oneOf(key, {"szVerbaCodeFor", "szKFMCodeFor", "szFNSCodeFor", "szFTSCodeFor",
                    "szVBKCodeFor"}))
        return 2;
    return 0;
}

ExdSettingsRules::Partner ExdSettingsRules::encryptionPartner(std::string_view key) {
    static const struct {
        const char *own, *recipient, *ownPrompt, *recipientPrompt;
    } pairs[] = {
        {"szVerbaCode", "szVerbaCodeFor", "Шифровать ключом", "Шифровать для"},
        {"szKFMCodeBy", "szKFMCodeFor", "Шифровать ключом", "Шифровать для"},
        {"szFNSCodeBy", "szFNSCodeFor", "Шифровать ключом", "Шифровать для"},
        {"szFTSCodeBy", "szFTSCodeFor", "Шифровать ключом", "Шифровать для"},
        {"szFTSCodeBy", "szVBKCodeFor", "Шифровать ключом", "Шифровать для (ВБК)"},
    };
    // One's own customs key goes with two recipients: it is marked against the first.
    for (const auto& p : pairs) {
        // Rows are tried in order and the first match returns: szFTSCodeBy stops at the
        // szFTSCodeFor row, while szVBKCodeFor reaches the last row and leads back to szFTSCodeBy.
        if (key == p.recipient)
            return {p.own, p.ownPrompt};
        if (key == p.own)
            return {p.recipient, p.recipientPrompt};
    }
    return {};
}

void ExdSettingsRules::separateSignature(ExdSettingsCopy& c) {
    if (c.number("fSignKFMa") == 0)
        return;
    // Only empty entries are filled, so a folder or key already entered by hand survives and a
    // second call changes nothing.
    if (c.get("szBaseDirKFMa").empty())
        c.set("szBaseDirKFMa", c.get("szVerbaPath"));
    if (c.get("szVerbaSignKFMa").empty())
        c.set("szVerbaSignKFMa", c.get("szVerbaSign").substr(0, 12));
}

void ExdSettingsRules::switchDrive(ExdSettingsCopy& c) {
    std::string first = c.get("szVerbaPath");
    // The target letter is chosen once, from the first folder, and given to all entries. With
    // "d:\a" and "m:\b" both end on "m", so mixed drives are brought together rather than swapped.
    // An empty first folder gives "d".
    char to = !first.empty() && first[0] == 'd' ? 'm' : 'd';
    for (const char* k : {"szVerbaPath", "szVerbaVirtualDisk", "szKFMPath", "szVerbaPathFNS",
                          "szFNSPath", "szVerbaPathFTS", "szFTSPath", "szCryPath"}) {
        std::string v = c.get(k);
        // An empty entry has no first character to replace and stays empty.
        if (!v.empty()) {
            v[0] = to;
            c.set(k, v);
        }
    }
}

std::string ExdSettingsRules::maskIdentity(std::string_view alias) {
    // The installation's identity as its key owners carry it, and what a screenshot for
    // others shows in its place.
    static const std::pair<const char*, const char*> kMasks[] = {
        {"9999", "0000"},
        {"ТЕСТ-БАНК", "БАНК"},
    };
    std::string out(alias);
    // The masks run one after the other on the same text, so a later one sees what an earlier one
    // put in. "9999 ТЕСТ-БАНК" becomes "0000 БАНК".
    for (const auto& [from, to] : kMasks) {
        std::size_t at = out.find(from);
        if (at != std::string::npos)
            out.replace(at, std::string_view(from).size(), to);
    }
    return out;
}

// The kind is compared as text, not as a number: an empty kind counts as "0", but "01" gives -1.
int ExdSettingsRules::transportTab(std::string_view kind) {
    if (kind.empty() || kind == "0")
        return 0;
    if (kind == "1")
        return 1;
    if (kind == "2")
        return 2;
    if (kind == "3")
        return 3;
    return -1;
}

} // namespace tq
