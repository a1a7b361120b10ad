// cExdDecryptTool: the tool "Расшифрование файла". A received file is decrypted with the own
// key of a key kind into the same folder under its name with ".decrypt" appended; the
// signatures of the result are read, checked with the signers' public keys and stripped. Every
// step adds a line to the report; a library failure is shown and ends the run where it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class cEXD;

class cExdDecryptTool {
public:
    explicit cExdDecryptTool(cEXD& exd) : exd_(exd) {}

    // The file field's first value: "work\ToDecrypt\" + the bank's registration + ".txt" (the
    // folder is made).
    std::string defaultFile();
    // The key path and the own key of a kind: false ("Не предусмотрено") outside the table.
    bool keyOf(int32_t kind, std::string& path, std::string& own) const;
    // "Пуск": the report lines of the run. 0 done, -1 stopped.
    int run(std::string_view file, int32_t kind);

    std::vector<std::string> report;
    std::string output;

private:
    cEXD& exd_;
};

} // namespace tq
