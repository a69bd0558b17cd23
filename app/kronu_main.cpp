/*
 * Hands the command line to RunKronu and returns its result as the program's exit status.
 */
#include "kronu.h"

int main(int argc, char **argv)
{
    return RunKronu(argc, argv);
}
