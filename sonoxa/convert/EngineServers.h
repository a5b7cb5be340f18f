#pragma once

namespace sonoxa {

// Ends the conversion engine's server processes of this process (at most six), so every
// running job returns at once; their engines clean up after them.
void terminateEngineServers();

}  // namespace sonoxa
