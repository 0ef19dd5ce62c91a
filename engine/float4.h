// Four floats in one SIMD register (SSE on x86, NEON on ARM) through the
// GCC/Clang vector extension. Every operator works lane by lane with the same
// IEEE single-precision rounding as the scalar operator, and a scalar operand
// is broadcast first, so a lane computes bit for bit what the scalar
// expression would. Comparisons give an Int4 mask (-1 or 0 per lane), which
// selects with `mask ? a : b`.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace luwave {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

inline Float4 splat(float v) { return Float4{v, v, v, v}; }

// Four floats from or to memory of any alignment, through a vector type that
// may alias anything (as the compilers' own unaligned load and store
// intrinsics are written): always one vector instruction, where a memcpy is
// sometimes split into two 8-byte moves through the stack.
using UnalignedFloat4 = float __attribute__((vector_size(16), aligned(4), may_alias));

inline Float4 load4(const float* p) { return *reinterpret_cast<const UnalignedFloat4*>(p); }
inline void store4(float* p, Float4 v) { *reinterpret_cast<UnalignedFloat4*>(p) = v; }

// Lanes 0, 1 and 2, 3 of a and b, alternating: {a0, b0, a1, b1} and {a2, b2, a3, b3}.
inline Float4 interleaveLow(Float4 a, Float4 b) { return __builtin_shufflevector(a, b, 0, 4, 1, 5); }
inline Float4 interleaveHigh(Float4 a, Float4 b) { return __builtin_shufflevector(a, b, 2, 6, 3, 7); }

// Rows to columns: afterwards lane k of vi holds what lane i of vk held.
inline void transpose(Float4& v0, Float4& v1, Float4& v2, Float4& v3) {
    const Float4 low01 = interleaveLow(v0, v1);
    const Float4 high01 = interleaveHigh(v0, v1);
    const Float4 low23 = interleaveLow(v2, v3);
    const Float4 high23 = interleaveHigh(v2, v3);
    v0 = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    v1 = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    v2 = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    v3 = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

// Two doubles, for the double-precision steps of the oscillators. Like
// Float4, lane by lane with the scalar rounding: a conversion to float rounds
// each lane as static_cast<float> does, and one to double is exact.
using Double2 = double __attribute__((vector_size(16)));
using UnalignedDouble2 = double __attribute__((vector_size(16), aligned(8), may_alias));

inline Double2 load2(const double* p) { return *reinterpret_cast<const UnalignedDouble2*>(p); }
inline void store2(double* p, Double2 v) { *reinterpret_cast<UnalignedDouble2*>(p) = v; }

// Lanes 0, 1 or 2, 3 of v, widened to double, and {low0, low1, high0, high1}
// rounded to float. GCC's generic code for two-float vectors takes a detour
// through scalar conversions on x86, so there the SSE2 instructions are named.
#if defined(__x86_64__) || defined(__i386__)
inline Double2 lowToDouble(Float4 v) { return _mm_cvtps_pd(v); }
inline Double2 highToDouble(Float4 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); }
inline Float4 toFloat4(Double2 low, Double2 high) { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); }
#else
inline Double2 lowToDouble(Float4 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), Double2); }
inline Double2 highToDouble(Float4 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 2, 3), Double2); }
inline Float4 toFloat4(Double2 low, Double2 high) {
    using Float2 = float __attribute__((vector_size(8)));
    const Float2 lowFloats = __builtin_convertvector(low, Float2);
    const Float2 highFloats = __builtin_convertvector(high, Float2);
    return __builtin_shufflevector(lowFloats, highFloats, 0, 1, 2, 3);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Eight floats, for functions built for AVX2 (the helpers are built so too,
// so nothing else can call them). Like Float4, lane by lane with the scalar
// rounding.
using Float8 = float __attribute__((vector_size(32)));

// Whether this machine runs AVX2 code (asked once).
inline bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
using UnalignedFloat8 = float __attribute__((vector_size(32), aligned(4), may_alias));

[[gnu::target("avx2"), gnu::always_inline]] inline Float8 load8(const float* p) {
    return *reinterpret_cast<const UnalignedFloat8*>(p);
}
[[gnu::target("avx2"), gnu::always_inline]] inline void store8(float* p, Float8 v) {
    *reinterpret_cast<UnalignedFloat8*>(p) = v;
}

// {low | high}.
// (Named, as GCC builds the generic shuffle as two inserts.)
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 join(Float4 low, Float4 high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
}

// {a.low | b.low} and {a.high | b.high}.
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 lowHalves(Float8 a, Float8 b) {
    return _mm256_permute2f128_ps(a, b, 0x20);
}
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 highHalves(Float8 a, Float8 b) {
    return _mm256_permute2f128_ps(a, b, 0x31);
}

// interleaveLow and interleaveHigh within each half (one instruction each):
// {a0, b0, a1, b1 | a4, b4, a5, b5} and {a2, b2, a3, b3 | a6, b6, a7, b7}.
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 interleaveLowHalves(Float8 a, Float8 b) {
    return __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
}
[[gnu::target("avx2"), gnu::always_inline]] inline Float8 interleaveHighHalves(Float8 a, Float8 b) {
    return __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
}

// transpose within each half: afterwards lane k of half h of vi holds what
// lane i of half h of vk held.
[[gnu::target("avx2"), gnu::always_inline]] inline void transposeHalves(Float8& v0, Float8& v1, Float8& v2,
                                                                        Float8& v3) {
    const Float8 low01 = interleaveLowHalves(v0, v1);
    const Float8 high01 = interleaveHighHalves(v0, v1);
    const Float8 low23 = interleaveLowHalves(v2, v3);
    const Float8 high23 = interleaveHighHalves(v2, v3);
    v0 = __builtin_shufflevector(low01, low23, 0, 1, 8, 9, 4, 5, 12, 13);
    v1 = __builtin_shufflevector(low01, low23, 2, 3, 10, 11, 6, 7, 14, 15);
    v2 = __builtin_shufflevector(high01, high23, 0, 1, 8, 9, 4, 5, 12, 13);
    v3 = __builtin_shufflevector(high01, high23, 2, 3, 10, 11, 6, 7, 14, 15);
}
#endif

}  // namespace luwave
