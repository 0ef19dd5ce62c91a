// Build-time settings of the two libraries. CMake's luwave_add_library() passes
// LUWAVE_BUILD (namespace tag), LUWAVE_WAVE_LINES (4 or 8) and LUWAVE_VELA (0/1).
// Each build lives in its own inline namespace so that a binary linking both
// (the dump tool, mixed tests) never sees two layouts under one class name.
// It is opened as "namespace luwave { inline namespace LUWAVE_BUILD {", on two
// lines, which code indexers read (scripts/test checks ctags does); the
// one-line C++20 form hides everything inside from them.
#pragma once

#if !defined(LUWAVE_BUILD) || !defined(LUWAVE_WAVE_LINES) || !defined(LUWAVE_VELA)
#error "build through luwave_add_library(), which sets LUWAVE_BUILD, LUWAVE_WAVE_LINES, LUWAVE_VELA"
#endif

namespace luwave {
inline namespace LUWAVE_BUILD {

inline constexpr int kWaveLineCapacity = LUWAVE_WAVE_LINES;

// libvelawave_jni: Vela/VelaWp pair, extra program locations, nativeCreate keeps
// an existing controller. libluwave_jni: Original/Classic, nativeCreate replaces.
inline constexpr bool kVelaLibrary = LUWAVE_VELA != 0;

}  // namespace LUWAVE_BUILD
}  // namespace luwave
