// ini: settings files as the Windows profile functions read and write them.
//
// Sections and keys are found without regard to case; values are CP1251 texts; a missing
// file, section or key gives the default. A value is written back only when it changed.
// Registry values come from a section of the settings file named after the registry key.
//
// Reading: the first section of a name counts, and in it the first line "key=value"; blanks
// around keys and values do not count, and one pair of quotation marks around a value is
// taken off. Comments (";"), blank lines and lines of no form are kept as they stand when the
// file is written back; a changed value replaces its own line only, a new key goes after the
// last line of its section, a new section at the end of the file. The file is replaced in one
// rename (fs::writeAtomic), keeping its line endings; a file named TQ_EXD.secrets is written
// owner-only (mode 0600) from its first byte.
//
// Writing refuses (false) a section, key or value that holds a line break or NUL, a key that
// holds "=" or starts with "[" or ";", and a section name with "]": such a text would make
// lines of its own in the file and could plant settings nobody wrote.
#pragma once

#include "platform/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq::ini {

std::string getString(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view def = {});
// The number at the start of the value ("12abc" gives 12, "abc" gives 0); the default when the
// key is missing.
int32_t getInt(std::string_view file, std::string_view section, std::string_view key,
               int32_t def = 0);
// Writes a value (creating file and section when needed); the file layer's code when the file
// could not be read or written, 87 for a text refused above. Writing the value already there
// leaves the file untouched.
Status putString(std::string_view file, std::string_view section, std::string_view key,
                 std::string_view value);
Status putInt(std::string_view file, std::string_view section, std::string_view key, int32_t value);
// Several values written one after another, as a window's "Сохранить" writes its settings:
// every write is made, and the first that failed is kept for one report to the operator.
class Writes {
public:
    void put(std::string_view file, std::string_view section, std::string_view key,
             std::string_view value);
    void putInt(std::string_view file, std::string_view section, std::string_view key,
                int32_t value);
    bool ok() const { return failed_.ok(); }
    // "Не удалось записать файл <file>|Код ошибки <n>" of the first write that failed.
    std::string failure() const;

private:
    std::string file_;
    Status failed_;
};
// Writes the whole file anew (an operator's edit of it), under the writers' lock as putString.
Status replaceFile(std::string_view file, std::string_view text);
// What makes a file unfit to be read as settings. A file that is not there is fit: every key
// has its default. Empty: 0 bytes. Not text: a control byte other than tab, line ends and the
// end-of-file mark (0x1A) that old editors leave, as in a binary file put in its place.
enum class FileFault { None, Unreadable, Empty, NotText };
FileFault faultOf(std::string_view file);
// The lock file every writer of `file` locks for its read-change-write: "<file>.lock".
std::string lockFileOf(std::string_view file);
std::vector<std::string> sections(std::string_view file);
std::vector<std::string> keys(std::string_view file, std::string_view section);

// ---- Registry ----------------------------------------------------------------------------------
// The predefined root keys, by their system values.
enum RegRoot : uint32_t {
    HKeyClassesRoot = 0x80000000u,
    HKeyCurrentUser = 0x80000001u,
    HKeyLocalMachine = 0x80000002u,
    HKeyUsers = 0x80000003u,
    HKeyCurrentConfig = 0x80000005u,
};
// The text name of a root ("HKEY_LOCAL_MACHINE"); empty for an unknown one.
std::string regRootName(uint32_t root);
// Reads a string value of a registry key from the settings file (fs::settingsFile()), section
// "<root name>\<sub-key>", key = the value name ("@" for the unnamed value). Values written
// "dword:...", "qword:..." or "hex...:..." (as the registry's export files write them) are of
// another type. Success with the value; error 2 when the key or the value is missing, 13 when
// the value is not a string, 6 for an unknown root.
Status regReadString(uint32_t root, std::string_view subKey, std::string_view valueName,
                     std::string& out);

// ---- Network shares ----------------------------------------------------------------------------
// "Connects" a share (\\server\share): the share is the folder the drive table maps it to,
// so this only checks that the folder is there. Error 67 (bad network name) when it is not.
Status netConnect(std::string_view share);
// Cancels a connection: nothing to do here; always succeeds.
Status netCancel(std::string_view share);

} // namespace tq::ini
