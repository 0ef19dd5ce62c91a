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

// Four doubles, for the double-precision steps of the oscillators. Like
// Float4, lane by lane with the scalar rounding: a conversion to double is
// exact, and __builtin_convertvector to Float4 rounds each lane as
// static_cast<float> does. Without AVX the compilers split every operation
// into two-double halves. Local use only: passed by value, a Double4 would
// need the AVX calling convention. (Widened from a Float4 by a brace list of
// its lanes, which GCC makes one instruction with AVX; its
// __builtin_convertvector takes four.)
using Double4 = double __attribute__((vector_size(32)));
using UnalignedDouble4 = double __attribute__((vector_size(32), aligned(8), may_alias));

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

// Body(args...) in a function built for AVX2; Body is always inlined, so it
// becomes AVX2 code here.
template <auto Body, typename... Args>
[[gnu::target("avx2")]] void callBuiltForAvx2(Args... args) {
    Body(args...);
}
#endif

// Body(args...), an always-inlined function of Double4 (or Float4) steps:
// built for AVX2 and taken where the machine has it (x86), four doubles per
// instruction; as it is elsewhere, two.
template <auto Body, typename... Args>
inline void callWidest(Args... args) {
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx2()) {
        callBuiltForAvx2<Body>(args...);
        return;
    }
#endif
    Body(args...);
}

}  // namespace luwave
