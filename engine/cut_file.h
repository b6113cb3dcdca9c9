#pragma once
// Cut files: the finished strokes of a cut as JSON (docs/cut-files.md),
//   {"format": "quorlin-cut", "version": 1, "strokes": [[[x, y], ...], ...]}
// in net coordinates, each stroke's points as the engine stores them; version 2 adds
//   "meetings": [[x, y], ...]
// the drag sample that made each branch node. Loading draws the strokes again through the
// stroke capture, so a file can only give a cut a mouse could draw. A link carries the same
// content in a compact form.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/cut_engine.h"

using StrokePoints = std::vector<Point2d>;

// Bounds that keep a hostile file from costing much time or memory; a cut drawn by hand has
// at most five strokes of a few hundred points.
constexpr size_t kCutFileMaxBytes = 1 << 20;
constexpr size_t kCutFileMaxStrokes = 16;
constexpr size_t kCutFileMaxPoints = 20000;

// What a cut file holds: the strokes and, from version 2 on, the meeting samples.
struct CutContent {
    std::vector<StrokePoints> strokes;
    bool hasMeetings = false;
    StrokePoints meetings;
    // The solid's box proportions, "shape": [A, B, C] in any version; a file without it is
    // of the regular solid, and the regular solid's file is written without it.
    double shape[3] = {1.0, 1.0, 1.0};
    bool hasShape = false;
};

// The engine's finished strokes and, for a cut with branch nodes, their meeting samples.
CutContent cutContent(const CutEngine& engine);

// The file's text for the engine's finished strokes; the stroke being drawn is left out.
// Version 2 for a cut with branch nodes, else version 1.
std::string cutFileText(const CutEngine& engine);

// The same content as the part of a link after "#cut=": base64url characters only; with
// `shape`, the solid's proportions too (left out for the regular solid).
std::string cutLinkText(const CutEngine& engine);
std::string cutLinkText(const CutEngine& engine, const double shape[3]);

// The cut file's text for what a link carries. False, with `problem`, for a link that is
// garbled, cut short or beyond a file's bounds.
bool cutTextOfLink(const std::string& link, std::string& text, std::string& problem);

// Reads a cut file's text. False, with `problem`, as parseCutText.
bool parseCutContent(const std::string& text, CutContent& content, std::string& problem);

// replayCut with the meeting samples of a version 2 file: each stroke that ends on another is
// drawn with its sample, with no search.
bool replayCutContent(const CutContent& content, CutEngine& engine, std::string& problem);

// Reads the strokes of a cut file's text (the meetings are left out). False, with `problem` saying what is wrong, for
// text that is not JSON, of another format or version, or with numbers outside the net.
bool parseCutText(const std::string& text, std::vector<StrokePoints>& strokes, std::string& problem);

// Draws the strokes into a fresh engine through the stroke capture and, when every stroke comes
// out as written, replaces `engine` with it. False, with `problem`, leaves `engine` untouched.
bool replayCut(const std::vector<StrokePoints>& strokes, CutEngine& engine, std::string& problem);

// parseCutText and replayCut on the text.
// With `shape`, the file's shape is written there when it names one.
bool loadCutText(const std::string& text, CutEngine& engine, std::string& problem, double* shape = nullptr);

// cutFileText with the solid's proportions (left out for the regular solid).
std::string cutFileText(const CutEngine& engine, const double shape[3]);

// Reads the file at `path` and loads it. False, with `message` naming the file and what is
// wrong, leaves `engine` untouched.
bool loadCutFile(const std::string& path, CutEngine& engine, std::string& message, double* shape = nullptr);
