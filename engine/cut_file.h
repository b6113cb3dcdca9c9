#pragma once
// Cut files: the finished strokes of a cut as JSON (docs/cut-files.md),
//   {"format": "quorlin-cut", "version": 1, "strokes": [[[x, y], ...], ...]}
// in net coordinates, each stroke's points as the engine stores them. Loading draws the
// strokes again through the stroke capture, so a file can only give a cut a mouse could draw.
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

// The file's text for the engine's finished strokes; the stroke being drawn is left out.
std::string cutFileText(const CutEngine& engine);

// Reads the strokes of a cut file's text. False, with `problem` saying what is wrong, for
// text that is not JSON, of another format or version, or with numbers outside the net.
bool parseCutText(const std::string& text, std::vector<StrokePoints>& strokes, std::string& problem);

// Draws the strokes into a fresh engine through the stroke capture and, when every stroke comes
// out as written, replaces `engine` with it. False, with `problem`, leaves `engine` untouched.
bool replayCut(const std::vector<StrokePoints>& strokes, CutEngine& engine, std::string& problem);

// parseCutText and replayCut on the text.
bool loadCutText(const std::string& text, CutEngine& engine, std::string& problem);

// Reads the file at `path` and loads it. False, with `message` naming the file and what is
// wrong, leaves `engine` untouched.
bool loadCutFile(const std::string& path, CutEngine& engine, std::string& message);
