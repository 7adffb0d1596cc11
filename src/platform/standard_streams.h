// The standard streams belong to the program, one file per platform: standard_streams_posix.cpp and
// standard_streams_win.cpp.
#pragma once

namespace zr {

// First thing in main, before anything is opened: a closed descriptor 0, 1 or 2 is opened on the null
// device, so no file, port or socket the program opens later can take its number and receive what is
// meant for the terminal (or be read as input). Descriptors 1 and 2 opened this way are read-only:
// writing there fails as writing to the closed stream did, so the exit status still says that what
// the program had to say was lost.
void HoldStandardStreams();

// A write past the file-size limit (ulimit -f) fails with "File too large" instead of ending the program
// by its signal: ended in the middle of a write to a radio, the program could not say what it holds.
void KeepFileSizeLimitFromEndingTheProgram();

} // namespace zr
