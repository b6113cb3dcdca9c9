#pragma once
// Printed sheets written as SVG text by the program itself, without cairo (the page's browser
// build has none): the same layout as the cairo painter's, in millimetres, so that a print at
// 100 % is real size.
#include <cstdio>
#include <string>

#include "spread/development.h"
#include "sheet/sheet.h"

// Writes the sheet of the development's development as an SVG document into `out`. False, with
// `problem`, when there is no development or the file cannot be written.
bool writeSheetSvg(const Development& development, SheetKind kind, const SheetOptions& options, std::FILE* out,
                   std::string& problem);
