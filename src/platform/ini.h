// INI files for settings, trophies and the touch layout.
//
// Each access is self-contained: open the file, read or write a few keys,
// close it. Nothing keeps a file open between accesses, so a player may edit
// the file by hand while the game runs and the next access sees the edit.
//
//   auto ini = IniFile::open(dir + "/saveDataVT.ini");
//   double v = ini.read_real("Music", "Volume", 0.6);
//   ini.write_real("Music", "Volume", 0.3);
//   ini.close();  // written here, only if something changed
//
// Section and key names are case-insensitive. Sections and keys keep the order
// in which they stand in the file; new ones are appended in the order they are
// written. Comments in a hand-edited file survive a rewrite.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace vt::platform {

class IniFile {
public:
    // A missing file opens as an empty one. So does one that is there but
    // cannot be read at all (no permission, a folder, over a megabyte, a NUL
    // byte, UTF-16): such a file is the player's all the same, so it is
    // never written over (close() refuses) and standard error says so once
    // per run, naming the file. A file with lines that are no section,
    // key=value or comment (a line cut short, "[Music" without its bracket)
    // opens with every line that can be read, "[Music" read as that section;
    // before its first rewrite the file as it stood is copied to
    // "<file>.damaged" (never over an earlier copy), so nothing of it is
    // lost. An empty path opens an empty file that is never saved.
    // Until close(), the file's folder is locked against other copies of the
    // game (see FolderLock), when the lock can be had at once: the caller
    // never waits for another copy; what it writes meanwhile waits for the
    // lock (see flush_pending_ini).
    static IniFile open(const std::string& path);

    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    // Closes the file if the owner did not (a failure then goes unreported).
    ~IniFile();

    const std::string& path() const;

    bool section_exists(const std::string& section) const;
    bool key_exists(const std::string& section, const std::string& key) const;

    // One pair of matching quotes around a value is dropped, so values typed
    // as Name="x" read as x.
    std::string read_string(const std::string& section, const std::string& key,
                            const std::string& def) const;
    // Accepts integers and decimals with surrounding spaces or quotes ("1",
    // " 0.30 ", "\"0.6\"", "-2", "1e3"); anything that is not a finite number
    // reads as the default.
    double read_real(const std::string& section, const std::string& key, double def) const;

    void write_string(const std::string& section, const std::string& key, const std::string& value);
    // Whole numbers are written without a decimal point ("1"), others with at
    // most six decimals and no trailing zeros ("0.6").
    void write_real(const std::string& section, const std::string& key, double value);

    // Writes the file if anything changed since it was opened, replacing it in
    // one step so that a failed write leaves the previous file intact. Returns
    // false when the write failed; true otherwise (nothing to write included).
    // Later reads still work; later writes need a new close().
    bool close();

    bool dirty() const;
    // False for a file that is there but was refused as described at open().
    bool understood() const;

private:
    IniFile();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Changes closed while another copy of the game held the folder's lock
// wait in memory (every later read sees them) and are written by the next
// access that gets the lock. At exit this writes what still waits, waiting
// up to `wait` for the lock and then writing without it. True when all of
// it reached the disk.
bool flush_pending_ini(std::chrono::milliseconds wait);

// Whether the file was opened this run with lines that could not be read
// (see IniFile::open): the game tells the player once.
bool ini_was_mended(const std::string& path);

// Number text as write_real produces it.
std::string format_real(double value);
// Parses a number as read_real accepts it; false when the text is no number.
bool parse_real(const std::string& text, double& out);

}  // namespace vt::platform

namespace vt {
using platform::IniFile;
}  // namespace vt
