/* The baseline of the launch benchmark: a program linked to nothing but the C library. It says
   "ready" and waits for the end of its input. */
#include <stdio.h>
#include <unistd.h>

int main(void) {
    char buf[256];
    fputs("ready\n", stdout);
    fflush(stdout);
    while (read(0, buf, sizeof buf) > 0) {
    }
    return 0;
}
