#include "engine/cut_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/capture_geometry.h"
#include "engine/solid.h"
#include "engine/net_topology.h"
#include "files/regular_file.h"

using nlohmann::json;

namespace {

const char* const kFormatName = "quorlin-cut";
// The file's field names.
const char* const kFormatField = "format";
const char* const kVersionField = "version";
const char* const kStrokesField = "strokes";
const char* const kMeetingsField = "meetings";
const char* const kShapeField = "shape";
// Version 2 adds the meeting samples; a cut without a branch node is still written as version 1.
const int kFirstVersion = 1;
const int kMeetingsVersion = 2;
// A cut has at most two branch nodes, each made by one meeting.
const size_t kMaxMeetings = 2;
// A stroke written by hand that the capture redraws with its own crossings still counts as
// the same stroke when its ends come out this close to where the file puts them.
const double kEndTolerance = 1e-6;

// Rounding steps tried beside each position on the line: first a few, then more.
const int kNudges = 3;
const int kWideNudges = 32;

bool inNet(Point2d p) { return p.x >= 0.0 && p.x <= 2.0 && p.y >= 0.0 && p.y <= 1.0; }

// Points of the meeting list are named as those of a stroke numbered kMeetingsLabel.
constexpr size_t kMeetingsLabel = static_cast<size_t>(-1);

std::string pointName(size_t stroke, size_t point) {
    if (stroke == kMeetingsLabel) return "meeting " + std::to_string(point + 1);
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

std::string quoted(const char* field) { return "\"" + std::string(field) + "\""; }

bool readStrokes(const json& list, std::vector<StrokePoints>& strokes, std::string& problem) {
    if (!list.is_array()) {
        problem = quoted(kStrokesField) + " is not a list of strokes";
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

bool readMeetings(const json& list, StrokePoints& meetings, std::string& problem) {
    if (!list.is_array() || list.size() > kMaxMeetings) {
        problem = quoted(kMeetingsField) + " is not a list of at most " + std::to_string(kMaxMeetings) + " points";
        return false;
    }
    meetings.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!readPoint(list[i], kMeetingsLabel, i, meetings[i], problem)) return false;
    }
    return true;
}

// The optional shape: three positive numbers within the readable range of shapes.
bool readShape(const json& doc, double shape[3], std::string& problem) {
    const auto field = doc.find(kShapeField);
    if (field == doc.end()) return true;
    std::string text;
    bool numbers = field->is_array() && field->size() == 3;
    for (size_t k = 0; numbers && k < 3; ++k) {
        numbers = (*field)[k].is_number();
        if (numbers) text += (k ? ":" : "") + (*field)[k].dump();
    }
    std::string why;
    if (numbers && parseShape(text, shape, why)) return true;
    problem = quoted(kShapeField) + " is not three positive numbers within 1:8 of each other";
    return false;
}

bool readDocument(const json& doc, CutContent& content, std::string& problem) {
    if (!doc.is_object()) {
        problem = "it is not a " + std::string(kFormatName) + " file (the top level is not a JSON object)";
        return false;
    }
    const auto format = doc.find(kFormatField);
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormatName) {
        problem = "it is not a " + std::string(kFormatName) + " file (" + quoted(kFormatField) + " is " +
                  (format == doc.end() ? std::string("missing") : format->dump()) + ")";
        return false;
    }
    const auto version = doc.find(kVersionField);
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() < kFirstVersion ||
        version->get<int64_t>() > kMeetingsVersion) {
        problem = "its version " + (version == doc.end() ? std::string("is missing") : "is " + version->dump()) +
                  "; this program reads versions " + std::to_string(kFirstVersion) + " and " +
                  std::to_string(kMeetingsVersion);
        return false;
    }
    content.hasMeetings = version->get<int64_t>() == kMeetingsVersion;
    for (const auto& item : doc.items()) {
        const std::string& key = item.key();
        if (key != kFormatField && key != kVersionField && key != kStrokesField && key != kShapeField &&
            !(content.hasMeetings && key == kMeetingsField)) {
            problem = "it has an unknown field " + json(item.key()).dump();
            return false;
        }
    }
    const auto list = doc.find(kStrokesField);
    if (list == doc.end()) {
        problem = "it has no " + quoted(kStrokesField);
        return false;
    }
    if (!readStrokes(*list, content.strokes, problem)) return false;
    content.hasShape = doc.contains(kShapeField);
    if (!readShape(doc, content.shape, problem)) return false;
    if (!content.hasMeetings) return true;
    const auto meetings = doc.find(kMeetingsField);
    if (meetings == doc.end()) {
        problem = "it has no " + quoted(kMeetingsField);
        return false;
    }
    return readMeetings(*meetings, content.meetings, problem);
}

// v moved by `steps` representable doubles.
double nudged(double v, int steps) {
    for (; steps > 0; --steps) v = std::nextafter(v, 3.0);
    for (; steps < 0; ++steps) v = std::nextafter(v, -3.0);
    return v;
}

// v > 0 moved by n representable doubles, staying within (0, 2]: the bits of a positive
// double count its steps.
double stepsAway(double v, int64_t n) {
    int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const double top = 2.0;
    int64_t topBits = 0;
    std::memcpy(&topBits, &top, sizeof topBits);
    bits = std::clamp<int64_t>(bits + n, 1, topBits);
    double moved = 0.0;
    std::memcpy(&moved, &bits, sizeof moved);
    return moved;
}

bool nearPoint(Point2d a, Point2d b) {
    return std::fabs(a.x - b.x) <= kEndTolerance && std::fabs(a.y - b.y) <= kEndTolerance;
}

// Strokes with, for each point, whether it may be missing from the stroke as drawn: a branch
// node on a stroke's segment, put there by a later stroke, unless it lies off the segment
// between its neighbours (then it was a point of the stroke, and the branch was made on it).
struct MarkedStroke {
    StrokePoints points;
    std::vector<bool> optional;
};

MarkedStroke unmarked(const StrokePoints& points) { return {points, std::vector<bool>(points.size(), false)}; }

// One stroke as it was drawn, and the finished strokes right after it was.
struct DrawStep {
    MarkedStroke drawn;
    bool endsOnStroke = false;
    // For a stroke that ran into another one: the ends of the segment it met.
    Point2d metFrom;
    Point2d metTo;
    std::vector<MarkedStroke> after;
    size_t fileIndex = 0;
    // The sample whose move met the other stroke, when the file keeps it.
    bool hasSample = false;
    Point2d sample;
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
    std::vector<MarkedStroke> list;
    for (const StrokePoints& points : strokes) list.push_back(unmarked(points));
    std::vector<size_t> origin(strokes.size());
    for (size_t i = 0; i < origin.size(); ++i) origin[i] = i;
    std::vector<StrokePoints> plain = strokes;
    std::vector<DrawStep> steps;
    while (!list.empty()) {
        DrawStep step;
        step.after = list;
        step.drawn = list.back();
        step.fileIndex = origin.back();
        const int64_t partner = splitPartnerOfLast(plain);
        list.pop_back();
        plain.pop_back();
        origin.pop_back();
        if (partner >= 0) {
            step.endsOnStroke = true;
            MarkedStroke& first = list[static_cast<size_t>(partner)];
            const MarkedStroke& second = list.back();
            const Point2d node = first.points.back();
            step.metFrom = first.points[first.points.size() - 2];
            step.metTo = second.points[1];
            first.optional.back() = capture::segmentDistance(node, step.metFrom, step.metTo) <= capture::kRounding;
            first.points.insert(first.points.end(), second.points.begin() + 1, second.points.end());
            first.optional.insert(first.optional.end(), second.optional.begin() + 1, second.optional.end());
            plain[static_cast<size_t>(partner)] = first.points;
            list.pop_back();
            plain.pop_back();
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

// The same points, where those that may be missing may be missing.
bool sameStroke(const std::vector<Point2d>& got, const MarkedStroke& want) {
    size_t i = 0;
    for (size_t j = 0; j < want.points.size(); ++j) {
        if (i < got.size() && samePoint(got[i], want.points[j])) {
            ++i;
        } else if (!want.optional[j]) {
            return false;
        }
    }
    return i == got.size();
}

bool strokesMatch(const CutEngine& engine, const std::vector<MarkedStroke>& expected, bool exact) {
    if (!engine.currentStroke.points.empty() || engine.strokes.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::vector<Point2d>& got = engine.strokes[i].points;
        const StrokePoints& want = expected[i].points;
        if (exact ? !sameStroke(got, expected[i])
                  : !nearPoint(got.front(), want.front()) || !nearPoint(got.back(), want.back())) {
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
    MouseBeyondMeeting(const DrawStep& step, const StrokePoints& drawn, Point2d lastSample)
        : step(step), drawn(drawn), from(lastSample) {
        const StrokePoints& s = drawn;
        const size_t n = s.size();
        crosses = n >= 4 && segmentOnNetLine(s[n - 2], s[n - 2]) && segmentOnNetLine(s[n - 3], s[n - 3]);
        aims = {s[n - 2]};
        if (!samePoint(from, s[n - 2])) aims.push_back(from);
    }

    // The candidate positions: those that give the stored points back, and a few along the
    // line for strokes written by hand.
    StrokePoints candidates(int nudges, bool exactOnly) const {
        const Point2d h = drawn.back();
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

    // Positions found to the last bit, for a meeting close to where the move crossed an edge
    // near a vertex: there the mouse had little room, and the meeting point moves by many
    // rounding steps for one step of the mouse. For positions beyond h, one coordinate is
    // moved by a few whole steps and the other is bisected, over its representable values, to
    // where the line from the move's start passes over h; the values around it are tried.
    StrokePoints fineCandidates() const {
        const Point2d a = crosses ? drawn[drawn.size() - 2] : from;
        long double hx, hy;
        onMetLine(hx, hy);
        const long double ax = hx - a.x;
        const long double ay = hy - a.y;
        const auto side = [&](Point2d q) {
            const long double c = (q.x - static_cast<long double>(a.x)) * ay - (q.y - static_cast<long double>(a.y)) * ax;
            return c > 0.0L ? 1 : (c < 0.0L ? -1 : 0);
        };
        std::vector<long double> reach;
        long double meeting = 0.0L;
        if (linesMeet(meeting)) reach.push_back(meeting);
        for (int e = kFineNear; e <= kFineFar; ++e) reach.push_back(std::pow(2.0L, 0.5L * e));
        StrokePoints found;
        for (const long double k : reach) {
            if (found.size() >= kEnough) break;
            const Point2d base{static_cast<double>(hx + k * ax), static_cast<double>(hy + k * ay)};
            if (!inNet(base) || base.x <= 0.0 || base.y <= 0.0) continue;
            for (int fine = 0; fine < 2; ++fine) {
                for (int turn = -kTurns; turn <= kTurns && found.size() < kEnough; ++turn) {
                    const auto at = [&](int64_t i) {
                        return fine == 0 ? Point2d{stepsAway(base.x, i), stepsAway(base.y, turn)}
                                         : Point2d{stepsAway(base.x, turn), stepsAway(base.y, i)};
                    };
                    int64_t lo = -kFineReach;
                    int64_t hi = kFineReach;
                    const int sideLo = side(at(lo));
                    if (sideLo == 0 || sideLo == side(at(hi))) continue;
                    while (hi - lo > 1) {
                        const int64_t mid = lo + (hi - lo) / 2;
                        (side(at(mid)) == sideLo ? lo : hi) = mid;
                    }
                    for (int64_t i = lo - kFineWindow; i <= lo + kFineWindow; ++i) {
                        const Point2d q = at(i);
                        if (inNet(q) && givesBack(q)) found.push_back(q);
                    }
                }
            }
        }
        return found;
    }

private:
    // A point of an edge as the capture computed it: the coordinate with the finer rounding
    // steps is taken as it is, the other from the edge's line.
    static void onEdgeLine(Point2d p, long double& x, long double& y) {
        x = p.x;
        y = p.y;
        const double c = std::round(p.x + p.y);
        if (std::fabs(p.x + p.y - c) > 1e-9 || p.x == std::round(p.x) || p.y == std::round(p.y)) return;
        if (std::fabs(p.x) < std::fabs(p.y)) {
            y = c - x;
        } else {
            x = c - y;
        }
    }

    // h as the capture computed it on the met segment, before its coarser coordinate was
    // rounded: that coordinate is taken from the segment's line.
    void onMetLine(long double& x, long double& y) const {
        const Point2d h = drawn.back();
        x = h.x;
        y = h.y;
        const long double dx = static_cast<long double>(step.metTo.x) - step.metFrom.x;
        const long double dy = static_cast<long double>(step.metTo.y) - step.metFrom.y;
        if (std::fabs(h.x) < std::fabs(h.y) && dx != 0.0L) {
            y = step.metFrom.y + (x - step.metFrom.x) * dy / dx;
        } else if (std::fabs(h.x) >= std::fabs(h.y) && dy != 0.0L) {
            x = step.metFrom.x + (y - step.metFrom.y) * dx / dy;
        }
    }

    // After an edge crossing the mouse lay on two lines at once: the line from the last sample
    // through the crossing (carried over the edge), and the line from the crossing's copy
    // through h. Where they meet, as a multiple k of h minus the copy beyond h.
    bool linesMeet(long double& k) const {
        if (!crosses) return false;
        const size_t n = drawn.size();
        long double px, py, qx, qy;
        onEdgeLine(drawn[n - 3], px, py);
        onEdgeLine(drawn[n - 2], qx, qy);
        const Point2d q = drawn[n - 2];
        long double hx, hy;
        onMetLine(hx, hy);
        const long double ex = hx - q.x;
        const long double ey = hy - q.y;
        long double dx = px - from.x;
        long double dy = py - from.y;
        // A glued edge turns the line half round.
        if (dx * ex + dy * ey < 0.0L) {
            dx = -dx;
            dy = -dy;
        }
        const long double turn = ex * dy - ey * dx;
        if (turn == 0.0L) return false;
        k = ((qx - q.x) * dy - (qy - q.y) * dx) / turn - 1.0L;
        return std::isfinite(static_cast<double>(k)) && k > 0.0L;
    }

    static const int kFineNear = -40;
    static const int kFineFar = 6;
    static const int kTurns = 12;
    static const int64_t kFineReach = int64_t{1} << 44;
    static const int64_t kFineWindow = 48;
    static const int kReachSteps = 200;
    static const size_t kEnough = 40;

    bool givesBack(Point2d p) const {
        const StrokePoints& s = drawn;
        const size_t n = s.size();
        Point2d a = from;
        if (crosses) {
            const BoundaryCrossing edge = crossBoundary(from, p);
            if (!edge.found || !samePoint(edge.fromSide, s[n - 3]) || !samePoint(edge.toSide, s[n - 2])) return false;
            a = edge.toSide;
        }
        for (const auto& [s0, s1] : {std::pair{step.metFrom, step.metTo}, std::pair{step.metTo, step.metFrom}}) {
            const SegmentCrossing hit = segmentCrossing(a, p, s0, s1);
            if (hit.found) return samePoint(hit.point, s.back());
        }
        return false;
    }

    const DrawStep& step;
    const StrokePoints& drawn;
    Point2d from;
    // The mouse moved away from the last stored point before h, or from the last sample.
    StrokePoints aims;
    bool crosses = false;
};

// The nearest drawing found so far of a step that no attempt gave back exactly.
struct NearDrawing {
    bool found = false;
    CutEngine engine;
};

// Draws one step into `engine` with the stroke drawn as `drawn`; false with `problem` when
// the capture does not give the strokes back exactly.
bool drawStepAs(CutEngine& engine, const DrawStep& step, const StrokePoints& drawn, NearDrawing& near,
                std::string& problem) {
    const std::string name = "stroke " + std::to_string(step.fileIndex + 1);
    const StrokePoints samples = mouseSamples(drawn);
    CutEngine start = engine;
    // The last sample of a stroke ending on another stroke is the meeting point, which the
    // capture computes itself; a stroke ending at a vertex may have reached it by the release.
    const size_t fed = samples.size() - 1;
    for (size_t i = 0; i < fed; ++i) {
        const int32_t result = start.addStrokePoint(samples[i]);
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
    const auto attempt = [&](const Point2d* last) {
        CutEngine e = start;
        if (!(last && e.addStrokePoint(*last) == 2) && !e.currentStroke.points.empty()) e.finishStroke();
        if (strokesMatch(e, step.after, true)) {
            engine = std::move(e);
            return true;
        }
        if (!near.found && strokesMatch(e, step.after, false)) {
            near.engine = std::move(e);
            near.found = true;
        }
        return false;
    };
    if (step.endsOnStroke && step.hasSample) {
        if (attempt(&step.sample)) return true;
    } else if (step.endsOnStroke) {
        if (attempt(&drawn.back()) || attempt(nullptr)) return true;
        // Rarely no position near the line gives the point back; a wider search, only then.
        const MouseBeyondMeeting mouse(step, drawn, samples[fed - 1]);
        for (const Point2d& p : mouse.candidates(kNudges, false)) {
            if (attempt(&p)) return true;
        }
        for (const Point2d& p : mouse.candidates(kWideNudges, true)) {
            if (attempt(&p)) return true;
        }
        for (const Point2d& p : mouse.fineCandidates()) {
            if (attempt(&p)) return true;
        }
    } else if (attempt(&samples.back()) || attempt(nullptr)) {
        return true;
    }
    problem = "the stroke capture refuses " + name + " (drawn again it does not end " +
              (step.endsOnStroke ? "where it meets the stroke it joins)" : "at a vertex the cut allows)");
    return false;
}

// Draws one step into `engine`, trying the stroke without and with each of its branch nodes
// that may not have been its own points; false with `problem` when none gives it back.
// A cut has at most two branch nodes, so at most two points that may be missing.
const size_t kMaxOptional = 2;

size_t optionalCount(const MarkedStroke& stroke) {
    return std::min<size_t>(std::count(stroke.optional.begin(), stroke.optional.end(), true), kMaxOptional);
}

// The stroke with the points that may be missing kept where bit i of `keep` is set.
StrokePoints chosenPoints(const MarkedStroke& stroke, size_t keep) {
    StrokePoints points;
    for (size_t i = 0, o = 0; i < stroke.points.size(); ++i) {
        if (stroke.optional[i] && !((keep >> o++) & 1)) continue;
        points.push_back(stroke.points[i]);
    }
    return points;
}

bool drawStep(CutEngine& engine, const DrawStep& step, std::string& problem) {
    NearDrawing near;
    std::string firstProblem;
    for (size_t keep = 0; keep < (size_t{1} << optionalCount(step.drawn)); ++keep) {
        if (drawStepAs(engine, step, chosenPoints(step.drawn, keep), near, problem)) return true;
        if (keep == 0) firstProblem = problem;
    }
    if (near.found) {
        engine = std::move(near.engine);
        return true;
    }
    problem = firstProblem;
    return false;
}

std::string pointsText(const StrokePoints& points) {
    json list = json::array();
    for (const Point2d& p : points) list.push_back({p.x, p.y});
    return list.dump();
}

std::string contentText(const CutContent& content) {
    std::string text = "{" + quoted(kFormatField) + ": " + quoted(kFormatName) + ", " + quoted(kVersionField) +
                       ": " + std::to_string(content.hasMeetings ? kMeetingsVersion : kFirstVersion) + ", " +
                       quoted(kStrokesField) + ": [";
    for (size_t s = 0; s < content.strokes.size(); ++s)
        text += (s == 0 ? "\n  " : ",\n  ") + pointsText(content.strokes[s]);
    text += content.strokes.empty() ? "]" : "\n]";
    if (content.hasMeetings) text += ",\n" + quoted(kMeetingsField) + ": " + pointsText(content.meetings);
    const double* s = content.shape;
    if (!(s[0] == s[1] && s[1] == s[2])) text += ",\n" + quoted(kShapeField) + ": " + json({s[0], s[1], s[2]}).dump();
    return text + "}\n";
}

// The meeting samples given to the steps that end on another stroke, in drawing order.
bool giveSamples(std::vector<DrawStep>& steps, const StrokePoints& meetings, std::string& problem) {
    size_t meeting = 0;
    for (DrawStep& step : steps) {
        if (!step.endsOnStroke) continue;
        if (meeting < meetings.size()) {
            step.hasSample = true;
            step.sample = meetings[meeting];
        }
        ++meeting;
    }
    if (meeting == meetings.size()) return true;
    problem = "it has " + std::to_string(meetings.size()) + " meetings for " + std::to_string(meeting) +
              " strokes that end on another stroke";
    return false;
}

bool replaySteps(const std::vector<DrawStep>& steps, CutEngine& engine, std::string& problem) {
    // Whether a branch node was a point of its stroke may show only when a later stroke is
    // drawn: every choice is tried until one gives every stroke back exactly.
    size_t optional = 0;
    for (const DrawStep& step : steps) optional += optionalCount(step.drawn);
    optional = std::min(optional, 2 * kMaxOptional);
    for (size_t choice = 0; choice < (size_t{1} << optional); ++choice) {
        CutEngine drawn;
        size_t bit = 0;
        bool exact = true;
        for (const DrawStep& step : steps) {
            const size_t count = optionalCount(step.drawn);
            const size_t keep = bit < optional ? (choice >> bit) & ((size_t{1} << count) - 1) : 0;
            bit += count;
            NearDrawing near;
            if (!drawStepAs(drawn, step, chosenPoints(step.drawn, keep), near, problem)) {
                exact = false;
                break;
            }
        }
        if (exact) {
            engine = std::move(drawn);
            return true;
        }
    }
    // A file written by hand: each stroke is drawn as near as the capture draws it.
    CutEngine drawn;
    for (const DrawStep& step : steps) {
        if (!drawStep(drawn, step, problem)) return false;
    }
    engine = std::move(drawn);
    return true;
}

// The link form: the file's content as bytes, written in base64url (RFC 4648, section 5)
// without padding. Bytes: the number of strokes, then for each its number of points and
// the points, then the number of meetings and the meetings, then, for a solid other than the
// regular one, its three proportions; numbers of things as LEB128 varints, coordinates and
// proportions as IEEE doubles, least significant byte first.
const char* const kLinkAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

void putCount(std::string& bytes, size_t n) {
    do {
        const unsigned char low = static_cast<unsigned char>(n & 0x7f);
        n >>= 7;
        bytes.push_back(static_cast<char>(n ? low | 0x80 : low));
    } while (n);
}

void putNumber(std::string& bytes, double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<char>((bits >> (8 * k)) & 0xff));
}

void putPoints(std::string& bytes, const StrokePoints& points) {
    putCount(bytes, points.size());
    for (const Point2d& p : points) {
        putNumber(bytes, p.x);
        putNumber(bytes, p.y);
    }
}

std::string base64Url(const std::string& bytes) {
    std::string text;
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(kLinkAlphabet[(buffer >> bits) & 0x3f]);
        }
    }
    if (bits > 0) text.push_back(kLinkAlphabet[(buffer << (6 - bits)) & 0x3f]);
    return text;
}

bool fromBase64Url(const std::string& text, std::string& bytes) {
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const char* at = std::strchr(kLinkAlphabet, c);
        if (c == '\0' || at == nullptr) return false;
        buffer = (buffer << 6) | static_cast<uint32_t>(at - kLinkAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return true;
}

// Reads the bytes of a link in order; any read past the end or count beyond the limits
// leaves it failed.
struct LinkReader {
    const std::string& bytes;
    size_t at = 0;
    bool failed = false;

    size_t count(size_t limit) {
        size_t n = 0;
        for (int shift = 0; !failed; shift += 7) {
            if (at >= bytes.size() || shift > 28) {
                failed = true;
                break;
            }
            const unsigned char c = static_cast<unsigned char>(bytes[at++]);
            n |= static_cast<size_t>(c & 0x7f) << shift;
            if (!(c & 0x80)) break;
        }
        if (n > limit) failed = true;
        return failed ? 0 : n;
    }

    double number() {
        if (at + 8 > bytes.size()) {
            failed = true;
            return 0.0;
        }
        uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[at++])) << (8 * k);
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    StrokePoints points(size_t limit) {
        StrokePoints list(count(limit));
        for (Point2d& p : list) p = {number(), number()};
        return list;
    }
};

// The three proportions at the end of a link, held to the same rules as a file's "shape".
bool readLinkShape(LinkReader& reader, double shape[3]) {
    std::string text;
    for (int k = 0; k < 3; ++k) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", reader.number());
        text += (k ? ":" : "") + std::string(number);
    }
    std::string why;
    return !reader.failed && parseShape(text, shape, why);
}
}  // namespace

CutContent cutContent(const CutEngine& engine) {
    CutContent content;
    for (const CutStroke& stroke : engine.strokes) content.strokes.push_back(stroke.points);
    content.hasMeetings = engine.branchCount > 0;
    for (int32_t i = 0; i < engine.branchCount && i < 2; ++i) content.meetings.push_back(engine.branchSamples[i]);
    return content;
}

std::string cutFileText(const CutEngine& engine) { return contentText(cutContent(engine)); }

std::string cutLinkText(const CutEngine& engine, const double shape[3]) {
    const CutContent content = cutContent(engine);
    std::string bytes;
    putCount(bytes, content.strokes.size());
    for (const StrokePoints& stroke : content.strokes) putPoints(bytes, stroke);
    putPoints(bytes, content.meetings);
    if (!(shape[0] == shape[1] && shape[1] == shape[2]))
        for (int k = 0; k < 3; ++k) putNumber(bytes, shape[k]);
    return base64Url(bytes);
}

std::string cutLinkText(const CutEngine& engine) {
    const double regular[3] = {1.0, 1.0, 1.0};
    return cutLinkText(engine, regular);
}

bool cutTextOfLink(const std::string& link, std::string& text, std::string& problem) {
    std::string bytes;
    if (link.size() > kCutFileMaxBytes || !fromBase64Url(link, bytes)) {
        problem = "the link is not one this program made (it has characters a link of a cut does not have)";
        return false;
    }
    LinkReader reader{bytes};
    CutContent content;
    content.strokes.resize(reader.count(kCutFileMaxStrokes));
    size_t total = 0;
    for (StrokePoints& stroke : content.strokes) {
        stroke = reader.points(kCutFileMaxPoints);
        total += stroke.size();
    }
    content.meetings = reader.points(kMaxMeetings);
    content.hasMeetings = !content.meetings.empty();
    content.hasShape = !reader.failed && reader.at < bytes.size();
    if (content.hasShape && !readLinkShape(reader, content.shape)) {
        problem = "the link's shape is not three positive numbers within 1:8 of each other";
        return false;
    }
    if (reader.failed || reader.at != bytes.size() || total > kCutFileMaxPoints) {
        problem = "the link is cut short or garbled";
        return false;
    }
    text = contentText(content);
    return true;
}

bool parseCutText(const std::string& text, std::vector<StrokePoints>& strokes, std::string& problem) {
    CutContent content;
    const bool read = parseCutContent(text, content, problem);
    strokes = std::move(content.strokes);
    return read;
}

bool parseCutContent(const std::string& text, CutContent& content, std::string& problem) {
    content = CutContent();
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
    if (readDocument(doc, content, problem)) return true;
    content = CutContent();
    return false;
}


bool replayCut(const std::vector<StrokePoints>& strokes, CutEngine& engine, std::string& problem) {
    return replaySteps(drawingHistory(strokes), engine, problem);
}

bool replayCutContent(const CutContent& content, CutEngine& engine, std::string& problem) {
    std::vector<DrawStep> steps = drawingHistory(content.strokes);
    if (content.hasMeetings && !giveSamples(steps, content.meetings, problem)) return false;
    return replaySteps(steps, engine, problem);
}

bool loadCutText(const std::string& text, CutEngine& engine, std::string& problem, double* shape) {
    CutContent content;
    if (!parseCutContent(text, content, problem) || !replayCutContent(content, engine, problem)) return false;
    if (shape && content.hasShape) std::copy(content.shape, content.shape + 3, shape);
    return true;
}

std::string cutFileText(const CutEngine& engine, const double shape[3]) {
    CutContent content = cutContent(engine);
    std::copy(shape, shape + 3, content.shape);
    return contentText(content);
}

bool loadCutFile(const std::string& path, CutEngine& engine, std::string& message, double* shape) {
    std::string text;
    std::string problem;
    if (readWholeFile(path, kCutFileMaxBytes, text, problem) && text.empty()) problem = "it is empty";
    if (problem.empty() && loadCutText(text, engine, problem, shape)) return true;
    message = "cut file '" + path + "': " + problem;
    return false;
}
