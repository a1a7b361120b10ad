// "Выбор ключа": the signature or encryption keys of one key folder; "Выбрать" (Enter, double
// click) gives the chosen key's ID to the caller.
#pragma once

#include "exchange/core/exd_lists.h"
#include "platform/queue.h"
#include "platform/ui/kit.h"

namespace tq {

class cEXD;

class KeySelectWindow : public kit::Window {
    Q_OBJECT
public:
    // An encryption key chosen to go with `partnerKey` (the key of the setting
    // `partnerSetting`): the keys of another series are shown grey, and choosing one asks.
    KeySelectWindow(cEXD& exd, std::string current, int32_t mode, int32_t kind,
                    std::string_view folder, std::string_view partnerKey = {},
                    std::string_view partnerSetting = {}, QWidget* parent = nullptr);
    void fill();
    void choose();
    void importKey();
    const std::string& chosen() const { return chosen_; }
    kit::ListView& list() const { return *list_; }
    const Queue<tqExdKey>& keys() const { return kind_ == 1 ? sign_ : crypt_; }
    // The series of a key number (the six characters after its four-digit number), empty
    // when the number is too short to have one.
    static std::string seriesOf(std::string_view keyId);
    // Whether a key can be used with the partner key (always, when there is none to match).
    bool fits(const tqExdKey& k) const;

private:
    cEXD& exd_;
    std::string current_, chosen_, folder_, partnerKey_, partnerSetting_, partnerSeries_;
    int32_t mode_, kind_;
    Queue<tqExdKey> sign_, crypt_;
    kit::ListView* list_ = nullptr;
};

// cEXD.mSelectKeyWindow: 1 and the chosen key's ID in `key`, 0 otherwise.
int keySelectWindow(cEXD& exd, std::string& key, int32_t mode, int32_t kind,
                    std::string_view folder, std::string_view partnerKey = {},
                    std::string_view partnerSetting = {});

} // namespace tq
