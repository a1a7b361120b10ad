/*
 * Opens each key, encryption or transport-file window modally, so a call returns after its window
 * has closed.
 */
#include "net/ui/svk_key_windows_qt.h"

#include "net/ui/svk_encrypt_window.h"
#include "net/ui/svk_profile_window.h"
#include "net/ui/svk_transport_file_window.h"

namespace tq {

void SvkKeyWindowsQt::profileWindow(cSVK& svk, int32_t mode, std::size_t pos) {
    kit::runModal<SvkProfileWindow>(svk, mode, pos);
}

void SvkKeyWindowsQt::encryptWindow(cSVK& svk, int32_t ctx) {
    kit::runModal<SvkEncryptWindow>(svk, ctx);
}

int SvkKeyWindowsQt::transportFileWindow(cSVK& svk, std::string_view file, int32_t profile) {
    int rc = 0;
    // The window is a local here so that its result can be read after run() and before it is
    // destroyed.
    kit::onGuiThread([&] {
        SvkTransportFileWindow w(svk, file, profile);
        w.run();
        rc = w.lastUncompressResult();
    });
    return rc;
}

} // namespace tq
