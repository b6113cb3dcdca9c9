#pragma once
// cairo's stream writers (PDF, SVG, PNG) hand their bytes to a callback: this one writes them to
// an open file. Only code that draws with cairo includes it.
#include <cairo.h>

#include <cstdio>

inline cairo_status_t writeCairoBytes(void* file, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                : CAIRO_STATUS_WRITE_ERROR;
}
