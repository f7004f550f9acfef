#pragma once

class QWidget;

namespace platform {

// Closes the window, as the user would, when the program is asked to end from
// outside: on SIGTERM, SIGINT or SIGHUP, and at the end of the desktop session.
// Either way the terminating flag is set first.
void closeOnTermination(QWidget* window);

}  // namespace platform
