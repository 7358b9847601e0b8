#pragma once

// Ending the session (SIGTERM, SIGHUP) or Ctrl+C (SIGINT) ends the program at once, at every
// stage: while it starts, while it waits for a database, while a start-up box is open.
//
// The database client puts handlers of its own on SIGTERM and SIGINT at its first attach;
// they pass a signal on to a handler that was there before them, but never to the default
// action that would end the program. So ours must be in place before any attach: install()
// comes first thing in main. Every attach of TIBDatabase puts them back afterwards as well,
// should the client or an engine it loads have taken them over.
namespace plat::endsignals {

// The program then ends with `exitStatus`, or with 128 + the signal's number when it is
// negative.
void install(int exitStatus);
// Puts the handlers back (nothing happens before install()).
void reassert();

} // namespace plat::endsignals
