// ExdEngine: the services of the exchange processing engine that the exchange core calls
// (the engine registers its implementation with the exchange object). Without one every
// service answers EXD_NOT_AVAILABLE.
#pragma once

#include "exchange/core/exd_object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class ExdReceiptLists;
struct ZN_EXDList;
struct tqExdKey;

class ExdEngine : public ExdObject {
public:
    // Fills PQDEFSTEPS with the default steps of a new form (1 empties it first).
    virtual int mFill_qDefSteps(int32_t /*flag*/) { return EXD_NOT_AVAILABLE; }
    // Opens the processing window of the form and runs it; returns when the window closes.
    virtual int mFormRunWindow(int32_t /*formId*/) { return EXD_NOT_AVAILABLE; }
    // Loads the signing key of a key kind (eSignCB 1, eSignFNS 4, eSignFTS 6, eSignFSFM 7,
    // eSignVBK 9): 1 with the key's number and alias, 0 when no key could be loaded.
    virtual int mSetSign(int32_t /*kind*/, std::string& /*key*/, std::string& /*alias*/) {
        return 0;
    }
    // Prepares the encryption keys of a key kind: 1 with the own and the recipient's key
    // identifiers, 0 when they could not be loaded (errorText says why).
    virtual int mSetCrypt_Short(int32_t /*kind*/, std::string& /*own*/, std::string& /*recipient*/,
                                std::string& errorText) {
        errorText = "Модуль обработки не подключен";
        return 0;
    }
    // Prints the receipts of a sent record (kind 0 of the form's own receipts); fromFiles
    // reads the texts from the archive; withWindow asks the print options first.
    virtual int mPrintKVTByID(int32_t /*idSent*/, int32_t /*kind*/, int32_t /*fromFiles*/,
                              int32_t /*withWindow*/) {
        return EXD_NOT_AVAILABLE;
    }

    // ---- What the exchange main window asks of the engine (on the window's lists) ----------
    // Lists the files waiting in the transport's outgoing folder into lists.qOut, its mask and
    // the transport tab's text.
    virtual int mScanInFolders(ExdReceiptLists& /*lists*/) { return EXD_NOT_AVAILABLE; }
    // Searches the incoming folders for receipts: rebuilds lists.qAr and lists.qKVT.
    virtual int mSearchKVTFiles(ExdReceiptLists& /*lists*/) { return EXD_NOT_AVAILABLE; }
    // Recognises the collected receipts (only those marked "*" when lists.markedOnly is 1),
    // then wakes the mail agent.
    virtual int mRunOverKVT_ThenMail(ExdReceiptLists& /*lists*/) { return EXD_NOT_AVAILABLE; }
    // Prints the receipt entry at pos of lists.qKVT (0: every entry) on the receipt report.
    virtual int mReportKVT(ExdReceiptLists& /*lists*/, std::size_t /*pos*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Rebuilds lists.qKVT from lists.qAr.
    virtual int mMove_qAr_qKVT_Main(ExdReceiptLists& /*lists*/) { return EXD_NOT_AVAILABLE; }
    // The form processing window of a form (mode 14 from the main window) with the chosen
    // signature key; returns when it closes.
    // The key is the one the run will choose by its kind; the mode only says who called.
    virtual int mFormRunWindow(int32_t formId, int32_t /*mode*/, const tqExdKey* /*key*/) {
        return mFormRunWindow(formId);
    }
    // The step editor of the form (calling mode 5 from the main window).
    virtual int mStepEditor(const ZN_EXDList& /*form*/, int32_t /*mode*/) {
        return EXD_NOT_AVAILABLE;
    }
    // The run-log window of a form (0: every form).
    virtual int mViewKVTBuffer(int32_t /*formId*/) { return EXD_NOT_AVAILABLE; }
    // Shows a file as an ARJ archive.
    virtual int mViewArjFile(std::string_view /*path*/) { return EXD_NOT_AVAILABLE; }

    // ---- Key tools (the frame menu, the settings window, the form window) ------------------
    // The sign-and-encrypt test at the given kinds (0: 1 for both).
    virtual int mTestSign(int32_t /*signKind*/, int32_t /*cryptKind*/) { return EXD_NOT_AVAILABLE; }
    // Unloads every key from the Verba-OW key slots when the binding was started; 0.
    virtual int mUnloadSlotKeys() { return EXD_NOT_AVAILABLE; }
    // The signing test of a key folder and key; the encryption test of a key folder.
    virtual int mTestSignWindow(std::string_view /*folder*/, std::string_view /*key*/) {
        return EXD_NOT_AVAILABLE;
    }
    virtual int mTestCryptWindow(std::string_view /*folder*/) { return EXD_NOT_AVAILABLE; }
    // The decryption tool for a key kind (the settings window passes 1).
    virtual int mDecryptFileWindow(int32_t /*kind*/) { return EXD_NOT_AVAILABLE; }
    // Signing of the public-key directories of a folder with the keys of a key folder.
    virtual int mSignKeyDirsWindow(std::string_view /*dirs*/, std::string_view /*keyFolder*/) {
        return EXD_NOT_AVAILABLE;
    }
    // Key generation ("Создание ключей").
    virtual int mGenKeysWindow() { return EXD_NOT_AVAILABLE; }
    // The read-only viewer "Просмотр" of an error text, a text and two lines.
    virtual int mViewTextWindow(std::string_view /*error*/, std::string_view /*text*/,
                                std::string_view /*line1*/, std::string_view /*line2*/) {
        return EXD_NOT_AVAILABLE;
    }
};

} // namespace tq
