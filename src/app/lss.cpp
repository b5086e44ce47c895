/*
 * Turns a route's personal best into an XML splits document and writes it to disk. lss_text builds
 * the document as one string, with the names escaped and the times put through lss_time, and
 * write_lss saves it. An empty string passes from one to the other as the sign that there is no
 * best to write.
 */
#include "app/lss.h"

#include <vector>

#include "platform/files.h"

namespace vt {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;  // the format's seven decimals
constexpr std::int64_t kStepsPerSecond = 60;

// Pads with zeros but never cuts: pad(7, 2) is "07" and pad(123, 2) is "123", so a hundred hours
// simply widen the field.
std::string pad(std::int64_t v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s = "0" + s;
    return s;
}

std::string xml_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string lss_time(std::int64_t steps) {
    if (steps < 0) steps = 0;
    // Adding half the divisor before dividing does the rounding: one step gives (20,000,000 + 60)
    // / 120 = 166,667. The largest remainder, 59 steps, gives 9,833,333, so the fraction never
    // carries into the seconds.
    const std::int64_t seconds = steps / kStepsPerSecond;
    // Rounded to the nearest tick: a step is 166666.67 of them.
    const std::int64_t ticks = ((steps % kStepsPerSecond) * kTicksPerSecond * 2 + kStepsPerSecond) / (2 * kStepsPerSecond);
    return pad(seconds / 3600, 2) + ":" + pad(seconds / 60 % 60, 2) + ":" + pad(seconds % 60, 2) + "." +
           pad(ticks, 7);
}

std::string lss_text(Route r, const RouteBests& b, bool by_level) {
    if (!b.best) return "";
    const std::vector<Split> splits = by_level ? level_splits(b.best->splits) : b.best->splits;
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Run version=\"1.7.0\">\n";
    x += "  <GameIcon />\n  <GameName>Vantorra</GameName>\n";
    x += "  <CategoryName>" + xml_escape(route_title(r)) + "</CategoryName>\n";
    x += "  <Metadata>\n    <Run id=\"\" />\n    <Platform usesEmulator=\"False\">" + xml_escape(b.best->build) +
         "</Platform>\n    <Region />\n    <Variables />\n  </Metadata>\n";
    x += "  <Offset>00:00:00</Offset>\n";
    x += "  <AttemptCount>" + std::to_string(b.attempts) + "</AttemptCount>\n  <AttemptHistory />\n";
    x += "  <Segments>\n";
    for (const Split& s : splits) {
        x += "    <Segment>\n      <Name>" + xml_escape(s.name) + "</Name>\n      <Icon />\n";
        x += "      <SplitTimes>\n        <SplitTime name=\"Personal Best\">\n          <RealTime>" +
             lss_time(s.time) + "</RealTime>\n        </SplitTime>\n      </SplitTimes>\n";
        // Split times above are clock readings since the start, while this is the length of one
        // segment. The table is keyed by room and by level names, so the lookup serves both
        // groupings.
        auto it = b.best_segments.find(s.name);
        if (it != b.best_segments.end())
            x += "      <BestSegmentTime>\n        <RealTime>" + lss_time(it->second) +
                 "</RealTime>\n      </BestSegmentTime>\n";
        else
            x += "      <BestSegmentTime />\n";
        x += "      <SegmentHistory />\n    </Segment>\n";
    }
    x += "  </Segments>\n  <AutoSplitterSettings />\n</Run>\n";
    return x;
}

bool write_lss(const std::string& path, Route r, const RouteBests& b, bool by_level) {
    const std::string text = lss_text(r, b, by_level);
    // Without a best this returns false before touching the disk, so a file already at the path
    // stays as it is.
    return !text.empty() && platform::write_file_atomic(path, text);
}

}  // namespace vt
