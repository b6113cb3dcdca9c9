/*
 * Tells the sheet format from the path's ending, in any case.
 */
#include "sheet/sheet.h"

#include <cctype>

SheetFormat sheetFormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    // No dot, or a dot before the last '/', as in "dir.v2/sheet", gives unknown.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return SheetFormat::unknown;
    std::string ending = path.substr(dot + 1);
    // tolower needs an unsigned char value.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == "pdf") return SheetFormat::pdf;
    if (ending == "svg") return SheetFormat::svg;
    if (ending == "png") return SheetFormat::png;
    return SheetFormat::unknown;
}
