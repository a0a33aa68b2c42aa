#include <cstdio>

int main() {
    std::puts("trevolo");
    return 0;
}
