/*
 * Ties the use of a decoder's function table to an object's lifetime, one session per decoder at a
 * time. The constructor claims the decoder in a shared set and opens the file; the destructor
 * closes it and gives the claim back. In between, calls are forwarded while the session is open,
 * and otherwise do nothing or return 0.
 */
#include "common/decoding/DecoderSession.h"

#include <mutex>
#include <set>

namespace sonoxa {

namespace {

// Held just while the set is touched, not during calls into a decoder.
std::mutex claimsGuard;
// Keyed by address, so a copied descriptor would count as another decoder.
std::set<const AudioPluginDesc*> claims;

bool claim(const AudioPluginDesc& decoder) {
    std::lock_guard lock(claimsGuard);
    return claims.insert(&decoder).second;
}

void release(const AudioPluginDesc& decoder) {
    std::lock_guard lock(claimsGuard);
    claims.erase(&decoder);
}

}  // namespace

DecoderSession::DecoderSession(const AudioPluginDesc& decoder, const std::filesystem::path& file,
                               const AudioPluginDesc* output)
    : decoder_(decoder) {
    if (!claim(decoder_)) {
        // The claim belongs to another session, so it must not be released here; the destructor
        // skips it as well, the state not being Open.
        state_ = State::Busy;
        return;
    }
    if (output != nullptr && decoder_.SetParam != nullptr) {
        decoder_.SetParam(13, reinterpret_cast<std::intptr_t>(output));
    }
    if (decoder_.Open != nullptr && decoder_.Open(file.c_str()) != 0) {
        state_ = State::Open;
    } else {
        // The destructor releases for an open session only, so a failed Open gives its claim back
        // here.
        release(decoder_);
    }
}

DecoderSession::~DecoderSession() {
    if (state_ == State::Open) {
        if (decoder_.Close != nullptr) {
            decoder_.Close();
        }
        // Released after Close, so that no other session can open the decoder while it is still
        // closing.
        release(decoder_);
    }
}

std::int32_t DecoderSession::read(void* buffer, std::int32_t size) const {
    return isOpen() && decoder_.Read != nullptr ? decoder_.Read(buffer, size) : 0;
}

std::int32_t DecoderSession::seek(std::int32_t offset, std::int32_t origin) const {
    return isOpen() && decoder_.Seek != nullptr ? decoder_.Seek(offset, origin) : 0;
}

std::int32_t DecoderSession::info(std::int32_t index) const {
    return isOpen() && decoder_.GetInfo != nullptr ? decoder_.GetInfo(index) : 0;
}

void DecoderSession::start() const {
    if (isOpen() && decoder_.Start != nullptr) {
        decoder_.Start();
    }
}

void DecoderSession::stop() const {
    if (isOpen() && decoder_.Stop != nullptr) {
        decoder_.Stop();
    }
}

void DecoderSession::setParam(std::int32_t id, std::intptr_t value) const {
    if (isOpen() && decoder_.SetParam != nullptr) {
        decoder_.SetParam(id, value);
    }
}

}  // namespace sonoxa
