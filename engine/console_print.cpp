#include "engine/console_print.h"

#include <charconv>
#include <iostream>
#include <locale>
#include <string>

namespace {

// Whether the stream still has the settings it starts with: then six significant digits in
// the shorter of fixed and exponent notation, which is what to_chars writes below.
bool hasDefaultFormatting(const std::ostream& out) {
    return out.flags() == (std::ios_base::skipws | std::ios_base::dec) && out.precision() == 6 &&
           out.width() == 0 && out.getloc() == std::locale::classic();
}

// Appends the same characters as `out << v` on a stream with default settings, several times
// faster, which long outlines feel at release. False when it cannot.
bool appendNumber(std::string& text, double v) {
#if defined(__cpp_lib_to_chars)
    char digits[32];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 6);
    if (written.ec != std::errc()) return false;
    text.append(digits, written.ptr);
    return true;
#else
    (void)text;
    (void)v;
    return false;
#endif
}

// "x,y" for each point, "(x,y)" separated by "," when `bracketed`.
void writePoints(std::ostream& out, const Point2d* points, size_t count, bool bracketed) {
    std::string text;
    bool fast = hasDefaultFormatting(out);
    for (size_t i = 0; i < count && fast; ++i) {
        if (i > 0) text += ',';
        if (bracketed) text += '(';
        fast = appendNumber(text, points[i].x);
        text += ',';
        fast = fast && appendNumber(text, points[i].y);
        if (bracketed) text += ')';
    }
    if (fast) {
        out.write(text.data(), std::streamsize(text.size()));
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) out << ",";
        if (bracketed) out << "(";
        out << points[i].x << "," << points[i].y;
        if (bracketed) out << ")";
    }
}

template <typename T>
std::ostream& printList(const std::vector<T>& list) {
    std::ostream& out = consoleOut();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out << ",";
        out << "(" << list[i] << ")";
    }
    return out;
}

}  // namespace

std::ostream& consoleOut() { return std::cout; }

std::ostream& endLine() { return consoleOut() << '\n' << std::flush; }

std::ostream& printPoint(Point2d p) {
    writePoints(consoleOut(), &p, 1, false);
    return consoleOut();
}

std::ostream& printPolyline(const std::vector<Point2d>& points) {
    writePoints(consoleOut(), points.data(), points.size(), true);
    return consoleOut();
}

std::ostream& printPolyline(const CutStroke& stroke) { return printPolyline(stroke.points); }

std::ostream& printIndexList(const std::vector<int32_t>& list) { return printList(list); }

std::ostream& printIndexList(const std::vector<uint32_t>& list) { return printList(list); }

std::ostream& printIntPair(int32_t a, int32_t b) { return consoleOut() << a << "," << b; }

std::ostream& printIntBox(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    std::ostream& out = consoleOut();
    out << "(";
    printIntPair(ax, ay);
    out << "),(";
    printIntPair(bx, by);
    return out << ")";
}
