/*
 * Turns encoded sprites into RGBA pixels on worker threads and hands them back on request. A
 * sprite enters the state map as Queued, becomes Decoding when a worker pops it and Ready once its
 * pixels are stored; take or pop_ready then removes it, so it can be queued again. One mutex
 * guards the queue, map, ready list and byte count, and workers release it while decoding. Sprites
 * are held by raw pointer, so each must outlive its decode.
 */
#include "engine/prefetch.h"

#include <algorithm>
#include <cstring>

#include "engine/assets.h"
#include "engine/png_rows.h"

namespace vt {

platform::Image decode_sprite_pixels(const Sprite& s) {
    platform::Image img;
    if (s.encoded.empty()) return img;
    // Row by row, only the rows and pixels kept: art in 2x2 blocks costs a
    // quarter of its file's pixels and never the whole, and a picture larger
    // than its frames need is read only as far as they reach.
    int k = 1;
    auto read = [&] {
        return read_picture_rows(
        reinterpret_cast<const std::uint8_t*>(s.encoded.data()), s.encoded.size(),
        [&](int w, int h) {
            // Halving needs both sides even: a sheet marked 2x but 65 pixels wide is kept at full
            // size.
            k = s.tex_scale == 2 && w % 2 == 0 && h % 2 == 0 ? 2 : 1;
            // Kept whole pixels of 2x2 blocks: the extent rounded up to even.
            const int keep_w = std::min(w, (std::max(1, s.need_w()) + k - 1) / k * k);
            // With k = 2, a needed height of 33 rounds up to 34 file rows, stored as 17; the
            // file's own height caps it.
            const int keep_h = std::min(h, (std::max(1, s.need_h()) + k - 1) / k * k);
            img.w = keep_w / k;
            img.h = keep_h / k;
            img.rgba.assign(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 4, 0);
            return true;
        },
        [&](int y, const std::uint8_t* rgba) {
            if (y % k || y / k >= img.h) return;
            auto* dst = reinterpret_cast<std::uint32_t*>(img.rgba.data()) +
                        static_cast<std::size_t>(y / k) * static_cast<std::size_t>(img.w);
            if (k == 1) {
                std::memcpy(dst, rgba, static_cast<std::size_t>(img.w) * 4);
                return;
            }
            // Every 2x2 block is one colour: its top-left pixel stands for it.
            const auto* src = reinterpret_cast<const std::uint32_t*>(rgba);
            for (int x = 0; x < img.w; ++x) dst[x] = src[static_cast<std::size_t>(x) * 2];
        });
    };
    // A picture memory cannot hold is one that does not decode.
    try {
        // A read can fail after some rows were stored, so the half-filled picture is dropped for
        // an empty one.
        if (!read()) return platform::Image{};
    } catch (const std::exception&) {
        return platform::Image{};
    }
    return img;
}

Prefetcher::Prefetcher(std::function<void(const Sprite&)> ready,
                       std::function<void(platform::Image&)> prepare)
    : ready_fn_(std::move(ready)), prepare_fn_(std::move(prepare)) {
    for (auto& w : workers_) w = std::thread([this] { run(); });
}

Prefetcher::~Prefetcher() {
    {
        // Set under the lock, so a worker can't find quit_ false and then miss the wake-up before
        // it sleeps.
        std::lock_guard<std::mutex> lk(m_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void Prefetcher::want(const Sprite* s) {
    if (!s || s->encoded.empty()) return;
    {
        std::lock_guard<std::mutex> lk(m_);
        // Fails when the sprite has any state at all, which keeps it from being queued twice.
        if (!state_.emplace(s, State::Queued).second) return;
        queue_.push_back(s);
    }
    wake_.notify_one();
}

bool Prefetcher::take(const Sprite* s, platform::Image& out) {
    std::unique_lock<std::mutex> lk(m_);
    auto it = state_.find(s);
    if (it == state_.end()) return false;
    if (it->second == State::Queued) {
        // Taken out of both queue and map, so no worker repeats the decode the caller now does.
        queue_.erase(std::find(queue_.begin(), queue_.end(), s));
        state_.erase(it);
        return false;
    }
    // Waiting releases the mutex, which the worker needs to store its result. The map may change
    // meanwhile, so `it` isn't used after this.
    done_.wait(lk, [&] { return state_.at(s) == State::Ready; });
    auto r = std::find_if(ready_.begin(), ready_.end(), [&](const auto& p) { return p.first == s; });
    out = std::move(r->second);
    ready_bytes_ -= out.rgba.size();
    ready_.erase(r);
    state_.erase(s);
    return true;
}

bool Prefetcher::pop_ready(const Sprite*& s, platform::Image& out) {
    std::lock_guard<std::mutex> lk(m_);
    if (ready_.empty()) return false;
    s = ready_.front().first;
    out = std::move(ready_.front().second);
    ready_bytes_ -= out.rgba.size();
    ready_.pop_front();
    state_.erase(s);
    return true;
}

void Prefetcher::clear_queue() {
    std::lock_guard<std::mutex> lk(m_);
    for (const Sprite* s : queue_) state_.erase(s);
    queue_.clear();
}

std::size_t Prefetcher::ready_bytes() const {
    std::lock_guard<std::mutex> lk(m_);
    return ready_bytes_;
}

void Prefetcher::drain() {
    std::unique_lock<std::mutex> lk(m_);
    done_.wait(lk, [&] {
        // A popped sprite has left the queue, so an empty queue alone doesn't mean the work is
        // done.
        return queue_.empty() && std::none_of(state_.begin(), state_.end(), [](const auto& p) {
                   return p.second == State::Decoding;
               });
    });
}

void Prefetcher::run() {
    std::unique_lock<std::mutex> lk(m_);
    for (;;) {
        wake_.wait(lk, [&] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        const Sprite* s = queue_.front();
        queue_.pop_front();
        state_[s] = State::Decoding;
        lk.unlock();
        if (ready_fn_) ready_fn_(*s);
        platform::Image img = decode_sprite_pixels(*s);
        try {
            if (prepare_fn_ && !img.rgba.empty()) prepare_fn_(img);
        } catch (const std::exception&) {
            img = platform::Image{};  // handed over empty: the game shows the stand-in
        }
        lk.lock();
        ready_bytes_ += img.rgba.size();
        // A failed decode is stored too, as an empty image of 0 bytes, so a waiting take still
        // finishes.
        ready_.emplace_back(s, std::move(img));
        state_[s] = State::Ready;
        done_.notify_all();
    }
}

}  // namespace vt
