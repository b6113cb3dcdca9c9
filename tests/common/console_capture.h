#pragma once
// Collects what is written to standard output while it is alive, by swapping std::cout's buffer;
// or sends it to a buffer of the caller's (one that counts flushes, or discards).
#include <iostream>
#include <sstream>
#include <string>

class ConsoleCapture {
public:
    ConsoleCapture() : ConsoleCapture(nullptr) {}
    explicit ConsoleCapture(std::streambuf* into) : saved_(std::cout.rdbuf(into ? into : text_.rdbuf())) {}
    ~ConsoleCapture() { std::cout.rdbuf(saved_); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    // What was collected; empty when the output went to the caller's buffer.
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* saved_;
};
