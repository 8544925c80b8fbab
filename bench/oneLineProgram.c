/* A reference next to the probe's floor: a static C program that writes the
   probe's one line and does nothing else. Through the shell its distance to
   the empty program is what the redirected write costs any program. */
#include <unistd.h>

int main(void) {
    static const char line[] = "          1.044\t -0.270\n";
    return write(1, line, sizeof line - 1) == (ssize_t)(sizeof line - 1) ? 0 : 2;
}
