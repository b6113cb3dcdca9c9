/*
 * Decides which side of the line a->b point c lies on. orientationSign evaluates the determinant
 * in doubles and returns its sign when it clears a rounding bound. Otherwise exactSign rebuilds
 * the same determinant from error-free differences and products, as a sum of non-overlapping
 * doubles whose largest component carries the exact sign.
 */
#include "triangulate/exact_orient.h"

#include <cmath>

namespace {

// Error-free transformations: the exact result is hi + lo.
void twoSum(double a, double b, double& hi, double& lo) {
    // E.g. a = 1e16, b = 1: hi rounds to 1e16, bv = 0, av = 1e16, so lo = 1 recovers the lost
    // unit.
    hi = a + b;
    const double bv = hi - a;
    const double av = hi - bv;
    lo = (a - av) + (b - bv);
}

void twoDiff(double a, double b, double& hi, double& lo) { twoSum(a, -b, hi, lo); }

void twoProduct(double a, double b, double& hi, double& lo) {
    hi = a * b;
    // The fused multiply-add rounds only once, so this is the product's exact rounding error.
    lo = std::fma(a, b, -hi);
}

// Adds b to a non-overlapping expansion (ascending magnitude), dropping zero components.
int growExpansion(int length, double* e, double b) {
    double q = b;
    int kept = 0;
    for (int i = 0; i < length; ++i) {
        double hi, lo;
        twoSum(q, e[i], hi, lo);
        q = hi;
        if (lo != 0.0) e[kept++] = lo;
    }
    // Keeping one component when all cancelled leaves length at least 1, which exactSign's final
    // read of sum[length - 1] needs.
    if (q != 0.0 || kept == 0) e[kept++] = q;
    return kept;
}

int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int exactSign(Point2d a, Point2d b, Point2d c) {
    double d[4][2];  // b.x - a.x, c.y - a.y, b.y - a.y, c.x - a.x
    twoDiff(b.x, a.x, d[0][0], d[0][1]);
    twoDiff(c.y, a.y, d[1][0], d[1][1]);
    twoDiff(b.y, a.y, d[2][0], d[2][1]);
    twoDiff(c.x, a.x, d[3][0], d[3][1]);
    double sum[40];
    int length = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            double hi, lo;
            twoProduct(d[0][i], d[1][j], hi, lo);
            length = growExpansion(length, sum, lo);
            length = growExpansion(length, sum, hi);
            twoProduct(d[2][i], d[3][j], hi, lo);
            length = growExpansion(length, sum, -lo);
            length = growExpansion(length, sum, -hi);
        }
    }
    return signOf(sum[length - 1]);
}

}  // namespace

int orientationSign(Point2d a, Point2d b, Point2d c) {
    const double left = (b.x - a.x) * (c.y - a.y);
    const double right = (b.y - a.y) * (c.x - a.x);
    const double det = left - right;
    const double bound = 3.3306690738754716e-16 * (std::fabs(left) + std::fabs(right));
    if (det > bound || -det > bound) return signOf(det);
    return exactSign(a, b, c);
}
