// The pano-convert front end: the command line goes to the converter in
// the library, which reaches the same code as the main menu commands.
#include "files/convert.h"

int main(int argc, char** argv) { return pano::CONVERTMAIN(argc, argv); }
