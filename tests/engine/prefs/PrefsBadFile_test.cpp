// Files that are not a sound store of ours: refused untouched, or moved aside when the player asks.
#include "engine/prefs/Prefs.hpp"

#include "engine/core/Log.hpp"
#include "tests/engine/prefs/PrefsTestFiles.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace engine {
namespace {

using namespace prefs_test;

// Both values are kept in the database header and mark a file as ours. Cases that begin with them
// get past the check for another program's file, so the fault that follows is the one reported.
// NewerFormat spells out the same id with version 2, so a change of id has to be made there too.
constexpr const char* kOurHeader = "PRAGMA application_id = 1349673844; PRAGMA user_version = 1;";
// Cases that test bad rows or added objects start from this exact table, since another shape would
// be refused for that reason first.
constexpr const char* kOurTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // part of the message that says what is wrong
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures;
// without it the struct would be dumped as raw bytes.
void PrintTo(const BadFile& badFile, std::ostream* out) { *out << badFile.name; }

// Enough rows to fill several pages, so that cutting the file in half or wiping one page loses
// real content. The store is saved when prefs is destroyed on return.
void storeWithManyKeys(const fs::path& file) {
    auto prefs = Prefs::open(file);
    for (int i = 0; i < 500; ++i) prefs->set("key" + std::to_string(i), i);
}

// Zeroes the key index's root page: reading the table still works, only an integrity check sees it.
void damageKeyIndex(const fs::path& file) {
    storeWithManyKeys(file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // The TEXT primary key makes SQLite create an index by itself, and this finds its root page
    // along with the page size.
    sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE type = 'index'",
                       -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    auto rootPage = sqlite3_column_int64(statement, 0);
    auto pageSize = sqlite3_column_int64(statement, 1);
    sqlite3_finalize(statement);
    // Closed before the file is rewritten, so SQLite has no hold on it while its bytes change.
    sqlite3_close(db);
    std::string bytes = readBytes(file);
    // Page numbers start at 1: with 4096-byte pages, page 3 begins at byte 8192. The replacement
    // is as long as the page, so the file's size and its other pages stay as they were.
    bytes.replace(static_cast<std::size_t>((rootPage - 1) * pageSize), static_cast<std::size_t>(pageSize),
                  static_cast<std::size_t>(pageSize), '\0');
    writeBytes(file, bytes);
}

// Each case writes its own file and names the text that the refusal must contain. The value cases
// are possible because an INTEGER column in SQLite still accepts 1.5 or 'high' and stores them as
// real and text, and 3000000000 fits SQLite's 64-bit integers but exceeds the 32-bit limit of
// 2147483647.
std::vector<BadFile> badFiles() {
    return {
        {"GarbageBytes", [](const fs::path& f) { writeBytes(f, std::string(3000, '\x5a') + "not a database"); },
         "is not an SQLite database"},
        {"EmptyFile", [](const fs::path& f) { writeBytes(f, ""); }, "is empty (0 bytes), not a saved game"},
        {"TruncatedStore",
         [](const fs::path& f) {
             storeWithManyKeys(f);
             // The header at the start survives, so the file still looks like an SQLite database
             // but lacks half its pages.
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         "is damaged"},
        {"DamagedKeyIndex", damageKeyIndex, "is damaged"},
        {"ForeignDatabase", [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name TEXT, points INTEGER);"); },
         "another program"},
        // A foreign file in WAL mode makes SQLite create side files even to read it.
        {"ForeignWalDatabase",
         [](const fs::path& f) { runSql(f, "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT, value INTEGER);"); },
         "another program"},
        {"OurIdWithoutTable", [](const fs::path& f) { runSql(f, std::string(kOurHeader) + "CREATE TABLE other(x);"); },
         "no usable prefs table"},
        {"ValueBeyond32Bits",
         [](const fs::path& f) { runSql(f, std::string(kOurHeader) + kOurTable + "INSERT INTO prefs VALUES('money', 3000000000);"); },
         "the value of key \"money\" is not a 32-bit integer"},
        {"RealValue",
         [](const fs::path& f) { runSql(f, std::string(kOurHeader) + kOurTable + "INSERT INTO prefs VALUES('rank', 1.5);"); },
         "the value of key \"rank\" is not a 32-bit integer"},
        {"TextValue",
         [](const fs::path& f) { runSql(f, std::string(kOurHeader) + kOurTable + "INSERT INTO prefs VALUES('rank', 'high');"); },
         "the value of key \"rank\" is not a 32-bit integer"},
        {"BlobKey",
         [](const fs::path& f) { runSql(f, std::string(kOurHeader) + kOurTable + "INSERT INTO prefs VALUES(x'00ff', 1);"); },
         "a key is stored as a blob"},
        // Each of these would refuse the writes of a whole session; once, a view was switched to WAL first.
        {"PrefsIsAView",
         [](const fs::path& f) {
             // Reading from the view works just like reading from the table, but SQLite does not
             // allow plain writes to a view.
             runSql(f, std::string(kOurHeader) + "CREATE TABLE saved(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                                                 "CREATE VIEW prefs AS SELECT key, value FROM saved;");
         },
         "has a view called prefs where its table should be"},
        {"TriggerRefusingWrites",
         [](const fs::path& f) {
             // The table itself has the expected shape and reads normally; only an insert would
             // reveal the trigger.
             runSql(f, std::string(kOurHeader) + kOurTable +
                           "CREATE TRIGGER frozen BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'frozen'); END;");
         },
         "has a trigger 'frozen' on its prefs table, which the game does not make"},
        {"UniqueIndexOnValues",
         [](const fs::path& f) { runSql(f, std::string(kOurHeader) + kOurTable + "CREATE UNIQUE INDEX once ON prefs(value);"); },
         "has an index 'once' on its prefs table"},
        {"TableOfAnotherShape",
         [](const fs::path& f) {
             // The column names and types match, and only the added CHECK differs, so comparing
             // names alone would miss it.
             runSql(f, std::string(kOurHeader) + "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL CHECK(value < 9));");
         },
         "has a prefs table the game did not make"},
        {"NewerFormat",
         [](const fs::path& f) { runSql(f, "PRAGMA application_id = 1349673844; PRAGMA user_version = 2;" + std::string(kOurTable)); },
         "newer version"},
    };
}

class PrefsBadFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    void SetUp() override {
        GetParam().make(file);
        // Both snapshots are taken after the bad file is made, so side files left by making it
        // count as already present.
        original = readBytes(file);
        before = listing(dir.path());
    }

    ScratchDir dir;
    fs::path file = dir / "prefs.db";
    std::string original;
    std::set<std::string> before;
};

TEST_P(PrefsBadFileTest, StrictOpenRefusesAndLeavesTheFileAlone) {
    try {
        Prefs::open(file);
        FAIL() << "opened a bad file";
    } catch (const PrefsError& e) {
        EXPECT_EQ(e.path(), file);
        // The message must give the full path as well as the fault, so the player knows which file
        // is meant.
        EXPECT_NE(std::string(e.what()).find(file.string() + ": "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(file), original);
    // Would also reveal lock, journal or log files created while the file was being examined.
    EXPECT_EQ(listing(dir.path()), before) << "no file added or left behind";
}

TEST_P(PrefsBadFileTest, MoveAsideKeepsTheOldFileAndStartsEmpty) {
    LogCapture log;
    auto prefs = Prefs::open(file, PrefsOpenMode::MoveAsideBadFile);
    // Fatal when empty, because the next line dereferences the optional.
    ASSERT_TRUE(prefs->movedAsideTo());
    const fs::path aside = *prefs->movedAsideTo();
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    // The name is the old one plus a date of eight digits and a time of six. With one bad file in
    // a fresh folder there is no clash to resolve, so nothing may follow the stamp.
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(prefs\.db\.bad-\d{8}-\d{6})")))
        << aside;
    EXPECT_EQ(readBytes(aside), original);
    EXPECT_TRUE(prefs->all().empty());

    // Exactly one record: moving a file aside is reported once, and starting the new store adds no
    // messages.
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].level, LogLevel::Warning);
    const std::string& warning = log.records()[0].text;
    // A match at position 0 means that the warning begins with the path.
    EXPECT_EQ(warning.rfind(file.string() + ": ", 0), 0u) << warning;
    EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;
    EXPECT_NE(warning.find(aside.string()), std::string::npos) << warning;

    prefs->set("money", 100);
    prefs.reset();
    // Reopened in the default strict mode, which would throw if the replacement were itself
    // unsound.
    EXPECT_EQ(Prefs::open(file)->get("money"), 100) << "the new file is a sound store";
}

// Case names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFileTest, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefsUnusablePathTest : public ::testing::Test {
protected:
    ScratchDir dir;
    fs::path file = dir / "prefs.db";

    // Shared by the cases where the path itself is the obstacle. Both modes must throw, with the
    // path and the reason in the message.
    void expectRefusedInBothModes(const fs::path& path, const std::string& reason) {
        for (auto mode : {PrefsOpenMode::Strict, PrefsOpenMode::MoveAsideBadFile}) {
            try {
                Prefs::open(path, mode);
                ADD_FAILURE() << "opened " << path;
            } catch (const PrefsError& e) {
                EXPECT_EQ(e.path(), path);
                EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            }
        }
    }
};

// Renaming would not help with these, so even MoveAsideBadFile refuses, and nothing is moved.
TEST_F(PrefsUnusablePathTest, FolderAtThePath) {
    fs::create_directory(file);
    // Something inside the folder shows afterwards that it was neither moved nor emptied.
    writeBytes(file / "inside", "x");
    expectRefusedInBothModes(file, "is a folder");
    EXPECT_EQ(readBytes(file / "inside"), "x");
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"prefs.db"});
}

TEST_F(PrefsUnusablePathTest, FileWhereAFolderMustBe) {
    writeBytes(dir / "saves", "a file, not a folder");
    // Since "saves" is a file, the folder needed for prefs.db cannot be made, and the file in the
    // way must survive.
    expectRefusedInBothModes(dir / "saves" / "prefs.db", "cannot create its folder");
    EXPECT_EQ(readBytes(dir / "saves"), "a file, not a folder");
}

TEST_F(PrefsUnusablePathTest, UnreadableFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    storeWithManyKeys(file);
    std::string original = readBytes(file);
    fs::permissions(file, fs::perms::none);
    try {
        Prefs::open(file);
        FAIL() << "opened an unreadable file";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string() + ": cannot be read"), std::string::npos) << e.what();
    }
    // Access is needed again before the bytes can be compared.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readBytes(file), original);
}

class PrefsMoveAsideTest : public ::testing::Test {
protected:
    ScratchDir dir;
    fs::path file = dir / "prefs.db";
};

TEST_F(PrefsMoveAsideTest, EachBadFileGetsItsOwnName) {
    // A set merges equal paths, so a size of 3 at the end proves that the names differ.
    std::set<fs::path> asides;
    for (int i = 0; i < 3; ++i) {  // three in one second share the time stamp
        writeBytes(file, "garbage " + std::to_string(i));
        auto prefs = Prefs::open(file, PrefsOpenMode::MoveAsideBadFile);
        asides.insert(*prefs->movedAsideTo());
        // The fresh store is closed before its file is deleted, so the next round starts with only
        // the garbage it writes.
        prefs.reset();
        fs::remove(file);
    }
    ASSERT_EQ(asides.size(), 3u);
    std::set<std::string> contents;
    for (const auto& aside : asides) contents.insert(readBytes(aside));
    // All three contents must still be there: a later move that overwrote an earlier file would
    // lose one.
    EXPECT_EQ(contents, (std::set<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

// A write-ahead log belongs to its database: left behind, it would be lost to the moved copy and be
// replayed onto the new store.
TEST_F(PrefsMoveAsideTest, WriteAheadLogTravelsWithTheBadFile) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Normally the last connection to close copies the log into the database and deletes it. This
    // switch keeps the log, as a crash would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE scores(points); INSERT INTO scores VALUES(42);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(dir / "prefs.db-wal"));

    auto prefs = Prefs::open(file, PrefsOpenMode::MoveAsideBadFile);
    const fs::path aside = *prefs->movedAsideTo();
    // SQLite looks for the log under the database's own name plus "-wal", so the log has to take
    // on the new name too.
    EXPECT_TRUE(fs::exists(aside.string() + "-wal"));

    ASSERT_EQ(sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The row was committed only to the log, so it is readable here only if the log moved along
    // and still matches its database.
    EXPECT_EQ(sqlite3_column_int(statement, 0), 42) << "the moved copy still has its last commit";
    sqlite3_finalize(statement);
    sqlite3_close(db);

    prefs->set("money", 5);
    prefs.reset();
    // Exactly one key: nothing from the old log has found its way into the new store.
    EXPECT_EQ(Prefs::open(file)->all(), (std::vector<std::pair<std::string, std::int32_t>>{{"money", 5}}));
}

// A journal beside a sound store is rolled back or discarded as SQLite's recovery does; it is no
// reason to call the store damaged. Beside another program's file it changes nothing.
TEST_F(PrefsMoveAsideTest, StrayJournalBesideASoundStoreIsNoReasonToMoveIt) {
    // The temporary store is saved and closed at the end of this statement, before the stray
    // journal is put beside it.
    Prefs::open(file)->set("money", 42);
    writeBytes(dir / "prefs.db-journal", std::string(600, 'j'));
    for (auto mode : {PrefsOpenMode::Strict, PrefsOpenMode::MoveAsideBadFile}) {
        auto prefs = Prefs::open(file, mode);
        EXPECT_FALSE(prefs->movedAsideTo());
        EXPECT_EQ(prefs->get("money"), 42);
    }

    fs::path foreign = dir / "other.db";
    runSql(foreign, "CREATE TABLE scores(points INTEGER);");
    writeBytes(dir / "other.db-journal", std::string(600, 'j'));
    const std::string original = readBytes(foreign);
    try {
        Prefs::open(foreign);
        FAIL() << "opened another program's file";
    } catch (const PrefsError& e) {
        EXPECT_NE(std::string(e.what()).find("is an SQLite database of another program"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(foreign), original);
    // The other program may still need its journal for its own recovery, so it has to survive byte
    // for byte.
    EXPECT_EQ(readBytes(dir / "other.db-journal"), std::string(600, 'j'));
}

TEST_F(PrefsMoveAsideTest, StrayLogOfADeletedFileIsNotReplayed) {
    // A killed game leaves its log beside the file; then the player deletes just the file to start over.
    int status = inChild([&] {
        auto prefs = Prefs::open(file);
        prefs->set("money", 9000);
        prefs->commit();
        // Giving up the pointer skips the destructor, so the log remains as it would after a kill.
        static_cast<void>(prefs.release());
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Fatal, because without a log that holds data the rest would pass and prove nothing.
    ASSERT_GT(fs::file_size(dir / "prefs.db-wal"), 0u);
    fs::remove(file);

    LogCapture log;
    auto prefs = Prefs::open(file);
    // The 9000 committed to the old log must not come back.
    EXPECT_TRUE(prefs->all().empty());
    EXPECT_TRUE(log.contains("prefs.db-wal: removed"));
    prefs.reset();
    // Opened a second time to show that the old value is gone for good and was not just left out
    // of the first load.
    EXPECT_TRUE(Prefs::open(file)->all().empty());
}

}  // namespace
}  // namespace engine
