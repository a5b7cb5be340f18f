#include "components/engine/TemporaryTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <system_error>

namespace xevo {

namespace {

// Six random letters and digits: jobs of other threads and processes writing into the same
// folder pick other names, and O_EXCL settles the rare clash.
std::string randomSuffix() {
    static constexpr std::string_view kAlphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[pick(generator)];
    }
    return suffix;
}

}  // namespace

std::string cannotWriteText(const std::filesystem::path& file, int error) {
    std::string text = "cannot write '";
    text += file.string();
    text += "': ";
    text += std::generic_category().message(error);
    return text;
}

TemporaryTarget::TemporaryTarget(const std::filesystem::path& target) : target_(target) {
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name(1, '.');
        name += target_.filename().string();
        name += ".xevo-";
        name += randomSuffix();
        path_ = target_.parent_path() / name;
        // O_CLOEXEC: a server started meanwhile by another thread must not hold it open.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        if (errno != EEXIST) {
            const int error = errno;
            const auto folder = target_.parent_path().empty() ? "." : target_.parent_path();
            throw std::runtime_error(cannotWriteText(folder, error));
        }
    }
    throw std::runtime_error(cannotWriteText(target_, EEXIST));
}

TemporaryTarget::~TemporaryTarget() {
    if (!committed_) {
        ::unlink(path_.c_str());
    }
}

void TemporaryTarget::commit() {
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
        throw std::runtime_error(cannotWriteText(target_, errno));
    }
    committed_ = true;
}

}  // namespace xevo
