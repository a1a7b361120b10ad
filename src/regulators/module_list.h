// The program's modules, one line each: TQ_MODULE(name, folder under src/).
//
// This list is the one place a module is named. The build reads it to find the module folders;
// assembleModules() registers every module with the exchange object and setupModuleWindows()
// binds every module's windows. A module folder offers, in namespace tq::modules::<name>,
//   void assemble(cEXD& exd);  // in its headless library module_<name>
//   void setupWindows();       // in its window library module_<name>_ui
// and declares in its ExdModule descriptions everything it owns; it edits no file outside its
// folder but this list.
TQ_MODULE(tax, regulators/tax)
TQ_MODULE(tax_accounts, regulators/tax_accounts)
TQ_MODULE(finmon, regulators/finmon)
TQ_MODULE(customs, regulators/customs)
TQ_MODULE(guarantees, regulators/guarantees)
TQ_MODULE(cbr_reports, regulators/cbr_reports)
TQ_MODULE(notary, notary)
TQ_MODULE(rates, rates)
TQ_MODULE(pending, regulators/pending)
