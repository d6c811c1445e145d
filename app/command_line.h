#pragma once

namespace stemning::app {

// Runs the program's command line: saves a sound as a WAVE file (--save-wav and its
// settings), analyses a recording into a lesson (--analyse), or answers --help and --version.
// Needs no display and no sound server. Returns the exit status: 0 when done, 1 when the file
// could not be saved or read or holds no steady tone, 2 for a bad option.
int RunCommandLine(int argc, char *argv[]);

// Notes whether standard output was open for writing when the program started; a closed one
// is filled with /dev/null at once, so that no file the program opens later takes its number
// and receives a sound meant for standard output. Call it first thing in main.
void NoteStandardOutput();

} // namespace stemning::app
