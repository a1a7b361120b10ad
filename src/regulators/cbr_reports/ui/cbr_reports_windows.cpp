// Bank of Russia reports in transport containers: the module's windows.
namespace tq::modules::cbr_reports {

void setupWindows() {}

} // namespace tq::modules::cbr_reports
