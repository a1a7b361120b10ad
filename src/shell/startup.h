// Start-up of the program: where the settings file is, the two start switches, and the
// process-wide values the frame sets before any window runs.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;
class InstanceLock;

// Set once by the frame before any menu entry can run; only read afterwards.
extern cstring<256> gIniFile;
extern int32_t gOnlyUFEBS;

namespace shell {

// The settings file: the first parameter (trailing blanks removed) unless it is empty or holds
// "=" (a switch such as EXD_AutoParse=...); then "TQ_EXD.ini" in the current folder.
// `args` are the parameters after the program name; `currentFolder` is CP1251.
std::string settingsFilePath(const std::vector<std::string>& args, std::string_view currentFolder);

// The settings file checked before the program reads it: true when it is fit (or not there
// yet: the first start writes it). A file that cannot be read, or is no text (a binary file
// in its place), is named to the operator with what is wrong, and the program does not start:
// read as all defaults, it would choose other folders and another journal.
bool settingsFileFit(const std::string& iniFile);

// The value of the switch "EXD_AutoParse=" among the parameters ("" when absent). A value
// split over several parameters (an unquoted "EXD_AutoParse=1 08:30 19:45") is joined again.
std::string autoParseValue(const std::vector<std::string>& args);

// The switch value: character 1 the flag digit, characters 3-7 and 9-13 the start and end
// times as hh:mm. A non-digit flag gives 0; a text that is not a time gives 0.
struct AutoParse {
    int32_t flag = 0;
    int32_t from = 0; // clock values
    int32_t until = 0;
};
AutoParse parseAutoParse(std::string_view value);

// "OnlyUFEBS" of section "Global" (default 0; a value that is not a number counts as 0).
int32_t readOnlyUFEBS(std::string_view iniFile);

// Puts the automatic-recognition start into the exchange object.
void applyAutoParse(cEXD& exd, const AutoParse& a);

// The start folder (POSIX, UTF-8) taken for this program through its lock file: true to go on.
// When another program of this folder runs, the operator is told so and chooses whether to
// start a second one all the same (the answer "Нет" is preselected): two programs would work
// the same journal and receipt folders. A folder that takes no lock file does not stop the
// start.
bool takeStartFolder(InstanceLock& lock, const std::string& posixFolder);

} // namespace shell
} // namespace tq
