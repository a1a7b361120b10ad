// UfebsHooks: what a host that embeds the UFEBS half may install to reach its core banking and
// client-bank systems: the search and hand-over hook (PFNABS with its class), the register
// query (PFN_MRC_GETREESTRDOCS) and the two import procedures (PFNMBKED501, PFNMBKED243).
// The object stands for the class word the procedures are called with; a host that fills only
// some procedures says which (provides). Nothing in the program installs one; a caller without
// the object (no class) or without its procedure (no function) gives its own message.
#pragma once

#include "platform/fixed_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The parameter block of command 3 of PFNABS: a message to look for in the core system.
struct gABSFindED {
    int32_t LRESERVED = 0;
    cstring<31> SZCODE; // the bank's own participant code
    int32_t EDNO = 0;
    int32_t EDDATE = 0;
    cstring<11> EDAUTHOR;
};

class UfebsHooks {
public:
    enum class Proc { Abs, ReestrDocs, MbkED501, MbkED243 };
    virtual ~UfebsHooks() = default;
    // Whether the host filled the procedure's slot; a procedure left out is never called.
    virtual bool provides(Proc) const { return true; }
    // PFNABS: a numbered command with its parameter block; the hook's result.
    virtual int abs(int command, void* block) = 0;
    // PFN_MRC_GETREESTRDOCS: the core system's documents of a payment register (date, number)
    // into `docs`; non-zero when filled.
    virtual int getReestrDocs(int32_t date, std::string_view number, void* docs) = 0;
    // PFNMBKED501 and PFNMBKED243: the client-bank imports, arguments passed through.
    virtual int mbkED501(const std::vector<void*>& args) = 0;
    virtual int mbkED243(const std::vector<void*>& args) = 0;
};

// Installs the hooks for every UFEBS object (nullptr removes them); returns the previous ones.
std::shared_ptr<UfebsHooks> registerUfebsHooks(std::shared_ptr<UfebsHooks> hooks);
std::shared_ptr<UfebsHooks> ufebsHooks();

// Loads a bank extension library by its name ("bank_abs.dll" is "bank_abs.so" in the
// extension folder) and installs the hooks its entry point "tqUfebsHooks" makes. 0 installed;
// -1 the library does not load; -2 it has no such entry point or makes no hooks.
int loadUfebsHooks(std::string_view library);

} // namespace tq
