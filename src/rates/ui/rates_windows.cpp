// The exchange-rate download: the module's windows.
namespace tq::modules::rates {

void setupWindows() {}

} // namespace tq::modules::rates
