// What the program owns and no module has built yet has no window.
namespace tq::modules::pending {

void setupWindows() {}

} // namespace tq::modules::pending
