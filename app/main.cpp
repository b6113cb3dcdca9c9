#include "app/export_command.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    // The help and the printed sheets need no display: answered before GLUT starts.
    const int helped = runHelpCommand(argc, argv);
    if (helped >= 0) return helped;
    const int exported = runExportCommand(argc, argv);
    if (exported >= 0) return exported;
    return startQuorlin(&argc, argv);
}
