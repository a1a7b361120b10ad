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
    KeySelectWindow(cEXD& exd, std::string current, int32_t mode, int32_t kind,
                    std::string_view folder, QWidget* parent = nullptr);
    void fill();
    void choose();
    void importKey();
    const std::string& chosen() const { return chosen_; }
    kit::ListView& list() const { return *list_; }
    const Queue<tqExdKey>& keys() const { return kind_ == 1 ? sign_ : crypt_; }

private:
    cEXD& exd_;
    std::string current_, chosen_, folder_;
    int32_t mode_, kind_;
    Queue<tqExdKey> sign_, crypt_;
    kit::ListView* list_ = nullptr;
};

// cEXD.mSelectKeyWindow: 1 and the chosen key's ID in `key`, 0 otherwise.
int keySelectWindow(cEXD& exd, std::string& key, int32_t mode, int32_t kind,
                    std::string_view folder);

} // namespace tq
