#pragma once

namespace CoffeeShop::StartupReport {

// Where the time from main() to the first frame on screen goes, for --startup-report. Marks cost nothing
// until Enable(); times are milliseconds of the monotonic clock since the process began (main() at the
// latest).
void Enable();
bool enabled();
// The end of a phase named `what` (a literal: it is kept, not copied).
void Mark(const char* what);
// Prints every phase and its length to stderr, then the total to the first frame.
void Print();

} // namespace CoffeeShop::StartupReport
