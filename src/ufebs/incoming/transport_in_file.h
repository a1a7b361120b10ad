// Received transport files: decoded by the client the settings choose (route "2" the
// transport-server facade, route "3" the outside decoder program, route "4" nothing), parsed
// into a tag queue and handed to the incoming dispatcher.
//
// Each decode writes into a folder of its own under "Temp" of the start folder, so two
// transport files, or two threads, never share a decoded file. Outside programs run from
// their own folder with an argument vector, never through a shell; a transport file whose
// name is not a plain mailbox name (letters, digits, "_", "." and "-", not starting with
// "-") is refused and logged before any program sees it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;

class TransportInFile {
public:
    explicit TransportInFile(cUFEBC& u);

    // 0 done (also for route "4", which leaves the queue and `decoded` as they are); -1 the
    // route is none of "2", "3", "4"; -2 the decoder's folder is not set; -3 the decoder
    // failed (or could not be started, or the file's name was refused); otherwise the
    // facade's code.
    int mDecodeInFile(std::string_view transportFile, tqXML& q, std::string& decoded);
    // The dispatcher's result; 0 when the settings do not fit, the file is only shown, or the
    // message was not understood; -1 when the decode failed.
    int mProcessInFile(std::string_view transportFile, int mode);
    int mProcessInFileIfSignatura(std::string_view transportFile, int mode);
    // The text of an outside program's exit code: kind 1 the decoder, 2 the transport client;
    // another kind leaves `text` unchanged.
    static int mExitCodeText(int kind, int code, std::string& text);
    // Removes a decoded file and its private folder (when nothing else is left in it).
    static void removeDecoded(std::string_view decoded);
    // A plain mailbox name that may go to an outside program.
    static bool isSafeMailboxName(std::string_view name);

    // Where the last dispatched message was filed, for the caller's report.
    std::string SZFN;
    std::string SZTRANSPORTDST;

private:
    int decodedPath(std::string_view transportFile, std::string& path);
    int decodeFacade(std::string_view transportFile, tqXML& q, std::string& decoded);
    int decodeProgram(std::string_view transportFile, tqXML& q, std::string& decoded);
    cUFEBC& u_;
};

} // namespace tq
