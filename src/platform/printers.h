// printers: the printers the print system knows (CUPS), and printing a file with `lp`.
#pragma once

#include "platform/proc.h"

#include <string>
#include <string_view>
#include <vector>

namespace tq::printers {

struct Printer {
    std::string name;        // queue name (CP1251)
    std::string description; // what the administrator wrote about it ("printer-info")
    std::string comment;     // where it stands ("printer-location")
    bool isDefault = false;
};

// Local and network queues the print system offers; empty when it has none or is not there.
std::vector<Printer> list();
// The default queue's name; empty when there is none.
std::string defaultPrinter();

// Prints a file (CP1251 program path) on a queue (empty: the default) with the print
// program: `lp [-d queue] [-n copies] -- file`, through proc, waited for.
proc::Result printFile(std::string_view path, std::string_view printer = {}, int copies = 1);
// The print program ("lp", found on the search path, unless set).
void setPrintProgram(std::string program);
std::string printProgram();

} // namespace tq::printers
