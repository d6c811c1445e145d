#pragma once

namespace stemning::app {

// Runs the program's command line: saves a sound as a WAVE file (--save-wav and its
// settings), or answers --help and --version. Needs no display and no sound server. Returns
// the exit status: 0 when done, 1 when the file could not be saved, 2 for a bad option.
int RunCommandLine(int argc, char *argv[]);

} // namespace stemning::app
