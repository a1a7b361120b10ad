// ExdSettingsRules: what the settings window does to its working copy beyond typing - the
// folder choosers' backslash rules, the template chooser, the key folders to scan and the key
// owners shown beside key numbers, the separate financial-monitoring signature and the drive
// switch of the key folders. Kept out of the window so that tests reach it without a display.
#pragma once

#include "exchange/settings/exd_settings_copy.h"
#include "platform/queue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct qVerbaKeyExt;

class ExdSettingsRules {
public:
    // How a chosen folder is stored for a key: "\" appended, one "\" removed, or as chosen.
    enum class Slash { Add, Del, Keep };
    static Slash folderSlash(std::string_view key);
    // The entry's new text after the folder chooser gave `chosen`, cut to the key's width.
    static std::string chosenFolder(std::string_view key, std::string_view chosen);
    // The template chooser: the start folder offered for a template ("work\KVT\~y4~\" gives
    // "work\KVT\") and the result for a chosen folder (the chosen folder, "\", the template's
    // tail from its first "~"), cut to `width` - 1 characters.
    static std::string templateStart(std::string_view templ);
    static std::string templateResult(std::string_view templ, std::string_view chosen,
                                      std::size_t width);
    // The diskette folder of the Bank of Russia keys: the key folder without its trailing "\".
    static void deriveVirtualDisk(ExdSettingsCopy& c);
    // The key folders the key scan reads, upper-cased, in order; the tax-service diskette
    // folder only when it differs from the financial-monitoring one.
    static std::vector<std::string> scanFolders(const ExdSettingsCopy& c);
    // The owner shown beside a key number: alias + " (" + type + ")", " ()" when not found.
    static std::string alias(const Queue<qVerbaKeyExt>& keys, std::string_view keyId);
    // Whether a key number is a signing key (its owner is looked up among the signature keys).
    static bool isSigningKey(std::string_view key);
    // The key picker's mode for a key number: 1 one's own encryption key, 2 a recipient's, 0
    // a signing key or a receiver of the 2KO exchange.
    static int32_t pickerMode(std::string_view key);
    // The encryption key a key number is used with, and that key's prompt in the window:
    // a recipient's key goes with one's own encryption key of the same tab and the other way
    // round (Verba encrypts only between keys of one series). Empty for other keys.
    struct Partner {
        std::string key, prompt;
    };
    static Partner encryptionPartner(std::string_view key);
    // "Отдельная подпись для ФС" set: the empty separate key folder and key take the Bank of
    // Russia ones (the key cut to 12 characters).
    static void separateSignature(ExdSettingsCopy& c);
    // Ctrl+H: the eight key-folder entries switch their drive letter between "d" and "m".
    static void switchDrive(ExdSettingsCopy& c);
    // Ctrl+D: the bank's identity masked in an owner display - the first occurrence of the
    // built-in registration number and of the built-in bank name replaced by neutral ones.
    static std::string maskIdentity(std::string_view alias);
    // The transport tab a kind shows: 0 Астра, 1 Rex400, 2 ПТК ПСД, 3 УТА; -1 for any other
    // kind (the tabs stay as they are).
    static int transportTab(std::string_view kind);
};

} // namespace tq
