/*
 * Checks a run file before its replay and judges the replay afterwards. prepare must succeed
 * first: it loads the record, tests it and writes its bindings into a temporary settings folder.
 * The replay itself is run by the caller, who hands the resulting tracker to report. That compares
 * the finished route with the record, and the destructor removes the folder, so the job has to
 * outlive the replay.
 */
#include "app/verify.h"

#include <filesystem>
#include <system_error>

#include "app/journal.h"
#include "app/lss.h"
#include "app/speedrun.h"
#include "frontend/settings.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

// A replay is outside input run to its end: a day of steps at most, so a
// file cannot keep the checker busy for longer than minutes.
constexpr std::int64_t kMaxReplaySteps = std::int64_t(24) * 60 * 60 * 60;

std::string splits_text(const std::vector<Split>& s) {
    std::string out;
    for (const Split& x : s) out += (out.empty() ? "" : ", ") + x.name + " " + format_time(x.time);
    return out;
}

}  // namespace

VerifyJob::~VerifyJob() {
    // An empty name means no folder was made. The error code keeps remove_all from throwing out of
    // the destructor.
    if (data_dir_.empty()) return;
    std::error_code ec;
    fs::remove_all(platform::utf8_path(data_dir_), ec);
}

// The file is checked in full before the folder is made, so a refused one leaves nothing on disk.
bool VerifyJob::prepare(const std::string& path, std::string& error) {
    path_ = path;
    std::string text;
    const platform::ReadStatus st = platform::read_file_status(path, text, kMaxRunFileBytes);
    if (st != platform::ReadStatus::ok) {
        error = "run file '" + path + "' " + platform::describe(st, kMaxRunFileBytes);
        return false;
    }
    std::string why;
    if (!bests_from_json(text, route_, bests_, why)) {
        error = "'" + path + "' is not a run file: " + why;
        return false;
    }
    // record and report dereference `best` unasked, so a file without one has to stop here.
    if (!bests_.best) {
        error = "'" + path + "' holds no finished run";
        return false;
    }
    // Parsed only to learn whether it can be read; the result is dropped.
    Journal journal;
    if (!journal.parse(bests_.best->journal, why)) {
        error = "'" + path + "' is not a run file: its journal: " + why;
        return false;
    }
    // The limit is 24 * 60 * 60 * 60 = 5,184,000 steps, at 60 a second; exactly that many still
    // pass.
    if (bests_.best->journal_steps > kMaxReplaySteps) {
        error = "'" + path + "' is not a run file: it would replay " + std::to_string(bests_.best->journal_steps) +
                " steps, more than a day";
        return false;
    }
    data_dir_ = platform::make_temp_dir("vantorra-verify-");
    if (data_dir_.empty()) {
        error = "cannot make a temporary folder for the replay";
        return false;
    }
    IniFile ini = IniFile::open(data_dir_ + "/" + kSettingsFileName);
    for (const auto& [name, code] : bests_.best->origin.bindings) {
        // A binding's name is section/key, cut at the first slash: a/b/c gives section a and key
        // b/c. A name without a slash is skipped.
        const auto slash = name.find('/');
        if (slash == std::string::npos) continue;
        ini.write_string(name.substr(0, slash), name.substr(slash + 1), std::to_string(code));
    }
    if (!ini.close()) {
        error = "cannot write the replay's settings in '" + data_dir_ + "'";
        return false;
    }
    return true;
}

int VerifyJob::report(const Speedrun& replay, const std::string& lss_path, std::FILE* out) const {
    const RunRecord& rec = *bests_.best;
    std::fprintf(out, "run file: %s\n", path_.c_str());
    std::fprintf(out, "route: %s (%s)\n", route_title(route_), route_key(route_));
    // Another build is only mentioned; it does not alter the verdict.
    if (rec.build == build_name())
        std::fprintf(out, "build: %s\n", rec.build.c_str());
    else
        std::fprintf(out, "build: made by %s; this is %s\n", rec.build.c_str(), build_name().c_str());
    std::fprintf(out, "recorded time: %s (%s steps)\n", format_time(rec.time()).c_str(),
                 std::to_string(rec.time()).c_str());
    // One replay can finish several routes, as a tutorial run going on to the full route does, so
    // the file's own route is picked out.
    const Completion* got = nullptr;
    for (const Completion& c : replay.completions())
        if (c.route == route_) {
            got = &c;
            break;
        }
    int code = 1;
    if (!got) {
        std::fprintf(out, "replayed time: none, the replay did not finish the route\n");
    } else {
        // Split times run on from the start, so the last one is the time of the whole route.
        const std::int64_t t = got->splits.empty() ? 0 : got->splits.back().time;
        std::fprintf(out, "replayed time: %s (%s steps)\n", format_time(t).c_str(), std::to_string(t).c_str());
        std::fprintf(out, "splits: %s\n", splits_text(got->splits).c_str());
        // The match is exact, to the step. Differing splits with an equal total earn a note and
        // still return 0.
        if (t == rec.time()) code = 0;
        if (got->splits != rec.splits) std::fprintf(out, "note: the replay's splits differ from the file's\n");
    }
    std::fprintf(out, "result: %s\n", code == 0 ? "match" : "no match");
    if (!lss_path.empty()) {
        // Failing to write the splits file is printed but leaves the exit code alone.
        if (write_lss(lss_path, route_, bests_, false))
            std::fprintf(out, "splits file: %s\n", lss_path.c_str());
        else
            std::fprintf(out, "cannot write the splits file '%s'\n", lss_path.c_str());
    }
    return code;
}

}  // namespace vt
