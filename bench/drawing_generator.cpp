/*
 * Builds a complete DXF drawing in memory, with an exact number of lines, from a seed. MakeDrawing
 * writes the fixed head, adds random entities while there is ample room, then fills the remainder
 * with POINT records and closes the file. The record functions all write through one
 * DrawingWriter, which holds the text, the line count and the random generator. Its line count
 * steers the loop, and the order of the draws decides the bytes, so one added or moved draw
 * changes everything after it.
 */
#include "bench/drawing_generator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/code_page.h"

namespace tolvaner::bench {
namespace {

// Texts as draughtsmen write them on plans: full- and half-width, units, signs.
constexpr std::array<std::string_view, 20> kTextsUtf8 = {
    "１階平面図",
    "２階平面図　S=1/100",
    "寸法 2,730",
    "壁芯",
    "柱 300×300",
    "設備配管 φ50",
    "ﾄｲﾚ",
    "階段 上り",
    "玄関ポーチ",
    "給水管 VP20",
    "排水桝",
    "図面番号 A-101",
    "縮尺 1:50",
    "ﾊﾞﾙｺﾆｰ",
    "和室 6畳",
    "洋室 8.5帖",
    "北",
    "道路境界線",
    "隣地境界線 1,820",
    "仕上げ：モルタル金鏝押え",
};

// The largest record the entity loop writes: a POLYLINE of 12 vertices.
constexpr int kLargestRecordLines = 18 + 12 * 10 + 4;

// Text and line count stay in step because only Pair touches them; a record written around it
// would break the exact total.
class DrawingWriter {
public:
    // Eight bytes a line is just an estimate to spare reallocations; the string still grows if the
    // text needs more.
    DrawingWriter(int lines, unsigned seed) : rng_(seed) { out_.reserve(std::size_t(lines) * 8); }

    int Lines() const { return lines_; }
    // Moves the text out but leaves the line count standing, so this has to be the last call on a
    // writer.
    std::string Take() { return std::move(out_); }

    // A group code right-aligned in three columns and its value.
    void Pair(int code, std::string_view value) {
        // The value must hold no line break, since the pair is counted as two lines whatever it
        // contains.
        char text[8];
        const int n = std::snprintf(text, sizeof text, "%3d", code);
        out_.append(text, static_cast<std::size_t>(n));
        out_ += "\r\n";
        out_ += value;
        out_ += "\r\n";
        lines_ += 2;
    }
    // A 16-bit integer as DXF writes it, right-aligned in six columns.
    void Integer(int code, int value) {
        char text[16];
        const int n = std::snprintf(text, sizeof text, "%6d", value);
        Pair(code, std::string_view(text, static_cast<std::size_t>(n)));
    }
    // A real with at most four decimals and no trailing zeros ("128.5", "160").
    void Real(int code, double value) {
        char text[32];
        int n = std::snprintf(text, sizeof text, "%.4f", value);
        while (n > 1 && text[n - 1] == '0') --n;
        // The decimal point stops the zero stripping before it reaches the whole part: 160 goes
        // from "160.0000" to "160." and then "160", not "16". Zero ends as "0".
        if (n > 1 && text[n - 1] == '.') --n;
        Pair(code, std::string_view(text, static_cast<std::size_t>(n)));
    }

    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    // Gives 0 to count - 1; count must be at least 1, as the distribution needs a range that is
    // not empty.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }
    std::string_view AnyLayer() {
        return kDrawingLayers[static_cast<std::size_t>(Pick(int(kDrawingLayers.size())))];
    }
    int AnyColour() { return 1 + Pick(255); }

private:
    std::mt19937 rng_;
    std::string out_;
    int lines_ = 0;
};

// Writes 207 pairs, that is 414 lines, and leaves the ENTITIES section open; MakeDrawing closes it
// after the last record.
void WriteHead(DrawingWriter& w) {
    w.Pair(0, "SECTION");
    w.Pair(2, "HEADER");
    w.Pair(9, "$ACADVER");
    w.Pair(1, "AC1009");
    w.Pair(9, "$DWGCODEPAGE");
    w.Pair(3, "ANSI_932");
    w.Pair(9, "$INSBASE");
    w.Pair(10, "0");
    w.Pair(20, "0");
    w.Pair(30, "0");
    for (const char* corner : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"}) {
        const bool high = corner[4] == 'A';  // $EXTMAX, $LIMMAX
        w.Pair(9, corner);
        w.Pair(10, high ? "420" : "0");
        w.Pair(20, high ? "297" : "0");
    }
    w.Pair(9, "$LTSCALE");
    w.Pair(40, "1");
    w.Pair(0, "ENDSEC");

    w.Pair(0, "SECTION");
    w.Pair(2, "TABLES");
    w.Pair(0, "TABLE");
    w.Pair(2, "LTYPE");
    // Entry count of the table, kept by hand: it has to follow the size of lineTypes below.
    w.Integer(70, 3);
    struct LineType {
        const char* name;
        const char* look;
        std::vector<const char*> dashes;
        const char* length;
    };
    // The last field is the pattern length, the sum of the dashes without their signs: 10 + 5 = 15
    // and 20 + 3 + 2 + 3 = 28. Change both together.
    const LineType lineTypes[] = {{"CONTINUOUS", "Solid line", {}, "0"},
                                  {"DASHED", "__ __ __ __", {"10", "-5"}, "15"},
                                  {"CENTER", "____ _ ____", {"20", "-3", "2", "-3"}, "28"}};
    for (const LineType& type : lineTypes) {
        w.Pair(0, "LTYPE");
        w.Pair(2, type.name);
        w.Integer(70, 0);
        w.Pair(3, type.look);
        w.Integer(72, 65);
        w.Integer(73, int(type.dashes.size()));
        w.Pair(40, type.length);
        for (const char* dash : type.dashes) w.Pair(49, dash);
    }
    w.Pair(0, "ENDTAB");

    w.Pair(0, "TABLE");
    w.Pair(2, "LAYER");
    // One more than the list, for layer "0", which is written first and carries no generated
    // entity.
    w.Integer(70, int(kDrawingLayers.size()) + 1);
    const auto layer = [&w](std::string_view name, int colour) {
        w.Pair(0, "LAYER");
        w.Pair(2, name);
        w.Integer(70, 0);
        w.Integer(62, colour);
        w.Pair(6, "CONTINUOUS");
    };
    layer("0", 7);
    // Colours run from 1 to 9 and start again: index 8 gets 9, index 9 gets 1.
    for (std::size_t i = 0; i < kDrawingLayers.size(); ++i)
        layer(kDrawingLayers[i], 1 + int(i % 9));
    w.Pair(0, "ENDTAB");

    w.Pair(0, "TABLE");
    w.Pair(2, "STYLE");
    w.Integer(70, 1);
    w.Pair(0, "STYLE");
    w.Pair(2, "STANDARD");
    w.Integer(70, 0);
    w.Pair(40, "0");
    w.Pair(41, "1");
    w.Pair(50, "0");
    w.Integer(71, 0);
    w.Pair(42, "2.5");
    w.Pair(3, "txt");
    w.Pair(4, "extfont2.shx");
    w.Pair(0, "ENDTAB");
    w.Pair(0, "ENDSEC");

    w.Pair(0, "SECTION");
    w.Pair(2, "BLOCKS");
    w.Pair(0, "ENDSEC");

    w.Pair(0, "SECTION");
    w.Pair(2, "ENTITIES");
}

void WriteLine(DrawingWriter& w) {
    w.Pair(0, "LINE");
    w.Pair(8, w.AnyLayer());
    if (w.Pick(5) == 0) w.Pair(6, "DASHED");
    w.Integer(62, w.AnyColour());
    const double x = w.Uniform(0, 420);
    const double y = w.Uniform(0, 297);
    w.Real(10, x);
    w.Real(20, y);
    // The end point lies at most 60 from the start on each axis and is held inside the sheet: 400
    // + 50 becomes 420.
    w.Real(11, std::clamp(x + w.Uniform(-60, 60), 0.0, 420.0));
    w.Real(21, std::clamp(y + w.Uniform(-60, 60), 0.0, 297.0));
}

void WriteCircle(DrawingWriter& w) {
    w.Pair(0, "CIRCLE");
    w.Pair(8, w.AnyLayer());
    w.Integer(62, w.AnyColour());
    w.Real(10, w.Uniform(0, 420));
    w.Real(20, w.Uniform(0, 297));
    w.Real(40, w.Uniform(0.5, 40));
}

void WriteArc(DrawingWriter& w) {
    w.Pair(0, "ARC");
    w.Pair(8, w.AnyLayer());
    if (w.Pick(5) == 0) w.Pair(6, "CENTER");
    w.Integer(62, w.AnyColour());
    w.Real(10, w.Uniform(0, 420));
    w.Real(20, w.Uniform(0, 297));
    w.Real(40, w.Uniform(0.5, 40));
    // The two angles are drawn independently, so the end may be smaller than the start; such an
    // arc runs through 0 degrees.
    w.Real(50, w.Uniform(0, 360));
    w.Real(51, w.Uniform(0, 360));
}

void WriteText(DrawingWriter& w, const std::vector<std::string>& texts) {
    static constexpr const char* kHeights[] = {"2.5", "3", "3.5", "5"};
    w.Pair(0, "TEXT");
    w.Pair(8, w.AnyLayer());
    w.Integer(62, w.AnyColour());
    w.Real(10, w.Uniform(0, 400));
    w.Real(20, w.Uniform(0, 290));
    // The argument of Pick must match the number of heights.
    w.Pair(40, kHeights[w.Pick(4)]);
    w.Pair(41, w.Pick(4) == 0 ? "0.8" : "1");
    w.Pair(50, w.Pick(6) == 0 ? "90" : "0");
    w.Pair(1, texts[static_cast<std::size_t>(w.Pick(int(texts.size())))]);
}

void WritePolyline(DrawingWriter& w) {
    // Drawn once and reused, so that the vertices and the SEQEND lie on the same layer as their
    // POLYLINE.
    const std::string_view layer = w.AnyLayer();
    w.Pair(0, "POLYLINE");
    w.Pair(8, layer);
    w.Integer(62, w.AnyColour());
    w.Integer(66, 1);
    w.Pair(10, "0");
    w.Pair(20, "0");
    w.Pair(30, "0");
    w.Integer(70, w.Pick(3) == 0 ? 1 : 0);
    // 3 to 12 vertices; kLargestRecordLines counts on 12 as the most, so raise both together.
    const int vertices = 3 + w.Pick(10);
    double x = w.Uniform(0, 420);
    double y = w.Uniform(0, 297);
    for (int i = 0; i < vertices; ++i) {
        w.Pair(0, "VERTEX");
        w.Pair(8, layer);
        w.Real(10, x);
        w.Real(20, y);
        w.Pair(30, "0");
        x = std::clamp(x + w.Uniform(-30, 30), 0.0, 420.0);
        y = std::clamp(y + w.Uniform(-30, 30), 0.0, 297.0);
    }
    w.Pair(0, "SEQEND");
    w.Pair(8, layer);
}

// A POINT of 10 lines and `extras` more pairs (0 to 4), to end the section
// on the exact line count.
void WritePoint(DrawingWriter& w, int extras) {
    w.Pair(0, "POINT");
    w.Pair(8, w.AnyLayer());
    w.Integer(62, w.AnyColour());
    w.Real(10, w.Uniform(0, 420));
    w.Real(20, w.Uniform(0, 297));
    if (extras > 0) w.Pair(30, "0");
    if (extras > 1) w.Pair(6, "CONTINUOUS");
    if (extras > 2) w.Pair(39, "0");
    if (extras > 3) w.Pair(50, "0");
}

}  // namespace

std::string MakeDrawing(int lines, unsigned seed) {
    // An even total is needed because everything is written in pairs: 1001 becomes 1002. The floor
    // of 1000 leaves 582 lines for entities after the head and trailer.
    lines = std::max(lines + (lines % 2), 1000);
    std::vector<std::string> texts;
    for (std::string_view text : kTextsUtf8) texts.push_back(platform::ToCodePage(text).text);

    DrawingWriter w(lines, seed);
    WriteHead(w);
    constexpr int kTrailerLines = 4;  // "  0", "ENDSEC", "  0", "EOF"
    // Goes on only while more than 202 lines are free, so even the longest polyline cannot overrun
    // the total and room for the closing points remains.
    while (lines - kTrailerLines - w.Lines() > kLargestRecordLines + 60) {
        // Shares of a floor plan: mostly lines, then texts and polylines.
        const int kind = w.Pick(100);
        // The limits are cumulative: of 100 records about 55 are lines, 8 circles, 10 arcs, 15
        // texts and 12 polylines.
        if (kind < 55) {
            WriteLine(w);
        } else if (kind < 63) {
            WriteCircle(w);
        } else if (kind < 73) {
            WriteArc(w);
        } else if (kind < 88) {
            WriteText(w, texts);
        } else {
            WritePolyline(w);
        }
    }
    int rest = lines - kTrailerLines - w.Lines();
    // Stops with 10 to 18 lines left, always even, which one last point can fill: 64 goes down to
    // 14, and that point takes (14 - 10) / 2 = 2 extra pairs.
    for (; rest >= 20; rest -= 10) WritePoint(w, 0);
    WritePoint(w, (rest - 10) / 2);
    w.Pair(0, "ENDSEC");
    w.Pair(0, "EOF");
    return w.Take();
}

}  // namespace tolvaner::bench
