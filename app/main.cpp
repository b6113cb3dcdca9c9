#include "app/export_command.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    // Printed sheets need no display: answered before GLUT starts.
    const int exported = runExportCommand(argc, argv);
    if (exported >= 0) return exported;
    return startQuorlin(&argc, argv);
}
