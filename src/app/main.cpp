/*
 * Passes the arguments straight on and returns the resulting exit code.
 */
#include "app/Programa.h"

int main(int argc, char **argv)
{
    return kelmo::executaPrograma(argc, argv);
}
