// cDER: the exchange's DER reader (certificates, signature files, signed receipts) with its
// own OID name table and viewer window.
#pragma once

#include "crypto/der/der_reader.h"
#include "crypto/der/qder.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <memory>
#include <string_view>

namespace tq {

class cDER {
public:
    cDER();
    ~cDER();
    cDER(const cDER&) = delete;
    cDER& operator=(const cDER&) = delete;

    // 1 when already initialised, else loads the OID table and returns 0.
    int mInit();
    int mKill();
    // Empties the table and loads its rows, sorted by identifier.
    int mLoadOID();
    int mDER2Queue(Queue<QDER>& tree, std::string_view title, const uint8_t* buffer,
                   std::size_t size);
    // Reads the file and shows it; 1 when shown, 0 when it could not be read.
    int mViewDERFile(std::string_view fileName);
    // Builds the tree and shows it in the viewer window; 0 once it has closed.
    int mDERList(std::string_view title, const uint8_t* buffer, std::size_t size);

    cstring<255> INIFILE;
    uint8_t INITED = 0;
    DerReader reader;
    Queue<QOID>* PQOID = nullptr;
};

// Fills an OID table from rows (emptied first, sorted by identifier).
void loadOidTable(Queue<QOID>& table, bool cryptoApiCopy);

// Reads a whole file into a block with a zero byte after it (the size excludes it); false
// after the message (unless silent) when it cannot be read.
bool mReadAllFile(std::string_view fileName, std::string& block, bool silent);

} // namespace tq
