// Marks a function whose loops run on many values at once to be built twice:
// for processors with AVX2, four doubles a step, and for every other, two
// (SSE2, which every x86-64 has), the one to run chosen as the program
// starts. The median of the average beat is most of the method's work and
// nothing but comparisons, which give the same values at any width; a loop
// that adds or multiplies keeps its order, as AVX2 alone fuses no multiply
// and add. Where the toolchain cannot choose at load time (not ELF, not
// x86-64), the mark is nothing and the function is built once, as before.
#pragma once

#if defined(__x86_64__) && defined(__ELF__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define STMEASURE_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef STMEASURE_WIDE_VECTORS
#define STMEASURE_WIDE_VECTORS
#endif
