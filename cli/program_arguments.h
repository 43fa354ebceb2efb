// The program's arguments as UTF-8, whatever the system hands over.
#pragma once

#include <iosfwd>

#include "cli/commands.h"

// The arguments after the program's name. On Windows they are read from the
// UTF-16 command line, since main's char arguments come in the ANSI code page
// and lose every character outside it; the console is switched to show UTF-8
// until the program ends. False, with the reason on err, when an argument has
// no UTF-8 form.
bool ProgramArguments(int argc, char** argv, Arguments& args, std::ostream& err);
