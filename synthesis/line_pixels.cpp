#include "line_pixels.h"

#include <cstdlib>
#include <utility>

namespace stemning {
namespace {

// Lines are traced in 1/64 of a pixel; the minor coordinate is carried in 1/65536.
constexpr long long Sub = 64;
constexpr long long HalfSub = 32;

enum Direction { NoDirection = 0, Down = 1, Up = 2, Right = 4, Left = 8 };

constexpr int Opposite(int direction) {
    switch (direction) {
    case Down: return Up;
    case Up: return Down;
    case Right: return Left;
    case Left: return Right;
    default: return NoDirection;
    }
}

constexpr int CapBegin = 1;
constexpr int CapEnd = 2;

int SwapCaps(int caps) { return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1); }

class LineTracer {
public:
    explicit LineTracer(std::vector<Pixel> &out) : out_(out) {}

    // Returns whether the line got anywhere: the segment is at least a pixel long, or it set
    // a pixel.
    bool Segment(Pixel from, Pixel to, int caps) {
        const long long x1 = from.x * Sub, y1 = from.y * Sub, x2 = to.x * Sub, y2 = to.y * Sub;
        bool drew = false;
        if (std::llabs(x2 - x1) < std::llabs(y2 - y1)) {
            drew = Trace({y1, x1, y2, x2, true}, caps, Down, Up);
        } else if (x1 != x2) {
            drew = Trace({x1, y1, x2, y2, false}, caps, Right, Left);
        }
        return drew || !(from == to);
    }

private:
    // A segment along its major axis a (rows when steep, columns when flat); b is the other.
    struct Axes {
        long long a1, b1, a2, b2;
        bool steep;
        Pixel At(long long a, long long b) const {
            return steep ? Pixel{static_cast<int>(b), static_cast<int>(a)} : Pixel{static_cast<int>(a), static_cast<int>(b)};
        }
    };

    bool Trace(Axes s, int caps, int forward, int backward) {
        int direction = forward;
        const bool swapped = s.a1 > s.a2;
        if (swapped) {
            std::swap(s.a1, s.a2);
            std::swap(s.b1, s.b2);
            caps = SwapCaps(caps);
            direction = backward;
        }
        const long long step = ((s.b2 - s.b1) << 16) / (s.a2 - s.a1);
        long long b = s.b1 << 10;
        if (lastDirection_ == Opposite(direction)) {
            caps |= swapped ? CapEnd : CapBegin; // turning back: the joint gets a cap
        }
        if (caps & CapBegin) {
            s.a1 -= HalfSub;
            b -= step >> 1;
        }
        if (caps & CapEnd) {
            s.a2 += HalfSub;
        }
        long long a = (s.a1 + HalfSub) >> 6;
        long long aEnd = (s.a2 + HalfSub) >> 6;
        if (a == aEnd) {
            return false;
        }
        // The line is read where it crosses the first middle: exactly there when it climbs,
        // at the edge before it when it falls, so that both directions round alike.
        const long long toMiddle = step > 0 ? HalfSub : 0;
        b += (((a << 6) + toMiddle - s.a1) * step) >> 6;
        Pixel first = s.At(a, b >> 16);
        Pixel last = s.At(aEnd - 1, (b + (aEnd - a - 1) * step) >> 16);
        if (swapped) {
            std::swap(first, last);
        }
        const bool axisAligned = std::llabs(step) < (1 << 14);
        if (hasLast_) {
            if (first == last_) {
                // the pixel the previous segment ended on is not set twice
                if (swapped) {
                    --aEnd;
                } else {
                    ++a;
                    b += step;
                }
            } else if (lastDirection_ != direction &&
                       ((axisAligned && lastAxisAligned_ && last_.x != first.x && last_.y != first.y) ||
                        std::abs(last_.x - first.x) > 1 || std::abs(last_.y - first.y) > 1)) {
                // the corner the turn would leave open
                if (swapped) {
                    ++aEnd;
                } else {
                    --a;
                    b -= step;
                }
            }
        }
        lastDirection_ = direction;
        lastAxisAligned_ = axisAligned;
        do {
            out_.push_back(s.At(a, b >> 16));
            b += step;
        } while (++a < aEnd);
        last_ = last;
        hasLast_ = true;
        return true;
    }

    std::vector<Pixel> &out_;
    Pixel last_{-1, -1};
    bool hasLast_ = false;
    int lastDirection_ = NoDirection;
    bool lastAxisAligned_ = false;
};

} // namespace

std::vector<Pixel> LinePixels(std::span<const Pixel> points) {
    std::vector<Pixel> out;
    if (points.size() == 1) {
        out.push_back(points[0]);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Each line on its own, both ends capped: it sets the pixels of both its points.
        LineTracer tracer(out);
        if (!tracer.Segment(points[i - 1], points[i], CapBegin | CapEnd) || points[i - 1] == points[i]) {
            out.push_back(points[i]);
        }
    }
    return out;
}

} // namespace stemning
