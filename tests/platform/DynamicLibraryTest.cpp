/*
 * Loads real files through the system loader and checks that success, an absent symbol, a move and
 * an unloadable file show in the loaded state, the returned pointer or the error text. A second
 * part checks how Windows library names turn into shared object names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/DynamicLibrary.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

TEST(DynamicLibrary, SystemLibraryGivesTypedFunctions) {
    DynamicLibrary math("libm.so.6");
    ASSERT_TRUE(math.loaded()) << math.error();
    const auto cosine = math.symbol<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(math.error().empty());

    // A failed lookup sets the error but does not unload: the same library still serves cos after
    // the move below.
    EXPECT_EQ(math.symbol<double (*)(double)>("GetRudaZeviz"), nullptr);
    EXPECT_THAT(math.error(), HasSubstr("GetRudaZeviz"));

    DynamicLibrary moved(std::move(math));
    EXPECT_FALSE(math.loaded());
    EXPECT_EQ(math.address("cos"), nullptr);
    ASSERT_TRUE(moved.loaded());
    EXPECT_DOUBLE_EQ(moved.symbol<double (*)(double)>("cos")(0.0), 1.0);
}

TEST(DynamicLibrary, MissingOrBrokenFilesSayWhy) {
    testsupport::TempDir dir;
    const DynamicLibrary missing(dir / "DllFile" / "Plonka.so");
    EXPECT_FALSE(missing.loaded());
    EXPECT_THAT(missing.error(), HasSubstr("Plonka.so"));
    EXPECT_THAT(missing.error(), HasSubstr("No such file"));

    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the load is tried.
    std::ofstream(dir / "TESMORA.so") << "not a library";
    const DynamicLibrary broken(dir / "TESMORA.so");
    EXPECT_FALSE(broken.loaded());
    EXPECT_THAT(broken.error(), HasSubstr("TESMORA.so"));
}

TEST(DynamicLibrary, WindowsNamesMapToSharedObjects) {
    // The dll ending is matched in any case and just the last suffix goes, as in plug.in.dll; a
    // bare name gains .so, and libm.so.6 stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"/app/Dav2idi/DllFile/Plonka.dll", "/app/Dav2idi/DllFile/Plonka.so"},
        {"TESMORA.DLL", "TESMORA.so"},
        {"CODEC/GorvixReal.Dll", "CODEC/GorvixReal.so"},
        {"Trevla", "Trevla.so"},
        {"libm.so.6", "libm.so.6"},
        {"plug.in.dll", "plug.in.so"}};
    for (const auto& [dll, shared] : cases) {
        EXPECT_EQ(sharedLibraryFor(dll), shared) << dll;
    }
}

}  // namespace
}  // namespace platform
