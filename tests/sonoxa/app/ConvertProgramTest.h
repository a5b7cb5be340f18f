#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace testsupport {

namespace fs = std::filesystem;

// Runs the staged converter with a private registry and data folder.
class ConvertProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        fs::create_directories(dir_ / "in");
    }
    // The shared test media's file as a song of the input folder.
    void makeSource(const std::string& name, const std::string& media) {
        testsupport::copyOfTestMedia(media, dir_ / "in", name);
    }
    // Three seconds of 440 Hz in three kinds of song.
    void makeMixedFolder() {
        makeSource("tone.mp3", "sine440-3s-stereo-192k.mp3");
        makeSource("tone22.wav", "sine440-3s-22050.wav");
        makeSource("tone.wma", "sine440-3s.wma");
    }
    platform::ProcessOutput convert(const std::vector<std::string>& arguments) {
        // Not an insert at the front: GCC 12 then warns wrongly of a null pointer in some
        // programs (-Wnull-dereference).
        std::vector<std::string> all{"--convert"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return platform::runCapturingOutput({sonoxa(), std::move(all), {}});
    }
    // A copy of the converter's folder: it makes "My Musilc" beside itself at every start.
    fs::path sonoxa() {
        if (converter_.empty()) {
            converter_ = testsupport::copyOfAppFolder("Dav2idi", dir_ / "app");
        }
        return converter_ / "Sonoxa";
    }
    // Starts the batch command line and returns at once.
    pid_t startConvert(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--convert");
        const int pid = platform::startRedirected({sonoxa(), std::move(arguments), {}}, {});
        EXPECT_GT(pid, 0);
        return pid;
    }
    // Waits for a program startConvert started; its exit status, or -1 when a signal ended it.
    static int exitStatusOf(pid_t pid) {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }
    // A python check of the report against the repository's schema.
    static bool reportFollowsSchema(const fs::path& report) {
        const std::string check =
            "import json, sys, jsonschema\n"
            "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])))\n";
        return platform::runAndWait(
                   {"/usr/bin/python3",
                    {"-c", check, report.string(),
                     (testsupport::sourceFolder() / "docs/batch-report.schema.json").string()},
                    {}}) == 0;
    }
    std::vector<fs::path> filesIn(const fs::path& folder) const {
        std::vector<fs::path> files;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path().filename());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    testsupport::TempDir dir_;
    fs::path converter_;
};

}  // namespace testsupport
