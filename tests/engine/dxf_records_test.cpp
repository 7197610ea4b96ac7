/*
 * Checks the reading of a drawing's records at three depths: whole files with the message for each
 * kind of damage, single pairs through a LineCursor, and the first record of generated drawings
 * against a separate model. A DxfRecords is used in a fixed order: ReadHead first, then NextRecord
 * for as long as it gives Record, and WhyBroken once either has failed.
 */
#include "engine/dxf_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/engine/dxf_lines.h"
#include "tests/support/dxf_model.h"

namespace tolvaner::engine {
namespace {

using ModelRecordLayer = std::optional<std::string>;

// Where reading a whole file stops, and why, with LF line ends and a lone
// CR (part of its line); the lines after the (0, EOF) pair are not read.
TEST(DxfRecords, SayWhereAndWhyAFileIsBroken) {
    const std::string whole = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nL\n0\nENDSEC\n";
    const struct {
        const char* name;
        std::string text;
        std::string why;  // empty: whole
    } cases[] = {
        {"Whole", whole + "0\nEOF\n", ""},
        {"LinesAfterTheEnd", whole + "0\nEOF\nnot\na pair", ""},
        {"NoEndOfFile", whole,
         "reading stopped at line 10, the end of the file: no (0, EOF) pair ends the drawing, "
         "which may have been cut short"},
        {"EndOfFileAsAValue", whole + "1\nEOF\n",
         "reading stopped at line 12, the end of the file: no (0, EOF) pair ends the drawing, "
         "which may have been cut short"},
        {"ABrokenCodeInTheTail", whole + "0\nSECTION\n2\nOBJECTS\nx\n1\n0\nEOF\n",
         "reading stopped at line 15: the group code line \"x\" is not a number"},
        {"ALoneCarriageReturn", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\rL\n0\nENDSEC\n0\nEOF\n",
         "reading stopped at line 7: the group code line is not a number"},
        {"CutAfterACodeLine", whole + "0\nSECTION\n 1",
         "reading stopped at line 13, the end of the file: the group code line \" 1\" has no "
         "value line after it"},
        {"CutInsideACodeLine", whole + "0\nSECTION\n2\nOBJECTS\n10\r",
         "reading stopped at line 15, the end of the file: the group code line is not a number; "
         "no line end and no (0, EOF) pair end the drawing, which may have been cut short"},
        {"NoEntities", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n",
         "reading stopped at line 8, the end of the file: it has no ENTITIES section"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DxfRecords records(c.text);
        bool read = records.ReadHead();
        DxfRecord record;
        // A failed ReadHead skips the loop and leaves read false. Otherwise the loop ends at the
        // first answer other than Record, and only Broken turns read false, so a proper end of the
        // records counts as read.
        for (RecordRead next = RecordRead::Record; read && next == RecordRead::Record;) {
            next = records.NextRecord(record, nullptr);
            read = next != RecordRead::Broken;
        }
        EXPECT_EQ(read, c.why.empty());
        if (!read) {
            EXPECT_EQ(DescribeDamage(c.text, records.WhyBroken()), c.why);
        }
    }
}

TEST(DxfRecords, PairsAreReadFromTheFirstLine) {
    const std::string text = "  0\n  8\n8\n 62\r\n 62\n";
    LineCursor lines(text, 0);
    DxfPair pair;
    ASSERT_EQ(ReadPair(text, lines, pair), PairRead::Pair);
    EXPECT_EQ(pair.code, 0);
    // The value looks like a layer code but stays a value, since lines are taken strictly in twos.
    // It is asked for before the next ReadPair moves the cursor on.
    EXPECT_EQ(pair.Value(lines).In(text), "  8");
    ASSERT_EQ(ReadPair(text, lines, pair), PairRead::Pair);
    EXPECT_EQ(pair.code, 8);
    // This line ends in CR LF and the others in LF: the CR before an LF is not part of the value.
    EXPECT_EQ(pair.Value(lines).In(text), " 62");
    EXPECT_EQ(ReadPair(text, lines, pair), PairRead::Broken) << "a code without its value";
    // A cursor with no lines left gives End, unlike the odd last line above, which is Broken.
    LineCursor done(text, text.size());
    EXPECT_EQ(ReadPair(text, done, pair), PairRead::End);
}

// The line feeds are found 64 bytes at a time: every form of code line,
// good and bad, at every place of the first blocks, with each line end, is
// judged as the tests' own model of the pairs judges it.
TEST(DxfRecords, CodeLinesAreCheckedAtEveryPlaceOfABlock) {
    const std::string forms[] = {
        "0",  "  0", "   0", "0 ",  "\t0\t", "-0",  "+00",  "8", "  8", "8 ",  " 62", "062",
        "62", "2",   "10",   "100", "1071",  "  1", "999",  "",  " ",   "0x",  "1 2", "- 8",
        "8-", "+-8", "--8",  "8.0", "  0\r", "\r0", "0\r0", "a", "6 2", "0 0",
    };
    for (const std::string end : {"\n", "\r\n"}) {
        for (const std::string& form : forms) {
            // Each step moves the tested line by one byte. With LF ends it starts at byte 35 +
            // filler, so from 35 to 174, which puts it at each of the 64 offsets of a block at
            // least twice.
            for (std::size_t filler = 0; filler < 140; ++filler) {
                const auto line = [&end](std::string_view text) { return std::string(text) + end; };
                // The tested line is the code of a pair inside the LINE record, with value V. As 8
                // it makes V the layer, ahead of the later L; as 0 it starts a new record and
                // leaves LINE without a layer; as 62 the layer is L.
                const std::string text = line("0") + line("SECTION") + line("2") +
                                         line("ENTITIES") + line("  0") + line("LINE") +
                                         line("  1") + line(std::string(filler, 'x')) + line(form) +
                                         line("V") + line("  8") + line("L") + line("  0") +
                                         line("ENDSEC") + line("  0") + line("EOF");
                SCOPED_TRACE(::testing::PrintToString(form) + " after " + std::to_string(filler));
                const auto model = support::ModelOf(testing::PlainLines(text));
                DxfRecords records(text);
                DxfRecord record;
                // The head comes before the tested line, so it must be read whatever the form.
                ASSERT_TRUE(records.ReadHead());
                const RecordRead read = records.NextRecord(record, nullptr);
                ASSERT_EQ(read == RecordRead::Record, model.has_value());
                // A broken drawing has no model to compare with, and the next line would read an
                // empty optional.
                if (!model) continue;
                EXPECT_EQ(record.type.In(text), "LINE");
                const ModelRecordLayer expected = model->records[0].layer;
                EXPECT_EQ(record.hasLayer, expected.has_value());
                if (expected) {
                    EXPECT_EQ(record.layer.In(text), *expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tolvaner::engine
