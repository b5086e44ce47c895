// Pictures decoded ahead of need, on worker threads.
//
// A room's pictures are known when it is entered or asked for (its map, the
// kinds placed in it, and what it drew when last visited), so they can be
// decoded while the game runs, and uploaded in small slices between frames.
// A frame that draws a picture still being decoded takes the finished pixels
// or waits for the decode already under way rather than starting another.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace vt {

struct Sprite;

// The pixels a sprite's texture is made from: its file decoded and, for art
// drawn in 2x2 blocks, halved. Empty when the file does not decode.
platform::Image decode_sprite_pixels(const Sprite& s);

class Prefetcher {
public:
    // `ready` is called on the worker before each decode, until the sprite's
    // own fields (its half size) can be read.
    // `prepare` then readies the decoded pixels for the renderer.
    Prefetcher(std::function<void(const Sprite&)> ready,
               std::function<void(platform::Image&)> prepare = nullptr);
    ~Prefetcher();  // finishes the decode under way, drops the rest
    Prefetcher(const Prefetcher&) = delete;
    Prefetcher& operator=(const Prefetcher&) = delete;

    // Queues a decode unless the sprite is queued, being decoded or decoded.
    void want(const Sprite* s);
    // The decoded pixels of `s`: true with `out` filled when they are ready
    // or being made (then it waits for them); false when nothing was under
    // way (a queued decode is dropped: the caller decodes it itself).
    bool take(const Sprite* s, platform::Image& out);
    // One finished decode, oldest first; false when there is none.
    bool pop_ready(const Sprite*& s, platform::Image& out);
    // Drops every queued decode that has not started.
    void clear_queue();
    // Bytes of decoded pixels waiting to be uploaded.
    std::size_t ready_bytes() const;
    // Blocks until nothing is queued or being decoded (tests, benchmarks).
    void drain();

private:
    enum class State { Queued, Decoding, Ready };
    void run();

    std::function<void(const Sprite&)> ready_fn_;
    std::function<void(platform::Image&)> prepare_fn_;
    mutable std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<const Sprite*> queue_;
    std::unordered_map<const Sprite*, State> state_;
    std::deque<std::pair<const Sprite*, platform::Image>> ready_;
    std::size_t ready_bytes_ = 0;
    bool quit_ = false;
    // Two: a room's first frame often wants several large sheets at once.
    std::thread workers_[2];
};

}  // namespace vt
