/*
 * Packs messages into length-prefixed frames and rebuilds them from a stream cut at any point. The
 * reader collects bytes in pending_, moves each whole frame to the ready_ queue and keeps an
 * incomplete rest for the next feed(). A broken frame ends reading for good, but messages
 * completed before it can still be fetched with next().
 */
#include "platform/ipc/CopyData.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

constexpr std::size_t kHeaderBytes = 12;

void putWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
    // Low byte first whatever the host's order: 0x0102 goes out as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(word >> shift));
    }
}

std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        word |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return word;
}

}  // namespace

std::vector<std::uint8_t> encodeCopyData(const CopyData& message) {
    // The NUL counts too: a text of kMaxCopyDataBytes - 1 bytes gives the largest count the reader
    // accepts.
    if (message.text.size() >= kMaxCopyDataBytes) {
        throw std::length_error("a message text of " + std::to_string(message.text.size()) +
                                " bytes is longer than a frame carries");
    }
    std::vector<std::uint8_t> frame;
    frame.reserve(kHeaderBytes + message.text.size() + 1);
    putWord(frame, message.code);
    putWord(frame, message.value);
    putWord(frame, static_cast<std::uint32_t>(message.text.size() + 1));
    frame.insert(frame.end(), message.text.begin(), message.text.end());
    frame.push_back(0);
    return frame;
}

bool CopyDataReader::feed(std::span<const std::uint8_t> bytes) {
    if (broken_) {
        return false;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t start = 0;
    while (pending_.size() - start >= kHeaderBytes) {
        const std::uint32_t count = wordAt(pending_, start + 8);
        // Checked before the body has arrived, so an oversized count is refused instead of
        // buffered. Zero leaves no room for the NUL.
        if (count == 0 || count > kMaxCopyDataBytes) {
            broken_ = true;
            break;
        }
        if (pending_.size() - start - kHeaderBytes < count) {
            break;
        }
        const auto text = pending_.begin() + static_cast<long>(start + kHeaderBytes);
        // The text ends at its first NUL; further bytes within the count are skipped with the
        // frame.
        const auto nul = std::find(text, text + count, std::uint8_t{0});
        if (nul == text + count) {
            broken_ = true;
            break;
        }
        ready_.push_back(
            {wordAt(pending_, start), wordAt(pending_, start + 4), std::string(text, nul)});
        start += kHeaderBytes + count;
    }
    if (broken_) {
        pending_.clear();
        return false;
    }
    // Consumed frames are removed in one go after the loop, so the remaining bytes shift only once
    // per call.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(start));
    return true;
}

std::optional<CopyData> CopyDataReader::next() {
    if (ready_.empty()) {
        return std::nullopt;
    }
    CopyData message = std::move(ready_.front());
    ready_.pop_front();
    return message;
}

}  // namespace platform
