// InFileDispatcher: one decoded incoming file recognised by its root element (a transport
// envelope, a packet, or a single ED), read by its type, shown in its window in the caller's
// mode, and - when accepted - checked against the loaded day, filed in the day folder,
// copied to the core banking system, and the transport file moved beside it.
//
// Names from a message (the transport file's name, an envelope's identifier or quoted file
// name) are used only as plain file names of the day folder; a move never replaces a file.
// The result is 1 only when the message was filed; a refusal (date, name, move) gives 0 and,
// in the silent batch, leaves its text in SZHANDLEINFILES_ERROR. A refused dispatch changes
// nothing in the day folder: the message and its transport file are filed together or not at
// all, and an envelope's receipt text is written only after the envelope was filed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class cUFEBC;
class tqXML;

class InFileDispatcher {
public:
    explicit InFileDispatcher(cUFEBC& u);
    int mHandleInFile(tqXML& q, std::string_view transportFile, int mode,
                      std::string_view decodedFile);
    // 0 when the date is the loaded day, else -1 after the message (or, silently, the text).
    int mCheckInFileDate(int32_t date);
    int mCheckInFileDate101(int32_t date, int32_t chargeOffDate, std::string_view author);
    // Renames a file (a folder target keeps the name); never over an existing file. 0 or -1.
    int mMoveFile(std::string_view from, std::string_view to);

    // Where the files went, for the caller's report.
    std::string SZFN;           // the decoded message in the day folder
    std::string SZTRANSPORTDST; // the transport file in the day folder

private:
    void refuse(const std::string& text);
    int accept(int32_t date, bool ed101, int32_t chargeOff, std::string_view author,
               const std::string& target, std::string_view decoded, std::string_view transport,
               bool abs, bool dbo);
    cUFEBC& u_;
};

} // namespace tq
