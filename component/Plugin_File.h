// Whether a file can be a plug-in of this program, looked at before dlopen: the host checks
// every library a script loads, a board every child library it loads for itself.
#pragma once
#include <string>

// Why the file at Path cannot be a plug-in of this program, or empty when it can: it must be
// a regular ELF shared object for this machine whose header tables and loadable segments lie
// inside the file (dlopen would otherwise read past its end and die of SIGBUS).
std::string Plugin_File_Problem(const std::string& Path);
