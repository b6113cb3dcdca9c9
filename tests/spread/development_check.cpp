/*
 * Helpers that drive a CutEngine through its stroke calls: drawCut draws whole strokes and records
 * each call's result, replayCalls replays recorded input calls with the console captured, and
 * callsAsFixture prints those calls back as a paste-ready list.
 */
#include "tests/spread/development_check.h"

#include <sstream>

DrawResult drawCut(CutEngine& engine, const std::vector<DrawnStroke>& strokes) {
    DrawResult result;
    for (const DrawnStroke& stroke : strokes) {
        for (Point2d p : stroke) result.pointResults.push_back(engine.addStrokePoint(p));
        result.finishResults.push_back(engine.finishStroke());
        // Clearing after each release keeps a refused stroke's points from carrying into the next
        // stroke.
        engine.currentStroke.clearStroke();
    }
    return result;
}

std::string replayCalls(CutEngine& engine, const std::vector<EngineCall>& calls) {
    ConsoleCapture capture;
    for (const EngineCall& c : calls) {
        if (c.kind == 'a') {
            engine.addStrokePoint(c.p);
        } else if (c.kind == 'c') {
            engine.currentStroke.clearStroke();
        } else if (c.kind == 'f' && !isDeveloped(engine)) {
            engine.finishStroke();
            buildDevelopment(engine);
        }
    }
    return capture.text();
}

std::string callsAsFixture(const std::vector<EngineCall>& calls) {
    std::ostringstream text;
    // Seventeen significant digits let each double read back to the exact same value.
    text.precision(17);
    for (const EngineCall& c : calls) {
        text << "{'" << c.kind << "'";
        if (c.kind == 'a') text << ", {" << c.p.x << ", " << c.p.y << "}";
        text << "},\n";
    }
    return text.str();
}

