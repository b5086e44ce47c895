// A renderer for tests that keeps every quad and filled rectangle of a pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace vt::test {

class RecordingRenderer : public platform::Renderer {
public:
    struct Rect {
        double x1, y1, x2, y2;
        uint32_t color;
        double alpha;
    };
    std::vector<platform::DrawQuad> quads;
    std::vector<Rect> rects;
    // Drawing order across both lists: the call number of each entry.
    std::vector<std::size_t> quad_order, rect_order;

    platform::TextureId create_texture(const platform::Image&) override { return 1; }
    void begin_frame(uint32_t) override {}
    void draw_quad(const platform::DrawQuad& q) override {
        quads.push_back(q);
        quad_order.push_back(calls_++);
    }
    void fill_rect(double x1, double y1, double x2, double y2, uint32_t c, double a) override {
        rects.push_back({x1, y1, x2, y2, c, a});
        rect_order.push_back(calls_++);
    }
    void set_clip(int, int, int, int) override {}
    void end_frame() override {}
    bool read_canvas(platform::Image&) override { return false; }

private:
    std::size_t calls_ = 0;
};

}  // namespace vt::test
