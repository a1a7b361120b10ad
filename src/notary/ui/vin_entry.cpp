/*
 * Ties a VIN check to the end of editing in an entry, with a dynamic property of the entry as the
 * guard against re-entry.
 */
#include "notary/ui/vin_entry.h"
#include "notary/notarius.h"

#include "platform/ui/qt_text.h"

#include <QTimer>

namespace tq {

void checkVinOnLeave(kit::Entry* entry, std::function<bool()> isVehicle) {
    QObject::connect(entry, &QLineEdit::editingFinished, entry, [entry, isVehicle] {
        if (!isVehicle() || entry->property("tqChecking").toBool())
            return;
        // Should the check itself take the focus away, editingFinished would fire again inside it;
        // the flag ends that nested call.
        entry->setProperty("tqChecking", true);
        const bool ok = cNotarius::mCheckVIN(fromQs(entry->text()));
        entry->setProperty("tqChecking", false);
        // The focus returns from the event loop, once the current focus change is over; with the
        // entry as context, the call is dropped if the entry is destroyed first.
        if (!ok)
            QTimer::singleShot(0, entry, [entry] { entry->setFocus(); });
    });
}

} // namespace tq
