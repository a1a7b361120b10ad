// cExdKeyFolder: what a Verba-OW key folder tells about its keys: the bank's own encryption
// key ("DB1\num"), its owner's name (the folder's own public keys, "HD1\<number>.pub"), and
// the customs regulator's key among the correspondents' public keys
// ("OpenKey\<series>\lpub.spr").
#pragma once

#include <string>
#include <string_view>

namespace tq {

class cExdKeyFolder {
public:
    // Bytes of a public-key directory read at most.
    static constexpr std::size_t kMaxDirectory = 15999;
    static constexpr std::size_t kRecord = 304;

    // The folder's own encryption key ("DB1\num"); false when it cannot be read.
    static bool mOwnKey(std::string_view folder, std::string& own);
    // 0, or -1 after "Не найден файл " with the path of the file that could not be read. The
    // regulator's key stays empty when no record names one.
    static int mFindOwnAndFTSKey(std::string_view folder, std::string& own, std::string& ownName,
                                 std::string& regulator, std::string& regulatorName);
};

} // namespace tq
