// Curve samples of every awkward kind (signed zeros, a denormal, values near
// the float limit, NaN, infinities), different in every line and point: input
// for checking that the ways a vertex stage can run write the same bytes.
#pragma once

namespace luwave::testing {

template <int Lines, int Points>
void fillAwkwardSamples(float (&sampleY)[Lines][Points]) {
    const float awkward[] = {
        0.0f, -0.0f, 1.0f, -357.25f, 1e-42f, 3e38f, -3e38f, __builtin_nanf(""), __builtin_inff(), -__builtin_inff(),
        0.1f};
    for (int l = 0; l < Lines; ++l) {
        for (int n = 0; n < Points; ++n) sampleY[l][n] = awkward[(l * 7 + n) % 11] + static_cast<float>(n) * 0.75f;
    }
}

}  // namespace luwave::testing
