/* The floor for tavik-cli's speed: reads 0x-prefixed hexadecimal lines and prints, with
 * printf on a buffered stdout, the bytes that tavik-cli prints for them under the default
 * options (int64, LERF), as JSON with --json and as boards otherwise.
 * With --generate N it writes N random 0x-prefixed hexadecimal lines instead. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static uint64_t next(uint64_t* s) {
    /* xorshift64*: fast and good enough for test input */
    *s ^= *s >> 12;
    *s ^= *s << 25;
    *s ^= *s >> 27;
    return *s * 0x2545F4914F6CDD1DULL;
}

static void generate(long count) {
    uint64_t s = 0x9E3779B97F4A7C15ULL;
    for (long i = 0; i < count; ++i)
        printf("0x%016llX\n", (unsigned long long)next(&s));
}

static double asDouble(uint64_t w) {
    double d;
    memcpy(&d, &w, sizeof d);
    return d;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--generate") == 0) {
        generate(atol(argv[2]));
        return 0;
    }
    const int json = argc == 2 && strcmp(argv[1], "--json") == 0;
    char line[8192];
    int first = 1;
    while (fgets(line, sizeof line, stdin)) {
        size_t n = strlen(line);
        while (n > 1 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = '\0';
        const uint64_t w = strtoull(line + 2, NULL, 16);
        const unsigned hi = (unsigned)(w >> 32), lo = (unsigned)w;
        const int bits = __builtin_popcountll(w);
        const long long value = (long long)w;
        if (json) {
            printf("{\"input\":\"%s\",\"kind\":\"hex\",\"type\":\"int64\",\"hex\":\"0x%08X%08X\","
                   "\"bits\":%d,\"decimal\":\"%lld\",\"double\":\"%.20g\",\"lanes\":[%lld]}\n",
                   line, hi, lo, bits, value, asDouble(w), value);
            continue;
        }
        if (!first) printf("\n");
        first = 0;
        printf("input: %s (hex, int64, LERF)\n0x%08X%08X  oneBits: %2d asDouble: %.20g \n"
               "    a b c d e f g h\n",
               line, hi, lo, bits, asDouble(w));
        for (int row = 0; row < 8; ++row) {
            char c[8];
            for (int column = 0; column < 8; ++column)
                c[column] = (w >> ((7 - row) * 8 + column)) & 1 ? 'X' : '.';
            printf("%d   %c %c %c %c %c %c %c %c", 8 - row, c[0], c[1], c[2], c[3], c[4], c[5],
                   c[6], c[7]);
            if (row == 0) printf("   %lld", value);
            printf("\n");
        }
    }
    return 0;
}
