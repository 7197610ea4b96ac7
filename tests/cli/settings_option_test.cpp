// tolvaner-batch --settings with a settings file written by the window's own
// settings code: the items it takes, the options on the line that win over
// them, and the files it refuses.
#include <string>
#include <vector>

#include "settings/settings_parse.h"
#include "settings/settings_reader.h"
#include "settings/settings_record.h"
#include "tests/cli/cli_fixture.h"

namespace tolvaner::cli::test {
namespace {

class SettingsOption : public CliTest {
protected:
    // LINE, CIRCLE and TEXT ticked; the layers 1-0 and 壁, and past the
    // count a name left from a longer list (2-0), which must not be used;
    // results in 出力 under the same name, colour option on.
    settings::SettingsRecord WindowRecord() const {
        settings::SettingsRecord record = ModeThreeSettings("図面", "出力");
        record.IniCheck[0] = 1;  // LINE
        record.IniCheck[2] = 1;  // CIRCLE
        record.IniCheck[5] = 1;  // TEXT
        record.IniLayer[0] = "2";
        record.IniLayer[1] = "1-0";
        record.IniLayer[2] = "壁";
        record.IniLayer[3] = "2-0";
        return record;
    }

    void WriteSettings(settings::SettingsRecord record, int blackMode) {
        record.IniBlackMode = blackMode;
        ASSERT_NO_FATAL_FAILURE(WriteSettingsFile(record));
    }

    void SetUp() override {
        Write("図面/a.dxf", kDrawing);
        std::filesystem::create_directories(At("出力"));
        std::filesystem::create_directories(At("other"));
    }
};

TEST_F(SettingsOption, TakesTypesLayersColourModeAndDestinationFromTheFile) {
    ASSERT_FALSE(ProgramPath("出力").empty());
    WriteSettings(WindowRecord(), 1);

    const ProgramResult run = Run({"-s", "tolvaner.ini", "図面/a.dxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 written, 0 skipped, 0 failed; 2 entities removed, 1 recoloured\n");
    EXPECT_EQ(Read("出力/a.dxf"), kDrawingFiltered);
}

// A folder name that CP932 cannot hold turns the file to its UTF-8 form,
// which the command line reads as the window does.
TEST_F(SettingsOption, ReadsTheFileInItsUtf8Form) {
    std::filesystem::create_directories(At("出力é😀"));
    settings::SettingsRecord record = WindowRecord();
    record.IniDstPath = ProgramPath("出力é😀");
    WriteSettings(record, 1);
    ASSERT_TRUE(Read("tolvaner.ini").starts_with("\xEF\xBB\xBF"));

    const ProgramResult run = Run({"-s", "tolvaner.ini", "図面/a.dxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("出力é😀/a.dxf"), kDrawingFiltered);
    EXPECT_FALSE(Exists("出力/a.dxf"));
}

TEST_F(SettingsOption, OptionsOnTheLineWin) {
    WriteSettings(WindowRecord(), 1);

    // Types, layers, mode and destination from the line; the colour option
    // from the file.
    const ProgramResult run = Run({"-s", "tolvaner.ini", "-t", "CIRCLE", "-l", "2-0", "-m", "2",
                                   "-d", "other", "図面/a.dxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("other/$a.dxf"), kDrawingWithoutCircle);
    EXPECT_FALSE(Exists("出力/a.dxf"));
}

TEST_F(SettingsOption, OutputOnTheLineWinsOverTheFilesMode) {
    WriteSettings(WindowRecord(), 1);

    const ProgramResult run = Run({"-s", "tolvaner.ini", "-o", "other/b.dxf", "図面/a.dxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("other/b.dxf"), kDrawingFiltered);
    EXPECT_FALSE(Exists("出力/a.dxf"));
}

TEST_F(SettingsOption, FilesThatGiveNoUsableRunAreUsageErrors) {
    struct Case {
        const char* name;
        int saveMode;
        bool destination;
        std::vector<std::string> more;  // further options on the line
        std::string message;
    };
    const Case cases[] = {
        {"ModeFourAsksNames",
         4,
         true,
         {},
         "the settings file's mode 4 asks a name for each file, which the command line "
         "cannot: give -m/--mode or -o/--output"},
        {"NoModeChosen", 0, true, {}, "no save mode: give -m/--mode or -o/--output"},
        {"NoDestinationChosen", 3, false, {}, "mode 3 needs a destination folder: give -d/--dest"},
        {"ModeFromTheLineStillNeedsADestination",
         0,
         false,
         {"-m", "2"},
         "mode 2 needs a destination folder: give -d/--dest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::SettingsRecord record = WindowRecord();
        record.IniSaveMode = c.saveMode;
        if (!c.destination) record.IniDstPath.clear();
        WriteSettings(record, 0);

        std::vector<std::string> arguments = {"-s", "tolvaner.ini"};
        arguments.insert(arguments.end(), c.more.begin(), c.more.end());
        arguments.push_back("図面/a.dxf");
        const ProgramResult run = Run(arguments);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "tolvaner-batch: " + c.message + "\nTry 'tolvaner-batch --help' for more.\n");
        EXPECT_EQ(Read("図面/a.dxf"), kDrawing);
    }
}

// The file's boxes name no chain member; a -t that does, over the file's
// types, is refused as on its own.
TEST_F(SettingsOption, AChainMemberAloneOverTheFilesTypesIsRefused) {
    WriteSettings(WindowRecord(), 0);

    const ProgramResult run = Run({"-s", "tolvaner.ini", "-t", "VERTEX", "図面/a.dxf"});

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tolvaner-batch: VERTEX records belong to the POLYLINE before them and are removed "
              "with it: give POLYLINE in -t/--types, not VERTEX alone, which would leave a "
              "drawing that no DXF reader opens\nTry 'tolvaner-batch --help' for more.\n");
    EXPECT_EQ(Read("図面/a.dxf"), kDrawing);
    EXPECT_FALSE(Exists("出力/a.dxf"));
}

TEST_F(SettingsOption, ADestinationOnNoDriveAndAFolderAsTheFileAreRefusedUpFront) {
    // As -d/--dest on no drive is refused before the run, so is the file's.
    settings::SettingsRecord record = WindowRecord();
    record.IniDstDrive = "Q:";
    record.IniDstPath = "Q:\\出力";
    WriteSettings(record, 0);
    std::filesystem::create_directories(At("a folder"));

    const ProgramResult onNoDrive = Run({"-s", "tolvaner.ini", "図面/a.dxf"});
    const ProgramResult folder = Run({"-s", "a folder", "-m", "1", "図面/a.dxf"});

    EXPECT_EQ(onNoDrive.status, 2);
    EXPECT_EQ(onNoDrive.err,
              "tolvaner-batch: the settings file's destination folder 'Q:\\出力' is on no drive "
              "of this machine: give -d/--dest\nTry 'tolvaner-batch --help' for more.\n");
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err,
              "tolvaner-batch: the settings file 'a folder' is a folder: name the tolvaner.ini in "
              "it\nTry 'tolvaner-batch --help' for more.\n");
    EXPECT_EQ(Read("図面/a.dxf"), kDrawing);
}

TEST_F(SettingsOption, AFileCutShortNamesTheLineWhereItStops) {
    WriteSettings(WindowRecord(), 1);
    std::string bytes = Read("tolvaner.ini");
    // The first 100 lines: the header, the nine checks and 90 layer slots.
    std::size_t end = 0;
    for (int line = 0; line < 100; ++line) end = bytes.find("\r\n", end) + 2;
    Write("tolvaner.ini", bytes.substr(0, end));

    const ProgramResult run = Run({"-s", "tolvaner.ini", "図面/a.dxf"});

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tolvaner-batch: the settings file 'tolvaner.ini' holds no layer slot on line 101\n"
              "Try 'tolvaner-batch --help' for more.\n");
}

TEST_F(SettingsOption, AFileThatIsNotWhatItsMarkSaysOrHoldsAHugeNameIsRefused) {
    WriteSettings(WindowRecord(), 1);
    const std::string cp932 = Read("tolvaner.ini");
    ASSERT_FALSE(cp932.starts_with(settings::kUtf8ByteOrderMark));
    std::string longName = WindowRecord().IniLayer[1];
    longName.resize(settings::kMaxLayerNameBytes + 1, 'x');
    settings::SettingsRecord huge = WindowRecord();
    huge.IniLayer[2] = longName;
    WriteSettings(huge, 1);
    const std::string hugeFile = Read("tolvaner.ini");
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    const Case cases[] = {
        // The window's CP932 file with a mark put in front by an editor.
        {"Cp932BehindTheMark", std::string(settings::kUtf8ByteOrderMark) + cp932,
         "the settings file 'tolvaner.ini' begins with the UTF-8 byte-order mark, but line 1 "
         "(header) is not UTF-8: save it again from the window, or as UTF-8"},
        {"ALayerNameOfMoreThan4096Bytes", hugeFile,
         "the settings file 'tolvaner.ini' holds a layer name on line 13 longer than 4096 "
         "bytes, which no drawing's layer can have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("tolvaner.ini", c.bytes);
        const ProgramResult run = Run({"-s", "tolvaner.ini", "図面/a.dxf"});

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "tolvaner-batch: " + c.error + "\nTry 'tolvaner-batch --help' for more.\n");
        EXPECT_EQ(Read("図面/a.dxf"), kDrawing);
        EXPECT_FALSE(Exists("出力/a.dxf"));
    }
}

}  // namespace
}  // namespace tolvaner::cli::test
