// The transport containers' windows: the desk of the reports in XML and the viewers of received
// transport documents, bound to the headless module.
#pragma once

namespace tq::modules::cbr_reports {

void setupContainerWindows();

} // namespace tq::modules::cbr_reports
