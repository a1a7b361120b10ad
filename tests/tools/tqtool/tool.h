// The test-support tool's subcommands register themselves here.
//
// A subcommand gets its arguments (after its name) and returns the exit code: 0 on success,
// non-zero on failure; a failure says why on standard error. Message boxes go to standard
// error as "caption: text"; CP1251 bytes go to standard output as they are.
//
// The arguments are the program's own text: the dispatcher converts each one once from the
// shell's UTF-8 to CP1251, as the program does with its start parameters. A path argument is
// then a program path, handed to the program's code as it is; the helpers below give it to
// the standard library and back to the terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {
struct EdTable;
class cUFEBC;
namespace report {
struct Report;
}
} // namespace tq

namespace tqtool {

using Args = std::vector<std::string>;
using Handler = std::function<int(const Args&)>;

struct Command {
    std::string name;
    std::string usage;
    Handler run;
};

// Registers a subcommand at start-up: `static tqtool::Register r{"name", "usage", fn};`
struct Register {
    Register(std::string name, std::string usage, Handler run);
};

// A path argument as the system names it: UTF-8, absolute against the folder the tool was
// started in (the file layer's start folder may move later, the shell's folder does not).
std::string hostPath(const std::string& arg);
// The same path as an absolute program path (CP1251).
std::string programPath(const std::string& arg);
// Program text (CP1251) as the terminal shows it, for messages.
std::string shown(std::string_view text);

// False, with the reason on standard error, when the settings file given to subcommand `name`
// is not there: the program's code would run on its defaults, and the call would pass for a
// run on those settings.
bool haveSettingsFile(const std::string& name, const std::string& ini);
// Whether the exchange can work with the settings file: not empty, and text; else says what is
// wrong with it (on standard error) and gives false.
bool exchangeSettingsUsable(const std::string& name, const std::string& ini);
// Whether the settings file has a section [EXD] (without one the exchange runs on defaults).
bool hasExchangeSection(const std::string& ini);

std::string readAll(std::FILE* f);
// Whole files named by path arguments.
bool readFileBytes(const std::string& path, std::string& out);
bool writeFileBytes(const std::string& path, std::string_view bytes);
void writeOut(std::string_view bytes);
int usageError(const std::string& name);

// Sets a value of a record by the element names of its type's table, as ufebs-parse prints
// them ("OriginalEPD/EDNo"); false when no row has the path.
bool setRecordPath(const tq::EdTable& t, void* rec, std::string_view path,
                   const std::string& value);
// "ufebs-create ED214 ...": the acceptance notice with the creation window's fields.
int ufebsCreateED214(const Args& a);
// "ufebs-print FILE": the text of the statement print of the file's ED211.
int ufebsPrintText(const Args& a);
// The letters of the financial messaging (cmd_ufebs_letters.cpp): "ufebs-create ED501 ...", and
// the prints of ED501, ED510 and ED511 for "ufebs-print" (false when the file holds none).
int ufebsCreateLetter(const Args& a);
// The day of a creation loaded as the workplace loads it before a number is drawn (ranges,
// files, registry), with the bank's code and the day folder set.
void loadDayToCreate(tq::cUFEBC& u, int32_t date);
bool finPrintPages(tq::cUFEBC& u, const std::string& file, tq::report::Report& r);

} // namespace tqtool
