// The operator workplace of the UFEBS half: its registration fills the UFEBS object's
// workplace entries (the main window, day instances, day indexes, "Прохождение документа").
#pragma once

namespace tq {

// Fills UfebsWorkplace (ufebs_workplace.h) once; called by the program's assembly.
void registerUfebsWorkplace();

} // namespace tq
