// The exchange object of a subcommand that runs a part of the program, set up as the program
// sets up its own.
#pragma once

#include <memory>
#include <string>

namespace tq {
class cEXD;
}

namespace tqtool {

// An exchange object for the settings file `ini` (a path argument), as the program started
// beside that file has it: the start folder is the file's folder, the settings file is named
// to the file layer and the object, and the object is assembled by the program's own
// assembly. Null, with the reason on standard error, when there is no such settings file.
std::unique_ptr<tq::cEXD> programExchange(const std::string& name, const std::string& ini);

// An exchange object for the journal of data folder `dir` (a path argument), whose settings
// file is "TQ_EXD.ini" in that folder (it may be missing: the defaults hold). The program's
// assembly, the settings loaded; the journal files lie where the program lays them out:
// DIR/<registration number><branch number>/.
std::unique_ptr<tq::cEXD> journalExchange(const std::string& dir);

} // namespace tqtool
