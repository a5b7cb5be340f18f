#pragma once

namespace sonoxa {

// The converter's window: one running copy per user, the interface language and its
// catalogue, the splash, the skinned window with the files the arguments name (Qt's own options
// left out), then the event loop. A later
// start hands its files to the running copy and ends with 0. Returns the exit code.
int runConverterWindow(int& argc, char** argv);

}  // namespace sonoxa
