// cExdSignKeyDirs: "Подпись справочников (выработка имитовтавки)". A key folder is mapped on
// "B:" while the tool is open; the bank's signing and encryption key identifiers are read from
// it, and on the operator's command the library computes the protection codes of the public-key
// directories of a folder, with the signing or with the encryption key. The binding's key
// paths are given back and its contexts closed when the tool closes.
#pragma once

#include <string>
#include <string_view>

namespace tq {

class cEXD;

class cExdSignKeyDirs {
public:
    explicit cExdSignKeyDirs(cEXD& exd) : exd_(exd) {}
    ~cExdSignKeyDirs();

    void open(std::string_view dirsFolder, std::string_view keyFolder);
    // The directories signed with the signing ('S') or encryption ('E') key: 0, or the
    // library's code (shown).
    int sign(char kind);
    void close();

    std::string SZDEVPATH, P_SZPATHSPR;
    std::string KEY_NUMS, SZSERIAS, KEY_NUME, SZSERIAE;
    std::string errorS, errorE; // shown in place of a button that is hidden
    bool signShown = false, cryptShown = false;
    static constexpr const char* kDrive = "B:";

private:
    cEXD& exd_;
    bool mapped_ = false, opened_ = false;
    std::string oldBase_, oldSecret_;
};

} // namespace tq
