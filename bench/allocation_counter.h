// Counts heap allocations on the calling thread while an AllocationScope is
// alive. allocation_counter.cpp replaces malloc, calloc, realloc, the aligned
// allocators and every form of operator new for the whole benchmark binary;
// each replacement notes its immediate caller and forwards to glibc.
//
// Whose allocation is it? Our engine, renderers, EGL and animation code are
// linked statically into the benchmark binary, while Mesa (and the LLVM that
// llvmpipe compiles shaders with) are shared libraries. An allocation counts as
// ours when the allocator was called from the binary itself or from libstdc++
// (which our code would call for out-of-line std::string or container work);
// any other caller (Mesa, LLVM, glvnd, libc internals) counts as "other".
// LLVM reaches libstdc++ too, but only while it compiles a shader; callers that
// measure GL passes warm up first so that llvmpipe's shader variants exist,
// and a stray compile would show up as a non-zero "ours" rather than hide one.
//
// Only the calling thread counts: llvmpipe's rasteriser threads allocate on
// their own and never run our code.
#pragma once

namespace luwave::bench {

class AllocationScope {
public:
    AllocationScope();  // starts counting on this thread; scopes do not nest
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    long ours() const;    // allocations made from our code since construction
    long others() const;  // allocations made from anywhere else on this thread

private:
    long oursAtStart_;
    long othersAtStart_;
};

}  // namespace luwave::bench
