#include "app/startup.h"

int main(int argc, char** argv) {
    startQuorlin(&argc, argv);
    return 0;
}
