#pragma once

namespace CoffeeShop::StartupReport {

// Where the time from main() to the first frame on screen goes, for --startup-report. Marks cost nothing
// until Enable(); times are milliseconds of the monotonic clock since the process began (main() at the
// latest).
void Enable();
bool enabled();
// The end of a phase named `what` (a literal: it is kept, not copied).
void Mark(const char* what);
// Prints every phase to stderr: when it ended, how long after the main thread's mark before it, and the
// processor time its thread spent since that thread's mark before (less than the length where the thread
// waited; the main thread's first mark counts the loader's work too). Workers' marks say so and stand outside
// the main's sequence.
void Print();

} // namespace CoffeeShop::StartupReport
