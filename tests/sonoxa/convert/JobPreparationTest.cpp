/*
 * Turns song lists into convert jobs and checks the outcome: the two queues, the batch's record of
 * targets, skipped and already converted rows, and the rows' progress. A test adds rows, sets
 * preferences, calls PrepareJobs and drains the queues. PrepareJobs gives a job its format, tag
 * text and a target that meets neither a song of the batch nor another target, then sends songs on
 * a local disk to the pool and those on a CD or network share to the serial queue. Many sources
 * are mere names; files are written where bytes, tags or identity matter. The last test works on
 * JobQueue alone.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/fs/StaleTemporaries.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
namespace songcol = sonoxa::songcol;

// A local disk at /, a CD at /media/cd and a network share at /net/share.
constexpr const char* kMounts =
    "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
    "30 20 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
    "40 20 0:50 /export /net/share rw - nfs4 server:/export rw\n";

// Members are built in the order they are declared, so the folder, preferences, mounts and queues
// must stay above preparation_, which is constructed from them, and plugins_ above lists_. Tests
// change preferences_ after construction and expect the next PrepareJobs to follow, so
// preparation_ has to see the live object and not a copy.
class JobPreparationTest : public ::testing::Test {
  protected:
    // The source path is folder and name joined with nothing between them, so the folder must end
    // in a slash: "/music/" and "a.mp3" give "/music/a.mp3". The row returned is the index that
    // jobs, progress and the batch's lists use.
    int addSong(const std::string& folder, const std::string& name) {
        sonoxa::SongRows& list = lists_.songList();
        const int row = list.appendRow();
        list.setText(row, songcol::kName, name);
        list.setText(row, songcol::kPath, folder);
        return row;
    }
    // Pops until the queue reports that it is empty, so the jobs come in queue order and none is
    // left to mix with those of a later PrepareJobs.
    std::vector<ConvertJob> drain(sonoxa::JobQueue& queue) {
        std::vector<ConvertJob> jobs;
        for (ConvertJob job{}; queue.Pop(job);) {
            jobs.push_back(job);
        }
        return jobs;
    }
    // Fits lists whose single song goes to the pool; a job in the serial queue would not be found.
    // The 1 that PrepareJobs returns is not a job count: lists of three songs return it too.
    // Without a job the result is a zeroed one, since front() on an empty vector is undefined and
    // the EXPECT above it does not stop the test.
    ConvertJob onlyJob(int command) {
        EXPECT_EQ(preparation_.PrepareJobs(command, lists_), 1);
        auto jobs = drain(pool_);
        EXPECT_EQ(jobs.size(), 1U);
        return jobs.empty() ? ConvertJob{} : jobs.front();
    }

    testsupport::TempDir dir_;
    sonoxa::PluginTable plugins_;
    sonoxa::SongLists lists_{plugins_, [](int) {}};
    sonoxa::Preferences preferences_;
    platform::MountTable mounts_ = platform::MountTable::parse(kMounts);
    sonoxa::JobQueue pool_, serial_;
    sonoxa::JobPreparation preparation_{preferences_, dir_.path(), mounts_, pool_, serial_};
};

// 0 is the answer only for a list without songs here; a batch whose songs are all skipped as
// already converted still returns 1.
TEST_F(JobPreparationTest, EmptyListPreparesNothing) {
    EXPECT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToMp3, lists_), 0);
    EXPECT_TRUE(pool_.IsEmpty());
    EXPECT_TRUE(serial_.IsEmpty());
}

// The preferences hold an entry number per target type, and the job carries the rate, channels,
// bits and bit rate of that entry: MP3 entry 19 becomes 22050 Hz, mono, 16 bits, 160. The song's
// name has two dots to show that only the last extension is exchanged, so "Song.live.flac" becomes
// "Song.live.wav".
TEST_F(JobPreparationTest, EachTargetTakesItsStoredFormat) {
    preferences_.outWavFormat = 12;
    preferences_.outMp3Format = 19;
    preferences_.outRaFormat = 2;
    preferences_.outWmaFormat = 13;
    preferences_.outDacFormat = 1;
    addSong("/music/", "Song.live.flac");
    const struct {
        int command;
        int type, rate, channels, bits, bitRate;
        const char* extension;
    } cases[] = {
        {sonoxa::cmd::kToWav, 3, 11025, 2, 16, 128, "wav"},
        {sonoxa::cmd::kToMp3, 2, 22050, 1, 16, 160, "mp3"},
        {sonoxa::cmd::kToRa, 5, 48000, 2, 8, 128, "ra"},
        {sonoxa::cmd::kToWma, 4, 11025, 1, 16, 128, "wma"},
        {sonoxa::cmd::kToDac, 6, 48000, 2, 16, 100, "dac"},
    };
    for (const auto& c : cases) {
        const ConvertJob job = onlyJob(c.command);
        EXPECT_EQ(job.targetType, c.type) << c.extension;
        EXPECT_EQ(job.sampleRate, static_cast<unsigned>(c.rate)) << c.extension;
        EXPECT_EQ(job.channels, c.channels) << c.extension;
        EXPECT_EQ(job.bitsPerSample, c.bits) << c.extension;
        EXPECT_EQ(job.bitRate, static_cast<unsigned>(c.bitRate)) << c.extension;
        EXPECT_EQ(job.marker, 1U);
        EXPECT_STREQ(job.sourcePath, "/music/Song.live.flac");
        // With no output folder set, the targets go to this folder below the path given to the
        // constructor, and PrepareJobs creates it.
        const std::string target = (dir_ / "My Musilc" / "Song.live.").string() + c.extension;
        EXPECT_STREQ(job.targetPath, target.c_str());
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "My Musilc"));
}

// The bit rate cannot be read off the profile's name: the 28 and 96 Kbps profiles give those
// figures, but the 56 Kbps one gives 32. An empty profile gives 128.
TEST_F(JobPreparationTest, WmaJobsTakeTheBitRateOfTheirProfile) {
    addSong("/music/", "a.wav");
    const struct {
        const char* profile;
        unsigned bitRate;
    } cases[] = {{"", 128},
                 {"Voice for dial-up modems (28 Kbps)", 28},
                 {"Music for dial-up modems (56 Kbps)", 32},
                 {"Near CD quality audio (96 Kbps)", 96}};
    for (const auto& c : cases) {
        preferences_.outWmaProfile = c.profile;
        EXPECT_EQ(onlyJob(sonoxa::cmd::kToWma).bitRate, c.bitRate) << c.profile;
    }
}

// Neither "out" nor "out/mp3" exists beforehand, so the missing parents must be made as well. The
// default folder must not appear once a setting replaces it.
TEST_F(JobPreparationTest, OutputFolderSettingIsCreatedAndUsed) {
    preferences_.outMp3Path = (dir_ / "out" / "mp3").string() + "/";
    addSong("/music/", "a.wav");
    const ConvertJob job = onlyJob(sonoxa::cmd::kToMp3);
    EXPECT_STREQ(job.targetPath, (dir_ / "out" / "mp3" / "a.mp3").c_str());
    EXPECT_TRUE(fs::is_directory(dir_ / "out" / "mp3"));
    EXPECT_FALSE(fs::exists(dir_ / "My Musilc"));
}

// All three songs would become "Song.wav". The first row keeps the plain name and later ones take
// the next free number from 2 up, in list order, whatever folder or extension they came from.
TEST_F(JobPreparationTest, SameNamedSongsFromTwoFoldersGetDistinctTargets) {
    addSong("/music/a/", "Song.mp3");
    addSong("/music/b/", "Song.wav");
    addSong("/music/c/", "Song.mp3");
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    const auto jobs = drain(pool_);
    ASSERT_EQ(jobs.size(), 3U);
    const std::string folder = (dir_ / "My Musilc").string() + "/";
    const std::vector<std::string> expected{folder + "Song.wav", folder + "Song (2).wav",
                                            folder + "Song (3).wav"};
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].targetPath, expected[i]);
        // Nothing gives these songs a length to sort by, so the pool keeps list order and job i
        // belongs to row i.
        EXPECT_EQ(jobs[i].row, i);
    }
    EXPECT_EQ(preparation_.batch().targetPaths, expected);
}

// Converting into the songs' own folder must not overwrite a source, not even a song's own. Row 0
// finds "a.wav" taken by itself and gets "a (2).wav"; row 1 finds "a.wav" taken by row 0's source
// and "a (2).wav" by row 0's target, so it gets "a (3).wav".
TEST_F(JobPreparationTest, TargetNeverReplacesASongOfTheBatch) {
    const std::string folder = dir_.path().string() + "/";
    testsupport::writeFileBytes(dir_ / "a.wav", {1});
    preferences_.outWavPath = dir_.path().string();
    addSong(folder, "a.wav");
    addSong(folder, "a.mp3");
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    EXPECT_EQ(preparation_.batch().targetPaths,
              (std::vector<std::string>{folder + "a (2).wav", folder + "a (3).wav"}));
}

// The output folder named through a link or with "..": the songs are still met by identity.
TEST_F(JobPreparationTest, TargetNeverReplacesASongOfTheBatchByAnySpelling) {
    fs::create_directories(dir_ / "in");
    // "link/a.wav" and "in/a.wav" are one file under two paths, so comparing the paths as text
    // would miss the clash and let a job overwrite its source.
    fs::create_directory_symlink(dir_ / "in", dir_ / "link");
    testsupport::writeFileBytes(dir_ / "in" / "a.wav", {1});
    testsupport::writeFileBytes(dir_ / "in" / "a.mp3", {2});
    const std::string songs = (dir_ / "in").string() + "/";
    addSong(songs, "a.wav");
    addSong(songs, "a.mp3");
    for (const auto& out : {dir_ / "link", dir_ / "in" / ".." / "link" / ""}) {
        SCOPED_TRACE(out.string());
        preferences_.outWavPath = out.string();
        ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
        // The jobs themselves are not looked at; they are removed so that the second spelling
        // starts with an empty queue.
        drain(pool_);
        const auto& targets = preparation_.batch().targetPaths;
        ASSERT_EQ(targets.size(), 2U);
        EXPECT_NE(targets[0], targets[1]);
        for (const auto& target : targets) {
            std::error_code ec;
            // The targets may not exist yet, and equivalent() can report that as an error. The
            // error_code overload returns false then, where the other one would throw.
            EXPECT_FALSE(fs::equivalent(target, dir_ / "in" / "a.wav", ec)) << target;
            EXPECT_FALSE(fs::equivalent(target, dir_ / "in" / "a.mp3", ec)) << target;
            // The ".." and the trailing slash are folded away, but the link is not resolved to
            // "in": the user gets back the folder that was named.
            EXPECT_EQ(fs::path(target).parent_path(), dir_ / "link") << "spelled as given";
        }
    }
}

// An output folder on a file system that ignores letter case: "Song.wav" and "song.wav" would
// be one file there.
TEST_F(JobPreparationTest, TargetsInACaseBlindFolderDifferInMoreThanCase) {
    // Only this table says that the temporary folder is vfat. The same folder gives "song.wav"
    // below with the fixture's table, so the decision rests on the mount table and not on a trial
    // on the disk.
    const std::string table = "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n21 20 8:17 / " +
                              dir_.path().string() + " rw - vfat /dev/sdb1 rw\n";
    const auto mounts = platform::MountTable::parse(table);
    sonoxa::JobPreparation preparation{preferences_, dir_.path(), mounts, pool_, serial_};
    addSong("/music/x/", "Song.mp3");
    addSong("/music/y/", "song.mp3");
    ASSERT_EQ(preparation.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    const std::string folder = (dir_ / "My Musilc").string() + "/";
    EXPECT_EQ(preparation.batch().targetPaths,
              (std::vector<std::string>{folder + "Song.wav", folder + "song (2).wav"}));
    // The same names on a file system that keeps case apart stay as they are.
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    EXPECT_EQ(preparation_.batch().targetPaths,
              (std::vector<std::string>{folder + "Song.wav", folder + "song.wav"}));
}

TEST_F(JobPreparationTest, TagTextCarriesSettingsAndTags) {
    const int row = addSong("/music/", "a.mp3");
    sonoxa::SongRows& list = lists_.songList();
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToRa).tagText,
                 "18\x01"
                 "1\x01 \x01 ");
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToWma).tagText, " \x01 \x01 ");
    // The other targets have no settings: a blank stands in for them.
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToMp3).tagText, " \x01 \x01 ");

    list.setText(row, songcol::kTitle, "Title");
    list.setText(row, songcol::kArtist, "Artist");
    list.setText(row, songcol::kCopyright, "(c) 2026");
    preferences_.outWmaProfile = "Music 128";
    // Copyright goes only together with a comment.
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToWma).tagText,
                 "Music 128\x01Title\x01"
                 "Artist");
    list.setText(row, songcol::kComment, "live");
    preferences_.raAudiences = 3;
    preferences_.raAudioContent = 2;
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToRa).tagText,
                 "3\x01"
                 "2\x01Title\x01"
                 "Artist\x01(c) 2026\x01live");
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToDac).tagText,
                 " \x01Title\x01"
                 "Artist\x01(c) 2026\x01live");
}

// The mount that holds the folder decides the queue: "/home/user/" falls under the ext4 root and
// goes to the pool, while the iso9660 and nfs4 mounts go to the serial queue. A relative folder
// lies under no mount, so row 3 gets no job, is listed as skipped, and its progress becomes 1000.
// The rest of the batch goes on.
TEST_F(JobPreparationTest, NetworkAndCdSongsGoToTheSerialQueue) {
    addSong("/home/user/", "local.mp3");
    addSong("/media/cd/", "track1.cda");
    addSong("/net/share/music/", "remote.mp3");
    addSong("relative/", "nowhere.mp3");
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToMp3, lists_), 1);
    const auto pool = drain(pool_);
    const auto serial = drain(serial_);
    ASSERT_EQ(pool.size(), 1U);
    EXPECT_STREQ(pool[0].sourcePath, "/home/user/local.mp3");
    ASSERT_EQ(serial.size(), 2U);
    EXPECT_STREQ(serial[0].sourcePath, "/media/cd/track1.cda");
    EXPECT_STREQ(serial[1].sourcePath, "/net/share/music/remote.mp3");
    ASSERT_EQ(preparation_.batch().skipped.size(), 1U);
    EXPECT_EQ(preparation_.batch().skipped[0].row, 3);
    EXPECT_EQ(lists_.SongProgress(3), 1000);
}

// PATH_MAX is 4096 on Linux. The second path has 1013 characters and fits; the third has 4113 and
// does not, so it fails with progress 1000. Row 0 starts at 100, as if converted before, to show
// that queueing sets progress back to 1 and blanks the status.
TEST_F(JobPreparationTest, QueuedSongsAreMarkedAndOnlyPathsBeyondPathMaxFail) {
    addSong("/music/", "a.mp3");
    // Deep trees are common on Linux: only what no path can hold fails.
    addSong("/music/" + std::string(1000, 'x') + "/", "b.mp3");
    addSong("/music/" + std::string(4100, 'x') + "/", "c.mp3");
    lists_.setProgressAt(0, 100);
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    EXPECT_EQ(lists_.SongProgress(0), 1);
    EXPECT_EQ(lists_.songList().text(0, songcol::kStatus), " ");
    EXPECT_EQ(lists_.SongProgress(1), 1);
    EXPECT_EQ(lists_.SongProgress(2), 1000);
    const auto jobs = drain(pool_);
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(std::string(jobs[1].sourcePath), "/music/" + std::string(1000, 'x') + "/b.mp3");
    // The row without a job keeps an empty entry, so targetPaths can still be indexed by row.
    EXPECT_EQ(preparation_.batch().targetPaths[2], "");
}

// What becomes of a target that is there already: a whole one, one cut short, none.
TEST_F(JobPreparationTest, ExistingTargetsAreReplacedSkippedWhenWholeOrRenamed) {
    const fs::path out = dir_.path() / "out";
    fs::create_directories(out);
    const auto bytes = testsupport::readFileBytes(testsupport::testMedia("sine440-1s.wav"));
    testsupport::writeFileBytes(out / "whole.wav", bytes);
    // Half of the bytes keeps the start of the file but not all the audio that it announces, so
    // the file is there and yet not whole.
    testsupport::writeFileBytes(
        out / "cut.wav",
        {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)});
    preferences_.outWavPath = out.string();
    addSong("/music/", "whole.mp3");
    addSong("/music/", "cut.mp3");
    addSong("/music/", "new.mp3");

    const struct {
        sonoxa::ExistingTarget setting;
        std::vector<std::string> jobTargets;
        std::vector<int> alreadyConverted;
    } cases[] = {
        {sonoxa::ExistingTarget::Replace, {"whole.wav", "cut.wav", "new.wav"}, {}},
        {sonoxa::ExistingTarget::Skip, {"cut.wav", "new.wav"}, {0}},
        {sonoxa::ExistingTarget::Rename, {"whole (2).wav", "cut (2).wav", "new.wav"}, {}},
    };
    // The jobs are only drained and never run, so all three settings meet the same two files.
    // Under Skip the cut file is converted again, and only the whole one is left alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        preferences_.existingTarget = c.setting;
        ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
        std::vector<std::string> targets;
        for (const auto& job : drain(pool_)) {
            targets.push_back(fs::path(job.targetPath).filename().string());
        }
        EXPECT_EQ(targets, c.jobTargets);
        EXPECT_EQ(preparation_.batch().alreadyConverted, c.alreadyConverted);
        // 100 marks a song that is already converted and 1 a queued one. Rename comes after Skip,
        // so row 0 must also return from 100 to 1.
        EXPECT_EQ(lists_.SongProgress(0), c.alreadyConverted.empty() ? 1 : 100);
        const bool renamed = c.setting == sonoxa::ExistingTarget::Rename;
        // A skipped song gets no job, but the batch still records the target that it already has.
        EXPECT_EQ(preparation_.batch().targetPaths[0],
                  (out / (renamed ? "whole (2).wav" : "whole.wav")).string());
    }
}

// A re-run that skips every song publishes nothing, yet what killed runs left must go.
TEST_F(JobPreparationTest, SkippingEverySongStillClearsWhatKilledRunsLeft) {
    const fs::path out = dir_.path() / "out";
    fs::create_directories(out);
    testsupport::copyOfTestMedia("sine440-1s.wav", out, "a.wav");
    const pid_t ended = fork();
    if (ended == 0) {
        // _exit ends the child without running the exit handlers or flushing the buffers it has
        // copied from the test program.
        _exit(0);
    }
    // Until it is waited for, an ended child still holds its process id. Only after this does the
    // temporary's name carry the id of a process that is gone.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const fs::path left = out / platform::temporaryNameFor("a.wav", ended, 0);
    testsupport::writeFileBytes(left, {1, 2, 3});
    preferences_.outWavPath = out.string();
    preferences_.existingTarget = sonoxa::ExistingTarget::Skip;
    addSong("/music/", "a.mp3");
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    EXPECT_EQ(preparation_.batch().alreadyConverted, std::vector<int>{0});
    EXPECT_FALSE(fs::exists(left));
}

// The subfolders are keyed by the full source path, folder and name joined, and their values are
// relative to the output folder; an empty one means the output folder itself. The three equal
// names need no number because they land in different folders.
TEST_F(JobPreparationTest, SubfoldersKeepATreesShapeAndSameNamesApart) {
    const fs::path out = dir_.path() / "out";
    preferences_.outMp3Path = out.string();
    addSong("/music/Album/CD1/", "song.flac");
    addSong("/music/Album/CD2/", "song.flac");
    addSong("/music/", "song.flac");
    preparation_.setSubfolders({{"/music/Album/CD1/song.flac", "Album/CD1"},
                                {"/music/Album/CD2/song.flac", "Album/CD2"},
                                {"/music/song.flac", ""}});
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToMp3, lists_), 1);
    std::vector<std::string> targets;
    for (const auto& job : drain(pool_)) {
        targets.push_back(fs::path(job.targetPath).lexically_relative(out).string());
    }
    EXPECT_EQ(targets,
              (std::vector<std::string>{"Album/CD1/song.mp3", "Album/CD2/song.mp3", "song.mp3"}));
    EXPECT_TRUE(fs::is_directory(out / "Album/CD2"));
}

// Named by a pattern, the targets still keep the batch's rules: none is a song of the batch,
// two naming one file stay apart, and {folder} is the subfolder the batch keeps.
TEST_F(JobPreparationTest, APatternNamesTargetsFromEachSongsTagsUnderTheBatchsRules) {
    const fs::path in = dir_.path() / "in";
    fs::create_directories(in / "Band");
    fs::create_directories(in / "Live");
    testsupport::copyOfTestMedia("band-intro-0.5s.flac", in, "one.flac");
    testsupport::copyOfTestMedia("band-intro-0.5s.wav", in / "Band", "Intro.wav");
    testsupport::copyOfTestMedia("untagged-0.5s.mp3", in / "Live", "bare.mp3");
    // Appending "" to a path adds the trailing slash that addSong needs.
    addSong((in / "").string(), "one.flac");
    addSong((in / "Band" / "").string(), "Intro.wav");
    addSong((in / "Live" / "").string(), "bare.mp3");
    preparation_.setSubfolders({{(in / "Live" / "bare.mp3").string(), "Live"}});
    // parse() returns a variant, and std::get throws if it does not hold a pattern, so a pattern
    // that fails to parse ends the test here.
    preparation_.setNamePattern(std::get<sonoxa::TargetNamePattern>(
        sonoxa::TargetNamePattern::parse("{folder}/{albumartist|artist|Unknown}/{title|stem}")));
    preferences_.outWavPath = in.string();  // the songs' own folder

    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    std::vector<std::string> targets;
    for (const auto& target : preparation_.batch().targetPaths) {
        targets.push_back(fs::path(target).lexically_relative(in).string());
    }
    // Rows 0 and 1 both come to "Band/Intro.wav", which is row 1's own source, so they take (2)
    // and (3). They have no subfolder, so {folder} adds nothing to their paths. Row 2 has no tags:
    // "Unknown" is used as it stands, and the title falls back to the file's stem, "bare".
    EXPECT_EQ(targets, (std::vector<std::string>{"Band/Intro (2).wav", "Band/Intro (3).wav",
                                                 "Live/Unknown/bare.wav"}));
    EXPECT_TRUE(fs::is_directory(in / "Live" / "Unknown"));
}

// The targets beside the first five carry their quality as text in the settings field and
// keep the source's rate, channels and bits unless their format entry fixes them.
TEST_F(JobPreparationTest, ScaledTargetsCarryTheirQualityAndKeepTheSourcesFormat) {
    // A rate, channel count or bit count of 0 means that the source's own is kept. AAC's entry 3
    // fixes rate and channels but leaves the bits at 0. ALAC has no quality, so its settings field
    // is a blank, and -1 for Vorbis is an ordinary value that must reach the job as text.
    addSong("/music/", "a.wav");
    preferences_.flac.quality = 8;
    preferences_.vorbis.quality = -1;
    preferences_.aac.format = 3;  // "44100Hz, Mono"
    const struct {
        int command;
        int type;
        const char* setting;
        unsigned rate;
        int channels, bits;
        const char* name;
    } cases[] = {
        {sonoxa::cmd::kToFlac, 7, "8", 0, 0, 0, "a.flac"},
        {sonoxa::cmd::kToAlac, 8, " ", 0, 0, 0, "a.m4a"},
        {sonoxa::cmd::kToOpus, 9, "128", 0, 0, 0, "a.opus"},
        {sonoxa::cmd::kToVorbis, 10, "-1", 0, 0, 0, "a.ogg"},
        {sonoxa::cmd::kToAac, 11, "192", 44100, 1, 0, "a.m4a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const ConvertJob job = onlyJob(c.command);
        EXPECT_EQ(job.targetType, c.type);
        EXPECT_EQ(std::string(job.tagText), std::string(c.setting) + "\x01 \x01 ");
        EXPECT_EQ(job.bitRate, 0U);
        EXPECT_EQ(job.sampleRate, c.rate);
        EXPECT_EQ(job.channels, c.channels);
        EXPECT_EQ(job.bitsPerSample, c.bits);
        EXPECT_EQ(fs::path(job.targetPath).filename(), c.name);
    }
    preferences_.flac.format = 1;  // "44100Hz, 16bit, Stereo (CD)"
    const ConvertJob cd = onlyJob(sonoxa::cmd::kToFlac);
    EXPECT_EQ(cd.sampleRate, 44100U);
    EXPECT_EQ(cd.channels, 2);
    EXPECT_EQ(cd.bitsPerSample, 16);

    // MP3 in VBR asks -V in the settings field and no bit rate; without it, CBR as before.
    EXPECT_STREQ(onlyJob(sonoxa::cmd::kToMp3).tagText, " \x01 \x01 ");
    // A job asks for VBR or for a bit rate, not both: 2 becomes "V2" and the bit rate drops to 0,
    // while the sample rate still comes from the MP3 format entry.
    preferences_.mp3Vbr = 2;
    const ConvertJob vbr = onlyJob(sonoxa::cmd::kToMp3);
    EXPECT_STREQ(vbr.tagText, "V2\x01 \x01 ");
    EXPECT_EQ(vbr.bitRate, 0U);
    EXPECT_EQ(vbr.sampleRate, 44100U);
}

// ALAC and AAC share .m4a, so converting a song to both, or an .m4a song to either, in one
// folder keeps every file apart; a stored pattern names them, and the command line's wins.
TEST_F(JobPreparationTest, ScaledTargetsKeepTheBatchsNamingRules) {
    const fs::path in = dir_.path() / "in";
    fs::create_directories(in);
    testsupport::copyOfTestMedia("band-tune-0.5s.m4a", in, "a.m4a");
    addSong((in / "").string(), "a.m4a");
    preferences_.alac.folder = in.string();
    preferences_.aac.folder = in.string();
    // "a.m4a" is the song itself, so even a change of codec alone needs a new name.
    EXPECT_EQ(fs::path(onlyJob(sonoxa::cmd::kToAlac).targetPath).filename(), "a (2).m4a");

    preferences_.aac.namePattern = "{artist}/{title}";
    EXPECT_EQ(fs::path(onlyJob(sonoxa::cmd::kToAac).targetPath), in / "Band" / "Tune.m4a");
    preferences_.aac.namePattern = "{artist";  // edited into the file by hand: names as before
    EXPECT_EQ(fs::path(onlyJob(sonoxa::cmd::kToAac).targetPath).filename(), "a (2).m4a");
    // A pattern set on the preparation is used ahead of the one stored in the preferences and
    // stays set for later batches.
    preparation_.setNamePattern(
        std::get<sonoxa::TargetNamePattern>(sonoxa::TargetNamePattern::parse("{stem}-x")));
    EXPECT_EQ(fs::path(onlyJob(sonoxa::cmd::kToAac).targetPath).filename(), "a-x.m4a");
}

// Whatever made a target's folder, the path is checked before it is used.
TEST_F(JobPreparationTest, ATargetThatWouldLeaveTheOutputFolderGetsNoJob) {
    const fs::path out = dir_.path() / "out";
    preferences_.outMp3Path = out.string();
    addSong("/music/", "a.flac");
    addSong("/music/", "b.flac");
    // Joined to the output folder, "../escape" would name a sibling of "out". Row 0 is refused for
    // that before any folder is made, and row 1 is still converted.
    preparation_.setSubfolders({{"/music/a.flac", "../escape"}});
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToMp3, lists_), 1);
    const auto jobs = drain(pool_);
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_STREQ(jobs[0].targetPath, (out / "b.mp3").c_str());
    ASSERT_EQ(preparation_.batch().skipped.size(), 1U);
    EXPECT_EQ(preparation_.batch().skipped[0].reason,
              "its target would lie outside the output folder");
    EXPECT_EQ(lists_.SongProgress(0), 1000);
    EXPECT_FALSE(fs::exists(dir_.path() / "escape"));
}

// The pool takes the longest songs first, by their bytes over their bit rate, so the batch
// does not end on one core; equal songs keep the list's order, and the serial queue keeps it.
TEST_F(JobPreparationTest, PoolJobsStartWithTheLongestSong) {
    const struct {
        const char* name;
        std::size_t bytes;
        const char* bitrate;
    } songs[] = {
        {"a.mp3", 48'000, "128 kbps"},    // 3 s
        {"b.mp3", 48'000, "128 kbps"},    // 3 s, after a
        {"c.flac", 900'000, "900 kbps"},  // 8 s
        {"d.mp3", 320'000, "256 kbps"},   // 10 s
        {"e.wav", 0, ""},                 // no bytes, no rate: last
    };
    for (const auto& song : songs) {
        // Length is bytes times 8 over the bit rate: 320,000 bytes at 256 kbps last 10 s, while
        // 900,000 bytes at 900 kbps last 8 s. The smaller file d.mp3 therefore goes before c.flac,
        // which sorting by size alone would get wrong.
        testsupport::writeFileBytes(dir_ / song.name, std::vector<std::uint8_t>(song.bytes, 1));
        const int row = addSong(dir_.path().string() + "/", song.name);
        lists_.songList().setText(row, songcol::kBitrate, song.bitrate);
    }
    addSong("/media/cd/", "long.wav");
    ASSERT_EQ(preparation_.PrepareJobs(sonoxa::cmd::kToWav, lists_), 1);
    std::vector<int> rows;
    for (const auto& job : drain(pool_)) {
        rows.push_back(job.row);
    }
    EXPECT_EQ(rows, (std::vector<int>{3, 2, 0, 1, 4}));
    EXPECT_EQ(drain(serial_).size(), 1U);
}

// A track's target never replaces its own image: a rip of one file per track named as its
// tracks, converted into its own folder to the image's type.
TEST_F(JobPreparationTest, ATracksTargetNeverReplacesTheImageItIsCutFrom) {
    const fs::path folder = dir_ / "disc";
    testsupport::copyOfTestMedia("sine440-1s.wav", folder, "01 - Intro.wav");
    // The stream is a temporary, so the cue sheet is flushed and closed at the end of this
    // statement, before PrepareJobs needs it.
    std::ofstream(folder / "disc.cue") << "FILE \"01 - Intro.wav\" WAVE\n TRACK 01 AUDIO\n"
                                       << "  TITLE \"Intro\"\n  INDEX 01 00:00:00\n";
    preferences_.outWavPath = folder.string();
    // A track is addressed as if the cue sheet were a folder: "disc.cue/" and then the track's
    // name. The image is not a row of the list, so it has to be found through the sheet; the plain
    // target "01 - Intro.wav" would overwrite the audio being read.
    addSong((folder / "disc.cue").string() + "/", "01 - Intro");
    const ConvertJob job = onlyJob(sonoxa::cmd::kToWav);
    EXPECT_STREQ(job.targetPath, (folder / "01 - Intro (2).wav").c_str());
}

// First in is first out, and Pop returns false on an empty queue. One job variable is changed and
// pushed again and again, so Push must store a copy. A cleared queue must take new jobs like a
// fresh one.
TEST(JobQueue, KeepsOrderAcrossPushPopAndClear) {
    sonoxa::JobQueue queue;
    ConvertJob job{};
    EXPECT_FALSE(queue.Pop(job));
    for (std::uint16_t row = 0; row < 3; ++row) {
        job.row = row;
        queue.Push(job);
    }
    EXPECT_EQ(queue.Count(), 3);
    ASSERT_TRUE(queue.Pop(job));
    EXPECT_EQ(job.row, 0);
    job.row = 7;
    queue.Push(job);
    std::vector<int> rows;
    while (queue.Pop(job)) {
        rows.push_back(job.row);
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 7}));
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(job);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    queue.Push(job);
    EXPECT_EQ(queue.Count(), 1);
    // Reordered jobs are relinked: the queue still pops and pushes at its ends.
    for (const int row : {4, 9, 4, 1}) {
        job.row = static_cast<std::uint16_t>(row);
        queue.Push(job);
    }
    // The queue holds 7, 4, 9, 4, 1 here, the 7 being left from the push after Clear, and becomes
    // 9, 7, 4, 4, 1. The 0 pushed next must land behind the 1, which fails if the tail still
    // points at a job that has moved.
    queue.orderLargestFirst([](const ConvertJob& each) { return each.row; });
    job.row = 0;
    queue.Push(job);
    rows.clear();
    while (queue.Pop(job)) {
        rows.push_back(job.row);
    }
    EXPECT_EQ(rows, (std::vector<int>{9, 7, 4, 4, 1, 0}));
}

}  // namespace
