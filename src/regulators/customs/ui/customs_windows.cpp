// Customs exchange (390-P, deal passports, control statements, declarations): the module's windows.
namespace tq::modules::customs {

void setupWindows() {}

} // namespace tq::modules::customs
