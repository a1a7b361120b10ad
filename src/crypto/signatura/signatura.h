// cSignatura: the Signatura key and certificate manager. For one key set (a personal store
// and a local store) it opens a library context, lists every certificate the context sees
// with the working certificate marked, and offers the certificate view, the dump, imports,
// exports and certificate requests from its windows. It also keeps the trace of the
// Signatura operations of its owner.
//
// The list records copy what the certificate view shows out of the library's find result
// before it is released; nothing in a record points into library memory.
#pragma once

#include "crypto/der/qder.h"
#include "crypto/signatura/signatura_records.h"
#include "crypto/signatura/signatura_windows.h"
#include "platform/fixed_text.h"
#include "platform/queue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class tcIO;
class cSPKI1;
class cCrypt32;

class cSignatura {
public:
    cSignatura();
    ~cSignatura();
    cSignatura(const cSignatura&) = delete;
    cSignatura& operator=(const cSignatura&) = delete;

    // 0 ready (also when it already was); -1 a binding cannot be initialised.
    int mInit();
    int mKill();
    int mTrace(std::string_view text, int32_t code);
    int mTraceAdd(int32_t code, std::string_view text);

    // The manager window for a key set.
    int mViewKeys(std::string_view pse, uint32_t flags, std::string_view gdbm);
    // A context for the key set into `ctx` (an open one is released first) and the list
    // filled; a failure is reported by message.
    int mLoadContext(Queue<QSPKI_CERTLIST>& list, int32_t& ctx, uint32_t flags,
                     std::string_view gdbm, std::string_view pse);
    int mFillCertList(int32_t ctx, Queue<QSPKI_CERTLIST>& list, bool ownOnly);
    int mFreeCertList(Queue<QSPKI_CERTLIST>& list, int32_t ctx);
    int mParseRDN(std::string_view dn, GSPKI_RDN& rdn);
    static int mUnixTime2DateTime(int32_t seconds, int32_t& date, int32_t& time);
    // Releases a context (VCERT_Uninitialize) and clears the handle.
    int mFreeContext(int32_t& ctx);

    // ---- Certificate windows ---------------------------------------------------------------
    int mViewCert(const QSPKI_CERTLIST& rec, int32_t ctx);
    int mDumpCert(const std::string& der);
    int mImport(int32_t ctx, int32_t kind);
    int mExport(int32_t ctx, int32_t kind, std::string_view file);
    int mEncryptFile(int32_t ctx);
    // The OID's name in the CryptoAPI binding's OID list (128 characters), empty when absent.
    std::string mOidDescr(std::string_view oid);

    // The certificate view's lists of a record.
    int viewLists(const QSPKI_CERTLIST& rec, Queue<QSPKI_EXTENSION>& ext, Queue<QSPKI_EKU>& eku,
                  Queue<QSPKI_POLICY>& pol);
    // The hash as "12:34:..." (512 characters at most).
    static std::string hashText(const QSPKI_CERTLIST& rec);
    // "Заполнить": the record's certificate as a DER tree (empty when it has none).
    int fillDerTree(const QSPKI_CERTLIST& rec, Queue<QDER>& tree);

    // ---- What those windows run --------------------------------------------------------------
    // The import window's title for a kind.
    static std::string importTitle(int32_t kind);
    // The last import file of a kind (key "SPKI_Import<kind>" of section "Signatura").
    std::string lastImportFile(int32_t kind);
    // "Импорт": 0 imported (the file is remembered), else the window stays open; the messages
    // have been shown. `focusFile` is set when the file field should take the focus.
    int importFile(int32_t ctx, int32_t kind, bool show, std::string_view file, bool& focusFile);
    // "Экспорт": the same for an export with its option boxes.
    int exportFile(int32_t ctx, int32_t kind, bool show, bool der, bool gost, std::string_view file,
                   bool& focusFile);
    // A certificate's file: "<name>.cer" in the parent of the start folder, the name made from
    // the subject with every character a file name cannot hold replaced.
    static std::string certFileName(std::string_view subject);
    // Writes the record's certificate into certFileName and tells the file name; false when
    // the record holds none.
    bool saveCert(const QSPKI_CERTLIST& rec);
    // The certificate request file: "<start folder>\NewRequest\<subject parts>.pse" from the
    // first working record (".pse" alone without one).
    static std::string requestFileName(const Queue<QSPKI_CERTLIST>& list);
    // Creates the request's folders and opens the export window for kind 4.
    int mRequest(int32_t ctx, const Queue<QSPKI_CERTLIST>& list, std::string& lastRequest);
    // The file encryption window's output for an input: ".ubf" (envelope) for "xml",
    // ".enc" otherwise.
    static std::string encryptOutputName(std::string_view input, bool& envelope);
    // "Запуск": false when an existing output was not to be overwritten.
    bool encryptRun(std::string_view output);
    // A file shown in the CryptoAPI binding's DER viewer.
    int viewDerFile(std::string_view file);

    // ---- Fields ------------------------------------------------------------------------------
    tcIO* PCIO = nullptr;
    cSPKI1* PCSPKI1 = nullptr;
    void* PCXML = nullptr;
    cCrypt32* PCCRYPT32 = nullptr;
    int32_t FCRYPT32 = 0;
    int32_t LTRACELEVEL = 0;
    Queue<QSPKI_TRACE>* PQTRACE = nullptr;
    Queue<QSPKI_TRACE>* PQERROR = nullptr;
    cstring<255> INIFILE;
    uint8_t INIT = 0;

private:
    void addCertRecord(const void* libRecord, bool ownOnly, const std::string& ownIssuer,
                       const std::string& ownSerial, Queue<QSPKI_CERTLIST>& list);
    Queue<QSPKI_TRACE>* ownTrace_ = nullptr;
};

} // namespace tq
