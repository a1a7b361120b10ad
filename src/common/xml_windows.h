// The windows of the XML reader as the headless object sees them: the queue view, the view
// of a charge's data and the source generator. The window library binds its implementation at
// start-up (XmlWindows::bind); without one (headless runs, tests of the core) the view
// operations show nothing. Each call returns when its window closes.
#pragma once

#include "common/tqxml.h"
#include "platform/bound_windows.h"

#include <string_view>

namespace tq {

class cXML;

class XmlWindows : public BoundWindows<XmlWindows> {
public:
    virtual ~XmlWindows() = default;
    virtual int viewQueue(cXML& xml, tqXML& q) = 0;
    virtual int viewChargeData(cXML& xml, std::string_view text) = 0;
    virtual int genSource(cXML& xml, tqXML& q) = 0;
};

} // namespace tq
