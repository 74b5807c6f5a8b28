// The pano front end: checks the command line and the terminal, hands the
// screen to the terminal backend and runs the program.
#include "platform/terminal.h"

int main(int argc, char** argv) { return pano::RUNTERMINAL(argc, argv); }
