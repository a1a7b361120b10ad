// The program's assembly: the one place where every library registers what it provides with
// the exchange object and the UFEBS type registry. The program calls setupWindows() and then
// assemble() once at start-up; tools and tests assemble the same way, whole or by the named
// parts below, and put their own stand-ins in afterwards.
#pragma once

namespace tq {

class cEXD;

// The exchange services, for one exchange object: cryptography (with the Signatura
// profiles), the extension ODBC connection, zip copies, the ARJ writer, workbook exports, the
// transport-server client, the processing engine and the settings handler. Call it before
// the object's first initialisation.
void assembleExchange(cEXD& exd);
// Only what a form run reaches: cryptography, the ARJ writer, zip copies and the processing
// engine; without the settings handler, ODBC, workbooks and the transport-server client.
void assembleExchangeEngine(cEXD& exd);

// The UFEBS half: the ED types every day reads (payments, the incoming messages, the packet
// kinds), the packet writer of the register check, the code tables every UFEBS object fills
// at start and the transport-server client. The types (assembleUfebsTypes) and the test
// message's entry join the type registry at its first use.
void assembleUfebs();
// Only the ED types every day reads and the packet kinds a reference can name; without the
// code tables, the packet writer and the transport-server client.
void assembleUfebsTypes();

// The whole program on one exchange object: its exchange services, the modules of the module
// list and the UFEBS half. Tools
// that run a part of the program on an object of their own assemble it this way.
void assemble(cEXD& exd);
// The whole program: the exchange services on gEXD and the UFEBS half.
void assemble();

} // namespace tq
