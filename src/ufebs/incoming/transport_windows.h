// TransportWindows: the windows of the transport side - the batch over received files, the
// tag window of a decoded file and the choice of a transport-client connection. The UI
// library binds them once at start-up; tests bind their own. Unbound, the batch works through
// its rows at once, the tag window shows nothing and no connection is chosen.
#pragma once

#include "platform/bound_windows.h"
#include "ufebs/incoming/astra_connections.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tq {

class cUFEBC;
class tqXML;
class InFilesBatch;

class TransportWindows : public BoundWindows<TransportWindows> {
public:
    virtual ~TransportWindows() = default;
    // The batch window: one row per tick of its timer (InFilesBatch::step) until the batch
    // ends (1) or the operator closes the window first (0).
    virtual int processInFiles(InFilesBatch& batch) = 0;
    // "XML": the tag queue as a tree with the object's logs; returns when closed.
    virtual void viewXMLTags(cUFEBC& u, tqXML& q) = 0;
    // "Выбор соединения Астра СВК": the connections of `iniFile`, the row `selected` (0-based,
    // -1 none) first; `probe` starts the client with a row's name ("Проба"). The chosen row
    // (0-based), or -1 when the window was left without a choice.
    virtual int selectConnection(std::string_view iniFile,
                                 const std::vector<tqAstraConnection>& rows, int selected,
                                 const std::function<void(std::size_t)>& probe) = 0;
};

} // namespace tq
