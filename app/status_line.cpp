/*
 * Keeps the status line's text and the tick it was shown at in AppState, and works out from those
 * and the engine what each frame says and which markers it draws. captureWords turns a capture
 * outcome into words, and sayCaptureOutcome shows them; when a stroke starts or ends, it first
 * clears a refusal still on screen, found by matching the shown text against every outcome's
 * words. updateMarkers calls statusTextAt, so a message shown earlier in the same frame already
 * counts for that frame's markers.
 */
#include "app/status_line.h"

void showStatus(AppState& state, const std::string& text, unsigned nowMs) {
    state.status.text = text;
    state.status.shownAt = nowMs;
}

bool strokeWaiting(const AppState& state, const CutEngine& engine) {
    return !state.drawing && !engine.currentStroke.points.empty();
}

std::string statusTextAt(const AppState& state, const CutEngine& engine, unsigned nowMs) {
    // Unsigned difference: right across a wrap of the tick counter.
    if (!state.status.text.empty() && nowMs - state.status.shownAt < kStatusShowMs)
        return state.status.text;
    if (strokeWaiting(state, engine))
        return engine.currentStroke.points.size() == 1 ? say::kWaitingAtStart : say::kWaitingEnd;
    return "";
}

void updateMarkers(AppState& state, const CutEngine& engine, unsigned nowMs) {
    state.markPendingEnd = strokeWaiting(state, engine) ? 1 : 0;
    bool saying = state.markPendingEnd || !statusTextAt(state, engine, nowMs).empty();
    // Branch points show only when there are some, and then either in thick-line mode or while a
    // message or a waiting end is shown.
    state.markBranches = engine.branchCount > 0 && (state.thickLines || saying) ? 1 : 0;
}

const char* captureWords(CaptureResult result) {
    switch (result.outcome) {
        case CaptureOutcome::branched: return say::kBranchMade;
        // A completed stroke whose code is 2 gets the same words as a branch; any other code says
        // nothing.
        case CaptureOutcome::completed: return result.code == 2 ? say::kBranchMade : nullptr;
        case CaptureOutcome::startNotAtCorner: return say::kStartAtCorner;
        case CaptureOutcome::cutIsComplete: return say::kCutComplete;
        case CaptureOutcome::crossesItself: return say::kWouldCrossItself;
        case CaptureOutcome::closesLoop: return say::kWouldCloseLoop;
        case CaptureOutcome::alongEdge: return say::kAlongEdge;
        case CaptureOutcome::cannotMeetThere: return say::kCannotMeetThere;
        case CaptureOutcome::atCorner: return say::kAtCorner;
        case CaptureOutcome::branchLimit: return say::kBranchLimit;
        case CaptureOutcome::lastLegRefused: return say::kLastLegRefused;
        // A stray or edge sample is followed by the next one; a stroke that waits has its
        // own notice.
        case CaptureOutcome::started:
        case CaptureOutcome::accepted:
        case CaptureOutcome::finished:
        case CaptureOutcome::strayPoint:
        case CaptureOutcome::onEdge:
        case CaptureOutcome::noStroke:
        case CaptureOutcome::endNotAtCorner:
        case CaptureOutcome::nothingDrawn: return nullptr;
    }
    // Reached only for a value outside the listed outcomes, such as an integer cast to
    // CaptureOutcome.
    return nullptr;
}

bool isRefusalText(const std::string& text) {
    // Builds each outcome's words with code 0 and counts only those of outcomes that do not end a
    // stroke, so this needs kCaptureOutcomeCount to match the outcomes numbered from 0.
    for (int32_t o = 0; o < kCaptureOutcomeCount; ++o) {
        const CaptureOutcome outcome = static_cast<CaptureOutcome>(o);
        const char* words = captureWords({0, outcome});
        if (!strokeEnded(outcome) && words && text == words) return true;
    }
    return false;
}

void sayCaptureOutcome(AppState& state, CaptureResult result, unsigned nowMs) {
    const bool took = result.outcome == CaptureOutcome::started || strokeEnded(result.outcome);
    // The refusal is cleared before the new words are shown, so the new words are never the ones
    // cleared.
    if (took && isRefusalText(state.status.text)) state.status = {};
    if (const char* words = captureWords(result)) showStatus(state, words, nowMs);
}
