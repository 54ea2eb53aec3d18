#pragma once
// A sum that keeps the rounding error of every addition (Neumaier's
// variant of Kahan's summation), so that adding many terms, or large terms
// that cancel, loses no more than the last digit of the result. Terms that
// are exact products of coordinates are added as a product and its error.

#include <cmath>

namespace vel::coverage {

class CompensatedSum {
public:
    void Add(double term) {
        const double sum = sum_ + term;
        error_ += std::fabs(sum_) >= std::fabs(term) ? (sum_ - sum) + term : (term - sum) + sum_;
        sum_ = sum;
    }
    // a * b - c * d, exactly up to the last bits of the sum.
    void AddCrossProduct(double a, double b, double c, double d) {
        const double ab = a * b, cd = c * d;
        Add(ab);
        Add(-cd);
        error_ += std::fma(a, b, -ab) - std::fma(c, d, -cd);
    }
    void Add(const CompensatedSum& other) {
        Add(other.sum_);
        error_ += other.error_;
    }
    void Subtract(const CompensatedSum& other) {
        Add(-other.sum_);
        error_ -= other.error_;
    }
    double Value() const { return sum_ + error_; }

private:
    double sum_ = 0;
    double error_ = 0;
};

}  // namespace vel::coverage
