#pragma once

namespace platform {

// The program-wide "terminating" flag: set once the program is on its way out, so
// that waits which pump the event loop stop early instead of running handlers of a
// program that is closing.
bool isTerminating();
void setTerminating(bool terminating);

}  // namespace platform
