#include "engine/console_print.h"

#include <iostream>

namespace {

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

std::ostream& printPoint(Point2d p) { return consoleOut() << p.x << "," << p.y; }

std::ostream& printPolyline(const std::vector<Point2d>& points) {
    std::ostream& out = consoleOut();
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) out << ",";
        out << "(";
        printPoint(points[i]);
        out << ")";
    }
    return out;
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
