// The termination signals: SIGTERM, SIGINT and SIGHUP close the main window as the user
// would, so that what is written at shut-down (the settings) is not lost when the session
// ends. The handler only writes a byte to a pipe, which the event loop reads.
#pragma once

// Installs the handlers and the pipe's reader; a second call does nothing.
void CloseMainWindowOnTerminationSignals();

// Gives the signals their default action (ending the program), also where the parent left
// them ignored; used before the event loop runs, when there is nothing to save yet.
void EndOnTerminationSignals();
