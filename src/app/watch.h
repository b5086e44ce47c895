// Live reloading for modders (--watch, window builds only): files of the
// data folder, the mods' folders and extra maps are polled a slice at a
// time between steps, and what changed is loaded again with the game's own
// loaders. The room being played is rebuilt from its new map with the
// player where it stood; pictures change in place. A file that no longer
// loads leaves the old one in play and its fault on screen until it is
// mended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vt {

class Assets;
class World;

class Watcher {
public:
    // `maps`: every map file the game read; `folders`: the data folder and
    // the mods' folders, whose manifests are watched.
    Watcher(World& w, Assets& assets, std::vector<std::string> maps, std::vector<std::string> folders);
    ~Watcher();
    // Looks at the next slice of files; once every file has been looked at,
    // loads what changed. Call between steps.
    void poll();
    // What is on screen: the fault of the last reload, "" when it loaded.
    const std::string& message() const { return message_; }

private:
    enum class What : std::uint8_t { map, manifest, picture };
    struct File {
        std::string path;
        What what;
        std::string map;  // for a map's own tile set file: the map it belongs to
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        bool exists = false;
    };
    void list_files();
    void add(const std::string& path, What what, const std::string& map = "");
    bool look(File& f);  // true when it changed
    void reload();
    void reload_map(const std::string& path);
    void rebuild_keeping_player();
    void show(const std::string& fault);

    World& world_;
    Assets& assets_;
    std::vector<std::string> maps_, folders_;
    std::vector<File> files_;
    std::size_t next_ = 0;
    std::uint32_t rounds_ = 0;
    std::set<std::string> changed_maps_, changed_pictures_;
    bool manifest_changed_ = false;
    std::string message_;
};

}  // namespace vt
