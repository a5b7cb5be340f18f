#include "components/engine/ServerProtocol.h"

#include <charconv>

namespace xevo {

namespace {

// More arguments than any job has, or longer ones than any field holds, mean a broken stream.
constexpr std::size_t kMaxArguments = 64;
constexpr std::size_t kMaxArgumentLength = 4096;

// One NUL-ended field; false at the end of the stream or when the field is too long.
bool readField(std::FILE* in, std::string& field, bool& atEnd) {
    field.clear();
    for (int c = std::getc(in); c != '\0'; c = std::getc(in)) {
        if (c == EOF) {
            atEnd = field.empty();
            return false;
        }
        if (field.size() == kMaxArgumentLength) {
            return false;
        }
        field += static_cast<char>(c);
    }
    return true;
}

}  // namespace

std::string encodeRequest(const std::vector<std::string>& arguments) {
    std::string request = std::to_string(arguments.size());
    request += '\0';
    for (const auto& argument : arguments) {
        request += argument;
        request += '\0';
    }
    return request;
}

RequestRead readRequest(std::FILE* in, std::vector<std::string>& arguments) {
    arguments.clear();
    std::string field;
    bool atEnd = false;
    if (!readField(in, field, atEnd)) {
        return atEnd ? RequestRead::End : RequestRead::Malformed;
    }
    std::size_t count = 0;
    const auto parsed = std::from_chars(field.data(), field.data() + field.size(), count);
    if (parsed.ec != std::errc{} || parsed.ptr != field.data() + field.size() ||
        count > kMaxArguments) {
        return RequestRead::Malformed;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!readField(in, field, atEnd)) {
            return RequestRead::Malformed;
        }
        arguments.push_back(field);
    }
    return RequestRead::Job;
}

}  // namespace xevo
