/*
 * Ties the descriptor's operations to one sound card stream, built when an operation first needs
 * it and shared from then on.
 */
#include "components/output/OutputDescriptor.h"

#include "platform/audio/AudioOutputFactory.h"

namespace output {

namespace {

OutputStream& soundCardStream() {
    static OutputStream instance(platform::audio::openAudioOutput);
    return instance;
}

}  // namespace

const AudioPluginDesc& outputDescriptor() {
    return descriptorOver<soundCardStream>();
}

}  // namespace output
