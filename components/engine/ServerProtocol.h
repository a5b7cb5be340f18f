#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xevo {

// What the engine library and its server say to each other over the server's standard input
// and output. A request is the number of arguments and then the arguments, each ended by a
// NUL (paths and tags hold no NUL, but may hold new lines). The server answers with lines:
// "progress N" while it works, then "done" or "failed <sentence>".
inline constexpr std::string_view kProgressLine = "progress ";
inline constexpr std::string_view kDoneLine = "done";
inline constexpr std::string_view kFailedLine = "failed ";
// Before "done" of a job that measured loudness: the measure's line.
inline constexpr std::string_view kLoudnessLine = "loudness ";

std::string encodeRequest(const std::vector<std::string>& arguments);

enum class RequestRead { Job, End, Malformed };

// Reads one request from the host; End when the host closed the stream between requests.
RequestRead readRequest(std::FILE* in, std::vector<std::string>& arguments);

}  // namespace xevo
