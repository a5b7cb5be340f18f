/*
 * Runs small shell scripts through FollowedProgram and checks what reaches its two callbacks, one
 * for lines of output and one for the exit code. The callbacks write into a Heard record, and each
 * test waits with qWaitFor so that Qt events are handled meanwhile. The end must be told exactly
 * once, unless the object is destroyed first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <fstream>
#include <memory>

#include "qajtools/gui/FollowedProgram.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using qaj::gui::FollowedProgram;

struct Heard {
    std::vector<std::string> lines;
    std::vector<int> ends;
};

// The callbacks keep a reference to heard, so it must outlive the returned program; the tests
// declare it first for that reason.
std::unique_ptr<FollowedProgram> follow(const fs::path& program, const fs::path& folder,
                                        Heard& heard) {
    return std::make_unique<FollowedProgram>(
        program, folder, [&heard](const std::string& line) { heard.lines.push_back(line); },
        [&heard](int code) { heard.ends.push_back(code); }, nullptr);
}

fs::path script(const fs::path& folder, const std::string& body) {
    const fs::path path = folder / "tool.sh";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

TEST(FollowedProgram, LinesEndedEitherWayAndTheExitCodeReachTheCaller) {
    testsupport::TempDir dir;
    Heard heard;
    const auto program =
        follow(script(dir.path(), "printf 'one\\ntwo\\r'; pwd >&2; printf 'unended'; exit 3\n"),
               dir.path(), heard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->running(); }, 10000));
    EXPECT_EQ(heard.ends, std::vector<int>{3});
    // The error stream is merged into the same pipe, so its line falls in order.
    const std::vector<std::string> expected{"one", "two", fs::canonical(dir.path()).string(),
                                            "unended"};
    EXPECT_EQ(heard.lines, expected);
}

TEST(FollowedProgram, AProgramThatCannotStartEndsWithMinusOne) {
    testsupport::TempDir dir;
    Heard heard;
    const auto program = follow(dir / "missing", dir.path(), heard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->running(); }, 10000));
    // No exit code exists when nothing was started, so -1 takes its place and the caller still
    // hears an end.
    EXPECT_EQ(heard.ends, std::vector<int>{-1});
}

TEST(FollowedProgram, GoingAwayWhileTheProgramRunsTellsNoOne) {
    testsupport::TempDir dir;
    Heard heard;
    // With exec the shell becomes the sleep itself, so there is one process to end and no child
    // left behind.
    auto program = follow(script(dir.path(), "echo started; exec sleep 30\n"), dir.path(), heard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.lines.empty(); }, 10000));
    program.reset();
    // Gives a late notice the chance to arrive before the check that none did.
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.ends.empty());
}

}  // namespace
