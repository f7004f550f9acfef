#pragma once

class QWidget;

namespace platform {

// Closes the window, as the user would, when the program is asked to end from
// outside: on SIGTERM, SIGINT or SIGHUP, and at the end of the desktop session.
// Either way the terminating flag is set first (as it is once the event loop has
// ended, so that nothing still running beside the window is waited for), and every
// question that is open then is closed unanswered, as its close button would: a
// question runs an event loop of its own, often from inside the very close that
// it asks about, and the window can close only once that loop and that close have
// ended. Until it has closed, the window is asked again.
void closeOnTermination(QWidget* window);

}  // namespace platform
