// What the loaders found wrong with a file, kept for whoever asks.
//
// A map, picture or manifest is often a modder's work: whatever in it cannot
// be used is refused with a message naming the file, the layer or object,
// and what is wrong. The messages are printed as they come and also kept,
// so that a checker (or a test) can collect them from the same loaders the
// game itself uses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vt {

struct Diagnostic {
    std::string file;   // as the loader was given it
    std::string where;  // "layer 'Tiles_1'", "layer 'Instances', object 12", "sprite 'spr_x'"; may be empty
    std::string text;   // what is wrong, and what was done about it
    // "file: where: text", as printed.
    std::string line() const;
};

// Prints "vantorra: <line>" on standard error and keeps the diagnostic.
// Safe from any thread.
void report(Diagnostic d);
// The diagnostics reported so far, oldest first; they are handed over once.
std::vector<Diagnostic> take_diagnostics();
// While a Quiet lives on any thread, reports are kept but not printed (a
// checker prints them its own way; tests keep their output short).
struct QuietDiagnostics {
    QuietDiagnostics();
    ~QuietDiagnostics();
    QuietDiagnostics(const QuietDiagnostics&) = delete;
    QuietDiagnostics& operator=(const QuietDiagnostics&) = delete;
};

}  // namespace vt
