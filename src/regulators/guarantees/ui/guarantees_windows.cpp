// Bank guarantees (545-P): the module's windows.
namespace tq::modules::guarantees {

void setupWindows() {}

} // namespace tq::modules::guarantees
