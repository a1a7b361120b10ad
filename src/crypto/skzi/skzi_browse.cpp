// The register's windows as its callers reach them: the rights hook first, then the window
// bound by the crypto windows library (none bound: nothing is shown and the result is 0).
#include "crypto/skzi/skzi_db.h"
#include "crypto/skzi/skzi_import.h"
#include "crypto/skzi/skzi_windows.h"

namespace tq {

// The pattern of the list windows: initialise, ask for the right, open the files, then show. A
// refusal gives 0, the same as no bound window, so the caller cannot tell the two apart.
int32_t cSKZI_DB::mBrowseProduct(int32_t id, int32_t activeOnly, bool select) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Product") != 0)
        return 0;
    // Its result is not used. A file that fails to open brings up its own message here, before the
    // window, and the window is still called.
    mOpenFiles();
    SkziWindows* w = SkziWindows::bound();
    return w ? w->browseProduct(*this, id, activeOnly, select) : 0;
}

int32_t cSKZI_DB::mBrowseClient(int32_t id, int32_t kind, int32_t activeOnly, bool select) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Client") != 0)
        return 0;
    mOpenFiles();
    SkziWindows* w = SkziWindows::bound();
    return w ? w->browseClient(*this, id, kind, activeOnly, select) : 0;
}

// Fixes the kind at 1, the one mSuppliersWindow shows, and leaves select at its default.
int32_t cSKZI_DB::mBrowseClientIn(int32_t id, int32_t activeOnly) {
    return mBrowseClient(id, 1, activeOnly);
}

int32_t cSKZI_DB::mBrowseStatus() {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Status") != 0)
        return 0;
    mOpenFiles();
    SkziWindows* w = SkziWindows::bound();
    return w ? w->browseStatus(*this) : 0;
}

int32_t cSKZI_DB::mBrowseAct(int32_t kind) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Act") != 0)
        return 0;
    mOpenFiles();
    SkziWindows* w = SkziWindows::bound();
    return w ? w->browseAct(*this, kind) : 0;
}

// Kind 1 again, here for the acceptance acts.
int32_t cSKZI_DB::mBrowseActIn() {
    return mBrowseAct(1);
}

int32_t cSKZI_DB::mBrowseSN() {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.SN") != 0)
        return 0;
    mOpenFiles();
    SkziWindows* w = SkziWindows::bound();
    return w ? w->browseSN(*this) : 0;
}

// The edit methods do not open the files up front as the list methods do. The data layer opens a
// file when a read or save first needs it.
int32_t cSKZI_DB::mEditProduct(int32_t id, int32_t action) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Product") != 0)
        return 0;
    SkziWindows* w = SkziWindows::bound();
    return w ? w->editProduct(*this, id, action) : 0;
}

int32_t cSKZI_DB::mEditClient(int32_t id, int32_t kind, int32_t action) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Client") != 0)
        return 0;
    SkziWindows* w = SkziWindows::bound();
    return w ? w->editClient(*this, id, kind, action) : 0;
}

int32_t cSKZI_DB::mEditStatus(int32_t id, int32_t action, int32_t idAct, int32_t idSN) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Status") != 0)
        return 0;
    SkziWindows* w = SkziWindows::bound();
    return w ? w->editStatus(*this, id, action, idAct, idSN) : 0;
}

int32_t cSKZI_DB::mEditAct(int32_t id, int32_t kind, int32_t action) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.Act") != 0)
        return 0;
    SkziWindows* w = SkziWindows::bound();
    return w ? w->editAct(*this, id, kind, action) : 0;
}

int32_t cSKZI_DB::mEditSN(int32_t id, int32_t action, int32_t idProduct, int32_t idAct) {
    if (mInit() != 0 || mCheckAccess("List", "CKZI.SN") != 0)
        return 0;
    SkziWindows* w = SkziWindows::bound();
    return w ? w->editSN(*this, id, action, idProduct, idAct) : 0;
}

// The result is 0 whether or not a window was shown, so it tells nothing about the import.
int32_t cSKZI_DB::mImportSN(int32_t idAct) {
    if (mInit() != 0)
        return 0;
    // Lives only for this call, so the window must be finished with it before importSN returns.
    SkziImport imp(*this, idAct);
    if (SkziWindows* w = SkziWindows::bound())
        w->importSN(*this, imp);
    return 0;
}

// a is the id and b the activeOnly flag of the list; select keeps its default.
int32_t cSKZI_DB::mProductsWindow(int32_t a, int32_t b) {
    return mBrowseProduct(a, b);
}
int32_t cSKZI_DB::mSuppliersWindow(int32_t a, int32_t b) {
    return mBrowseClientIn(a, b);
}
// Both arguments are ignored. They keep the signature equal to that of mProductsWindow, as in the
// two methods below.
int32_t cSKZI_DB::mAcceptanceActsWindow(int32_t, int32_t) {
    return mBrowseActIn();
}
int32_t cSKZI_DB::mSerialNumbersWindow(int32_t, int32_t) {
    return mBrowseSN();
}
int32_t cSKZI_DB::mStatusWindow(int32_t, int32_t) {
    return mBrowseStatus();
}

} // namespace tq
