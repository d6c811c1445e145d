#include "over_time_text.h"

#include "catalogue.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace stemning::lesson {
namespace {

constexpr std::size_t Named = 3;      // the strongest harmonics named for each part
constexpr float NamedWithin = 20;     // dB below the strongest a harmonic may be and still be named
constexpr double PartShare = 0.15;    // the start and the end: this share of the note's frames

// The harmonics of the frames from `first` to `last` (not included), strongest first by their
// mean level, as "1., 3. og 5.".
std::string Strongest(const NoteOverTime &note, std::size_t first, std::size_t last) {
    std::array<double, HarmonicCount> mean{};
    for (std::size_t i = first; i < last; ++i) {
        for (std::size_t k = 0; k < HarmonicCount; ++k) {
            mean[k] += note.frames[i].harmonicDb[k] / double(last - first);
        }
    }
    std::vector<std::size_t> order(HarmonicCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return mean[a] > mean[b]; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Named && mean[order[i]] >= mean[order[0]] - NamedWithin; ++i) {
        names.push_back(text::Fill(text::Tr("numbers of harmonics", "{1}."), {std::to_string(order[i] + 1)}));
    }
    std::string text = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) {
        text += (i + 1 == names.size() ? text::Tr(" og ") : ", ") + names[i];
    }
    return text;
}

} // namespace

std::string OverTimeDescription(const NoteOverTime &note, double fromSeconds, double toSeconds) {
    const std::size_t n = note.frames.size();
    if (n == 0) {
        return text::Tr("Deltonerne over tid: ingen tone");
    }
    const std::size_t part = std::max<std::size_t>(1, std::size_t(double(n) * PartShare));
    std::size_t first = n, last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (note.frames[i].seconds >= fromSeconds && note.frames[i].seconds < toSeconds) {
            first = std::min(first, i);
            last = i + 1;
        }
    }
    if (first >= last) { // a stretch shorter than a frame: the frame it lies in
        first = std::size_t(std::distance(note.frames.begin(),
                                          std::lower_bound(note.frames.begin(), note.frames.end(), fromSeconds,
                                                           [](const NoteFrame &f, double t) { return f.seconds < t; })));
        first = std::min(first, n - 1);
        last = first + 1;
    }
    // Each name ends in the ordinal's full stop, which ends the sentence too.
    return text::Fill(text::Tr("Deltonerne over tid: i starten er {1} deltone stærkest, i den stabile del {2}, og i "
                               "slutningen {3}"),
                      {Strongest(note, 0, part), Strongest(note, first, last), Strongest(note, n - part, n)});
}

} // namespace stemning::lesson
