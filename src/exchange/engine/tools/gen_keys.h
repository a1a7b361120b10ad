// cExdGenKeys: "Создание ключей": a new Verba-OW key set of the bank (an encryption key and a
// signature key) written into a folder of its own under the key-generation folder, with the
// registration cards printed afterwards. The generation uses a binding object of its own; the
// exchange object's binding is not touched.
#pragma once

#include "crypto/verba/verba_records.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

class cEXD;
class tcWBotho;

class cExdGenKeys {
public:
    explicit cExdGenKeys(cEXD& exd);
    ~cExdGenKeys();

    // Opening: the rights hook ("GenKey"), the binding, the settings and the key set prepared.
    // False when the window must not open.
    bool open();
    // Reloads the settings and the two ranges (after "Настройка путей").
    void loadSettings();
    // "a-b": both limits when both are non-zero and within `max` (the four digits of a key
    // number, the two of a personal code), the first not above the second; false (no limit)
    // otherwise.
    static bool range(std::string_view text, int32_t& low, int32_t& high, int32_t max = 9999);
    // What is wrong with the key set as typed (the series, the numbers, the bank's
    // registration number), in the words of the window's fields; empty when it may be made.
    std::string refusal() const;
    // The attributes written into the keys.
    void computeAttributes();
    // The output folder from the key number, personal code and series.
    void computeOutputFolder(int32_t year);
    // "Создать": 0 done (series written, cards laid out), otherwise the binding's answer.
    int create();

    GGK g;
    int32_t keyNum = 0, signNum = 0;
    int32_t keyLow = 0, keyHigh = 0, signLow = 0, signHigh = 0;
    bool keyLimited = false, signLimited = false;
    int32_t copies = 2;
    std::string printer;
    std::vector<std::string> persons;

private:
    cEXD& exd_;
    std::unique_ptr<tcWBotho> w_;
};

} // namespace tq
