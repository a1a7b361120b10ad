// Financial monitoring (349-P, 4077-U, 550-P, 407-P, 443-P, 115-FZ): the module's windows.
namespace tq::modules::finmon {

void setupWindows() {}

} // namespace tq::modules::finmon
