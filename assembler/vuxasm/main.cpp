// vuxasm, the command-line assembler (see Vuxasm.h).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "assembler/vuxasm/Vuxasm.h"

// Passes every argument after the program name to Run_Vuxasm and returns its status; any exception
// escaping it is reported on standard error and gives exit status 1.
int main(int argc, char** argv) {
    try {
        std::vector<std::string> Arguments(argv + 1, argv + argc);
        return Run_Vuxasm(Arguments, std::cout, std::cerr);
    } catch (const std::exception& E) {
        std::cerr << "vuxasm: " << E.what() << "\n";
    } catch (...) {
        std::cerr << "vuxasm: internal error\n";
    }
    return 1;
}
