// tcWBotho: the windows of the binding, reached through the VerbaWindows bound at start-up.
#include "crypto/verba/wbotho.h"

#include "platform/fs.h"
#include "platform/text_trim.h"

namespace tq {

namespace {

// The identifier fills the first 13 bytes, padded with NULs or blanks: it is cut at the first NUL,
// then trimmed on the right, so "AB12  " followed by NULs gives "AB12".
std::string recordId(std::string_view rec) {
    std::string id(rec.substr(0, 13));
    id.resize(strnlen(id.c_str(), id.size()));
    id.erase(trimRight(id).size());
    return id;
}
} // namespace

// Returns -1 only when mInit fails; 0 also covers the case of no bound windows, where nothing
// opens.
int tcWBotho::mViewKeys() {
    if (mInit() != 0)
        return -1;
    if (VerbaWindows* w = VerbaWindows::bound())
        w->viewKeys(*this);
    return 0;
}

int tcWBotho::mViewSlotsAndDirs(const std::vector<std::string>& folders) {
    if (mInit() != 0)
        return -1;
    if (VerbaWindows* w = VerbaWindows::bound())
        w->viewSlotsAndDirs(*this, folders);
    return 0;
}

// Unlike the two views above, this does not call mInit first. 0 also stands for another kind or no
// bound windows.
int tcWBotho::mImportKeyWindow(std::string& baseDir, int kind) {
    if (kind != 1 && kind != 2)
        return 0;
    if (VerbaWindows* w = VerbaWindows::bound())
        return w->importKey(*this, baseDir, kind);
    return 0;
}

// Gives the 1-based position of the key's record, so a match in the third record returns 3; 0
// means an empty keyId, an unreadable file or no match.
int tcWBotho::keyRecordNumber(std::string_view fileName, std::string_view keyId) {
    std::string b;
    if (keyId.empty() || !fs::readAll(fileName, b))
        return 0;
    int n = 0;
    // An incomplete record at the end of the file is never read.
    for (std::size_t at = 0; at + verba::kKeyRecord <= b.size(); at += verba::kKeyRecord) {
        ++n;
        std::string_view rec(b.data() + at, verba::kKeyRecord);
        int type = static_cast<unsigned char>(rec[13]);
        if (type != 1 && type != 2)
            break; // the key lists end there too
        if (recordId(rec) == keyId)
            return n;
    }
    return 0;
}

} // namespace tq
