// The tax service's requests, decisions and orders (440-P, 365-P): the module's windows.
namespace tq::modules::tax {

void setupWindows() {}

} // namespace tq::modules::tax
