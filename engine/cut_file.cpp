#include "engine/cut_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/net_topology.h"

using nlohmann::json;

namespace {

const char* const kFormatName = "quorlin-cut";
const int kFormatVersion = 1;
// A stroke written by hand that the capture redraws with its own crossings still counts as
// the same stroke when its ends come out this close to where the file puts them.
const double kEndTolerance = 1e-6;

// Rounding steps tried beside each position on the line: first a few, then more.
const int kNudges = 3;
const int kWideNudges = 32;

bool inNet(Point2d p) { return p.x >= 0.0 && p.x <= 2.0 && p.y >= 0.0 && p.y <= 1.0; }

std::string pointName(size_t stroke, size_t point) {
    return "stroke " + std::to_string(stroke + 1) + ", point " + std::to_string(point + 1);
}

std::string numberText(double v) { return json(v).dump(); }

bool readPoint(const json& value, size_t stroke, size_t point, Point2d& p, std::string& problem) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        problem = pointName(stroke, point) + " is not a pair of numbers [x, y]";
        return false;
    }
    p = {value[0].get<double>(), value[1].get<double>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        problem = pointName(stroke, point) + " is not a finite number";
        return false;
    }
    if (!inNet(p)) {
        problem = pointName(stroke, point) + " (" + numberText(p.x) + ", " + numberText(p.y) +
                  ") lies outside the net 0 <= x <= 2, 0 <= y <= 1";
        return false;
    }
    return true;
}

bool readStrokes(const json& list, std::vector<StrokePoints>& strokes, std::string& problem) {
    if (!list.is_array()) {
        problem = "\"strokes\" is not a list of strokes";
        return false;
    }
    if (list.size() > kCutFileMaxStrokes) {
        problem = "it has " + std::to_string(list.size()) + " strokes; a cut has at most " +
                  std::to_string(kCutFileMaxStrokes);
        return false;
    }
    size_t total = 0;
    for (size_t s = 0; s < list.size(); ++s) {
        const json& stroke = list[s];
        if (!stroke.is_array() || stroke.size() < 2) {
            problem = "stroke " + std::to_string(s + 1) + " is not a list of at least two points";
            return false;
        }
        total += stroke.size();
        if (total > kCutFileMaxPoints) {
            problem = "it has more than " + std::to_string(kCutFileMaxPoints) + " points";
            return false;
        }
        StrokePoints points(stroke.size());
        for (size_t i = 0; i < stroke.size(); ++i) {
            if (!readPoint(stroke[i], s, i, points[i], problem)) return false;
        }
        strokes.push_back(std::move(points));
    }
    return true;
}

bool readDocument(const json& doc, std::vector<StrokePoints>& strokes, std::string& problem) {
    if (!doc.is_object()) {
        problem = "it is not a quorlin-cut file (the top level is not a JSON object)";
        return false;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormatName) {
        problem = "it is not a quorlin-cut file (\"format\" is " +
                  (format == doc.end() ? std::string("missing") : format->dump()) + ")";
        return false;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
        problem = "its version " + (version == doc.end() ? std::string("is missing") : "is " + version->dump()) +
                  "; this program reads version " + std::to_string(kFormatVersion);
        return false;
    }
    for (const auto& item : doc.items()) {
        if (item.key() != "format" && item.key() != "version" && item.key() != "strokes") {
            problem = "it has an unknown field " + json(item.key()).dump();
            return false;
        }
    }
    const auto list = doc.find("strokes");
    if (list == doc.end()) {
        problem = "it has no \"strokes\"";
        return false;
    }
    return readStrokes(*list, strokes, problem);
}

// v moved by `steps` representable doubles.
double nudged(double v, int steps) {
    for (; steps > 0; --steps) v = std::nextafter(v, 3.0);
    for (; steps < 0; ++steps) v = std::nextafter(v, -3.0);
    return v;
}

bool nearPoint(Point2d a, Point2d b) {
    return std::fabs(a.x - b.x) <= kEndTolerance && std::fabs(a.y - b.y) <= kEndTolerance;
}

// One stroke as it was drawn, and the finished strokes right after it was.
struct DrawStep {
    StrokePoints drawn;
    bool endsOnStroke = false;
    // For a stroke that ran into another one: the ends of the segment it met.
    Point2d metFrom;
    Point2d metTo;
    std::vector<StrokePoints> after;
    size_t fileIndex = 0;
};

// Where a stroke that ran into another one split it, the split stroke's first part ends at
// the meeting point, the second part comes right before the new stroke and starts there.
// Returns the index of the first part, or -1 when the last stroke did not end that way.
int64_t splitPartnerOfLast(const std::vector<StrokePoints>& list) {
    const size_t n = list.size();
    if (n < 3) return -1;
    const Point2d h = list[n - 1].back();
    if (isLatticePoint(h) || !samePoint(list[n - 2].front(), h)) return -1;
    int64_t partner = -1;
    for (size_t i = 0; i + 2 < n; ++i) {
        if (!samePoint(list[i].back(), h)) continue;
        if (partner >= 0) return -1;
        partner = static_cast<int64_t>(i);
    }
    return partner;
}

// Undoes the strokes from the last one back: each step either appended a stroke ending at a
// vertex, or split a stroke in two and appended its second part and the stroke that ran into it.
std::vector<DrawStep> drawingHistory(const std::vector<StrokePoints>& strokes) {
    std::vector<StrokePoints> list = strokes;
    std::vector<size_t> origin(strokes.size());
    for (size_t i = 0; i < origin.size(); ++i) origin[i] = i;
    std::vector<DrawStep> steps;
    while (!list.empty()) {
        DrawStep step;
        step.after = list;
        step.drawn = list.back();
        step.fileIndex = origin.back();
        const int64_t partner = splitPartnerOfLast(list);
        list.pop_back();
        origin.pop_back();
        if (partner >= 0) {
            step.endsOnStroke = true;
            StrokePoints& first = list[static_cast<size_t>(partner)];
            first.pop_back();
            step.metFrom = first.back();
            step.metTo = list.back()[1];
            first.insert(first.end(), list.back().begin() + 1, list.back().end());
            list.pop_back();
            origin.pop_back();
        }
        steps.push_back(std::move(step));
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// The points a mouse would give for a stored stroke: its ends and the points inside faces.
// The capture adds the two points of every edge crossing itself.
StrokePoints mouseSamples(const StrokePoints& stroke) {
    StrokePoints samples{stroke.front()};
    for (size_t i = 1; i + 1 < stroke.size(); ++i) {
        if (!segmentOnNetLine(stroke[i], stroke[i])) samples.push_back(stroke[i]);
    }
    samples.push_back(stroke.back());
    return samples;
}

bool strokesMatch(const CutEngine& engine, const std::vector<StrokePoints>& expected, bool exact) {
    if (!engine.currentStroke.points.empty() || engine.strokes.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::vector<Point2d>& got = engine.strokes[i].points;
        const StrokePoints& want = expected[i];
        if (exact) {
            if (got.size() != want.size() || !std::equal(got.begin(), got.end(), want.begin(), samePoint))
                return false;
        } else if (!nearPoint(got.front(), want.front()) || !nearPoint(got.back(), want.back())) {
            return false;
        }
    }
    return true;
}

// The last move of a stroke that ran into another one went past the meeting point h: the
// mouse was somewhere beyond it on the same line, and the capture computed h (and the
// crossing of an edge on the way) from that position. Positions along the line and a few
// rounding steps beside it are tried, cheaply first with the same geometry the capture uses,
// until one gives back the stored points exactly.
class MouseBeyondMeeting {
public:
    MouseBeyondMeeting(const DrawStep& step, Point2d lastSample) : step(step), from(lastSample) {
        const StrokePoints& s = step.drawn;
        const size_t n = s.size();
        crosses = n >= 4 && segmentOnNetLine(s[n - 2], s[n - 2]) && segmentOnNetLine(s[n - 3], s[n - 3]);
        aims = {s[n - 2]};
        if (!samePoint(from, s[n - 2])) aims.push_back(from);
    }

    // The candidate positions: those that give the stored points back, and a few along the
    // line for strokes written by hand.
    StrokePoints candidates(int nudges, bool exactOnly) const {
        const Point2d h = step.drawn.back();
        StrokePoints found;
        for (const Point2d& aim : aims) {
            for (int i = kReachSteps; i >= 0 && found.size() < kEnough; --i) {
                const double k = 1.0 + std::pow(2.0, -0.25 * i);
                const Point2d p{aim.x + k * (h.x - aim.x), aim.y + k * (h.y - aim.y)};
                for (int dx = -nudges; dx <= nudges; ++dx) {
                    for (int dy = -nudges; dy <= nudges; ++dy) {
                        const Point2d q{nudged(p.x, dx), nudged(p.y, dy)};
                        if (inNet(q) && (givesBack(q) || (!exactOnly && dx == 0 && dy == 0 && i % 8 == 0))) found.push_back(q);
                    }
                }
            }
        }
        return found;
    }

private:
    static const int kReachSteps = 200;
    static const size_t kEnough = 40;

    bool givesBack(Point2d p) const {
        const StrokePoints& s = step.drawn;
        const size_t n = s.size();
        Point2d a = from;
        if (crosses) {
            const BoundaryCrossing edge = crossBoundary(from, p);
            if (!edge.found || !samePoint(edge.P, s[n - 3]) || !samePoint(edge.Q, s[n - 2])) return false;
            a = edge.Q;
        }
        for (const auto& [s0, s1] : {std::pair{step.metFrom, step.metTo}, std::pair{step.metTo, step.metFrom}}) {
            const SegmentCrossing hit = segmentCrossing(a, p, s0, s1);
            if (hit.found) return samePoint(hit.point, s.back());
        }
        return false;
    }

    const DrawStep& step;
    Point2d from;
    // The mouse moved away from the last stored point before h, or from the last sample.
    StrokePoints aims;
    bool crosses = false;
};

// Draws one step into `engine`; false with `problem` when the capture does not give it back.
bool drawStep(CutEngine& engine, const DrawStep& step, std::string& problem) {
    const std::string name = "stroke " + std::to_string(step.fileIndex + 1);
    const StrokePoints samples = mouseSamples(step.drawn);
    // The last sample of a stroke ending on another stroke is the meeting point, which the
    // capture computes itself; a stroke ending at a vertex may have reached it by the release.
    const size_t fed = samples.size() - 1;
    for (size_t i = 0; i < fed; ++i) {
        const int32_t result = engine.addStrokePoint(samples[i]);
        if (result != 1) {
            problem = "the stroke capture " +
                      std::string(result == 2 ? "ends " + name + " early on another stroke"
                                              : "refuses " + name) +
                      " (at its point (" + numberText(samples[i].x) + ", " + numberText(samples[i].y) + "))";
            return false;
        }
    }
    // The first attempt that gives the strokes back exactly wins; a stroke written by hand,
    // which the capture redraws with its own crossings, takes the first that ends right.
    bool haveNear = false;
    CutEngine nearest;
    const auto attempt = [&](const Point2d* last) {
        CutEngine e = engine;
        if (!(last && e.addStrokePoint(*last) == 2) && !e.currentStroke.points.empty()) e.finishStroke();
        if (strokesMatch(e, step.after, true)) {
            engine = std::move(e);
            return true;
        }
        if (!haveNear && strokesMatch(e, step.after, false)) {
            nearest = std::move(e);
            haveNear = true;
        }
        return false;
    };
    if (step.endsOnStroke) {
        if (attempt(&step.drawn.back()) || attempt(nullptr)) return true;
        // Rarely no position near the line gives the point back; a wider search, only then.
        const MouseBeyondMeeting mouse(step, samples[fed - 1]);
        for (const Point2d& p : mouse.candidates(kNudges, false)) {
            if (attempt(&p)) return true;
        }
        for (const Point2d& p : mouse.candidates(kWideNudges, true)) {
            if (attempt(&p)) return true;
        }
    } else if (attempt(&samples.back()) || attempt(nullptr)) {
        return true;
    }
    if (haveNear) {
        engine = std::move(nearest);
        return true;
    }
    problem = "the stroke capture refuses " + name + " (drawn again it does not end " +
              (step.endsOnStroke ? "where it meets the stroke it joins)" : "at a vertex the cut allows)");
    return false;
}

}  // namespace

std::string cutFileText(const CutEngine& engine) {
    std::string text = "{\"format\": \"" + std::string(kFormatName) + "\", \"version\": " +
                       std::to_string(kFormatVersion) + ", \"strokes\": [";
    for (size_t s = 0; s < engine.strokes.size(); ++s) {
        json points = json::array();
        for (const Point2d& p : engine.strokes[s].points) points.push_back({p.x, p.y});
        text += (s == 0 ? "\n  " : ",\n  ") + points.dump();
    }
    text += engine.strokes.empty() ? "]}\n" : "\n]}\n";
    return text;
}

bool parseCutText(const std::string& text, std::vector<StrokePoints>& strokes, std::string& problem) {
    strokes.clear();
    if (text.size() > kCutFileMaxBytes) {
        problem = "it is larger than " + std::to_string(kCutFileMaxBytes) + " bytes";
        return false;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& error) {
        // The library's messages begin with its own tag in brackets.
        const std::string what = error.what();
        const size_t start = what.find("] ");
        problem = "it is not JSON that this program can read: " +
                  (start == std::string::npos ? what : what.substr(start + 2));
        return false;
    }
    if (readDocument(doc, strokes, problem)) return true;
    strokes.clear();
    return false;
}

bool replayCut(const std::vector<StrokePoints>& strokes, CutEngine& engine, std::string& problem) {
    CutEngine drawn;
    for (const DrawStep& step : drawingHistory(strokes)) {
        if (!drawStep(drawn, step, problem)) return false;
    }
    engine = std::move(drawn);
    return true;
}

bool loadCutText(const std::string& text, CutEngine& engine, std::string& problem) {
    std::vector<StrokePoints> strokes;
    return parseCutText(text, strokes, problem) && replayCut(strokes, engine, problem);
}

bool loadCutFile(const std::string& path, CutEngine& engine, std::string& message) {
    std::string text;
    std::string problem;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        problem = std::string("it cannot be opened: ") + std::strerror(errno);
    } else if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
    } else {
        char buffer[65536];
        ssize_t got = 0;
        while (text.size() <= kCutFileMaxBytes && (got = read(fd, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(got));
        }
        if (got < 0) problem = std::string("it cannot be read: ") + std::strerror(errno);
    }
    if (fd >= 0) close(fd);
    if (problem.empty() && text.empty()) problem = "it is empty";
    if (problem.empty() && loadCutText(text, engine, problem)) return true;
    message = "cut file '" + path + "': " + problem;
    return false;
}
