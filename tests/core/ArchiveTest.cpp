/*
 * Pins down the byte format shared by ArchiveWriter and ArchiveReader and the file handling
 * beneath them. A writer collects values in memory or, with an AtomicFileWriter behind it, hands
 * them on to a file; flush() passes on the rest and commit() then puts the new file in place of
 * the old. A reader works over bytes in memory or over an ArchiveFile that supplies them a window
 * at a time, and throws an ArchiveError naming what it was reading when data runs out. A failed
 * save must leave the old file and no temporary one.
 */
#include "core/Archive.h"
#include "core/ArchiveFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace trawlex;
namespace fs = std::filesystem;

namespace {

// Takes ints so that values from 0x80 up can stand in the braces without a cast. Zero bytes are
// kept, because the string carries its length.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

std::string textBytes(std::string_view text) {
    ArchiveWriter out;
    out.writeText(text);
    return out.bytes();
}

// The message of the ArchiveError that `read` throws, or "" if it throws none.
std::string archiveErrorOf(const std::function<void()>& read) {
    // Other exceptions are not caught here; they leave the helper and fail the test.
    try {
        read();
    } catch (const ArchiveError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// ---- writing and reading values ----

TEST(ArchiveWriter, WritesLittleEndianValuesWithoutPadding) {
    ArchiveWriter out;
    out.writeU8(0xAB);
    out.writeU16(0x1234);
    out.writeU32(0x89ABCDEF);
    out.writeI32(-2);
    out.writeF64(1.04);
    out.writeBool32(true);
    out.writeBool32(false);
    Date d;
    d.set(5, 1, 2004);
    Time t;
    t.set(13, 55, 36);
    out.writeDateTime(DateTime{d, t});
    // Low byte first throughout. The date is 5 + 32 + 2048 = 2085, or 0x0825, with the year
    // counted from 2000; the time is 36 + 3520 + 53248 = 56804, or 0xDDE4. Nothing is put between
    // values to align them.
    const std::string expected = bytes({0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF,
                                        0xA4, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF0, 0x3F,  // 1.04
                                        1, 0, 0, 0, 0, 0, 0, 0,
                                        0x25, 0x08,               // 5 | 1 << 5 | 4 << 9
                                        0xE4, 0xDD, 0x00, 0x00}); // 36 | 55 << 6 | 13 << 12
    EXPECT_EQ(out.bytes(), expected);
}

TEST(ArchiveReader, ReadsBackWhatTheWriterWrote) {
    ArchiveWriter out;
    out.writeU8(7);
    out.writeU16(65535);
    out.writeU32(4000000000u);
    out.writeI32(-123456);
    out.writeF64(-0.1);
    out.writeBool32(true);
    out.writeText("referrer");
    out.writeText("");
    Date d;
    // A late year fills the 16-bit date up to its top bit: 31 + (12 << 5) + (100 << 9) = 51615,
    // which a signed 16-bit value could not hold.
    d.set(31, 12, 2100);
    Time t;
    t.set(23, 59, 59);
    out.writeDateTime(DateTime{d, t});

    ArchiveReader in(out.bytes());
    EXPECT_EQ(in.readU8("a"), 7);
    EXPECT_EQ(in.readU16("a"), 65535);
    EXPECT_EQ(in.readU32("a"), 4000000000u);
    EXPECT_EQ(in.readI32("a"), -123456);
    // 0.1 has no exact binary form, but the eight bytes come back unchanged, so an exact
    // comparison is right.
    EXPECT_EQ(in.readF64("a"), -0.1);
    EXPECT_TRUE(in.readBool32("a"));
    EXPECT_EQ(in.readText("a"), "referrer");
    EXPECT_EQ(in.readText("a"), "");
    EXPECT_EQ(in.readDateTime("a"), (DateTime{d, t}));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ArchiveReader, ABool32IsTrueWhenNotZero) {
    // The third value is 0x80000000, with just the top bit set, so the test for zero has to take
    // in all four bytes.
    const std::string data = bytes({0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0x80});
    ArchiveReader in(data);
    EXPECT_FALSE(in.readBool32("a flag"));
    EXPECT_TRUE(in.readBool32("a flag"));
    EXPECT_TRUE(in.readBool32("a flag"));
}

// ---- the counted text form ----

TEST(ArchiveText, ChoosesThePrefixByLength) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Up to 254 the length is one byte; above that, 0xFF and two bytes; above 65533, three 0xFF
    // bytes and four more. 65534 cannot use the two-byte form, since FF FE FF marks 16-bit
    // characters. 70000 is 0x00011170, stored as 70 11 01 00.
    const Case cases[] = {
        {0, bytes({0x00})},
        {1, bytes({0x01})},
        {254, bytes({0xFE})},
        {255, bytes({0xFF, 0xFF, 0x00})},
        {65533, bytes({0xFF, 0xFD, 0xFF})},
        {65534, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases) {
        std::string text(c.length, 'q');
        // A different last character shows a text that was cut or shifted by one.
        if (c.length > 0) text.back() = 'z';
        const std::string written = textBytes(text);
        EXPECT_EQ(written.substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(written.size(), c.prefix.size() + c.length) << c.length;

        ArchiveReader in(written);
        EXPECT_EQ(in.readText("a text"), text) << c.length;
        EXPECT_TRUE(in.atEnd()) << c.length;
    }
}

TEST(ArchiveText, AcceptsALongerPrefixThanNeeded) {
    // Other writers may use a wider prefix for a short text; the length decides.
    const std::string wide = bytes({0xFF, 0x03, 0x00}) + "abc" + bytes({0xFF, 0xFF, 0xFF, 2, 0, 0, 0}) + "de";
    ArchiveReader in(wide);
    EXPECT_EQ(in.readText("a text"), "abc");
    EXPECT_EQ(in.readText("a text"), "de");
    EXPECT_TRUE(in.atEnd());
}

TEST(ArchiveText, RefusesTheSixteenBitCharacterForm) {
    // The marker FF FE FF, a count of 2, then two characters of two bytes each.
    const std::string wide = bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0});
    ArchiveReader in(wide);
    const std::string message = archiveErrorOf([&] { in.readText("a referrer"); });
    EXPECT_NE(message.find("a referrer"), std::string::npos) << message;
    EXPECT_NE(message.find("16-bit"), std::string::npos) << message;
}

TEST(ArchiveText, ATextLongerThanTheFileIsRefused) {
    // Each input promises more than it holds, either in the text or in the prefix itself. 0x05 is
    // followed by four bytes and 0x0100, which is 256, by 255. The empty input lacks even the
    // first length byte.
    const std::string cases[] = {
        bytes({0x05}) + "abcd",
        bytes({0xFF, 0x00, 0x01}) + std::string(255, 'x'),
        bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + "tiny",
        bytes({0xFF}),
        bytes({0xFF, 0x10}),
        bytes({0xFF, 0xFF, 0xFF, 0x01, 0x00}),
        "",
    };
    for (const auto& data : cases) {
        ArchiveReader in(data);
        EXPECT_EQ(archiveErrorOf([&] { in.readText("an address"); }), "the file ends in the middle of an address")
            << data.size() << " bytes";
    }
}

// ---- bounds ----

TEST(ArchiveReader, EveryReadThatRunsOutNamesWhatItWasReading) {
    struct Case {
        const char* name;
        std::size_t size;
        std::function<void(ArchiveReader&)> read;
    };
    const Case cases[] = {
        {"u8", 1, [](ArchiveReader& in) { in.readU8("a record"); }},
        {"u16", 2, [](ArchiveReader& in) { in.readU16("a record"); }},
        {"u32", 4, [](ArchiveReader& in) { in.readU32("a record"); }},
        {"i32", 4, [](ArchiveReader& in) { in.readI32("a record"); }},
        {"f64", 8, [](ArchiveReader& in) { in.readF64("a record"); }},
        {"bool32", 4, [](ArchiveReader& in) { in.readBool32("a record"); }},
        {"Date", 2, [](ArchiveReader& in) { in.readDate("a record"); }},
        {"Time", 4, [](ArchiveReader& in) { in.readTime("a record"); }},
        {"DateTime", 6, [](ArchiveReader& in) { in.readDateTime("a record"); }},
        {"skip", 5, [](ArchiveReader& in) { in.skip(5, "a record"); }},
    };
    // Sixteen bytes cover the largest size in the table. A read given exactly its size must
    // succeed and use it up; one byte less must fail.
    const std::string data(16, '\x01');
    for (const auto& c : cases) {
        ArchiveReader whole(std::string_view(data).substr(0, c.size));
        EXPECT_EQ(archiveErrorOf([&] { c.read(whole); }), "") << c.name;
        EXPECT_TRUE(whole.atEnd()) << c.name;

        ArchiveReader shortOne(std::string_view(data).substr(0, c.size - 1));
        EXPECT_EQ(archiveErrorOf([&] { c.read(shortOne); }), "the file ends in the middle of a record") << c.name;
    }
}

TEST(ArchiveReader, ACountMustFitInTheBytesLeft) {
    struct Case {
        uint32_t count;
        std::size_t following, minSize;
        bool accepted;
    };
    // A count passes when count times minSize fits in the bytes that follow: 3 times 4 fits in 12
    // but not in 11, and 2 times 3 fits in 7. The largest pair has a product beyond 32 bits and
    // still has to be refused.
    const Case cases[] = {
        {3, 12, 4, true},  {3, 11, 4, false}, {0, 0, 4, true},           {1, 0, 1, false},
        {1000, 0, 0, true},  // a count of elements that take no bytes cannot be checked
        {0xFFFFFFFF, 100, 1, false}, {0xFFFFFFFF, 100, 1u << 31, false}, {2, 7, 3, true},
    };
    for (const auto& c : cases) {
        ArchiveWriter out;
        out.writeU32(c.count);
        out.bytes().append(c.following, '\0');
        ArchiveReader in(out.bytes());
        const std::string message = archiveErrorOf([&] { EXPECT_EQ(in.readCount("the filter sets", c.minSize), c.count); });
        if (c.accepted) {
            EXPECT_EQ(message, "") << c.count;
        } else {
            EXPECT_EQ(message, "the filter sets: the count " + std::to_string(c.count) + " is larger than the file");
        }
    }
}

TEST(ArchiveReader, KeepsItsPlace) {
    const std::string data = bytes({1, 2, 3, 4, 5, 6});
    ArchiveReader in(data);
    in.skip(2, "a gap");
    EXPECT_EQ(in.position(), 2u);
    EXPECT_EQ(in.remaining(), 4u);
    EXPECT_EQ(in.readU16("a value"), 0x0403);
    EXPECT_FALSE(in.atEnd());
    EXPECT_EQ(in.readU16("a value"), 0x0605);
    EXPECT_TRUE(in.atEnd());
}

// ---- files ----

namespace {

class ArchiveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the folder's real name over the X's, so the pattern is a string of its
        // own and is taken as the folder afterwards.
        std::string pattern = (fs::temp_directory_path() / "trawlex-archive-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // A test that stops early may leave the folder read-only, which would keep its files from
        // being removed. Errors are ignored so that tidying up cannot fail a test.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    static void writePlain(const fs::path& path, const std::string& contents) {
        // The temporary stream is closed at the end of the statement, so the contents are in the
        // file on return.
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Names in the folder other than `keep`: leftovers of a failed save.
    std::vector<std::string> othersThan(const std::string& keep) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
        }
        return names;
    }
    static std::string saveErrorOf(const std::string& path, const std::string& contents) {
        try {
            writeFileAtomically(path, contents);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    // The superuser writes into read-only folders, so as root the save runs in a
    // child process that has given up its privileges.
    static std::string saveErrorWithoutPrivileges(const std::string& path, const std::string& contents) {
        if (geteuid() != 0) return saveErrorOf(path, contents);
        // The child has its own copy of memory after fork(), so the message comes back through a
        // pipe.
        int channel[2];
        if (pipe(channel) != 0) return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            const uid_t nobody = 65534;
            // The group goes first: once the user id is given up, the process may no longer change
            // its group.
            if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
            const std::string message = saveErrorOf(path, contents);
            const bool sent = write(channel[1], message.data(), message.size()) == ssize_t(message.size());
            // _exit() ends the child without running the exit handlers or flushing the buffers it
            // inherited from the test program.
            _exit(sent ? 0 : 3);
        }
        // The parent's writing end must be closed, or the read loop below would never see the end
        // of the pipe.
        close(channel[1]);
        std::string message;
        char buffer[256];
        for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, size_t(got));
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged save did not run";
        return message;
    }

    fs::path folder;
};

}  // namespace

TEST_F(ArchiveFiles, WritesANewFileAndReplacesAnOldOne) {
    const std::string path = (folder / "site.twx").string();
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 6 + 1 + 4 + 1 = 12.
    const std::string contents("binary\0data\xFF", 12);
    writeFileAtomically(path, contents);
    EXPECT_EQ(readWholeFile(path), contents);
    writeFileAtomically(path, "second");
    EXPECT_EQ(readWholeFile(path), "second");
    EXPECT_EQ(othersThan("site.twx"), std::vector<std::string>{});
}

TEST_F(ArchiveFiles, KeepsTheModeOfTheFileItReplaces) {
    const std::string path = (folder / "site.twx").string();
    writePlain(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    writeFileAtomically(path, "new");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    const std::string fresh = (folder / "fresh.twx").string();
    // The umask belongs to the whole process, so it is set just for this save and put back at
    // once. A new file gets 0666 without the bits of 022, which is 0644.
    const mode_t old = umask(022);
    writeFileAtomically(fresh, "x");
    umask(old);
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);  // the umask's mode, not a private temporary's
}

TEST_F(ArchiveFiles, AFolderThatCannotBeWrittenLeavesTheOldFileIntact) {
    const std::string path = (folder / "site.twx").string();
    writePlain(path, "old contents");
    // mkdtemp() makes a folder for its owner alone; 0555 lets the unprivileged child enter and
    // read it while nobody but the superuser can write.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::string message = saveErrorWithoutPrivileges(path, "new contents");
    EXPECT_EQ(message.rfind("Could not save " + path + ": ", 0), 0u) << message;
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(readWholeFile(path), "old contents");
    EXPECT_EQ(othersThan("site.twx"), std::vector<std::string>{});
}

TEST_F(ArchiveFiles, AFailedRenameRemovesTheTemporaryFile) {
    // A folder in the file's place: the temporary file is written, the rename fails.
    const fs::path target = folder / "site.twx";
    fs::create_directory(target);
    writePlain(target / "inside", "kept");
    const std::string message = saveErrorOf(target.string(), "new contents");
    EXPECT_EQ(message.rfind("Could not save " + target.string() + ": ", 0), 0u) << message;
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(readWholeFile((target / "inside").string()), "kept");
    EXPECT_EQ(othersThan("site.twx"), std::vector<std::string>{});
}

// A writer with a file behind it hands its buffer on as it fills. A write
// that fails part-way (here the file-size limit; a full disk alike) must leave
// the old file as it was and no temporary file behind.
TEST_F(ArchiveFiles, AStreamedSaveThatFailsPartWayLeavesTheOldFileIntact) {
    const std::string path = (folder / "site.twx").string();
    writePlain(path, "old contents");
    // The limit is set in a child, so the test program itself is not held to it.
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
        // the writer can report.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is 3 MiB and the loop writes 1 << 20 values of four bytes, 4 MiB, so the save
        // runs into it part-way.
        const rlimit limit{3u << 20, 3u << 20};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        try {
            AtomicFileWriter file(path);
            ArchiveWriter out(file);
            for (int i = 0; i < 1 << 20; ++i) out.writeU32(static_cast<uint32_t>(i));
            out.flush();
            file.commit();
        } catch (const std::runtime_error& e) {
            // Unwinding destroys both writers before this handler runs, which matters because
            // _exit() itself runs no destructors and the parent then looks for leftovers.
            _exit(std::string(e.what()).rfind("Could not save " + path + ": ", 0) == 0 ? 0 : 3);
        }
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no limit, 3: wrong message, 4: the save did not fail";
    EXPECT_EQ(readWholeFile(path), "old contents");
    EXPECT_EQ(othersThan("site.twx"), std::vector<std::string>{});
}

TEST_F(ArchiveFiles, AStreamedSaveWritesWhatAnInMemoryOneWould) {
    ArchiveWriter memory;
    const std::string path = (folder / "site.twx").string();
    {
        AtomicFileWriter file(path);
        ArchiveWriter out(file);
        // The text lengths run from 0 to 299, so both the one-byte and the three-byte prefix
        // occur, in about 46 MB of output. The 16-bit counter wraps to 0 after 65535 in both
        // writers alike.
        for (int i = 0; i < 300000; ++i) {
            for (ArchiveWriter* w : {&memory, &out}) {
                w->writeU16(static_cast<uint16_t>(i));
                w->writeText(std::string(static_cast<std::size_t>(i % 300), 'x'));
            }
        }
        // flush() passes on what the writer still holds, so it must come before commit() puts the
        // file in place.
        out.flush();
        file.commit();
    }
    EXPECT_EQ(readWholeFile(path), memory.bytes());
}

TEST_F(ArchiveFiles, AMissingFolderIsReported) {
    const std::string path = (folder / "absent" / "site.twx").string();
    EXPECT_EQ(saveErrorOf(path, "x"), "Could not save " + path + ": No such file or directory");
}

TEST_F(ArchiveFiles, ReadsAWholeFileLargerThanOneBuffer) {
    std::string big;
    // The low byte of i * 7 runs through all 256 values before it repeats, zero and 0xFF included.
    for (int i = 0; i < 300000; ++i) big += static_cast<char>(i * 7);
    const std::string path = (folder / "big.bin").string();
    writePlain(path, big);
    EXPECT_EQ(readWholeFile(path), big);
}

TEST_F(ArchiveFiles, ReadingWhatCannotBeOpenedNamesTheFile) {
    const std::string missing = (folder / "missing.twx").string();
    // A named pipe nobody writes to would stall the read for ever, and a
    // device that never ends would fill memory: both are refused at once.
    const std::string fifo = (folder / "fifo.twx").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string cases[][2] = {
        {missing, "Could not open " + missing + ": No such file or directory"},
        {folder.string(), "Could not open " + folder.string() + ": Is a directory"},
        {fifo, "Could not open " + fifo + ": not a regular file"},
        {"/dev/zero", "Could not open /dev/zero: not a regular file"},
    };
    for (const auto& [path, expected] : cases) {
        try {
            // Returning at all is the failure here; a refusal arrives as an exception.
            readWholeFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

// ---- reading a file a window at a time ----

namespace {

// Values of every kind, texts of every prefix form and one text longer than
// the reader's window, so that values and texts run across refills.
void writeMixedValues(ArchiveWriter& out) {
    // The lengths 0 to 699 cross from the one-byte to the three-byte prefix at 255, and the 3 MiB
    // text takes the seven-byte one. i / 4.0 is exact in binary, so it can be compared for
    // equality.
    for (uint32_t i = 0; i < 40000; ++i) {
        out.writeU32(i);
        out.writeText(std::string(i % 700, static_cast<char>('a' + i % 26)));
        out.writeId(i % 5000);
        if (i == 20000) out.writeText(std::string(3 << 20, 'L'));
        out.writeF64(i / 4.0);
    }
}

// The stream carries no tags, so the reads must follow writeMixedValues() step by step. ASSERT
// leaves at the first mismatch, after which the remaining values would be out of step as well.
void readMixedValues(ArchiveReader& in) {
    for (uint32_t i = 0; i < 40000; ++i) {
        ASSERT_EQ(in.readU32("a number"), i);
        ASSERT_EQ(in.readTextView("a text"), std::string(i % 700, static_cast<char>('a' + i % 26)));
        ASSERT_EQ(in.readId("an id"), i % 5000);
        if (i == 20000) {
            ASSERT_EQ(in.readText("a long text"), std::string(3 << 20, 'L'));
        }
        ASSERT_EQ(in.readF64("a fraction"), i / 4.0);
    }
}

}  // namespace

TEST_F(ArchiveFiles, AFileReadThroughItsWindowGivesWhatWasWritten) {
    ArchiveWriter out;
    writeMixedValues(out);
    out.writeU32(1000);  // a count the file has no room for
    const std::string path = (folder / "values.bin").string();
    writePlain(path, out.bytes());

    ArchiveFile file(path);
    ArchiveReader in(file);
    readMixedValues(in);
    EXPECT_EQ(in.position(), out.bytes().size() - 4);
    EXPECT_EQ(archiveErrorOf([&] { in.readCount("a list", 1); }), "a list: the count 1000 is larger than the file");
    // The refused count has used up its own four bytes.
    EXPECT_TRUE(in.atEnd());
}

// Another program may cut the file short while it is being read: the reader
// then finds the bytes missing, as in a file that was short to begin with.
TEST_F(ArchiveFiles, AFileCutShortWhileBeingReadIsRefused) {
    ArchiveWriter out;
    writeMixedValues(out);
    const std::string path = (folder / "values.bin").string();
    writePlain(path, out.bytes());

    ArchiveFile file(path);
    ArchiveReader in(file);
    // The file is cut after ArchiveFile opened it at full length, so the loss shows when the reads
    // reach the missing half. Which value that hits is left open, hence the check of the message's
    // start.
    fs::resize_file(path, out.bytes().size() / 2);
    const std::string message = archiveErrorOf([&] { readMixedValues(in); });
    EXPECT_EQ(message.rfind("the file ends in the middle of ", 0), 0u) << message;
}

namespace {

// Bytes that differ at every position, so a stretch copied from the wrong
// place shows.
std::string patterned(std::size_t size) {
    std::string bytes(size, '\0');
    // i * 131 alone repeats after 256 bytes; i / 251 shifts it, so position 0 holds 0 and position
    // 256 holds 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// What a save writes when a stretch of `source` (its bytes `from` to `from +
// length`) goes between two written values.
std::string savedWithCopy(const std::string& path, const std::string& source, uint64_t from, uint64_t length) {
    const int fd = ::open(source.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    AtomicFileWriter file(path);
    ArchiveWriter out(file);
    // The values 7 and 9 show that the stretch lands between what was written before and after it.
    out.writeU32(7);
    out.writeFileRange(fd, from, length);
    out.writeU32(9);
    out.flush();
    file.commit();
    ::close(fd);
    return readWholeFile(path);
}

}  // namespace

// More than one stretch of writing-out, from the same file system and, where
// the machine has one, from another (which the kernel cannot copy between).
TEST_F(ArchiveFiles, AStretchOfAnotherFileIsCopiedInAsItIsStored) {
    const std::string content = patterned((std::size_t{8} << 20) + 333333);
    std::vector<std::string> sources = {(folder / "old.twx").string()};
    if (fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0) {
        // The process id keeps test programs running side by side from using the same file.
        sources.push_back("/dev/shm/trawlex-copy-test-" + std::to_string(::getpid()));
    }
    ArchiveWriter expected;
    expected.writeU32(7);
    // The stretch starts 1001 bytes in and stops 999 bytes before the end, so neither of its ends
    // falls on an end of the source.
    expected.writeBytes(std::string_view(content).substr(1001, content.size() - 2000));
    expected.writeU32(9);
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        writePlain(source, content);
        const std::string path = (folder / "new.twx").string();
        EXPECT_EQ(savedWithCopy(path, source, 1001, content.size() - 2000), expected.bytes());
        // Without a file behind it, the writer reads the stretch into its bytes.
        const int fd = ::open(source.c_str(), O_RDONLY);
        ArchiveWriter memory;
        memory.writeU32(7);
        memory.writeFileRange(fd, 1001, content.size() - 2000);
        memory.writeU32(9);
        ::close(fd);
        EXPECT_EQ(memory.bytes(), expected.bytes());
    }
    // This file lies outside the fixture's folder, so TearDown() does not remove it.
    if (sources.size() > 1) ::unlink(sources.back().c_str());
}

TEST_F(ArchiveFiles, ASourceShorterThanTheStretchFailsTheSaveAndLeavesTheOldFile) {
    const std::string source = (folder / "short.bin").string();
    writePlain(source, patterned(5000));
    const std::string path = (folder / "site.twx").string();
    writePlain(path, "old contents");
    const int fd = ::open(source.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    try {
        AtomicFileWriter file(path);
        // The stretch runs from 1000 to 7000 and the source has 5000 bytes, so the copy runs short
        // after 4000.
        file.copyFrom(fd, 1000, 6000);
        file.commit();
        ADD_FAILURE() << "a stretch past the end of the source was saved";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not save " + path + ": the file copied from is shorter than it was");
    }
    ::close(fd);
    EXPECT_EQ(readWholeFile(path), "old contents");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 2u);  // the source and the old file: no temporary left
}

// A stretch of a file already open is read from its place, not from where the
// descriptor stands, and ends where the stretch does.
TEST_F(ArchiveFiles, AStretchOfAnOpenFileIsReadFromItsPlace) {
    ArchiveWriter out;
    out.writeU32(1);
    writeMixedValues(out);
    out.writeU32(2);
    const std::string path = (folder / "values.bin").string();
    writePlain(path, out.bytes());
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        // Leaves out the leading 1 and the trailing 2, four bytes each, so the reader must be at
        // its end although the file goes on.
        ArchiveFile stretch(fd, 4, out.bytes().size() - 8, "the stretch");
        ::close(fd);  // the stretch holds a descriptor of its own
        ArchiveReader in(stretch);
        readMixedValues(in);
        EXPECT_TRUE(in.atEnd());
    }
    const int again = ::open(path.c_str(), O_RDONLY);
    // Starting at 4, this length reaches four bytes past the end of the file. The data up to the
    // real end can still be read, and the next read is refused.
    ArchiveFile pastTheEnd(again, 4, out.bytes().size(), "the stretch");
    ::close(again);
    ArchiveReader in(pastTheEnd);
    readMixedValues(in);
    EXPECT_EQ(in.readU32("the last value"), 2u);
    const std::string message = archiveErrorOf([&] { in.readU32("a value past the end"); });
    EXPECT_EQ(message.rfind("the file ends in the middle of ", 0), 0u) << message;
}
