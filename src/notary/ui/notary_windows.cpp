// The notary pledge registry exchange: the module's windows.
namespace tq::modules::notary {

void setupWindows() {}

} // namespace tq::modules::notary
