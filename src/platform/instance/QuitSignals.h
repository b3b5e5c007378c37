#pragma once
// SIGTERM, SIGHUP and SIGINT turned into bytes on a pipe (the self-pipe
// form), so that the event loop, not the signal handler, quits Kelvo: through
// the normal road, which waits for what quitting must wait for.
namespace kelvo::platform {

// Installs the handlers once per process and returns the pipe's read end
// (non-blocking, close-on-exec); -1 when no pipe could be made, and the
// signals then keep their default action.
int catchQuitSignals();

// Empties the pipe; true when it held at least one signal.
bool drainQuitSignals(int fd);

} // namespace kelvo::platform
