#include "components/output/OutputDescriptor.h"

// The preview's sound output library (DllFile/Plonka.so).
extern "C" __attribute__((visibility("default"))) const AudioPluginDesc* GetRudaZeviz() {
    return &output::outputDescriptor();
}
